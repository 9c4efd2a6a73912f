#include "app/command_output.h"

namespace tovrek::app {

OutputForm ChooseOutputForm(Destination destination, bool utf8, bool mustShow) {
  switch (destination) {
    case Destination::Console:
      return OutputForm::ConsoleText;
    case Destination::Bytes:
      return utf8 ? OutputForm::Utf8Bytes : OutputForm::OemBytes;
    case Destination::None:
      break;
  }
  return mustShow ? OutputForm::MessageBox : OutputForm::Nothing;
}

std::string WithCrLf(std::string_view text) {
  std::string lines;
  lines.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines += '\r';
    lines += text[i];
  }
  if (!lines.empty() && !lines.ends_with("\r\n")) lines += lines.back() == '\r' ? "\n" : "\r\n";
  return lines;
}

}  // namespace tovrek::app

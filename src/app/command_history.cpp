#include "app/command_history.h"

#include <string>

namespace tovrek::app {

Answer HistoryAnswer(const scheduler::HistoryRead& read, std::string_view path) {
  if (read.status == config::ReadStatus::Failed) return {ExitCode::NoAnswer, "无法读取任务记录：" + std::string(path)};
  if (read.lines.empty()) return {ExitCode::Done, "还没有任务记录（" + std::string(path) + "）"};
  std::string text;
  for (const std::string& line : read.lines) text += line + "\n";
  return {ExitCode::Done, std::move(text)};
}

}  // namespace tovrek::app

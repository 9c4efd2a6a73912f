// Prints how long the INI engine takes on files of growing size; the time per byte should stay
// flat (one pass per call), whatever the file holds.
#include <chrono>
#include <cstdio>
#include <string>

#include "config/profile.h"

namespace {

std::string MakeFile(std::size_t targetBytes) {
  std::string file = "[FormSet]\r\n";
  for (int i = 0; file.size() < targetBytes; ++i) file += "Key" + std::to_string(i) + "=some value\r\n";
  file += "[ShtuTime]\r\nDtHh=7\r\n";
  return file;
}

template <typename Call>
double BestMilliseconds(Call call) {
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    call();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
}

}  // namespace

int main() {
  std::printf("%10s %12s %12s %14s %14s\n", "bytes", "find ms", "set ms", "find ns/byte", "set ns/byte");
  for (std::size_t size : {64u * 1024u, 1024u * 1024u, 4u * 1024u * 1024u, 16u * 1024u * 1024u}) {
    const std::string file = MakeFile(size);
    std::size_t sink = 0;
    const double find =
        BestMilliseconds([&] { sink += tovrek::config::FindProfileValue(file, "ShtuTime", "DtHh")->size(); });
    const double set =
        BestMilliseconds([&] { sink += tovrek::config::SetProfileValue(file, "ShtuTime", "DtMm", "5").size(); });
    const double bytes = static_cast<double>(file.size());
    std::printf("%10zu %12.3f %12.3f %14.3f %14.3f\n", file.size(), find, set, find * 1e6 / bytes, set * 1e6 / bytes);
    if (sink == 0) return 1;
  }
  return 0;
}

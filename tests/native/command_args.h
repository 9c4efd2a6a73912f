#pragma once
// A command line as the tests write it, and how a failing row shows it.
#include <string>
#include <vector>

namespace tovrek::app {

using Args = std::vector<std::string>;

// "[/remind] [喝水] [/in] [5] ": each argument in brackets, so that blanks inside one show.
inline std::string Joined(const Args& args) {
  std::string line;
  for (const std::string& arg : args) line += "[" + arg + "] ";
  return line;
}

}  // namespace tovrek::app

#pragma once
// A start with a command for the program (a task, /cancel or /status) never becomes the program itself: it
// hands the command to the program that runs and ends with the answer. When none runs, this says what to do.
#include <string>
#include <string_view>

#include "app/command_line.h"

namespace tovrek::app {

struct WithoutProgram {
  enum class Kind {
    TellIdle,      // /status, or /cancel alone: nothing runs, so no task either
    Refuse,        // the task would be refused: no program is started for it
    StartProgram,  // the program is started as a process of its own, then given the command
  };
  Kind kind = Kind::TellIdle;
  std::string refusal;  // for Refuse: the task panel's own words
  friend bool operator==(const WithoutProgram&, const WithoutProgram&) = default;
};

// For a command that passed the parser, with the local time of day `nowText` ("hh:mm:ss"): the task panel's own
// refusals (a time today that has passed, a delay out of its range) are found before a program is started, so
// that a refused line leaves none behind; the program that is then started applies them once more.
WithoutProgram DecideWithoutProgram(const Command& command, std::string_view nowText);

}  // namespace tovrek::app

#pragma once
// The command line's conditions: "/idle N", "/afterexit NAME.exe", "/netidle [KBPS]", "/cpuidle [PERCENT]" and
// "/for N", each read from its value into the condition a task waits for, or the reason it is refused.
#include <string>
#include <string_view>
#include <variant>

#include "app/command_switches.h"
#include "scheduler/conditions.h"

namespace tovrek::app {

// The condition a switch of the roles Idle, AfterExit, NetIdle or CpuIdle names, with its value (empty: a limit
// left out), or what is wrong with it, naming the switch as `written`.
std::variant<scheduler::Condition, std::string> ConditionOfSwitch(command_switches::Role role,
                                                                  const std::string& written, std::string_view value);

// The minutes of "/for N" (1 to 1440), or what is wrong with them.
std::variant<int, std::string> ForMinutes(const std::string& written, std::string_view value);

}  // namespace tovrek::app

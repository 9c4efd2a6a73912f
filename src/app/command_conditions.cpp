#include "app/command_conditions.h"

#include <optional>

#include "win/ascii_text.h"

namespace tovrek::app {
namespace {

using command_switches::Role;
using scheduler::ConditionKind;

std::string Shown(std::string_view argument) { return argument.empty() ? std::string("\"\"") : std::string(argument); }

// A whole number from `low` to `high` in ASCII digits, or nothing.
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
  if (text.empty() || text.size() > 7) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (!win::IsAsciiDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::string MinutesFault(const std::string& written, std::string_view value) {
  return "参数 " + written + " 的分钟数应为 1 到 1440 的整数：" + Shown(value);
}

}  // namespace

std::variant<scheduler::Condition, std::string> ConditionOfSwitch(Role role, const std::string& written,
                                                                  std::string_view value) {
  switch (role) {
    case Role::Idle: {
      const std::optional<int> minutes =
          WholeNumber(value, scheduler::kMinConditionMinutes, scheduler::kMaxConditionMinutes);
      if (!minutes) return MinutesFault(written, value);
      return scheduler::Condition{ConditionKind::Idle, *minutes, 0, ""};
    }
    case Role::AfterExit: {
      const scheduler::Condition condition{ConditionKind::ProgramEnd, 0, 0, scheduler::ProgramFileName(value)};
      if (const std::optional<std::string> fault = scheduler::ConditionFault(condition))
        return "参数 " + written + " 有误：" + *fault;
      return condition;
    }
    case Role::NetIdle:
    case Role::CpuIdle: {
      const bool net = role == Role::NetIdle;
      scheduler::Condition condition =
          scheduler::DefaultCondition(net ? ConditionKind::NetIdle : ConditionKind::CpuIdle);
      if (value.empty()) return condition;
      const std::optional<int> limit =
          WholeNumber(value, 1, net ? scheduler::kMaxNetLimitKbps : scheduler::kMaxCpuLimitPercent);
      if (!limit) {
        return "参数 " + written +
               (net ? " 的流量应为 1 到 1000000 的整数（KB/s）：" : " 的百分数应为 1 到 99 的整数：") + Shown(value);
      }
      condition.limit = *limit;
      return condition;
    }
    default:
      return "参数 " + written + " 不是条件";
  }
}

std::variant<int, std::string> ForMinutes(const std::string& written, std::string_view value) {
  if (const std::optional<int> minutes =
          WholeNumber(value, scheduler::kMinConditionMinutes, scheduler::kMaxConditionMinutes))
    return *minutes;
  return MinutesFault(written, value);
}

}  // namespace tovrek::app

#include "scheduler/task_history.h"

#include <cstdio>

#include "scheduler/task_counts.h"
#include "system/calendar.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {
namespace {

int64_t SecondsOf(int64_t ms) { return system::FloorDiv(ms, 1000); }

std::string DateText(const system::LocalTime& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.year, time.month, time.day);
  return text;
}

bool SameDate(const system::LocalTime& a, const system::LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// An instant as the line says it: its time of day, after its date when that is not the line's own date.
std::string InstantText(int64_t utcMs, const system::LocalTime& lineTime, const TimeZone& zone) {
  const system::LocalTime local = zone.ToLocal(SecondsOf(utcMs));
  std::string text = SameDate(local, lineTime) ? std::string() : DateText(local) + ' ';
  return text + TimeText(local.hour, local.minute, local.second);
}

// The length of the UTF-8 sequence that starts with `lead` (1 for a byte that starts none).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// `text` on one line: control characters become blanks, blanks at either end go, and after `limit` characters
// the rest becomes "…".
std::string OneLine(std::string_view text, std::size_t limit) {
  std::string line;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = i + SequenceLength(byte) <= text.size() ? SequenceLength(byte) : 1;
    if (characters == limit) {
      line += "…";
      break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      line += ' ';
    } else {
      line.append(text.substr(i, length));
    }
    ++characters;
    i += length;
  }
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

std::string_view PlaceText(CancelPlace place) {
  switch (place) {
    case CancelPlace::TaskPanel:
      return "任务面板";
    case CancelPlace::Warning:
      return "警告窗口";
    case CancelPlace::CommandLine:
      return "命令行";
    case CancelPlace::Quit:
      return "退出程序";
  }
  return "";
}

}  // namespace

std::string EndingText(const TaskEnd& end, int64_t atUtcMs, const TimeZone& zone) {
  switch (end.ending) {
    case TaskEnding::CarriedOut:
      return "已执行";
    case TaskEnding::Failed:
      return "失败：" + OneLine(end.detail, kHistoryDetailLimit);
    case TaskEnding::Cancelled:
      return "已取消（" + std::string(PlaceText(end.place)) + "）";
    case TaskEnding::Replaced:
      return "已取代（新任务：" + OneLine(end.detail, kHistoryDetailLimit) + "）";
    case TaskEnding::Postponed:
      return "已推迟（至 " + InstantText(end.postponedToUtcMs, zone.ToLocal(SecondsOf(atUtcMs)), zone) + "）";
    case TaskEnding::MissedNotRunning:
      return "已错过（程序未运行）";
    case TaskEnding::MissedWokenLate:
      return "已错过（唤醒过晚）";
  }
  return "";
}

std::string HistoryLine(const TaskEnd& end, int64_t atUtcMs, const TimeZone& zone) {
  const system::LocalTime at = zone.ToLocal(SecondsOf(atUtcMs));
  std::string line = DateText(at) + ' ' + TimeText(at.hour, at.minute, at.second) + "  ";
  line += system::InfoOf(end.task.action).caption;
  // A task that waited for a condition says which: its instant was the condition's.
  line += ' ' + (end.task.condition ? ConditionSummary(*end.task.condition) : InstantText(end.dueUtcMs, at, zone));
  // Only an action that takes a text shows it (the panel's text box may still hold one for a shutdown).
  const bool takesText = system::InfoOf(end.task.action).argument != system::ActionArgument::None;
  const std::string argument = takesText ? OneLine(end.task.argument, kHistoryTextLimit) : std::string();
  if (!argument.empty()) line += " 「" + argument + "」";
  return line + "  " + EndingText(end, atUtcMs, zone);
}

}  // namespace tovrek::scheduler

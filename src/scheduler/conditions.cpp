/*
 * Decides when a waited-for condition holds, working only on readings handed to it. ConditionWatch
 * picks one rule from the condition's kind and passes each reading or process end to it; the rule
 * updates its state and returns whether it holds, with the line to show. The network and processor
 * rules turn two successive readings into one value and give it to a QuietRun, which adds up the
 * quiet time. The remaining functions name, check and describe conditions. A condition should pass
 * ConditionFault before a watch is made, since the rules do not check their numbers.
 */
#include "scheduler/conditions.h"

#include <cstdio>

#include "win/ascii_text.h"
#include "win/utf16.h"

namespace tovrek::scheduler {
namespace {

constexpr uint64_t kMinuteMs = 60'000;
// Half of the 32-bit range. A difference this large or larger is read as a step backwards, not as
// a long way forwards.
constexpr uint32_t kHalfTickRange = 0x8000'0000u;
// Counted in UTF-16 units, not in the bytes of the UTF-8 name.
constexpr size_t kMaxProgramNameUnits = 255;

std::string OneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string MinutesOf(int done, int of) { return std::to_string(done) + "/" + std::to_string(of) + " 分钟"; }

// The bytes a counter moved between two readings.
uint64_t CounterMoved(uint64_t before, uint64_t now, bool wide) {
  if (now >= before) return now - before;
  if (!wide && before <= 0xFFFF'FFFFu) {
    // From 4294967000 to 500 gives 796 bytes across the wrap. From 1000000 to 500 would give
    // 4293967796, over half the range, so that counts as a reset and yields 500.
    const uint64_t acrossWrap = (now + 0x1'0000'0000u) - before;
    if (acrossWrap < kHalfTickRange) return acrossWrap;  // wrapped past 4 GiB
  }
  return now;  // reset: what it counted since
}

bool IsForbiddenInName(char32_t c) {
  return c < 0x20 || c == 0x7F || c == U'\\' || c == U'/' || c == U':' || c == U'*' || c == U'?' || c == U'"' ||
         c == U'<' || c == U'>' || c == U'|';
}

}  // namespace

std::string_view ConditionName(ConditionKind kind) {
  switch (kind) {
    case ConditionKind::Idle:
      return "无人操作";
    case ConditionKind::ProgramEnd:
      return "程序结束";
    case ConditionKind::NetIdle:
      return "网络空闲";
    case ConditionKind::CpuIdle:
      return "CPU空闲";
  }
  return "";
}

Condition DefaultCondition(ConditionKind kind) {
  switch (kind) {
    case ConditionKind::Idle:
      return {kind, kDefaultIdleMinutes, 0, ""};
    case ConditionKind::ProgramEnd:
      return {kind, 0, 0, ""};
    case ConditionKind::NetIdle:
      return {kind, kDefaultQuietMinutes, kDefaultNetLimitKbps, ""};
    case ConditionKind::CpuIdle:
      return {kind, kDefaultQuietMinutes, kDefaultCpuLimitPercent, ""};
  }
  return {};
}

std::optional<std::string> ConditionFault(const Condition& condition) {
  if (condition.kind == ConditionKind::ProgramEnd) {
    const std::string& name = condition.program;
    // Blank names leave here, so name.back() further down has a character to look at.
    if (win::TrimAny(name, " \t").empty()) return "请输入要等待结束的程序名（如 backup.exe）";
    const std::optional<std::u16string> units = win::Utf8ToUtf16(name);
    if (!units) return "程序名不是有效的文字";
    if (units->size() > kMaxProgramNameUnits) return "程序名过长：至多 255 个字符";
    for (const char16_t unit : *units) {
      if (IsForbiddenInName(unit)) return "程序名应为文件名（如 backup.exe），不能含有路径或字符 \\ / : * ? \" < > |";
    }
    // Looks at the name as given, without trimming. ProgramFileName takes blanks off the ends but
    // leaves a final dot, so "backup." is refused here.
    if (name.back() == '.' || name.back() == ' ') return "程序名不能以点或空格结尾：" + name;
    return std::nullopt;
  }
  if (condition.minutes < kMinConditionMinutes || condition.minutes > kMaxConditionMinutes)
    return "请输入一个1到1440以内的分钟数！";
  if (condition.kind == ConditionKind::NetIdle && (condition.limit < 1 || condition.limit > kMaxNetLimitKbps))
    return "请输入一个1到1000000以内的流量（KB/s）！";
  if (condition.kind == ConditionKind::CpuIdle && (condition.limit < 1 || condition.limit > kMaxCpuLimitPercent))
    return "请输入一个1到99以内的百分数！";
  return std::nullopt;
}

std::string ProgramFileName(std::string_view typed) {
  std::string name(win::TrimAny(typed, " \t"));
  // Any dot counts as an extension, so "backup.2" stays as it is. An empty name stays empty; made
  // into ".exe" it would slip past the check for a missing name.
  if (!name.empty() && name.find('.') == std::string::npos) name += ".exe";
  return name;
}

// Compares byte by byte, folding ASCII letters only; other characters of a UTF-8 name must match
// exactly.
bool SameProgramName(std::string_view processName, std::string_view program) {
  if (processName.size() != program.size()) return false;
  for (size_t i = 0; i < program.size(); ++i)
    if (win::AsciiLower(processName[i]) != win::AsciiLower(program[i])) return false;
  return true;
}

std::string ConditionSummary(const Condition& condition) {
  std::string text(ConditionName(condition.kind));
  switch (condition.kind) {
    case ConditionKind::Idle:
      return text + " " + std::to_string(condition.minutes) + " 分钟";
    case ConditionKind::ProgramEnd:
      return text + " " + condition.program;
    case ConditionKind::NetIdle:
      return text + " < " + std::to_string(condition.limit) + " KB/s " + std::to_string(condition.minutes) + " 分钟";
    case ConditionKind::CpuIdle:
      return text + " < " + std::to_string(condition.limit) + "% " + std::to_string(condition.minutes) + " 分钟";
  }
  return text;
}

ConditionState IdleRule::Reading(TickTime at, uint32_t tickCount, uint32_t lastInputTick) {
  // Must run before previous_ is replaced, as it compares this reading with the last one.
  if (previous_ && QuietRun::SleptBetween(*previous_, at)) wokeAt_ = tickCount;
  previous_ = at;
  uint32_t idle = tickCount - lastInputTick;  // modulo 2^32: across the tick count's wrap too
  if (idle >= kHalfTickRange) idle = 0;       // the input came after the tick count was read
  if (wokeAt_) {
    // Time idle cannot reach back past the wake. With the last input 5000000 ms ago and the wake
    // 120000 ms ago, 120000 counts. Input after the wake gives the smaller figure by itself and
    // wins.
    const uint32_t sinceWake = tickCount - *wokeAt_;
    if (sinceWake < idle) idle = sinceWake;
  }
  idleMs_ = idle;
  return State();
}

uint32_t IdleRule::NextReadingMs() const {
  const uint64_t limit = static_cast<uint64_t>(minutes_) * minuteMs_;
  // Time left to the next whole minute: after 90000 ms idle, 60000 - 30000 = 30000 ms.
  uint64_t next = minuteMs_ - idleMs_ % minuteMs_;
  if (idleMs_ < limit && limit - idleMs_ < next) next = limit - idleMs_;
  // At 119500 ms idle only 500 ms remain, which is raised to 1000 so that readings do not crowd
  // together.
  return static_cast<uint32_t>(next < 1000 ? 1000 : next > 60'000 ? 60'000 : next);
}

ConditionState IdleRule::State() const {
  const int minutes = static_cast<int>(idleMs_ / minuteMs_);
  // The shown minutes stop at the target, so a longer idle time reads 30/30 and not 31/30.
  return {idleMs_ >= static_cast<uint64_t>(minutes_) * minuteMs_,
          "等待：无人操作 " + MinutesOf(minutes < minutes_ ? minutes : minutes_, minutes_)};
}

ConditionState ProgramEndRule::Ended(uint32_t processId) {
  left_.erase(processId);
  return State();
}

ConditionState ProgramEndRule::State() const {
  // With no process ids given, the rule holds from the start; WhyNotAwaitable refuses a program
  // that is not running before it comes to that.
  return {left_.empty(), "等待：程序结束 " + program_ + " (" + std::to_string(left_.size()) + " 个进程)"};
}

bool QuietRun::SleptBetween(TickTime from, TickTime at) {
  // The differences are made signed so that an awake time slightly ahead of the monotonic one
  // gives a small negative gap, not a huge unsigned one.
  const int64_t monotonic = static_cast<int64_t>(at.monotonicMs - from.monotonicMs);
  const int64_t awake = static_cast<int64_t>(at.awakeMs - from.awakeMs);
  return monotonic - awake > Countdown::kSleepGapMs;
}

void QuietRun::Interval(TickTime from, TickTime at, std::optional<double> value) {
  if (SleptBetween(from, at)) {
    quietMs_ = 0;
    last_.reset();
    return;
  }
  last_ = value;
  // An interval without a value neither lengthens nor ends the run, but the last value is already
  // cleared, so the views stop showing a figure.
  if (!value) return;
  // Strictly below: with a limit of 10, a value of 9.9 adds the whole interval and 10.0 sets the
  // run back to zero.
  if (*value < limit_) {
    quietMs_ += at.monotonicMs - from.monotonicMs;
  } else {
    quietMs_ = 0;
  }
}

ConditionState NetIdleRule::Reading(TickTime at, const std::optional<std::vector<system::InterfaceCounter>>& counters) {
  // The previous reading stays in place, so the next good one covers the whole gap with its
  // average.
  if (!counters) return State();
  // The first reading only sets the starting point. Requiring time to have passed also keeps the
  // division below from dividing by zero.
  if (previousAt_ && at.monotonicMs > previousAt_->monotonicMs) {
    uint64_t bytes = 0;
    for (const system::InterfaceCounter& now : *counters) {
      for (const system::InterfaceCounter& before : previous_) {
        if (before.id != now.id) continue;
        bytes += CounterMoved(before.received, now.received, now.wide);
        bytes += CounterMoved(before.sent, now.sent, now.wide);
      }
    }
    const double seconds = static_cast<double>(at.monotonicMs - previousAt_->monotonicMs) / 1000.0;
    // 102400 bytes in 5 seconds are 100 KB, or 20 KB/s.
    run_.Interval(*previousAt_, at, static_cast<double>(bytes) / 1024.0 / seconds);
  }
  previousAt_ = at;
  previous_ = *counters;
  return State();
}

ConditionState NetIdleRule::State() const {
  std::string text = "等待：网络空闲 ";
  if (run_.LastValue()) text += OneDecimal(*run_.LastValue()) + " KB/s ";
  text += "< " + std::to_string(run_.Limit()) + " KB/s，" + MinutesOf(run_.QuietMinutes(), run_.Minutes());
  return {run_.Held(), text};
}

ConditionState CpuIdleRule::Reading(TickTime at, const std::optional<system::ProcessorTimes>& times) {
  if (!times) return State();
  if (previousAt_ && previous_ && at.monotonicMs > previousAt_->monotonicMs) {
    const system::ProcessorTimes& before = *previous_;
    std::optional<double> percent;
    // The times are unsigned, so a counter that went down would give an enormous difference.
    if (times->idle >= before.idle && times->kernel >= before.kernel && times->user >= before.user) {
      // Kernel time already contains the idle time, so idle is not added. Kernel up 9000, user
      // 1000 and idle 8000 make a total of 10000 with 2000 busy: 20 percent.
      const uint64_t total = (times->kernel - before.kernel) + (times->user - before.user);
      const uint64_t idle = times->idle - before.idle;
      if (total > 0 && idle <= total) percent = 100.0 * static_cast<double>(total - idle) / static_cast<double>(total);
    }
    run_.Interval(*previousAt_, at, percent);
  }
  // Stored even when no value came out, so after a reset the next interval starts from the new
  // counters.
  previousAt_ = at;
  previous_ = times;
  return State();
}

ConditionState CpuIdleRule::State() const {
  std::string text = "等待：CPU空闲 ";
  if (run_.LastValue()) text += OneDecimal(*run_.LastValue()) + "% ";
  text += "< " + std::to_string(run_.Limit()) + "%，" + MinutesOf(run_.QuietMinutes(), run_.Minutes());
  return {run_.Held(), text};
}

namespace {

std::variant<IdleRule, ProgramEndRule, NetIdleRule, CpuIdleRule> RuleFor(const Condition& condition,
                                                                         std::span<const uint32_t> processIds,
                                                                         uint32_t idleMinuteMs) {
  switch (condition.kind) {
    case ConditionKind::ProgramEnd:
      return ProgramEndRule(condition.program, processIds);
    case ConditionKind::NetIdle:
      return NetIdleRule(condition.minutes, condition.limit);
    case ConditionKind::CpuIdle:
      return CpuIdleRule(condition.minutes, condition.limit);
    case ConditionKind::Idle:
      break;
  }
  // Idle comes here by its break, and so would a kind outside the enumeration.
  return IdleRule(condition.minutes, idleMinuteMs);
}

}  // namespace

ConditionWatch::ConditionWatch(const Condition& condition, std::span<const uint32_t> processIds, uint32_t idleMinuteMs)
    : rule_(RuleFor(condition, processIds, idleMinuteMs)) {}

std::optional<uint32_t> ConditionWatch::NextReadingMs() const {
  if (const auto* idle = std::get_if<IdleRule>(&rule_)) return idle->NextReadingMs();
  if (std::holds_alternative<ProgramEndRule>(rule_)) return std::nullopt;
  return kQuietReadingMs;
}

ConditionState ConditionWatch::Reading(const ConditionReading& reading) {
  if (auto* idle = std::get_if<IdleRule>(&rule_))
    return idle->Reading(reading.at, reading.tickCount, reading.lastInputTick);
  if (auto* net = std::get_if<NetIdleRule>(&rule_)) return net->Reading(reading.at, reading.counters);
  if (auto* cpu = std::get_if<CpuIdleRule>(&rule_)) return cpu->Reading(reading.at, reading.times);
  // Reached by ProgramEndRule alone, which takes no readings; its state comes back unchanged.
  return State();
}

ConditionState ConditionWatch::Ended(uint32_t processId) {
  if (auto* program = std::get_if<ProgramEndRule>(&rule_)) return program->Ended(processId);
  return State();
}

ConditionState ConditionWatch::State() const {
  // Works for all four rules because each has a State method returning a ConditionState; a new
  // rule needs one too.
  return std::visit([](const auto& rule) { return rule.State(); }, rule_);
}

}  // namespace tovrek::scheduler

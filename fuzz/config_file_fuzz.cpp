// The settings-file engine on any bytes: every key reads without harm; then one key is written, as the
// windows write them, and the file is read back. It must still parse, hold the value written and keep every
// other key as it was.
//
// The task kept in the [Task] section reads without harm too; a task read back is one the program could have
// written, written back into the file it reads back the same, and at start it is never carried out for an
// instant that has passed.
//
// Input: a selector byte, the value, a section name and a key name (each a length-prefixed string of
// FuzzedDataProvider), then the file's bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/config_file.h"
#include "config/gbk.h"
#include "config/profile.h"
#include "config/settings_keys.h"
#include "fuzz_check.h"
#include "memory_file_store.h"
#include "scheduler/civil_time.h"
#include "scheduler/kept_task.h"
#include "settings/lock_message.h"

namespace {

using namespace tovrek::config;

// The settings file kept in memory: a write replaces it whole, as the real stores do.
using tovrek::fakes::MemoryFileStore;
const FilePath kFile = "配置.ini";

std::string FileIn(const MemoryFileStore& store) {
  const auto found = store.files.find(kFile);
  return found == store.files.end() ? std::string() : found->second;
}

constexpr std::string_view kBlanks = " \t\v\f\x1a";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A section or key name as the program could use one: printable single bytes and whole double-byte
// characters, no '[', ']' or '=' of their own, no blank at either end, never empty.
std::string ValidName(std::string_view raw) {
  std::string name;
  for (std::size_t pos = 0; pos < raw.size();) {
    const std::size_t length = GbkCharLength(raw, pos);
    const unsigned char byte = static_cast<unsigned char>(raw[pos]);
    if (length == 2) {
      name.append(raw.substr(pos, 2));
    } else if (byte >= 0x20 && !IsGbkLeadByte(byte) && byte != '[' && byte != ']' && byte != '=') {
      name.push_back(raw[pos]);
    }
    pos += length;
  }
  name = std::string(Trim(name));
  return name.empty() ? std::string("K") : name;
}

// What a reader gets back for a value written raw: its first line, without blanks around it, up to a NUL,
// without a pair of enclosing quotes, cut to the read limit.
std::string ExpectedReadBack(std::string_view value) {
  value = Trim(value.substr(0, value.find_first_of("\r\n")));
  value = value.substr(0, value.find('\0'));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(GbkPrefix(value, kMaxValueBytes));
}

bool FoldedEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Every (section, key) pair the file seems to name, found without the engine: a superset of what it sees.
std::vector<std::pair<std::string, std::string>> NamedPairs(std::string_view file) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string section;
  std::size_t pos = 0;
  while (pos <= file.size() && pairs.size() < 200) {
    const std::size_t end = std::min(file.find_first_of("\r\n", pos), file.size());
    const std::string_view line = Trim(file.substr(pos, end - pos));
    pos = end + 1;
    if (!line.empty() && line.front() == '[' && line.find(']') != std::string_view::npos) {
      section = std::string(line.substr(1, line.rfind(']') - 1));
    } else if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
      pairs.emplace_back(section, std::string(Trim(line.substr(0, equals))));
    }
  }
  return pairs;
}

// China's time, which has no daylight saving: UTC+8.
class ChinaZone final : public tovrek::scheduler::TimeZone {
 public:
  tovrek::system::LocalTime ToLocal(int64_t utc) const override {
    return tovrek::scheduler::CivilFromSeconds(utc + kOffset);
  }
  int64_t ToUtc(const tovrek::system::LocalTime& local) const override {
    return tovrek::scheduler::SecondsFromCivil(local) - kOffset;
  }

 private:
  static constexpr int64_t kOffset = 8 * 3600;
};

// `selector` sets the present: from 32 hours before the kept instant to 31 hours after it, so that a task
// read back is sometimes still ahead and sometimes missed.
void CheckKeptTask(const std::string& file, uint8_t selector) {
  using namespace tovrek::scheduler;
  using Kind = StartDecision::Kind;
  auto readerOf = [](const std::string& bytes) {
    return [&bytes](std::string_view key) { return FindProfileValue(bytes, kTaskSection, key); };
  };
  const std::optional<std::string> dueText = FindProfileValue(file, kTaskSection, kept_key::kDue);
  const int64_t kept = ParseUtcText(dueText.value_or("")).value_or(kEarliestDueUtc);
  const int64_t now = kept + (static_cast<int64_t>(selector & 0x3f) - 32) * 3600;

  const std::optional<KeptTask> task = ReadKeptTask(readerOf(file), now);
  if (!task) return;
  FUZZ_CHECK(CanKeep(*task, now), "a task read back that the program would not have written");

  std::string rewritten = file;
  for (const auto& [key, value] : KeptTaskValues(*task, now))
    rewritten = SetProfileValue(rewritten, kTaskSection, key, value);
  FUZZ_CHECK(ReadKeptTask(readerOf(rewritten), now) == task, "a kept task written back reads back otherwise");

  const StartDecision decision = DecideAtStart(*task, now, ChinaZone());
  switch (decision.kind) {
    case Kind::ArmAgain:
      FUZZ_CHECK(task->dueUtc > now, "a missed task armed again");
      FUZZ_CHECK(decision.dueUtc == task->dueUtc, "a task armed again for another instant");
      FUZZ_CHECK(decision.seconds == task->dueUtc - now, "a task armed again with the wrong count");
      break;
    case Kind::MissedDropped:
      FUZZ_CHECK(task->dueUtc <= now && decision.missedDueUtc == task->dueUtc, "a task dropped but not missed");
      FUZZ_CHECK(!task->daily, "a missed daily task dropped");
      break;
    case Kind::MissedNextDay:
      FUZZ_CHECK(task->dueUtc <= now && decision.missedDueUtc == task->dueUtc, "a task moved on but not missed");
      FUZZ_CHECK(task->daily, "a missed one-off task armed again");
      FUZZ_CHECK(decision.dueUtc > now && decision.dueUtc - now <= 86400, "the next day's instant is not within a day");
      FUZZ_CHECK(decision.seconds == decision.dueUtc - now, "the next day's count is not the time to it");
      break;
  }

  for (const auto& [key, value] : NoKeptTaskValues()) rewritten = SetProfileValue(rewritten, kTaskSection, key, value);
  FUZZ_CHECK(!ReadKeptTask(readerOf(rewritten), now), "an ended task is taken up again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const uint8_t selector = input.ConsumeIntegral<uint8_t>();
  std::string value = input.ConsumeRandomLengthString(600);
  const std::string rawSection = input.ConsumeRandomLengthString(64);
  const std::string rawKey = input.ConsumeRandomLengthString(64);
  const std::string original = input.ConsumeRemainingBytesAsString();

  MemoryFileStore store;
  if (!(selector & 0x80)) store.files[kFile] = original;  // else: no file yet
  ConfigFile config(kFile, store);

  // Every key the program reads comes back within the limit and in whole characters.
  for (const SettingKey& key : kAllSettings) {
    const std::string read = config.ReadSetting(key.section, key.key, key.defaultValue);
    FUZZ_CHECK(read.size() <= kMaxValueBytes, "a value longer than the read limit");
    FUZZ_CHECK(GbkPrefix(read, kMaxValueBytes) == read, "a value that ends inside a double-byte character");
  }
  CheckKeptTask(FileIn(store), selector);

  // The key to write: one of the program's own, or any other well-formed name.
  std::string section;
  std::string key;
  if (selector & 0x01) {
    const SettingKey& known = kAllSettings[static_cast<std::size_t>(selector >> 1) % kAllSettings.size()];
    section = std::string(known.section);
    key = std::string(known.key);
  } else {
    section = ValidName(rawSection);
    key = ValidName(rawKey);
    if (key.front() == '[') key.insert(0, 1, 'K');  // such a line would read as a section
  }
  // The settings window stores the lock message on one line; other values come from one-line boxes.
  if (selector & 0x40) value = tovrek::settings::OneLineMessage(value);
  const bool oneLine = value.find_first_of("\r\n") == std::string::npos;

  const std::string before = FileIn(store);
  const auto pairs = NamedPairs(before);
  std::vector<std::optional<std::string>> valuesBefore;
  for (const auto& [s, k] : pairs) valuesBefore.push_back(FindProfileValue(before, s, k));

  FUZZ_CHECK(config.WriteSetting(section, key, value), "a write to a writable file failed");
  const std::string after = FileIn(store);
  FUZZ_CHECK(after.size() <= ConfigFile::kMaxFileBytes, "the file outgrew what can be read back");

  const std::string sentinel = "\x01missing\x01";
  FUZZ_CHECK(config.ReadSetting(section, key, sentinel) == ExpectedReadBack(value),
             "the value written does not read back");
  if (!oneLine) return 0;  // a value of several lines adds lines of its own: the program never writes one

  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (FoldedEqual(pairs[i].first, section) && FoldedEqual(pairs[i].second, key)) continue;
    FUZZ_CHECK(FindProfileValue(after, pairs[i].first, pairs[i].second) == valuesBefore[i],
               "another key changed its value");
  }
  // Writing the same value again leaves the file as it is.
  FUZZ_CHECK(config.WriteSetting(section, key, value), "a second write failed");
  FUZZ_CHECK(FileIn(store) == after, "writing the same value again changed the file");
  return 0;
}

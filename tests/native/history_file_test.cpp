/*
 * Checks how ended tasks are kept as lines of a text file, from the bytes on disk up to the
 * wording of a line. Most tests put bytes into an in-memory store, make a call and compare the
 * resulting bytes, and some also count whether the store was appended to or had its file replaced.
 * The TaskHistory tests go one level higher: they turn a task's end into a line through a fixed
 * UTC zone and switch the store's failures on and off. The last test repeats the appending on real
 * files, outside Windows.
 */
#include "scheduler/history_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>

#include "config/posix_file_store.h"
#endif
#include "memory_file_store.h"
#include "fixed_zones.h"
#include "scheduler/civil_time.h"
#include "system/task_actions.h"

namespace tovrek::scheduler {
namespace {

// The u8 literal is read as UTF-8 whatever the code page, and native() gives the platform's own
// string type, wide on Windows and narrow elsewhere.
const config::FilePath kFile = std::filesystem::path(u8"任务记录.txt").native();
constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string Numbered(std::size_t from, std::size_t to) {  // lines "line <from>" .. "line <to - 1>", CR LF each
  std::string bytes;
  for (std::size_t i = from; i < to; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  return bytes;
}

TEST(HistoryFile, AnEndIsAddedInOneWriteAndTheFileKeepsItsForm) {
  struct Row {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    std::string after;
    bool appended;  // one write at the end, rather than a replacement of the whole file
  };
  const std::string bom(kBom);
  // An append is enough only when the file starts with the mark, ends each line with CR LF, has no
  // empty line or broken UTF-8, and has room; otherwise it is rewritten whole. Each undecodable
  // byte becomes one U+FFFD. At the limit, 1000 lines keep 1 to 999 and 1500 keep 501 to 1499: 999
  // old lines and the new one.
  const Row rows[] = {
      {"no file yet: made with its byte-order mark", std::nullopt, bom + "新\r\n", false},
      {"an empty file", std::string(), bom + "新\r\n", false},
      {"only the byte-order mark", bom, bom + "新\r\n", true},
      {"in its form: added at the end", bom + "一\r\n二\r\n", bom + "一\r\n二\r\n新\r\n", true},
      {"no byte-order mark", "一\r\n二\r\n", bom + "一\r\n二\r\n新\r\n", false},
      {"line feeds alone", bom + "一\n二\n", bom + "一\r\n二\r\n新\r\n", false},
      {"carriage returns alone", bom + "一\r二\r", bom + "一\r\n二\r\n新\r\n", false},
      {"the last line without its end", bom + "一\r\n二", bom + "一\r\n二\r\n新\r\n", false},
      {"empty lines", bom + "一\r\n\r\n\r\n二\r\n", bom + "一\r\n二\r\n新\r\n", false},
      {"bytes that are no UTF-8 (code page 936, a stray byte)",
       "\xD6\xD0\r\nA\xFF"
       "B\r\n",
       bom + "\xEF\xBF\xBD\xEF\xBF\xBD\r\nA\xEF\xBF\xBD"
             "B\r\n新\r\n",
       false},
      {"a text cut inside a character", bom + "一\r\n\xE4\xB8", bom + "一\r\n\xEF\xBF\xBD\xEF\xBF\xBD\r\n新\r\n",
       false},
      {"999 lines: the 1000th is added", bom + Numbered(0, 999), bom + Numbered(0, 999) + "新\r\n", true},
      {"1000 lines: the oldest goes", bom + Numbered(0, 1000), bom + Numbered(1, 1000) + "新\r\n", false},
      {"1500 lines written by someone else: the last 1000 stay", bom + Numbered(0, 1500),
       bom + Numbered(501, 1500) + "新\r\n", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fakes::MemoryFileStore store;
    if (row.before) store.files[kFile] = *row.before;
    HistoryFile file(kFile, store);
    ASSERT_TRUE(file.Append("新"));
    EXPECT_EQ(store.files[kFile], row.after);
    // Exactly one of the two counters may move, and by one: an end costs a single write, whichever
    // way it is made.
    EXPECT_EQ(store.appends, row.appended ? 1 : 0);
    EXPECT_EQ(store.replaceAttempts, row.appended ? 0 : 1);
    EXPECT_EQ(store.lastMaxBytes, kHistoryMaxBytes);
  }
}

TEST(HistoryFile, AFileThatCannotBeReadIsAddedToNotReplaced) {
  fakes::MemoryFileStore store;
  store.files[kFile] = "someone's\r\n";
  store.unreadable = true;
  HistoryFile file(kFile, store);
  // What the file holds is unknown here, so a rewrite could lose it. The line goes to the end as
  // it is, and no byte-order mark is put in front.
  EXPECT_TRUE(file.Append("新"));
  EXPECT_EQ(store.replaceAttempts, 0);
  EXPECT_EQ(store.files[kFile], "someone's\r\n新\r\n");
  EXPECT_EQ(file.Last(5).status, config::ReadStatus::Failed);
}

TEST(HistoryFile, TheLastLinesAreRead) {
  struct Row {
    const char* name;
    std::optional<std::string> bytes;
    std::size_t count;
    config::ReadStatus status;
    std::vector<std::string> lines;
  };
  const std::string bom(kBom);
  // A missing file and an empty history both give no lines; only the status tells them apart. The
  // last row splits at a lone LF, a lone CR and the end of the text.
  const Row rows[] = {
      {"no file", std::nullopt, 20, config::ReadStatus::Missing, {}},
      {"an empty history", bom, 20, config::ReadStatus::Ok, {}},
      {"fewer lines than asked", bom + "一\r\n二\r\n", 20, config::ReadStatus::Ok, {"一", "二"}},
      {"the last two of three", bom + "一\r\n二\r\n三\r\n", 2, config::ReadStatus::Ok, {"二", "三"}},
      {"one", bom + "一\r\n二\r\n三\r\n", 1, config::ReadStatus::Ok, {"三"}},
      {"a file in another form", "一\n二\r三", 5, config::ReadStatus::Ok, {"一", "二", "三"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fakes::MemoryFileStore store;
    if (row.bytes) store.files[kFile] = *row.bytes;
    HistoryFile file(kFile, store);
    const HistoryRead read = file.Last(row.count);
    EXPECT_EQ(read.status, row.status);
    EXPECT_EQ(read.lines, row.lines);
    EXPECT_EQ(store.replaceAttempts + store.appends, 0) << "reading never writes";
  }
}

TEST(HistoryFile, TheLastLineIsReplacedOnlyWhenItIsTheOneWritten) {
  const std::string bom(kBom);
  for (const bool same : {true, false}) {
    SCOPED_TRACE(same ? "the line written last" : "another line last");
    fakes::MemoryFileStore store;
    // If the last line is the expected one, it gives way to the new text; if something else was
    // written since, that line stays and the new text follows it.
    store.files[kFile] = bom + "一\r\n" + (same ? "已执行" : "别的") + "\r\n";
    HistoryFile file(kFile, store);
    ASSERT_TRUE(file.ReplaceLast("已执行", "失败"));
    EXPECT_EQ(store.files[kFile], bom + "一\r\n" + (same ? "" : "别的\r\n") + "失败\r\n");
  }
}

TEST(TaskHistory, AFileThatCannotBeWrittenIsToldOnceAndWrittenAgainWhenItCan) {
  fakes::MemoryFileStore store;
  HistoryFile file(kFile, store);
  UtcZone zone;
  int told = 0;
  TaskHistory history(file, zone, [&told] { ++told; });
  const TaskEnd end{.ending = TaskEnding::CarriedOut,
                    .task = {.action = system::TaskAction::ShutDown},
                    .dueUtcMs = ParseUtcText("2027-01-02T18:00:00Z").value() * 1000};
  const int64_t at = end.dueUtcMs;
  // Both ways of writing have to fail: without a file the line goes through a replacement, later
  // through an append.
  store.failReplace = true;
  store.failAppend = true;
  EXPECT_FALSE(history.Record(end, at));
  EXPECT_FALSE(history.Record(end, at));
  EXPECT_EQ(told, 1) << "once a run, not each time";
  EXPECT_FALSE(store.files.contains(kFile));
  store.failReplace = false;
  store.failAppend = false;
  EXPECT_TRUE(history.Record(end, at));
  EXPECT_EQ(store.files[kFile], std::string(kBom) + "2027-01-02 18:00:00  关闭计算机 18:00:00  已执行\r\n");
  // The file now exists in its form, so the next end is an append and this switch alone stops it.
  // The success in between does not bring the notice back: told stays at 1.
  store.failAppend = true;
  EXPECT_FALSE(history.Record(end, at));
  EXPECT_EQ(told, 1);
}

TEST(TaskHistory, ARefusedPowerRequestTakesThePlaceOfItsLineWrittenAhead) {
  fakes::MemoryFileStore store;
  HistoryFile file(kFile, store);
  UtcZone zone;
  TaskHistory history(file, zone, [] {});
  TaskEnd end{.ending = TaskEnding::CarriedOut,
              .task = {.action = system::TaskAction::Restart},
              .dueUtcMs = ParseUtcText("2027-01-02T18:00:00Z").value() * 1000};
  ASSERT_TRUE(history.Record(end, end.dueUtcMs));
  // The same end is reused with a new outcome and a reason. Asking for five lines below would
  // reveal a carried-out line left standing beside the failure.
  end.ending = TaskEnding::Failed;
  end.detail = "系统拒绝了重启计算机的请求，请确认您有此权限后重试。";
  ASSERT_TRUE(history.Amend(end, end.dueUtcMs));
  EXPECT_EQ(file.Last(5).lines, std::vector<std::string>{"2027-01-02 18:00:00  重启计算机 18:00:00  失败："
                                                         "系统拒绝了重启计算机的请求，请确认您有此权限后重试。"});
}

#ifndef _WIN32
// The real store on this machine's files: a thousand and one ends leave the last thousand, in the file's form.
TEST(HistoryFile, OnRealFilesTheLastThousandLinesStay) {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char folder[] = "/tmp/tovrek-history-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/任务记录.txt";
  config::PosixFileStore store;
  HistoryFile file(path, store);
  for (std::size_t i = 0; i <= kHistoryMaxLines; ++i) ASSERT_TRUE(file.Append("line " + std::to_string(i))) << i;
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), std::string(kBom) + Numbered(1, kHistoryMaxLines + 1));
  EXPECT_EQ(file.Last(2).lines, (std::vector<std::string>{"line 999", "line 1000"}));
  ::unlink(path.c_str());
  // rmdir refuses a folder that is not empty, so it succeeds only if the history was the sole file
  // there.
  EXPECT_EQ(::rmdir(folder), 0) << "no temporary file left beside it";
}
#endif  // _WIN32

}  // namespace
}  // namespace tovrek::scheduler

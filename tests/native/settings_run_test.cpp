// Start with Windows: the Run command line and which Run keys "保存设置" writes or clears.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "settings/start_with_windows.h"

namespace tovrek::settings {
namespace {

TEST(RunCommandLine, ThePathIsQuotedWhole) {
  struct Row {
    const char* exe;
    const char* commandLine;
  };
  const Row rows[] = {
      {"C:\\Tovrek\\Tovrek2010.exe", "\"C:\\Tovrek\\Tovrek2010.exe\""},
      {"C:\\Program Files\\x\\Tovrek2010.exe", "\"C:\\Program Files\\x\\Tovrek2010.exe\""},
      // UTF-8 passes through byte for byte; the registry layer writes it as UTF-16.
      {"D:\\工具 箱\\Ünïcödé ⅓\\Tovrek2010.exe", "\"D:\\工具 箱\\Ünïcödé ⅓\\Tovrek2010.exe\""},
      {"\\\\server\\share\\Tovrek2010.exe", "\"\\\\server\\share\\Tovrek2010.exe\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.exe);
    EXPECT_EQ(row.commandLine, RunCommandLine(row.exe));
  }
}

// Two Run keys in memory; either can be made to refuse every change.
class FakeRunRegistry : public RunRegistry {
 public:
  std::map<RunScope, std::string> values;
  std::map<RunScope, long> refusal;  // error code a scope answers with (kRegistryOk: none)
  std::vector<std::string> calls;

  long SetRunValue(RunScope scope, std::string_view name, std::string_view commandLine) override {
    calls.push_back("set " + Name(scope) + " " + std::string(name));
    if (long error = refusal[scope]) return error;
    values[scope] = std::string(commandLine);
    return kRegistryOk;
  }
  long DeleteRunValue(RunScope scope, std::string_view name) override {
    calls.push_back("delete " + Name(scope) + " " + std::string(name));
    if (long error = refusal[scope]) return error;
    return values.erase(scope) ? kRegistryOk : kRegistryNotFound;
  }

 private:
  static std::string Name(RunScope scope) { return scope == RunScope::Machine ? "machine" : "user"; }
};

constexpr long kAccessDenied = 5;
constexpr char kExe[] = "C:\\Program Files\\Tovrek\\Tovrek2010.exe";
constexpr char kQuoted[] = "\"C:\\Program Files\\Tovrek\\Tovrek2010.exe\"";

TEST(StartWithWindows, EachBoxValueAndRefusal) {
  struct Row {
    const char* name;
    int check;
    bool machineHad, userHad;
    long machineRefuses, userRefuses;
    RunRegistration outcome;
    bool machineHas, userHas;
    std::vector<std::string> calls;
  };
  const std::string set_m = "set machine TovrekShut_2010", set_u = "set user TovrekShut_2010";
  const std::string del_m = "delete machine TovrekShut_2010", del_u = "delete user TovrekShut_2010";
  const Row rows[] = {
      {"ticked: machine-wide", 1, false, false, 0, 0, RunRegistration::ForAllUsers, true, false, {set_m, del_u}},
      {"ticked: an earlier user value goes",
       1,
       false,
       true,
       0,
       0,
       RunRegistration::ForAllUsers,
       true,
       false,
       {set_m, del_u}},
      {"ticked, machine refused: current user",
       1,
       false,
       false,
       kAccessDenied,
       0,
       RunRegistration::ForCurrentUser,
       false,
       true,
       {set_m, set_u}},
      {"ticked, both refused",
       1,
       false,
       false,
       kAccessDenied,
       kAccessDenied,
       RunRegistration::NotRegistered,
       false,
       false,
       {set_m, set_u}},
      {"clear: both go", 0, true, true, 0, 0, RunRegistration::Removed, false, false, {del_m, del_u}},
      {"clear: nothing there", 0, false, false, 0, 0, RunRegistration::Removed, false, false, {del_m, del_u}},
      {"clear, machine refused",
       0,
       true,
       true,
       kAccessDenied,
       0,
       RunRegistration::StillRegistered,
       true,
       false,
       {del_m, del_u}},
      {"grayed: nothing touched", 2, true, false, 0, 0, RunRegistration::Unchanged, true, false, {}},
      {"out of range: nothing touched", 7, false, true, 0, 0, RunRegistration::Unchanged, false, true, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeRunRegistry registry;
    if (row.machineHad) registry.values[RunScope::Machine] = "old";
    if (row.userHad) registry.values[RunScope::CurrentUser] = "old";
    registry.refusal[RunScope::Machine] = row.machineRefuses;
    registry.refusal[RunScope::CurrentUser] = row.userRefuses;

    EXPECT_EQ(row.outcome, ApplyStartWithWindows(registry, row.check, kExe));
    EXPECT_EQ(row.calls, registry.calls);
    EXPECT_EQ(row.machineHas, registry.values.count(RunScope::Machine) == 1);
    EXPECT_EQ(row.userHas, registry.values.count(RunScope::CurrentUser) == 1);
    for (const auto& [scope, value] : registry.values) {
      if (value != "old") {
        EXPECT_EQ(kQuoted, value);
      }
    }
  }
}

TEST(StartWithWindows, TheUserHearsOfFallbackAndFailureOnly) {
  struct Row {
    RunRegistration outcome;
    bool told, failed;
  };
  const Row rows[] = {
      {RunRegistration::Unchanged, false, false},     {RunRegistration::ForAllUsers, false, false},
      {RunRegistration::ForCurrentUser, true, false}, {RunRegistration::NotRegistered, true, true},
      {RunRegistration::Removed, false, false},       {RunRegistration::StillRegistered, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.outcome));
    EXPECT_EQ(row.told, !RegistrationNotice(row.outcome).empty());
    EXPECT_EQ(row.failed, RegistrationFailed(row.outcome));
  }
  EXPECT_EQ("已为当前用户设置开机自启动（写入全局启动项需要管理员权限）。",
            RegistrationNotice(RunRegistration::ForCurrentUser));
}

}  // namespace
}  // namespace tovrek::settings

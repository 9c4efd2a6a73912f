#include "system/task_actions.h"

#include <gtest/gtest.h>

#include <optional>

namespace tovrek::system {
namespace {

TEST(TaskActions, EachListEntryIsItsActionWithItsForcedRequestOrNone) {
  struct Row {
    int listIndex;
    std::optional<TaskAction> action;
    std::optional<unsigned> flags;
    bool power;
    bool endsSession;
  };
  const Row rows[] = {
      // Indexes of the action list, as the list numbers them.
      {0, TaskAction::ShutDown, 12u, true, true},  // power off + force
      {1, TaskAction::Restart, 6u, true, true},    // reboot + force
      {2, TaskAction::LogOff, 4u, true, true},     // force alone, log off being the zero value
      {3, TaskAction::RunProgram, std::nullopt, false, false},
      {4, TaskAction::OpenAddress, std::nullopt, false, false},
      {5, TaskAction::ShowReminder, std::nullopt, false, false},
      {6, TaskAction::Sleep, std::nullopt, true, false},  // warned and privileged, no ExitWindowsEx
      {7, TaskAction::Hibernate, std::nullopt, true, false},
      {8, TaskAction::DisplayOff, std::nullopt, false, false},
      {9, TaskAction::LockWorkstation, std::nullopt, false, false},
      {-1, std::nullopt},  // no selection
      {10, std::nullopt},
      {100, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.listIndex);
    ASSERT_EQ(TaskActionAt(row.listIndex), row.action);
    if (!row.action) continue;
    EXPECT_EQ(ListIndexOf(*row.action), row.listIndex);
    EXPECT_EQ(PowerFlagsFor(*row.action), row.flags);
    EXPECT_EQ(IsPowerAction(*row.action), row.power);
    EXPECT_EQ(EndsSession(*row.action), row.endsSession);
    EXPECT_EQ(&InfoOf(*row.action), &kTaskActions[static_cast<size_t>(row.listIndex)]);
  }
}

TEST(TaskActions, EveryRequestIsForcedAndLogOffCarriesNoOtherBit) {
  for (TaskAction action : {TaskAction::ShutDown, TaskAction::Restart, TaskAction::LogOff}) {
    SCOPED_TRACE(ListIndexOf(action));
    ASSERT_TRUE(PowerFlagsFor(action).has_value());
    EXPECT_NE(*PowerFlagsFor(action) & kExitForce, 0u);
  }
  EXPECT_EQ(*PowerFlagsFor(TaskAction::LogOff) & ~kExitForce, 0u);
}

}  // namespace
}  // namespace tovrek::system

namespace tovrek::system {
namespace {

TEST(TaskActions, FailureTextsNameTheActionOrItsArgument) {
  EXPECT_EQ(FailureText(TaskAction::ShutDown, "ignored"), "系统拒绝了关闭计算机的请求，请确认您有此权限后重试。");
  EXPECT_EQ(FailureText(TaskAction::LogOff, ""), "系统拒绝了注销计算机的请求，请确认您有此权限后重试。");
  EXPECT_EQ(FailureText(TaskAction::RunProgram, "C:\\a b\\x.exe"), "无法启动程序：C:\\a b\\x.exe");
  EXPECT_EQ(FailureText(TaskAction::OpenAddress, "http://example.com/"), "无法打开网址：http://example.com/");
  EXPECT_EQ(FailureText(TaskAction::Sleep, ""), "系统拒绝了睡眠的请求，请确认您有此权限后重试。");
  EXPECT_EQ(FailureText(TaskAction::Hibernate, ""), "系统拒绝了休眠的请求，请确认系统已启用休眠后重试。");
  EXPECT_EQ(FailureText(TaskAction::DisplayOff, "x"), "系统拒绝了关闭显示器的请求。");
  EXPECT_EQ(FailureText(TaskAction::LockWorkstation, ""), "系统拒绝了锁定计算机的请求。");
}

}  // namespace
}  // namespace tovrek::system

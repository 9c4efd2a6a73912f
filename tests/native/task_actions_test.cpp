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
  };
  const Row rows[] = {
      // Indexes of the action list, as the list numbers them.
      {0, TaskAction::ShutDown, 12u, true},  // power off + force
      {1, TaskAction::Restart, 6u, true},    // reboot + force
      {2, TaskAction::LogOff, 4u, true},     // force alone, log off being the zero value
      {3, TaskAction::RunProgram, std::nullopt, false},
      {4, TaskAction::OpenAddress, std::nullopt, false},
      {5, TaskAction::ShowReminder, std::nullopt, false},
      {-1, std::nullopt},  // no selection
      {6, std::nullopt},
      {100, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.listIndex);
    ASSERT_EQ(TaskActionAt(row.listIndex), row.action);
    if (!row.action) continue;
    EXPECT_EQ(ListIndexOf(*row.action), row.listIndex);
    EXPECT_EQ(PowerFlagsFor(*row.action), row.flags);
    EXPECT_EQ(IsPowerAction(*row.action), row.power);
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
}

}  // namespace
}  // namespace tovrek::system

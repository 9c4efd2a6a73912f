#include "system/task_actions.h"

#include <gtest/gtest.h>

#include <optional>

namespace tovrek::system {
namespace {

TEST(TaskActions, EachActionMapsToItsForcedRequestOrToNone) {
  struct Row {
    int action;
    std::optional<unsigned> flags;
    bool power;
  };
  const Row rows[] = {
      // Indexes of the action list, as the list numbers them.
      {0, 12u, true},  // shut down: power off + force
      {1, 6u, true},   // restart: reboot + force
      {2, 4u, true},   // log off: force alone, log off being the zero value
      {3, std::nullopt, false},
      {4, std::nullopt, false},
      {5, std::nullopt, false},
      {-1, std::nullopt, false},
      {6, std::nullopt, false},
      {100, std::nullopt, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    EXPECT_EQ(PowerFlagsFor(row.action), row.flags);
    EXPECT_EQ(IsPowerAction(row.action), row.power);
  }
}

TEST(TaskActions, EveryRequestIsForcedAndLogOffCarriesNoOtherBit) {
  for (int action : {task_action::kShutDown, task_action::kRestart, task_action::kLogOff}) {
    SCOPED_TRACE(action);
    ASSERT_TRUE(PowerFlagsFor(action).has_value());
    EXPECT_NE(*PowerFlagsFor(action) & kExitForce, 0u);
  }
  EXPECT_EQ(*PowerFlagsFor(task_action::kLogOff) & ~kExitForce, 0u);
}

}  // namespace
}  // namespace tovrek::system

namespace tovrek::system {
namespace {

TEST(TaskActions, FailureTextsNameTheActionOrItsArgument) {
  EXPECT_EQ(FailureText(task_action::kShutDown, "ignored"), "系统拒绝了关闭计算机的请求，请确认您有此权限后重试。");
  EXPECT_EQ(FailureText(task_action::kLogOff, ""), "系统拒绝了注销计算机的请求，请确认您有此权限后重试。");
  EXPECT_EQ(FailureText(task_action::kRunProgram, "C:\\a b\\x.exe"), "无法启动程序：C:\\a b\\x.exe");
  EXPECT_EQ(FailureText(task_action::kOpenAddress, "http://example.com/"), "无法打开网址：http://example.com/");
  EXPECT_EQ(FailureText(-1, "x"), "");
  EXPECT_EQ(FailureText(6, "x"), "");
}

}  // namespace
}  // namespace tovrek::system

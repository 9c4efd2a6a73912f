#include "lock/key_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tovrek::lock {
namespace {

constexpr uint32_t kKeyMessages[] = {kKeyDown, kKeyUp, kSysKeyDown, kSysKeyUp};
constexpr uint32_t kVkF4 = 0x73, kVkA = 0x41, kVk7 = 0x37, kVkReturn = 0x0D, kVkSpace = 0x20, kVkBack = 0x08,
                   kVkShift = 0x10, kVkLeftControl = 0xA2;

struct Row {
  const char* name;
  uint32_t vk;
  uint32_t flags;
  bool ctrl;
  bool alt;  // the asynchronous key state
  bool swallow;
};

// Every row is judged alike on key-down, key-up, system key-down and system key-up.
constexpr Row kRows[] = {
    {"Tab alone", kVkTab, 0, false, false, false},
    {"Alt+Tab, flag", kVkTab, kAltDownFlag, false, false, true},
    {"Alt+Tab, key state only", kVkTab, 0, false, true, true},
    {"Esc alone", kVkEscape, 0, false, false, false},
    {"Ctrl+Esc", kVkEscape, 0, true, false, true},
    {"Alt+Esc, flag", kVkEscape, kAltDownFlag, false, false, true},  // 5
    {"Alt+Esc, key state only", kVkEscape, 0, false, true, true},
    {"Ctrl+Shift+Esc", kVkEscape, 0, true, false, true},
    {"Alt+F4, flag", kVkF4, kAltDownFlag, false, false, true},
    {"Alt+F4, key state only", kVkF4, 0, false, true, true},
    {"Alt+letter", kVkA, kAltDownFlag, false, false, true},  // 10
    {"Alt+Enter, key state only", kVkReturn, 0, false, true, true},
    {"left Windows", kVkLeftWindows, 0, false, false, true},
    {"right Windows", kVkRightWindows, 0, false, false, true},
    {"Applications", kVkApplications, 0, false, false, true},
    {"Delete", kVkDelete, 0, false, false, true},  // 15
    {"Ctrl+left Windows", kVkLeftWindows, 0, true, false, true},
    {"Ctrl+Alt+Delete", kVkDelete, kAltDownFlag, true, true, true},
    {"Ctrl+Applications", kVkApplications, 0, true, false, true},
    {"letter", kVkA, 0, false, false, false},
    {"digit", kVk7, 0, false, false, false},  // 20
    {"Enter", kVkReturn, 0, false, false, false},
    {"Space", kVkSpace, 0, false, false, false},
    {"Backspace", kVkBack, 0, false, false, false},
    {"Ctrl+letter", kVkA, 0, true, false, false},
    {"Shift alone", kVkShift, 0, false, false, false},  // 25
    {"Ctrl alone, held", kVkLeftControl, 0, true, false, false},
    {"Ctrl (generic) alone, held", kVkControl, 0, true, false, false},
    // The Alt keys themselves go by the flag alone.
    {"left Alt, flag", kVkLeftAlt, kAltDownFlag, false, true, true},
    {"left Alt, key state only", kVkLeftAlt, 0, false, true, false},
    {"right Alt, flag", kVkRightAlt, kAltDownFlag, false, false, true},  // 30
    {"right Alt, key state only", kVkRightAlt, 0, false, true, false},
    {"Alt (generic), key state only", kVkAlt, 0, false, true, false},
    {"left Alt, nothing held", kVkLeftAlt, 0, false, false, false},
    {"other flags (injected, extended, up)", kVkA, 0x10 | 0x01 | 0x80, false, false, false},
};

TEST(ShouldSwallowKey, EachCaseOnEveryKeyMessage) {
  for (const Row& row : kRows) {
    for (uint32_t message : kKeyMessages) {
      SCOPED_TRACE(std::string(row.name) + ", message " + std::to_string(message));
      const KeyEvent event{.hookCode = kHookAction,
                           .message = message,
                           .vkCode = row.vk,
                           .flags = row.flags,
                           .ctrlHeld = row.ctrl,
                           .altHeld = row.alt};
      EXPECT_EQ(row.swallow, ShouldSwallowKey(event));
    }
  }
}

TEST(ShouldSwallowKey, OtherHookCodesAndOtherMessagesAlwaysPass) {
  // Events that would be dropped as key messages under the action code.
  for (const Row& row : kRows) {
    if (!row.swallow) continue;
    for (int code : {-1, 1, 2, 3, 0x7FFF}) {
      for (uint32_t message : kKeyMessages) {
        SCOPED_TRACE(std::string(row.name) + ", code " + std::to_string(code));
        EXPECT_FALSE(ShouldSwallowKey({.hookCode = code,
                                       .message = message,
                                       .vkCode = row.vk,
                                       .flags = row.flags,
                                       .ctrlHeld = row.ctrl,
                                       .altHeld = row.alt}));
      }
    }
    for (uint32_t message :
         {0x000u, 0x102u /* WM_CHAR */, 0x103u, 0x106u /* WM_SYSCHAR */, 0x107u, 0x200u, 0x0FFu, 0x108u}) {
      SCOPED_TRACE(std::string(row.name) + ", message " + std::to_string(message));
      EXPECT_FALSE(ShouldSwallowKey({.hookCode = kHookAction,
                                     .message = message,
                                     .vkCode = row.vk,
                                     .flags = row.flags,
                                     .ctrlHeld = row.ctrl,
                                     .altHeld = row.alt}));
    }
  }
}

TEST(ShouldSwallowKey, OnlyTheAltKeysAreAltKeys) {
  EXPECT_TRUE(IsAltKey(kVkAlt));
  EXPECT_TRUE(IsAltKey(kVkLeftAlt));
  EXPECT_TRUE(IsAltKey(kVkRightAlt));
  for (uint32_t vk : {kVkTab, kVkControl, kVkLeftControl, kVkShift, kVkEscape, kVkF4, 0xA3u, 0xA6u, 0u})
    EXPECT_FALSE(IsAltKey(vk)) << vk;
}

}  // namespace
}  // namespace tovrek::lock

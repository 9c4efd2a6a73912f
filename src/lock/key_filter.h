#pragma once
// The rule of the lock screen's keyboard filter: which key events of the desktop are dropped while the
// screen is locked. Pure, so that every case can be checked without a hook.
#include <cstdint>

namespace tovrek::lock {

// The numbers of the low-level keyboard hook as the system hands them over.
inline constexpr int kHookAction = 0;  // HC_ACTION: an event to act on
inline constexpr uint32_t kKeyDown = 0x100;
inline constexpr uint32_t kKeyUp = 0x101;
inline constexpr uint32_t kSysKeyDown = 0x104;
inline constexpr uint32_t kSysKeyUp = 0x105;
inline constexpr uint32_t kAltDownFlag = 0x20;  // LLKHF_ALTDOWN in the event record's flags

inline constexpr uint32_t kVkTab = 0x09;
inline constexpr uint32_t kVkControl = 0x11;
inline constexpr uint32_t kVkAlt = 0x12;  // VK_MENU
inline constexpr uint32_t kVkEscape = 0x1B;
inline constexpr uint32_t kVkDelete = 0x2E;
inline constexpr uint32_t kVkLeftWindows = 0x5B;
inline constexpr uint32_t kVkRightWindows = 0x5C;
inline constexpr uint32_t kVkApplications = 0x5D;
inline constexpr uint32_t kVkLeftAlt = 0xA4;
inline constexpr uint32_t kVkRightAlt = 0xA5;

// One call of the hook, with what the wrapper read from the system at that moment.
struct KeyEvent {
  int hookCode = kHookAction;
  uint32_t message = kKeyDown;
  uint32_t vkCode = 0;
  uint32_t flags = 0;     // the event record's flags
  bool ctrlHeld = false;  // the asynchronous key state of Ctrl
  bool altHeld = false;   // the asynchronous key state of Alt
};

// True for the Alt keys themselves (either side, or the generic code).
bool IsAltKey(uint32_t vkCode);

// True when the event is to be dropped: any key with Alt held, Esc with Ctrl held, either Windows key,
// the Applications key and Delete, on key-down and key-up alike. Other hook codes and other messages are
// never dropped.
//
// Alt counts as held when the record's flag says so or when the asynchronous key state says so (some systems
// leave the flag empty). The Alt keys' own events go by the flag alone: while their release is judged the key
// state still shows Alt down, and dropping the release would leave Alt held for every later key.
bool ShouldSwallowKey(const KeyEvent& event);

}  // namespace tovrek::lock

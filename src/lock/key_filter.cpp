#include "lock/key_filter.h"

namespace tovrek::lock {

bool IsAltKey(uint32_t vkCode) { return vkCode == kVkAlt || vkCode == kVkLeftAlt || vkCode == kVkRightAlt; }

bool ShouldSwallowKey(const KeyEvent& event) {
  if (event.hookCode != kHookAction) return false;
  const uint32_t message = event.message;
  if (message != kKeyDown && message != kKeyUp && message != kSysKeyDown && message != kSysKeyUp) return false;

  const uint32_t vk = event.vkCode;
  const bool alt = (event.flags & kAltDownFlag) != 0 || (event.altHeld && !IsAltKey(vk));
  if (alt) return true;                                // Alt+Tab, Alt+Esc, Alt+F4 and every other key with Alt
  if (vk == kVkEscape && event.ctrlHeld) return true;  // Ctrl+Esc, Ctrl+Shift+Esc
  return vk == kVkLeftWindows || vk == kVkRightWindows || vk == kVkApplications || vk == kVkDelete;
}

}  // namespace tovrek::lock

// The window base: a window destroyed by its object's destructor is detached from the object first, so the
// messages of its teardown never reach an object that is half gone; Destroy, called while the object is whole,
// lets the object see them.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>

#include "win/window.h"

namespace tovrek {
namespace {

class ProbeWindow : public win::Window {
 public:
  explicit ProbeWindow(int& destroyed) : destroyed_(destroyed) {}
  bool Open() {
    CreateArgs args;
    args.className = L"TovrekWindowBaseProbe";
    args.style = WS_OVERLAPPEDWINDOW;
    return Create(args);
  }
  using Window::Destroy;

 protected:
  void OnDestroyed() override { ++destroyed_; }

 private:
  int& destroyed_;
};

// What a child of the probe saw of its parent as it was destroyed.
struct Seen {
  bool childDestroyed = false;
  win::Window* parentObject = nullptr;
};
Seen g_seen;

LRESULT CALLBACK WatchChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  if (message == WM_DESTROY) {
    g_seen.childDestroyed = true;
    g_seen.parentObject = win::Window::FromHandle(::GetParent(child));
  } else if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(child, WatchChild, id);
  }
  return ::DefSubclassProc(child, message, wParam, lParam);
}

HWND AddWatchedChild(HWND parent) {
  const HWND child = ::CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
  ::SetWindowSubclass(child, WatchChild, 1, 0);
  return child;
}

TEST(WindowBase, TheDestructorDetachesTheObjectBeforeTheWindowGoes) {
  int destroyed = 0;
  auto probe = std::make_unique<ProbeWindow>(destroyed);
  ASSERT_TRUE(probe->Open());
  const HWND window = probe->hwnd();
  EXPECT_EQ(probe.get(), win::Window::FromHandle(window));
  AddWatchedChild(window);
  g_seen = {};

  probe.reset();
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_TRUE(g_seen.childDestroyed);
  EXPECT_EQ(nullptr, g_seen.parentObject) << "the window no longer leads to the object while it is torn down";
  EXPECT_EQ(0, destroyed) << "nothing of the teardown reached the object";
}

TEST(WindowBase, DestroyWhileTheObjectIsWholeLetsItSeeTheWindowGo) {
  int destroyed = 0;
  ProbeWindow probe(destroyed);
  ASSERT_TRUE(probe.Open());
  const HWND window = probe.hwnd();
  AddWatchedChild(window);
  g_seen = {};

  probe.Destroy();
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_FALSE(probe.IsOpen());
  EXPECT_EQ(&probe, g_seen.parentObject) << "still the object's window while its children go";
  EXPECT_EQ(1, destroyed);
  EXPECT_EQ(nullptr, win::Window::FromHandle(window));
}

}  // namespace
}  // namespace tovrek

// The one owner of every handle kind: an out-parameter filled through put() is owned at once, and what was held
// before is closed first.
#include "win/unique_handle.h"

#include <gtest/gtest.h>

namespace tovrek {
namespace {

// GetHandleInformation fails for a value that names no open handle, which is how a close shows
// here. Windows may give a closed handle's value to a new one, so ask before anything else is
// opened.
bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return ::GetHandleInformation(handle, &flags) != FALSE;
}

TEST(UniqueHandle, PutClosesTheHandleHeldAndOwnsTheOneWrittenThere) {
  win::UniqueHandleKernel event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(event);
  const HANDLE before = event.get();

  HANDLE* place = event.put();
  EXPECT_FALSE(IsOpen(before)) << "the handle held is closed before the call writes a new one";
  EXPECT_FALSE(event);
  ASSERT_EQ(place, event.put()) << "the place is the owner's own";

  const HANDLE process = ::GetCurrentProcess();
  // GetCurrentProcess returns a pseudo handle that needs no closing, so it is duplicated into a
  // real one. The matching process id shows that the call's result landed in the owner.
  ASSERT_TRUE(::DuplicateHandle(process, process, process, event.put(), 0, FALSE, DUPLICATE_SAME_ACCESS));
  const HANDLE duplicate = event.get();
  ASSERT_TRUE(event);
  EXPECT_TRUE(IsOpen(duplicate));
  EXPECT_EQ(::GetCurrentProcessId(), ::GetProcessId(duplicate));
  event.reset();
  EXPECT_FALSE(IsOpen(duplicate)) << "the handle written through put() is the owner's to close";
}

TEST(UniqueHandle, AFileOrSearchHandleSaysNoneWithTheInvalidValue) {
  win::UniqueFind search;
  EXPECT_EQ(INVALID_HANDLE_VALUE, search.get());
  EXPECT_FALSE(search);
  WIN32_FIND_DATAW found{};
  // FindFirstFileW reports failure with INVALID_HANDLE_VALUE, which is not null, so a plain null
  // test would take the failed search below for an open one.
  search.reset(::FindFirstFileW(L"C:\\windows\\*", &found));
  EXPECT_TRUE(search);
  search.reset(::FindFirstFileW(L"C:\\no such folder\\*", &found));
  EXPECT_FALSE(search);
  win::UniqueFile file(::CreateFileW(L"C:\\no such folder\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(file);
}

}  // namespace
}  // namespace tovrek

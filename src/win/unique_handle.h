#pragma once
// One move-only owner for every kind of handle: the traits say what "no handle" is and how to close one.
#include <windows.h>
#include <utility>

namespace tovrek::win {

template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() noexcept = default;
  explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  Handle get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Traits::Invalid(); }
  Handle release() noexcept { return std::exchange(handle_, Traits::Invalid()); }
  void reset(Handle handle = Traits::Invalid()) noexcept {
    Handle old = std::exchange(handle_, handle);
    if (old != Traits::Invalid()) Traits::Close(old);
  }
  // For a call that hands a new handle back through an out-parameter: closes the one held and gives the place
  // the call writes the new one to, so that it is owned from the moment it exists.
  Handle* put() noexcept {
    reset();
    return &handle_;
  }

 private:
  Handle handle_ = Traits::Invalid();
};

// Traits for handles whose "none" is null and that one function closes.
template <typename H, auto CloseFunction>
struct NullIsInvalid {
  using Handle = H;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { CloseFunction(h); }
};
// File and search handles say "none" with INVALID_HANDLE_VALUE instead.
template <auto CloseFunction>
struct InvalidValueIsInvalid {
  using Handle = HANDLE;
  static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) noexcept { CloseFunction(h); }
};

using UniqueHandleKernel = UniqueHandle<NullIsInvalid<HANDLE, ::CloseHandle>>;
using UniqueFile = UniqueHandle<InvalidValueIsInvalid<::CloseHandle>>;
using UniqueFind = UniqueHandle<InvalidValueIsInvalid<::FindClose>>;
using UniqueFont = UniqueHandle<NullIsInvalid<HFONT, ::DeleteObject>>;
using UniqueBrush = UniqueHandle<NullIsInvalid<HBRUSH, ::DeleteObject>>;
using UniquePen = UniqueHandle<NullIsInvalid<HPEN, ::DeleteObject>>;
using UniqueBitmap = UniqueHandle<NullIsInvalid<HBITMAP, ::DeleteObject>>;
using UniqueRegion = UniqueHandle<NullIsInvalid<HRGN, ::DeleteObject>>;
using UniqueIcon = UniqueHandle<NullIsInvalid<HICON, ::DestroyIcon>>;
using UniqueMenu = UniqueHandle<NullIsInvalid<HMENU, ::DestroyMenu>>;
using UniqueWindow = UniqueHandle<NullIsInvalid<HWND, ::DestroyWindow>>;
using UniqueRegKey = UniqueHandle<NullIsInvalid<HKEY, ::RegCloseKey>>;
using UniqueMemoryDc = UniqueHandle<NullIsInvalid<HDC, ::DeleteDC>>;

// Selects a GDI object into a DC for one scope and puts the old one back.
class ScopedSelect {
 public:
  ScopedSelect(HDC dc, HGDIOBJ object) noexcept : dc_(dc), old_(::SelectObject(dc, object)) {}
  ~ScopedSelect() { ::SelectObject(dc_, old_); }
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// BeginPaint/EndPaint for one WM_PAINT.
class PaintScope {
 public:
  explicit PaintScope(HWND window) noexcept : window_(window) { dc_ = ::BeginPaint(window, &ps_); }
  ~PaintScope() { ::EndPaint(window_, &ps_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC dc() const noexcept { return dc_; }
  const RECT& area() const noexcept { return ps_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

}  // namespace tovrek::win

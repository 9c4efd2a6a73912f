// gui_census.dll: counts a process's GDI and USER objects from inside it, for the soak benchmark
// (bench/soak_win.cpp), which loads it into the program it measures. Wine's GetGuiResources is a stub that
// says 0; this counts what the system's own handle checks accept.
//
// Each export is a thread procedure, so that CreateRemoteThread can call it; the count is the thread's exit
// code. Both walk the handle tables by index (a handle whose high word is 0 matches any generation), and read
// only: they create, change and free nothing.
#include <windows.h>

namespace {

// GDI handles: the low word indexes the table.
constexpr ULONG_PTR kGdiHandles = 0x10000;
// USER handles: even values from 0x20 to 0xFFEE.
constexpr ULONG_PTR kFirstUserHandle = 0x20;
constexpr ULONG_PTR kLastUserHandle = 0xFFEF;
// Kernel handles: multiples of 4; a program of this size has some hundred.
constexpr ULONG_PTR kKernelHandles = 0x10000;

using GetCursorFrameInfoFunction = HCURSOR(WINAPI*)(HCURSOR, DWORD, DWORD, DWORD*, DWORD*);

}  // namespace

// Every GDI object of this process (stock objects included): DCs, bitmaps, brushes, pens, fonts, regions,
// palettes. With an argument, the objects of that type only (OBJ_PEN, OBJ_BRUSH ...).
extern "C" __declspec(dllexport) DWORD WINAPI CountGdiObjects(void* type) {
  const auto wanted = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(type));
  DWORD count = 0;
  for (ULONG_PTR index = 0; index < kGdiHandles; ++index) {
    const DWORD found = ::GetObjectType(reinterpret_cast<HGDIOBJ>(index));
    if (found != 0 && (wanted == 0 || found == wanted)) ++count;
  }
  return count;
}

// The USER objects of this process that a program makes and must free: windows (message-only ones
// included), menus, icons and cursors.
extern "C" __declspec(dllexport) DWORD WINAPI CountUserObjects(void*) {
  const auto frameInfo = reinterpret_cast<GetCursorFrameInfoFunction>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetCursorFrameInfo")));
  const DWORD self = ::GetCurrentProcessId();
  DWORD count = 0;
  for (ULONG_PTR value = kFirstUserHandle; value <= kLastUserHandle; value += 2) {
    const auto handle = reinterpret_cast<HANDLE>(value);
    DWORD owner = 0;
    if (::IsWindow(static_cast<HWND>(handle))) {
      ::GetWindowThreadProcessId(static_cast<HWND>(handle), &owner);
      if (owner == self) ++count;
    } else if (::IsMenu(static_cast<HMENU>(handle))) {
      ++count;
    } else if (frameInfo) {
      DWORD rate = 0;
      DWORD steps = 0;
      if (frameInfo(static_cast<HCURSOR>(handle), 0, 0, &rate, &steps)) ++count;
    }
  }
  return count;
}

// The kernel handles of this process (files, events, threads, keys ...): every value the system accepts as a
// handle of this process. Wine's GetProcessHandleCount says 0.
extern "C" __declspec(dllexport) DWORD WINAPI CountKernelHandles(void*) {
  DWORD count = 0;
  for (ULONG_PTR value = 4; value < kKernelHandles; value += 4) {
    DWORD flags = 0;
    if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
  }
  return count;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, void*) { return TRUE; }

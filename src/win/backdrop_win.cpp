#include "win/backdrop.h"

#include <algorithm>

#include "win/picture.h"
#include "win/scratch_dc.h"

namespace tovrek::win {
namespace {

void PaintStroke(HDC dc, const Stroke& stroke, UINT dpi) {
  UniquePen pen(::CreatePen(PS_SOLID, 1, stroke.colour));
  ScopedSelect selectPen(dc, pen.get());
  const RECT r = PlaceToRect(stroke.place, dpi);
  if (stroke.kind == Stroke::Kind::Line) {
    ::MoveToEx(dc, r.left, r.top, nullptr);
    ::LineTo(dc, r.right, r.bottom);
  } else {
    ScopedSelect selectBrush(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  }
}

// The question a label asks its parent once: the address of the backdrop it paints, or 0.
UINT BackdropQuery() {
  static const UINT message = ::RegisterWindowMessageW(L"Tovrek.Backdrop");
  return message;
}

// Every backdrop's cache, for DropIdleBackdrops.
std::vector<BackdropCache*>& LiveCaches() {
  static std::vector<BackdropCache*> caches;
  return caches;
}

// `picture` (described by `info`) as a bitmap of 32-bit pixels, the canvas's own format. A stretch from a picture
// of another format first converts the picture into a buffer of the system's: under Wine one that its C library
// keeps after it is freed, over half a megabyte for the background picture. The copy made here is a bitmap of
// ours, let go as soon as the stretch is done; the pixels stretched are the same.
UniqueBitmap ThirtyTwoBitCopy(HBITMAP picture, const BITMAP& info) {
  UniqueBitmap copy = MakeCanvasBitmap(info.bmWidth, info.bmHeight);
  const UniqueMemoryDc target(::CreateCompatibleDC(nullptr));
  if (!copy || !target) return {};
  HDC source = ScratchDc(ScratchRole::Picture);
  ScopedSelect selectPicture(source, picture);
  ScopedSelect selectCopy(target.get(), copy.get());
  ::BitBlt(target.get(), 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
  return copy;
}

}  // namespace

BackdropCache::BackdropCache() { LiveCaches().push_back(this); }

BackdropCache::~BackdropCache() { std::erase(LiveCaches(), this); }

void BackdropCache::Release() {
  bitmap.reset();
  size = {};
}

void DropIdleBackdrops() {
  for (BackdropCache* cache : LiveCaches()) {
    if (!cache->used && !cache->keptWhenIdle) cache->Release();
    cache->used = false;
  }
}

void Backdrop::Paint(HWND window, HDC dc) const {
  RECT client{};
  if (!Draw(window, client)) return;
  RECT area{};
  if (::GetClipBox(dc, &area) == NULLREGION || !::IntersectRect(&area, &area, &client)) return;
  HDC canvas = ScratchDc(ScratchRole::Backdrop);
  ScopedSelect selectCanvas(canvas, cache.bitmap.get());
  ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, canvas, area.left, area.top,
           SRCCOPY);
}

void Backdrop::Prepare(HWND window) const {
  RECT client{};
  Draw(window, client);
}

bool Backdrop::Draw(HWND window, RECT& client) const {
  ::GetClientRect(window, &client);
  if (client.right <= 0 || client.bottom <= 0) return false;
  cache.used = true;
  if (!cache.bitmap || cache.size.cx != client.right || cache.size.cy != client.bottom) {
    HDC canvas = ScratchDc(ScratchRole::Backdrop);
    cache.bitmap = MakeCanvasBitmap(client.right, client.bottom);
    cache.size = {client.right, client.bottom};
    ScopedSelect selectCanvas(canvas, cache.bitmap.get());
    UniqueBrush fillBrush(::CreateSolidBrush(fill));
    ::FillRect(canvas, &client, fillBrush.get());
    if (picture) {
      BITMAP info{};
      ::GetObjectW(picture, sizeof info, &info);
      const UniqueBitmap converted = info.bmBitsPixel == 32 ? UniqueBitmap() : ThirtyTwoBitCopy(picture, info);
      HDC source = ScratchDc(ScratchRole::Picture);
      ScopedSelect selectPicture(source, converted ? converted.get() : picture);
      ::SetStretchBltMode(canvas, HALFTONE);
      ::StretchBlt(canvas, 0, 0, client.right, client.bottom, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    }
    const UINT dpi = DpiOf(window);
    for (const Stroke& stroke : strokes) PaintStroke(canvas, stroke, dpi);
  }
  return static_cast<bool>(cache.bitmap);
}

void Backdrop::DropCache() const {
  cache.Release();
  ++cache.generation;
}

const Backdrop* BackdropOf(HWND window) {
  return reinterpret_cast<const Backdrop*>(::SendMessageW(window, BackdropQuery(), 0, 0));
}

bool HandleBackdropMessage(const Backdrop& backdrop, HWND window, UINT message, WPARAM wParam, LRESULT& result) {
  if (message == BackdropQuery()) {
    result = reinterpret_cast<LRESULT>(&backdrop);
    return true;
  }
  if (message == WM_ERASEBKGND || message == WM_PRINTCLIENT) {
    backdrop.Paint(window, reinterpret_cast<HDC>(wParam));
    result = 1;
    return true;
  }
  return false;
}

}  // namespace tovrek::win

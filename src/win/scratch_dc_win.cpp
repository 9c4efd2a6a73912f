#include "win/scratch_dc.h"

#include "win/unique_handle.h"

namespace tovrek::win {
namespace {

struct Scratch {
  UniqueMemoryDc dcs[3];
  UniqueBitmap canvas;
  SIZE canvasSize{};
};

Scratch& Kept() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

HDC ScratchDc(ScratchRole role) {
  UniqueMemoryDc& dc = Kept().dcs[static_cast<int>(role)];
  if (!dc) dc.reset(::CreateCompatibleDC(nullptr));
  return dc.get();
}

HBITMAP ScratchCanvas(int width, int height) {
  Scratch& scratch = Kept();
  if (!scratch.canvas || scratch.canvasSize.cx < width || scratch.canvasSize.cy < height) {
    const int newWidth = width > scratch.canvasSize.cx ? width : scratch.canvasSize.cx;
    const int newHeight = height > scratch.canvasSize.cy ? height : scratch.canvasSize.cy;
    HDC screen = ::GetDC(nullptr);
    scratch.canvas.reset(::CreateCompatibleBitmap(screen, newWidth, newHeight));
    ::ReleaseDC(nullptr, screen);
    scratch.canvasSize = {newWidth, newHeight};
  }
  return scratch.canvas.get();
}

}  // namespace tovrek::win

#include "win/scratch_dc.h"

#include "win/picture.h"
#include "win/unique_handle.h"

namespace tovrek::win {
namespace {

struct Scratch {
  UniqueMemoryDc dcs[static_cast<int>(ScratchRole::Count)];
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
    scratch.canvas = MakeCanvasBitmap(newWidth, newHeight);
    scratch.canvasSize = {newWidth, newHeight};
  }
  return scratch.canvas.get();
}

}  // namespace tovrek::win

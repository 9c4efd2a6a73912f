#pragma once
// Memory device contexts and a canvas bitmap kept for the life of the program's one UI thread: painting code
// borrows them instead of making its own on every paint (a label repaints every second, and each new device
// context costs round trips to the display server). Callers restore the bitmaps they select (ScopedSelect); a
// label's font stays selected on the canvas's context (see controls.h).
#include <windows.h>

namespace tovrek::win {

// Separate contexts for the roles that nest in one paint: a label draws on the canvas over the piece of its
// parent's backdrop it keeps, cut from the backdrop's drawn bitmap, itself drawn once from the picture.
enum class ScratchRole { Canvas, Piece, Backdrop, Picture, Count };

HDC ScratchDc(ScratchRole role);
// The kept canvas, at least `width` x `height` pixels; grown as needed.
HBITMAP ScratchCanvas(int width, int height);

}  // namespace tovrek::win

// What a window back end gives the common window layer, and what the layer gives it back.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/window/EmuWindow.h"

struct EmuWindowBackend {
  EmuWindowKind kind;
  int (*open)(int width, int height, const char* title);  // window thread; 1 on success
  void (*shut)();                                         // window thread
  void (*invalidate)();  // any thread; must stay harmless after shut
  int (*run)();          // window thread
  void (*quit)(int code);  // any thread; must stay harmless after shut
  void (*resumeTicks)();   // any thread; must stay harmless after shut; may be null
};

// The GUI back end, registered once before any window is made.
void EmuWindowRegisterGui(const EmuWindowBackend* backend);

// Back ends report input through these on the window thread. Positions outside the client area
// are filtered here (see EmuWindowCallbacks).
void EmuWindowDeliverDown(int x, int y, unsigned keys);
void EmuWindowDeliverUp(int x, int y, unsigned keys);
void EmuWindowDeliverMove(int x, int y, unsigned keys);
void EmuWindowDeliverLeave();
// A tick standing for `periods` periods (a timer that left periods out), then the periods the
// callback asked to leave out next (EmuWindowTakeSkip, window thread, after each delivered tick).
void EmuWindowDeliverTick(int periods = 1);
int EmuWindowTakeSkip();
void EmuWindowDeliverClose();

// Converts the whole window image into `destination` (width x height 32-bit pixels) under the
// image mutex; 0 without a window.
int EmuWindowPaint(uint32_t* destination, size_t destinationStride);
// The same for one rectangle (cut to the window) into the same place of `destination`.
int EmuWindowPaintRect(uint32_t* destination, size_t destinationStride, const EmuWindowRect& rect);

// What was written into the window image since the last call (any thread): 1 for the whole of
// it, else 0 with the written rectangles in rects[0 .. *count) (none when nothing was written).
// Past kEmuWindowMostDirty rectangles the whole image counts as written.
constexpr int kEmuWindowMostDirty = 32;
int EmuWindowTakeDirty(EmuWindowRect* rects, int* count);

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

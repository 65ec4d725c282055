// The headless twin of the emulator's window: no display, input and ticks injected by hand.
//
// Injected input and ticks queue up (from any thread) and are delivered in order on the window
// thread, by EmuWindowRun or by EmuHeadlessPump. A paint converts the window image into the
// painted frame with the same routine the Qt window uses. With the real clock (the default)
// EmuWindowRun also ticks every kEmuTickMs by itself; with the manual clock only EmuHeadlessTicks
// makes ticks.
#pragma once
#include <cstddef>
#include <cstdint>

void EmuHeadlessSetManualClock(int manual);  // kept across windows

// Any thread.
void EmuHeadlessTicks(int count);
void EmuHeadlessMouseDown(int x, int y, unsigned keys);
void EmuHeadlessMouseUp(int x, int y, unsigned keys);
void EmuHeadlessMouseMove(int x, int y, unsigned keys);
void EmuHeadlessMouseLeave();
void EmuHeadlessClose();  // as the user closing the window: close callback, then the loop ends

// Window thread, with no EmuWindowRun going: delivers what is queued, in order, then paints when
// the window was invalidated. Returns the number of queued entries delivered. A close delivered
// here makes a later EmuWindowRun return 0 at once.
int EmuHeadlessPump();

// Any thread: paints made so far in this window, and a copy of the last painted frame (height
// rows of width 32-bit pixels 0xFFRRGGBB; all zero before the first paint). 0 without a window.
uint64_t EmuHeadlessPaintCount();
int EmuHeadlessReadFrame(uint32_t* destination, size_t destinationStride);

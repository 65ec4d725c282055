// The runtime thread: the panel's main loop, the only reader of the event queue and the only
// thread that draws, runs touch handlers, steps timers and rules, polls Modbus and runs the script.
//
// HandleEvent does the whole work of one event; RuntimeLoopStep is one pass of the loop (its two
// software clocks, then one event or a wait), so tests drive the thread's work on their own
// thread with the manual clock of EmuClock.h. With the system clock an idle loop sleeps until its
// next tick with work is due or an event is posted; under any other clock it sleeps 1 ms, so a
// manual clock whose sleeps advance it moves as before.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>

#include "emulator/state/EventQueue.h"
#include "emulator/state/RunState.h"

struct EmuRecord;

// Back to the start: page 0, no pop-up, nothing pressed, counters 0, lists empty, clocks unset.
void ResetRuntimeState();

// Installs the page display into the register writers and the panel clock (current page,
// keyboard-open flag, page playback, RTC redraw, timer notices). Start-up, before the threads.
void RuntimeInstallHooks();

// ---- The loop ----
void HandleEvent(const EBMessage& event);
// Takes the local time into both saved times (the thread does this first).
void RuntimeClocksStart();
// Step 2 of the loop: counts the loop's own ticks since the last look (one once the local time's
// milliseconds field moved by more than 10, the field compared as it stands), posts the tick (37,
// param2 100) when one of them has work and only counts the idle ones (those that would change
// nothing but the tick counters), and steps the timer registers once for every 5 ms of the steady
// clock since their last step. Returns the milliseconds until the next tick with work, at the
// latest the one at the start of the next second (the panel clock's).
int RuntimeClockStep();
// Whether, by the last RuntimeClockStep, tick posts may wait while the loop sleeps (no job that
// counts ticks waits for one): the loop then holds them (HoldEBTicks) and takes them on waking.
int RuntimeTicksMayWait();
// Clocks, then one event: 1 handled, -1 nothing pending (waited), 0 EB_QUIT taken.
int RuntimeLoopStep();
// The thread function: clocks started, loop steps until EB_QUIT; returns (void*)1 then.
void* RuntimeThread(void* unused);

int RuntimeTickCount();    // tick events handled
int RuntimeModbusTicks();  // Modbus tick counter

// Registers 0x4A-0x4B (16-bit) and 0x4C, 0x4D, 0x4E count down to 0, one step per call; By takes
// `steps` steps at once.
void StepTimerRegisters();
void StepTimerRegistersBy(uint64_t steps);
// DispControl mode 0 for every RTC_DISP control of the page under the keyboard.
void RedrawRtcUnderKeyboard();
// Press and release of a hit control (hit kind 1 touch, 2 special).
void TouchPressProc(int hitKind, int code, EmuRecord* control, int ox, int oy, int x, int y);
void TouchReleaseProc(int hitKind, int code, EmuRecord* control, int ox, int oy, int x, int y);
// Takes the press effect off a pressed control (its own page's picture over its rectangle, put at
// the pop-up offset while a pop-up is open); nothing for a control without one.
void UndoPressEffect(int hitKind, EmuRecord* control, int ox, int oy);

// The emulator's entry: start settings, the window at the panel's screen size with its 8 ms tick,
// the start-up sequence that loads the staged project, and the link and runtime threads.
//
// The window side (mouse as touch, the tick) runs on the window thread; the start-up runs there
// too, before the loop, and leaves every table built before the threads start.
#pragma once
#include <pthread.h>

#include "platform/window/EmuWindow.h"

// 1 when "tmpemu\Tarn_Set" was there at start-up (config.txt read from it), else 0.
extern int g_SettingsFolderFlag;

// Screen width and height into the start settings from the project root record of the file at the
// staged path (signed 16-bit little-endian at bytes 30 and 32); nothing when the file cannot be
// read.
void ReadProjectScreenSize(const char* path);

struct EmuStartupOptions {
  int startLinkThread;
  int startRuntimeThread;
};
constexpr EmuStartupOptions kEmuStartAll = {1, 1};

// The start-up sequence: queue, zeroed memories, screen images, config.txt, the DGUS folder or the
// project file, every data file, the rules and the script, the fonts, page 0 as current page, the
// link and runtime threads, then page 0 is shown (on the runtime thread) unless CMD=1.
void EmuStartup();
void EmuStartupWith(const EmuStartupOptions& options);

// The window's handlers: the left button and moves as events 522, 523 and 524 (none with CMD=1),
// leaving the window forgets the press, and OnTimerTick on every tick.
const EmuWindowCallbacks* EmuWindowHandlers();
// Every 8 ms: page playback step, event 37 on every fifth tick (the first tick included), buzzer.
void OnTimerTick();
// Back to the start: no press, tick counter 0.
void EmuWindowStateReset();

// Everything before the window's loop: dwin_set.txt, the screen size (from the project when RUN=0;
// a size that cannot be used and a window that cannot be made fall back to 320 x 240 with a
// message), the window, then the start-up. 1 when the window is open.
int EmuOpenWindowAndStart(const EmuStartupOptions& options);

// Ends the process with `code` once the window has closed: every output stream is flushed first
// (a file a script wrote and never closed keeps its bytes), but no destructor runs, since the link
// and runtime threads are never joined and may still use global state.
[[noreturn]] void EmuEndProcess(int code);

// Tests: posts EB_QUIT, waits for the runtime thread and returns its result (0 when none runs).
long EmuStopRuntimeThread();

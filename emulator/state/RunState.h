// The runtime's shared state: the page shown, the open pop-up and input control, the pressed
// control and the poll list, read and written by the page display, the touch handlers and the
// runtime thread; and the table of work other modules plug into the runtime loop.
#pragma once
#include <atomic>
#include <deque>

struct EmuRecord;

// ---- Page and input state ----
// Written on the runtime thread (page display, input controls); the link thread reads the current
// page and the keyboard-open flag for the register page switch, so they are atomics.
extern std::atomic<int> g_CurrentPage;   // the page shown; the keyboard page while a pop-up is open
extern std::atomic<int> g_PreviousPage;  // the page shown before; the page under an open keyboard
extern std::atomic<EmuRecord*> g_InputControl;  // the control whose pop-up is open, or null
extern std::atomic<int> g_PopupOpen;     // keyboard-open flag
extern std::atomic<int> g_ClickFlag;     // floating-text flag: set by the floating control's handler
extern std::atomic<int> g_TextCursorFlag;  // the data-input keyboard shows a cursor
extern std::atomic<int> g_CandidateMenuOpen;  // the GBK input's candidate menu is shown

// The pressed control and how it was hit (0 nothing, 1 touch control, 2 special control).
extern EmuRecord* g_PressedControl;
extern int g_HitKind;
extern int g_PressX;
extern int g_PressY;
// Controls waiting for a Modbus refresh; put at the front and taken from the front.
extern std::deque<EmuRecord*> g_DisplayPollList;

// ---- Work that other modules plug in ----
// Null members restore the defaults: the panel script (RunScriptMain), no Modbus table polling,
// no candidate menu hit, no cursor.
struct RuntimeHooks {
  void (*runScriptMain)();                 // every fifth tick event
  void (*modbusTablePoll)(int tickCount);  // every tick event, with the tick-event counter
  int (*candidateHit)(int code, int x, int y);  // release while the candidate menu is open
  void (*cursorBlink)();
  void (*cursorDraw)();
};
void RuntimeSetHooks(const RuntimeHooks& hooks);
// The hooks as last set, null members where the runtime keeps its default.
const RuntimeHooks& RuntimePluggedHooks();

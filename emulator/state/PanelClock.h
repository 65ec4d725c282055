// The panel clock: eight clock bytes refreshed from the PC clock once a second, the idle page
// return, the once-a-second notices, and the buzzer countdown.
#pragma once
#include <cstdint>

// Clock byte indices.
enum ClockByteIndex { kClkCentury, kClkYear, kClkMonth, kClkDay, kClkHour, kClkMinute, kClkSecond, kClkWeekday };
constexpr int kClockBytes = 8;

// Any thread may read the bytes; only ClockRefresh writes them.
uint8_t ClockByte(int index);            // 0 outside 0..7
void ClockBytesGet(uint8_t out[kClockBytes]);
extern const char* const kWeekdayNames[7];  // "Sun" .. "Sat"

// Sets the six date and time bytes (two-digit year, month, day, hour, minute, second) by hand; the
// next refresh from the PC clock replaces them. The weekday is kept.
void ClockSetDateTime(int year, int month, int day, int hour, int minute, int second);

// The local time seen by the last refresh: year since 1900, month 0-11, day, hour, minute,
// second, day of the week.
void ClockLocalCopy(uint8_t out[7]);

// Back to the state before the first refresh (20, 17, 5, 6, 11, 57, 52, 0), idle counter and press
// flag cleared, hooks kept.
void PanelClockReset();

// Hooks of the page display. currentPage: the page shown (default: registers 3-4); the others are
// called once a second after the bytes changed (default: nothing). Null restores a default.
struct PanelClockHooks {
  int (*currentPage)();
  void (*redrawRtc)();       // the first RTC display of the page, or the one under the keyboard
  void (*notifyTimers)();    // event 0x8005 to every timer control
};
void PanelClockSetHooks(const PanelClockHooks& hooks);
int PanelCurrentPage();      // through the hook

// Every press event (522) calls this; the idle page return starts counting again.
void PanelClockNotePress();

// The first step of the tick work: takes the local time and, once a second, refreshes the clock
// bytes, runs the idle page return (posts 0x8001 with the current page and the return page) and
// calls the once-a-second hooks.
void ClockRefresh();
// 1 while the next refresh has work: the calendar time moved since the last one, or the local
// time's second did and the calendar time is about to follow.
int ClockRefreshPending();

// Buzzer: register 2 starts it for `duration` window-timer steps; BuzzerStep is the window timer's.
void BuzzerStart(int duration);
void BuzzerStep();
int BuzzerOn();

/*
 * Keeps the local time as atomic bytes that can be read without a lock. Each ClockRefresh renews
 * g_localCopy, but only when the calendar time has moved does it renew g_clock, advance the idle
 * count and call the hooks. ClockRefreshPending compares the clocks with what the last refresh
 * remembered, to tell whether another is due. The buzzer is a separate countdown, armed by
 * BuzzerStart and advanced by BuzzerStep.
 */
#include "emulator/state/PanelClock.h"

#include <atomic>

#include "emulator/state/EmuClock.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/state/RegisterFile.h"
#include "platform/window/EmuWindow.h"

namespace {

// In ClockByteIndex order. The century at index 0 is written only by PanelClockReset; the other
// writers start at kClkYear.
constexpr uint8_t kInitialBytes[kClockBytes] = {20, 17, 5, 6, 11, 57, 52, 0};

std::atomic<uint8_t> g_clock[kClockBytes];
std::atomic<uint8_t> g_localCopy[7];
// The start value matches no real calendar time, so the first refresh counts as a change.
int64_t g_lastCalendar = INT64_MIN;
// The local second seen when the calendar time last moved (-1: never).
int g_lastChangeSecond = -1;
int g_idleCounter = 0;
std::atomic<int> g_pressFlag{0};

int DefaultCurrentPage() { return RegGet16(3); }

PanelClockHooks g_hooks = {DefaultCurrentPage, nullptr, nullptr};

std::atomic<int> g_buzzerOn{0};
std::atomic<int> g_buzzerDuration{0};
int g_buzzerCounter = 0;

struct InitClock {
  InitClock() { PanelClockReset(); }
} g_initClock;

}  // namespace

const char* const kWeekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

uint8_t ClockByte(int index) {
  if (index < 0 || index >= kClockBytes) return 0;
  return g_clock[index].load(std::memory_order_relaxed);
}

void ClockBytesGet(uint8_t out[kClockBytes]) {
  for (int i = 0; i < kClockBytes; ++i) out[i] = g_clock[i].load(std::memory_order_relaxed);
}

void ClockSetDateTime(int year, int month, int day, int hour, int minute, int second) {
  const int values[6] = {year, month, day, hour, minute, second};
  // Only the low byte is kept, so the year must come with two digits: 2017 would be stored as 225.
  for (int i = 0; i < 6; ++i) g_clock[kClkYear + i].store(uint8_t(values[i]), std::memory_order_relaxed);
}

void ClockLocalCopy(uint8_t out[7]) {
  for (int i = 0; i < 7; ++i) out[i] = g_localCopy[i].load(std::memory_order_relaxed);
}

void PanelClockReset() {
  for (int i = 0; i < kClockBytes; ++i) g_clock[i].store(kInitialBytes[i], std::memory_order_relaxed);
  for (auto& b : g_localCopy) b.store(0, std::memory_order_relaxed);
  g_lastCalendar = INT64_MIN;
  g_lastChangeSecond = -1;
  g_idleCounter = 0;
  g_pressFlag.store(0, std::memory_order_relaxed);
}

void PanelClockSetHooks(const PanelClockHooks& hooks) {
  // PanelCurrentPage calls this hook without a null test, so it must always hold a function; the
  // other two are tested before use.
  g_hooks.currentPage = hooks.currentPage ? hooks.currentPage : DefaultCurrentPage;
  g_hooks.redrawRtc = hooks.redrawRtc;
  g_hooks.notifyTimers = hooks.notifyTimers;
}

int PanelCurrentPage() { return g_hooks.currentPage(); }

void PanelClockNotePress() { g_pressFlag.store(1, std::memory_order_relaxed); }

void ClockRefresh() {
  EmuLocalTime lt;
  EmuGetLocalTime(&lt);
  int64_t now = EmuCalendarTime();
  // This copy counts years from 1900 and months from 0, unlike the clock bytes below: 2024 is 124
  // here and 24 there.
  const uint8_t copy[7] = {uint8_t(lt.year - 1900), uint8_t(lt.month - 1), uint8_t(lt.day), uint8_t(lt.hour),
                           uint8_t(lt.minute), uint8_t(lt.second), uint8_t(lt.dayOfWeek)};
  for (int i = 0; i < 7; ++i) g_localCopy[i].store(copy[i], std::memory_order_relaxed);
  if (now != g_lastCalendar) {
    g_lastChangeSecond = lt.second;
    const uint8_t bytes[kClockBytes - 1] = {uint8_t(lt.year % 100), uint8_t(lt.month), uint8_t(lt.day),
                                            uint8_t(lt.hour), uint8_t(lt.minute), uint8_t(lt.second),
                                            uint8_t(lt.dayOfWeek)};
    for (int i = 0; i < kClockBytes - 1; ++i) g_clock[i + 1].store(bytes[i], std::memory_order_relaxed);

    // The high half is seconds and the low half the page: 0x001E0005 means page 5 after 30 idle
    // seconds.
    uint32_t s1 = PanelConfigIdleReturn();
    int seconds = int(s1 >> 16);
    if (seconds != 0) {
      ++g_idleCounter;
      // The exchange reads and clears the flag in one step, so a press noted meanwhile on another
      // thread is not lost. Resetting after the increment makes the count restart at 0.
      if (g_pressFlag.exchange(0, std::memory_order_relaxed)) g_idleCounter = 0;
      if (g_idleCounter == seconds) {
        g_idleCounter = 0;
        PostEBMessage(nullptr, EB_SHOW_PAGE, PanelCurrentPage(), int(s1 & 0xFFFF));
      }
    }
    // The hooks run after the bytes are stored, so they read the new time.
    if (g_hooks.redrawRtc) g_hooks.redrawRtc();
    if (g_hooks.notifyTimers) g_hooks.notifyTimers();
  }
  g_lastCalendar = now;
}

int ClockRefreshPending() {
  if (EmuCalendarTime() != g_lastCalendar) return 1;
  // The calendar clock may lag the local time's second by a few milliseconds.
  EmuLocalTime lt;
  EmuGetLocalTime(&lt);
  return lt.second != g_lastChangeSecond ? 1 : 0;
}

void BuzzerStart(int duration) {
  // The duration is stored before the release store of the flag; the acquire load in BuzzerStep
  // then sees it whenever it sees the flag set.
  g_buzzerDuration.store(duration, std::memory_order_relaxed);
  g_buzzerOn.store(1, std::memory_order_release);
  EmuWindowResumeTicks();  // the buzzer counts window ticks
}

void BuzzerStep() {
  if (!g_buzzerOn.load(std::memory_order_acquire)) return;
  // A duration of 3 ends on the third step; 0 or less ends on the first.
  if (++g_buzzerCounter >= g_buzzerDuration.load(std::memory_order_relaxed)) {
    g_buzzerOn.store(0, std::memory_order_relaxed);
    g_buzzerCounter = 0;
  }
}

int BuzzerOn() { return g_buzzerOn.load(std::memory_order_relaxed); }

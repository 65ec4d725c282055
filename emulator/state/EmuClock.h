// Time sources of the emulator. Everything in it that reads the clock or waits goes through these,
// so a test installs the manual clock and steps time instead of waiting for it.
#pragma once
#include <cstdint>

// A broken-down local time with milliseconds.
struct EmuLocalTime {
  int year;         // e.g. 2024
  int month;        // 1..12
  int dayOfWeek;    // 0..6, 0 = Sunday
  int day;          // 1..31
  int hour;
  int minute;
  int second;
  int milliseconds; // 0..999
};

struct EmuTimeSource {
  void (*localTime)(EmuLocalTime* out);
  int64_t (*calendarTime)();  // seconds, as time()
  uint64_t (*tickMs)();       // milliseconds of a steady clock
  void (*sleepMs)(unsigned ms);
};

// Installs a source (null: the system clock). Done before the threads start.
void EmuSetTimeSource(const EmuTimeSource* source);
const EmuTimeSource* EmuSystemTimeSource();

void EmuGetLocalTime(EmuLocalTime* out);
int64_t EmuCalendarTime();
uint64_t EmuTickMs();
void EmuSleepMs(unsigned ms);
// 1 while the system clock is installed: waits may then sleep on anything with a real timeout.
int EmuClockIsSystem();

// The manual clock: starts at `start` (taken as UTC, so no time zone enters a test) and moves only
// when advanced; with sleepAdvances set, EmuSleepMs advances it instead of waiting.
void EmuManualClockStart(const EmuLocalTime& start, int sleepAdvances);
void EmuManualClockAdvance(uint64_t ms);

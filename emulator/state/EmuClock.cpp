/*
 * Routes every time query and sleep through one installed table of functions, either the system
 * clock or a manually stepped one. The manual clock derives date, seconds and ticks from a single
 * millisecond counter, so they advance together. The source pointer and the counters are atomic,
 * so threads can read them while another advances the time.
 */
#include "emulator/state/EmuClock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

// Converts the C library's ranges: years count from 1900 and months from 0, so 124 and 0 become
// 2024 and 1.
void FromTm(const struct tm& tm, int ms, EmuLocalTime* out) {
  out->year = tm.tm_year + 1900;
  out->month = tm.tm_mon + 1;
  out->dayOfWeek = tm.tm_wday;
  out->day = tm.tm_mday;
  out->hour = tm.tm_hour;
  out->minute = tm.tm_min;
  out->second = tm.tm_sec;
  out->milliseconds = ms;
}

void SystemLocalTime(EmuLocalTime* out) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t t = ts.tv_sec;
  struct tm tm;
  localtime_r(&t, &tm);
  FromTm(tm, int(ts.tv_nsec / 1000000), out);
}

int64_t SystemCalendarTime() { return int64_t(time(nullptr)); }

// Uses the monotonic clock, so setting the wall clock does not make measured intervals jump.
uint64_t SystemTickMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec / 1000000);
}

void SystemSleepMs(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Initialised by position: the order must match the fields of EmuTimeSource.
const EmuTimeSource kSystemSource = {SystemLocalTime, SystemCalendarTime, SystemTickMs, SystemSleepMs};

// Manual clock: milliseconds since the epoch, read as UTC.
std::atomic<int64_t> g_manualNowMs{0};
// Counter value at the start, subtracted so that manual ticks begin at 0.
std::atomic<int64_t> g_manualStartMs{0};
std::atomic<int> g_manualSleepAdvances{0};

void ManualLocalTime(EmuLocalTime* out) {
  int64_t now = g_manualNowMs.load(std::memory_order_relaxed);
  time_t t = time_t(now / 1000);
  struct tm tm;
  gmtime_r(&t, &tm);
  FromTm(tm, int(now % 1000), out);
}

int64_t ManualCalendarTime() { return g_manualNowMs.load(std::memory_order_relaxed) / 1000; }

uint64_t ManualTickMs() {
  return uint64_t(g_manualNowMs.load(std::memory_order_relaxed) -
                  g_manualStartMs.load(std::memory_order_relaxed));
}

void ManualSleepMs(unsigned ms) {
  if (g_manualSleepAdvances.load(std::memory_order_relaxed)) {
    EmuManualClockAdvance(ms);
    // Nothing blocks in this mode, so a polling loop gives other threads a chance to run here.
    std::this_thread::yield();
  } else {
    SystemSleepMs(ms);
  }
}

const EmuTimeSource kManualSource = {ManualLocalTime, ManualCalendarTime, ManualTickMs, ManualSleepMs};

std::atomic<const EmuTimeSource*> g_source{&kSystemSource};

}  // namespace

void EmuSetTimeSource(const EmuTimeSource* source) {
  // Release pairs with the acquire loads below: a thread that sees the new source also sees what
  // was stored before it.
  g_source.store(source ? source : &kSystemSource, std::memory_order_release);
}

const EmuTimeSource* EmuSystemTimeSource() { return &kSystemSource; }

void EmuGetLocalTime(EmuLocalTime* out) { g_source.load(std::memory_order_acquire)->localTime(out); }
int64_t EmuCalendarTime() { return g_source.load(std::memory_order_acquire)->calendarTime(); }
uint64_t EmuTickMs() { return g_source.load(std::memory_order_acquire)->tickMs(); }
void EmuSleepMs(unsigned ms) { g_source.load(std::memory_order_acquire)->sleepMs(ms); }
int EmuClockIsSystem() { return g_source.load(std::memory_order_acquire) == &kSystemSource ? 1 : 0; }

void EmuManualClockStart(const EmuLocalTime& start, int sleepAdvances) {
  struct tm tm = {};
  tm.tm_year = start.year - 1900;
  tm.tm_mon = start.month - 1;
  tm.tm_mday = start.day;
  tm.tm_hour = start.hour;
  tm.tm_min = start.minute;
  tm.tm_sec = start.second;
  // Built with timegm to match gmtime_r on reading. The given dayOfWeek is not used; it is derived
  // again from the date.
  int64_t ms = int64_t(timegm(&tm)) * 1000 + start.milliseconds;
  g_manualStartMs.store(ms, std::memory_order_relaxed);
  g_manualNowMs.store(ms, std::memory_order_relaxed);
  g_manualSleepAdvances.store(sleepAdvances ? 1 : 0, std::memory_order_relaxed);
  // Installed last, so the counters are set before anyone can reach them through the source.
  EmuSetTimeSource(&kManualSource);
}

// An atomic add, so sleeps advancing the clock from several threads are all counted.
void EmuManualClockAdvance(uint64_t ms) { g_manualNowMs.fetch_add(int64_t(ms), std::memory_order_relaxed); }

/*
 * Drives the emulator's clock by hand and checks that local time, calendar seconds and tick count
 * move together, whether by an advance or by a sleep.
 */
#include "emulator/state/EmuClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(EmuClock, ManualClockMovesOnlyWhenTold) {
  EmuManualClockStart(EmuLocalTime{2024, 2, 0, 29, 23, 59, 59, 500}, 0);
  EmuLocalTime t{};
  EmuGetLocalTime(&t);
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.dayOfWeek, 4);  // a Thursday
  EXPECT_EQ(t.milliseconds, 500);
  int64_t secs = EmuCalendarTime();
  EXPECT_EQ(EmuTickMs(), 0u);

  // 59.500 s plus 600 ms is 60.100 s: the step crosses midnight on 29 February and lands 100 ms
  // into 1 March.
  EmuManualClockAdvance(600);
  EmuGetLocalTime(&t);
  EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds}),
            (std::vector<int>{2024, 3, 1, 0, 0, 0, 100}));
  EXPECT_EQ(t.dayOfWeek, 5);
  EXPECT_EQ(EmuCalendarTime(), secs + 1);
  EXPECT_EQ(EmuTickMs(), 600u);

  EmuManualClockStart(EmuLocalTime{2030, 1, 0, 1, 0, 0, 0, 0}, 1);
  EmuSleepMs(40);
  EmuSleepMs(2);
  EXPECT_EQ(EmuTickMs(), 42u);

  EmuSetTimeSource(nullptr);
  uint64_t a = EmuTickMs();
  EXPECT_GE(EmuTickMs(), a);
}

}  // namespace

/*
 * Moves a manual clock by hand and checks what the panel derives from it: the clock bytes, the
 * once-a-second hook and the idle return to a page, read back from the event queue. Every advance
 * is followed by a ClockRefresh, which notices the new second. The buzzer test needs no clock; it
 * counts steps.
 */
#include "emulator/state/PanelClock.h"

#include <gtest/gtest.h>

#include "StagedRes.h"

namespace {

using PanelClockTest = StagedResTest;

int g_seconds = 0;
void CountSecond() { ++g_seconds; }

std::vector<uint8_t> Bytes() {
  uint8_t b[kClockBytes];
  ClockBytesGet(b);
  return std::vector<uint8_t>(b, b + kClockBytes);
}

TEST_F(PanelClockTest, BytesStartFixedAndFollowTheClockOnceASecond) {
  EXPECT_EQ(Bytes(), (std::vector<uint8_t>{20, 17, 5, 6, 11, 57, 52, 0}));
  g_seconds = 0;
  PanelClockSetHooks({nullptr, CountSecond, nullptr});
  StartClock(2031, 12, 31, 23, 59, 58);  // a Wednesday
  ClockRefresh();
  EXPECT_EQ(Bytes(), (std::vector<uint8_t>{20, 31, 12, 31, 23, 59, 58, 3}));
  uint8_t local[7];
  ClockLocalCopy(local);
  // The local copy holds years since 1900 and months from 0, so 2031 is 131 and December is 11.
  EXPECT_EQ(std::vector<uint8_t>(local, local + 7), (std::vector<uint8_t>{131, 11, 31, 23, 59, 58, 3}));
  EmuManualClockAdvance(500);
  ClockRefresh();
  EXPECT_EQ(g_seconds, 1);
  EmuManualClockAdvance(1500);
  // From 58.5 seconds this jump passes both 59 and 00, yet one refresh makes one hook call, so the
  // count goes from 1 to 2.
  ClockRefresh();
  EXPECT_EQ(g_seconds, 2);
  EXPECT_EQ(Bytes(), (std::vector<uint8_t>{20, 32, 1, 1, 0, 0, 0, 4}));
  EXPECT_STREQ(kWeekdayNames[ClockByte(kClkWeekday)], "Thu");
  EXPECT_EQ(ClockByte(8), 0);
}

TEST_F(PanelClockTest, IdlePageReturnFiresAfterItsTimeWithoutPresses) {
  // The high half is the idle time, 3 seconds, and the low half the page to return to, 7. Register
  // 3 supplies the page being left, 2.
  SetPanelConfigIdleReturn((3u << 16) | 7);
  RegSet16(3, 2);
  auto secondsUntilReturn = [](int limit) {
    for (int s = 1; s <= limit; ++s) {
      EmuManualClockAdvance(1000);
      ClockRefresh();
      ClockRefresh();  // a second tick in the same second counts nothing
      std::vector<EBMessage> events = DrainEvents();
      if (!events.empty()) {
        EXPECT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].code, EB_SHOW_PAGE);
        EXPECT_EQ(events[0].param1, 2);
        EXPECT_EQ(events[0].param2, 7);
        return s;
      }
    }
    return 0;
  };
  ClockRefresh();  // first refresh: second 1
  EXPECT_EQ(secondsUntilReturn(10), 2);
  EXPECT_EQ(secondsUntilReturn(10), 3);  // again every 3 seconds
  EmuManualClockAdvance(1000);
  ClockRefresh();
  PanelClockNotePress();
  EXPECT_EQ(secondsUntilReturn(10), 4);  // counting restarts after the second that saw the press
  SetPanelConfigIdleReturn(7);           // 0 seconds: off
  EXPECT_EQ(secondsUntilReturn(10), 0);
}

TEST(BuzzerTest, SwitchesOffAfterItsDuration) {
  BuzzerStart(3);
  int steps = 0;
  // The limit of 10 ends the loop even if the buzzer never switches off.
  while (BuzzerOn() && steps < 10) {
    BuzzerStep();
    ++steps;
  }
  EXPECT_EQ(steps, 3);
  BuzzerStep();
  EXPECT_EQ(BuzzerOn(), 0);
}

}  // namespace

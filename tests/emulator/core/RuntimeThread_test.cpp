#include "emulator/runtime/RuntimeThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "emulator/runtime/EmuStartup.h"
#include "emulator/state/PanelClock.h"
#include "emulator/state/PanelRegisters.h"
#include "emulator/project/Rules.h"
#include "emulator/state/VarMemory.h"
#include "platform/window/EmuWindowBackend.h"
#include "platform/window/EmuWindowHeadless.h"
#include "tests/emulator/core/RuntimeFixture.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using namespace rtfix;

class RuntimeTest : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    SetTouchHandler(kBaseTouch, RecordingHandler);
    SetTouchHandler(kDragAdjust, RecordingHandler);
    SetSpecialHandler(3, RecordingHandler);
  }
};

TEST_F(RuntimeTest, PressGoesToFirstTouchControlThenSpecialWithEdgesExcluded) {
  tarn::ProjectPage* p = AddPage();
  Add(p, 0xFE0F, "keyless", -1, 0, 479, 271);  // x0 0xFFFF: an area-less key never matches
  Add(p, 0xFE0F, "A", 10, 10, 110, 60);
  Add(p, 0xFE0F, "B", 50, 30, 150, 80);
  Add(p, 0xA503, "S", 0, 0, 300, 200);
  Load();
  struct Case {
    int x, y;
    const char* hit;  // null: nothing
  } cases[] = {
      {60, 40, "A"},    // covered by A and B: A comes first
      {109, 59, "A"},   // last pixel of A
      {110, 59, "B"},   // A's right edge is outside it
      {60, 60, "B"},    // A's bottom edge is outside it
      {150, 40, "S"},   // B's right edge: only the special control
      {5, 5, "S"},
      {310, 210, nullptr},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    Handle(EB_PRESS, kEmuMouseLeft, XY(c.x, c.y));
    Handle(EB_RELEASE, 0, XY(c.x, c.y));
    std::vector<Call> want;
    if (c.hit) want = {{c.hit, EB_PRESS, 0, XY(c.x, c.y)}, {c.hit, EB_RELEASE, 0, XY(c.x, c.y)}};
    EXPECT_EQ(g_calls, want) << c.x << "," << c.y;
    EXPECT_EQ(RegGet16(7), c.x);
    EXPECT_EQ(RegGet16(9), c.y);
    EXPECT_EQ(RegGet(0xE9), 1);
  }
}

// Controls that reach past the screen's left or top edge (negative x1 or y1) are pressed in their
// part on the screen, each edge at its exact value; x1 = -1 is still the area-less key.
TEST_F(RuntimeTest, ControlsPastTheLeftOrTopEdgeArePressedWhereTheyShow) {
  tarn::ProjectPage* p = AddPage();
  Add(p, 0xFE0F, "keyless", -1, 0, 479, 271);
  Add(p, 0xFE0F, "L", -20, 10, 30, 60);
  Add(p, 0xFE0F, "T", 100, -15, 150, 20);
  Add(p, 0xFE0F, "LT", -400, -300, 5, 5);
  Add(p, 0xA503, "S", -30, 100, 20, 150);
  Load();
  struct Case {
    int x, y;
    const char* hit;  // null: nothing
  } cases[] = {
      {0, 10, "L"},   {29, 59, "L"},  {30, 30, nullptr}, {0, 9, nullptr},  {0, 60, nullptr},
      {100, 0, "T"},  {149, 19, "T"}, {99, 0, nullptr},  {150, 0, nullptr}, {120, 20, nullptr},
      {0, 0, "LT"},   {4, 4, "LT"},   {5, 0, nullptr},   {0, 5, nullptr},
      {0, 100, "S"},  {19, 149, "S"}, {20, 100, nullptr}, {0, 150, nullptr},
      {300, 200, nullptr},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    Handle(EB_PRESS, kEmuMouseLeft, XY(c.x, c.y));
    Handle(EB_RELEASE, 0, XY(c.x, c.y));
    std::vector<Call> want;
    if (c.hit) want = {{c.hit, EB_PRESS, 0, XY(c.x, c.y)}, {c.hit, EB_RELEASE, 0, XY(c.x, c.y)}};
    EXPECT_EQ(g_calls, want) << c.x << "," << c.y;
  }
  // A finger moved from a drag control onto the shown part of another hands the touch over.
  tarn::ProjectPage* q = AddPage();
  Add(q, 0xFE03, "DL", -10, 0, 40, 50);
  Add(q, 0xFE03, "DR", 40, 0, 100, 50);
  Load();
  ShowPage(0, 1);
  Drain();
  g_calls.clear();
  Handle(EB_PRESS, kEmuMouseLeft, XY(45, 10));
  Handle(EB_MOVE, 1, XY(0, 10));
  EXPECT_EQ(g_calls, (std::vector<Call>{{"DR", EB_PRESS, 0, XY(45, 10)}, {"DR", EB_RELEASE, 1, XY(0, 10)}}));
}

TEST_F(RuntimeTest, TouchDisabledDropsEventsWhole) {
  tarn::ProjectPage* p = AddPage();
  Add(p, 0xFE0F, "A", 10, 10, 110, 60);
  Load();
  SetPanelTouchEnabled(0);
  Handle(EB_PRESS, kEmuMouseLeft, XY(20, 20));
  Handle(EB_MOVE, 1, XY(21, 21));
  Handle(EB_RELEASE, 0, XY(20, 20));
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(RegGet16(7), 0);
  EXPECT_EQ(RegGet(0xE9), 0);
}

// A move from the pressed drag control onto another one hands the touch over: the pressed control
// gets exactly one release and nothing more of that touch; the other control waits for the next
// press. Outside every control the pressed one keeps moving.
TEST_F(RuntimeTest, DragControlMovesAndReleaseEdges) {
  tarn::ProjectPage* p = AddPage();
  Add(p, 0xFE03, "D1", 0, 0, 100, 50);
  Add(p, 0xFE03, "D2", 100, 0, 200, 50);
  Load();
  Handle(EB_PRESS, kEmuMouseLeft, XY(10, 10));
  struct Step {
    int code, x, y;
    std::vector<Call> calls;
  } steps[] = {
      {EB_MOVE, 50, 10, {{"D1", EB_MOVE, 1, XY(50, 10)}}},
      {EB_MOVE, 99, 49, {{"D1", EB_MOVE, 1, XY(99, 49)}}},
      {EB_MOVE, 60, 100, {{"D1", EB_MOVE, 1, XY(60, 100)}}},  // off every control: still moving
      {EB_MOVE, 100, 10, {{"D1", EB_RELEASE, 1, XY(100, 10)}}},  // D2's left edge belongs to D2
      {EB_MOVE, 150, 10, {}},                                  // the touch is over
      {EB_MOVE, 60, 100, {}},
      {EB_MOVE, 40, 10, {}},                                   // back over D1: still nothing
      {EB_RELEASE, 40, 10, {}},
      {EB_MOVE, 41, 10, {}},
      {EB_PRESS, 150, 10, {{"D2", EB_PRESS, 0, XY(150, 10)}}},  // the next press starts over
      {EB_MOVE, 160, 10, {{"D2", EB_MOVE, 1, XY(160, 10)}}},
      {EB_RELEASE, 160, 10, {{"D2", EB_RELEASE, 0, XY(160, 10)}}},
  };
  for (const Step& s : steps) {
    g_calls.clear();
    Handle(s.code, s.code == EB_MOVE ? 1 : (s.code == EB_PRESS ? kEmuMouseLeft : 0), XY(s.x, s.y));
    EXPECT_EQ(g_calls, s.calls) << s.code << " " << s.x << "," << s.y;
    EXPECT_EQ(RegGet(0xE9), s.code == EB_MOVE ? 0 : 1);
  }
}

// A move from a pressed special or drag control onto another special control hands the touch
// over as onto a drag control: one release, then nothing more of that touch; over itself the
// moves go on. A plain touch control keeps its moves over a special control and gets its release.
TEST_F(RuntimeTest, MoveOntoAnotherSpecialControlHandsTheTouchOver) {
  tarn::ProjectPage* p = AddPage();
  Add(p, 0xA503, "S1", 0, 100, 100, 150);
  Add(p, 0xA503, "S2", 200, 100, 300, 150);
  Add(p, 0xFE0F, "K", 0, 0, 100, 50);
  Add(p, 0xFE03, "D", 200, 0, 300, 50);
  Load();
  struct Step {
    int code, x, y;
    std::vector<Call> calls;
  } steps[] = {
      {EB_PRESS, 50, 120, {{"S1", EB_PRESS, 0, XY(50, 120)}}},
      {EB_MOVE, 60, 120, {{"S1", EB_MOVE, 1, XY(60, 120)}}},
      {EB_MOVE, 150, 120, {{"S1", EB_MOVE, 1, XY(150, 120)}}},  // off every control
      {EB_MOVE, 250, 120, {{"S1", EB_RELEASE, 1, XY(250, 120)}}},
      {EB_MOVE, 40, 120, {}},
      {EB_RELEASE, 40, 120, {}},
      // A pressed plain touch control moved onto a special control.
      {EB_PRESS, 50, 20, {{"K", EB_PRESS, 0, XY(50, 20)}}},
      {EB_MOVE, 50, 120, {{"K", EB_MOVE, 1, XY(50, 120)}}},
      {EB_RELEASE, 50, 120, {{"K", EB_RELEASE, 0, XY(50, 120)}}},
      // A pressed drag control moved onto a special control.
      {EB_PRESS, 250, 20, {{"D", EB_PRESS, 0, XY(250, 20)}}},
      {EB_MOVE, 250, 120, {{"D", EB_RELEASE, 1, XY(250, 120)}}},
      {EB_MOVE, 250, 20, {}},
      {EB_RELEASE, 250, 20, {}},
  };
  for (const Step& s : steps) {
    g_calls.clear();
    Handle(s.code, s.code == EB_MOVE ? 1 : 0, XY(s.x, s.y));
    EXPECT_EQ(g_calls, s.calls) << s.code << " " << s.x << "," << s.y;
  }
}

// Page 0 can be dragged: to the left it shows page 1, to the right page 2; a drag of exactly half
// the width (240) brings page 0 back. Without a window and with one, which then takes page
// switches and drags straight: what it shows and the frame read back (WindowFrame) agree.
TEST_F(RuntimeTest, PageDragReleaseEdges) {
  tarn::ProjectPage* p0 = AddPage();
  p0->record.swipeEnabled = 1;
  p0->record.swipeLeftPage = 1;
  p0->record.swipeRightPage = 2;
  AddPage();
  AddPage();
  Load();
  const Bytes page0 = Expected565(kW, kH, 0), page1 = Expected565(kW, kH, 1), page2 = Expected565(kW, kH, 2);
  for (const bool window : {false, true}) {
    SCOPED_TRACE(window ? "window" : "no window");
    if (window) {
      ASSERT_EQ(EmuWindowCreate(kW, kH, "Tarn Emulator", nullptr), 1);
    }
    // What is shown: the window's image, and the frame, which must be the same.
    auto shown = [window] {
      const Bytes frame = Rows(WindowFrame());
      if (!window) return frame;
      Bytes image(size_t(kW) * 2 * kH);
      EXPECT_TRUE(EmuWindowReadImage(image.data(), size_t(kW) * 2));
      EXPECT_EQ(image, frame);
      return image;
    };
    struct Case {
      int from, to, page;
    } cases[] = {{300, 60, 0}, {300, 59, 1}, {100, 340, 0}, {100, 341, 2}, {200, 200, 0}};
    for (const Case& c : cases) {
      ShowPage(0, 0);
      Events();
      Handle(EB_PRESS, kEmuMouseLeft, XY(c.from, 100));
      Handle(EB_MOVE, 1, XY((c.from + c.to) / 2, 100));
      Handle(EB_RELEASE, 0, XY(c.to, 100));
      EXPECT_EQ(g_CurrentPage.load(), c.page) << c.from << "->" << c.to;
      EXPECT_EQ(RegGet16(3), c.page);
      // One full-screen region update, which puts the render image back into the window.
      EBMessage e{};
      ASSERT_EQ(GetEBMessage(&e), 1);
      EXPECT_EQ(e.code, EB_REGION);
      HandleEvent(e);
      EXPECT_EQ(GetEBMessage(&e), -1);
      EXPECT_EQ(shown(), Expected565(kW, kH, c.page));
    }
    // The drag view shows the neighbour page's picture beside the current one, also right after
    // a switch that went to the window straight.
    ShowPage(1, 0);
    Drain();
    EXPECT_EQ(shown(), page0);
    Handle(EB_PRESS, kEmuMouseLeft, XY(400, 100));
    Handle(EB_MOVE, 1, XY(100, 100));  // 300 pixels to the left: columns 300.. of slot 1, then page 1
    const Bytes view = shown();
    for (int y : {0, 100, kH - 1}) {
      EXPECT_EQ(0, std::memcmp(&view[size_t(y) * kW * 2], &page0[(size_t(y) * kW + 300) * 2], 180 * 2)) << y;
      EXPECT_EQ(0, std::memcmp(&view[(size_t(y) * kW + 180) * 2], &page1[size_t(y) * kW * 2], 300 * 2)) << y;
    }
    // And to the right, after a show from another page: page 2's last columns, then page 0's first.
    Handle(EB_RELEASE, 0, XY(350, 100));
    ShowPage(1, 0);
    Drain();
    Handle(EB_PRESS, kEmuMouseLeft, XY(100, 100));
    Handle(EB_MOVE, 1, XY(400, 100));
    const Bytes right = shown();
    for (int y : {0, 100, kH - 1}) {
      EXPECT_EQ(0, std::memcmp(&right[size_t(y) * kW * 2], &page2[(size_t(y) * kW + 180) * 2], 300 * 2)) << y;
      EXPECT_EQ(0, std::memcmp(&right[(size_t(y) * kW + 300) * 2], &page0[size_t(y) * kW * 2], 180 * 2)) << y;
    }
    Handle(EB_RELEASE, 0, XY(100, 100));
    Drain();
    if (window) EmuWindowDestroy();
  }
}

TEST_F(RuntimeTest, PageRegisterEventAndShowPage) {
  AddPage();
  AddPage(true);
  Load();
  ShowPage(0, 0);
  Events();
  struct Case {
    int reg, page;
    bool posted;
  } cases[] = {{3, 0, false}, {3, 1, true}, {4, 1, false}};
  for (const Case& c : cases) {
    RegSet16(3, c.page);
    Handle(EB_REG_EVENT, c.reg, c.page);
    std::vector<EBMessage> ev = Events();
    if (!c.posted) {
      EXPECT_TRUE(ev.empty()) << c.reg;
      continue;
    }
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].code, EB_SHOW_PAGE);
    EXPECT_EQ(ev[0].param1, 0);
    EXPECT_EQ(ev[0].param2, 1);
  }
  RegSet16(3, 0);
  Handle(EB_SHOW_PAGE, 0, 1);
  EXPECT_EQ(g_CurrentPage.load(), 1);
  EXPECT_EQ(RegGet16(3), 1);
  EXPECT_EQ(Rows(g_ScreenImage), Rows(g_PageBackImage));
  Drain();
  EXPECT_EQ(Rows(WindowFrame()), Rows(g_ScreenImage));
}

TEST_F(RuntimeTest, RegionUpdateHandsOnlyItsRectanglesToTheWindow) {
  AddPage();
  Load();
  ASSERT_EQ(EmuWindowCreate(kW, kH, "Tarn Emulator", nullptr), 1);
  ShowPage(0, 0);
  Drain();
  const size_t row = size_t(kW) * 2;
  std::vector<uint8_t> window(row * kH);
  ASSERT_TRUE(EmuWindowReadImage(window.data(), row));
  EXPECT_EQ(window, Rows(g_ScreenImage));
  // The screen changes in two places, of which one is posted: only that one reaches the frame
  // and the window.
  auto put = [](int x, int y) { g_ScreenImage->cptr[size_t(y) * g_ScreenImage->stride + size_t(x) * 2] ^= 0x5A; };
  put(30, 40);
  put(200, 100);
  const Bytes screen = Rows(g_ScreenImage);
  PostRegionUpdate(25, 38, 10, 4);
  Drain();
  ASSERT_TRUE(EmuWindowReadImage(window.data(), row));
  const Bytes frame = Rows(WindowFrame());
  for (const Bytes* b : {&frame, static_cast<const Bytes*>(&window)}) {
    EXPECT_EQ((*b)[40 * row + 60], screen[40 * row + 60]);
    EXPECT_NE((*b)[100 * row + 400], screen[100 * row + 400]);
  }
  EXPECT_EQ(window, frame);
  // A whole-screen update takes everything.
  PostRegionUpdate(0, 0, kW, kH);
  Drain();
  ASSERT_TRUE(EmuWindowReadImage(window.data(), row));
  EXPECT_EQ(window, screen);
  EXPECT_EQ(Rows(WindowFrame()), screen);
  // Straight into the window again; once it is gone, the frame read back is the render image.
  put(200, 100);
  PostRegionUpdate(0, 0, kW, kH);
  Drain();
  EmuWindowDestroy();
  EXPECT_EQ(Rows(WindowFrame()), Rows(g_ScreenImage));
}

// Page numbers of records are used only when the project has the page; the handler still runs.
TEST_F(RuntimeTest, ReleaseSwitchesPageOnlyToExistingPages) {
  tarn::ProjectPage* p0 = AddPage();
  tarn::PutU16(Add(p0, 0xFE0F, "to1", 0, 0, 100, 100)->bytes.data(), layout::touch::targetPage, 1);
  tarn::PutU16(Add(p0, 0xFE0F, "to7", 100, 0, 200, 100)->bytes.data(), layout::touch::targetPage, 7);
  AddPage();
  Load();
  ShowPage(0, 0);
  ConsoleCapture console;
  Handle(EB_PRESS, kEmuMouseLeft, XY(150, 50));
  Handle(EB_RELEASE, 0, XY(150, 50));
  EXPECT_NE(console.Text().find("fileName is NULL"), std::string::npos);
  EXPECT_EQ(g_CurrentPage.load(), 0);
  Handle(EB_PRESS, kEmuMouseLeft, XY(50, 50));
  Handle(EB_RELEASE, 0, XY(50, 50));
  EXPECT_EQ(g_CurrentPage.load(), 1);
  const std::vector<Call> want = {{"to7", EB_PRESS, 0, XY(150, 50)}, {"to7", EB_RELEASE, 0, XY(150, 50)},
                                  {"to1", EB_PRESS, 0, XY(50, 50)}, {"to1", EB_RELEASE, 0, XY(50, 50)}};
  EXPECT_EQ(g_calls, want);
}

std::vector<int> g_scriptAt;
void CountScript() { g_scriptAt.push_back(RuntimeTickCount()); }

// The loop's own clock posts a tick when the milliseconds moved by more than 10 and steps the
// timer registers once per 5 ms gone; the script runs on every fifth tick event.
TEST_F(RuntimeTest, SoftwareClocksAndScriptEveryFifthTick) {
  AddPage();
  Load();
  g_scriptAt.clear();
  RuntimeSetHooks({CountScript, nullptr, nullptr, nullptr, nullptr});
  RegSet16(0x4A, 100);
  RegSet(0x4C, 100);
  RuntimeClocksStart();
  struct Step {
    int advanceMs;
    int ticks;  // tick events handled so far
    int timer;  // register 0x4C
  } steps[] = {{3, 0, 100}, {2, 0, 99}, {4, 0, 99}, {2, 1, 98}, {11, 2, 96}, {11, 3, 94},
               {11, 4, 92}, {11, 5, 89}, {11, 6, 87}};
  for (const Step& s : steps) {
    EmuManualClockAdvance(uint64_t(s.advanceMs));
    while (RuntimeLoopStep() == 1) {
    }
    EXPECT_EQ(RuntimeTickCount(), s.ticks) << s.advanceMs;
    EXPECT_EQ(RegGet(0x4C), s.timer);
    EXPECT_EQ(RegGet16(0x4A), s.timer);
  }
  for (int i = 0; i < 4; ++i) Handle(EB_TICK, 0, 10);
  EXPECT_EQ(g_scriptAt, (std::vector<int>{5, 10}));
}

// However far apart the loop's passes come, the timer registers end where passes every
// millisecond would have left them (one step per 5 ms), and never below 0.
TEST_F(RuntimeTest, TimerStepsFromElapsedTimeEqualStepsEveryMillisecond) {
  AddPage();
  Load();
  const std::vector<int> gaps[] = {{1}, {2, 3}, {4}, {7, 1, 6}, {10}, {11, 13}, {23}, {97, 3}, {1000}};
  auto run = [this](const std::vector<int>& pattern, int totalMs) {
    RegSet16(0x4A, 300);
    RegSet(0x4C, 250);
    RegSet(0x4D, 3);
    RegSet(0x4E, 0);
    RuntimeClocksStart();
    for (int done = 0, i = 0; done < totalMs; ++i) {
      const int gap = std::min(pattern[size_t(i) % pattern.size()], totalMs - done);
      EmuManualClockAdvance(uint64_t(gap));
      done += gap;
      RuntimeClockStep();
      Events();
    }
    return std::vector<int>{RegGet16(0x4A), RegGet(0x4C), RegGet(0x4D), RegGet(0x4E)};
  };
  for (int total : {4, 5, 9, 10, 501, 1313, 2000}) {
    const std::vector<int> everyMs = run({1}, total);
    const int steps = total / 5;
    EXPECT_EQ(everyMs, (std::vector<int>{std::max(300 - steps, 0), std::max(250 - steps, 0),
                                         std::max(3 - steps, 0), 0}))
        << total;
    for (const std::vector<int>& pattern : gaps) EXPECT_EQ(run(pattern, total), everyMs) << total;
  }
}

// The host's writes and reads of the count-down registers find them where a loop that never
// slept would have left them: the steps gone before a write do not count against the new value.
TEST_F(RuntimeTest, HostTimerWritesAndReadsCatchUpASleepingLoop) {
  AddPage();
  Load();
  RuntimeClocksStart();
  EmuManualClockAdvance(703);  // the loop sleeps: no pass
  const uint8_t one[1] = {100}, two[2] = {0x01, 0x2C};
  ASSERT_EQ(HostWriteRegister(0x4C, one, 1), 1);
  ASSERT_EQ(HostWriteRegister(0x4A, two, 2), 1);
  EmuManualClockAdvance(52);
  uint8_t got[5] = {};
  HostReadRegisters(got, 0x4A, 5);
  EXPECT_EQ(got[0] << 8 | got[1], 300 - 11);
  EXPECT_EQ(got[2], 100 - 11);
  RuntimeClockStep();
  EXPECT_EQ(RegGet(0x4C), 100 - 11);
  EmuManualClockAdvance(4);  // 759: the next step of the 5 ms grid (760) not yet
  RuntimeClockStep();
  EXPECT_EQ(RegGet(0x4C), 100 - 11);
  EmuManualClockAdvance(1);
  RuntimeClockStep();
  EXPECT_EQ(RegGet(0x4C), 100 - 12);
  EXPECT_EQ(RegGet16(0x4A), 300 - 12);
}

// The wait an idle pass may take ends exactly when the tick falls due, also where the
// milliseconds field wraps, while every tick has work (here: the panel clock's first refresh is
// still to come); under a clock whose sleeps advance it, an idle pass sleeps 1 ms.
TEST_F(RuntimeTest, IdleWaitEndsWhenTheTickIsDue) {
  AddPage();
  Load();
  for (int startMs : {0, 5, 985, 989, 990, 991, 995, 999}) {
    EmuLocalTime t{2024, 3, 0, 9, 12, 0, 0, startMs};
    EmuManualClockStart(t, 0);
    RuntimeClocksStart();
    Events();
    int wait = RuntimeClockStep();
    ASSERT_GE(wait, 1);
    ASSERT_LE(wait, 11);
    EmuManualClockAdvance(uint64_t(wait - 1));
    EXPECT_EQ(RuntimeClockStep(), 1) << startMs;
    EXPECT_TRUE(Events().empty()) << startMs;
    EmuManualClockAdvance(1);
    RuntimeClockStep();
    std::vector<EBMessage> e = Events();
    ASSERT_EQ(e.size(), 1u) << startMs;
    EXPECT_EQ(e[0].code, EB_TICK);
  }
  EmuManualClockStart(EmuLocalTime{2024, 3, 0, 9, 12, 0, 0, 0}, 1);
  RuntimeClocksStart();
  const uint64_t before = EmuTickMs();
  EXPECT_EQ(RuntimeLoopStep(), -1);
  EXPECT_EQ(EmuTickMs(), before + 1);
}

// What the tick-counting jobs did: the tick count each ran at (script, cursor, animation) and
// the time of each clock redraw.
std::vector<std::string> g_jobLog;
void LogScript() { g_jobLog.push_back("script " + std::to_string(RuntimeTickCount())); }
void LogCursor() { g_jobLog.push_back("cursor " + std::to_string(RuntimeTickCount())); }
void LogRenderer(EmuRecord* r, int) {
  const std::string name = NameOf(r);
  g_jobLog.push_back(name + " " + std::to_string(name == "clock" ? int(EmuTickMs()) : RuntimeTickCount()));
}

// A loop that sleeps until its next tick with work (or less: any wake-up pattern) leaves the
// same trace as one that looks every millisecond: every job runs at the same tick count, the
// clock redraws at the same times, the ticks add up, also with the window's ticks posted (and held
// while no job counts them) and across the wrap of the milliseconds field.
TEST_F(RuntimeTest, IdleTicksLeftOutKeepEveryJobsTicks) {
  tarn::ProjectPage* p0 = AddPage();
  Add(p0, 0x5A92, "clock", 0, 0, 10, 10);
  tarn::ProjectPage* p1 = AddPage();
  Add(p1, 0x5A01, "motion", 0, 0, 10, 10);
  Add(p1, 0x5A92, "clock", 0, 20, 10, 30);
  Load();
  for (int k : {kRtcClock, kPicMotion}) SetDisplayRenderer(k, LogRenderer);
  struct Setup {
    const char* name;
    int page;
    bool script, cursor;
  };
  const Setup setups[] = {{"idle", 0, false, false},   {"script", 0, true, false}, {"animation", 1, false, false},
                          {"cursor", 0, false, true},  {"all", 1, true, true}};
  constexpr int kTotalMs = 2345;
  // One pass of the loop after another until nothing is left; the last pass's wait.
  auto passes = [] {
    for (;;) {
      const int wait = RuntimeClockStep();
      EBMessage e{};
      if (GetEBMessage(&e) != 1) return wait;
      HandleEvent(e);
    }
  };
  auto run = [&](const Setup& s, int startMs, const std::vector<int>& gaps, int* ownTicks) {
    EmuManualClockStart(EmuLocalTime{2024, 3, 0, 9, 12, 0, 0, startMs}, 0);
    Events();
    ResetRuntimeState();
    PanelClockReset();
    g_CurrentPage = s.page;
    g_PopupOpen = s.cursor ? 1 : 0;
    g_TextCursorFlag = s.cursor ? 1 : 0;
    RuntimeSetHooks({s.script ? LogScript : nullptr, nullptr, nullptr, s.cursor ? LogCursor : nullptr, nullptr});
    g_jobLog.clear();
    // The old rule seen every millisecond gives the own ticks; the window's come every 40 ms, never
    // in the same millisecond as one of them (posts in one pass make one tick).
    std::vector<bool> ownAt(kTotalMs + 1, false), windowAt(kTotalMs + 1, false);
    for (int t = 1, saved = startMs; t <= kTotalMs; ++t) {
      const int ms = (startMs + t) % 1000;
      if (std::abs(ms - saved) > 10) {
        ownAt[size_t(t)] = true;
        saved = ms;
      }
    }
    *ownTicks = int(std::count(ownAt.begin(), ownAt.end(), true));
    for (int t = 5; t <= kTotalMs; t += 40) windowAt[size_t(ownAt[size_t(t)] ? t + 1 : t)] = true;
    RuntimeClocksStart();
    int wait = passes();
    size_t g = 0;
    for (int t = 0; t < kTotalMs;) {
      // Sleep until the wait ends, a post wakes the loop, or the pattern's own wake-up.
      const int until = std::min({t + wait, t + gaps[g++ % gaps.size()], kTotalMs});
      const bool hold = RuntimeTicksMayWait() != 0;
      HoldEBTicks(hold);
      while (t < until) {
        EmuManualClockAdvance(1);
        ++t;
        if (!windowAt[size_t(t)]) continue;
        PostEBMessage(nullptr, EB_TICK, 0, 10);
        if (!hold) break;
      }
      HoldEBTicks(false);
      wait = passes();
    }
    g_jobLog.push_back("ticks " + std::to_string(RuntimeTickCount()));
    return g_jobLog;
  };
  const std::vector<int> patterns[] = {{1}, {2, 3}, {7, 1, 6}, {10}, {11, 13}, {23}, {97, 3}, {5000}};
  for (const Setup& s : setups)
    for (int startMs : {0, 7, 990, 999}) {
      int own = 0;
      const std::vector<std::string> everyMs = run(s, startMs, {1}, &own);
      const int window = (kTotalMs - 5) / 40 + 1;
      EXPECT_EQ(everyMs.back(), "ticks " + std::to_string(own + window)) << s.name << " " << startMs;
      for (const std::vector<int>& gaps : patterns)
        EXPECT_EQ(run(s, startMs, gaps, &own), everyMs) << s.name << " " << startMs << " " << gaps[0];
    }
  RuntimeSetHooks({});
}

TEST_F(RuntimeTest, WindowTimerPostsTickOnFirstAndEverySixthTick) {
  EmuWindowStateReset();
  std::vector<int> posted;
  for (int tick = 1; tick <= 11; ++tick) {
    OnTimerTick();
    for (const EBMessage& e : Events()) {
      EXPECT_EQ(e.code, EB_TICK);
      posted.push_back(tick);
    }
  }
  EXPECT_EQ(posted, (std::vector<int>{1, 6, 11}));
}

// A window that leaves out the periods the timer asks it to skip posts the same ticks at the
// same periods as one ticking every period; while the buzzer counts window ticks none is skipped.
TEST_F(RuntimeTest, WindowTimerLeavesOutIdlePeriodsAndKeepsItsTicks) {
  EmuHeadlessSetManualClock(1);
  ASSERT_EQ(EmuWindowCreate(10, 10, "Tarn Emulator", EmuWindowHandlers()), 1);
  for (bool buzzer : {false, true}) {
    EmuWindowStateReset();
    Events();
    if (buzzer) BuzzerStart(100000);
    std::vector<int> posted, lengths;
    for (int period = 0, periods = 1; period < 60;) {
      period += periods;
      lengths.push_back(periods);
      EmuWindowDeliverTick(periods);
      for (const EBMessage& e : Events())
        if (e.code == EB_TICK && period <= 60) posted.push_back(period);
      periods = 1 + EmuWindowTakeSkip();  // as the window's timer does
    }
    EXPECT_EQ(posted, (std::vector<int>{1, 6, 11, 16, 21, 26, 31, 36, 41, 46, 51, 56})) << buzzer;
    EXPECT_EQ(lengths.size(), buzzer ? 60u : 13u);
  }
  BuzzerStart(1);
  BuzzerStep();
  EmuWindowDestroy();
}

TEST_F(RuntimeTest, WindowMouseBecomesTouchEvents) {
  const EmuWindowCallbacks* cb = EmuWindowHandlers();
  struct Case {
    int cmd;
    std::vector<int> codes;
  } cases[] = {{0, {EB_PRESS, EB_MOVE, EB_RELEASE}}, {1, {}}};
  for (const Case& c : cases) {
    EmuWindowStateReset();
    g_StartSettings.cmdFlag = c.cmd;
    cb->mouseMove(nullptr, 5, 5, 0);  // button up: nothing
    cb->mouseDown(nullptr, 7, 9, kEmuMouseLeft);
    cb->mouseMove(nullptr, 8, 9, kEmuMouseLeft);
    cb->mouseLeave(nullptr);          // forgets the press, posts nothing
    cb->mouseMove(nullptr, 9, 9, kEmuMouseLeft);
    cb->mouseUp(nullptr, 9, 9, 0);
    std::vector<EBMessage> ev = Events();
    std::vector<int> codes;
    for (const EBMessage& e : ev) codes.push_back(e.code);
    EXPECT_EQ(codes, c.codes) << c.cmd;
    if (c.cmd == 0) {
      EXPECT_EQ(ev[0].param1, int(kEmuMouseLeft));
      EXPECT_EQ(ev[0].param2, XY(7, 9));
      EXPECT_EQ(ev[1].param1, 1);
      EXPECT_EQ(ev[1].param2, XY(8, 9));
      EXPECT_EQ(ev[2].param2, XY(9, 9));
    }
  }
}

// Modbus master project: linked display controls are queued for a refresh every T / 50 ticks;
// refresh times below 50 ms refresh on every tick.
TEST_F(RuntimeTest, ModbusRefreshPeriodsWithShortTimes) {
  project_->record.protocol = 1;
  tarn::ProjectPage* p = AddPage();
  for (auto [name, ms] : {std::pair{"t20", 20}, {"t100", 100}, {"t0", 0}}) {
    tarn::ControlRecord* r = Add(p, 0x5A10, name, 0, 0, 10, 10);
    r->bytes[layout::display::useFlag] = 1;  // link on
    r->bytes[layout::display::autoRefresh] = 1;
    tarn::PutU32(r->bytes.data(), layout::display::refreshTime, uint32_t(ms));
  }
  Load();
  SetDisplayRenderer(kValueDisp, RecordingRenderer);
  BuildPagePollLists(0);
  std::vector<Call> drawn;
  for (int i = 0; i < 4; ++i) {
    g_calls.clear();
    Handle(EB_TICK, 0, 10);
    for (const Call& c : g_calls) drawn.push_back({c.name, c.code, RuntimeModbusTicks(), 0});
  }
  // Tick 1 queues t20; tick 2 draws it and queues t20 and t100; ticks 3, 4 draw one each.
  const std::vector<Call> want = {{"t20", 1, 2, 0}, {"t100", 1, 3, 0}, {"t20", 1, 4, 0}};
  EXPECT_EQ(drawn, want);
}

// Every page show rebuilds the poll lists: after the host switched from page 1 to page 2 only
// page 2's linked control is refreshed, and nothing queued on page 1 is drawn over page 2.
TEST_F(RuntimeTest, HostPageSwitchPollsOnlyTheShownPage) {
  project_->record.protocol = 1;
  AddPage();
  for (const char* name : {"p1", "p2"}) {
    tarn::ControlRecord* r = Add(AddPage(), 0x5A10, name, 0, 0, 10, 10);
    r->bytes[layout::display::useFlag] = 1;  // link on
    r->bytes[layout::display::autoRefresh] = 1;
    tarn::PutU32(r->bytes.data(), layout::display::refreshTime, 50);
  }
  Load();
  SetDisplayRenderer(kValueDisp, RecordingRenderer);
  auto ticks = [&](int n) {
    g_calls.clear();
    for (int i = 0; i < n; ++i) Handle(EB_TICK, 0, 10);
    std::vector<std::string> names;
    for (const Call& c : g_calls) names.push_back(c.name);
    return names;
  };
  uint8_t page1[] = {0x00, 0x01}, page2[] = {0x00, 0x02};
  HostWriteRegister(3, page1, 2);
  Drain();
  EXPECT_EQ(ticks(3), (std::vector<std::string>{"p1", "p1"}));
  Handle(EB_TICK, 0, 10);  // p1 queued again
  HostWriteRegister(3, page2, 2);
  Drain();
  EXPECT_EQ(g_CurrentPage.load(), 2);
  EXPECT_EQ(ticks(4), (std::vector<std::string>{"p2", "p2", "p2"}));
}

TEST_F(RuntimeTest, VariableChangeRedrawsThenResetsHoldFlags) {
  tarn::ProjectPage* p = AddPage();
  Add(p, 0x5A10, "v", 0, 0, 10, 10);
  Add(p, 0x5A11, "t", 0, 20, 10, 30);
  Add(p, 0x5A12, "rtc", 0, 40, 10, 50);
  Load();
  for (int k : {kValueDisp, kTextDisp, kRtcDisp}) SetDisplayRenderer(k, RecordingRenderer);
  EmuRecord* v = static_cast<EmuRecord*>(ListGet(EmuGetPage(0)->displayList, 0));
  v->bytes[layout::value_disp::hold] = 1;
  Handle(EB_VAR_CHANGED, 0, 0);
  EXPECT_EQ(g_calls, (std::vector<Call>{{"v", 0, 0, 0}, {"t", 0, 0, 0}, {"rtc", 0, 0, 0}}));
  EXPECT_EQ(v->bytes[layout::value_disp::hold], 0);
  // With a keyboard open: the RTC displays of the page under it, then values and texts.
  g_calls.clear();
  g_PopupOpen = 1;
  g_PreviousPage = 0;
  Handle(EB_UPDATA, 0, 0);
  EXPECT_EQ(g_calls, (std::vector<Call>{{"rtc", 0, 0, 0}, {"v", 0, 0, 0}, {"t", 0, 0, 0}}));
}

// A rule's data write redraws the controls showing the variable at once, as a host's write does.
std::vector<int> g_drawnValues;
void RecordValueAtDraw(EmuRecord*, int) { g_drawnValues.push_back(ReadVarUInt16(0x1000)); }

TEST_F(RuntimeTest, RuleDataWriteRedrawsWithinOneTick) {
  tarn::ProjectPage* p = AddPage();
  Add(p, 0x5A10, "v", 0, 0, 10, 10);
  Load();
  SetDisplayRenderer(kValueDisp, RecordValueAtDraw);
  WriteVarInt16(0x1000, 7);
  tarn::ProcessRule rule{};
  rule.condition.address = 0x1200;
  rule.condition.value = 50;
  rule.condition.width = 2;
  rule.condition.actionType = tarn::kRuleAssign;
  rule.assign.targetKind = 0;
  rule.assign.target = 0x1000;
  rule.assign.length = 2;
  rule.assign.number = 999;
  RuleList().push_back(rule);
  Drain();
  g_drawnValues.clear();
  Handle(EB_TICK, 0, 10);  // 0x1200 is 0: nothing
  Drain();
  EXPECT_EQ(g_drawnValues, std::vector<int>{});
  WriteVarInt16(0x1200, 50);
  Handle(EB_TICK, 0, 10);
  Drain();
  EXPECT_EQ(ReadVarUInt16(0x1000), 999);
  EXPECT_EQ(g_drawnValues, std::vector<int>{999});
}

// Modbus master: unlinked controls redraw in mode 0, linked ones in mode 1 when they are due
// (refresh time set and auto refresh or their enable variable on); with a keyboard open only the
// RTC displays of the page under it.
TEST_F(RuntimeTest, VariableChangeInAModbusMasterProject) {
  project_->record.protocol = 1;
  tarn::ProjectPage* p = AddPage();
  struct Linked {
    const char* name;
    int link, refresh, autoRefresh, enable;
  } controls[] = {{"plain", 0, 0, 0, 0},     {"due", 1, 100, 1, 0},  {"idle", 1, 100, 0, 0x50},
                  {"enabled", 1, 100, 0, 0x51}, {"zero", 1, 0, 1, 0}};
  for (const Linked& c : controls) {
    tarn::ControlRecord* r = Add(p, 0x5A10, c.name, 0, 0, 10, 10);
    r->bytes[layout::display::useFlag] = uint8_t(c.link);
    r->bytes[layout::display::autoRefresh] = uint8_t(c.autoRefresh);
    tarn::PutU32(r->bytes.data(), layout::display::refreshTime, uint32_t(c.refresh));
    tarn::PutU16(r->bytes.data(), layout::display::refreshEnableAddress, uint16_t(c.enable));
  }
  Add(p, 0x5A12, "rtc", 0, 40, 10, 50);
  Load();
  WriteVarInt16(0x51, 1);
  for (int k : {kValueDisp, kRtcDisp}) SetDisplayRenderer(k, RecordingRenderer);
  Handle(EB_UPDATA, 0, 0);
  EXPECT_EQ(g_calls, (std::vector<Call>{{"plain", 0, 0, 0}, {"due", 1, 0, 0}, {"enabled", 1, 0, 0},
                                        {"rtc", 0, 0, 0}}));
  g_calls.clear();
  g_PopupOpen = 1;
  g_PreviousPage = 0;
  g_CurrentPage = 0;
  Handle(EB_VAR_CHANGED, 0, 0);
  EXPECT_EQ(g_calls, (std::vector<Call>{{"rtc", 0, 0, 0}}));
}

// The song list's audio event: the song displays redraw and the player controls hear of it.
TEST_F(RuntimeTest, AudioEventReachesSongDisplaysAndPlayers) {
  tarn::ProjectPage* p = AddPage();
  Add(p, 0x5A15, "song", 0, 0, 10, 10);
  Add(p, 0x5A10, "value", 0, 20, 10, 30);
  Add(p, 0xFE12, "player", 0, 40, 10, 50);
  Add(p, 0xFE0F, "key", 0, 60, 10, 70);
  Load();
  for (int k : {kMp3Disp, kValueDisp}) SetDisplayRenderer(k, RecordingRenderer);
  SetTouchHandler(kMp3Set, RecordingHandler);
  Handle(EB_AUDIO, 0, 7);
  EXPECT_EQ(g_calls, (std::vector<Call>{{"song", 0, 0, 0}, {"player", EB_AUDIO, 0, 7}}));
}

// The panel clock's second: the timer controls hear of it whether or not a keyboard is open; the
// clock display redrawn is the page's first, or with a keyboard the RTC displays under it.
TEST_F(RuntimeTest, EverySecondWithAndWithoutAKeyboard) {
  tarn::ProjectPage* p = AddPage();
  Add(p, 0x5A92, "clock", 0, 0, 10, 10);
  Add(p, 0x5A12, "rtc", 0, 20, 10, 30);
  Add(p, 0xFE10, "timer", 0, 40, 10, 50);
  Load();
  for (int k : {kRtcDisp, kRtcClock}) SetDisplayRenderer(k, RecordingRenderer);
  SetTouchHandler(kAccountTime, RecordingHandler);
  for (int popup : {0, 1}) {
    g_calls.clear();
    g_PopupOpen = popup;
    EmuManualClockAdvance(1000);
    Handle(EB_TICK, 0, 100);
    Drain();
    const std::vector<Call> want = {{popup ? "rtc" : "clock", 0, 0, 0}, {"timer", EB_SECOND, 0, 0}};
    EXPECT_EQ(g_calls, want) << popup;
  }
}

TEST_F(RuntimeTest, KeyCodeAndTargetedEvents) {
  tarn::ProjectPage* p = AddPage();
  Add(p, 0xFE0F, "area", 0, 0, 10, 10);
  Add(p, 0xFE0F, "k12", -1, 0x1234, 0, 0);
  Add(p, 0xFE0F, "k34", -1, 0x3400, 0, 0);
  Load();
  auto* area = static_cast<EmuRecord*>(ListGet(EmuGetPage(0)->touchList, 0));
  Handle(EB_KEY_CODE, 0x34, 0);
  Handle(EB_KEY_CODE, 0x99, 0);  // no key control carries it
  Handle(EB_KEY, 0, 0x41, area);  // no keyboard open: dropped
  g_PopupOpen = 1;
  Handle(EB_KEY, 0, 0x42, area);
  Handle(EB_SECOND, 0, 0, area);
  Handle(0x8002, 5, 6, area);
  const std::vector<Call> want = {{"k34", EB_RELEASE, 0x34, 0}, {"area", EB_KEY, 0, 0x42},
                                  {"area", EB_SECOND, 0, 0}, {"area", 0x8002, 5, 6}};
  EXPECT_EQ(g_calls, want);
}

}  // namespace

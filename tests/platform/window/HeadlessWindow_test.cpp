#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/EmuWindow.h"
#include "platform/window/EmuWindowBackend.h"
#include "platform/window/EmuWindowHeadless.h"
#include "platform/window/PaintConvert.h"

namespace {

// Callbacks write a line per call; the window thread is the only writer.
struct Log {
  std::vector<std::string> lines;
  int ticks = 0;
  int quitAfterTicks = 0;  // 0: never
};

void Add(void* c, const std::string& s) { static_cast<Log*>(c)->lines.push_back(s); }
std::string Pos(const char* what, int x, int y, unsigned keys) {
  return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(keys);
}

EmuWindowCallbacks LogCallbacks(Log* log) {
  EmuWindowCallbacks cb{};
  cb.context = log;
  cb.mouseDown = [](void* c, int x, int y, unsigned k) { Add(c, Pos("down", x, y, k)); };
  cb.mouseUp = [](void* c, int x, int y, unsigned k) { Add(c, Pos("up", x, y, k)); };
  cb.mouseMove = [](void* c, int x, int y, unsigned k) { Add(c, Pos("move", x, y, k)); };
  cb.mouseLeave = [](void* c) { Add(c, "leave"); };
  cb.tick = [](void* c) {
    Log* log = static_cast<Log*>(c);
    Add(c, "tick");
    if (++log->ticks == log->quitAfterTicks) EmuWindowQuit(0);
  };
  cb.close = [](void* c) { Add(c, "close"); };
  return cb;
}

class HeadlessWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    EmuWindowSelect(kEmuWindowAuto);
    EmuHeadlessSetManualClock(1);
  }
  void TearDown() override { EmuWindowDestroy(); }
  bool Make(int w, int h) {
    const EmuWindowCallbacks cb = LogCallbacks(&log);
    return EmuWindowCreate(w, h, "Tarn Emulator", &cb) == 1;
  }
  Log log;
};

TEST_F(HeadlessWindow, CreateChecksSizeAndKeepsOneWindow) {
  const struct {
    int w, h;
  } bad[] = {{0, 240}, {320, 0}, {-5, 240}, {kEmuWindowMaxSide + 1, 10}, {10, kEmuWindowMaxSide + 1}};
  for (const auto& b : bad) {
    EXPECT_FALSE(Make(b.w, b.h)) << b.w << "x" << b.h;
    EXPECT_FALSE(EmuWindowIsOpen());
  }
  // No GUI is registered in this program: asking for one gives the twin.
  EmuWindowSelect(kEmuWindowGui);
  ASSERT_TRUE(Make(3, 2));
  EXPECT_EQ(EmuWindowCurrentKind(), kEmuWindowHeadless);
  EXPECT_EQ(EmuWindowWidth(), 3);
  EXPECT_EQ(EmuWindowHeight(), 2);
  EXPECT_EQ(EmuWindowStride(), 8);
  EXPECT_FALSE(Make(3, 2));
  EXPECT_EQ(EmuWindowWidth(), 3);
  EmuWindowDestroy();
  EXPECT_FALSE(EmuWindowIsOpen());
  EXPECT_EQ(EmuWindowCurrentKind(), kEmuWindowAuto);
  EXPECT_EQ(EmuWindowLockImage(), nullptr);
  EXPECT_EQ(EmuWindowRun(), -1);
}

TEST_F(HeadlessWindow, InputAndTicksArriveInOrderInsideTheClientArea) {
  ASSERT_TRUE(Make(100, 50));
  EmuHeadlessMouseLeave();                     // never entered: nothing
  EmuHeadlessMouseMove(5, 5, 0);
  EmuHeadlessTicks(1);
  EmuHeadlessMouseDown(10, 20, kEmuMouseLeft);
  EmuHeadlessMouseMove(99, 49, kEmuMouseLeft);
  EmuHeadlessMouseMove(100, 49, kEmuMouseLeft);  // out: one leave
  EmuHeadlessMouseMove(-1, 3, kEmuMouseLeft);    // still out: nothing
  EmuHeadlessMouseUp(120, 3, 0);                 // released outside: nothing
  EmuHeadlessMouseMove(0, 0, kEmuMouseLeft);     // back in
  EmuHeadlessMouseUp(0, 0, 0);
  EmuHeadlessMouseDown(-1, 0, kEmuMouseLeft);    // outside: nothing
  EmuHeadlessMouseMove(7, 8, 0);
  EmuHeadlessMouseUp(7, -1, 0);                  // released just outside: leave only
  EmuHeadlessMouseMove(1, 1, 0);
  EmuHeadlessMouseLeave();
  EmuHeadlessMouseLeave();
  EmuHeadlessTicks(2);
  EmuHeadlessPump();
  const std::vector<std::string> expected = {
      "move 5,5 0", "tick",       "down 10,20 1", "move 99,49 1", "leave", "move 0,0 1", "up 0,0 0",
      "move 7,8 0", "leave",      "move 1,1 0",   "leave",        "tick",  "tick"};
  EXPECT_EQ(log.lines, expected);
}

TEST_F(HeadlessWindow, CloseCallsBackOnceAndEndsTheLoop) {
  ASSERT_TRUE(Make(10, 10));
  EmuHeadlessTicks(1);
  EmuHeadlessClose();
  EmuHeadlessTicks(1);  // queued behind the close: never delivered
  EmuHeadlessPump();
  EmuHeadlessMouseDown(1, 1, kEmuMouseLeft);
  EmuHeadlessPump();
  EXPECT_EQ(EmuWindowRun(), 0);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"tick", "close"}));
}

TEST_F(HeadlessWindow, RunDeliversOnItsThreadUntilCloseOrQuit) {
  ASSERT_TRUE(Make(10, 10));
  std::thread user([] {
    EmuHeadlessMouseDown(2, 3, kEmuMouseLeft);
    EmuHeadlessTicks(2);
    EmuHeadlessMouseUp(2, 3, 0);
    EmuHeadlessClose();
  });
  EXPECT_EQ(EmuWindowRun(), 0);
  user.join();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"down 2,3 1", "tick", "tick", "up 2,3 0", "close"}));
  EmuWindowDestroy();

  log.lines.clear();
  ASSERT_TRUE(Make(10, 10));
  std::thread other([] { EmuWindowQuit(7); });
  EXPECT_EQ(EmuWindowRun(), 7);
  other.join();
  EXPECT_EQ(EmuWindowRun(), 7);  // the loop stays ended
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(HeadlessWindow, RealClockTicksByItself) {
  EmuHeadlessSetManualClock(0);
  ASSERT_TRUE(Make(10, 10));
  log.quitAfterTicks = 3;
  EXPECT_EQ(EmuWindowRun(), 0);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"tick", "tick", "tick"}));
}

// The real clock honours a skip the tick callback asks for (the next tick stands for the periods
// left out) until a resume from another thread ends it.
TEST_F(HeadlessWindow, RealClockLeavesOutSkippedPeriodsUntilResumed) {
  EmuHeadlessSetManualClock(0);
  struct Paced {
    std::vector<int> periods;
    std::atomic<int> ticks{0};
  } paced;
  EmuWindowCallbacks cb{};
  cb.context = &paced;
  cb.tick = [](void* c) {
    Paced* p = static_cast<Paced*>(c);
    p->periods.push_back(EmuWindowTickPeriods());
    const int n = ++p->ticks;
    if (n == 1) EmuWindowSkipTicks(4);
    if (n == 2) EmuWindowSkipTicks(100000);  // 8 s at most: only the resume brings the next tick
    if (n == 3) EmuWindowQuit(0);
  };
  ASSERT_EQ(EmuWindowCreate(10, 10, "Tarn Emulator", &cb), 1);
  std::thread other([&] {
    // The deadline only ends a failing test: far below the skip's 800 s, far above any load.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (paced.ticks < 2 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // At least three periods pass before the resume (none waits for work here).
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * kEmuTickMs));
    EmuWindowResumeTicks();
    while (paced.ticks < 3 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (paced.ticks < 3) EmuWindowQuit(1);  // the guard of a failing test
  });
  const auto runStart = std::chrono::steady_clock::now();
  EXPECT_EQ(EmuWindowRun(), 0);
  const auto runTime = std::chrono::steady_clock::now() - runStart;
  other.join();
  ASSERT_EQ(paced.periods.size(), 3u);
  EXPECT_EQ(paced.periods[0], 1);
  EXPECT_EQ(paced.periods[1], 5);
  // The tick after the resume stands for the periods gone since the one before (the three
  // slept, and any lateness, all inside the run), not for the 100000 planned.
  EXPECT_GE(paced.periods[2], 3);
  EXPECT_LE(paced.periods[2], runTime / std::chrono::milliseconds(kEmuTickMs) + 1);
  EXPECT_EQ(EmuWindowTickPeriods(), 1);  // outside a tick
}

// A skip after a late tick still stands for every period it left out: the ticks keep their
// grid, so the count does not shrink by the lateness of the tick before.
TEST_F(HeadlessWindow, RealClockSkipAfterALateTickCountsAllItsPeriods) {
  EmuHeadlessSetManualClock(0);
  static std::vector<int> periods;
  periods.clear();
  EmuWindowCallbacks cb{};
  cb.tick = [](void*) {
    periods.push_back(EmuWindowTickPeriods());
    if (periods.size() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(13));
    if (periods.size() == 2) EmuWindowSkipTicks(4);
    if (periods.size() == 3) EmuWindowQuit(0);
  };
  ASSERT_EQ(EmuWindowCreate(10, 10, "Tarn Emulator", &cb), 1);
  EXPECT_EQ(EmuWindowRun(), 0);
  ASSERT_EQ(periods.size(), 3u);
  EXPECT_EQ(periods[2], 5);
}

TEST_F(HeadlessWindow, PaintConvertsTheCopiedImage) {
  ASSERT_TRUE(Make(3, 2));
  // Source rows of 10 bytes, padding bytes 0xEE must not reach the window.
  const uint8_t source[20] = {0x1F, 0x00, 0x00, 0xF8, 0xE0, 0x07, 0xEE, 0xEE, 0xEE, 0xEE,
                              0xFF, 0xFF, 0x00, 0x00, 0x34, 0x12, 0xEE, 0xEE, 0xEE, 0xEE};
  std::vector<uint32_t> frame(6, 1);
  ASSERT_TRUE(EmuHeadlessReadFrame(frame.data(), 12));
  EXPECT_EQ(frame, std::vector<uint32_t>(6, 0));  // nothing painted yet

  EmuWindowCopyIn(source, 10);
  const uint64_t before = EmuHeadlessPaintCount();
  EmuHeadlessPump();
  EXPECT_EQ(EmuHeadlessPaintCount(), before + 1);
  ASSERT_TRUE(EmuHeadlessReadFrame(frame.data(), 12));
  EXPECT_EQ(frame, (std::vector<uint32_t>{0xFF0000F8, 0xFFF80000, 0xFF00FC00, 0xFFF8FCF8, 0xFF000000,
                                          0xFF1044A0}));
  uint8_t image[12] = {};
  ASSERT_TRUE(EmuWindowReadImage(image, 6));
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < 6; ++i) EXPECT_EQ(image[y * 6 + i], source[y * 10 + i]);

  // Writing in place, without invalidating, paints nothing; the next invalidation shows it.
  uint8_t* pixels = EmuWindowLockImage();
  ASSERT_NE(pixels, nullptr);
  pixels[0] = 0x00;
  pixels[1] = 0xF8;
  EmuWindowUnlockImage(0);
  EmuHeadlessPump();
  EXPECT_EQ(EmuHeadlessPaintCount(), before + 1);
  EmuWindowInvalidate();
  EmuWindowInvalidate();  // two requests before a paint make one paint
  EmuHeadlessPump();
  EXPECT_EQ(EmuHeadlessPaintCount(), before + 2);
  ASSERT_TRUE(EmuHeadlessReadFrame(frame.data(), 12));
  EXPECT_EQ(frame[0], 0xFFF80000u);
}

TEST_F(HeadlessWindow, RectangleCopyInWritesAndPaintsOnlyItsRectangles) {
  constexpr int w = 6, h = 4;
  ASSERT_TRUE(Make(w, h));
  // A source of white (0xFFFF) pixels; the window starts black and painted.
  const std::vector<uint8_t> white(w * 2 * h, 0xFF);
  EmuWindowInvalidate();
  EmuHeadlessPump();
  const uint64_t before = EmuHeadlessPaintCount();
  // Rectangles are cut to the window; those left empty are skipped.
  const EmuWindowRect rects[] = {{1, 0, 2, 1}, {-3, 2, 4, 1}, {5, 3, 9, 9}, {7, 0, 2, 2}, {2, 2, 0, 1}};
  EmuWindowCopyInRects(white.data(), w * 2, rects, 5);
  // What was written is what is painted: the three rectangles as cut, and nothing else.
  EmuWindowRect dirty[kEmuWindowMostDirty];
  int count = -1;
  EXPECT_EQ(EmuWindowTakeDirty(dirty, &count), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(dirty[1].x, 0);
  EXPECT_EQ(dirty[1].width, 1);
  EXPECT_EQ(dirty[2].width, 1);
  EXPECT_EQ(dirty[2].height, 1);
  EmuWindowCopyInRects(white.data(), w * 2, rects, 5);
  // The frame's pixels outside the rectangles stay as they were painted before, also one
  // written in place meanwhile.
  uint8_t* pixels = EmuWindowLockImage();
  ASSERT_NE(pixels, nullptr);
  pixels[EmuWindowStride() * 3] = pixels[EmuWindowStride() * 3 + 1] = 0xFF;
  EmuWindowUnlockImage(0);
  std::vector<uint32_t> frame(w * h);
  EmuHeadlessPump();
  EXPECT_EQ(EmuHeadlessPaintCount(), before + 1);
  ASSERT_TRUE(EmuHeadlessReadFrame(frame.data(), w * 4));
  std::string shown;
  for (int y = 0; y < h; ++y, shown += '/')
    for (int x = 0; x < w; ++x) shown += frame[y * w + x] == 0xFFF8FCF8u ? '#' : '.';
  EXPECT_EQ(shown, ".##.../....../#...../.....#/");
  std::vector<uint8_t> image(size_t(EmuWindowStride()) * h);
  ASSERT_TRUE(EmuWindowReadImage(image.data(), w * 2));
  EXPECT_EQ(image[w * 2 * 3], 0xFF);  // row 3, column 0: written in place
  EXPECT_EQ(image[w * 2 * 3 + 2], 0x00);
  // A whole copy-in, or more rectangles than are kept apart, paint the whole image.
  EmuWindowCopyIn(white.data(), w * 2);
  EXPECT_EQ(EmuWindowTakeDirty(dirty, &count), 1);
  std::vector<EmuWindowRect> many(kEmuWindowMostDirty + 1, EmuWindowRect{0, 0, 1, 1});
  EmuWindowCopyInRects(white.data(), w * 2, many.data(), int(many.size()));
  EXPECT_EQ(EmuWindowTakeDirty(dirty, &count), 1);
  EXPECT_EQ(EmuWindowTakeDirty(dirty, &count), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(HeadlessWindow, PaintsNeverShowAHalfCopiedFrame) {
  const int w = 64, h = 48;
  ASSERT_TRUE(Make(w, h));
  std::vector<uint8_t> black(w * 2 * h, 0x00), white(w * 2 * h, 0xFF);
  std::atomic<bool> done{false};
  std::thread runtime([&] {
    for (int i = 0; i < 400; ++i) EmuWindowCopyIn(i % 2 ? white.data() : black.data(), w * 2);
    done.store(true);
  });
  std::vector<uint32_t> frame(w * h);
  bool torn = false;
  while (!done.load() && !torn) {
    EmuHeadlessPump();
    ASSERT_TRUE(EmuHeadlessReadFrame(frame.data(), w * 4));
    for (uint32_t p : frame) torn |= p != frame[0];
  }
  runtime.join();
  EXPECT_FALSE(torn);

  // A writer that outlives the window finds nothing to write.
  EmuWindowDestroy();
  EmuWindowCopyIn(white.data(), w * 2);
  EmuWindowInvalidate();
  EXPECT_FALSE(EmuWindowReadImage(black.data(), w * 2));
  EXPECT_FALSE(EmuHeadlessReadFrame(frame.data(), w * 4));
}

}  // namespace

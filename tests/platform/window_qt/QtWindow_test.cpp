/*
 * Drives the Qt window through the public EmuWindow calls and compares what comes back with exact
 * expectations. The fixture opens a new window for each test and hands its Log to the callbacks as
 * context; a test then sends mouse events, runs the event loop or copies an image in, and checks
 * the logged lines, the tick count or the grabbed pixels. The callbacks keep a pointer to the
 * fixture's Log, so the window has to be destroyed in TearDown, before the members go.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/EmuWindow.h"
#include "platform/window/EmuWindowQt.h"
#include "platform/window/PaintConvert.h"
#include "platform/window/qt/QtWindow.h"

namespace {

struct Log {
  std::vector<std::string> lines;
  // Counted apart from the lines: how many ticks arrive depends on timing, and one in the lines
  // would break the exact comparisons.
  int ticks = 0;
};

void Add(void* c, const std::string& s) { static_cast<Log*>(c)->lines.push_back(s); }
std::string Pos(const char* what, int x, int y, unsigned keys) {
  return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(keys);
}

class QtWindow : public ::testing::Test {
 protected:
  // Qt reads the platform variable when its application object is constructed, so it is set first.
  // The last argument 0 keeps a value already in the environment; without one the tests need no
  // display. Once the Qt backend is registered, kEmuWindowAuto gives a GUI window.
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    EmuWindowRegisterQt();
  }
  void SetUp() override {
    EmuWindowSelect(kEmuWindowAuto);
    EmuWindowCallbacks cb{};
    cb.context = &log;
    cb.mouseDown = [](void* c, int x, int y, unsigned k) { Add(c, Pos("down", x, y, k)); };
    cb.mouseUp = [](void* c, int x, int y, unsigned k) { Add(c, Pos("up", x, y, k)); };
    cb.mouseMove = [](void* c, int x, int y, unsigned k) { Add(c, Pos("move", x, y, k)); };
    cb.mouseLeave = [](void* c) { Add(c, "leave"); };
    cb.tick = [](void* c) { ++static_cast<Log*>(c)->ticks; };
    cb.close = [](void* c) { Add(c, "close"); };
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use the widget without
    // checking it.
    ASSERT_EQ(EmuWindowCreate(kW, kH, "Tarn Emulator", &cb), 1);
    widget = EmuQtWidget();
    ASSERT_NE(widget, nullptr);
  }
  void TearDown() override {
    EmuWindowDestroy();
    EXPECT_EQ(EmuQtWidget(), nullptr);
  }
  // sendEvent returns after the widget has handled the event, so the log can be read without
  // running the loop. `button` is the one that changed and `held` the state after the event: a
  // left press passes left in both, its release passes NoButton as held.
  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(x, y), widget->mapToGlobal(QPointF(x, y)), button, held, mods);
    QApplication::sendEvent(widget, &e);
  }

  static constexpr int kW = 48, kH = 20;
  Log log;
  QWidget* widget = nullptr;
};

TEST_F(QtWindow, FixedClientAreaAndTitle) {
  EXPECT_EQ(EmuWindowCurrentKind(), kEmuWindowGui);
  EXPECT_EQ(widget->size(), QSize(kW, kH));
  EXPECT_EQ(widget->minimumSize(), QSize(kW, kH));
  EXPECT_EQ(widget->maximumSize(), QSize(kW, kH));
  EXPECT_EQ(widget->windowTitle(), QString("Tarn Emulator"));
  EXPECT_FALSE(widget->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(QtWindow, LeftButtonAndMovesBecomeCallbacks) {
  Mouse(QEvent::MouseMove, 1, 2, Qt::NoButton, Qt::NoButton);
  Mouse(QEvent::MouseButtonPress, 5, 6, Qt::LeftButton, Qt::LeftButton);
  // The held left button counts 1 and shift adds 4, hence the 5 in the log. The right button's
  // press and release below log nothing.
  Mouse(QEvent::MouseMove, 7, 8, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  Mouse(QEvent::MouseButtonPress, 9, 9, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, 9, 9, Qt::RightButton, Qt::LeftButton);
  // Columns end at 47, so x = 48 is outside and logs the leave; the release further out then adds
  // no line.
  Mouse(QEvent::MouseMove, kW, 8, Qt::NoButton, Qt::LeftButton);  // dragged out of the window
  Mouse(QEvent::MouseButtonRelease, kW + 3, 8, Qt::LeftButton, Qt::NoButton);
  Mouse(QEvent::MouseMove, 3, 4, Qt::NoButton, Qt::NoButton);
  Mouse(QEvent::MouseButtonPress, 3, 4, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, 3, 4, Qt::LeftButton, Qt::NoButton);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(widget, &leave);
  const std::vector<std::string> expected = {"move 1,2 0", "down 5,6 1", "move 7,8 5", "leave",
                                             "move 3,4 0", "down 3,4 1", "up 3,4 0",   "leave"};
  EXPECT_EQ(log.lines, expected);
}

TEST_F(QtWindow, PaintShowsTheWindowImage) {
  // Every pixel differs: x and y in the low and high byte.
  std::vector<uint8_t> image(kW * kH * 2);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Neither byte wraps: the largest values are 47 * 5 + 3 = 238 and 19 * 13 + 1 = 248, so no
      // two pixels are equal.
      image[(y * kW + x) * 2] = static_cast<uint8_t>(x * 5 + 3);
      image[(y * kW + x) * 2 + 1] = static_cast<uint8_t>(y * 13 + 1);
    }
  EmuWindowCopyIn(image.data(), kW * 2);
  // grab() renders the widget at once, without the event loop. In Format_RGB32 pixel() reports
  // alpha 0xFF, as PaintPixel565 does.
  const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), QSize(kW, kH));
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint32_t want = PaintPixel565(image[(y * kW + x) * 2], image[(y * kW + x) * 2 + 1]);
      if (shot.pixel(x, y) != want && wrong++ < 5)
        ADD_FAILURE() << x << "," << y << ": " << std::hex << shot.pixel(x, y) << " want " << want;
    }
}

TEST_F(QtWindow, TimerTicksWhileEventsRun) {
  // The deadline only bounds a failing run; ticks must arrive from event processing alone, without
  // EmuWindowRun.
  QDeadlineTimer deadline(10000);
  while (log.ticks < 3 && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_GE(log.ticks, 3);
}

TEST_F(QtWindow, RunEndsOnCloseWhileAnotherThreadPaints) {
  std::vector<uint8_t> image(kW * kH * 2, 0x5A);
  // These copies may overlap paints and the close. The thread is joined before `image` goes out of
  // scope.
  std::thread runtime([&] {
    for (int i = 0; i < 200; ++i) EmuWindowCopyIn(image.data(), kW * 2);
  });
  QWidget* w = widget;
  Log* l = &log;
  // Close once the loop has ticked, so the close comes from inside the running loop.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [w, l] {
    if (l->ticks >= 2) w->close();
  });
  poll.start(1);
  EXPECT_EQ(EmuWindowRun(), 0);
  runtime.join();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"close"}));
  EmuWindowInvalidate();  // harmless after the loop ended
  EXPECT_EQ(EmuWindowRun(), 0);
}

TEST_F(QtWindow, QuitFromAnotherThreadEndsRun) {
  // The quit may come before or after the loop starts; Run returns 5 either way, and no close is
  // reported.
  std::thread other([] { EmuWindowQuit(5); });
  EXPECT_EQ(EmuWindowRun(), 5);
  other.join();
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace

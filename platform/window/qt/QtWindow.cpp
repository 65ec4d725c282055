/*
 * Shows the emulator's window as a Qt widget and connects it to the shared window code through a
 * table of functions. Paints, mouse events and timer ticks go out through the EmuWindowDeliver and
 * EmuWindowPaintRect calls, while repaint and resume requests come in as posted events, so they
 * are handled on the widget's own thread. Open must come before Run, which shows the widget and
 * blocks until the window closes or Quit is called. The first end of the loop decides the exit
 * code. Shut then destroys the widget.
 */
#include "platform/window/qt/QtWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cmath>
#include <mutex>

#include "platform/window/EmuWindowBackend.h"
#include "platform/window/EmuWindowQt.h"

namespace {

// Both types lie above QEvent::User, the range Qt leaves to applications, and must differ from
// each other because event() tells them apart by type alone.
const QEvent::Type kRepaintEvent = static_cast<QEvent::Type>(QEvent::User + 0x101);
const QEvent::Type kResumeTicksEvent = static_cast<QEvent::Type>(QEvent::User + 0x102);

class EmuQtWindow : public QWidget {
 public:
  EmuQtWindow(int width, int height, const QString& title)
      : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint),
        frame_(width, height, QImage::Format_RGB32) {
    setWindowTitle(title);
    setFixedSize(width, height);
    // Without tracking, Qt reports moves only while a button is held down.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the whole client area is painted every time
    setAttribute(Qt::WA_NoSystemBackground);
    frame_.fill(Qt::black);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kEmuTickMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    sinceTick_.start();
    timer_.start();
  }

  bool ImageOk() const { return !frame_.isNull(); }
  void StopTimer() { timer_.stop(); }
  // The timer runs `planned_` periods at a time while the callback leaves periods out.
  void Tick() {
    // The periods gone, at most those planned: late ticks are not made up.
    const qint64 gone = (sinceTick_.restart() + kEmuTickMs / 2) / kEmuTickMs;
    // The time gone is rounded to the nearest period and held between 1 and planned_. With 3
    // planned, 2.6 periods count as 3, 5 also count as 3, and 0.4 counts as 1.
    EmuWindowDeliverTick(gone < 1 ? 1 : gone > planned_ ? planned_ : int(gone));
    // Asked after the callback has run, so that a skip it requests applies to the very next wait.
    // A skip of 2 makes the timer fire after 3 periods.
    SetPlanned(1 + EmuWindowTakeSkip());
  }
  void ResumeTicks() {
    if (planned_ != 1) SetPlanned(1);
  }

 protected:
  bool event(QEvent* e) override;
  // Only the parts asked for are converted and drawn.
  void paintEvent(QPaintEvent* e) override {
    auto* frame = reinterpret_cast<uint32_t*>(frame_.bits());
    const size_t stride = static_cast<size_t>(frame_.bytesPerLine());
    QPainter painter(this);
    // Each rectangle is converted into the same place in frame_ that it is drawn from; the rest of
    // the image keeps its older content and is not shown by this paint.
    for (const QRect& r : e->region()) {
      EmuWindowPaintRect(frame, stride, EmuWindowRect{r.x(), r.y(), r.width(), r.height()});
      painter.drawImage(r.topLeft(), frame_, r);
    }
  }
  // Asks for a paint of what was written since the last one.
  void UpdateWritten() {
    EmuWindowRect rects[kEmuWindowMostDirty];
    int count = 0;
    // A true result asks for the whole window; otherwise only the first `count` rectangles are
    // filled in. update() merely schedules the paint, and Qt may merge several into one
    // paintEvent.
    if (EmuWindowTakeDirty(rects, &count)) {
      update();
      return;
    }
    for (int i = 0; i < count; ++i) update(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // Presses of the other buttons are not delivered as such; they show only as bits in the keys
    // of left-button and move events.
    if (e->button() != Qt::LeftButton) return;
    EmuWindowDeliverDown(X(e), Y(e), Keys(e));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    EmuWindowDeliverUp(X(e), Y(e), Keys(e));
  }
  void mouseMoveEvent(QMouseEvent* e) override { EmuWindowDeliverMove(X(e), Y(e), Keys(e)); }
  void leaveEvent(QEvent*) override { EmuWindowDeliverLeave(); }
  void closeEvent(QCloseEvent* e) override;

 private:
  // Rounds down rather than towards zero, so that -0.5, just outside the left edge, becomes -1 and
  // not column 0.
  static int X(const QMouseEvent* e) { return static_cast<int>(std::floor(e->position().x())); }
  static int Y(const QMouseEvent* e) { return static_cast<int>(std::floor(e->position().y())); }
  static unsigned Keys(const QMouseEvent* e) {
    unsigned keys = 0;
    // Qt gives the state after the event: a left press includes the left button, and its release
    // no longer does.
    const Qt::MouseButtons b = e->buttons();
    if (b & Qt::LeftButton) keys |= kEmuMouseLeft;
    if (b & Qt::RightButton) keys |= kEmuMouseRight;
    if (b & Qt::MiddleButton) keys |= kEmuMouseMiddle;
    if (e->modifiers() & Qt::ShiftModifier) keys |= kEmuMouseShift;
    if (e->modifiers() & Qt::ControlModifier) keys |= kEmuMouseControl;
    return keys;
  }

  void SetPlanned(int periods) {
    // An unchanged plan must leave the timer alone, since setting the interval would begin the
    // wait anew. A stopped timer keeps its plan as well.
    if (periods == planned_ || !timer_.isActive()) return;
    planned_ = periods;
    timer_.setInterval(periods * kEmuTickMs);  // restarts it from now
  }

  QImage frame_;  // made once, converted into at every paint
  QTimer timer_;
  QElapsedTimer sinceTick_;
  int planned_ = 1;
};

// g_lock guards the widget and loop pointers and the end state against the other threads that
// invalidate or quit; the widget itself is touched only on the window thread.
std::mutex g_lock;
EmuQtWindow* g_widget = nullptr;
QEventLoop* g_loop = nullptr;
bool g_ended = false;
int g_code = 0;
// True while a repaint event waits in the queue, so that many invalidations between two paints
// cost one event.
std::atomic<bool> g_repaintPosted{false};

// Only the first end counts; later codes are dropped. The quit is queued to run on the loop's own
// thread, and one posted before exec() starts is still carried out there, where a direct quit()
// would be forgotten.
void EndLoop(int code) {  // g_lock held
  if (g_ended) return;
  g_ended = true;
  g_code = code;
  if (g_loop != nullptr) {
    QEventLoop* loop = g_loop;
    QMetaObject::invokeMethod(loop, [loop] { loop->quit(); }, Qt::QueuedConnection);
  }
}

bool EmuQtWindow::event(QEvent* e) {
  if (e->type() == kRepaintEvent) {
    // Cleared before the written parts are taken. In the other order, an Invalidate arriving in
    // between would find the flag set, post nothing, and its change would stay undrawn.
    g_repaintPosted.store(false);
    UpdateWritten();
    return true;
  }
  if (e->type() == kResumeTicksEvent) {
    ResumeTicks();
    return true;
  }
  return QWidget::event(e);
}

void EmuQtWindow::closeEvent(QCloseEvent* e) {
  timer_.stop();
  // Called without g_lock, which is not recursive, because the callback may itself call Quit or
  // Invalidate. If it quits with code 3, the EndLoop(0) below changes nothing and Run returns 3.
  EmuWindowDeliverClose();
  {
    std::lock_guard<std::mutex> lock(g_lock);
    EndLoop(0);
  }
  e->accept();
}

int Open(int width, int height, const char* title) {
  if (QCoreApplication::instance() == nullptr) {
    // QApplication keeps references to argc and argv, so they must outlive it and cannot be plain
    // locals.
    static int argc = 1;
    static char name[] = "TarnusEmulator";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
  }
  // An application object without GUI support may already exist, and widgets cannot be created
  // under it.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return 0;
  auto* widget = new EmuQtWindow(width, height, QString::fromUtf8(title));
  if (!widget->ImageOk()) {
    delete widget;
    return 0;
  }
  std::lock_guard<std::mutex> lock(g_lock);
  g_widget = widget;
  g_ended = false;
  g_code = 0;
  g_repaintPosted.store(false);
  return 1;
}

void Shut() {
  EmuQtWindow* widget = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    // The pointer is cleared under the lock so that no other thread can post to the widget once
    // its deletion begins. The deletion itself runs with the lock released.
    widget = g_widget;
    g_widget = nullptr;
    g_ended = true;
  }
  delete widget;  // drops the repaint events still posted to it
}

void Invalidate() {
  std::lock_guard<std::mutex> lock(g_lock);
  // The order of the tests matters: with no widget the flag stays untouched, so it is never left
  // set without an event to clear it.
  if (g_widget == nullptr || g_repaintPosted.exchange(true)) return;
  QCoreApplication::postEvent(g_widget, new QEvent(kRepaintEvent));
}

void ResumeTicks() {
  std::lock_guard<std::mutex> lock(g_lock);
  if (g_widget == nullptr) return;
  QCoreApplication::postEvent(g_widget, new QEvent(kResumeTicksEvent));
}

int Run() {
  QEventLoop loop;
  EmuQtWindow* widget = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    // A Quit made before Run is honoured: after Quit(5) this returns 5 and the window is not
    // shown.
    if (g_ended || g_widget == nullptr) return g_code;
    g_loop = &loop;
    widget = g_widget;
  }
  // Showing and running happen outside the lock, because the events they dispatch take it
  // themselves.
  widget->show();
  loop.exec();
  std::lock_guard<std::mutex> lock(g_lock);
  // Cleared under the lock before the local loop goes out of scope, so EndLoop cannot reach a dead
  // one. g_widget is read again because Shut may have run during the loop.
  g_loop = nullptr;
  if (g_widget != nullptr) g_widget->StopTimer();
  return g_code;
}

void Quit(int code) {
  std::lock_guard<std::mutex> lock(g_lock);
  if (g_widget == nullptr) return;
  EndLoop(code);
}

const EmuWindowBackend kQtWindowBackend = {kEmuWindowGui, Open, Shut, Invalidate, Run, Quit, ResumeTicks};

}  // namespace

void EmuWindowRegisterQt() { EmuWindowRegisterGui(&kQtWindowBackend); }

// The lock covers only the reading of the pointer; the widget lives until Shut, so use it on the
// window thread and not beyond that.
QWidget* EmuQtWidget() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_widget;
}

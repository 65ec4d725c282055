/*
 * Builds Qt mouse and key events and delivers them with sendEvent, which returns after the
 * receiving widget's handlers have run, so a caller can check the result at once. Mouse positions
 * in control coordinates go through SendMouse, which picks the innermost child under the point and
 * maps the position to it. Clicks, double clicks and list picks are put together from single
 * presses and releases, and typing from single keys.
 */
#include "platform/vcl/Sim.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

#include "platform/vcl/Controls.h"
#include "platform/vcl/VclPrivate.h"

namespace vcl {

namespace {

Qt::MouseButton QtButton(TMouseButton b) {
  return b == mbRight ? Qt::RightButton : b == mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
}

Qt::KeyboardModifiers QtModifiers(TShiftState s) {
  Qt::KeyboardModifiers m;
  if (s & ssShift) m |= Qt::ShiftModifier;
  if (s & ssCtrl) m |= Qt::ControlModifier;
  if (s & ssAlt) m |= Qt::AltModifier;
  return m;
}

// The widget under the point, as the window system would pick it.
QWidget* Target(QWidget* w, QPoint p, QPoint* local) {
  QWidget* t = w->childAt(p);
  if (!t) t = w;
  *local = t->mapFrom(w, p);
  return t;
}

// The held buttons are the state after the event, as Qt defines it: a press includes its own
// button, a release no longer does.
void SendMouse(QWidget* top, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held,
               TShiftState s) {
  QPoint local;
  QWidget* t = Target(top, p, &local);
  QMouseEvent e(type, QPointF(local), QPointF(t->mapToGlobal(local)), b, held, QtModifiers(s));
  QApplication::sendEvent(t, &e);
}

// Only x is tested for the default: with x = -1 a 75 by 25 button gives (37, 12), whatever y is.
QPoint Centre(TControl* c, int x, int y) {
  QWidget* w = c->Widget();
  return x < 0 ? QPoint(w->width() / 2, w->height() / 2) : QPoint(x, y);
}

// Press and release on a widget that may lie inside the control.
void ClickOn(QWidget* w, QPoint p) {
  QPoint g = w->mapToGlobal(p);
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(p), QPointF(g), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(p), QPointF(g), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &up);
}

}  // namespace

void SimMouseDown(TControl* c, int x, int y, TMouseButton b, TShiftState s) {
  SendMouse(c->Widget(), QEvent::MouseButtonPress, QPoint(x, y), QtButton(b), QtButton(b), s);
}

void SimMouseMove(TControl* c, int x, int y, TShiftState s) {
  Qt::MouseButtons held;
  if (s & ssLeft) held |= Qt::LeftButton;
  if (s & ssRight) held |= Qt::RightButton;
  SendMouse(c->Widget(), QEvent::MouseMove, QPoint(x, y), Qt::NoButton, held, s);
}

void SimMouseUp(TControl* c, int x, int y, TMouseButton b, TShiftState s) {
  SendMouse(c->Widget(), QEvent::MouseButtonRelease, QPoint(x, y), QtButton(b), Qt::NoButton, s);
}

void SimMouseLeave(TControl* c) {
  QEvent e(QEvent::Leave);
  QApplication::sendEvent(c->Widget(), &e);
}

void SimClick(TControl* c, int x, int y, TMouseButton b) {
  QPoint p = Centre(c, x, y);
  SimMouseDown(c, p.x(), p.y(), b);
  SimMouseUp(c, p.x(), p.y(), b);
}

void SimDblClick(TControl* c, int x, int y) {
  QPoint p = Centre(c, x, y);
  SimMouseDown(c, p.x(), p.y());
  SimMouseUp(c, p.x(), p.y());
  // In Qt the double click event takes the place of the second press, and a release still follows
  // it.
  SendMouse(c->Widget(), QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, 0);
  SimMouseUp(c, p.x(), p.y());
}

void SimKey(TWinControl* c, uint16_t vk, TShiftState s, char ch) {
  QWidget* t = c ? c->Widget() : QApplication::focusWidget();
  if (!t) return;
  if (t->focusProxy()) t = t->focusProxy();
  // Qt names letter keys by their capitals, so without a virtual key 'a' (97) becomes 65; other
  // characters stand for their own code.
  int key = vk ? QtKeyOf(vk) : (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : static_cast<unsigned char>(ch);
  QString text = ch ? QString(QChar(ch)) : QString();
  // A handler of the key press may delete the widget; the guard is then null and no release is
  // sent.
  QPointer<QWidget> guard(t);
  QKeyEvent down(QEvent::KeyPress, key, QtModifiers(s), text);
  QApplication::sendEvent(t, &down);
  if (!guard) return;
  QKeyEvent up(QEvent::KeyRelease, key, QtModifiers(s), text);
  QApplication::sendEvent(t, &up);
}

void SimType(TWinControl* c, const std::string& text) {
  for (char ch : text) {
    uint16_t vk = 0;
    // Both cases of a letter share one key and differ in Shift and text: 'A' sends 65 with Shift,
    // 'a' sends 65 without.
    if (ch >= 'a' && ch <= 'z') vk = static_cast<uint16_t>(ch - 'a' + 'A');
    else if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) vk = static_cast<uint16_t>(ch);
    else if (ch == ' ') vk = VK_SPACE;
    else if (ch == '\b') vk = VK_BACK;
    else if (ch == '\r') vk = VK_RETURN;
    SimKey(c, vk, (ch >= 'A' && ch <= 'Z') ? ssShift : 0, ch);
  }
}

void SimSelect(TControl* c, int index) {
  QWidget* w = c->Widget();
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (index < 0 || index >= combo->count()) return;
    combo->setCurrentIndex(index);
    // Qt keeps this signal for picks by the user; setting the index alone does not emit it, and
    // the select handlers would not run.
    emit combo->activated(index);
    return;
  }
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    QListWidgetItem* it = list->item(index);
    if (!it) return;
    // The rectangle of a row out of view lies outside the viewport, so the row is scrolled in
    // before its position is taken.
    list->scrollToItem(it);
    QPoint p = list->visualItemRect(it).center();
    QPoint inControl = list->viewport()->mapTo(list, p);
    SimClick(c, inControl.x(), inControl.y());
  }
}

void SimTab(TControl* c, int index) {
  auto* t = qobject_cast<QTabWidget*>(c->Widget());
  if (!t || index < 0 || index >= t->count()) return;
  QTabBar* bar = t->tabBar();
  ClickOn(bar, bar->tabRect(index).center());
}

void SimProcessEvents() {
  QApplication::processEvents();
  // Deferred deletes can stay pending after processEvents when no event loop is running, so they
  // are sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace vcl

/*
 * Ties controls to Qt widgets: a registry maps widgets back to controls, and an event filter turns
 * Qt mouse, focus, resize and close events into control handlers. Geometry, colour, font and
 * visibility calls go to the widget, or to kept bounds while the widget is still to be made. Size
 * changes run from SetBounds or Qt through Resized to the parent's Realign, which lays out aligned
 * children. Stacking order lives both in Qt and in the parent's child list, and the two move
 * together. Teardown first marks the control dead and mutes events, then deletes the widget.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/VclPrivate.h"

namespace vcl {

namespace {
// Lives inside a function so that it exists on first use, even when a control is built during
// static initialisation.
std::unordered_map<QObject*, TControl*>& Registry() {
  static std::unordered_map<QObject*, TControl*> r;
  return r;
}
// A counter rather than a flag: destroying a container destroys its children, and each of them
// opens its own scope inside the outer one.
int g_destroying = 0;
}  // namespace

// Widgets of a dying control send focus and resize events; nothing is dispatched meanwhile.
bool Destroying() { return g_destroying > 0; }
struct DestroyScope {
  DestroyScope() { ++g_destroying; }
  ~DestroyScope() { --g_destroying; }
};

void RegisterWidget(QWidget* w, TControl* c) { Registry()[w] = c; }
// Runs before the widget is deleted, so a later object at the same address cannot be taken for the
// dead control's widget.
void UnregisterWidget(QWidget* w) { Registry().erase(w); }

// Finds the control registered for an object. With walkUp, an inner widget resolves to its nearest
// registered ancestor; without it, an unregistered object gives null at once.
TControl* ControlOf(QObject* o, bool walkUp) {
  auto& r = Registry();
  while (o) {
    auto it = r.find(o);
    if (it != r.end()) return it->second;
    if (!walkUp || !o->isWidgetType()) return nullptr;
    QWidget* w = static_cast<QWidget*>(o);
    // The walk ends at a window, after the window itself was looked up, so a separate dialog never
    // resolves to the control of its parent window.
    if (w->isWindow()) return nullptr;
    o = w->parentWidget();
  }
  return nullptr;
}

QColor ToQColor(TColor c) {
  TColor rgb = ColorToRGB(c);
  // The lowest byte is red and the third is blue: 0xFF8000 gives red 0, green 128, blue 255.
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

TColor FromQColor(const QColor& c) { return RGBColor(c.red(), c.green(), c.blue()); }

QFont ToQFont(const TFont& f) {
  // Starting from the application's font keeps the attributes that TFont does not set here.
  QFont q = QApplication::font();
  QStringList families;
  if (!f.Name().empty()) families << Q(f.Name());
  // The default family comes last, as the fallback when the named one is empty or not installed.
  families << Q(DefaultFontFamily());
  q.setFamilies(families);
  q.setPointSize(f.Size());
  q.setBold(f.Style() & fsBold);
  q.setItalic(f.Style() & fsItalic);
  q.setUnderline(f.Style() & fsUnderline);
  q.setStrikeOut(f.Style() & fsStrikeOut);
  return q;
}

// Combines both Qt sets into one bit set. For a release event Qt's buttons() no longer contains
// the released button, so its bit is absent then.
TShiftState ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

namespace {
struct KeyPair {
  int qt;
  uint16_t vk;
};
// Both directions search this table from the top, so where two Qt keys share a code the first row
// wins on the way back: Key_Enter becomes VK_RETURN, which returns as Key_Return.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},     {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE},
};
}  // namespace

// Letters and digits have the same values in Qt as in the virtual key codes, so they pass
// unchanged. Function keys are shifted by their distance from F1: F3 gives VK_F1 + 2. An unlisted
// key gives 0.
uint16_t VirtualKeyOf(int k) {
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
    return static_cast<uint16_t>(k);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return static_cast<uint16_t>(VK_F1 + (k - Qt::Key_F1));
  for (const KeyPair& p : kKeys)
    if (p.qt == k) return p.vk;
  return 0;
}

// The reverse of VirtualKeyOf, with 0 again for a code that has no match. Key_Backtab is lost on a
// round trip, since VK_TAB finds Key_Tab first.
int QtKeyOf(uint16_t vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
  for (const KeyPair& p : kKeys)
    if (p.vk == vk) return p.qt;
  return 0;
}

}  // namespace vcl

using vcl::Q;
using vcl::S;

// True once the control's destructor has begun. The flag covers the time while the object is being
// torn down, the expired pointer the time after its memory is gone.
static bool Dead(const std::weak_ptr<bool>& alive) {
  auto p = alive.lock();
  return !p || !*p;
}

// Other buttons, such as back and forward, clear *ok; the returned mbLeft then means nothing and
// the caller must ignore it.
static TMouseButton ButtonOf(Qt::MouseButton b, bool* ok) {
  *ok = true;
  if (b == Qt::LeftButton) return mbLeft;
  if (b == Qt::RightButton) return mbRight;
  if (b == Qt::MiddleButton) return mbMiddle;
  *ok = false;
  return mbLeft;
}

// Handlers may delete the control, so after running one the filter tests Dead and returns true:
// that stops Qt from passing the event on to a widget that no longer exists. False lets the widget
// handle the event itself.
bool ControlHook::eventFilter(QObject* obj, QEvent* e) {
  if (vcl::Destroying()) return false;
  TControl* c = ctl_;
  QWidget* main = c->Widget();
  if (!main) return false;
  // Taken before any handler runs, because afterwards c may no longer be readable.
  std::weak_ptr<bool> alive = VclAccess::Alive(c);
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(e);
      QPoint p = me->position().toPoint();
      // Events of an added widget, such as a viewport, arrive in its own coordinates; handlers
      // expect those of the main widget.
      if (obj != main) p = static_cast<QWidget*>(obj)->mapTo(main, p);
      TShiftState s = vcl::ShiftOf(me->modifiers(), me->buttons());
      if (e->type() == QEvent::MouseMove) {
        VclAccess::MouseMove(c, s, p.x(), p.y());
        return Dead(alive);
      }
      bool ok;
      TMouseButton b = ButtonOf(me->button(), &ok);
      if (!ok) return false;
      if (e->type() == QEvent::MouseButtonPress) {
        // Remembers a left press so that the release can count as a click; pressing another button
        // cancels it.
        pressed_ = b == mbLeft;
        VclAccess::MouseDown(c, b, s, p.x(), p.y());
        return Dead(alive);
      }
      if (e->type() == QEvent::MouseButtonDblClick) {
        // Qt sends press, release, double click, release. Clearing the flag keeps the last release
        // from adding a second Click through the branch below.
        pressed_ = false;
        if (b == mbLeft) VclAccess::DblClick(c);
        if (Dead(alive)) return true;
        VclAccess::MouseDown(c, b, s | ssDouble, p.x(), p.y());
        return Dead(alive);
      }
      // Release: Click (from the widget's own handling or here), then MouseUp.
      bool clicked = pressed_ && b == mbLeft;
      pressed_ = false;
      // For controls clicked by their own signal, the widget handles the release first, so Click
      // still comes before MouseUp.
      if (VclAccess::ClickFromWidget(c)) {
        static_cast<QObject*>(obj)->event(e);
        if (Dead(alive)) return true;
      } else if (clicked && main->rect().contains(p)) {
        VclAccess::Click(c);
        if (Dead(alive)) return true;
      }
      VclAccess::MouseUp(c, b, s, p.x(), p.y());
      // A release already given to the widget above is swallowed here, or the widget would handle
      // it twice.
      return Dead(alive) || VclAccess::ClickFromWidget(c);
    }
    case QEvent::ContextMenu: {
      TPopupMenu* m = c->PopupMenu();
      // Without a menu the event goes on to the widget, and Qt can then offer it to the parent
      // widget.
      if (!m) return false;
      m->SetPopupComponent(c);
      QPoint g = static_cast<QContextMenuEvent*>(e)->globalPos();
      m->Popup(g.x(), g.y());
      return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      auto* w = dynamic_cast<TWinControl*>(c);
      if (!w || obj != main) return false;
      auto r = static_cast<QFocusEvent*>(e)->reason();
      // Opening a popup or switching windows moves Qt's focus but not the form's active control,
      // so neither runs OnEnter or OnExit.
      if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason) return false;
      if (e->type() == QEvent::FocusIn)
        VclAccess::Enter(w);
      else
        VclAccess::Exit(w);
      return Dead(alive);
    }
    case QEvent::Enter:
    case QEvent::Leave: {
      if (obj != main) return false;
      TNotifyEvent& ev = e->type() == QEvent::Enter ? c->OnMouseEnter : c->OnMouseLeave;
      if (ev) ev(c);
      return Dead(alive);
    }
    // Qt holds back resize events of hidden widgets until they are shown. SetBounds therefore
    // calls Resized itself, and the size test there stops the late event from running OnResize
    // again.
    case QEvent::Resize:
      if (obj == main) VclAccess::Resized(c);
      return false;
    case QEvent::Close:
      if (auto* f = dynamic_cast<TForm*>(c); f && obj == main) {
        // Refuses Qt's own close, leaving the decision to CloseByUser. The form may be gone after
        // that call, so nothing is read from it.
        e->ignore();
        f->CloseByUser();
        return true;
      }
      return false;
    default:
      return false;
  }
}

// These forwards open the protected virtuals to the event code. The key travels by reference, so a
// handler's change reaches the caller.
void VclAccess::KeyDown(TWinControl* c, uint16_t& k, TShiftState s) { c->KeyDown(k, s); }
void VclAccess::KeyUp(TWinControl* c, uint16_t& k, TShiftState s) { c->KeyUp(k, s); }
void VclAccess::KeyPress(TWinControl* c, char& k) { c->KeyPress(k); }
void VclAccess::Enter(TWinControl* c) { c->DoEnter(); }
void VclAccess::Exit(TWinControl* c) { c->DoExit(); }

// ---- TControl

TControl::TControl(TComponent* owner, TWinControl* parent, QWidget* widget, const std::string& name)
    : TControl(owner, parent, widget, name, true) {}

TControl::TControl(TComponent* owner, TWinControl* parent, QWidget* widget, const std::string& name,
                   bool shown)
    : TComponent(owner, name), d_(std::make_unique<Impl>()) {
  // An explicit hide before SetParent, which would otherwise count the unplaced widget as shown
  // and show it.
  if (!shown) widget->hide();
  Attach(widget);
  font_.OnChange = [this] { FontChanged(); };
  if (parent) SetParent(parent);
}

TControl::TControl(TComponent* owner, TWinControl* parent, WidgetMaker make, const std::string& name,
                   bool shown)
    : TComponent(owner, name), d_(std::make_unique<Impl>()) {
  font_.OnChange = [this] { FontChanged(); };
  if (shown) {
    // Here make runs inside the base constructor: members of the derived class do not exist yet,
    // and make must not touch them through self.
    Attach(make(this, parent ? parent->ClientWidget() : nullptr));
  } else {
    d_->maker = make;
  }
  if (parent) SetParent(parent);
}

// The hook belongs to the widget, so Qt deletes the two together. Mouse tracking makes moves
// arrive with no button held.
void TControl::Attach(QWidget* widget) {
  d_->widget = widget;
  widget->setObjectName(Q(Name()));
  widget->setMouseTracking(true);
  d_->hook = new ControlHook(this);
  d_->hook->setParent(widget);
  widget->installEventFilter(d_->hook);
  vcl::RegisterWidget(widget, this);
}

QWidget* TControl::MakeWidget() {
  // The maker is cleared before it runs, so a call to Widget() from inside it cannot start a
  // second widget.
  WidgetMaker make = std::exchange(d_->maker, nullptr);
  QWidget* parent = parent_ ? parent_->ClientWidget() : nullptr;
  QWidget* w = make(this, parent);
  // Hidden explicitly, or showing the parent later would show this child too. The kept bounds go
  // in before Attach, so placing the widget runs no handler.
  w->hide();
  w->setGeometry(d_->bounds);
  Attach(w);
  // A new child widget is in front of its siblings; it goes where the control stands among
  // its parent's controls: under the first widget, back to front, of a control after it. The
  // widgets made are few beside the controls, so they are walked, not the controls.
  if (parent_ && parent) {
    // Qt lists children back to front. If controls 1, 2 and 3 stand in that order and 2 is made
    // last, its widget goes under that of 3.
    for (QObject* o : parent->children()) {
      if (o == w || !o->isWidgetType()) continue;
      TControl* c = vcl::ControlOf(o);
      if (c && c->parent_ == parent_ && c->stackOrder_ > stackOrder_) {
        w->stackUnder(static_cast<QWidget*>(o));
        break;
      }
    }
  }
  return w;
}

void TControl::SetInitialSize(int width, int height) {
  if (QWidget* w = MadeWidget()) w->resize(width, height);
  else d_->bounds.setSize(QSize(std::max(0, width), std::max(0, height)));
}

// The flag falls first, so that an event filter still on the call stack sees the control as dead.
// The control then leaves its parent's list before its widget is deleted.
TControl::~TControl() {
  *alive_ = false;
  font_.OnChange = nullptr;
  if (parent_) {
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    parent_ = nullptr;
  }
  for (auto& w : d_->eventWidgets)
    if (w) vcl::UnregisterWidget(w);
  if (QWidget* w = d_->widget) {
    vcl::DestroyScope scope;
    vcl::UnregisterWidget(w);
    w->removeEventFilter(d_->hook);
    QObject::disconnect(w, nullptr, nullptr, nullptr);
    delete w;
  }
}

QWidget* TControl::MadeWidget() const { return d_->widget.data(); }

// Although const, this may build the widget. Code that should leave an unmade control unmade uses
// MadeWidget instead.
QWidget* TControl::Widget() const {
  if (d_->maker) return const_cast<TControl*>(this)->MakeWidget();
  return d_->widget.data();
}

void TControl::SetName(const std::string& name) {
  TComponent::SetName(name);
  if (QWidget* w = MadeWidget()) w->setObjectName(Q(name));
}

void TControl::AddEventWidget(QWidget* w) {
  d_->eventWidgets.emplace_back(w);
  w->setMouseTracking(true);
  w->installEventFilter(d_->hook);
  vcl::RegisterWidget(w, this);
}

// Joins the new parent in front of its other children. Alignment is applied last, once the control
// is in the list and its visibility is restored.
void TControl::SetParent(TWinControl* p) {
  if (p == parent_) return;
  if (parent_) {
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  QWidget* w = MadeWidget();
  if (!w) {
    // A control whose widget is still to be made joins its parent hidden.
    parent_ = p;
    if (p && d_->maker) {
      p->AddChild(this);
      p->ChildBoundsChanged(this);
    }
    return;
  }
  // A widget never placed counts as shown unless it was hidden on purpose.
  const bool vis = !w->isHidden() ||
                   (parent_ == nullptr && !w->testAttribute(Qt::WA_WState_ExplicitShowHide));
  parent_ = p;
  // Qt hides a widget and moves it to the origin when its parent changes, so visibility and
  // geometry are read before and put back after. With a null parent the widget stays hidden.
  QRect g = w->geometry();
  w->setParent(p ? p->ClientWidget() : nullptr);
  w->setGeometry(g);
  if (p) {
    p->AddChild(this);
    if (vis) w->show();
    else w->hide();
    p->ChildBoundsChanged(this);
  }
}

// Bookkeeping alone: the widget is neither moved nor shown, and no layout runs.
void TControl::SetParentLink(TWinControl* p) {
  if (parent_) {
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  parent_ = p;
  if (p) p->AddChild(this);
}

// A control whose widget is still to be made answers from the bounds it keeps.
int TControl::Left() const {
  if (QWidget* w = MadeWidget()) return w->x();
  return d_->maker ? d_->bounds.x() : 0;
}
int TControl::Top() const {
  if (QWidget* w = MadeWidget()) return w->y();
  return d_->maker ? d_->bounds.y() : 0;
}
int TControl::Width() const {
  if (QWidget* w = MadeWidget()) return w->width();
  return d_->maker ? d_->bounds.width() : 0;
}
int TControl::Height() const {
  if (QWidget* w = MadeWidget()) return w->height();
  return d_->maker ? d_->bounds.height() : 0;
}
// The single-value setters go through the virtual SetBounds, so an override sees each change and
// alignment follows it.
void TControl::SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
void TControl::SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
void TControl::SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
void TControl::SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }

void TControl::SetBounds(int left, int top, int width, int height) {
  QWidget* w = MadeWidget();
  if (!w && d_->maker) {
    // As a hidden widget takes them: sizes within a widget's limits, no events but ours.
    const QSize old = d_->bounds.size();
    d_->bounds = QRect(left, top, std::clamp(width, 0, QWIDGETSIZE_MAX),
                       std::clamp(height, 0, QWIDGETSIZE_MAX));
    if (d_->bounds.size() != old) Resized();
    if (parent_) parent_->ChildBoundsChanged(this);
    return;
  }
  if (!w) return;
  QSize old = w->size();
  w->setGeometry(left, top, std::max(0, width), std::max(0, height));
  // Own size first, then the parent: an aligned control may be given another size by that layout.
  // A new width of 50 on an alTop child is replaced by the parent's client width.
  if (w->size() != old) Resized();
  if (parent_) parent_->ChildBoundsChanged(this);
}

// A container measures its client widget, which can be smaller than the control; other controls
// have no separate client area and answer with their full width.
int TControl::ClientWidth() const {
  auto* wc = dynamic_cast<const TWinControl*>(this);
  if (!wc) return TControl::Width();
  QWidget* cw = wc->ClientWidget();
  return cw ? cw->width() : 0;
}

int TControl::ClientHeight() const {
  auto* wc = dynamic_cast<const TWinControl*>(this);
  if (!wc) return TControl::Height();
  QWidget* cw = wc->ClientWidget();
  return cw ? cw->height() : 0;
}

void TControl::SetClientWidth(int v) { SetWidth(v); }
void TControl::SetClientHeight(int v) { SetHeight(v); }

void TControl::SetAlign(TAlign a) {
  align_ = a;
  // Changing to alNone leaves the control where it is, while the remaining aligned siblings take
  // over its room.
  if (parent_) parent_->Realign();
}

bool TControl::Visible() const {
  QWidget* w = MadeWidget();
  return w && !w->isHidden();
}

void TControl::SetVisible(bool v) {
  if (!v && !MadeWidget()) return;  // hidden already (or without a widget)
  if (QWidget* w = Widget()) {
    w->setVisible(v);
    // Hidden children take no room, so showing or hiding an aligned control shifts its siblings.
    if (parent_ && align_ != alNone) parent_->Realign();
  }
}

bool TControl::Showing() const {
  QWidget* w = MadeWidget();
  return w && w->isVisible();
}

bool TControl::Enabled() const {
  // Reads the widget's own flag, so a control inside a disabled parent still answers true. An
  // unmade control counts as enabled, since SetEnabled would have made its widget.
  if (QWidget* w = MadeWidget()) return !w->testAttribute(Qt::WA_ForceDisabled);
  return d_->maker != nullptr;
}

void TControl::SetEnabled(bool v) {
  if (QWidget* w = Widget()) w->setEnabled(v);
}

void TControl::SetHint(const std::string& hint) {
  hint_ = hint;
  // The tooltip is the part before '|': "Save|Saves the file" shows "Save", while Hint() still
  // returns the whole text. Without a '|' all of it is shown.
  if (QWidget* w = Widget()) w->setToolTip(Q(hint.substr(0, hint.find('|'))));
}

void TControl::SetShowHint(bool v) { showHint_ = v; }

std::string TControl::Caption() const { return Widget() ? S(Widget()->windowTitle()) : std::string(); }

void TControl::SetCaption(const std::string& s) {
  if (QWidget* w = Widget()) w->setWindowTitle(Q(s));
}

void TControl::SetColor(TColor c) {
  color_ = c;
  ApplyColor();
}

void TControl::ApplyColor() {
  QWidget* w = Widget();
  if (!w) return;
  // Starts from the current palette so that the text colours set by FontChanged survive.
  QPalette pal = w->palette();
  bool input = w->inherits("QAbstractScrollArea") || w->inherits("QLineEdit") ||
               w->inherits("QComboBox") || w->inherits("QAbstractSpinBox");
  // Input widgets paint their field with Base; the others use Window, which a child widget does
  // not fill unless auto-fill is on.
  QPalette::ColorRole role = input ? QPalette::Base : QPalette::Window;
  if (color_ == clDefault || color_ == clNone) {
    pal.setColor(role, QApplication::palette(w).color(role));
    w->setAutoFillBackground(false);
  } else {
    pal.setColor(role, vcl::ToQColor(color_));
    w->setAutoFillBackground(!input);
  }
  w->setPalette(pal);
}

// Runs on each change reported by font_, and builds an unmade widget. Three roles are set because
// labels, input fields and buttons each take their text colour from a different one.
void TControl::FontChanged() {
  QWidget* w = Widget();
  if (!w) return;
  w->setFont(vcl::ToQFont(font_));
  QPalette pal = w->palette();
  QColor fc = vcl::ToQColor(font_.Color());
  pal.setColor(QPalette::WindowText, fc);
  pal.setColor(QPalette::Text, fc);
  pal.setColor(QPalette::ButtonText, fc);
  w->setPalette(pal);
}

void TControl::SetCursor(TCursor c) {
  cursor_ = c;
  QWidget* w = Widget();
  if (!w) return;
  switch (c) {
    case crSizeNESW: w->setCursor(Qt::SizeBDiagCursor); break;
    case crSizeNS: w->setCursor(Qt::SizeVerCursor); break;
    case crSizeNWSE: w->setCursor(Qt::SizeFDiagCursor); break;
    case crSizeWE: w->setCursor(Qt::SizeHorCursor); break;
    case crCross: w->setCursor(Qt::CrossCursor); break;
    // Unsetting lets the parent's cursor show through, or the arrow if there is none.
    default: w->unsetCursor(); break;
  }
}

void TControl::BringToFront() {
  QWidget* w = MadeWidget();
  // A control already in front (as one just made is) stays where it is: raising it would scan
  // every sibling, and a canvas can hold thousands.
  const bool frontInQt = !w || !w->parentWidget() || w->parentWidget()->children().last() == w;
  if (frontInQt && (!parent_ || parent_->controls_.back() == this)) return;
  if (w) w->raise();
  if (parent_) {
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Being added again puts the control last in the list with a new highest stacking order, which
    // MakeWidget relies on when this widget is made later.
    parent_->AddChild(this);
  }
}

void TControl::SendToBack() {
  if (QWidget* w = MadeWidget()) w->lower();
  if (parent_) {
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    v.insert(v.begin(), this);
    // Orders for the back count down from zero and those for the front up from one: two controls
    // sent back in turn get -1 and -2, so the later one lies behind.
    stackOrder_ = --parent_->backOrder_;
  }
}

// A widget not made yet has nothing on screen to paint.
void TControl::Repaint() {
  if (QWidget* w = MadeWidget()) w->repaint();
}
void TControl::Invalidate() {
  if (QWidget* w = MadeWidget()) w->update();
}
void TControl::Update() {
  if (QWidget* w = MadeWidget()) w->repaint();
}

// The search begins with the control itself, so a form returns itself.
TForm* TControl::ParentForm() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
  return nullptr;
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}
void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, b, s, x, y);
}
void TControl::MouseMove(TShiftState s, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, s, x, y);
}
void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, b, s, x, y);
}

void TControl::Resized() {
  QSize size;
  if (QWidget* w = MadeWidget()) size = w->size();
  else if (d_->maker) size = d_->bounds.size();
  else return;
  if (size == d_->lastSize) return;
  // Stored before the handler runs, so a handler that sets the same size again does not start
  // another OnResize.
  d_->lastSize = size;
  if (OnResize) OnResize(this);
}

// ---- TWinControl

TWinControl::TWinControl(TComponent* owner, TWinControl* parent, QWidget* widget,
                         const std::string& name)
    : TControl(owner, parent, widget, name) {
  // A focus policy the widget already has is kept; one that took no focus gets both Tab and click
  // focus.
  if (widget->focusPolicy() == Qt::NoFocus) widget->setFocusPolicy(Qt::StrongFocus);
}

TWinControl::~TWinControl() {
  vcl::DestroyScope scope;
  if (QWidget* w = Widget()) QObject::disconnect(w, nullptr, nullptr, nullptr);
  // Must happen here, not in the base destructor: each dying child removes itself from controls_,
  // which is gone by then.
  DestroyComponents();
  // Children owned elsewhere keep their widgets.
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

QWidget* TWinControl::ClientWidget() const { return Widget(); }

// Keeps the list and the stacking order in step: the last entry is in front and has the highest
// number.
void TWinControl::AddChild(TControl* c) {
  controls_.push_back(c);
  c->stackOrder_ = ++frontOrder_;
}

bool TWinControl::Focused() const {
  QWidget* f = QApplication::focusWidget();
  // Focus on an inner widget, such as a viewport, counts as this control's; focus on a child
  // control counts as the child's.
  return f && vcl::ControlOf(f, true) == this;
}

bool TWinControl::CanFocus() const {
  // One hidden or disabled ancestor is enough to refuse, since Visible and Enabled report each
  // control's own flag.
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  QWidget* w = Widget();
  if (!w) return;
  QWidget* win = w->window();
  // In an inactive window Qt would merely note the widget as the next to get focus, so the window
  // is activated first.
  if (win->isVisible() && !win->isActiveWindow()) {
    win->activateWindow();
    QApplication::setActiveWindow(win);
  }
  w->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::TabStop() const { return Widget() && (Widget()->focusPolicy() & Qt::TabFocus); }

void TWinControl::SetTabStop(bool v) {
  // Without a tab stop the control can still take the focus by a click.
  if (QWidget* w = Widget()) w->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

void TWinControl::ChildBoundsChanged(TControl* child) {
  if (child->Align() != alNone) Realign();
}

// Each aligned child takes a strip off the remaining rectangle r. With 200 x 100, a 30 high alTop
// gets y 0, a 20 high alBottom y 80, a 50 wide alLeft y 30 and height 50, and alClient the
// remaining 150 x 50. Within one alignment the list order decides, not the position.
void TWinControl::Realign() {
  QWidget* cw = ClientWidget();
  // Resize handlers run during the layout and may move aligned children, which asks for another
  // Realign; the flag drops such nested calls.
  if (!cw || aligning_) return;
  aligning_ = true;
  QRect r(0, 0, cw->width(), cw->height());
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : controls_) {
      // Hidden children (and those whose widget is still to be made) take no room.
      if (c->Align() != a || !c->Visible()) continue;
      QWidget* w = c->Widget();
      QRect g;
      switch (a) {
        case alTop: g = QRect(r.left(), r.top(), r.width(), w->height()); r.setTop(r.top() + w->height()); break;
        // QRect's bottom() is top + height - 1, hence the + 1: for a height of 100 it is 99, and a
        // 20 high child starts at 80. alRight does the same with right().
        case alBottom: g = QRect(r.left(), r.bottom() + 1 - w->height(), r.width(), w->height()); r.setBottom(r.bottom() - w->height()); break;
        case alLeft: g = QRect(r.left(), r.top(), w->width(), r.height()); r.setLeft(r.left() + w->width()); break;
        case alRight: g = QRect(r.right() + 1 - w->width(), r.top(), w->width(), r.height()); r.setRight(r.right() - w->width()); break;
        default: g = r; break;
      }
      // Once the children need more than the room left, r turns negative; the later ones shrink to
      // zero instead.
      if (g.width() < 0) g.setWidth(0);
      if (g.height() < 0) g.setHeight(0);
      w->setGeometry(g);
      // Called directly so that nested containers lay out at once, even while hidden.
      VclAccess::Resized(c);
    }
  }
  aligning_ = false;
}

void TWinControl::Resized() {
  TControl::Resized();
  // After OnResize, so the layout has the last word over aligned children the handler moved. It
  // runs even when the size is unchanged.
  Realign();
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}
// The handler receives the key itself, not a copy, and can replace or clear it; KeyUp and KeyPress
// work the same way.
void TWinControl::KeyDown(uint16_t& key, TShiftState s) {
  if (OnKeyDown) OnKeyDown(this, key, s);
}
void TWinControl::KeyUp(uint16_t& key, TShiftState s) {
  if (OnKeyUp) OnKeyUp(this, key, s);
}
void TWinControl::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

/*
 * Puts the forms layer's page control, spin edit, tool bar and progress bar on top of Qt widgets.
 * Each constructor makes its Qt widget, and most state is then read from and written to that
 * widget rather than kept twice. Pages and tool buttons are added to their container through Qt
 * calls and linked to it afterwards with SetParentLink, and their destructors take them out again.
 * Qt signals lead to OnChange or Click; the page control holds back those that its own code
 * causes.
 */
#include "platform/vcl/ComCtrls.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPixmap>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>
#include <climits>
#include <functional>

#include "platform/vcl/VclPrivate.h"

using vcl::Q;
using vcl::S;

namespace {
// Qt needs an application object before the first widget, and this runs while the base class
// arguments are evaluated, so the call has to be here rather than in a constructor body.
template <class W>
W* Make() {
  vcl::EnsureApplication();
  return new W();
}

// Sets a flag for the length of a scope. It puts back the former value instead of false, so a
// guard inside another leaves the flag set until the outer one ends.
struct Guard {
  explicit Guard(bool& f) : flag(f), old(f) { f = true; }
  ~Guard() { flag = old; }
  bool& flag;
  bool old;
};
}  // namespace

// ---- TPageControl

TPageControl::TPageControl(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, Make<QTabWidget>(), name) {
  auto* t = static_cast<QTabWidget*>(Widget());
  t->resize(289, 193);
  // Qt emits currentChanged for changes made by code as well as by the user; codeChange_ tells
  // them apart, so OnChange stays quiet during the guarded methods.
  QObject::connect(t, &QTabWidget::currentChanged, t, [this](int) {
    if (!codeChange_ && OnChange) OnChange(this);
  });
}

// The pages must go here: their destructors call Detach, which uses pages_ and codeChange_, and
// those members no longer exist once the base destructor runs.
TPageControl::~TPageControl() { DestroyComponents(); }

void TPageControl::Attach(TTabSheet* page) {
  // Adding the first tab makes it current, which would otherwise call OnChange while the form is
  // still being built.
  Guard g(codeChange_);
  pages_.push_back(page);
  static_cast<QTabWidget*>(Widget())->addTab(page->Widget(), Q(page->caption_));
}

void TPageControl::Detach(TTabSheet* page) {
  Guard g(codeChange_);
  auto* t = static_cast<QTabWidget*>(Widget());
  int i = t->indexOf(page->Widget());
  // removeTab takes the page out without deleting its widget. If it was the current one, Qt
  // selects another, hence the guard.
  if (i >= 0) t->removeTab(i);
  pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
}

TTabSheet* TPageControl::ActivePage() const {
  QWidget* w = static_cast<QTabWidget*>(Widget())->currentWidget();
  for (TTabSheet* p : pages_)
    if (p->Widget() == w) return p;
  return nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page) {
  Guard g(codeChange_);
  auto* t = static_cast<QTabWidget*>(Widget());
  if (!page) return;
  int i = t->indexOf(page->Widget());
  if (i >= 0) t->setCurrentIndex(i);
}

int TPageControl::TabHeight() const {
  auto* t = static_cast<QTabWidget*>(Widget());
  return t->tabBar()->sizeHint().height() + 4;
}

// Counts visible tabs only, unlike PageIndex. With four tabs, the second hidden and the last
// current, the tabs before it count 2, so the result is 2. No current tab, or a hidden one, gives
// -1.
int TPageControl::TabIndex() const {
  auto* t = static_cast<QTabWidget*>(Widget());
  int cur = t->currentIndex();
  if (cur < 0 || !t->isTabVisible(cur)) return -1;
  int n = 0;
  for (int i = 0; i < cur; ++i)
    if (t->isTabVisible(i)) ++n;
  return n;
}

// The reverse of TabIndex: with the second of four tabs hidden, index 2 selects the last one. An
// index that is negative or too large matches no tab and changes nothing.
void TPageControl::SetTabIndex(int index) {
  auto* t = static_cast<QTabWidget*>(Widget());
  int n = 0;
  for (int i = 0; i < t->count(); ++i) {
    if (!t->isTabVisible(i)) continue;
    if (n++ == index) {
      Guard g(codeChange_);
      t->setCurrentIndex(i);
      return;
    }
  }
}

// ---- TTabSheet

TTabSheet::TTabSheet(TPageControl* pageControl, const std::string& name)
    : TWinControl(pageControl, nullptr, Make<QWidget>(), name), pageControl_(pageControl) {
  Widget()->setFocusPolicy(Qt::NoFocus);
  pageControl_->Attach(this);
  SetParentLink(pageControl_);
}

TTabSheet::~TTabSheet() {
  // Runs while the page's widget still exists, since Detach finds the tab by it.
  if (pageControl_) pageControl_->Detach(this);
}

void TTabSheet::SetCaption(const std::string& s) {
  caption_ = s;
  auto* t = static_cast<QTabWidget*>(pageControl_->Widget());
  int i = t->indexOf(Widget());
  if (i >= 0) t->setTabText(i, Q(s));
}

void TTabSheet::SetTabVisible(bool v) {
  tabVisible_ = v;
  // Hiding the current tab makes Qt move to another one; that move is not reported as a user's
  // change.
  Guard g(pageControl_->codeChange_);
  auto* t = static_cast<QTabWidget*>(pageControl_->Widget());
  int i = t->indexOf(Widget());
  if (i >= 0) t->setTabVisible(i, v);
}

int TTabSheet::PageIndex() const {
  const auto& p = pageControl_->pages_;
  auto it = std::find(p.begin(), p.end(), this);
  return it == p.end() ? -1 : static_cast<int>(it - p.begin());
}

// ---- TSpinEdit

TSpinEdit::TSpinEdit(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, Make<QSpinBox>(), name) {
  auto* s = static_cast<QSpinBox*>(Widget());
  s->resize(121, 22);
  ApplyRange();
  // There is no guard here: OnChange also runs when SetValue or a new range changes the text.
  QObject::connect(s, &QSpinBox::textChanged, s, [this] {
    if (OnChange) OnChange(this);
  });
}

void TSpinEdit::ApplyRange() {
  auto* s = static_cast<QSpinBox*>(Widget());
  // Both limits at 0 mean no limit. Otherwise a maximum below the minimum is raised to it: setting
  // the minimum to 5 while the maximum is 0 gives the range 5 to 5, until SetMaxValue(10) opens it
  // to 10.
  if (min_ == 0 && max_ == 0)
    s->setRange(INT_MIN, INT_MAX);
  else
    s->setRange(min_, std::max(min_, max_));
}

int TSpinEdit::Value() const { return static_cast<QSpinBox*>(Widget())->value(); }
void TSpinEdit::SetValue(int v) { static_cast<QSpinBox*>(Widget())->setValue(v); }

void TSpinEdit::SetMinValue(int v) {
  min_ = v;
  ApplyRange();
}

void TSpinEdit::SetMaxValue(int v) {
  max_ = v;
  ApplyRange();
}

int TSpinEdit::Increment() const { return static_cast<QSpinBox*>(Widget())->singleStep(); }
void TSpinEdit::SetIncrement(int v) { static_cast<QSpinBox*>(Widget())->setSingleStep(v); }
std::string TSpinEdit::Caption() const { return S(static_cast<QSpinBox*>(Widget())->text()); }

// Text that is not a whole number, is empty or overflows an int leaves the value as it was; spaces
// around the number are accepted.
void TSpinEdit::SetCaption(const std::string& s) {
  bool ok = false;
  int v = Q(s).trimmed().toInt(&ok);
  if (ok) SetValue(v);
}

// ---- TToolBar

namespace {

// Outside a main window the tool bar's extension button would open a menu of the hidden widget
// actions, which shows them empty and runs nothing. The filter takes the button's presses and
// opens the bar's own list of the buttons the bar has no room for.
class OverflowOpener : public QObject {
 public:
  OverflowOpener(QObject* parent, std::function<void()> open) : QObject(parent), open_(std::move(open)) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) open_();
        // Returning true keeps the press from the button, so its own menu does not open; other
        // mouse buttons are swallowed without opening anything. A quick second press arrives as a
        // double click and is handled alike.
        return true;
      case QEvent::MouseButtonRelease: return true;
      case QEvent::KeyPress: {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k != Qt::Key_Space && k != Qt::Key_Return && k != Qt::Key_Enter) return false;
        open_();
        return true;
      }
      default: return false;
    }
  }

 private:
  std::function<void()> open_;
};

}  // namespace

TToolBar::TToolBar(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, Make<QToolBar>(), name) {
  auto* t = static_cast<QToolBar*>(Widget());
  t->setMovable(false);
  t->setFloatable(false);
  t->setFocusPolicy(Qt::NoFocus);
  t->setToolButtonStyle(Qt::ToolButtonTextOnly);
  t->resize(150, 29);
  // The button is found by the object name Qt gives it internally; where no such child exists, no
  // filter is installed. The filter is the button's child and is deleted with it.
  if (auto* ext = t->findChild<QToolButton*>("qt_toolbar_ext_button"))
    ext->installEventFilter(new OverflowOpener(ext, [this] { ShowOverflow(); }));
}

std::vector<TToolButton*> TToolBar::OverflowButtons() const {
  std::vector<TToolButton*> out;
  const QWidget* bar = Widget();
  for (int i = 0; i < ControlCount(); ++i) {
    auto* b = dynamic_cast<TToolButton*>(Controls(i));
    // The bar hides the widgets it has no room for; the action tells whether the code hid one.
    if (b && b->Shown() && !b->Widget()->isVisibleTo(bar)) out.push_back(b);
  }
  return out;
}

QMenu* TToolBar::OverflowMenu() const { return overflowMenu_; }

void TToolBar::ShowOverflow() {
  auto* bar = static_cast<QToolBar*>(Widget());
  if (!overflowMenu_) {
    overflowMenu_ = new QMenu(bar);
    overflowMenu_->setObjectName("toolBarOverflow");
  }
  // The menu object is reused but its entries are made anew each time, so they show the buttons'
  // present text, enabled and checked state.
  overflowMenu_->clear();
  for (TToolButton* b : OverflowButtons()) {
    if (b->Style() == tbsSeparator) {
      overflowMenu_->addSeparator();
      continue;
    }
    auto* source = static_cast<QToolButton*>(b->Widget());
    QAction* a = overflowMenu_->addAction(source->icon(), source->text());
    a->setEnabled(source->isEnabled());
    a->setToolTip(source->toolTip());
    if (b->Style() == tbsCheck) {
      a->setCheckable(true);
      a->setChecked(b->Down());
    }
    // The click is delivered later, when the button may be gone. The pointer turns null with the
    // widget, and b is then left untouched.
    QPointer<QToolButton> alive(source);
    // Queued: the menu is closed when the button's handler runs, which may show a modal form.
    QObject::connect(a, &QAction::triggered, bar, [b, alive] {
      if (alive) b->Click();
    }, Qt::QueuedConnection);
  }
  QWidget* ext = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
  const QPoint at = ext ? ext->mapToGlobal(QPoint(0, ext->height())) : bar->mapToGlobal(QPoint(bar->width(), 0));
  // popup returns at once, so the handlers run later from the event loop.
  overflowMenu_->popup(at);
}

void TToolBar::SetShowCaptions(bool v) {
  showCaptions_ = v;
  auto* t = static_cast<QToolBar*>(Widget());
  t->setToolButtonStyle(v ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

int TToolBar::ButtonCount() const {
  int n = 0;
  for (int i = 0; i < ControlCount(); ++i)
    if (dynamic_cast<TToolButton*>(Controls(i))) ++n;
  return n;
}

// ---- TToolButton

struct TToolButton::Impl {
  QPointer<QToolBar> bar;
  QAction* action = nullptr;
};

TToolButton::TToolButton(TToolBar* toolBar, const std::string& name)
    : TControl(toolBar, nullptr, Make<QToolButton>(), name), t_(std::make_unique<Impl>()) {
  SetClickFromWidget(true);
  auto* b = static_cast<QToolButton*>(Widget());
  auto* bar = static_cast<QToolBar*>(toolBar->Widget());
  b->setToolButtonStyle(bar->toolButtonStyle());
  QObject::connect(bar, &QToolBar::toolButtonStyleChanged, b, &QToolButton::setToolButtonStyle);
  t_->bar = bar;
  t_->action = bar->addWidget(b);
  SetParentLink(toolBar);
  // Calls the base Click on purpose: the widget has already switched its checked state by now, and
  // TToolButton::Click would switch it back.
  QObject::connect(b, &QToolButton::clicked, b, [this] { TControl::Click(); });
}

TToolButton::~TToolButton() {
  if (t_->bar && t_->action) t_->bar->removeAction(t_->action);
}

std::string TToolButton::Caption() const { return S(static_cast<QToolButton*>(Widget())->text()); }
void TToolButton::SetCaption(const std::string& s) { static_cast<QToolButton*>(Widget())->setText(Q(s)); }

void TToolButton::SetStyle(TToolButtonStyle s) {
  style_ = s;
  auto* b = static_cast<QToolButton*>(Widget());
  b->setCheckable(s == tbsCheck);
  if (s == tbsSeparator) {
    b->setText(QString());
    b->setEnabled(false);
    b->setFixedWidth(8);
  }
}

// A checkable button reports its lasting state, any other whether it is being pressed at this
// moment.
bool TToolButton::Down() const {
  auto* b = static_cast<QToolButton*>(Widget());
  return b->isCheckable() ? b->isChecked() : b->isDown();
}

void TToolButton::SetDown(bool v) {
  auto* b = static_cast<QToolButton*>(Widget());
  // Qt ignores setChecked on a button that is not checkable.
  if (!b->isCheckable()) b->setCheckable(true);
  b->setChecked(v);
}

// Goes through the action because the bar shows and hides its widgets itself according to it.
// Shown reads the same action, so it stays true for a button that merely has no room.
void TToolButton::SetVisible(bool v) {
  if (t_->action) t_->action->setVisible(v);
}

bool TToolButton::Shown() const { return t_->action && t_->action->isVisible(); }

void TToolButton::SetEnabled(bool v) {
  if (t_->action) t_->action->setEnabled(v);
  // ShowOverflow takes the enabled state from the widget, so it is set along with the action.
  Widget()->setEnabled(v);
}

bool TToolButton::LoadGlyph(const std::string& path) {
  QPixmap p;
  // A picture that cannot be loaded leaves the present icon in place.
  if (!p.load(Q(path))) return false;
  static_cast<QToolButton*>(Widget())->setIcon(QIcon(p));
  return true;
}

void TToolButton::Click() {
  auto* b = static_cast<QToolButton*>(Widget());
  // Switched before the handler runs, so the handler sees the new Down, as after a real click.
  // setChecked does not emit clicked, so the handler runs once.
  if (style_ == tbsCheck) b->setChecked(!b->isChecked());
  TControl::Click();
}

// ---- TProgressBar

TProgressBar::TProgressBar(TWinControl* parent, const std::string& name)
    : TControl(parent, parent, Make<QProgressBar>(), name) {
  auto* b = static_cast<QProgressBar*>(Widget());
  b->resize(150, 17);
  b->setRange(0, 100);
  b->setValue(0);
  b->setTextVisible(false);
}

int TProgressBar::Position() const { return static_cast<QProgressBar*>(Widget())->value(); }
void TProgressBar::SetPosition(int v) {
  auto* b = static_cast<QProgressBar*>(Widget());
  // QProgressBar ignores a value outside its range, so it is clamped first: with 0 to 100, 130
  // shows a full bar instead of leaving the old position.
  b->setValue(std::clamp(v, b->minimum(), b->maximum()));
}
int TProgressBar::Min() const { return static_cast<QProgressBar*>(Widget())->minimum(); }
// Qt keeps the range in order: a minimum above the maximum raises the maximum to it, and SetMax
// lowers the minimum likewise. A position outside the new range is reset.
void TProgressBar::SetMin(int v) { static_cast<QProgressBar*>(Widget())->setMinimum(v); }
int TProgressBar::Max() const { return static_cast<QProgressBar*>(Widget())->maximum(); }
void TProgressBar::SetMax(int v) { static_cast<QProgressBar*>(Widget())->setMaximum(v); }

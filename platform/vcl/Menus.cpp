/*
 * Builds menus from items that each wrap a QAction. An item's sub-items sit in items_ and, in the
 * same order, as actions in its container: the bar or pop-up for a root item, otherwise a sub-menu
 * made on demand. A user pick travels from QAction::triggered to Click, which may toggle the tick
 * and then runs OnClick. The parent link gives no ownership, so destructors have to undo links on
 * both sides.
 */
#include "platform/vcl/Menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <stdexcept>

#include "platform/vcl/Forms.h"
#include "platform/vcl/VclPrivate.h"

using vcl::Q;
using vcl::S;

TMenuItem::TMenuItem(TComponent* owner, const std::string& name) : TComponent(owner, name) {
  vcl::EnsureApplication();
  action_ = new QAction;
  action_->setObjectName(Q(name));
  // Qt toggles a checkable action by itself; the item keeps its own state instead.
  QObject::connect(action_, &QAction::triggered, action_, [this](bool) {
    // Qt has already flipped a checkable action by now; writing checked_ back undoes that. A
    // ticked item without auto-check thus stays ticked, and one with it is toggled once, by Click.
    SetChecked(checked_);
    Click();
  });
}

TMenuItem::~TMenuItem() {
  // This runs while items_ and the container still exist, so a sub-item destroyed here can detach
  // itself. Those left over lose their parent link and will not call into a deleted item later.
  DestroyComponents();
  for (TMenuItem* it : items_) {
    if (QWidget* c = Container()) c->removeAction(it->action_);
    it->parent_ = nullptr;
  }
  items_.clear();
  if (parent_) parent_->Detach(this);
  delete submenu_;
  delete action_;
}

void TMenuItem::SetCaption(const std::string& s) {
  caption_ = s;
  action_->setSeparator(s == "-");
  action_->setText(Q(s));
  if (submenu_) submenu_->setTitle(Q(s));
}

bool TMenuItem::IsLine() const { return action_->isSeparator(); }

void TMenuItem::SetChecked(bool v) {
  checked_ = v;
  // The action is checkable just while ticked, and must be so before the tick is set. setChecked
  // does not emit triggered, so Click is not entered from here.
  action_->setCheckable(v);
  action_->setChecked(v);
}

bool TMenuItem::Enabled() const { return action_->isEnabled(); }
void TMenuItem::SetEnabled(bool v) { action_->setEnabled(v); }
bool TMenuItem::Visible() const { return action_->isVisible(); }
void TMenuItem::SetVisible(bool v) { action_->setVisible(v); }
void TMenuItem::SetRadioItem(bool v) { radioItem_ = v; }

void TMenuItem::SetHint(const std::string& s) {
  hint_ = s;
  action_->setStatusTip(Q(s));
}

void TMenuItem::SetShortCut(const std::string& keys) { action_->setShortcut(QKeySequence(Q(keys))); }

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

QWidget* TMenuItem::Container() {
  if (bar_) return bar_;
  if (!submenu_) {
    submenu_ = new QMenu;
    submenu_->setTitle(Q(caption_));
    action_->setMenu(submenu_);
    // An action with a sub-menu opens it when picked, so OnClick is run from aboutToShow, before
    // the menu appears.
    QObject::connect(submenu_, &QMenu::aboutToShow, submenu_, [this] {
      if (OnClick) OnClick(this);
    });
  }
  return submenu_;
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item || item == this) return;
  if (index < 0 || index > Count()) throw std::out_of_range("menu index out of bounds");
  if (item->parent_) item->parent_->Remove(item);
  item->parent_ = this;
  items_.insert(items_.begin() + index, item);
  // The new action goes before that of the item now following it; null appends. Inserting at 1
  // into two items makes three, and the former item 1, now at 2, is the one to go before.
  QAction* before = index + 1 < Count() ? items_[static_cast<size_t>(index) + 1]->action_ : nullptr;
  Container()->insertAction(before, item->action_);
}

void TMenuItem::Detach(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  if (QWidget* c = Container()) c->removeAction(item->action_);
  item->parent_ = nullptr;
}

void TMenuItem::Delete(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("menu index out of bounds");
  Detach(items_[static_cast<size_t>(index)]);
}

void TMenuItem::Remove(TMenuItem* item) { Detach(item); }

void TMenuItem::Clear() {
  while (!items_.empty()) {
    TMenuItem* it = items_.back();
    // Detaching first clears parent_, so the destructor has no parent to call back.
    Detach(it);
    delete it;
  }
}

void TMenuItem::Click() {
  // The toggle comes first so that the handler sees the new state.
  if (autoCheck_) SetChecked(!checked_);
  if (OnClick) OnClick(this);
}

// ---- TMainMenu

TMainMenu::TMainMenu(TComponent* owner, const std::string& name) : TComponent(owner, name) {
  vcl::EnsureApplication();
  root_ = std::make_unique<TMenuItem>(nullptr, name);
  root_->bar_ = new QMenuBar;
  root_->bar_->setObjectName(Q(name));
  if (auto* f = dynamic_cast<TForm*>(owner)) f->SetMenu(this);
}

TMainMenu::~TMainMenu() {
  if (form_ && form_->Menu() == this) form_->SetMenu(nullptr);
  // The root's destructor removes actions from the bar, so the bar must outlive it; the pointer is
  // saved because it goes with the root.
  QWidget* bar = root_->bar_;
  root_.reset();
  delete bar;
}

QWidget* TMainMenu::Bar() const { return root_ ? root_->bar_ : nullptr; }

// ---- TPopupMenu

TPopupMenu::TPopupMenu(TComponent* owner, const std::string& name) : TComponent(owner, name) {
  vcl::EnsureApplication();
  root_ = std::make_unique<TMenuItem>(nullptr, name);
  root_->bar_ = new QMenu;
}

TPopupMenu::~TPopupMenu() {
  QWidget* m = root_->bar_;
  // The pop-up is deleted after the root for the same reason as the bar.
  root_.reset();
  delete m;
}

void TPopupMenu::Popup(int x, int y) {
  // The handler runs before opening, so it can still change the items.
  if (OnPopup) OnPopup(this);
  static_cast<QMenu*>(root_->bar_)->popup(QPoint(x, y));
}

// Menus. An item's caption "-" makes a separator; "&" marks the access key.
#pragma once
#include "platform/vcl/Classes.h"

class QAction;
class QMenu;
class QWidget;
class TForm;
class TControl;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner, const std::string& name = {});
  ~TMenuItem() override;

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& s);
  bool Checked() const { return checked_; }
  bool IsLine() const;  // a separator (caption "-")
  void SetChecked(bool v);  // runs no handler
  bool Enabled() const;
  void SetEnabled(bool v);
  bool Visible() const;
  void SetVisible(bool v);
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool v) { autoCheck_ = v; }
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool v);
  std::string Hint() const { return hint_; }
  void SetHint(const std::string& s);
  // Text of a key combination, e.g. "Ctrl+S".
  void SetShortCut(const std::string& keys);

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int i) const { return items_.at(static_cast<size_t>(i)); }
  TMenuItem* Parent() const { return parent_; }
  int IndexOf(const TMenuItem* item) const;
  // Delete and Remove detach a sub-item (its owner still deletes it); Clear deletes them all.
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Delete(int index);
  void Remove(TMenuItem* item);
  void Clear();

  // As a user pick: an auto-check item toggles, then OnClick runs.
  void Click();

  // Runs when the item is picked, and for an item with sub-items when its menu opens.
  TNotifyEvent OnClick;

  QAction* Action() const { return action_; }

 private:
  friend class TMainMenu;
  friend class TPopupMenu;
  void Attach();         // puts the sub-items' actions into this item's menu or bar
  QWidget* Container();  // menu bar, pop-up menu or sub-menu holding the sub-items
  void Detach(TMenuItem* item);
  std::string caption_;
  std::string hint_;
  bool checked_ = false;
  bool autoCheck_ = false;
  bool radioItem_ = false;
  QAction* action_;
  QMenu* submenu_ = nullptr;
  QWidget* bar_ = nullptr;  // the root item of a menu: its bar or pop-up
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
};

class TMainMenu : public TComponent {
 public:
  friend class TForm;
  // The menu is shown by the owner form when the owner is a form.
  explicit TMainMenu(TComponent* owner, const std::string& name = {});
  ~TMainMenu() override;
  TMenuItem* Items() { return root_.get(); }
  QWidget* Bar() const;

 private:
  std::unique_ptr<TMenuItem> root_;
  TForm* form_ = nullptr;  // the form showing this menu
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner, const std::string& name = {});
  ~TPopupMenu() override;
  TMenuItem* Items() { return root_.get(); }
  // Opens at screen coordinates without blocking.
  void Popup(int x, int y);
  TControl* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TControl* c) { popupComponent_ = c; }

  TNotifyEvent OnPopup;

 private:
  std::unique_ptr<TMenuItem> root_;
  TControl* popupComponent_ = nullptr;
};

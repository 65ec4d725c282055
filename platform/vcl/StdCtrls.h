// Standard controls. Handler rules: Text set from code runs OnChange (only when the text
// changes); Checked set from code runs OnClick when the state changes (a radio button only when
// it becomes checked); ItemIndex set from code runs nothing; user actions run the handlers.
#pragma once
#include "platform/vcl/Controls.h"

class TButton : public TWinControl {
 public:
  explicit TButton(TWinControl* parent, const std::string& name = {});
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int r) { modalResult_ = r; }
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  // As a user click: the form takes the button's modal result, then OnClick runs.
  void Click() override;

 private:
  int modalResult_ = mrNone;
  bool default_ = false;
  bool cancel_ = false;
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TControl {
 public:
  explicit TLabel(TWinControl* parent, const std::string& name = {});
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  void SetWidth(int v) override;

 protected:
  void FontChanged() override;

 private:
  void Fit();
  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool transparent_ = true;
  TAlignment alignment_ = taLeftJustify;
};

class TEdit : public TWinControl {
 public:
  explicit TEdit(TWinControl* parent, const std::string& name = {});
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  // Characters typed or pasted past the limit are refused; a text set by code is kept whole
  // (the user can then only shorten it). 0: no limit.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n);
  bool ReadOnly() const;
  void SetReadOnly(bool v);
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char c);
  int SelStart() const;
  void SetSelStart(int v);
  int SelLength() const;
  void SetSelLength(int v);
  void SelectAll();
  void Clear() { SetText(""); }

  TNotifyEvent OnChange;

 private:
  char passwordChar_ = 0;
  int maxLength_ = 0;
};

class TMemo : public TWinControl {
 public:
  explicit TMemo(TWinControl* parent, const std::string& name = {});
  ~TMemo() override;
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  TStrings* Lines() { return lines_.get(); }
  bool ReadOnly() const;
  void SetReadOnly(bool v);
  bool WordWrap() const;
  void SetWordWrap(bool v);
  void Clear() { SetText(""); }

  TNotifyEvent OnChange;

 private:
  friend class MemoLines;
  std::unique_ptr<TStrings> lines_;
};


enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TWinControl* parent, const std::string& name = {});
  ~TComboBox() override;
  TStrings* Items() { return items_.get(); }
  int ItemIndex() const;
  void SetItemIndex(int i);
  // The edit text (drop-down style) or the selected item; setting it in the list style selects
  // the matching item. Runs no handler.
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle s);
  int DropDownCount() const;
  void SetDropDownCount(int n);
  void Clear() { items_->Clear(); }
  // An item that is shown but cannot be picked from the list (items are enabled when added).
  void SetItemEnabled(int i, bool enabled);
  bool ItemEnabled(int i) const;

  TNotifyEvent OnChange, OnSelect, OnDropDown;

 private:
  friend class ComboItems;
  std::unique_ptr<TStrings> items_;
  TComboBoxStyle style_ = csDropDown;
};

class TListBox : public TWinControl {
 public:
  explicit TListBox(TWinControl* parent, const std::string& name = {});
  ~TListBox() override;
  TStrings* Items() { return items_.get(); }
  int ItemIndex() const;
  void SetItemIndex(int i);
  bool MultiSelect() const;
  void SetMultiSelect(bool v);
  bool Selected(int i) const;
  void SetSelected(int i, bool v);
  int SelCount() const;
  int TopIndex() const;
  void SetTopIndex(int i);
  int ItemAtPos(int x, int y) const;  // -1 outside the items
  void Clear() { items_->Clear(); }
  // Height of every row in pixels; 0 for the style's own.
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int h);

 protected:
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;

 private:
  friend class ListItems;
  std::unique_ptr<TStrings> items_;
  int itemHeight_ = 0;
  bool pressing_ = false;    // selection changes under the mouse click once, at the release
  int codeChange_ = 0;       // selection changes made by code run nothing
};

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TWinControl* parent, const std::string& name = {});
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  bool Checked() const;
  void SetChecked(bool v);
};

// Radio buttons with the same parent exclude each other.
class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TWinControl* parent, const std::string& name = {});
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  bool Checked() const;
  void SetChecked(bool v);

 private:
  void TurnSiblingsOff();
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TWinControl* parent, const std::string& name = {});
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
};

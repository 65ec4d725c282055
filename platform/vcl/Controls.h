// Visual controls: each owns one widget; the parent is given in the constructor and owns the
// control (it deletes it). Positions are pixels relative to the parent's client area.
#pragma once
#include "platform/vcl/Classes.h"

class QWidget;
class TWinControl;
class TForm;
class TPopupMenu;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TCursor { crDefault, crSizeNESW, crSizeNS, crSizeNWSE, crSizeWE, crCross };

class TControl : public TComponent {
 public:
  ~TControl() override;

  void SetName(const std::string& name) override;

  TWinControl* Parent() const { return parent_; }
  // Moves the control into another container; ownership does not change.
  void SetParent(TWinControl* parent);

  virtual int Left() const;
  virtual void SetLeft(int v);
  virtual int Top() const;
  virtual void SetTop(int v);
  virtual int Width() const;
  virtual void SetWidth(int v);
  virtual int Height() const;
  virtual void SetHeight(int v);
  virtual void SetBounds(int left, int top, int width, int height);
  int ClientWidth() const;
  int ClientHeight() const;
  virtual void SetClientWidth(int v);
  virtual void SetClientHeight(int v);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);

  // The control's own flag; a visible control inside a hidden parent keeps Visible() true.
  bool Visible() const;
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Showing() const;  // visible on screen, parents included
  bool Enabled() const;
  virtual void SetEnabled(bool v);
  std::string Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool v);

  // Caption and Text are one text, as for the class library's controls.
  virtual std::string Caption() const;
  virtual void SetCaption(const std::string& s);
  std::string Text() const { return Caption(); }
  void SetText(const std::string& s) { SetCaption(s); }

  TFont* Font() { return &font_; }
  TColor Color() const { return color_; }
  virtual void SetColor(TColor c);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c);
  TPopupMenu* PopupMenu() const { return popup_; }
  void SetPopupMenu(TPopupMenu* m) { popup_ = m; }

  void BringToFront();
  void SendToBack();
  void Repaint();     // at once
  void Invalidate();  // on the next paint
  void Update();

  // The form holding this control (itself for a form); null when none.
  TForm* ParentForm() const;
  // The control's widget; a control made hidden without one gets it here, on first use.
  QWidget* Widget() const;
  // The widget was made (a control made hidden has none until it is shown or its widget is
  // asked for).
  bool WidgetMade() const { return MadeWidget() != nullptr; }

  TNotifyEvent OnClick, OnDblClick;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnResize;
  // The pointer entered or left the control's widget.
  TNotifyEvent OnMouseEnter, OnMouseLeave;

 protected:
  TControl(TComponent* owner, TWinControl* parent, QWidget* widget, const std::string& name);
  // The same for a control that starts hidden (it is never shown on the way).
  TControl(TComponent* owner, TWinControl* parent, QWidget* widget, const std::string& name,
           bool shown);
  // Builds the control's widget inside `parent` (its parent's client widget, or null).
  using WidgetMaker = QWidget* (*)(TControl* self, QWidget* parent);
  // A control whose widget `make` builds: at once when `shown`, else on first use. A canvas
  // holds thousands of hidden controls, and a widget costs more than all the rest of one; until
  // it is made the control keeps its bounds itself, hidden.
  TControl(TComponent* owner, TWinControl* parent, WidgetMaker make, const std::string& name,
           bool shown);
  // The widget if it was made; never makes it.
  QWidget* MadeWidget() const;
  // Size before the first SetBounds, which runs no resize event.
  void SetInitialSize(int width, int height);
  // Mouse clicks run Click from the widget's own signal (buttons) instead of the release.
  void SetClickFromWidget(bool v) { clickFromWidget_ = v; }
  // Adds a widget whose mouse and key events count as the control's own (a viewport).
  void AddEventWidget(QWidget* w);
  // Records the parent of a control whose widget the parent places itself (tabs, tool buttons).
  void SetParentLink(TWinControl* parent);

  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton b, TShiftState s, int x, int y);
  virtual void MouseMove(TShiftState s, int x, int y);
  virtual void MouseUp(TMouseButton b, TShiftState s, int x, int y);
  virtual void Resized();
  virtual void FontChanged();
  virtual void ApplyColor();

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 private:
  friend class ControlHook;
  friend class TWinControl;
  friend class TApplication;
  friend struct VclAccess;
  struct Impl;
  // Ties a new widget to the control: name, mouse tracking, event hook, registry.
  void Attach(QWidget* widget);
  QWidget* MakeWidget();
  std::unique_ptr<Impl> d_;
  TWinControl* parent_ = nullptr;
  TAlign align_ = alNone;
  std::string hint_;
  bool showHint_ = false;
  bool clickFromWidget_ = false;
  TFont font_;
  TColor color_ = clDefault;
  TPopupMenu* popup_ = nullptr;
  TCursor cursor_ = crDefault;
  // Rises along the parent's controls, back to front (kept as they move).
  int64_t stackOrder_ = 0;
};

// A control that takes the keyboard focus and may hold other controls.
class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int i) const { return controls_.at(static_cast<size_t>(i)); }
  // Where children's widgets live; the control's own widget unless a container says otherwise.
  virtual QWidget* ClientWidget() const;

  bool Focused() const;
  bool CanFocus() const;
  void SetFocus();
  bool TabStop() const;
  void SetTabStop(bool v);
  // Lays out the children that have an alignment.
  void Realign();

 protected:
  // A child moved or changed size.
  virtual void ChildBoundsChanged(TControl* child);

 public:

  TNotifyEvent OnEnter, OnExit;
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;

 protected:
  TWinControl(TComponent* owner, TWinControl* parent, QWidget* widget, const std::string& name);
  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(uint16_t& key, TShiftState s);
  virtual void KeyUp(uint16_t& key, TShiftState s);
  virtual void KeyPress(char& key);
  void Resized() override;

 private:
  friend class TControl;
  friend class ControlHook;
  friend struct VclAccess;
  // Appends a child in front, with its stacking order.
  void AddChild(TControl* c);
  std::vector<TControl*> controls_;
  int64_t frontOrder_ = 0, backOrder_ = 0;
  bool aligning_ = false;
};

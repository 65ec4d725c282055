// Page controls, spin edits and tool bars.
#pragma once
#include <vector>

#include "platform/vcl/Controls.h"

class QMenu;

class TTabSheet;

// Setting ActivePage or TabIndex from code runs no handler; a tab picked by the user runs OnChange.
class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TWinControl* parent, const std::string& name = {});
  ~TPageControl() override;
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int i) const { return pages_.at(static_cast<size_t>(i)); }
  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* page);
  // Index among the visible tabs; -1 none.
  int TabIndex() const;
  void SetTabIndex(int i);
  // The room the tabs and the frame take: a page's client area is this much lower and 4 px
  // narrower than the control.
  int TabHeight() const;

  TNotifyEvent OnChange;

 private:
  friend class TTabSheet;
  void Attach(TTabSheet* page);
  void Detach(TTabSheet* page);
  std::vector<TTabSheet*> pages_;
  bool codeChange_ = false;
};

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TPageControl* pageControl, const std::string& name = {});
  ~TTabSheet() override;
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& s) override;
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool v);
  TPageControl* PageControl() const { return pageControl_; }
  int PageIndex() const;

 private:
  friend class TPageControl;
  TPageControl* pageControl_;
  std::string caption_;
  bool tabVisible_ = true;
};

// Setting Value from code runs OnChange when the value changes. MinValue = MaxValue = 0 means no limits.
class TSpinEdit : public TWinControl {
 public:
  explicit TSpinEdit(TWinControl* parent, const std::string& name = {});
  int Value() const;
  void SetValue(int v);
  int MinValue() const { return min_; }
  void SetMinValue(int v);
  int MaxValue() const { return max_; }
  void SetMaxValue(int v);
  int Increment() const;
  void SetIncrement(int v);
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;

  TNotifyEvent OnChange;

 private:
  void ApplyRange();
  int min_ = 0, max_ = 0;
};

// A horizontal progress bar from Min to Max (0 to 100 at creation).
class TProgressBar : public TControl {
 public:
  explicit TProgressBar(TWinControl* parent, const std::string& name = {});
  int Position() const;
  void SetPosition(int v);
  int Min() const;
  void SetMin(int v);
  int Max() const;
  void SetMax(int v);
};

class TToolButton;

class TToolBar : public TWinControl {
 public:
  explicit TToolBar(TWinControl* parent, const std::string& name = {});
  bool ShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool v);
  int ButtonCount() const;
  // The buttons shown by the code that the bar has no room for, in bar order.
  std::vector<TToolButton*> OverflowButtons() const;
  // What the bar's extension button does: opens, without blocking, a list of the overflowing
  // buttons; choosing one acts as a click on that button.
  void ShowOverflow();
  // The list last opened (null before the first).
  QMenu* OverflowMenu() const;

 private:
  bool showCaptions_ = true;
  QMenu* overflowMenu_ = nullptr;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsSeparator };

class TToolButton : public TControl {
 public:
  explicit TToolButton(TToolBar* toolBar, const std::string& name = {});
  ~TToolButton() override;
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  TToolButtonStyle Style() const { return style_; }
  void SetStyle(TToolButtonStyle s);
  bool Down() const;
  void SetDown(bool v);  // runs no handler
  void SetVisible(bool v) override;
  // Shown by the code (Visible() is false too while the bar has no room for the button).
  bool Shown() const;
  void SetEnabled(bool v) override;
  // Picture shown on the button (PNG, BMP, ...); false when it cannot be read.
  bool LoadGlyph(const std::string& path);
  // As a user click: a check button toggles, then OnClick runs.
  void Click() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> t_;
  TToolButtonStyle style_ = tbsButton;
};

// Panels, pictures, shapes, scroll boxes and timers.
#pragma once
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
 public:
  explicit TPanel(TWinControl* parent, const std::string& name = {});
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& s) override;
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut b);

 private:
  friend class PanelWidget;
  std::string caption_;
  TBevelCut bevelOuter_ = bvRaised;
};

class TImage : public TControl {
 public:
  explicit TImage(TWinControl* parent, const std::string& name = {});
  // An image that starts hidden when `shown` is false; its widget is made when it is first
  // shown (or first asked for).
  TImage(TWinControl* parent, const std::string& name, bool shown);
  ~TImage() override;
  TPicture* Picture() { return &picture_; }
  // Draws on the picture; a blank picture of the control's size is made on first use.
  TCanvas* Canvas();
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  bool Center() const { return center_; }
  void SetCenter(bool v);
  bool Proportional() const { return proportional_; }
  void SetProportional(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);

 private:
  friend class ImageWidget;
  void PictureChanged();
  TPicture picture_;
  std::unique_ptr<TCanvas> canvas_;
  bool stretch_ = false, center_ = false, proportional_ = false, transparent_ = false;
  bool autoSize_ = false;
};

// A bar between two aligned controls: dragging it resizes the control it is aligned against
// (the nearest one before it on the same side) and then runs OnMoved.
class TSplitter : public TControl {
 public:
  explicit TSplitter(TWinControl* parent, const std::string& name = {});
  int MinSize() const { return minSize_; }
  void SetMinSize(int v) { minSize_ = v; }
  TNotifyEvent OnMoved;

 protected:
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseMove(TShiftState s, int x, int y) override;
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;

 private:
  TControl* Neighbour() const;
  int minSize_ = 30;
  bool dragging_ = false;
  int pressX_ = 0;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TControl {
 public:
  explicit TShape(TWinControl* parent, const std::string& name = {});
  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType s);
  const TPen& Pen() const { return pen_; }
  void SetPen(const TPen& p);
  const TBrush& Brush() const { return brush_; }
  void SetBrush(const TBrush& b);

 private:
  friend class ShapeWidget;
  TShapeType shape_ = stRectangle;
  TPen pen_;
  TBrush brush_;
};

// One scroll bar of a scroll box. Range 0 follows the children.
class TScrollBox;
class TControlScrollBar {
 public:
  int Range() const { return range_; }
  void SetRange(int r);
  int Position() const;
  void SetPosition(int p);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);

 private:
  friend class TScrollBox;
  TControlScrollBar(TScrollBox* box, bool vertical) : box_(box), vertical_(vertical) {}
  TScrollBox* box_;
  bool vertical_;
  int range_ = 0;
  bool visible_ = true;
};

class TScrollBox : public TWinControl {
 public:
  explicit TScrollBox(TWinControl* parent, const std::string& name = {});
  ~TScrollBox() override;
  QWidget* ClientWidget() const override;
  TControlScrollBar* HorzScrollBar() { return &horz_; }
  TControlScrollBar* VertScrollBar() { return &vert_; }
  // Grows the scrolled area to hold every child (and the set ranges).
  void UpdateRange();
  // Between BeginUpdate and the matching EndUpdate a child's change of bounds does not regrow the
  // area; EndUpdate does it once (placing thousands of children stays linear).
  void BeginUpdate() { ++updateDepth_; }
  void EndUpdate();

 protected:
  void ChildBoundsChanged(TControl* child) override;
  void Resized() override;

 private:
  friend class TControlScrollBar;
  QWidget* content_ = nullptr;
  TControlScrollBar horz_{this, false};
  TControlScrollBar vert_{this, true};
  int updateDepth_ = 0;
  bool updatePending_ = false;
};

// Holds a scroll box's updates for a scope.
class TScrollBoxUpdate {
 public:
  explicit TScrollBoxUpdate(TScrollBox* box) : box_(box) { box_->BeginUpdate(); }
  ~TScrollBoxUpdate() { Done(); }
  // Ends the hold before the scope does.
  void Done() {
    if (box_) box_->EndUpdate();
    box_ = nullptr;
  }
  TScrollBoxUpdate(const TScrollBoxUpdate&) = delete;
  TScrollBoxUpdate& operator=(const TScrollBoxUpdate&) = delete;

 private:
  TScrollBox* box_;
};

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner, const std::string& name = {});
  ~TTimer() override;
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);

  TNotifyEvent OnTimer;

 private:
  void Restart();
  struct Impl;
  std::unique_ptr<Impl> d_;
  int interval_ = 1000;
  bool enabled_ = true;
};

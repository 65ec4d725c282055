/*
 * Implements panels, images, splitters, shapes, scroll boxes and timers on top of Qt objects. The
 * drawn controls keep their state in the component: a setter stores the value and asks for a
 * repaint, and a small widget class reads it back through a pointer to its owner when Qt paints.
 * The scroll box instead resizes an inner content widget, and its two scroll bar objects call back
 * into UpdateRange when their range or visibility changes. The Make functions run while the base
 * class is being built, so they are the place where a QApplication is ensured before the first
 * widget exists.
 */
#include "platform/vcl/ExtCtrls.h"

#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "platform/vcl/VclPrivate.h"

using vcl::Q;
using vcl::S;

// ---- TPanel

class PanelWidget : public QFrame {
 public:
  // Stays null until the TPanel constructor body runs, which is why painting checks it.
  TPanel* panel = nullptr;

 protected:
  void paintEvent(QPaintEvent* e) override {
    // The frame goes first so that the caption lies on top of it.
    QFrame::paintEvent(e);
    if (!panel || panel->caption_.empty()) return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter, Q(panel->caption_));
  }
};

static PanelWidget* MakePanel() {
  vcl::EnsureApplication();
  return new PanelWidget;
}

TPanel::TPanel(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, MakePanel(), name) {
  // The widget was made before the panel existed as a whole, so the link is set here, ahead of the
  // setters below.
  static_cast<PanelWidget*>(Widget())->panel = this;
  Widget()->setFocusPolicy(Qt::NoFocus);
  Widget()->resize(185, 41);
  SetBevelOuter(bvRaised);
  SetColor(clBtnFace);
}

void TPanel::SetCaption(const std::string& s) {
  caption_ = s;
  Widget()->update();
}

void TPanel::SetBevelOuter(TBevelCut b) {
  bevelOuter_ = b;
  auto* f = static_cast<QFrame*>(Widget());
  switch (b) {
    case bvLowered: f->setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case bvRaised: f->setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    // bvNone and bvSpace both end up without a frame.
    default: f->setFrameStyle(QFrame::NoFrame); break;
  }
  f->setLineWidth(1);
}

// ---- TImage

class ImageWidget : public QWidget {
 public:
  // Takes the owner as a plain TControl because the TImage part is not built yet at this point;
  // the cast to TImage waits until painting.
  ImageWidget(QWidget* parent, TControl* owner) : QWidget(parent), owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // The widget is made while its image is built; it paints only once that is done.
    auto* image = static_cast<TImage*>(owner_);
    if (image->picture_.Empty()) return;
    const QImage& img = image->picture_.Image();
    QPainter p(this);
    // Starts with the picture at its own size in the top left corner; the flags below then scale
    // and move it.
    QRectF target(0, 0, img.width(), img.height());
    if (image->stretch_) {
      target = QRectF(rect());
      if (image->proportional_) {
        // Fits the picture into the control with its ratio kept: 200x100 in a 100x100 control
        // becomes 100x50, and centring then moves it down by 25.
        QSizeF s = QSizeF(img.size()).scaled(size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(0, 0), s);
      }
    } else if (image->proportional_ && (img.width() > width() || img.height() > height())) {
      // Without stretch, proportional shrinks a picture that is too large but does not enlarge a
      // small one.
      target = QRectF(QPointF(0, 0), QSizeF(img.size()).scaled(size(), Qt::KeepAspectRatio));
    }
    if (image->center_)
      target.moveTopLeft(QPointF((width() - target.width()) / 2, (height() - target.height()) / 2));
    // Smoothing matters when the picture may be scaled; at its own size it is drawn without it.
    p.setRenderHint(QPainter::SmoothPixmapTransform, image->stretch_ || image->proportional_);
    p.drawImage(target, img);
  }

 private:
  TControl* owner_;
};

// Made inside its parent at once: placing a widget made without one costs as much again.
static QWidget* MakeImage(TControl* image, QWidget* parent) {
  vcl::EnsureApplication();
  return new ImageWidget(parent, image);
}

TImage::TImage(TWinControl* parent, const std::string& name) : TImage(parent, name, true) {}

// A hidden image gets its widget when it is first shown.
TImage::TImage(TWinControl* parent, const std::string& name, bool shown)
    : TControl(parent, parent, &MakeImage, name, shown) {
  SetInitialSize(105, 105);
  // Connects changes of the picture to resizing and repainting; the destructor and Canvas detach
  // this same hook.
  picture_.OnChange = [this] { PictureChanged(); };
}

// Detached first, so that nothing the picture reports during teardown reaches a partly destroyed
// image.
TImage::~TImage() { picture_.OnChange = nullptr; }

TCanvas* TImage::Canvas() {
  if (picture_.Empty()) {
    // The hook is muted while the blank picture is made, so asking for a canvas does not resize or
    // repaint the control through PictureChanged.
    auto keep = picture_.OnChange;
    picture_.OnChange = nullptr;
    // A control of zero width or height still gets a picture of at least one pixel to draw on.
    picture_.SetSize(std::max(1, Width()), std::max(1, Height()), clWhite);
    picture_.OnChange = keep;
  }
  // Made once and bound to picture_, so the returned pointer stays the same and belongs to the
  // image.
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(&picture_);
  return canvas_.get();
}

void TImage::PictureChanged() {
  // An empty picture has no size to follow, so the control keeps its bounds until there is one.
  if (autoSize_ && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
  Invalidate();
}

void TImage::SetStretch(bool v) {
  stretch_ = v;
  Invalidate();
}
void TImage::SetCenter(bool v) {
  center_ = v;
  Invalidate();
}
void TImage::SetProportional(bool v) {
  proportional_ = v;
  Invalidate();
}
void TImage::SetTransparent(bool v) {
  transparent_ = v;
  Invalidate();
}
void TImage::SetAutoSize(bool v) {
  autoSize_ = v;
  // Applies the picture's size at once when switched on; switching off keeps the current bounds.
  PictureChanged();
}

// ---- TSplitter

static QWidget* MakeSplitterBar() {
  vcl::EnsureApplication();
  return new QWidget;
}

TSplitter::TSplitter(TWinControl* parent, const std::string& name)
    : TControl(parent, parent, MakeSplitterBar(), name) {
  Widget()->resize(3, 100);
  SetCursor(crSizeWE);
}

// Walks the parent's controls up to this bar and keeps the last visible one with the same
// alignment. The result therefore depends on the order of the parent's list, and is null when
// nothing suitable comes before the bar.
TControl* TSplitter::Neighbour() const {
  TWinControl* p = Parent();
  if (!p) return nullptr;
  TControl* found = nullptr;
  for (int i = 0; i < p->ControlCount(); ++i) {
    TControl* c = p->Controls(i);
    if (c == this) break;
    if (c->Align() == Align() && c->Visible()) found = c;
  }
  return found;
}

void TSplitter::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  TControl::MouseDown(b, s, x, y);
  if (b != mbLeft) return;
  dragging_ = true;
  // Kept as the reference point of the whole drag; MouseMove does not advance it.
  pressX_ = x;
}

void TSplitter::MouseMove(TShiftState s, int x, int y) {
  TControl::MouseMove(s, x, y);
  if (!dragging_ || !(s & ssLeft)) return;
  TControl* n = Neighbour();
  TWinControl* p = Parent();
  // Dragging changes widths alone, so a bar aligned to the top or bottom does nothing.
  if (!n || !p || (Align() != alLeft && Align() != alRight)) return;
  const int delta = x - pressX_;
  if (delta == 0) return;
  // The neighbour keeps its minimum, and the bar never leaves the parent.
  const int wanted = Align() == alLeft ? n->Width() + delta : n->Width() - delta;
  // A left neighbour of width 100 with delta 10 wants 110, a right one 90. The inner max keeps the
  // upper bound from falling below the lower, which std::clamp does not allow: with a client width
  // of 20, a bar of 3 and a minimum of 30, both bounds are 30.
  const int width = std::clamp(wanted, minSize_, std::max(minSize_, p->ClientWidth() - Width()));
  // No change means no realign and no OnMoved, for example while the pointer is past a limit.
  if (width == n->Width()) return;
  n->SetWidth(width);
  // Moves the bar and the remaining controls to fit the new width before OnMoved lets a handler
  // look at them.
  p->Realign();
  if (OnMoved) OnMoved(this);
}

void TSplitter::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  TControl::MouseUp(b, s, x, y);
  // Releasing whichever button ends the drag.
  dragging_ = false;
}

// ---- TShape

class ShapeWidget : public QWidget {
 public:
  TShape* shape = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!shape) return;
    QPainter p(this);
    // Relies on the order of TShapeType: from stRoundRect on the outlines are curved and need
    // smoothing, while the two before it have straight edges.
    p.setRenderHint(QPainter::Antialiasing, shape->shape_ >= stRoundRect);
    const TPen& pen = shape->pen_;
    if (pen.Style == psClear || pen.Width <= 0) {
      p.setPen(Qt::NoPen);
    } else {
      Qt::PenStyle st = pen.Style == psDash ? Qt::DashLine
                        : pen.Style == psDot ? Qt::DotLine
                        : pen.Style == psDashDot ? Qt::DashDotLine : Qt::SolidLine;
      QPen qp(vcl::ToQColor(pen.Color), pen.Width, st);
      qp.setJoinStyle(Qt::MiterJoin);
      p.setPen(qp);
    }
    if (shape->brush_.Style == bsClear)
      p.setBrush(Qt::NoBrush);
    else
      p.setBrush(vcl::ToQColor(shape->brush_.Color));
    // A pen is drawn centred on the outline, so half its width is kept free on each side: a pen of
    // 3 in a 65 pixel widget leaves a 62 pixel rectangle starting at 1.5.
    double inset = pen.Style == psClear ? 0 : pen.Width / 2.0;
    QRectF r(inset, inset, width() - 2 * inset, height() - 2 * inset);
    if (shape->shape_ == stSquare || shape->shape_ == stRoundSquare || shape->shape_ == stCircle) {
      // The equal-sided shapes use the shorter side and are centred along the longer one.
      double s = std::min(r.width(), r.height());
      r = QRectF(r.x() + (r.width() - s) / 2, r.y() + (r.height() - s) / 2, s, s);
    }
    switch (shape->shape_) {
      case stRoundRect:
      case stRoundSquare: {
        // A quarter of the shorter side, so the corners grow with the shape.
        double rad = std::min(r.width(), r.height()) / 4;
        p.drawRoundedRect(r, rad, rad);
        break;
      }
      case stEllipse:
      case stCircle: p.drawEllipse(r); break;
      default: p.drawRect(r); break;
    }
  }
};

static ShapeWidget* MakeShape() {
  vcl::EnsureApplication();
  return new ShapeWidget;
}

TShape::TShape(TWinControl* parent, const std::string& name)
    : TControl(parent, parent, MakeShape(), name) {
  // Linked before the first paint, which needs the shape's pen, brush and type.
  static_cast<ShapeWidget*>(Widget())->shape = this;
  Widget()->resize(65, 65);
}

void TShape::SetShape(TShapeType s) {
  shape_ = s;
  Widget()->update();
}
void TShape::SetPen(const TPen& p) {
  pen_ = p;
  Widget()->update();
}
void TShape::SetBrush(const TBrush& b) {
  brush_ = b;
  Widget()->update();
}

// ---- TScrollBox

static QScrollArea* MakeScrollArea() {
  vcl::EnsureApplication();
  return new QScrollArea;
}

TScrollBox::TScrollBox(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, MakeScrollArea(), name) {
  auto* a = static_cast<QScrollArea*>(Widget());
  a->resize(185, 41);
  // UpdateRange sets the content's size, so Qt must not stretch it to the viewport by itself.
  a->setWidgetResizable(false);
  content_ = new QWidget;
  content_->setObjectName("content");
  a->setWidget(content_);
  AddEventWidget(a->viewport());
  AddEventWidget(content_);
  UpdateRange();
}

TScrollBox::~TScrollBox() = default;

// Children live in the scrolled content, not in the scroll area itself; null until the constructor
// has made it.
QWidget* TScrollBox::ClientWidget() const { return content_; }

void TScrollBox::UpdateRange() {
  // A box made inside a shown form gets its first resize before its content exists.
  if (!content_) return;
  auto* a = static_cast<QScrollArea*>(Widget());
  int w = 0, h = 0;
  // The scrolled area holds every visible child, as an automatic scroll box does: a set range
  // can make it larger, never cut a child off. Only children with a widget can be visible:
  // those are walked, not every child (a canvas holds the controls of every page, most of them
  // without a widget).
  for (QObject* o : content_->children()) {
    TControl* c = o->isWidgetType() ? vcl::ControlOf(o) : nullptr;
    // The checks on the owner and parent leave out widgets that are not direct controls of this
    // box.
    if (!c || c->Parent() != this || !c->Visible()) continue;
    w = std::max(w, c->Left() + c->Width());
    h = std::max(h, c->Top() + c->Height());
  }
  // The largest demand wins: a child ending at 300 with a range of 200 gives a width of 300, and a
  // range of 500 gives 500.
  w = std::max(w, horz_.range_);
  h = std::max(h, vert_.range_);
  // This is the viewport's size without scroll bars, so the result does not depend on whether bars
  // are showing now.
  QSize vp = a->maximumViewportSize();
  content_->resize(std::max(w, vp.width()), std::max(h, vp.height()));
  // Hiding a bar leaves the content's size as it is; SetPosition can still scroll it.
  a->setHorizontalScrollBarPolicy(horz_.visible_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  a->setVerticalScrollBarPolicy(vert_.visible_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TScrollBox::ChildBoundsChanged(TControl* child) {
  TWinControl::ChildBoundsChanged(child);
  // A hidden child takes no room (the editor's canvas holds the hidden controls of every page).
  if (!child->Visible()) return;
  // Remembers that some child changed; the matching EndUpdate then measures once for the whole
  // batch.
  if (updateDepth_ > 0) {
    updatePending_ = true;
    return;
  }
  UpdateRange();
}

void TScrollBox::EndUpdate() {
  // The outermost EndUpdate does the work, and one without a BeginUpdate is ignored instead of
  // driving the depth below zero.
  if (updateDepth_ > 0 && --updateDepth_ == 0 && updatePending_) {
    updatePending_ = false;
    UpdateRange();
  }
}

void TScrollBox::Resized() {
  TWinControl::Resized();
  // The content is at least as large as the viewport, so a new viewport size calls for a new
  // measure.
  UpdateRange();
}

void TControlScrollBar::SetRange(int r) {
  // A negative range counts as 0, which leaves the size to the children.
  range_ = std::max(0, r);
  box_->UpdateRange();
}

int TControlScrollBar::Position() const {
  // Read from the Qt bar on each call; no copy is kept that could fall behind the user's
  // scrolling.
  auto* a = static_cast<QScrollArea*>(box_->Widget());
  return vertical_ ? a->verticalScrollBar()->value() : a->horizontalScrollBar()->value();
}

void TControlScrollBar::SetPosition(int p) {
  // Qt limits the value to the bar's current range, so set the range before a far position.
  auto* a = static_cast<QScrollArea*>(box_->Widget());
  (vertical_ ? a->verticalScrollBar() : a->horizontalScrollBar())->setValue(p);
}

void TControlScrollBar::SetVisible(bool v) {
  visible_ = v;
  box_->UpdateRange();
}

// ---- TTimer

struct TTimer::Impl {
  QTimer timer;
};

TTimer::TTimer(TComponent* owner, const std::string& name) : TComponent(owner, name) {
  vcl::EnsureApplication();
  d_ = std::make_unique<Impl>();
  // The timer is its own context object, so the connection ends with it. OnTimer is looked up at
  // each tick and may be assigned or cleared at any time.
  QObject::connect(&d_->timer, &QTimer::timeout, &d_->timer, [this] {
    if (OnTimer) OnTimer(this);
  });
  // With the default values the timer starts running right here, before the owner has had a chance
  // to assign OnTimer.
  Restart();
}

TTimer::~TTimer() { d_->timer.stop(); }

void TTimer::SetInterval(int ms) {
  interval_ = ms;
  Restart();
}

void TTimer::SetEnabled(bool v) {
  enabled_ = v;
  Restart();
}

void TTimer::Restart() {
  // Stopping first makes a changed interval count from zero again. An interval of 0 or less keeps
  // the timer stopped even while enabled_ is true.
  d_->timer.stop();
  if (enabled_ && interval_ > 0) d_->timer.start(interval_);
}

/*
 * Does the arithmetic of a mouse-drawn rectangle on plain Rect values and keeps no state between
 * calls. Of reads a control into a Rect and Put writes one back, with Span, Resize, Clamp or Move
 * in between. The handles are separate controls that do not follow the shape, so ShowHandles has
 * to run again after each change.
 */
#include "editor/dialogs/RectBand.h"

#include <algorithm>
#include <cstdlib>

namespace band {

const char* const kHandleNames[kHandleCount] = {"tlhandle", "tmhandle", "trhandle", "mlhandle",
                                               "mrhandle", "dlhandle", "dmhandle", "drhandle"};

// Dragging up or left still gives positive sizes: press (50, 40) and mouse (20, 70) give left 20,
// top 40, width 30, height 30.
Rect Span(Rect r, int px, int py, int x, int y) {
  if (x != px) {
    r.left = std::min(px, x);
    r.width = std::abs(x - px);
  }
  if (y != py) {
    r.top = std::min(py, y);
    r.height = std::abs(y - py);
  }
  return r;
}

bool Resize(Rect* r, Handle h, int dx, int dy) {
  Rect n = *r;
  const bool left = h == kTL || h == kML || h == kDL;
  const bool right = h == kTR || h == kMR || h == kDR;
  const bool top = h == kTL || h == kTM || h == kTR;
  const bool bottom = h == kDL || h == kDM || h == kDR;
  // The left edge moves and the width shrinks by the same amount, so the right edge stays: left
  // 10, width 20 and dx 4 give 14 and 16, still ending at 30. The top works alike.
  if (left) {
    n.left += dx;
    n.width -= dx;
  }
  if (right) n.width += dx;
  if (top) {
    n.top += dy;
    n.height -= dy;
  }
  if (bottom) n.height += dy;
  if (n.width < 5 || n.height < 5) return false;
  *r = n;
  return true;
}

Rect Clamp(Rect r, int ox, int oy, int w, int h) {
  // The width is cut before left moves, as the cut is measured from the old left: -5 with width 20
  // becomes 0 with width 15.
  if (r.left < ox) {
    r.width -= ox - r.left;
    r.left = ox;
  }
  if (r.top < oy) {
    r.height -= oy - r.top;
    r.top = oy;
  }
  if (r.left + r.width > ox + w) r.width = ox + w - r.left;
  if (r.top + r.height > oy + h) r.height = oy + h - r.top;
  // A rectangle wholly outside the picture comes out negative above and ends as size 0.
  r.width = std::max(r.width, 0);
  r.height = std::max(r.height, 0);
  return r;
}

Rect Move(Rect r, int dx, int dy, int ox, int oy, int w, int h) {
  // The outer max wins, so a rectangle wider than the picture lies at its left edge.
  r.left = std::max(ox, std::min(r.left + dx, ox + w - r.width));
  r.top = std::max(oy, std::min(r.top + dy, oy + h - r.height));
  return r;
}

Rect Of(const TControl* s) { return {s->Left(), s->Top(), s->Width(), s->Height()}; }
void Put(TControl* s, const Rect& r) { s->SetBounds(r.left, r.top, r.width, r.height); }

void MakeHandles(TWinControl* parent, TShape* out[kHandleCount],
                 std::function<void(TMouseButton, int, int)> onDown,
                 std::function<void(Handle, TShiftState, int, int)> onMove) {
  TBrush grey;
  grey.Color = clGray;
  for (int i = 0; i < kHandleCount; ++i) {
    auto* h = new TShape(parent, kHandleNames[i]);
    h->SetBrush(grey);
    h->SetBounds(0, 0, 5, 5);
    h->Hide();
    // The callbacks are captured by copy because the parameters are gone once MakeHandles returns.
    h->OnMouseDown = [onDown](TObject*, TMouseButton b, TShiftState, int x, int y) { onDown(b, x, y); };
    h->OnMouseMove = [onMove, i](TObject*, TShiftState s, int x, int y) { onMove(static_cast<Handle>(i), s, x, y); };
    out[i] = h;
  }
}

void ShowHandles(TShape* const handles[kHandleCount], const TControl* shape) {
  const int l = shape->Left(), t = shape->Top(), w = shape->Width(), h = shape->Height();
  const int xs[kHandleCount] = {l, l + w / 2, l + w, l, l + w, l, l + w / 2, l + w};
  const int ys[kHandleCount] = {t, t, t, t + h / 2, t + h / 2, t + h, t + h, t + h};
  for (int i = 0; i < kHandleCount; ++i) {
    // Taking off 2 centres the 5-pixel handle: at 100 it covers 98 to 102.
    handles[i]->SetLeft(xs[i] - 2);
    handles[i]->SetTop(ys[i] - 2);
    handles[i]->BringToFront();
    handles[i]->Show();
  }
}

void HideHandles(TShape* const handles[kHandleCount]) {
  for (int i = 0; i < kHandleCount; ++i) handles[i]->Hide();
}

}  // namespace band

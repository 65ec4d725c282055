// A rectangle drawn with the mouse over a picture (the area dialog and the slider icon dialog):
// the rubber band's geometry and its eight 5 x 5 resize handles.
#pragma once
#include <functional>
#include <string>

#include "platform/vcl/Vcl.h"

namespace band {

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

enum Handle { kTL, kTM, kTR, kML, kMR, kDL, kDM, kDR };
constexpr int kHandleCount = 8;
// The handles' component names, in Handle order.
extern const char* const kHandleNames[kHandleCount];

// The band spanned from the press point to the mouse: on each axis the smaller coordinate and the
// difference; an axis where the two are equal keeps r's values.
Rect Span(Rect r, int pressX, int pressY, int x, int y);
// r resized from handle h by the mouse's (dx, dy) relative to the handle; false, r unchanged,
// when the width or the height would fall below 5.
bool Resize(Rect* r, Handle h, int dx, int dy);
// r cut to the picture whose top-left is (ox, oy), w x h pixels.
Rect Clamp(Rect r, int ox, int oy, int w, int h);
// r moved by (dx, dy) and kept whole inside the picture.
Rect Move(Rect r, int dx, int dy, int ox, int oy, int w, int h);

Rect Of(const TControl* shape);
void Put(TControl* shape, const Rect& r);

// Makes the eight grey handles in `parent`, hidden; each passes its mouse down and moves on.
void MakeHandles(TWinControl* parent, TShape* out[kHandleCount],
                 std::function<void(TMouseButton, int x, int y)> onDown,
                 std::function<void(Handle, TShiftState, int x, int y)> onMove);
// Centres the handles on the corners and edge middles of `shape` and shows them in front.
void ShowHandles(TShape* const handles[kHandleCount], const TControl* shape);
void HideHandles(TShape* const handles[kHandleCount]);

}  // namespace band

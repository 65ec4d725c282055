// Screen rectangles of the emulator: left, top, right, bottom in pixels, right and bottom exclusive.
#pragma once
#include <cstdint>

struct RectU16 {
  uint16_t left;
  uint16_t top;
  uint16_t right;
  uint16_t bottom;
};

// 1 when left <= x < right and top <= y < bottom.
int PointInRect(int x, int y, const RectU16* r);
// 1 unless one lies wholly left, right, above or below the other; touching edges overlap.
int RectsOverlap(const RectU16* a, const RectU16* b);
// a becomes the bounding box of a and b; returns 1.
int RectUnion(RectU16* a, const RectU16* b);
// a becomes the intersection of a and b; 1 when it is not inverted.
int RectIntersect(RectU16* a, const RectU16* b);
int RectWidth(const RectU16* r);
int RectHeight(const RectU16* r);

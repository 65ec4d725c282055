/*
 * Does the rectangle arithmetic for RectU16; RectUnion and RectIntersect overwrite their first
 * argument with the result.
 */
#include "emulator/state/Rect.h"

#include <algorithm>

int PointInRect(int x, int y, const RectU16* r) {
  return (x >= r->left && x < r->right && y >= r->top && y < r->bottom) ? 1 : 0;
}

int RectsOverlap(const RectU16* a, const RectU16* b) {
  // The comparisons are strict: a right edge of 10 overlaps a left edge of 10, but not one of 11.
  if (b->right < a->left || a->right < b->left || b->bottom < a->top || a->bottom < b->top) return 0;
  return 1;
}

int RectUnion(RectU16* a, const RectU16* b) {
  a->left = std::min(a->left, b->left);
  a->top = std::min(a->top, b->top);
  a->right = std::max(a->right, b->right);
  a->bottom = std::max(a->bottom, b->bottom);
  return 1;
}

int RectIntersect(RectU16* a, const RectU16* b) {
  a->left = std::max(a->left, b->left);
  a->top = std::max(a->top, b->top);
  a->right = std::min(a->right, b->right);
  a->bottom = std::min(a->bottom, b->bottom);
  // An intersection of zero width or height still returns 1.
  return (a->right >= a->left && a->bottom >= a->top) ? 1 : 0;
}

int RectWidth(const RectU16* r) { return int(r->right) - int(r->left); }
int RectHeight(const RectU16* r) { return int(r->bottom) - int(r->top); }

// The steps of the midpoint circle (d = 1 - r, x from 0, y from r) in closed form, so that the
// circle and arc primitives can walk only the steps whose points fall inside a box, whatever the
// radius. At every step x with x < y the walk's y is the largest y with x^2 + y^2 - y < r^2; the
// walk ends at the first x with 2x^2 + x >= r^2, whose y is one recurrence step from the one before.
#pragma once
#include <cstdint>

struct CircleSteps {
  int64_t r = 0, rr = 0;
  int64_t last = 0;  // the walk's final step (the first x with x >= y); 0 for r <= 0

  explicit CircleSteps(int64_t radius);
  // y at step x, for 0 <= x < last.
  int64_t Y(int64_t x) const;
  // y at the final step.
  int64_t LastY() const;
  // The largest step x (< last) whose y is at least v; -1 when none; `last` - 1 for v <= 1.
  int64_t LastStepWithYAtLeast(int64_t v) const;
};

// One of the eight mirrored point families of a circle about (cx, cy): the point of step x with
// its y is (cx + ax * (xOnX ? x : y), cy + ay * (xOnX ? y : x)).
struct CircleFamily {
  bool xOnX;
  int ax, ay;
};

// The steps x in [from, to] (0 <= from, to < last) whose family point lies in the box (edges
// included), as [*first, *end]; false when there are none. Every step of the range has its
// point inside the box.
bool VisibleSteps(const CircleSteps& c, const CircleFamily& f, int64_t cx, int64_t cy, int64_t left,
                  int64_t top, int64_t right, int64_t bottom, int64_t from, int64_t to, int64_t* first,
                  int64_t* end);

// Calls visit(x, y) for the steps first .. end, stepping y by the walk's own recurrence.
template <typename Visit>
void WalkSteps(const CircleSteps& c, int64_t first, int64_t end, Visit visit) {
  int64_t y = c.Y(first);
  int64_t d = first * first + 2 * first + 1 + y * y - y - c.rr;
  for (int64_t x = first; x <= end; ++x) {
    visit(x, y);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * x - 2 * y + 5;
      --y;
    }
  }
}

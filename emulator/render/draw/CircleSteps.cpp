#include "emulator/render/draw/CircleSteps.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest s with s * s <= v; 0 for v <= 0.
int64_t ISqrt(int64_t v) {
  if (v <= 0) return 0;
  int64_t s = int64_t(std::sqrt(double(v)));
  while (s > 0 && s * s > v) --s;
  while ((s + 1) * (s + 1) <= v) ++s;
  return s;
}

// The step range on one axis where a + sign * t lies in [lo, hi].
void AxisRange(int64_t centre, int sign, int64_t lo, int64_t hi, int64_t* tlo, int64_t* thi) {
  if (sign > 0) {
    *tlo = lo - centre;
    *thi = hi - centre;
  } else {
    *tlo = centre - hi;
    *thi = centre - lo;
  }
}

}  // namespace

CircleSteps::CircleSteps(int64_t radius) : r(radius), rr(radius * radius) {
  if (r <= 0) return;
  // The first x with 2x^2 + x >= r^2.
  int64_t x = int64_t((std::sqrt(1.0 + 8.0 * double(rr)) - 1.0) / 4.0);
  while (x > 0 && 2 * (x - 1) * (x - 1) + (x - 1) >= rr) --x;
  while (2 * x * x + x < rr) ++x;
  last = x;
}

int64_t CircleSteps::Y(int64_t x) const {
  const int64_t k = rr - x * x;  // y^2 - y < k
  if (k <= 0) return 0;
  return (1 + ISqrt(4 * k - 3)) / 2;
}

int64_t CircleSteps::LastY() const {
  if (last == 0) return r;
  const int64_t x = last - 1, y = Y(x);
  const int64_t d = x * x + 2 * x + 1 + y * y - y - rr;
  return d < 0 ? y : y - 1;
}

int64_t CircleSteps::LastStepWithYAtLeast(int64_t v) const {
  if (last == 0) return -1;
  if (v <= 1) return last - 1;
  if (v > r) return -1;  // y never passes r
  const int64_t k = rr - v * v + v;  // x^2 < k
  if (k <= 0) return -1;
  return std::min(ISqrt(k - 1), last - 1);
}

bool VisibleSteps(const CircleSteps& c, const CircleFamily& f, int64_t cx, int64_t cy, int64_t left,
                  int64_t top, int64_t right, int64_t bottom, int64_t from, int64_t to, int64_t* first,
                  int64_t* end) {
  if (left > right || top > bottom) return false;
  int64_t slo, shi, vlo, vhi;
  if (f.xOnX) {
    AxisRange(cx, f.ax, left, right, &slo, &shi);
    AxisRange(cy, f.ay, top, bottom, &vlo, &vhi);
  } else {
    AxisRange(cy, f.ay, top, bottom, &slo, &shi);
    AxisRange(cx, f.ax, left, right, &vlo, &vhi);
  }
  int64_t a = std::max({from, slo, int64_t(0)});
  int64_t b = std::min({to, shi, c.last - 1});
  // y falls as x grows: y >= vlo up to one step, y <= vhi from one step on.
  b = std::min(b, c.LastStepWithYAtLeast(vlo));
  if (vhi < 1) return false;
  a = std::max(a, c.LastStepWithYAtLeast(vhi + 1) + 1);
  if (a > b) return false;
  *first = a;
  *end = b;
  return true;
}

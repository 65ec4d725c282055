// The line, circle and arc primitives walk only the part of a shape inside the clip. Here they are
// checked pixel for pixel against the plain walks (every step, each point tested), over many
// shapes that cross, contain or miss the clip, and on shapes far larger than the image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "emulator/render/draw/ImageOps.h"

namespace {

struct Pt {
  int x, y;
};

// Writes without a bounds check, so callers test the point against the image and the clip first.
// The low byte comes first.
void Put(ImageRecord* img, int x, int y, uint16_t c) {
  uint8_t* p = img->cptr + size_t(y) * size_t(img->stride) + size_t(x) * 2;
  p[0] = uint8_t(c);
  p[1] = uint8_t(c >> 8);
}

// ---- the plain walks ----

void PlainLine(ImageRecord* img, int x1, int y1, int x2, int y2, uint16_t c, const RectU16& clip) {
  // 64-bit differences, since the distance between two int coordinates can exceed an int.
  const int64_t dx = std::llabs(int64_t(x1) - x2), dy = std::llabs(int64_t(y1) - y2);
  if (dx == 0 && dy == 0) return;
  // The slope of the shorter axis has ten fraction bits. From (1, 1) to (5, 3) it is 512, and the
  // steps give (2, 1), (3, 2), (4, 2), (5, 3). The division truncates, and the tested walk must
  // reproduce that.
  const int64_t n = std::max(dx, dy), slope = (std::min(dx, dy) * 1024) / n;
  // Counting from 1 leaves out the start point.
  for (int64_t i = 1; i <= n; ++i) {
    const int64_t minor = (slope * i) >> 10;
    const int64_t ox = dx >= dy ? i : minor, oy = dx >= dy ? minor : i;
    const int64_t x = x2 < x1 ? x1 - ox : x1 + ox, y = y2 < y1 ? y1 - oy : y1 + oy;
    // Lines skip column 0 and row 0 of the image, unlike circles. The clip test that follows
    // includes its right and bottom edges.
    if (x <= 0 || y <= 0 || x >= img->width || y >= img->height) continue;
    if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) continue;
    Put(img, int(x), int(y), c);
  }
}

void PlainCircle(ImageRecord* img, int cx, int cy, int r, uint16_t c, const RectU16& clip) {
  auto pixel = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < img->width && y < img->height && x >= clip.left && x <= clip.right &&
        y >= clip.top && y <= clip.bottom)
      Put(img, x, y, c);
  };
  // Midpoint walk over one eighth of the circle, mirrored into the other seven. The sign of d
  // decides whether y moves inward on this step.
  double d = 1.0 - r;
  int x = 0, y = r;
  for (;;) {
    for (const Pt p : {Pt{cx + x, cy + y}, Pt{cx - x, cy + y}, Pt{cx + x, cy - y}, Pt{cx - x, cy - y},
                       Pt{cx + y, cy + x}, Pt{cx - y, cy + x}, Pt{cx + y, cy - x}, Pt{cx - y, cy - x}})
      pixel(p.x, p.y);
    // Computed before y and x change, because the formula needs the values of the current point.
    const double next = d < 0 ? d + 2.0 * x + 3 : d + 2.0 * x - 2.0 * y + 5;
    // The test comes after the drawing, so the last point at or just past the diagonal is included
    // and radius 0 still draws its centre.
    if (x >= y) break;
    if (d >= 0) --y;
    d = next;
    ++x;
  }
}

void PlainArc(ImageRecord* img, int cx, int cy, int r, int start, int end, uint16_t c, const RectU16& clip) {
  if (r <= 0) return;
  // Eight blocks of r slots, one block for each eighth of the circle. Fewer than r slots are used
  // for larger radii, so used marks the real points.
  const size_t total = size_t(r) * 8;
  std::vector<Pt> pts(total, Pt{0, 0});
  std::vector<bool> used(total, false);
  double d = 1.0 - r;
  int x = 0, y = r, steps = 0;
  while (x < y && steps < r) {
    // The blocks go counterclockwise on the screen from the right-hand side: block 0 rises from
    // there, block 1 belongs to the part that ends at the top.
    const Pt oct[8] = {{cx + y, cy - x}, {cx + x, cy - y}, {cx - x, cy - y}, {cx - y, cy - x},
                       {cx - y, cy + x}, {cx - x, cy + y}, {cx + x, cy + y}, {cx + y, cy + x}};
    for (int b = 0; b < 8; ++b) {
      pts[size_t(b) * r + steps] = oct[b];
      used[size_t(b) * r + steps] = true;
    }
    const double next = d < 0 ? d + 2.0 * x + 3 : d + 2.0 * x - 2.0 * y + 5;
    if (d >= 0) --y;
    d = next;
    ++x;
    ++steps;
  }
  // The odd blocks were filled starting from an axis, against the direction of travel. Reversing
  // their used part makes the index run around the circle in one direction.
  for (int b = 1; b < 8; b += 2) std::reverse(pts.begin() + ptrdiff_t(b) * r, pts.begin() + ptrdiff_t(b) * r + steps);
  auto nearest = [&](int half) {
    // Angles are in half-degrees and the division is between integers, so 90 and 91 both mean 45
    // degrees.
    const double a = (half / 2) * 3.1415926 / 180.0;
    const int tx = cx + int(std::cos(a) * r), ty = cy - int(std::sin(a) * r);
    int best = -1;
    double bestDist = 0;
    for (size_t i = 0; i < total; ++i) {
      // Only points in the same column or row as the target are considered. On equal distance the
      // earlier index wins.
      if (!used[i] || (pts[i].x != tx && pts[i].y != ty)) continue;
      const double dist = std::hypot(double(pts[i].x - tx), double(pts[i].y - ty));
      if (best < 0 || dist < bestDist) {
        best = int(i);
        bestDist = dist;
      }
    }
    return (best >= 0 && bestDist < 100) ? best : -1;
  };
  const int from = nearest(start), to = nearest(end);
  if (from < 0 || to < 0) return;
  const int last = int(total) - 1;
  int i = from;
  // The end point is not drawn, and equal ends draw nothing. The guard limits the walk to one pass
  // over the slots in case the index never meets the end.
  for (size_t guard = 0; i != to && guard < total; ++guard) {
    const Pt p = pts[size_t(i)];
    // A point at (0, 0) marks an unused slot and is skipped. For arcs the right and bottom edges
    // of the clip are excluded, where lines and circles include them.
    if ((p.x != 0 || p.y != 0) && p.x >= clip.left && p.x < clip.right && p.y >= clip.top && p.y < clip.bottom &&
        p.x >= 0 && p.y >= 0 && p.x < img->width && p.y < img->height)
      Put(img, p.x, p.y, c);
    if (++i >= last) i = 0;
  }
}

// ---- comparison ----

struct Pair {
  ImageRecord* walked;
  ImageRecord* plain;
  Pair(int w, int h) : walked(CreatImage(w, h, 2)), plain(CreatImage(w, h, 2)) {
    // CreatImage is not relied on for cleared pixels, and both images must start equal because
    // Same compares the whole buffers.
    std::memset(walked->cptr, 0, size_t(walked->size));
    std::memset(plain->cptr, 0, size_t(plain->size));
  }
  // A Pair owns its two images, so it is used in place and not copied.
  ~Pair() {
    ReleaseImage(&walked);
    ReleaseImage(&plain);
  }
  bool Same() const { return std::memcmp(walked->cptr, plain->cptr, size_t(walked->size)) == 0; }
  int Count() const {
    int n = 0;
    for (int y = 0; y < walked->height; ++y)
      for (int x = 0; x < walked->width; ++x)
        n += walked->cptr[size_t(y) * walked->stride + size_t(x) * 2] != 0;
    return n;
  }
};

RectU16 RandomClip(std::mt19937& g, int w, int h) {
  // The edges may lie up to 4 pixels past the image, so clips that reach beyond it or miss it
  // occur as well.
  std::uniform_int_distribution<int> cx(0, w + 4), cy(0, h + 4);
  int l = cx(g), r = cx(g), t = cy(g), b = cy(g);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  // About one clip in five is wide open, which leaves the image bounds as the only limit.
  if (g() % 5 == 0) return RectU16{0, 0, 0xFFFF, 0xFFFF};
  return RectU16{uint16_t(l), uint16_t(t), uint16_t(r), uint16_t(b)};
}

TEST(PrimitiveWalks, LinesMatchThePlainWalk) {
  std::mt19937 g(7);
  // near surrounds the 48 x 40 image, while far gives lines whose larger part lies outside. About
  // a quarter of the coordinates are far ones.
  std::uniform_int_distribution<int> near(-30, 70), far(-70000, 70000);
  int drawn = 0;
  for (int k = 0; k < 4000; ++k) {
    Pair p(48, 40);
    const RectU16 clip = RandomClip(g, 48, 40);
    auto pick = [&] { return g() % 4 == 0 ? far(g) : near(g); };
    const int x1 = pick(), y1 = pick(), x2 = pick(), y2 = pick();
    DrawROIPt(p.walked, x1, y1, x2, y2, 0xFFFF, &clip);
    PlainLine(p.plain, x1, y1, x2, y2, 0xFFFF, clip);
    ASSERT_TRUE(p.Same()) << x1 << "," << y1 << " -> " << x2 << "," << y2 << " clip " << clip.left << ","
                          << clip.top << "," << clip.right << "," << clip.bottom;
    drawn += p.Count() > 0;
  }
  EXPECT_GT(drawn, 600);  // the cases do reach the image
}

TEST(PrimitiveWalks, CirclesMatchThePlainWalk) {
  std::mt19937 g(11);
  std::uniform_int_distribution<int> centre(-60, 110), radius(0, 160);
  int drawn = 0;
  for (int k = 0; k < 3000; ++k) {
    Pair p(52, 44);
    const RectU16 clip = RandomClip(g, 52, 44);
    // About one radius in six is drawn from 0 to 5, where the eight mirrored parts overlap or
    // touch.
    const int cx = centre(g), cy = centre(g), r = g() % 6 == 0 ? int(g() % 6) : radius(g);
    DrawCircleOnImage(p.walked, cx, cy, r, 0xFFFF, &clip);
    PlainCircle(p.plain, cx, cy, r, 0xFFFF, clip);
    ASSERT_TRUE(p.Same()) << "centre " << cx << "," << cy << " r " << r;
    drawn += p.Count() > 0;
  }
  EXPECT_GT(drawn, 400);
  // Radii of every size about one centre, unclipped.
  const RectU16 all{0, 0, 0xFFFF, 0xFFFF};
  // From the centre no pixel is farther than about 42.4, so well beyond that radius both images
  // have to stay blank.
  for (int r = 0; r < 400; ++r) {
    Pair p(60, 60);
    DrawCircleOnImage(p.walked, 30, 30, r, 0xFFFF, &all);
    PlainCircle(p.plain, 30, 30, r, 0xFFFF, all);
    ASSERT_TRUE(p.Same()) << "r " << r;
  }
}

TEST(PrimitiveWalks, ArcsMatchThePlainWalk) {
  std::mt19937 g(13);
  // Up to 1600 half-degrees is 800 degrees, so angles beyond a full turn are included. The radius
  // starts at 1 because the plain arc draws nothing for 0.
  std::uniform_int_distribution<int> centre(-40, 90), radius(1, 120), angle(0, 1600);
  int drawn = 0;
  for (int k = 0; k < 3000; ++k) {
    Pair p(50, 42);
    const RectU16 clip = RandomClip(g, 50, 42);
    const int cx = centre(g), cy = centre(g), r = g() % 8 == 0 ? 1 + int(g() % 4) : radius(g);
    const int a0 = angle(g), a1 = angle(g);
    DrawArcOnImage(p.walked, cx, cy, r, a0, a1, 0xFFFF, &clip);
    PlainArc(p.plain, cx, cy, r, a0, a1, 0xFFFF, clip);
    ASSERT_TRUE(p.Same()) << "centre " << cx << "," << cy << " r " << r << " angles " << a0 << "," << a1;
    drawn += p.Count() > 0;
  }
  EXPECT_GT(drawn, 300);
}

TEST(PrimitiveWalks, LargeRadiiMatchThePlainWalk) {
  // Centres placed so that the circle's edge crosses the image at a random angle.
  std::mt19937 g(17);
  std::uniform_int_distribution<int> radius(1000, 65535), angle(0, 719);
  // A plain arc at radius 65535 fills a table of 524280 slots, so this test makes do with few
  // cases.
  for (int k = 0; k < 40; ++k) {
    const int r = radius(g), a0 = angle(g), a1 = angle(g);
    const double t = angle(g) * 3.1415926 / 360.0;
    // Puts the circle's point at angle t on the image centre (25, 20). At 90 degrees the centre
    // lies r rows below, since y grows downward.
    const int cx = 25 - int(r * std::cos(t)), cy = 20 + int(r * std::sin(t));
    const RectU16 clip = RandomClip(g, 50, 40);
    Pair c(50, 40), a(50, 40);
    DrawCircleOnImage(c.walked, cx, cy, r, 0xFFFF, &clip);
    PlainCircle(c.plain, cx, cy, r, 0xFFFF, clip);
    ASSERT_TRUE(c.Same()) << "centre " << cx << "," << cy << " r " << r;
    DrawArcOnImage(a.walked, cx, cy, r, a0, a1, 0xFFFF, &clip);
    PlainArc(a.plain, cx, cy, r, a0, a1, 0xFFFF, clip);
    ASSERT_TRUE(a.Same()) << "centre " << cx << "," << cy << " r " << r << " angles " << a0 << "," << a1;
  }
}

TEST(PrimitiveWalks, HugeShapesDrawOnlyWhatCrossesTheClip) {
  // The host's largest values: radius 65535 about a centre that puts the edge across the clip.
  const RectU16 clip{100, 100, 199, 199};
  Pair p(320, 240);
  // The topmost point lands on row 120. Fifty columns to the side the circle has dropped only
  // about 2500 / 131070, or 0.02 of a row.
  DrawCircleOnImage(p.walked, 150, 120 + 65535, 65535, 0xFFFF, &clip);
  // The top of the circle runs across the clip 20 pixels below its top edge, nearly level.
  for (int x = 100; x <= 199; ++x) {
    int n = 0, row = -1;
    for (int y = 0; y < 240; ++y)
      if (p.walked->cptr[size_t(y) * p.walked->stride + size_t(x) * 2]) {
        ++n;
        row = y;
      }
    // One pixel in each column shows that the walk leaves no gaps and draws nothing else above or
    // below.
    ASSERT_EQ(n, 1) << x;
    EXPECT_GE(row, 120);
    EXPECT_LE(row, 121);
  }
  // Columns 100 to 199 give 100 pixels, so the total also rules out any pixel outside the clip.
  EXPECT_EQ(p.Count(), 100);
  // The same for an arc over the top half: half-degrees 0 .. 360.
  Pair a(320, 240);
  DrawArcOnImage(a.walked, 150, 120 + 65535, 65535, 0, 360, 0xFFFF, &clip);
  EXPECT_EQ(a.Count(), 99);  // right edge of the clip excluded
}

}  // namespace

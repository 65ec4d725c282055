/*
 * Checks the blits, copies, conversions, scaling and drawing primitives on small images held in
 * memory. A test builds its source and destination, runs one operation, then reads pixels back and
 * compares them with values worked out apart from the library, either by a small model that maps a
 * destination pixel back to its source or by a table of cases. Both drawn pixels and the ones that
 * must stay as they were are compared, so a write outside the clip shows up as a changed
 * background. Refusals are pinned through return values, empty rectangles and the console text
 * caught while a ConsoleCapture is alive.
 */
#include "emulator/render/draw/ImageOps.h"
#include "tests/support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Owns one image for the length of a scope, so a failed ASSERT that returns early still releases
// it. The implicit copy would give one record two owners, so hand the raw img to functions and
// keep the holder where it is.
struct ImageHolder {
  ImageRecord* img;
  explicit ImageHolder(ImageRecord* i) : img(i) {}
  ~ImageHolder() { ReleaseImage(&img); }
  ImageRecord* operator->() const { return img; }
};

// Reads one 2-byte pixel, low byte first. Rows are stepped by stride, not by width * 2, since rows
// may carry padding. There is no bounds check: x and y must lie inside the image.
uint16_t Get565(const ImageRecord* img, int x, int y) {
  const uint8_t* p = img->cptr + y * img->stride + x * 2;
  return uint16_t(p[0] | p[1] << 8);
}
void Put565(ImageRecord* img, int x, int y, uint16_t v) {
  uint8_t* p = img->cptr + y * img->stride + x * 2;
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
// Makes a destination of one colour, which the caller must release, usually by wrapping it in an
// ImageHolder.
ImageRecord* Screen(int w, int h, uint16_t fill) {
  ImageRecord* img = CreatImage(w, h, 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Put565(img, x, y, fill);
  return img;
}

// Differs from the source values 0x0101 to 0x0203 and from the key, so an untouched pixel cannot
// be mistaken for a drawn one.
constexpr uint16_t kBack = 0x1111;
constexpr uint16_t kKey = 0xF81F;

// A 3 x 2 source of each form the blitter takes, with row padding filled with 0xEE so that a copy
// of the padding shows. Source pixel (c, r) has value 0x0100 * (r + 1) + c + 1 except (1, 0),
// which is transparent: the key, or alpha 0.
enum class Form { kPlain, kKeyed, kKeyedOpaque, kAlpha565, kBgra };
ImageRecord* Source(Form f) {
  // The two alpha forms are told apart by pixel size alone: 3 bytes are a 565 word plus alpha, 4
  // bytes are blue, green, red and alpha.
  const int nch = f == Form::kAlpha565 ? 3 : f == Form::kBgra ? 4 : 2;
  ImageRecord* s = CreatImage(3, 2, nch);
  std::memset(s->cptr, 0xEE, size_t(s->size));
  // Both keyed forms hold the same bytes. What separates them is the last argument of the blit: 1
  // draws key pixels like others, 0 skips them.
  if (f == Form::kKeyed || f == Form::kKeyedOpaque) {
    s->kind = kImageKeyed;
    s->key = kKey;
  }
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      // The hole sits in the middle of the top row, so a source read with columns or rows shifted
      // puts it in the wrong place and is noticed.
      const bool hole = r == 0 && c == 1;
      const uint16_t v = uint16_t(0x0100 * (r + 1) + c + 1);
      uint8_t* p = s->cptr + r * s->stride + c * nch;
      switch (f) {
        // Stored in screen order, low byte first. This form has no transparency, so the hole
        // position carries its ordinary value 0x0102.
        case Form::kPlain:
          p[0] = uint8_t(v);
          p[1] = uint8_t(v >> 8);
          break;
        case Form::kKeyed:
        case Form::kKeyedOpaque: {
          const uint16_t k = hole ? kKey : v;
          p[0] = uint8_t(k >> 8);  // high byte first
          p[1] = uint8_t(k);
          break;
        }
        // High byte first, the reverse of the screen, so the blit has to swap. The hole keeps its
        // colour 0x0102 and has only its alpha at 0; a blit that ignored alpha would show that
        // colour.
        case Form::kAlpha565:
          p[0] = uint8_t(v >> 8);
          p[1] = uint8_t(v);
          p[2] = hole ? 0 : 255;
          break;
        case Form::kBgra: {
          // Channels whose packing gives v back: red 0x00, green from v, blue from v.
          const uint16_t g6 = (v >> 5) & 0x3F, b5 = v & 0x1F, r5 = v >> 11;
          // Each field goes to the top bits of its byte, so dropping the low bits restores it. For
          // v = 0x0203, b5 is 3, g6 is 16 and r5 is 0, giving bytes 0x18, 0x40, 0x00; packed
          // again, 16 << 5 | 3 is 0x0203.
          p[0] = uint8_t(b5 << 3);
          p[1] = uint8_t(g6 << 2);
          p[2] = uint8_t(r5 << 3);
          p[3] = hole ? 0 : 255;
          break;
        }
      }
    }
  return s;
}

// What a correct blit leaves at one destination pixel.
uint16_t Expected(Form f, int c, int r) {
  // Must use the same hole and value formula as Source; change both together or the comparison
  // loses its meaning.
  const bool hole = r == 0 && c == 1;
  const uint16_t v = uint16_t(0x0100 * (r + 1) + c + 1);
  if (!hole) return v;
  if (f == Form::kPlain) return v;
  if (f == Form::kKeyedOpaque) return kKey;
  return kBack;
}

// One position of the source over the destination. The source rectangle may start before the image
// or reach past it, and the blit has to cut it on both sides.
struct Placement {
  const char* name;
  int dx, dy;              // destination of source rectangle's top-left
  int sx, sy, w, h;        // source rectangle
};

TEST(Blit, EveryEdgeCornerAndFullyOutsideForEachForm) {
  const int W = 8, H = 6;
  const Placement cases[] = {
      {"inside", 2, 2, 0, 0, 3, 2},          {"left partly", -1, 2, 0, 0, 3, 2},
      {"right partly", 6, 2, 0, 0, 3, 2},    {"top partly", 2, -1, 0, 0, 3, 2},
      {"bottom partly", 2, 5, 0, 0, 3, 2},   {"top-left corner", -2, -1, 0, 0, 3, 2},
      {"top-right corner", 7, -1, 0, 0, 3, 2}, {"bottom-left corner", -1, 5, 0, 0, 3, 2},
      {"bottom-right corner", 6, 4, 0, 0, 3, 2}, {"flush bottom-right", 5, 4, 0, 0, 3, 2},
      {"outside left", -3, 2, 0, 0, 3, 2},   {"outside right", 8, 2, 0, 0, 3, 2},
      {"outside above", 2, -2, 0, 0, 3, 2},  {"outside below", 2, 6, 0, 0, 3, 2},
      {"far outside", -2000000000, 2000000000, 0, 0, 3, 2},
      {"source rect inside", 1, 1, 1, 0, 2, 2}, {"source rect past source", 1, 1, 1, 1, 9, 9},
      {"source rect before source", 1, 1, -1, -1, 3, 3}, {"empty source rect", 1, 1, 0, 0, 0, 2},
  };
  const Form forms[] = {Form::kPlain, Form::kKeyed, Form::kKeyedOpaque, Form::kAlpha565, Form::kBgra};
  for (Form f : forms) {
    ImageHolder src(Source(f));
    for (const Placement& p : cases) {
      SCOPED_TRACE(std::string(p.name) + " form " + std::to_string(int(f)));
      ImageHolder dst(Screen(W, H, kBack));
      // The flag is 1 just for the opaque form, which makes the hole come out as kKey instead of
      // the background.
      const RectU16 drawn = BlitImageRect(dst.img, p.dx, p.dy, src.img, p.sx, p.sy, p.w, p.h,
                                          f == Form::kKeyedOpaque ? 1 : 0);
      // Starts inverted, so that maxX still being -1 after the loops means no pixel was covered.
      int minX = W, minY = H, maxX = -1, maxY = -1;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          // Maps a destination pixel back to its source pixel. With "source rect before source",
          // dx = 1 and sx = -1, so x = 2 gives c = 0: source column 0 lands one pixel right of dx.
          // The 64-bit sums keep the model from overflowing on far placements.
          const int64_t c = int64_t(x) - p.dx + p.sx, r = int64_t(y) - p.dy + p.sy;
          const bool covered = c >= p.sx && c < int64_t(p.sx) + p.w && r >= p.sy && r < int64_t(p.sy) + p.h &&
                               c >= 0 && c < 3 && r >= 0 && r < 2;
          EXPECT_EQ(Get565(dst.img, x, y), covered ? Expected(f, int(c), int(r)) : kBack) << x << "," << y;
          // Holes count as covered, so the returned rectangle is the clipped area and not the set
          // of changed pixels. In "bottom-left corner" the pixel (0, 5) is the hole, yet
          // drawn.left must still be 0.
          if (covered) {
            minX = std::min(minX, x), minY = std::min(minY, y);
            maxX = std::max(maxX, x), maxY = std::max(maxY, y);
          }
        }
      if (maxX < 0) {
        // An empty result needs only one side of zero length; its position is left open.
        EXPECT_TRUE(drawn.right == drawn.left || drawn.bottom == drawn.top);
      } else {
        EXPECT_EQ(drawn.left, minX);
        EXPECT_EQ(drawn.top, minY);
        // Right and bottom are exclusive, hence one more than the last covered pixel.
        EXPECT_EQ(drawn.right, maxX + 1);
        EXPECT_EQ(drawn.bottom, maxY + 1);
      }
    }
  }
}

// White at alpha 128 over black scales the channel maxima 31, 63 and 31 to 15, 31 and 15 with the
// fraction dropped, which packs to 0x7BEF. Rounding up would give 0x8410 and fail.
TEST(Blit, AlphaBlendsHalfwayAndFullAlphaPacks) {
  struct Case {
    const char* name;
    int nch;
    uint8_t px[4];
    uint16_t under, want;
  } cases[] = {
      {"565 white at 128 over black", 3, {0xFF, 0xFF, 128}, 0x0000, 0x7BEF},
      {"bgra white at 128 over black", 4, {0xFF, 0xFF, 0xFF, 128}, 0x0000, 0x7BEF},
      {"bgra magenta at 255", 4, {0xFF, 0x00, 0xFF, 255}, 0x1234, 0xF81F},
      {"565 at 255 swaps into screen order", 3, {0xAB, 0xCD, 255}, 0x0000, 0xABCD},
      {"565 at 0 leaves the screen", 3, {0xAB, 0xCD, 0}, 0x5555, 0x5555},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageHolder src(CreatImage(1, 1, c.nch));
    std::memcpy(src->cptr, c.px, size_t(c.nch));
    ImageHolder dst(Screen(2, 2, c.under));
    BlitImage(dst.img, src.img, 1, 1, 0);
    EXPECT_EQ(Get565(dst.img, 1, 1), c.want);
    // A one-pixel source must leave the diagonal neighbour alone.
    EXPECT_EQ(Get565(dst.img, 0, 0), c.under);
  }
}

TEST(Blit, RefusesImagesItCannotAddress) {
  ImageHolder dst(Screen(4, 4, kBack));
  ImageHolder glyph(CreatImage(2, 2, 1));
  ImageHolder wide(CreatImage(2, 2, 3));
  // A shallow copy that shares the pixels of glyph. It stays a plain record outside any holder,
  // because glyph already releases that memory.
  ImageRecord broken = *glyph.img;
  broken.nchannels = 2;  // stride and size no longer cover the rows
  // Two pixels of 2 bytes need 4 bytes in a row, so a stride of 2 contradicts the width and must
  // be refused before any pixel is read.
  broken.stride = 2;
  const ImageRecord* bad[] = {nullptr, glyph.img, &broken};
  for (const ImageRecord* s : bad) {
    const RectU16 r = BlitImage(dst.img, s, 0, 0, 1);
    EXPECT_EQ(r.right, r.left);
  }
  // The destination must be a 2-byte screen image.
  const RectU16 r = BlitImage(wide.img, dst.img, 0, 0, 1);
  EXPECT_EQ(r.right, r.left);
  // Covers the three refused sources as well as the last call, in which dst served as the source.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Get565(dst.img, x, y), kBack);
}

TEST(CopyImageRect, ClipsToBothImages) {
  struct Case {
    const char* name;
    int dx, dy, sx, sy, w, h;
    RectU16 want;
  } cases[] = {
      {"whole", 0, 0, 0, 0, 4, 3, {0, 0, 4, 3}},
      {"into right edge", 3, 1, 0, 0, 4, 3, {3, 1, 5, 3}},
      {"from past the source", 0, 0, 2, 1, 9, 9, {0, 0, 2, 2}},
      {"negative destination", -2, -1, 0, 0, 4, 3, {0, 0, 2, 2}},
      {"outside", 5, 0, 0, 0, 4, 3, {0, 0, 0, 0}},
  };
  ImageHolder src(CreatImage(4, 3, 2));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) Put565(src.img, x, y, uint16_t(0x100 * y + x + 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageHolder dst(Screen(5, 3, kBack));
    const RectU16 r = CopyImageRect(dst.img, c.dx, c.dy, src.img, c.sx, c.sy, c.w, c.h);
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.right, c.want.right);
    EXPECT_EQ(r.bottom, c.want.bottom);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        // The inverse of the copy's offset. For "negative destination", dx = -2 and dy = -1, so
        // (0, 0) must show source pixel (2, 1), whose value is 0x0103.
        const int sx = x - c.dx + c.sx, sy = y - c.dy + c.sy;
        EXPECT_EQ(Get565(dst.img, x, y), in ? uint16_t(0x100 * sy + sx + 1) : kBack) << x << "," << y;
      }
  }
  // Pixel sizes of 3 and 2 bytes do not match, and a copy does not convert: the result must be
  // empty.
  ImageHolder other(CreatImage(4, 3, 3));
  const RectU16 r = CopyImageRect(other.img, 0, 0, src.img, 0, 0, 4, 3);
  EXPECT_EQ(r.right, r.left);
}

TEST(Convert, PixelsAndRefusals) {
  ImageHolder bgr(CreatImage(2, 1, 3));
  // Bytes run blue, green, red. The first pixel is full blue and red, so it packs to 0xF81F and is
  // stored as 0x1F, 0xF8.
  const uint8_t px[6] = {0xFF, 0x00, 0xFF, 0x10, 0x84, 0x21};
  std::memcpy(bgr->cptr, px, 6);
  ImageHolder out(CreatImage(2, 1, 2));
  EXPECT_EQ(Conver24to16(out.img, bgr.img), 1);
  EXPECT_EQ(out->cptr[0], 0x1F);
  EXPECT_EQ(out->cptr[1], 0xF8);
  EXPECT_EQ(Get565(out.img, 1, 0), PackRgb565(0x21, 0x84, 0x10));

  ImageHolder bgra(CreatImage(1, 1, 4));
  // The alpha of 0 must not matter: the conversion drops the fourth byte instead of blending with
  // it.
  const uint8_t q[4] = {0x08, 0xFC, 0x80, 0x00};
  std::memcpy(bgra->cptr, q, 4);
  ImageHolder one(CreatImage(1, 1, 2));
  EXPECT_EQ(Conver32to16(one.img, bgra.img), 1);
  EXPECT_EQ(Get565(one.img, 0, 0), PackRgb565(0x80, 0xFC, 0x08));

  ImageHolder small(CreatImage(1, 1, 2));
  ImageHolder wrongDst(CreatImage(2, 1, 1));
  struct Case {
    const char* name;
    ImageRecord* dst;
    const ImageRecord* src;
    bool thirtyTwo;
    const char* message;
  } cases[] = {
      {"no source", out.img, nullptr, false, "Conver24to16 srcImg is error!!"},
      {"source of 4 bytes", out.img, bgra.img, false, "Conver24to16 srcImg is error!!"},
      {"no destination", nullptr, bgr.img, false, "Conver24to16 dstImg malloc fail!!"},
      {"other size", small.img, bgr.img, false, "Conver24to16 dstImg not equa srcImg fail!!"},
      {"1-byte destination", wrongDst.img, bgr.img, false, "Conver24to16 dstImg not equa srcImg fail!!"},
      {"32: source of 3 bytes", one.img, bgr.img, true, "Conver32to16 srcImg is error!!"},
      {"32: other size", out.img, bgra.img, true, "Conver32to16 dstImg not equa srcImg fail!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case, so the text compared is that of a single call. The messages
    // carry no line end here, unlike those of the drawing functions.
    ConsoleCapture console;
    const int r = c.thirtyTwo ? Conver32to16(c.dst, c.src) : Conver24to16(c.dst, c.src);
    EXPECT_EQ(console.Text(), c.message);
    EXPECT_EQ(r, 0);
  }
}

TEST(Scale, BilinearTwoToFourAndSameSize) {
  ImageHolder src(CreatImage(2, 2, 1));
  src->cptr[0] = 0;
  src->cptr[1] = 100;
  src->cptr[src->stride] = 200;
  src->cptr[src->stride + 1] = 50;
  ImageHolder dst(CreatImage(4, 4, 1));
  ASSERT_EQ(ScaleImageBilinear(dst.img, src.img), dst.img);
  // Going from 2 to 4 columns, column j samples the source at j / 2: 0, 0.5, 1 and 1.5. The last
  // would need a source column 2, so it repeats column 1 and stays at 100.
  const int row0[4] = {0, 50, 100, 100};  // last column takes x1 = x0
  const int col0[4] = {0, 100, 200, 200};
  for (int j = 0; j < 4; ++j) EXPECT_EQ(dst->cptr[j], row0[j]) << j;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dst->cptr[i * dst->stride], col0[i]) << i;
  // Samples the source at (0.5, 0.5), the mean of all four pixels: 350 / 4 is 87 with the fraction
  // dropped.
  EXPECT_EQ(dst->cptr[dst->stride + 1], (0 + 100 + 200 + 50) / 4);

  // 4-byte pixels keep the destination's fourth byte.
  ImageHolder s4(CreatImage(1, 1, 4));
  std::memset(s4->cptr, 0x40, 4);
  ImageHolder d4(CreatImage(2, 1, 4));
  // A marker unlike the source's 0x40, so bytes 3 and 7, the fourth bytes of the two pixels, show
  // whether they were written.
  std::memset(d4->cptr, 0x99, size_t(d4->size));
  ScaleImageBilinear(d4.img, s4.img);
  EXPECT_EQ(d4->cptr[0], 0x40);
  EXPECT_EQ(d4->cptr[3], 0x99);
  EXPECT_EQ(d4->cptr[7], 0x99);

  // Same size copies rows even when the strides differ.
  ImageHolder odd(CreatImagePacked(3, 2, 2));
  for (int k = 0; k < odd->size; ++k) odd->cptr[k] = uint8_t(k + 1);
  ImageHolder padded(CreatImage(3, 2, 2));
  ScaleImageBilinear(padded.img, odd.img);
  // The second row begins at byte 6 in the packed image but at stride in the padded one, so a
  // single copy of the whole buffer could not satisfy this.
  EXPECT_EQ(std::memcmp(padded->cptr + padded->stride, odd->cptr + 6, 6), 0);

  ConsoleCapture console;
  // Pixel sizes of 1 and 4 bytes cannot be mixed. Only the presence of a message is checked, not
  // its wording.
  EXPECT_EQ(ScaleImageBilinear(dst.img, d4.img), nullptr);
  EXPECT_EQ(ScaleImageBilinear(nullptr, src.img), nullptr);
  EXPECT_FALSE(console.Text().empty());
}

// Pixels of a 2-byte image that differ from the fill, as "x,y" texts.
std::vector<std::string> Marked(const ImageRecord* img, uint16_t fill) {
  // Lists pixels row by row from the left, an order the expected lists must follow. A pixel drawn
  // in the fill colour itself would go unseen.
  std::vector<std::string> out;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x)
      if (Get565(img, x, y) != fill) out.push_back(std::to_string(x) + "," + std::to_string(y));
  return out;
}

TEST(Primitives, LinesPixelsAndRectangles) {
  const RectU16 all{0, 0, 0xFFFF, 0xFFFF};
  ImageHolder img(Screen(20, 12, 0));
  // A line whose ends coincide has no pixel left once its start is omitted, and returns 0.
  EXPECT_EQ(DrawROIPt(img.img, 5, 5, 5, 5, 0xFFFF, &all), 0);
  EXPECT_TRUE(Marked(img.img, 0).empty());

  EXPECT_EQ(DrawROIPt(img.img, 0, 10, 10, 10, 0xFFFF, &all), 1);
  std::vector<std::string> want;
  // Begins at 1 because a line leaves out its starting pixel, here (0, 10), and plots its end.
  for (int x = 1; x <= 10; ++x) want.push_back(std::to_string(x) + ",10");
  EXPECT_EQ(Marked(img.img, 0), want);

  ImageHolder row0(Screen(20, 12, 0));
  DrawROIPt(row0.img, 2, 0, 15, 0, 0xFFFF, &all);
  EXPECT_TRUE(Marked(row0.img, 0).empty());

  // A line far beyond the image and the clip only touches pixels inside both.
  ImageHolder far(Screen(20, 12, 0));
  const RectU16 clip{3, 0, 8, 11};
  EXPECT_EQ(DrawROIPt(far.img, -5000, 4, 5000, 4, 0xFFFF, &clip), 1);
  want.clear();
  // Column 8 equals clip.right and is still drawn: lines treat the right edge of the clip as
  // inside, whereas fills and arcs leave it out.
  for (int x = 3; x <= 8; ++x) want.push_back(std::to_string(x) + ",4");
  EXPECT_EQ(Marked(far.img, 0), want);

  // A diagonal: the start is not plotted, the end is.
  ImageHolder diag(Screen(20, 12, 0));
  DrawROIPt(diag.img, 1, 1, 4, 4, 0xFFFF, &all);
  EXPECT_EQ(Marked(diag.img, 0), (std::vector<std::string>{"2,2", "3,3", "4,4"}));

  struct PixelCase {
    int nch, x, y;
    uint32_t colour;
    int result;
    // Expected bytes in memory. Sizes 1, 2 and 4 take the low bytes of the colour lowest first,
    // while 3-byte pixels take them highest first: 0x11223344 becomes 0x22, 0x33, 0x44.
    uint8_t bytes[4];
  } pixels[] = {
      {1, 1, 1, 0x11223344, 1, {0x44}},
      {2, 1, 1, 0x11223344, 1, {0x44, 0x33}},
      {3, 1, 1, 0x11223344, 1, {0x22, 0x33, 0x44}},
      {4, 1, 1, 0x11223344, 1, {0x44, 0x33, 0x22, 0x11}},
      {2, 2, 1, 0x1234, 0, {}},   // column 2 of a 2-wide image
      {2, -1, 0, 0x1234, 0, {}},
      {2, 1, 5, 0x1234, 0, {}},   // below the clip
  };
  // The pixel (1, 1) has to be drawn although right and bottom are 1, so single pixels also count
  // those two edges as inside.
  const RectU16 pclip{0, 0, 1, 1};
  for (const PixelCase& c : pixels) {
    ImageHolder p(CreatImage(2, 2, c.nch));
    EXPECT_EQ(DrawPixelOnImg(p.img, c.x, c.y, c.colour, &pclip), c.result);
    if (c.result) {
      // One row down and one pixel in is the address of (1, 1), the position used by the cases
      // that succeed.
      EXPECT_EQ(std::memcmp(p->cptr + p->stride + c.nch, c.bytes, size_t(c.nch)), 0);
    }
  }
  ConsoleCapture console;
  EXPECT_EQ(DrawPixelOnImg(nullptr, 0, 0, 1, &all), 0);
  EXPECT_EQ(console.Text(), "DrawPixelOnImg src image is NULL\r\n");

  struct RectCase {
    const char* name;
    int x1, y1, x2, y2, result;
    // Corners (2, 2) and (6, 5) span 5 x 4 pixels, so the outline has 2 * (5 + 4) - 4 = 14, each
    // corner counted once. With zero height just the top side appears, 4 pixels since its start is
    // omitted.
    size_t marked;
    const char* message;
  } rects[] = {
      {"outline", 2, 2, 6, 5, 1, 14, ""},
      {"zero width", 2, 2, 2, 5, 0, 0, "DrawRectOnImage src image is NULL\r\n"},
      {"zero height draws its top side", 2, 2, 6, 2, 0, 4, "DrawRectOnImage src image is NULL\r\n"},
  };
  for (const RectCase& c : rects) {
    SCOPED_TRACE(c.name);
    ImageHolder r(Screen(20, 12, 0));
    // Must not see what the outer capture already holds: the outline case expects an empty text.
    ConsoleCapture console;
    EXPECT_EQ(DrawRectOnImage(r.img, c.x1, c.y1, c.x2, c.y2, 0xFFFF, &all), c.result);
    EXPECT_EQ(console.Text(), c.message);
    EXPECT_EQ(Marked(r.img, 0).size(), c.marked);
  }
}

TEST(Primitives, FillAndVerticalLineClipToClipAndImage) {
  struct FillCase {
    const char* name;
    int x1, y1, x2, y2;
    RectU16 clip;
    RectU16 want;  // filled area, right and bottom exclusive
  } fills[] = {
      {"inside", 1, 1, 4, 3, {0, 0, 100, 100}, {1, 1, 4, 3}},
      {"narrowed by the clip", 0, 0, 10, 10, {2, 1, 5, 4}, {2, 1, 5, 4}},
      {"clip and rectangle past the image", -5, -5, 50, 50, {0, 0, 60000, 60000}, {0, 0, 8, 6}},
      {"inverted", 5, 5, 2, 2, {0, 0, 100, 100}, {0, 0, 0, 0}},
  };
  for (const FillCase& c : fills) {
    SCOPED_TRACE(c.name);
    ImageHolder img(Screen(8, 6, 0));
    FillRectOnImage(img.img, c.x1, c.y1, c.x2, c.y2, 0xABCD, &c.clip);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        // Fills exclude the right and bottom of both rectangle and clip: a clip of {2, 1, 5, 4}
        // paints columns 2 to 4 and rows 1 to 3.
        const bool in = x >= c.want.left && x < c.want.right && y >= c.want.top && y < c.want.bottom;
        EXPECT_EQ(Get565(img.img, x, y), in ? 0xABCD : 0) << x << "," << y;
      }
  }

  struct VCase {
    const char* name;
    int x, y1, y2;
    RectU16 clip;
    // The result is the number of pixels drawn, to - from, with row "to" excluded: y 1 to 4 draws
    // rows 1, 2 and 3 and returns 3. Lines cut away entirely return 0.
    int result, from, to;
  } lines[] = {
      {"inside", 2, 1, 4, {0, 0, 7, 5}, 3, 1, 4},
      {"y1 raised to the clip top", 2, 0, 4, {0, 2, 7, 5}, 2, 2, 4},
      {"y2 lowered to the clip bottom", 2, 1, 6, {0, 0, 7, 3}, 2, 1, 3},
      {"x right of the clip", 8, 1, 4, {0, 0, 7, 5}, 0, 0, 0},
      {"clip past the image", 3, -4, 90, {0, 0, 600, 600}, 6, 0, 6},
      {"column past the image", 9, 0, 3, {0, 0, 600, 600}, 0, 0, 0},
  };
  for (const VCase& c : lines) {
    SCOPED_TRACE(c.name);
    ImageHolder img(Screen(8, 6, 0));
    EXPECT_EQ(DrawVLineOnImage(img.img, c.x, c.y1, c.y2, 0x1234, &c.clip), c.result);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Get565(img.img, x, y), x == c.x && y >= c.from && y < c.to ? 0x1234 : 0) << x << "," << y;
  }
}

TEST(Primitives, CircleAndArc) {
  const RectU16 all{0, 0, 0xFFFF, 0xFFFF};
  ImageHolder dot(Screen(5, 5, 0));
  // Radius 0 is valid and draws the centre alone.
  EXPECT_EQ(DrawCircleOnImage(dot.img, 2, 2, 0, 0x00FF, &all), 1);
  EXPECT_EQ(Marked(dot.img, 0), (std::vector<std::string>{"2,2"}));

  ImageHolder ring(Screen(21, 21, 0));
  DrawCircleOnImage(ring.img, 10, 10, 5, 0x00FF, &all);
  for (const char* p : {"15,10", "5,10", "10,5", "10,15"})
    EXPECT_NE(std::find(Marked(ring.img, 0).begin(), Marked(ring.img, 0).end(), std::string(p)),
              Marked(ring.img, 0).end())
        << p;
  // Circles and arcs around a corner, far larger than the image: only the image is written.
  ImageHolder corner(Screen(6, 6, 0));
  EXPECT_EQ(DrawCircleOnImage(corner.img, 0, 0, 3, 0x00FF, &all), 1);
  // No point at radius 3000 falls inside the 6 x 6 image, yet the call returns 1: being clipped
  // away entirely is not a failure.
  EXPECT_EQ(DrawArcOnImage(corner.img, 3, 3, 3000, 0, 719, 0x00FF, &all), 1);
  EXPECT_EQ(DrawArcOnImage(corner.img, -2, 9, 5, 0, 540, 0x00FF, &all), 1);

  // Half-degrees 0 .. 180: the upper right quarter, from right of the centre to (but not with) the top.
  ImageHolder arc(Screen(21, 21, 0));
  EXPECT_EQ(DrawArcOnImage(arc.img, 10, 10, 6, 0, 180, 0x00FF, &all), 1);
  const std::vector<std::string> marked = Marked(arc.img, 0);
  ASSERT_FALSE(marked.empty());
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x)
      if (Get565(arc.img, x, y)) {
        EXPECT_TRUE(x >= 10 && y <= 10) << x << "," << y;
      }
  // The start angle lies at 10 + 6 = 16 on the centre row and is drawn; the end angle lies at row
  // 10 - 6 = 4 and is not. Growing angles therefore run counterclockwise on the screen.
  EXPECT_EQ(Get565(arc.img, 16, 10), 0x00FF);
  EXPECT_EQ(Get565(arc.img, 10, 4), 0);
  ImageHolder ringArc(Screen(21, 21, 0));
  DrawCircleOnImage(ringArc.img, 10, 10, 6, 0x00FF, &all);
  for (const std::string& p : marked)  // every arc point lies on the circle
    EXPECT_NE(std::find(Marked(ringArc.img, 0).begin(), Marked(ringArc.img, 0).end(), p),
              Marked(ringArc.img, 0).end())
        << p;

  // The arc's clip excludes its right and bottom edges.
  ImageHolder clipped(Screen(21, 21, 0));
  // The right edge of 16 is exactly the column of the arc's first point, which the unclipped arc
  // above did draw.
  const RectU16 left{0, 0, 16, 21};
  DrawArcOnImage(clipped.img, 10, 10, 6, 0, 180, 0x00FF, &left);
  EXPECT_EQ(Get565(clipped.img, 16, 10), 0);

  ConsoleCapture console;
  EXPECT_EQ(DrawCircleOnImage(nullptr, 1, 1, 1, 1, &all), 0);
  EXPECT_EQ(DrawArcOnImage(nullptr, 1, 1, 1, 0, 10, 1, &all), 0);
  // The capture gathers both calls, and circle and arc report a null image with the same text, so
  // it appears twice.
  EXPECT_EQ(console.Text(), "DrawROIPt src image is NULL\r\nDrawROIPt src image is NULL\r\n");
}

}  // namespace

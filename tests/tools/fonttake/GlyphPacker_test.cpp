/*
 * Packs small glyphs and compares the result with bytes written out by hand, then unpacks those
 * bytes to recover the pixels and packs the same glyph again from inverted gray. One table of
 * cases drives all three checks. A second test covers full glyphs, the largest size and the
 * arguments that are refused.
 */
#include "tools/fonttake/GlyphPacker.h"

#include <gtest/gtest.h>

using fonttake::PackGlyph;

namespace {

struct PackCase {
  const char* what;
  int width, height;
  std::vector<uint8_t> pixels;  // width x height
  std::vector<uint8_t> data;    // masks, groups, values
  // Height plus the number of 8-column groups that hold ink; with no ink it equals the data size.
  int valueOffset;
};

// Each pair is a row-major index and its value, so 8 + 3 at width 8 is column 3 of row 1. Indexes
// are not checked against w * h.
std::vector<uint8_t> Pixels(int w, int h, std::initializer_list<std::pair<int, uint8_t>> inked) {
  std::vector<uint8_t> p(size_t(w) * h, 0);
  for (auto [at, v] : inked) p[size_t(at)] = v;
  return p;
}

}  // namespace

TEST(GlyphPacker, BitLayout) {
  // Masks run from the high bit down. Column 9 lies in group 1, so its row mask is 0x40; it is
  // column 1 of that group, so the group mask is 0x40 too, and 200 follows.
  const PackCase cases[] = {
      {"one pixel at column 9 of row 0", 16, 2, Pixels(16, 2, {{9, 200}}),
       {0x40, 0x00, 0x40, 200}, 3},
      {"no ink", 8, 3, Pixels(8, 3, {}), {0, 0, 0}, 3},
      {"columns 0 and 7, then 3", 8, 2, Pixels(8, 2, {{0, 1}, {7, 255}, {8 + 3, 9}}),
       {0x80, 0x80, 0x81, 0x10, 1, 255, 9}, 4},
      {"width 10: group 1 holds columns 8 and 9", 10, 1, Pixels(10, 1, {{8, 5}, {9, 6}, {2, 7}}),
       {0xC0, 0x20, 0xC0, 7, 5, 6}, 3},
      {"width 64: last group", 64, 1, Pixels(64, 1, {{63, 42}}), {0x01, 0x01, 42}, 2},
  };
  for (const PackCase& c : cases) {
    auto g = PackGlyph(8, 0x1234, c.width, c.height, c.pixels.data());
    ASSERT_TRUE(g) << c.what;
    EXPECT_EQ(g->data, c.data) << c.what;
    EXPECT_EQ(g->dataSize, c.data.size()) << c.what;
    EXPECT_EQ(g->valueOffset, c.valueOffset) << c.what;
    EXPECT_EQ(g->tag1, 0x5A5A5A5Au);
    EXPECT_EQ(g->tag2, 0xA5A5A5A5u);
    EXPECT_EQ(g->code, 0x1234);
    EXPECT_EQ(g->width, c.width);
    EXPECT_EQ(g->height, c.height);
    // The reader gives the pixels back.
    std::vector<uint8_t> back;
    ASSERT_TRUE(fonts::UnpackGlyph(g->data.data(), g->data.size(), g->valueOffset, c.width,
                                   c.height, &back))
        << c.what;
    EXPECT_EQ(back, c.pixels) << c.what;
    // Packed straight from a gray picture (255 white) whose rows are wider than the glyph: the
    // same glyph, and nothing of the bytes beside it.
    const size_t stride = size_t(c.width) + 3;
    // The three spare bytes of each row stay 0, which is full ink in gray, so reading past the
    // width would change the packed data.
    std::vector<uint8_t> gray(stride * c.height, 0);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        gray[y * stride + x] = uint8_t(255 - c.pixels[size_t(y) * c.width + x]);
    auto fromGray = fonttake::PackGrayGlyph(0x1234, c.width, c.height, gray.data(), stride);
    ASSERT_TRUE(fromGray) << c.what;
    EXPECT_EQ(fromGray->data, c.data) << c.what;
    EXPECT_EQ(fromGray->valueOffset, c.valueOffset) << c.what;
  }
  EXPECT_FALSE(fonttake::PackGrayGlyph(0, 65, 8, std::vector<uint8_t>(65 * 8).data(), 65));
}

TEST(GlyphPacker, FullGlyphAndLimits) {
  std::vector<uint8_t> full(64 * 64, 255);
  auto g = PackGlyph(8, 0, 64, 64, full.data());
  ASSERT_TRUE(g);
  // 64 row masks and 64 * 8 group masks make 576 bytes; 4096 values follow.
  EXPECT_EQ(g->dataSize, 4672);
  EXPECT_EQ(g->valueOffset, 576);
  std::vector<uint8_t> big(64 * 128, 1);
  auto largest = PackGlyph(8, 0, 64, 128, big.data());
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->dataSize, 128 + 1024 + 8192);

  EXPECT_FALSE(PackGlyph(1, 0, 8, 8, full.data()));
  // One mask byte per row has bits for eight groups, hence at most 64 columns.
  EXPECT_FALSE(PackGlyph(8, 0, 65, 8, full.data()));
  EXPECT_FALSE(PackGlyph(8, 0, 8, 129, big.data()));
  EXPECT_FALSE(PackGlyph(8, 0, 0, 8, full.data()));
}

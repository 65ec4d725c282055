#include "platform/window/PaintConvert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(PaintConvert, PixelTable) {
  struct Case {
    uint16_t rgb565;
    uint32_t painted;
  } const cases[] = {
      {0x0000, 0xFF000000},  // black
      {0xFFFF, 0xFFF8FCF8},  // white: the low bits of each channel stay clear
      {0xF800, 0xFFF80000},  // pure red
      {0x07E0, 0xFF00FC00},  // pure green: three bits from the high byte, three from the low
      {0x001F, 0xFF0000F8},  // pure blue
      {0x0020, 0xFF000400},  // lowest green bit lives in the low byte
      {0x0100, 0xFF002000},  // green bit from the high byte
      {0x1234, 0xFF1044A0},
  };
  for (const Case& c : cases) {
    const uint8_t low = c.rgb565 & 0xFF, high = c.rgb565 >> 8;
    EXPECT_EQ(PaintPixel565(low, high), c.painted) << std::hex << c.rgb565;
    const uint8_t bytes[2] = {low, high};
    uint32_t out = 0;
    PaintConvert565(bytes, 2, &out, 4, 1, 1);
    EXPECT_EQ(out, c.painted) << std::hex << c.rgb565;
  }
}

TEST(PaintConvert, EveryValueWidensEachChannel) {
  for (uint32_t v = 0; v <= 0xFFFF; ++v) {
    const uint32_t r = (v >> 11) << 3, g = ((v >> 5) & 0x3F) << 2, b = (v & 0x1F) << 3;
    ASSERT_EQ(PaintPixel565(v & 0xFF, v >> 8), 0xFF000000u | r << 16 | g << 8 | b) << std::hex << v;
  }
}

TEST(PaintConvert, RowsFollowBothStrides) {
  // 3 x 2 pixels, source rows padded to 8 bytes, destination rows 5 words apart.
  const uint8_t source[16] = {0x1F, 0x00, 0x00, 0xF8, 0xE0, 0x07, 0xAA, 0xAA,
                              0xFF, 0xFF, 0x00, 0x00, 0x34, 0x12, 0xAA, 0xAA};
  std::vector<uint32_t> dest(10, 0x12345678u);
  PaintConvert565(source, 8, dest.data(), 5 * 4, 3, 2);
  const std::vector<uint32_t> expected = {0xFF0000F8, 0xFFF80000, 0xFF00FC00, 0x12345678, 0x12345678,
                                          0xFFF8FCF8, 0xFF000000, 0xFF1044A0, 0x12345678, 0x12345678};
  EXPECT_EQ(dest, expected);
}

// Every vector path paints the plain loop's pixels for every width up to several vectors (their
// tails included), from an odd start, and nothing past the row.
TEST(PaintConvert, EveryPathEqualsThePlainLoop) {
  const std::vector<PaintRowPath> paths = PaintRowPaths();
  ASSERT_STREQ(paths.front().name, "plain");
  uint32_t seed = 12345;
  for (int width = 0; width <= 70; ++width) {
    std::vector<uint8_t> source(size_t(2 * width) + 1);
    for (uint8_t& b : source) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    std::vector<uint32_t> want(size_t(width) + 4, 0x12345678u);
    paths.front().convert(source.data() + 1, want.data(), width);
    for (const PaintRowPath& p : paths) {
      std::vector<uint32_t> got(want.size(), 0x12345678u);
      p.convert(source.data() + 1, got.data(), width);
      ASSERT_EQ(got, want) << p.name << " width " << width;
    }
  }
}

}  // namespace

/*
 * Checks the converters that pack a row of 24-bit or 32-bit pixels into RGB565 words. The plain
 * loop, first in the list of paths, is compared with PackRgb565 and then serves as the reference
 * for every path in the list. The random generators have fixed seeds, so a failure repeats with
 * the same pixels.
 */
#include "shared/image/RowConvert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "shared/image/ImageRecord.h"

namespace {

// One source layout: bytes per pixel and the offset of each colour within the pixel.
struct Form {
  RowPixels pixels;
  int step, red, green, blue;
};
const Form kForms[] = {
    {RowPixels::kBgr24, 3, 2, 1, 0},
    {RowPixels::kBgrx32, 4, 2, 1, 0},
    {RowPixels::kRgbx32, 4, 0, 1, 2},
};

// The plain loop packs like PackRgb565, in either byte order.
TEST(RowConvert, PlainLoopPacksEachPixel) {
  // The front entry must be the plain loop, since the next test takes it as its reference; the
  // name check guards that order.
  const RowToRgb565Path plain = RowToRgb565Paths().front();
  ASSERT_STREQ(plain.name, "plain");
  std::mt19937 random(7);
  for (const Form& f : kForms) {
    std::vector<uint8_t> in(size_t(f.step) * 300);
    for (uint8_t& b : in) b = uint8_t(random());
    for (Rgb565Bytes order : {Rgb565Bytes::kLowFirst, Rgb565Bytes::kHighFirst}) {
      std::vector<uint8_t> out(600);
      plain.convert(f.pixels, order, in.data(), out.data(), 300);
      for (int x = 0; x < 300; ++x) {
        const uint8_t* p = &in[size_t(x) * f.step];
        const uint16_t v = PackRgb565(p[f.red], p[f.green], p[f.blue]);
        const uint16_t got = order == Rgb565Bytes::kLowFirst ? uint16_t(out[2 * x] | out[2 * x + 1] << 8)
                                                             : uint16_t(out[2 * x] << 8 | out[2 * x + 1]);
        ASSERT_EQ(got, v) << int(f.pixels) << " " << x;
      }
    }
  }
}

// Every vector path writes the plain loop's bytes for every width up to several vectors (their
// tails included), from any start, and nothing past the row.
TEST(RowConvert, EveryPathEqualsThePlainLoop) {
  const std::vector<RowToRgb565Path> paths = RowToRgb565Paths();
  std::mt19937 random(11);
  for (const Form& f : kForms)
    for (Rgb565Bytes order : {Rgb565Bytes::kLowFirst, Rgb565Bytes::kHighFirst})
      for (int width = 0; width <= 135; ++width)
        for (int start : {0, 1}) {
          // Start 1 moves the source by one pixel, 3 or 4 bytes, so reading also begins off the
          // buffer's start. Width 0 is included and must write nothing.
          std::vector<uint8_t> in(size_t(f.step) * (width + start));
          for (uint8_t& b : in) b = uint8_t(random());
          // Eight filler bytes follow the row in both buffers. Comparing whole vectors therefore
          // also catches a path that writes past 2 x width.
          std::vector<uint8_t> want(size_t(2 * width) + 8, 0xA5);
          paths.front().convert(f.pixels, order, in.data() + start * f.step, want.data(), width);
          for (const RowToRgb565Path& p : paths) {
            std::vector<uint8_t> got(want.size(), 0xA5);
            p.convert(f.pixels, order, in.data() + start * f.step, got.data(), width);
            ASSERT_EQ(got, want) << p.name << " form " << int(f.pixels) << " width " << width;
          }
        }
  // The machine's choice is one of them.
  std::vector<uint8_t> in(64 * 3, 0x5C), a(128), b(128);
  // RowToRgb565 picks a path itself, and its output must equal the reference for a 64-pixel row.
  RowToRgb565(RowPixels::kBgr24, Rgb565Bytes::kLowFirst, in.data(), a.data(), 64);
  paths.front().convert(RowPixels::kBgr24, Rgb565Bytes::kLowFirst, in.data(), b.data(), 64);
  EXPECT_EQ(a, b);
}

}  // namespace

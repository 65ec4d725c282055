// The one BMP header parser: every size, offset, depth and stride bounded against the file.
#include "shared/image/BmpHeader.h"

#include <gtest/gtest.h>

#include <vector>

#include "shared/image/ImageRecord.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low width bytes of v in little-endian order, with width 2 for the 16-bit fields. b
// must already be long enough, as nothing is checked or grown here.
void Put(Bytes& b, size_t at, uint32_t v, int width = 4) {
  for (int i = 0; i < width; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A 3 x 2 picture of `bits` per pixel with a 40-byte header, `masks` after it (bit fields) and
// a palette of 2^bits entries for the paletted depths.
Bytes File(int bits, uint32_t compression = 0, int masks = 0) {
  const size_t palette = bits <= 8 ? (size_t(1) << bits) * 4 : 0;
  const size_t offset = 54 + size_t(masks) * 4 + palette;
  // Rows are padded to whole 32-bit words. Three pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // words or 12 bytes, so File(24) is 54 + 2 * 12 = 78 bytes long.
  const size_t stride = (size_t(3) * bits + 31) / 32 * 4;
  Bytes b(offset + stride * 2, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 2, uint32_t(b.size()));
  Put(b, 10, uint32_t(offset));
  Put(b, 14, 40);
  Put(b, 18, 3);
  Put(b, 22, 2);
  Put(b, 26, 1, 2);
  Put(b, 28, uint32_t(bits), 2);
  Put(b, 30, compression);
  // Gives F800, 07C0 and 003E, three neighbouring 5-bit masks that do not overlap.
  for (int m = 0; m < masks; ++m) Put(b, 54 + 4 * size_t(m), 0xF800u >> (5 * m));
  return b;
}

BmpFault Parse(const Bytes& b, BmpHeader* h = nullptr) {
  BmpHeader spare;
  // The length is passed twice, as the bytes at hand and as the size of the whole file. The spare
  // header serves callers that only want the fault.
  return ParseBmpHeader(b.data(), b.size(), b.size(), h ? h : &spare);
}

TEST(BmpHeader, GoodFilesGiveTheirLayout) {
  BmpHeader h;
  ASSERT_EQ(Parse(File(24), &h), BmpFault::kNone);
  EXPECT_EQ(h.width, 3);
  EXPECT_EQ(h.height, 2);
  EXPECT_FALSE(h.topDown);
  EXPECT_EQ(h.rowBytes, 12u);
  EXPECT_EQ(h.dataOffset, 54u);
  // The colours-used field is left at 0, which stands for the full 2^8 entries.
  ASSERT_EQ(Parse(File(8), &h), BmpFault::kNone);
  EXPECT_EQ(h.paletteCount, 256);
  EXPECT_EQ(h.paletteOffset, 54u);
  ASSERT_EQ(Parse(File(16, 3, 3), &h), BmpFault::kNone);
  EXPECT_EQ(h.maskCount, 3);
  EXPECT_EQ(h.masks[0], 0xF800u);
  // Three 4-byte masks follow the 54 header bytes, and 54 + 12 = 66.
  EXPECT_EQ(h.afterMasks, 66u);
  // Only the head of a file need be at hand: the bounds are against the file's length.
  const Bytes f = File(24);
  EXPECT_EQ(ParseBmpHeader(f.data(), kBmpHeadBytes, f.size(), &h), BmpFault::kNone);
}

TEST(BmpHeader, MalformedHeadersAreRefused) {
  // Each case overwrites one field of a good file or shortens it. The 24-bit file has 78 bytes
  // with 24 of pixels from 54 on, so a height of 3 needs 54 + 36 = 90 and a pixel offset of 60
  // needs 84, both past the end. The 16-bit case keeps 60 bytes where its masks would reach to 66.
  struct Case {
    const char* name;
    int bits;
    size_t at;  // field (0: none)
    uint32_t value;
    int width;
    size_t keep;  // bytes kept (0: all)
    BmpFault fault;
  } cases[] = {
      {"empty", 24, 0, 0, 4, 1, BmpFault::kTooShort},
      {"cut in the file header", 24, 0, 0, 4, 13, BmpFault::kTooShort},
      {"cut in the information header", 24, 0, 0, 4, 40, BmpFault::kHeaderSize},
      {"pixels cut short", 24, 0, 0, 4, 60, BmpFault::kPixelOffset},
      {"header size 20", 24, 14, 20, 4, 0, BmpFault::kHeaderSize},
      {"header size past the end", 24, 14, 0xFFFFFFFF, 4, 0, BmpFault::kHeaderSize},
      {"width 0", 24, 18, 0, 4, 0, BmpFault::kHeaderSize},
      {"negative width", 24, 18, 0xFFFFFFFF, 4, 0, BmpFault::kHeaderSize},
      {"huge width", 24, 18, 0x7FFFFFFF, 4, 0, BmpFault::kHeaderSize},
      {"width above the side limit", 24, 18, uint32_t(kImageMaxSide + 1), 4, 0, BmpFault::kHeaderSize},
      {"height 0", 24, 22, 0, 4, 0, BmpFault::kHeaderSize},
      {"most negative height", 24, 22, 0x80000000u, 4, 0, BmpFault::kHeaderSize},
      {"height past the pixels", 24, 22, 3, 4, 0, BmpFault::kPixelOffset},
      {"bit count 7", 24, 28, 7, 2, 0, BmpFault::kUnsupported},
      {"bit count 0", 24, 28, 0, 2, 0, BmpFault::kUnsupported},
      {"compression 9", 24, 30, 9, 4, 0, BmpFault::kUnsupported},
      {"run lengths on 24 bits", 24, 30, 1, 4, 0, BmpFault::kUnsupported},
      {"bit fields on 24 bits", 24, 30, 3, 4, 0, BmpFault::kUnsupported},
      {"bit fields without room for masks", 16, 30, 3, 4, 60, BmpFault::kTooShort},
      {"run lengths top-down", 8, 22, 0xFFFFFFFE, 4, 0, BmpFault::kUnsupported},
      {"pixel offset past the end", 24, 10, 0xFFFFFFF0u, 4, 0, BmpFault::kPixelOffset},
      {"pixel offset at the end", 24, 10, 78, 4, 0, BmpFault::kPixelOffset},
      {"pixel offset leaving too few rows", 24, 10, 60, 4, 0, BmpFault::kPixelOffset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = File(c.bits);
    // The field is patched while the file still has its full length, since Put checks no bounds.
    if (c.at) Put(b, c.at, c.value, c.width);
    // This case needs two changed fields, a height of -2 and run-length compression, and a table
    // row holds only one.
    if (std::string(c.name) == "run lengths top-down") Put(b, 30, 1);
    if (c.keep) b.resize(c.keep);
    EXPECT_EQ(Parse(b), c.fault);
  }
}

// Palettes are cut to what lies in the file and before the pixels, never past 256 entries.
TEST(BmpHeader, PaletteBoundedByTheFileAndThePixels) {
  BmpHeader h;
  Bytes b = File(8);
  // The declared number is reported as it stands, while the usable count is capped at the 256 that
  // 8 bits can address.
  Put(b, 46, 0xFFFFFFFF);  // colours used
  ASSERT_EQ(Parse(b, &h), BmpFault::kNone);
  EXPECT_EQ(h.declaredColours, 0xFFFFFFFFu);
  EXPECT_EQ(h.paletteCount, 256);
  // The palette starts at 54, so pixels at 94 leave room for 40 / 4 = 10 entries.
  Put(b, 10, 54 + 40);  // pixels after 10 entries
  ASSERT_EQ(Parse(b, &h), BmpFault::kNone);
  EXPECT_EQ(h.paletteCount, 10);
  Bytes four = File(4);
  // A declared count below the 16 that 4 bits allow is taken as it is.
  Put(four, 46, 2);
  ASSERT_EQ(Parse(four, &h), BmpFault::kNone);
  EXPECT_EQ(h.paletteCount, 2);
}

}  // namespace

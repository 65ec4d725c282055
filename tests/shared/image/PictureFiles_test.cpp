/*
 * Decodes small BMP, JPEG, PNG and GIF files built in memory and compares pixels with the colours
 * they were made from. The decoders fill a Bitmap whose rows run top-down in blue, green, red
 * order, and Bgr turns one pixel into 0xRRGGBB for comparison. GIF frames arrive through a
 * callback, one canvas per frame. The last test feeds cut and patched files to the same decoders,
 * where either outcome may be fine, but a bitmap reported as decoded must have enough pixel bytes
 * for its stride and height.
 */
#include "shared/image/PictureFiles.h"

#include <gtest/gtest.h>

#include <vector>

#include "Fixtures.h"

namespace {

// Steps by the bitmap's own pixel size, so it suits 24 and 32 bits; a fourth byte is ignored.
uint32_t Bgr(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.Row(y) + x * (b.bitsPerPixel / 8);
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

TEST(Bmp, RowsTopDownEitherStoredOrder) {
  const std::vector<uint32_t> px = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xABCDEF, 0x000000};
  for (bool topDown : {false, true}) {
    fx::Bytes f = fx::Bmp24(3, 2, px, topDown);
    Bitmap b;
    ASSERT_TRUE(DecodeBmp(f.data(), f.size(), &b));
    EXPECT_EQ(b.width, 3);
    EXPECT_EQ(b.height, 2);
    EXPECT_EQ(b.bitsPerPixel, 24);
    // The expected list is top-down in both rounds, so the decoder has to turn the bottom-up file
    // over and leave the other as it is. Three pixels are 9 bytes, so row padding is crossed too.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Bgr(b, i % 3, i / 3), px[i]) << i << (topDown ? " top-down" : "");
  }
}

// 8-bit palette, 4-bit RLE and 16-bit bitfields files made by hand.
TEST(Bmp, PaletteRleAndBitfields) {
  // Writes the 14-byte file header and the 40-byte info header, low byte first, 54 bytes in all;
  // palette or masks and pixels are added by the caller. The file size and image size fields stay
  // zero, so decoding must not depend on them.
  auto head = [](int w, int h, int bpp, int comp, uint32_t clrUsed, uint32_t offBits) {
    fx::Bytes b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
    auto p32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    p32(offBits);
    p32(40);
    p32(uint32_t(w));
    p32(uint32_t(h));
    b.push_back(1);
    b.push_back(0);
    b.push_back(uint8_t(bpp));
    b.push_back(0);
    p32(uint32_t(comp));
    for (int i = 0; i < 3; ++i) p32(0);
    p32(clrUsed);
    p32(0);
    return b;
  };
  {  // 8 bits, 2 colours, one row of 2 pixels: index 1, 0.
    // Pixels start after two palette entries of 4 bytes, at 62. Entries are blue, green, red, 0,
    // so A0 B0 C0 reads as 0xC0B0A0.
    fx::Bytes f = head(2, 1, 8, 0, 2, 54 + 8);
    for (uint8_t v : {0x10, 0x20, 0x30, 0, 0xA0, 0xB0, 0xC0, 0}) f.push_back(v);
    for (uint8_t v : {1, 0, 0, 0}) f.push_back(v);
    Bitmap b;
    ASSERT_TRUE(DecodeBmp(f.data(), f.size(), &b));
    EXPECT_EQ(Bgr(b, 0, 0), 0xC0B0A0u);
    EXPECT_EQ(Bgr(b, 1, 0), 0x302010u);
  }
  {  // RLE4, 4x2: bottom row run of 4 x colour 1, top row absolute 0,1,1,0.
    fx::Bytes f = head(4, 2, 4, 2, 2, 54 + 8);
    for (uint8_t v : {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}) f.push_back(v);
    // The pair 4, 0x11 is the run, 0, 0 ends the row, and 0, 4 announces four literal pixels held
    // as half bytes in 01 10. Those two bytes already fill a 16-bit word, so no padding follows
    // before the end mark 0, 1.
    for (uint8_t v : {4, 0x11, 0, 0, 0, 4, 0x01, 0x10, 0, 1}) f.push_back(v);
    Bitmap b;
    ASSERT_TRUE(DecodeBmp(f.data(), f.size(), &b));
    const uint32_t W = 0xFFFFFF;
    const uint32_t want[2][4] = {{0, W, W, 0}, {W, W, W, W}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(Bgr(b, x, y), want[y][x]) << x << "," << y;
  }
  {  // RLE8 of 4096 x 4096 pixels from a few bytes (one run, then the end mark) is decoded; one row
     // more is refused, as is any size beyond 4096 x 4096 pixels.
    struct Size {
      // The limit is on the product, 16777216 pixels: 2048 x 8192 just meets it, while 10240 x
      // 1640 is 16793600 and is refused although neither side exceeds 10240.
      int w, h;
      bool decoded;
    } sizes[] = {{4096, 4096, true}, {4096, 4097, false}, {2048, 8192, true}, {8193, 2048, false}, {10240, 1640, false}};
    for (const Size& s : sizes) {
      fx::Bytes f = head(s.w, s.h, 8, 1, 2, 54 + 8);
      for (uint8_t v : {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}) f.push_back(v);
      for (uint8_t v : {3, 1, 0, 1}) f.push_back(v);
      Bitmap b;
      EXPECT_EQ(DecodeBmp(f.data(), f.size(), &b), s.decoded) << s.w << " x " << s.h;
      if (!s.decoded) continue;
      EXPECT_EQ(Bgr(b, 0, s.h - 1), 0xFFFFFFu);  // the run: the bottom row's first three pixels
      // Pixels the run never reaches come out black.
      EXPECT_EQ(Bgr(b, 3, s.h - 1), 0u);
      EXPECT_EQ(Bgr(b, 0, 0), 0u);
    }
  }
  {  // 16 bits RGB565 bitfields, one pixel of pure green.
    // The three colour masks sit between the header and the pixels, which is why these start at 54
    // + 12.
    fx::Bytes f = head(1, 1, 16, 3, 0, 54 + 12);
    for (uint32_t m : {0xF800u, 0x07E0u, 0x001Fu})
      for (int i = 0; i < 4; ++i) f.push_back(uint8_t(m >> (8 * i)));
    for (uint8_t v : {0xE0, 0x07, 0, 0}) f.push_back(v);
    Bitmap b;
    ASSERT_TRUE(DecodeBmp(f.data(), f.size(), &b));
    // Six green bits, 63, are stretched to the full 255; shifting them up as UnpackRgb565 does
    // would give 252.
    EXPECT_EQ(Bgr(b, 0, 0), 0x00FF00u);
  }
}

TEST(Jpeg, DecodesToBlueGreenRed) {
  fx::Bytes f = fx::Jpeg(10, 10, 200, 40, 90, 100);
  Bitmap b;
  ASSERT_TRUE(DecodeJpeg(f.data(), f.size(), &b));
  EXPECT_EQ(b.width, 10);
  EXPECT_EQ(b.height, 10);
  const uint8_t* p = b.Row(5) + 5 * 3;
  // JPEG is lossy, so a difference of 4 is allowed. The three values lie much further apart than
  // that, so swapped channels would still fail.
  EXPECT_NEAR(p[2], 200, 4);
  EXPECT_NEAR(p[1], 40, 4);
  EXPECT_NEAR(p[0], 90, 4);
}

// Frames drawn over each other at their positions; the transparent index keeps what is below.
TEST(Gif, FramesAccumulateWithoutDisposal) {
  const std::vector<uint32_t> pal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  std::vector<fx::GifFrame> frames = {
      {0, 0, 2, 2, {1, 1, 1, 1}},
      {1, 1, 2, 2, {2, 0, 2, 2}, 0},  // index 0 transparent
      {3, 0, 1, 1, {3}},
  };
  fx::Bytes f = fx::Gif(4, 3, pal, frames);
  std::vector<std::vector<uint32_t>> seen;
  bool more = true;
  // Pixels are copied out inside the callback, so the comparisons below do not depend on how long
  // the canvas lives.
  ASSERT_TRUE(DecodeGifFrames(f.data(), f.size(), 10, [&](const Bitmap& c, int n) {
    EXPECT_EQ(n, int(seen.size()));
    std::vector<uint32_t> px;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) px.push_back(Bgr(c, x, y));
    seen.push_back(px);
    return true;
  }, &more));
  EXPECT_FALSE(more);
  ASSERT_EQ(seen.size(), 3u);
  const uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;
  EXPECT_EQ(seen[0], (std::vector<uint32_t>{R, R, 0, 0, R, R, 0, 0, 0, 0, 0, 0}));
  // Frame 1 starts at (1, 1), where it turns frame 0's red to green; the rest of frame 0 stays.
  EXPECT_EQ(seen[1], (std::vector<uint32_t>{R, R, 0, 0, R, G, 0, 0, 0, G, G, 0}));
  EXPECT_EQ(seen[2], (std::vector<uint32_t>{R, R, 0, B, R, G, 0, 0, 0, G, G, 0}));

  int count = 0;
  // A limit of 2 stops before the third frame, and more then reports that frames were left over.
  ASSERT_TRUE(DecodeGifFrames(f.data(), f.size(), 2, [&](const Bitmap&, int) { return ++count, true; }, &more));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(more);
}

TEST(Sniff, FormatsByLeadingBytes) {
  EXPECT_EQ(SniffPicture(fx::Bmp24(1, 1, {0}).data(), 54 + 4), PictureFormat::kBmp);
  fx::Bytes j = fx::Jpeg(1, 1, 0, 0, 0), p = fx::Png(1, 1, 2, {0}), g = fx::Gif(1, 1, {0}, {{0, 0, 1, 1, {0}}});
  EXPECT_EQ(SniffPicture(j.data(), j.size()), PictureFormat::kJpeg);
  EXPECT_EQ(SniffPicture(p.data(), p.size()), PictureFormat::kPng);
  EXPECT_EQ(SniffPicture(g.data(), g.size()), PictureFormat::kGif);
  EXPECT_EQ(SniffPicture(nullptr, 0), PictureFormat::kUnknown);
  Bitmap b;
  // DecodeBitmap is given no format, so it has to recognise the GIF from its bytes.
  EXPECT_TRUE(DecodeBitmap(g.data(), g.size(), &b));
  EXPECT_EQ(b.width, 1);
}

// Every prefix of each file and headers with huge or negative sizes end cleanly.
TEST(CorruptPictures, TruncationsAndBadSizesRunClean) {
  // The patches further down take files[0] as the BMP and files[3] as the GIF, so keep this order.
  std::vector<fx::Bytes> files = {
      fx::Bmp24(5, 4, std::vector<uint32_t>(20, 0x102030)),
      fx::Jpeg(16, 16, 1, 2, 3),
      fx::Png(6, 5, 6, std::vector<uint32_t>(30, 0x11223344)),
      fx::Gif(4, 4, {0, 0xFFFFFF}, {{0, 0, 4, 4, std::vector<uint8_t>(16, 1)}, {1, 1, 2, 2, {0, 1, 1, 0}}}),
  };
  for (const fx::Bytes& f : files) {
    for (size_t n = 0; n < f.size(); ++n) {
      Bitmap b;
      // Each prefix gets a vector of its own, so a read past the cut leaves the buffer instead of
      // quietly finding the rest of the file.
      fx::Bytes cut(f.begin(), f.begin() + n);
      if (DecodeBitmap(cut.data(), cut.size(), &b)) {
        ASSERT_FALSE(b.Empty());
        ASSERT_GE(b.pixels.size(), size_t(b.stride) * b.height);
      }
    }
  }
  // BMP: width, height, bits and offsets that do not fit.
  struct Patch {
    // Offsets in the BMP headers: 10 pixel start, 14 info header size, 18 width, 22 height, 28
    // bits per pixel, 30 compression, 46 colours used. Height 0x80000000 is the lowest 32-bit
    // integer, which has no positive counterpart when a top-down height is negated.
    size_t at;
    uint32_t value;
  } patches[] = {{18, 0x7FFFFFFF}, {18, 0}, {22, 0x80000000}, {22, 20000}, {10, 0xFFFFFFF0},
                 {10, 2}, {28, 7}, {14, 0xFFFFFFFF}, {14, 20}, {46, 0xFFFFFFFF}, {30, 9}};
  for (const Patch& p : patches) {
    fx::Bytes f = files[0];
    for (int i = 0; i < 4; ++i) f[p.at + i] = uint8_t(p.value >> (8 * i));
    Bitmap b;
    if (DecodeBmp(f.data(), f.size(), &b)) {
      EXPECT_GE(b.pixels.size(), size_t(b.stride) * b.height);
    }
  }
  // PNG and GIF screens larger than any record.
  fx::Bytes big = fx::Png(1, 1, 2, {0});
  big[16] = 0x00; big[17] = 0x01; big[18] = 0x00; big[19] = 0x00;  // width 65536 (CRC now wrong too)
  PngPicture png;
  EXPECT_FALSE(DecodePng(big.data(), big.size(), &png));
  fx::Bytes gif = files[3];
  // GIF keeps its screen width low byte first at byte 6, while the PNG width above is high byte
  // first at byte 16.
  gif[6] = 0xFF;
  gif[7] = 0xFF;  // screen width 65535
  EXPECT_FALSE(DecodeGifFrames(gif.data(), gif.size(), 5, [](const Bitmap&, int) { return true; }));
}

}  // namespace

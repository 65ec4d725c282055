// Page pictures written by the editor's export, read back by the emulator's picture readers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "emulator/render/draw/PictureFile.h"
#include "platform/fs/Fs.h"
#include "shared/image/PageExport.h"

namespace {

// Blue, green and red each mix x and y with different factors, so a swapped channel, row or column
// changes the values. Sums wrap at 256. Pixel (1, 1) is blue 48, green 76, red 241. At 32 bits the
// fourth byte keeps what MakeBitmap put there.
Bitmap Pattern(int w, int h, int bits) {
  Bitmap b = MakeBitmap(w, h, bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = b.Row(y) + x * (bits / 8);
      p[0] = static_cast<uint8_t>(x * 37 + y * 11);  // blue
      p[1] = static_cast<uint8_t>(x * 5 + y * 71);   // green
      p[2] = static_cast<uint8_t>(255 - x * 13 - y);  // red
    }
  return b;
}

std::string Out(const std::string& name) { return std::string(TARN_TEST_OUT) + "/" + name; }

struct Size {
  int w, h;
};
// These widths cover rows with and without padding: at 24 bits width 5 takes 15 bytes in a 16-byte
// row, while width 64 fills its 192 bytes exactly.
const Size kSizes[] = {{1, 1}, {3, 2}, {5, 7}, {64, 3}};

TEST(PagePictureRead, Rgb565BmpReadsAsWrittenWithItsOffsetAndMasks) {
  for (const Size s : kSizes) {
    const Bitmap src = Pattern(s.w, s.h, 32);
    const std::vector<uint8_t> file = EncodeBmp565(src);
    ASSERT_FALSE(file.empty());
    // 14 bytes of file header, 40 of info header and 12 of masks make 66. The offset is stored low
    // byte first, so byte 10 holds all of it.
    EXPECT_EQ(file[10], 66);  // pixel data behind the three masks
    const std::string path = Out("page565.bmp");
    ASSERT_TRUE(plat::WriteFile(path, file));
    DecodedPicture* pic = BMPLoadFromFileW(path.c_str());
    ASSERT_NE(pic, nullptr) << s.w << "x" << s.h;
    EXPECT_EQ(pic->width, s.w);
    EXPECT_EQ(pic->height, s.h);
    EXPECT_EQ(pic->bitsPerPixel, 16);
    EXPECT_EQ(pic->dataOffset, 66u);
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        const uint8_t* q = src.Row(y) + x * 4;
        const uint8_t b = q[0], g = q[1], r = q[2];
        const uint8_t* p = pic->pixels + y * pic->stride + x * 2;
        ASSERT_EQ(p[1], (r & 0xF8) | (g >> 5)) << s.w << "x" << s.h << " at " << x << "," << y;
        // Pixel (1, 1) with blue 48, green 76, red 241 gives high byte 0xF2 and low byte 0x66:
        // green's six bits are split three and three across the two bytes.
        ASSERT_EQ(p[0], (((g >> 2) << 5) & 0xE0) | (b >> 3));
      }
    FreeDecodedPicture(pic);
  }
}

TEST(PagePictureRead, Bmp24ReadsAsWritten) {
  for (const Size s : kSizes) {
    const Bitmap src = Pattern(s.w, s.h, 24);
    const std::string path = Out("page24.bmp");
    ASSERT_TRUE(plat::WriteFile(path, EncodeBmp24(src)));
    DecodedPicture* pic = BMPLoadFromFileW(path.c_str());
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->bitsPerPixel, 24);
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        for (int k = 0; k < 3; ++k)
          ASSERT_EQ(pic->pixels[y * pic->stride + x * 3 + k], src.Row(y)[x * 3 + k]);
    FreeDecodedPicture(pic);
  }
}

TEST(PagePictureRead, JpegAtHighestQualityDecodesClose) {
  // A smooth picture (colour subsampling blurs sharp edges), far apart in red and blue.
  Bitmap src = MakeBitmap(33, 17, 24);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 33; ++x) {
      // Blue stays at 84 or less while red is 230, so swapped channels would miss by at least 146,
      // far beyond the tolerance below.
      src.Row(y)[x * 3] = static_cast<uint8_t>(20 + x * 2);
      src.Row(y)[x * 3 + 1] = static_cast<uint8_t>(100 + y * 3);
      src.Row(y)[x * 3 + 2] = 230;
    }
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(EncodeJpeg(src, 100, &bytes));
  const std::string path = Out("page.jpg");
  ASSERT_TRUE(plat::WriteFile(path, bytes));
  uint8_t* pixels = nullptr;
  size_t size = 0;
  int w = 0, h = 0;
  ASSERT_EQ(JpegDecodeFile(path.c_str(), &pixels, &size, &w, &h), 0);
  EXPECT_EQ(w, 33);
  EXPECT_EQ(h, 17);
  int worst = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k)  // decoded red, green, blue; bitmap blue, green, red
        worst = std::max(worst, std::abs(pixels[(y * w + x) * 3 + k] - src.Row(y)[x * 3 + 2 - k]));
  EXPECT_LE(worst, 8);
  // The decoder hands over a buffer that the caller releases with free.
  std::free(pixels);
}

TEST(PagePictureRead, StretchTakesThePixelUnderEachCentre) {
  Bitmap src = MakeBitmap(2, 1, 24);
  src.Row(0)[0] = 10;  // left pixel blue 10, right 200
  src.Row(0)[3] = 200;
  // Target centres 0.5, 1.5, 2.5 and 3.5 halve to 0.25, 0.75, 1.25 and 1.75, which lie in source
  // pixels 0, 0, 1 and 1.
  const Bitmap wide = StretchBitmap(src, 4, 2, 32);
  ASSERT_EQ(wide.width, 4);
  const int expected[] = {10, 10, 200, 200};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(wide.Row(y)[x * 4], expected[x]);
  const Bitmap same = StretchBitmap(Pattern(7, 5, 24), 7, 5, 24);
  EXPECT_EQ(same.pixels, Pattern(7, 5, 24).pixels);
  // A target without width yields an empty bitmap.
  EXPECT_TRUE(StretchBitmap(src, 0, 5, 24).Empty());
}

}  // namespace

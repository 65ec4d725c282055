/*
 * Checks the pixel conversions between image records, bitmaps and decoded PNG pictures, comparing
 * results with hand-computed bytes. Dithering comes first, from the quantise tables up to whole
 * images; then PNGs and bitmaps are turned into records, records are turned back into something
 * that can be shown, and a bitmap is unpacked to RGBA. The tests create and release their own
 * records. The PNG and bitmap converters work through a record pointer passed by address, which
 * may already hold a record and is null afterwards if no record can be made. Byte order matters
 * throughout: two-byte pixels are low byte first in some kinds and high byte first in others.
 */
#include "shared/image/PixelConvert.h"

#include <gtest/gtest.h>

#include <vector>

#include "Fixtures.h"
#include "shared/image/PictureFiles.h"

namespace {

// A 3-byte blue-green-red record of one colour.
ImageRecord* Bgr(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  // The caller owns the record and must hand it to ReleaseImage.
  ImageRecord* src = CreatImage(w, h, 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are reached through the stride, because a row can be longer than w x 3 bytes: three
      // pixels take 9 bytes in a 12-byte row.
      uint8_t* p = src->cptr + y * src->stride + x * 3;
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  return src;
}

// Reads pixel x, y as a low-byte-first word, so bytes 0x00 0xF8 give 0xF800. It suits only records
// with two bytes per pixel in that order.
uint16_t WordLE(const ImageRecord* r, int x, int y) {
  const uint8_t* p = r->cptr + y * r->stride + x * 2;
  return uint16_t(p[0] | p[1] << 8);
}

TEST(Dither, TablesFollowTheQuantiseRule) {
  const Rgb565Tables& t = InitRgb565Tables();
  // Both calls must return the same object, so callers share one set of tables.
  EXPECT_EQ(&t, &InitRgb565Tables());
  // The probes sit on the table's ends, around zero, and on both sides of the steps at 8, 248 and
  // 252. Dithering adds carried error to a sample, so values below 0 and above 255 have to be
  // covered.
  const int probes[] = {-512, -1, 0, 1, 7, 8, 247, 248, 251, 252, 255, 767};
  for (int v : probes) {
    // An entry lies at its value plus 512, so that -512 is index 0 and 767 is index 1279.
    EXPECT_EQ(t.q5[v + 512], Quantise5(v)) << v;
    EXPECT_EQ(t.q6[v + 512], Quantise6(v)) << v;
  }
  EXPECT_EQ(Quantise5(247), 30);
  EXPECT_EQ(Quantise5(248), 31);
  EXPECT_EQ(Quantise6(251), 62);
  // Far outside the sample range the functions clamp to the end levels, 63 here and 0 below, and
  // do not wrap.
  EXPECT_EQ(Quantise6(5000), 63);
  EXPECT_EQ(Quantise5(-5000), 0);
  // The top levels expand to 254, not 255, so a white pixel leaves an error of 1 to carry in each
  // channel. That is how errors build up over a large white image.
  EXPECT_EQ(Expand5(31), 254);
  EXPECT_EQ(Expand6(63), 254);
  EXPECT_EQ(Expand5(1), 8);
  EXPECT_EQ(Expand6(1), 4);
}

// Black stays 0x0000 and white 0xFFFF at every size, also where the carried error of white
// passes the table's range.
TEST(Dither, BlackAndWhiteExactly) {
  const int sizes[][2] = {{1, 1}, {3, 2}, {17, 5}, {800, 800}, {1200, 1100}};
  for (const auto& s : sizes) {
    for (uint8_t v : {uint8_t(0), uint8_t(255)}) {
      ImageRecord* src = Bgr(s[0], s[1], v, v, v);
      ImageRecord* dst = CreatImage(s[0], s[1], 2);
      ASSERT_TRUE(DitherToRgb565(dst, src));
      const uint16_t want = v ? 0xFFFF : 0x0000;
      // One flag for the whole image stops at the first wrong pixel and gives a single failure
      // message; the largest size has 1,320,000 pixels.
      bool all = true;
      for (int y = 0; y < s[1] && all; ++y)
        for (int x = 0; x < s[0] && all; ++x) all = WordLE(dst, x, y) == want;
      EXPECT_TRUE(all) << s[0] << "x" << s[1] << " value " << int(v);
      ReleaseImage(&src);
      ReleaseImage(&dst);
    }
  }
}

// Worked by hand: every pixel blue 0, green 7, red 7 (see the carried errors in the rows).
TEST(Dither, SmallGolden) {
  ImageRecord* src = Bgr(3, 2, 0, 7, 7);
  ImageRecord* dst = CreatImage(3, 2, 2);  // stride 8: the padding stays untouched
  dst->cptr[6] = 0xAB;
  ASSERT_TRUE(DitherToRgb565(dst, src));
  // Red 7 is below the first red step of 8, so pixel 0 gets red level 0 and passes error on. That
  // lifts the next pixel to level 1. In 0x0020 red is 0 and green 1; in 0x0840 red is 1 and green
  // 2; in 0x0820 both are 1. Blue starts at 0 and stays there.
  const uint16_t want[2][3] = {{0x0020, 0x0840, 0x0020}, {0x0820, 0x0840, 0x0840}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(WordLE(dst, x, y), want[y][x]) << x << "," << y;
  EXPECT_EQ(dst->cptr[6], 0xAB);
  ReleaseImage(&src);
  ReleaseImage(&dst);
}

// Each call breaks one condition: destination rows too narrow, too few destination rows (3 for 4),
// a source with two bytes per pixel, then a null on either side. The call reports false in all of
// them.
TEST(Dither, RefusesUnfitRecords) {
  ImageRecord* src = Bgr(4, 4, 1, 2, 3);
  ImageRecord* narrow = CreatImagePacked(3, 4, 2);  // 6 bytes per row < 2 x 4
  ImageRecord* shortDst = CreatImage(4, 3, 2);
  ImageRecord* twoByte = CreatImage(4, 4, 2);
  EXPECT_FALSE(DitherToRgb565(narrow, src));
  EXPECT_FALSE(DitherToRgb565(shortDst, src));
  EXPECT_FALSE(DitherToRgb565(twoByte, twoByte));
  EXPECT_FALSE(DitherToRgb565(nullptr, src));
  EXPECT_FALSE(DitherToRgb565(twoByte, nullptr));
  ReleaseImage(&src);
  ReleaseImage(&narrow);
  ReleaseImage(&shortDst);
  ReleaseImage(&twoByte);
}

TEST(PngConversion, ColourTypesToRecordKinds) {
  struct Case {
    int colourType;
    bool made;
    int nchannels, kind, stride;
    std::vector<uint8_t> firstPixel;
  } cases[] = {
      {2, true, 2, 0, 8, {0x00, 0xF8}},          // red, low byte first
      {3, true, 3, 1, 12, {0xF8, 0x00, 0xFF}},   // palette: alpha 255
      {6, true, 3, 1, 12, {0xF8, 0x00, 0x80}},   // alpha sample kept
      {0, false, 0, 0, 0, {}},
      {4, false, 0, 0, 0, {}},
  };
  // Pixels are written as red, green, blue, alpha from the high byte down, so the first is pure
  // red with alpha 0x80. It packs to 0xF800, and only colour type 6 carries the 0x80 through to
  // the record.
  const std::vector<uint32_t> px = {0xFF000080, 0x00FF00FF, 0x0000FF00, 0x10203040, 0xFFFFFFFF, 0x000000FF};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colourType);
    fx::Bytes file = fx::Png(3, 2, c.colourType, px);
    PngPicture png;
    ASSERT_TRUE(DecodePng(file.data(), file.size(), &png));
    EXPECT_EQ(png.colourType, c.colourType);
    // Starting with a live record shows both outcomes: a new record takes its place, or the
    // pointer becomes null for the two grey colour types, even though those files decode.
    ImageRecord* holder = CreatImage(1, 1, 2);  // replaced (or emptied) by the conversion
    PngToImageRecord(&holder, png);
    if (!c.made) {
      EXPECT_EQ(holder, nullptr);
      continue;
    }
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->nchannels, c.nchannels);
    EXPECT_EQ(holder->kind, c.kind);
    EXPECT_EQ(holder->stride, c.stride);
    // Rows are padded to four bytes: three pixels of 2 bytes take 8, three of 3 bytes take 12,
    // which makes 16 or 24 bytes for the two rows.
    EXPECT_EQ(holder->size, c.stride * 2);
    EXPECT_EQ(std::vector<uint8_t>(holder->cptr, holder->cptr + c.nchannels), c.firstPixel);
    ReleaseImage(&holder);
  }
}

TEST(BitmapConversion, KeyedColourGivesKeyAndHighByteFirst) {
  Bitmap bmp = MakeBitmap(2, 1, 24);
  bmp.Row(0)[2] = 255;           // pixel 0 pure red
  bmp.Row(0)[3] = 0x56;          // pixel 1: blue 0x56, green 0x34, red 0x12
  bmp.Row(0)[4] = 0x34;
  bmp.Row(0)[5] = 0x12;
  // The key colour holds red in its low byte, so 0x0000FF is pure red and matches pixel 0.
  const ColourKeyRecord red{0, 0x0000FF};
  ImageRecord* rec = nullptr;
  BitmapToRgb565Keyed(&rec, bmp, &red);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->kind, kImageKeyed);
  EXPECT_EQ(rec->nchannels, 2);
  EXPECT_EQ(rec->key, 0xF800u);
  // Pixel 1 has red 0x12, green 0x34 and blue 0x56, which reduce to 2, 13 and 10 and pack to
  // 0x11AA. A keyed record stores the high byte first; the unkeyed one below holds the same words
  // with their bytes swapped.
  EXPECT_EQ(std::vector<uint8_t>(rec->cptr, rec->cptr + 4), (std::vector<uint8_t>{0xF8, 0x00, 0x11, 0xAA}));

  BitmapToRgb565Keyed(&rec, bmp, nullptr);  // the holder's old record is released
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->kind, kImageRgb565);
  EXPECT_EQ(rec->key, 0u);
  EXPECT_EQ(std::vector<uint8_t>(rec->cptr, rec->cptr + 4), (std::vector<uint8_t>{0x00, 0xF8, 0xAA, 0x11}));
  ReleaseImage(&rec);
}

TEST(BitmapConversion, BitmapToImageFormsFrom24And32Bits) {
  for (int bits : {24, 32}) {
    Bitmap bmp = MakeBitmap(3, 2, bits);
    const int step = bits / 8;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        uint8_t* p = bmp.Row(y) + x * step;
        p[0] = uint8_t(10 * x + y);  // blue
        p[1] = 0x34;
        p[2] = 0x12;
        if (step == 4) p[3] = 0x99;  // not read
      }
    ImageRecord* rec = nullptr;
    // The last argument is the number of bytes per pixel wanted. The second call reuses the
    // pointer, so the three-byte record gives way to the two-byte one.
    BitmapToImage(&rec, bmp, 3);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->nchannels, 3);
    EXPECT_EQ(rec->kind, 0);
    EXPECT_EQ(rec->stride, 12);
    // Blue was set to 10 x + y, so pixel (2, 1) holds 21. A wrong row step or pixel step would
    // land on another value.
    EXPECT_EQ(rec->cptr[rec->stride + 2 * 3], 21);  // pixel (2, 1) blue
    EXPECT_EQ(rec->cptr[rec->stride + 2 * 3 + 2], 0x12);
    BitmapToImage(&rec, bmp, 2);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->nchannels, 2);
    EXPECT_EQ(WordLE(rec, 0, 0), PackRgb565(0x12, 0x34, 0));
    EXPECT_EQ(WordLE(rec, 2, 1), PackRgb565(0x12, 0x34, 21));
    ReleaseImage(&rec);
  }
}

TEST(RecordPictures, ShowFormsAndRoundTrips) {
  // 2 bytes, kind 0 (low first) and kind 2 (high first) show the same colour.
  ImageRecord* le = CreatImage(1, 1, 2);
  le->cptr[0] = 0x00;
  le->cptr[1] = 0xF8;
  ImageRecord* be = CreatImage(1, 1, 2);
  be->kind = kImageKeyed;
  // All five red bits lie in the high byte, so this byte alone decides the red that is checked.
  be->cptr[0] = 0xF8;
  ShownPicture a = ShowImageRecord(le), b = ShowImageRecord(be);
  ASSERT_EQ(a.form, ShownPicture::kBitmap);
  ASSERT_EQ(b.form, ShownPicture::kBitmap);
  // Word 0xF800 has red level 31, shown as 31 x 8 = 248. This is a plain shift, unlike Expand5,
  // which gives 254.
  EXPECT_EQ(a.bitmap.Row(0)[2], 248);
  EXPECT_EQ(b.bitmap.Row(0)[2], 248);
  EXPECT_EQ(Rgb565ToBitmap(le).Row(0)[2], 248);
  EXPECT_EQ(Rgb565BEToBitmap(be).Row(0)[2], 248);
  // Kind 1 belongs to three-byte pixels. The byte count and the kind must fit together, otherwise
  // nothing is shown.
  le->kind = 1;
  EXPECT_EQ(ShowImageRecord(le).form, ShownPicture::kNothing);

  // 3 bytes kind 1: high byte, low byte, alpha.
  ImageRecord* alpha = CreatImage(1, 1, 3);
  alpha->kind = kImageAlpha;
  alpha->cptr[0] = 0x07;
  alpha->cptr[1] = 0xE0;
  alpha->cptr[2] = 0x80;
  ShownPicture c = ShowImageRecord(alpha);
  ASSERT_EQ(c.form, ShownPicture::kPngOnBitmap);
  EXPECT_EQ(std::vector<uint8_t>(c.png.rgba.begin(), c.png.rgba.end()), (std::vector<uint8_t>{0, 252, 0, 0x80}));
  Bitmap onBlack = ShownPictureToBitmap(c);
  // Green 0x07E0 expands to 63 x 4 = 252. Over black at alpha 128 that leaves (32256 + 127) / 255
  // = 126 in integer division.
  EXPECT_EQ(onBlack.Row(0)[1], (252 * 128 + 127) / 255);
  alpha->kind = 0;
  EXPECT_EQ(ShowImageRecord(alpha).form, ShownPicture::kNothing);

  // 4 bytes: blue, green, red, alpha kept.
  ImageRecord* bgra = CreatImage(1, 1, 4);
  bgra->cptr[0] = 1;
  bgra->cptr[1] = 2;
  bgra->cptr[2] = 3;
  bgra->cptr[3] = 4;
  ShownPicture d = ShowImageRecord(bgra);
  ASSERT_EQ(d.form, ShownPicture::kPng);
  EXPECT_EQ(d.png.rgba, (std::vector<uint8_t>{3, 2, 1, 4}));

  ImageRecord* one = CreatImage(1, 1, 1);
  EXPECT_EQ(ShowImageRecord(one).form, ShownPicture::kNothing);
  EXPECT_TRUE(ImageRecordToPng(one).Empty());
  EXPECT_TRUE(Rgb565ToBitmap(one).Empty());
  for (ImageRecord** r : {&le, &be, &alpha, &bgra, &one}) ReleaseImage(r);
}

}  // namespace

TEST(BitmapToRgba, BothDepthsSkipRowPaddingAndTheFourthByte) {
  for (int bits : {24, 32}) {
    Bitmap bmp = MakeBitmap(3, 2, bits);  // 24 bits: 9 bytes of pixels in a 12-byte row
    const int bytes = bits / 8;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        uint8_t* p = bmp.Row(y) + x * bytes;
        p[0] = uint8_t(10 * y + x);        // blue
        p[1] = uint8_t(100 + 10 * y + x);  // green
        p[2] = uint8_t(200 + 10 * y + x);  // red
        if (bytes == 4) p[3] = 7;
      }
    const std::vector<uint8_t> rgba = BitmapToRgba(bmp);
    ASSERT_EQ(rgba.size(), 3u * 2 * 4) << bits;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        // The result has no row padding, so pixel (x, y) starts at (y x 3 + x) x 4. Pixel (2, 1)
        // must read 212, 112, 12, 255.
        const uint8_t* q = rgba.data() + (y * 3 + x) * 4;
        EXPECT_EQ(q[0], 200 + 10 * y + x) << bits;
        EXPECT_EQ(q[1], 100 + 10 * y + x) << bits;
        EXPECT_EQ(q[2], 10 * y + x) << bits;
        EXPECT_EQ(q[3], 255) << bits;
      }
  }
  // A bitmap without pixels gives an empty vector.
  EXPECT_TRUE(BitmapToRgba(Bitmap{}).empty());
}

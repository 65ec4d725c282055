/*
 * Builds BMP and JPEG files in memory, writes them to the test output folder and checks what the
 * picture readers make of them. A BmpSpec describes a file, MakeBmp turns it into bytes and
 * WriteFixture stores it and returns the path that is handed to a reader. The table from
 * DepthCases serves two tests: one compares the decoded record with the rows of the spec, the
 * other compares the direct read to the screen format with the full decode and conversion. Fixture
 * names are reused from case to case, so a file has to be read before the next one is written.
 */
#include "emulator/render/draw/PictureFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>


#include "emulator/render/draw/ImageOps.h"
#include "emulator/render/draw/ScreenImage.h"
#include "platform/fs/Fs.h"
#include "shared/image/PageExport.h"
#include "tests/support/ConsoleCapture.h"

namespace {

// The folder is created on each call, so no test depends on another having run first. The returned
// path ends in a slash and file names are appended directly.
std::string OutDir() {
  const std::string dir = std::string(TARN_TEST_OUT) + "/emulator_render_pictures/";
  plat::CreateFolder(dir);
  return dir;
}

// Stores the low 16 bits with the low byte first and drops the rest. The buffer must already reach
// at + 1, since nothing here grows it.
void Le16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
// Negative sizes arrive here as their two's complement: a height of -2 is stored as FE FF FF FF.
void Le32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
}

// A BMP file as the editor and common writers lay it out. `rows` are the pixel rows top-down, each
// exactly the file stride long. `gap` bytes are left between the headers (and palette or masks) and
// the pixels, `tail` bytes after them.
struct BmpSpec {
  // The specs below are brace lists, so the order of these fields matters: in {3, 2, 16, rows, 3,
  // masks} the second 3 is the compression. Inserting a field in the middle would shift the values
  // of those lists.
  int width, height, bits;
  std::vector<std::vector<uint8_t>> rows;
  uint32_t compression = 0;
  std::vector<uint32_t> masks;    // written after the 40-byte header
  std::vector<uint8_t> palette;   // 4 bytes per entry
  // Zero leaves the count to the depth, which is 256 entries at 8 bits, 16 at 4 bits and 2 at 1
  // bit.
  uint32_t coloursUsed = 0;
  // Changes both the sign of the stored height and the order in which the rows are laid down.
  bool topDown = false;
  size_t gap = 0, tail = 0;
};
std::vector<uint8_t> MakeBmp(const BmpSpec& s) {
  // The first row sets the stride for the whole file, so the rows must be equally long and already
  // padded to a multiple of 4.
  const size_t stride = s.rows.empty() ? 0 : s.rows[0].size();
  // The two headers take 14 + 40 = 54 bytes. With three masks and no gap the pixels start at 54 +
  // 12 = 66.
  const size_t offset = 54 + s.masks.size() * 4 + s.palette.size() + s.gap;
  // Zero filling gives the gap, the tail and the header fields not written below a defined value.
  std::vector<uint8_t> b(offset + stride * s.rows.size() + s.tail, 0);
  b[0] = 'B';
  b[1] = 'M';
  Le32(b, 2, uint32_t(b.size()));
  Le32(b, 10, uint32_t(offset));
  Le32(b, 14, 40);
  Le32(b, 18, uint32_t(s.width));
  Le32(b, 22, uint32_t(s.topDown ? -s.height : s.height));
  Le16(b, 26, 1);
  Le16(b, 28, uint32_t(s.bits));
  Le32(b, 30, s.compression);
  Le32(b, 34, uint32_t(stride * s.rows.size()));
  Le32(b, 38, 2834);
  Le32(b, 42, 2834);
  Le32(b, 46, s.coloursUsed);
  size_t at = 54;
  for (uint32_t m : s.masks) Le32(b, at, m), at += 4;
  if (!s.palette.empty()) std::memcpy(b.data() + at, s.palette.data(), s.palette.size());
  for (size_t r = 0; r < s.rows.size(); ++r) {
    // In a bottom-up file of two rows, spec row 0 goes to file row 1, the last one. A top-down
    // file keeps the order.
    const size_t fileRow = s.topDown ? r : s.rows.size() - 1 - r;
    std::memcpy(b.data() + offset + fileRow * stride, s.rows[r].data(), stride);
  }
  return b;
}

std::string WriteFixture(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = OutDir() + name;
  // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
  // function that returns a string.
  EXPECT_TRUE(plat::WriteFile(path, bytes));
  return path;
}

std::vector<uint8_t> Palette(int n) {
  std::vector<uint8_t> p(size_t(n) * 4);
  // Entry i is {i, 255 - i, 0, 0}, so entries differ from one another for n up to 256 and a
  // shifted or reordered palette shows up in the byte comparison.
  for (int i = 0; i < n; ++i) p[size_t(i) * 4] = uint8_t(i), p[size_t(i) * 4 + 1] = uint8_t(255 - i);
  return p;
}

struct DepthCase {
  const char* name;
  BmpSpec spec;
  // What the decoded record should report. The depth here can differ in meaning from the file's
  // own bit count, which the test checks separately.
  int stride, paletteCount, bits;
  std::vector<std::vector<uint8_t>> want;  // record rows, stride bytes each (default: spec rows)
};

std::vector<DepthCase> DepthCases() {
  std::vector<DepthCase> v;
  // 2 x 2, 24 bits: record row 0 is the file's last row.
  v.push_back({"24-bit", {2, 2, 24, {{1, 2, 3, 4, 5, 6, 0, 0}, {7, 8, 9, 10, 11, 12, 0, 0}}}, 8, 0, 24, {}});
  // Three pixels take 9 bytes, and the row is padded to 12.
  v.push_back({"24-bit 3 wide has stride 12",
               {3, 1, 24, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}}}, 12, 0, 24, {}});
  v.push_back({"32-bit", {1, 2, 32, {{1, 2, 3, 4}, {5, 6, 7, 8}}}, 4, 0, 32, {}});
  // The editor's 16-bit pictures: bit-field masks 0xF800, 0x07E0, 0x001F, pixels at byte 66.
  BmpSpec e16{3, 2, 16, {{0x1F, 0xF8, 0xE0, 0x07, 0x34, 0x12, 0, 0}, {0xFF, 0xFF, 0, 0, 1, 0, 0, 0}}, 3,
              {0xF800, 0x07E0, 0x001F}};
  v.push_back({"16-bit RGB565 with masks", e16, 8, 0, 16, {}});
  // With the gap the pixels start at byte 72 instead of 66, so a reader has to follow the offset
  // stored in the file and cannot assume that they come right behind the masks.
  BmpSpec gap = e16;
  gap.gap = 6;
  gap.tail = 10;
  v.push_back({"16-bit with a gap before and bytes after the pixels", gap, 8, 0, 16, {}});
  // Plain 16 bits are 5-5-5 and come out as RGB565.
  v.push_back({"16-bit 5-5-5", {2, 1, 16, {{0x00, 0x7C, 0x1F, 0x00}}}, 4, 0, 16, {{0x00, 0xF8, 0x1F, 0x00}}});
  BmpSpec p8{2, 1, 8, {{7, 255, 0, 0}}};
  p8.palette = Palette(256);
  v.push_back({"8-bit", p8, 4, 256, 8, {}});
  // Only 16 entries are stored although 8 bits could address 256. The pixel values 3 and 15 stay
  // within them.
  BmpSpec p8u{2, 1, 8, {{3, 15, 0, 0}}};
  p8u.palette = Palette(16);
  p8u.coloursUsed = 16;
  v.push_back({"8-bit using 16 colours", p8u, 4, 16, 8, {}});
  // Two pixels share a byte with the left one in the high half: 0x12 0x30 holds pixels 1, 2, 3 and
  // an unused half byte. The record keeps this packing.
  BmpSpec p4{3, 1, 4, {{0x12, 0x30, 0, 0}}};
  p4.palette = Palette(16);
  v.push_back({"4-bit", p4, 4, 16, 4, {}});
  // The leftmost pixel is the highest bit, so 0xA0 is 1, 0, 1 and 0x40 is 0, 1, 0.
  BmpSpec p1{3, 2, 1, {{0xA0, 0, 0, 0}, {0x40, 0, 0, 0}}};
  p1.palette = Palette(2);
  // A negative height means that the first row in the file is already the top one, so the record
  // must take the rows without flipping them.
  p1.topDown = true;
  v.push_back({"1-bit top-down", p1, 4, 2, 1, {}});
  return v;
}

TEST(BmpWhole, EachDepth) {
  for (const DepthCase& c : DepthCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteFixture("depth.bmp", MakeBmp(c.spec));
    DecodedPicture* pic = BMPLoadFromFileW(path.c_str());
    ASSERT_NE(pic, nullptr);
    // The two signature bytes read as a little-endian word, 0x4D42.
    EXPECT_EQ(pic->fileType, uint32_t('B' | 'M' << 8));
    EXPECT_EQ(pic->width, c.spec.width);
    EXPECT_EQ(pic->height, c.spec.height);
    EXPECT_EQ(pic->bitsPerPixel, c.bits);
    EXPECT_EQ(pic->stride, c.stride);
    EXPECT_EQ(pic->dataSize, c.stride * c.spec.height);
    EXPECT_EQ(pic->paletteCount, c.paletteCount);
    // info keeps the header of the file, while bitsPerPixel above describes the pixels held in the
    // record.
    EXPECT_EQ(pic->info.bitCount, c.spec.bits);
    if (c.paletteCount) {
      ASSERT_NE(pic->palette, nullptr);
      EXPECT_EQ(std::memcmp(pic->palette, c.spec.palette.data(), size_t(c.paletteCount) * 4), 0);
    } else {
      EXPECT_EQ(pic->palette, nullptr);
    }
    // Rows normally come back byte for byte. The 5-5-5 case has its own expectation because its
    // pixels are converted: red 0x7C00 in the file becomes 0xF800, while blue 0x001F stays as it
    // is.
    const auto& want = c.want.empty() ? c.spec.rows : c.want;
    for (int r = 0; r < pic->height; ++r)
      EXPECT_EQ(std::vector<uint8_t>(pic->pixels + r * pic->stride, pic->pixels + (r + 1) * pic->stride),
                want[size_t(r)])
          << "row " << r;
    FreeDecodedPicture(pic);
  }
}

TEST(BmpRect, RectanglesOfTheFile) {
  // 4 x 3, 24 bits: pixel (x, y) = {x, y, 9}.
  BmpSpec s{4, 3, 24, {}};
  for (int y = 0; y < 3; ++y) {
    std::vector<uint8_t> row(12, 0);
    // The constant 9 in the third byte tells a real pixel (0, 0), which is {0, 0, 9}, from the
    // zero fill outside the picture.
    for (int x = 0; x < 4; ++x) row[size_t(x) * 3] = uint8_t(x), row[size_t(x) * 3 + 1] = uint8_t(y), row[size_t(x) * 3 + 2] = 9;
    s.rows.push_back(row);
  }
  s.tail = 7;  // bytes after the pixels do not move the rows
  const std::string path = WriteFixture("rect24.bmp", MakeBmp(s));
  struct Case {
    const char* name;
    int x, y, w, h;
  } cases[] = {
      {"whole", 0, 0, 4, 3},           {"inner", 1, 1, 2, 2},          {"bottom row", 0, 2, 4, 1},
      {"past the right and bottom", 2, 1, 5, 5}, {"before the left and top", -1, -2, 3, 3},
      {"wholly outside", 9, 9, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The image has the requested size even where the rectangle leaves the picture. For "before
    // the left and top" only the last row holds pixels, at columns 1 and 2, which are file pixels
    // (0, 0) and (1, 0).
    ImageRecord* img = BMPLoadFromFile(path.c_str(), c.x, c.y, c.w, c.h);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, c.w);
    EXPECT_EQ(img->height, c.h);
    EXPECT_EQ(img->nchannels, 3);
    for (int r = 0; r < c.h; ++r)
      for (int k = 0; k < c.w; ++k) {
        const int px = c.x + k, py = c.y + r;
        // This test runs in file coordinates, so it covers rectangles that stick out on any side
        // as well as the one that misses the picture altogether.
        const bool in = px >= 0 && px < 4 && py >= 0 && py < 3;
        const uint8_t* p = img->cptr + r * img->stride + k * 3;
        EXPECT_EQ(p[0], in ? px : 0);
        EXPECT_EQ(p[1], in ? py : 0);
        EXPECT_EQ(p[2], in ? 9 : 0);
      }
    ReleaseImage(&img);
  }

  // The editor's 16-bit picture.
  BmpSpec e16{2, 2, 16, {{0x1F, 0xF8, 0xE0, 0x07}, {0x34, 0x12, 0x01, 0x00}}, 3, {0xF800, 0x07E0, 0x001F}};
  const std::string p16 = WriteFixture("rect16.bmp", MakeBmp(e16));
  // Takes column 1 of both rows, so the expected words are 0x07E0 and 0x0001 in the byte order of
  // the file.
  ImageRecord* img = BMPLoadFromFile(p16.c_str(), 1, 0, 1, 2);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->nchannels, 2);
  EXPECT_EQ(img->cptr[0], 0xE0);
  EXPECT_EQ(img->cptr[1], 0x07);
  EXPECT_EQ(img->cptr[img->stride], 0x01);
  ReleaseImage(&img);

  // Paletted files have no raw pixels to hand out.
  BmpSpec p8{2, 1, 8, {{1, 2, 0, 0}}};
  p8.palette = Palette(256);
  const std::string path8 = WriteFixture("rect8.bmp", MakeBmp(p8));
  // The capture has to exist before the read, because the refusal is checked by the message as
  // well as by the null result.
  ConsoleCapture console;
  EXPECT_EQ(BMPLoadFromFile(path8.c_str(), 0, 0, 1, 1), nullptr);
  EXPECT_NE(console.Text().find("BMPLoadFromFile"), std::string::npos);
}

TEST(BmpCorrupt, HeadersThatDoNotFitAreRefused) {
  BmpSpec good{2, 2, 24, {{1, 2, 3, 4, 5, 6, 0, 0}, {7, 8, 9, 10, 11, 12, 0, 0}}};
  // The untouched file is 70 bytes: 54 of headers and two rows of 8. Each case starts from a copy,
  // so changes do not add up.
  const std::vector<uint8_t> base = MakeBmp(good);
  struct Case {
    const char* name;
    size_t at;      // field to overwrite (0 = none)
    // The large sizes aim at arithmetic: width 0x7FFFFFFF at 24 bits needs 6442450941 bytes a row,
    // more than 32 bits hold, and height 0x80000000 has no positive counterpart when negated as a
    // 32-bit number.
    int width;      // 2 or 4 bytes
    uint32_t value;
    size_t keep;    // bytes kept (0 = all)
  } cases[] = {
      {"10 bytes", 0, 0, 0, 10},
      {"headers only", 0, 0, 0, 54},
      {"pixels cut short", 0, 0, 0, 60},
      {"width 0", 18, 4, 0, 0},
      {"height 0", 22, 4, 0, 0},
      {"width past the limit", 18, 4, 100000, 0},
      {"height most negative", 22, 4, 0x80000000u, 0},
      {"width that overflows the stride", 18, 4, 0x7FFFFFFF, 0},
      {"bit count 7", 28, 2, 7, 0},
      {"run-length compression", 30, 4, 1, 0},
      {"pixel offset past the end", 10, 4, 0xFFFFFFF0u, 0},
      {"pixel offset inside the headers", 10, 4, 20, 0},
      {"header size 12", 14, 4, 12, 0},
      {"header size past the end", 14, 4, 0x10000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> b = base;
    if (c.at) {
      if (c.width == 2) Le16(b, c.at, c.value);
      else Le32(b, c.at, c.value);
    }
    // Keeping 60 bytes leaves complete headers but only 6 of the 16 pixel bytes, so the header
    // alone cannot reveal the damage.
    if (c.keep) b.resize(c.keep);
    const std::string path = WriteFixture("corrupt.bmp", b);
    ConsoleCapture console;
    DecodedPicture* pic = BMPLoadFromFileW(path.c_str());
    ImageRecord* img = BMPLoadFromFile(path.c_str(), 0, 0, 2, 2);
    const std::string said = console.Text();
    EXPECT_EQ(pic, nullptr);
    EXPECT_EQ(img, nullptr);
    EXPECT_NE(said.find("BMPLoadFromFile"), std::string::npos) << said;
    // Both pointers are null when the case passes. The calls matter after a failed EXPECT, which
    // does not stop the test and would otherwise leave the accepted picture allocated.
    FreeDecodedPicture(pic);
    ReleaseImage(&img);
  }

  // Paletted files: a palette past the file or larger than the depth allows.
  BmpSpec p8{2, 1, 8, {{1, 2, 0, 0}}};
  p8.palette = Palette(16);
  p8.coloursUsed = 16;
  std::vector<uint8_t> many = MakeBmp(p8);
  // 300 entries are more than the 256 that 8 bits can address.
  Le32(many, 46, 300);
  std::vector<uint8_t> beyond = MakeBmp(p8);
  // 256 entries are allowed at this depth but would end at byte 54 + 1024 = 1078, and the file has
  // only 122 bytes.
  Le32(beyond, 46, 256);
  for (const auto& b : {many, beyond}) {
    const std::string path = WriteFixture("corrupt8.bmp", b);
    ConsoleCapture console;
    EXPECT_EQ(BMPLoadFromFileW(path.c_str()), nullptr);
    EXPECT_NE(console.Text().find("BMPLoadFromFile"), std::string::npos);
  }

  ConsoleCapture console;
  EXPECT_EQ(BMPLoadFromFileW((OutDir() + "missing.bmp").c_str()), nullptr);
  EXPECT_EQ(BMPLoadFromFile((OutDir() + "missing.bmp").c_str(), 0, 0, 1, 1), nullptr);
  // Both entry points report under the same name, so two failed opens give the same line twice.
  EXPECT_EQ(console.Text(),
            "BMPLoadFromFile open file fail!!\r\nBMPLoadFromFile open file fail!!\r\n");
}

// A w x h picture of smooth colour, red, green, blue per pixel.
std::vector<uint8_t> Gradient(int w, int h) {
  // The size is computed as size_t from the first factor on. The formulas below keep red within 40
  // to 189, green within 81 to 200 and blue within 90 to 149, so no value wraps when cast to a
  // byte.
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(40 + x * 150 / w);
      p[1] = uint8_t(200 - y * 120 / h);
      p[2] = uint8_t(90 + (x + y) * 60 / (w + h));
    }
  return rgb;
}

// Expects rows without padding, as Gradient makes them, with red first in each pixel.
std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& rgb, int w, int h, int quality) {
  std::vector<uint8_t> out;
  EncodeJpegRgb(rgb.data(), w, h, quality, &out, true);
  return out;
}

TEST(Jpeg, DecodesWithinToleranceOfTheSource) {
  struct Case {
    // The strides are the row bytes rounded up to a multiple of 4: 6 to 8, 111 to 112, and 192
    // unchanged.
    int w, h, stride;
  } cases[] = {{2, 2, 8}, {37, 21, 112}, {64, 48, 192}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::vector<uint8_t> rgb = Gradient(c.w, c.h);
    const std::string path = WriteFixture("pic.jpg", EncodeJpeg(rgb, c.w, c.h, 95));

    DecodedPicture* pic = JpegLoadToImage(path.c_str());
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->width, c.w);
    EXPECT_EQ(pic->height, c.h);
    EXPECT_EQ(pic->stride, c.stride);
    EXPECT_EQ(pic->bitsPerPixel, 24);
    EXPECT_EQ(pic->dataSize, c.stride * c.h);
    EXPECT_EQ(pic->dataOffset, 1078u);
    // The end of the pixels rounded up to a multiple of 4. For 2 x 2 that is 1078 + 16 = 1094,
    // rounded to 1096, which makes the imageSize below 18 although the pixels take 16 bytes.
    EXPECT_EQ(pic->fileSize, uint32_t(c.stride * c.h + 1081) & ~3u);
    EXPECT_EQ(pic->info.headerSize, 40u);
    EXPECT_EQ(pic->info.bitCount, 24);
    EXPECT_EQ(pic->info.imageSize, pic->fileSize - 1078);
    EXPECT_EQ(pic->info.xPelsPerMeter, 2834);
    EXPECT_EQ(pic->palette, nullptr);

    uint8_t* raw = nullptr;
    size_t size = 0;
    int w = 0, h = 0;
    ASSERT_EQ(JpegDecodeFile(path.c_str(), &raw, &size, &w, &h), 0);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    // This reader leaves out row padding, so its size differs from dataSize whenever the width
    // does not fill the stride.
    EXPECT_EQ(size, size_t(c.w) * 3 * c.h);
    int worst = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const uint8_t* src = &rgb[(size_t(y) * c.w + x) * 3];
        const uint8_t* bgr = pic->pixels + y * pic->stride + x * 3;  // blue, green, red
        const uint8_t* out = raw + (size_t(y) * c.w + x) * 3;        // red, green, blue
        for (int k = 0; k < 3; ++k) {
          worst = std::max(worst, std::abs(int(bgr[2 - k]) - int(src[k])));
          // The tolerance applies only against the source. The two readers decode the same file
          // and must agree exactly, apart from the reversed channel order.
          EXPECT_EQ(out[k], bgr[2 - k]);
        }
      }
    EXPECT_LE(worst, 6);
    std::free(raw);

    // The view feeds the conversion to the screen format.
    ImageRecord view;
    ASSERT_TRUE(DecodedPictureAsImage(pic, &view));
    ImageRecord* screen = CreatImage(c.w, c.h, 2);
    EXPECT_EQ(Conver24to16(screen, &view), 1);
    const uint8_t* p = pic->pixels;
    // The screen pixel is stored low byte first. PackRgb565 takes red, green, blue, while the
    // decoded pixel holds blue first, hence the indices 2, 1, 0.
    EXPECT_EQ(uint16_t(screen->cptr[0] | screen->cptr[1] << 8), PackRgb565(p[2], p[1], p[0]));
    ReleaseImage(&screen);
    // The picture is released only after the conversion has read the view made from it.
    FreeDecodedPicture(pic);
  }
}

TEST(Jpeg, FilesThatAreNotJpegAreRefused) {
  const std::vector<uint8_t> good = EncodeJpeg(Gradient(16, 16), 16, 16, 90);
  std::vector<uint8_t> huge = good;
  // Frame header: the height and width words follow FF C0, length, precision.
  for (size_t i = 2; i + 8 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = 0x30, huge[i + 6] = 0x00, huge[i + 7] = 0x30, huge[i + 8] = 0x00;  // 12288 x 12288
      break;
    }
  // A well-formed BMP under a .jpg name: the content has to decide, not the extension.
  const std::vector<uint8_t> notJpeg = MakeBmp(BmpSpec{1, 1, 24, {{1, 2, 3, 0}}});
  // Twenty bytes still begin like a JPEG but end before any picture data.
  const std::vector<uint8_t> headOnly(good.begin(), good.begin() + 20);
  for (const auto& b : {notJpeg, headOnly, huge}) {
    const std::string path = WriteFixture("bad.jpg", b);
    EXPECT_EQ(JpegLoadToImage(path.c_str()), nullptr);
    uint8_t* raw = nullptr;
    size_t size = 0;
    int w = 0, h = 0;
    EXPECT_EQ(JpegDecodeFile(path.c_str(), &raw, &size, &w, &h), -1);
    // A refused file leaves the pointer null, so there is nothing to free.
    EXPECT_EQ(raw, nullptr);
  }
  const std::string missing = OutDir() + "missing.jpg";
  // The capture starts after the loop, so the comparison below sees the message for the missing
  // file and none from the refusals above.
  ConsoleCapture console;
  EXPECT_EQ(JpegLoadToImage(missing.c_str()), nullptr);
  EXPECT_EQ(console.Text(), "open file " + missing + " failed.\n");
}

}  // namespace

namespace {

// The screen format straight from the file equals the whole decode and conversion of a page show.
std::vector<uint8_t> WholeDecode565(const std::string& path, int w, int h) {
  DecodedPicture* pic = DecodePagePicture(path);
  EXPECT_NE(pic, nullptr);
  ImageRecord* img = CreatImage(w, h, 2);
  PutPictureOnScreenImage(img, pic);
  // The pixels are copied out before the image is released. Copying size bytes also brings any
  // bytes behind the pixels of a row into the comparison.
  std::vector<uint8_t> px(img->cptr, img->cptr + img->size);
  ReleaseImage(&img);
  FreeDecodedPicture(pic);
  return px;
}

ScreenFit Straight565(const std::string& path, int w, int h, std::vector<uint8_t>* px) {
  ImageRecord* img = CreatImage(w, h, 2);
  // Here the reader fills an image the caller has already made, so its size is fixed before the
  // file is opened and a mismatch comes back as a result code.
  const ScreenFit fit = PictureFileToRgb565(path, img);
  px->assign(img->cptr, img->cptr + img->size);
  ReleaseImage(&img);
  return fit;
}

TEST(ScreenFormat, StraightReadEqualsTheWholeDecode) {
  for (const DepthCase& c : DepthCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteFixture("screen.bmp", MakeBmp(c.spec));
    std::vector<uint8_t> px;
    const ScreenFit fit = Straight565(path, c.spec.width, c.spec.height, &px);
    // Paletted pictures are turned down by the direct read, so there is no image to compare and
    // the size check is skipped too.
    if (c.bits < 16) {
      EXPECT_EQ(fit, ScreenFit::kNotShown);
      continue;
    }
    EXPECT_EQ(fit, ScreenFit::kDrawn);
    EXPECT_EQ(px, WholeDecode565(path, c.spec.width, c.spec.height));
    // One extra column is enough for a refusal: the direct read does not scale or crop.
    EXPECT_EQ(Straight565(path, c.spec.width + 1, c.spec.height, &px), ScreenFit::kOtherSize);
  }
  // Pictures taller and wider than one read of rows, bottom-up and top-down, and JPEGs whose
  // sides are not whole blocks.
  struct Size {
    int w, h;
  } sizes[] = {{1, 1}, {333, 257}, {1027, 70}};
  for (const Size s : sizes)
    for (int bits : {24, 32}) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " " + std::to_string(bits));
      const std::vector<uint8_t> rgb = Gradient(s.w, s.h);
      BmpSpec spec{s.w, s.h, bits, {}};
      // For width 333 this gives 999 rounded up to 1000 bytes at 24 bits, and 1332 at 32 bits.
      const size_t stride = (size_t(s.w) * bits / 8 + 3) & ~size_t(3);
      for (int y = 0; y < s.h; ++y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < s.w; ++x)
          for (int k = 0; k < 3; ++k) row[size_t(x) * bits / 8 + k] = rgb[(size_t(y) * s.w + x) * 3 + 2 - k];
        spec.rows.push_back(row);
      }
      for (bool topDown : {false, true}) {
        // The rows of the spec stay the same and only their order in the file changes, so both
        // files show the same picture.
        spec.topDown = topDown;
        const std::string path = WriteFixture("screen.bmp", MakeBmp(spec));
        std::vector<uint8_t> px;
        EXPECT_EQ(Straight565(path, s.w, s.h, &px), ScreenFit::kDrawn);
        EXPECT_EQ(px, WholeDecode565(path, s.w, s.h));
      }
      const std::string jpg = WriteFixture("screen.jpg", EncodeJpeg(rgb, s.w, s.h, 80));
      std::vector<uint8_t> px;
      EXPECT_EQ(Straight565(jpg, s.w, s.h, &px), ScreenFit::kDrawn);
      // Equality is exact although JPEG loses detail, because both paths decode the same file.
      EXPECT_EQ(px, WholeDecode565(jpg, s.w, s.h));
    }
  // Unreadable files: no file, a cut BMP, a cut JPEG.
  std::vector<uint8_t> px;
  ConsoleCapture console;
  // A file that cannot be read must be told apart from one that is readable but paletted or of
  // another size, which have their own results.
  EXPECT_EQ(Straight565(OutDir() + "missing.bmp", 2, 2, &px), ScreenFit::kFailed);
  std::vector<uint8_t> cut = MakeBmp(BmpSpec{2, 2, 24, {{1, 2, 3, 4, 5, 6, 0, 0}, {7, 8, 9, 10, 11, 12, 0, 0}}});
  cut.resize(60);
  EXPECT_EQ(Straight565(WriteFixture("cut.bmp", cut), 2, 2, &px), ScreenFit::kFailed);
  std::vector<uint8_t> jcut = EncodeJpeg(Gradient(16, 16), 16, 16, 90);
  jcut.resize(20);
  EXPECT_EQ(Straight565(WriteFixture("cut.jpg", jcut), 16, 16, &px), ScreenFit::kFailed);
  EXPECT_NE(console.Text().find("BMPLoadFromFile"), std::string::npos);
}

}  // namespace

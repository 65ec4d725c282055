/*
 * Builds small image files in memory for tests, and has helpers to write and read them in a
 * scratch folder. PNG and GIF go through libpng and giflib, whose write callbacks append to a byte
 * vector, and JPEG goes through EncodeJpegRows. The BMP and the icon table are put together byte
 * by byte, so their layout can be read off the code. Pixel lists run row by row from the top, and
 * they must hold width times height elements because no function checks their length.
 */
#include "Fixtures.h"

#include <cstdio>
#include <cstring>
#include <map>

#include <gif_lib.h>
#include <png.h>

#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "shared/image/PageExport.h"

namespace fx {

namespace {

void PngWrite(png_structp png, png_bytep data, png_size_t len) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + len);
}
// Has to exist although there is nothing to flush, because libpng replaces a null flush callback
// with one that treats the io pointer as a FILE.
void PngFlush(png_structp) {}

int GifWrite(GifFileType* gif, const GifByteType* data, int len) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + len);
  // giflib takes any count other than len as a failed write.
  return len;
}

void Put16(Bytes& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, uint16_t(v));
  Put16(b, uint16_t(v >> 16));
}

}  // namespace

// Colours are 0xRRGGBBAA. Grey types take the red byte as the grey level, and the palette type
// drops alpha.
Bytes Png(int w, int h, int colourType, const std::vector<uint32_t>& rgba) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error callback set, libpng reports an error by jumping back to this point, where
  // setjmp then returns nonzero.
  if (setjmp(png_jmpbuf(png))) {
    ADD_FAILURE() << "png write";
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, w, h, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  std::map<uint32_t, uint8_t> slot;
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    // Slots are given out in order of first appearance, keyed by the colour without alpha. Slot
    // numbers are one byte, so the picture may have at most 256 different colours.
    for (uint32_t c : rgba)
      if (!slot.count(c >> 8)) {
        slot[c >> 8] = uint8_t(palette.size());
        palette.push_back({uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8)});
      }
    png_set_PLTE(png, info, palette.data(), int(palette.size()));
  }
  png_write_info(png, info);
  const int ch = colourType == 0 ? 1 : colourType == 2 ? 3 : colourType == 3 ? 1 : colourType == 4 ? 2 : 4;
  std::vector<uint8_t> row(size_t(w) * ch);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = rgba[size_t(y) * w + x];
      uint8_t r = uint8_t(c >> 24), g = uint8_t(c >> 16), b = uint8_t(c >> 8), a = uint8_t(c);
      uint8_t* p = row.data() + size_t(x) * ch;
      switch (colourType) {
        case 0: p[0] = r; break;
        case 2: p[0] = r; p[1] = g; p[2] = b; break;
        case 3: p[0] = slot[c >> 8]; break;
        case 4: p[0] = r; p[1] = a; break;
        default: p[0] = r; p[1] = g; p[2] = b; p[3] = a; break;
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes Jpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b, int quality) {
  Bytes out;
  EncodeJpegRows(w, h, quality, false,
                 [&](int, uint8_t* row) {
                   for (int x = 0; x < w; ++x) {
                     row[x * 3] = r;
                     row[x * 3 + 1] = g;
                     row[x * 3 + 2] = b;
                   }
                 },
                 &out);
  return out;
}

Bytes Gif(int w, int h, const std::vector<uint32_t>& palette, const std::vector<GifFrame>& frames) {
  Bytes out;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, GifWrite, &err);
  // giflib only accepts colour maps whose size is a power of two, so 3 colours give a map of 4
  // with the last one black.
  int n = 2;
  while (n < int(palette.size())) n *= 2;
  std::vector<GifColorType> colours(n, GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.size(); ++i)
    colours[i] = {uint8_t(palette[i] >> 16), uint8_t(palette[i] >> 8), uint8_t(palette[i])};
  ColorMapObject* map = GifMakeMapObject(n, colours.data());
  // Must come before the screen descriptor, which writes the file signature. The transparency
  // extension belongs to GIF89.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, w, h, 8, 0, map);
  for (const GifFrame& f : frames) {
    // The control block applies to the image that follows it, so it goes out before the
    // descriptor. A negative index means no transparency.
    if (f.transparent >= 0) {
      GraphicsControlBlock gcb{};
      gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
      gcb.TransparentColor = f.transparent;
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    }
    EGifPutImageDesc(gif, f.left, f.top, f.w, f.h, false, nullptr);
    // A copy is needed because EGifPutLine takes a non-const line and masks the pixels in place.
    std::vector<GifPixelType> line(f.index.begin(), f.index.end());
    for (int y = 0; y < f.h; ++y) EGifPutLine(gif, line.data() + size_t(y) * f.w, f.w);
  }
  EGifCloseFile(gif, &err);
  // giflib made its own copy of the map for the screen, so this one is still ours to free.
  GifFreeMapObject(map);
  return out;
}

Bytes Bmp24(int w, int h, const std::vector<uint32_t>& rgb, bool topDown) {
  // Rows are padded to a multiple of 4, so 3 pixels take 9 bytes and become 12.
  const int row = (w * 3 + 3) & ~3;
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + row * h);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, uint32_t(w));
  // A negative height marks rows stored from the top down.
  Put32(b, uint32_t(topDown ? -h : h));
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, row * h);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  for (int i = 0; i < h; ++i) {
    // Without topDown the last picture row is stored first. Each pixel goes out as blue, green,
    // red.
    const int y = topDown ? i : h - 1 - i;
    size_t start = b.size();
    for (int x = 0; x < w; ++x) {
      uint32_t c = rgb[size_t(y) * w + x];
      b.push_back(uint8_t(c));
      b.push_back(uint8_t(c >> 8));
      b.push_back(uint8_t(c >> 16));
    }
    b.resize(start + row, 0);
  }
  return b;
}

Bytes Ico(const std::vector<IcoSlot>& slots) {
  // The table has room for 128 slots of 8 bytes, so slot must be below 128. Pixels follow it as
  // big-endian 16-bit words.
  Bytes b(1024, 0);
  for (const IcoSlot& s : slots) {
    // Offsets count 16-bit words from the start of the file. The first icon starts at 1024 / 2 =
    // 512, and after a 2 x 2 icon the next starts at 516.
    const size_t words = b.size() / 2;
    // p is valid only until the first push_back below, which may move the buffer, so the slot is
    // filled in first.
    uint8_t* p = b.data() + s.slot * 8;
    p[0] = uint8_t(s.w);
    p[1] = uint8_t(s.h);
    p[2] = uint8_t(words >> 24);
    p[3] = uint8_t(words >> 16);
    p[4] = uint8_t(words >> 8);
    p[5] = uint8_t(words);
    p[6] = uint8_t(s.key >> 8);
    p[7] = uint8_t(s.key);
    for (int i = 0; i < s.w * s.h; ++i) {
      b.push_back(uint8_t(s.colour >> 8));
      b.push_back(uint8_t(s.colour));
    }
  }
  return b;
}

std::string Folder(const std::string& name) {
  std::string f = std::string(TARN_TEST_OUT) + "/image_" + name + "/";
  // Removes what an earlier run left, so two tests using the same name would delete each other's
  // files.
  plat::DeleteTree(f);
  plat::CreateFolder(f);
  return f;
}

// A failed ASSERT leaves only this helper, and the calling test goes on.
void Write(const std::string& path, const Bytes& bytes) { ASSERT_TRUE(plat::WriteFile(path, bytes)) << path; }

Bytes Read(const std::string& path) {
  Bytes b;
  // The result is dropped, so a failed read raises no test failure here.
  plat::ReadFile(path, b);
  return b;
}

uint32_t Le32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

}  // namespace fx

/*
 * Turns 24- and 32-bit bitmaps into stretched copies and into BMP or JPEG files in memory. Bitmaps
 * pass Usable before their pixels are read. Both BMP encoders let BmpHeaders size the output and
 * write the headers, then fill it row by row at the places BmpRow returns. The JPEG functions all
 * end in EncodeJpegRows, which asks a callback for one RGB row at a time, so no converted copy of
 * the whole picture is needed.
 */
#include "shared/image/PageExport.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "shared/image/ImageRecord.h"
#include "shared/image/RowConvert.h"

namespace {

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Establishes what the row loops rely on: a row holds all its pixels (5 pixels of 24 bits need a
// stride of at least 15) and the buffer holds all rows, so they index without further checks.
bool Usable(const Bitmap& bmp) {
  return !bmp.Empty() && (bmp.bitsPerPixel == 24 || bmp.bitsPerPixel == 32) &&
         bmp.stride >= bmp.width * (bmp.bitsPerPixel / 8) &&
         bmp.pixels.size() >= static_cast<size_t>(bmp.stride) * bmp.height;
}

// Sizes `out` for the headers and rows of a bottom-up BMP (its storage kept from earlier calls,
// so a worker saving page after page does not fault in a fresh buffer each time) and writes the
// file and information headers; `extra` bytes (masks) follow them.
uint8_t* BmpHeaders(const Bitmap& bmp, int bits, uint32_t compression, uint32_t extra,
                    size_t rowBytes, std::vector<uint8_t>* out) {
  // 14 bytes of file header and 40 of information header, then the masks: 54 without them, 66 with
  // the 12 bytes of three masks.
  const uint32_t offset = 54 + extra;
  const size_t dataSize = rowBytes * static_cast<size_t>(bmp.height);
  out->resize(offset + dataSize);
  uint8_t* p = out->data();
  // Only the headers are cleared, since a reused buffer still holds the previous file. The pixel
  // area is overwritten row by row, and BmpRow takes care of the padding.
  std::memset(p, 0, offset);
  p[0] = 'B';
  p[1] = 'M';
  Put32(p + 2, static_cast<uint32_t>(out->size()));
  Put32(p + 10, offset);
  Put32(p + 14, 40);
  Put32(p + 18, static_cast<uint32_t>(bmp.width));
  // A positive height marks the rows as bottom-up, which BmpRow has to match.
  Put32(p + 22, static_cast<uint32_t>(bmp.height));
  Put16(p + 26, 1);
  Put16(p + 28, static_cast<uint32_t>(bits));
  Put32(p + 30, compression);
  Put32(p + 34, static_cast<uint32_t>(dataSize));
  Put32(p + 38, 2835);  // 72 dpi
  Put32(p + 42, 2835);
  return p;
}

// Row y of the file's pixel data (bottom-up), its padding to the 4-byte row cleared.
uint8_t* BmpRow(uint8_t* data, const Bitmap& bmp, int y, size_t rowBytes, size_t pixelBytes) {
  // With 10 rows, y = 0 lands in file row 9. For 5 pixels of 3 bytes, pixelBytes is 15 and
  // rowBytes 16, so one byte is cleared.
  uint8_t* d = data + rowBytes * static_cast<size_t>(bmp.height - 1 - y);
  std::memset(d + pixelBytes, 0, rowBytes - pixelBytes);
  return d;
}

// `mgr` has to come first, because OnJpegError casts the library's error pointer back to this
// struct.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }

}  // namespace

Bitmap StretchBitmap(const Bitmap& src, int width, int height, int bitsPerPixel) {
  if (!Usable(src) || width <= 0 || height <= 0 || width > kImageMaxSide ||
      height > kImageMaxSide || (bitsPerPixel != 24 && bitsPerPixel != 32))
    return {};
  Bitmap dst = MakeBitmap(width, height, bitsPerPixel);
  const int sb = src.bitsPerPixel / 8, db = bitsPerPixel / 8;
  std::vector<int> column(static_cast<size_t>(width));
  // Byte offsets of the source columns, worked out once for all rows. From 4 columns to 2, x = 0
  // gives 1 * 4 / 4 = 1 and x = 1 gives 3 * 4 / 4 = 3. At equal widths the formula yields x
  // itself, and it always stays below src.width.
  for (int x = 0; x < width; ++x)
    column[static_cast<size_t>(x)] =
        static_cast<int>((static_cast<int64_t>(2 * x + 1) * src.width) / (2 * width)) * sb;
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>((static_cast<int64_t>(2 * y + 1) * src.height) / (2 * height));
    const uint8_t* s = src.Row(sy);
    uint8_t* d = dst.Row(y);
    for (int x = 0; x < width; ++x, d += db) {
      // Only three bytes are copied; the fourth of a 32-bit target keeps the zero from MakeBitmap.
      const uint8_t* p = s + column[static_cast<size_t>(x)];
      d[0] = p[0];
      d[1] = p[1];
      d[2] = p[2];
    }
  }
  return dst;
}

bool EncodeBmp24(const Bitmap& bmp, std::vector<uint8_t>* out) {
  if (!Usable(bmp)) {
    out->clear();
    return false;
  }
  const size_t pixelBytes = static_cast<size_t>(bmp.width) * 3;
  const size_t rowBytes = (pixelBytes + 3) & ~size_t{3};
  uint8_t* data = BmpHeaders(bmp, 24, 0, 0, rowBytes, out) + 54;
  const int sb = bmp.bitsPerPixel / 8;
  for (int y = 0; y < bmp.height; ++y) {
    const uint8_t* s = bmp.Row(y);
    uint8_t* d = BmpRow(data, bmp, y, rowBytes, pixelBytes);
    if (sb == 3) {
      std::memcpy(d, s, pixelBytes);
      continue;
    }
    for (int x = 0; x < bmp.width; ++x, s += sb, d += 3) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
  return true;
}

bool EncodeBmp565(const Bitmap& bmp, std::vector<uint8_t>* out) {
  if (!Usable(bmp)) {
    out->clear();
    return false;
  }
  const size_t pixelBytes = static_cast<size_t>(bmp.width) * 2;
  const size_t rowBytes = (pixelBytes + 3) & ~size_t{3};
  // With compression 3 a reader expects the colour masks right behind the information header,
  // hence the 12 extra bytes, filled below at 54 to 65.
  uint8_t* p = BmpHeaders(bmp, 16, 3 /* bit fields */, 12, rowBytes, out);
  Put32(p + 54, 0xF800);
  Put32(p + 58, 0x07E0);
  Put32(p + 62, 0x001F);
  uint8_t* data = p + 66;
  const RowPixels pixels = bmp.bitsPerPixel == 24 ? RowPixels::kBgr24 : RowPixels::kBgrx32;
  for (int y = 0; y < bmp.height; ++y)
    RowToRgb565(pixels, Rgb565Bytes::kLowFirst, bmp.Row(y), BmpRow(data, bmp, y, rowBytes, pixelBytes),
                bmp.width);
  return true;
}

// The success flag is dropped, so an unusable bitmap shows up as an empty vector.
std::vector<uint8_t> EncodeBmp24(const Bitmap& bmp) {
  std::vector<uint8_t> out;
  EncodeBmp24(bmp, &out);
  return out;
}

std::vector<uint8_t> EncodeBmp565(const Bitmap& bmp) {
  std::vector<uint8_t> out;
  EncodeBmp565(bmp, &out);
  return out;
}

bool EncodeJpegRows(int width, int height, int quality, bool fullColour,
                    const std::function<void(int y, uint8_t* rgb)>& fill, std::vector<uint8_t>* out) {
  out->clear();
  // 65500 is libjpeg's own limit for a side. Checking here also keeps a negative width out of the
  // row allocation below.
  if (width <= 0 || height <= 0 || width > 65500 || height > 65500) return false;
  jpeg_compress_struct c{};
  JpegError err{};
  c.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Created before setjmp, so a jump back does not skip its construction or destructor.
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  // Quality is clamped, 0 to 1 and 150 to 100. TRUE limits the quantisation tables to the 8-bit
  // values baseline JPEG allows.
  jpeg_set_quality(&c, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
  // Has to follow jpeg_set_defaults, which sets the first component to 2 x 2 sampling; 1 x 1 gives
  // all planes full resolution.
  if (fullColour) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  // jpeg_write_scanlines advances next_scanline, which is both the loop counter and the row number
  // passed to `fill`.
  while (c.next_scanline < c.image_height) {
    fill(static_cast<int>(c.next_scanline), row.data());
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // The library allocated this buffer with malloc, and its final address and size are set by
  // jpeg_finish_compress. The bytes are copied out before it is freed.
  out->assign(buffer, buffer + size);
  std::free(buffer);
  return true;
}

bool EncodeJpegRgb(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>* out,
                   bool fullColour) {
  // For a width of 0 or less this value is meaningless but unused, as EncodeJpegRows refuses the
  // size before calling back. `rgb` must hold height rows of this length without padding.
  const size_t stride = static_cast<size_t>(width) * 3;
  return EncodeJpegRows(width, height, quality, fullColour,
                        [&](int y, uint8_t* d) { std::memcpy(d, rgb + stride * size_t(y), stride); }, out);
}

bool EncodeJpeg(const Bitmap& bmp, int quality, std::vector<uint8_t>* out) {
  out->clear();
  if (!Usable(bmp)) return false;
  const int sb = bmp.bitsPerPixel / 8;
  return EncodeJpegRows(bmp.width, bmp.height, quality, false,
                        [&](int y, uint8_t* d) {
                          // Bytes 0 and 2 change places, because Bitmap stores blue first and the
                          // encoder is set to JCS_RGB.
                          const uint8_t* s = bmp.Row(y);
                          for (int x = 0; x < bmp.width; ++x, s += sb, d += 3) {
                            d[0] = s[2];
                            d[1] = s[1];
                            d[2] = s[0];
                          }
                        },
                        out);
}

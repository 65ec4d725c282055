/*
 * Moves pixels between decoded pictures (Bitmap in blue, green, red order, PngPicture in red,
 * green, blue, alpha order) and stored image records of 2, 3 or 4 bytes per pixel. On the way in,
 * a converter checks the picture, gets a record from CreatImage, fills it row by row and hands it
 * to the caller or a holder. On the way out, HasPixels guards the record before its bytes are
 * read, and ShowImageRecord picks the form by byte count and kind. The dither stands apart: it
 * writes into a record the caller supplies and shares only the quantisation tables, which are
 * built on first use.
 */
#include "shared/image/PixelConvert.h"

#include "shared/image/RowConvert.h"

#include <cstring>
#include <vector>

Bitmap MakeBitmap(int width, int height, int bitsPerPixel) {
  Bitmap b;
  if (width <= 0 || height <= 0) return b;
  b.width = width;
  b.height = height;
  b.bitsPerPixel = bitsPerPixel == 32 ? 32 : 24;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and get a stride
  // of 16. Code that walks the pixels must therefore start each row at Row(y) and not run on from
  // the row before.
  b.stride = ((width * (b.bitsPerPixel / 8)) + 3) & ~3;
  b.pixels.assign(static_cast<size_t>(b.stride) * height, 0);
  return b;
}

std::vector<uint8_t> BitmapToRgba(const Bitmap& bmp) {
  std::vector<uint8_t> rgba;
  if (bmp.Empty()) return rgba;
  rgba.resize(static_cast<size_t>(bmp.width) * bmp.height * 4);
  const int bytes = bmp.bitsPerPixel / 8;
  for (int y = 0; y < bmp.height; ++y) {
    const uint8_t* src = bmp.Row(y);
    uint8_t* dst = rgba.data() + static_cast<size_t>(y) * bmp.width * 4;
    for (int x = 0; x < bmp.width; ++x, src += bytes, dst += 4) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      // A fourth source byte is not carried over, so a 32-bit bitmap comes out opaque too.
      dst[3] = 255;
    }
  }
  return rgba;
}

PngPicture MakeRgbaPng(int width, int height) {
  PngPicture p;
  if (width <= 0 || height <= 0) return p;
  p.width = width;
  p.height = height;
  p.colourType = kPngTruecolourAlpha;
  p.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  return p;
}

uint16_t ColourKeyToRgb565(uint32_t colour) {
  return PackRgb565(uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16));
}

// The upper limit matters for values past 255, which the dither's carried errors can produce: 260
// >> 3 would be 32 and spill out of the 5-bit field, so it gives 31 instead.
int Quantise5(int v) { return v <= 0 ? 0 : v < 248 ? v >> 3 : 31; }
int Quantise6(int v) { return v <= 0 ? 0 : v < 252 ? v >> 2 : 63; }

const Rgb565Tables& InitRgb565Tables() {
  static const Rgb565Tables tables = [] {
    Rgb565Tables t;
    for (int i = 0; i < 1280; ++i) {
      // Entry 612 stands for v = 100 and holds 12 in q5 and 25 in q6.
      t.q5[i] = static_cast<uint8_t>(Quantise5(i - 512));
      t.q6[i] = static_cast<uint8_t>(Quantise6(i - 512));
    }
    return t;
  }();
  return tables;
}

namespace {

inline int Q5(const Rgb565Tables& t, int v) {
  // The cast turns anything below -512 into a huge unsigned number, so one comparison tests both
  // ends of the table. Values outside it get the same 0 or 31 that Quantise5 would give.
  return static_cast<unsigned>(v + 512) < 1280u ? t.q5[v + 512] : (v < 0 ? 0 : 31);
}
inline int Q6(const Rgb565Tables& t, int v) {
  return static_cast<unsigned>(v + 512) < 1280u ? t.q6[v + 512] : (v < 0 ? 0 : 63);
}

// Precondition for reading a record: the expected bytes per pixel, a positive size, a stride that
// holds a full row, and all rows inside `size`. The total is multiplied in 64 bits so that a large
// stride times height cannot wrap and pass.
bool HasPixels(const ImageRecord* r, int nchannels) {
  return r && r->cptr && r->nchannels == nchannels && r->width > 0 && r->height > 0 &&
         r->stride >= r->width * nchannels &&
         static_cast<int64_t>(r->stride) * r->height <= r->size;
}

inline void PutLE(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void PutBE(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

Bitmap Rgb565Bitmap(const ImageRecord* rec, bool highFirst) {
  if (!HasPixels(rec, 2)) return {};
  Bitmap b = MakeBitmap(rec->width, rec->height, 24);
  for (int y = 0; y < rec->height; ++y) {
    const uint8_t* s = rec->cptr + static_cast<size_t>(y) * rec->stride;
    uint8_t* d = b.Row(y);
    for (int x = 0; x < rec->width; ++x, s += 2, d += 3) {
      // Both orders are assembled from single bytes, so the result does not depend on the
      // machine's byte order or on the alignment of the row.
      uint16_t v = highFirst ? uint16_t(s[0] << 8 | s[1]) : uint16_t(s[1] << 8 | s[0]);
      UnpackRgb565(v, &d[2], &d[1], &d[0]);
    }
  }
  return b;
}

// 3 bytes per pixel: RGB565 high byte first, then alpha.
ImageRecord* Rgb565AlphaFrom(const PngPicture& png, bool opaque) {
  // The buffer length is compared with width and height before a record is created, since the loop
  // below reads four bytes at every position.
  if (png.Empty() || png.rgba.size() < static_cast<size_t>(png.width) * png.height * 4) return nullptr;
  ImageRecord* rec = CreatImage(png.width, png.height, 3);
  if (!rec) return nullptr;
  rec->kind = kImageAlpha;
  for (int y = 0; y < png.height; ++y) {
    uint8_t* d = rec->cptr + static_cast<size_t>(y) * rec->stride;
    for (int x = 0; x < png.width; ++x, d += 3) {
      const uint8_t* s = png.Pixel(x, y);
      PutBE(d, PackRgb565(s[0], s[1], s[2]));
      d[2] = opaque ? 255 : s[3];
    }
  }
  return rec;
}

}  // namespace

bool DitherToRgb565(ImageRecord* dst, const ImageRecord* src) {
  // The destination may be larger than the source: only the first src->height rows and 2 * width
  // bytes of each are written. All checks come before the first write, so a refusal leaves the
  // destination as it was.
  if (!HasPixels(src, 3) || !dst || !dst->cptr || dst->height < src->height ||
      dst->stride < 2 * src->width || static_cast<int64_t>(dst->stride) * src->height > dst->size)
    return false;
  const Rgb565Tables& t = InitRgb565Tables();
  const int w = src->width;
  // Two rows of cells -1 .. w, three channel errors per cell; cell x lives at (x + 1) * 3.
  std::vector<int32_t> rows(static_cast<size_t>(w + 2) * 3 * 2, 0);
  int32_t* prev = rows.data();
  int32_t* cur = rows.data() + static_cast<size_t>(w + 2) * 3;
  const uint8_t* s = src->cptr;
  uint8_t* d = dst->cptr;
  for (int y = 0; y < src->height; ++y) {
    // These two cells are added to before anything is assigned to them, so they must be cleared
    // here. Each later cell gets its first value by assignment further down.
    for (int c = 0; c < 6; ++c) cur[c] = 0;  // cells -1 and 0
    int32_t right[3] = {0, 0, 0};
    const uint8_t* sp = s;
    uint8_t* dp = d;
    for (int x = 0; x < w; ++x, sp += 3, dp += 2) {
      int32_t* below = cur + (x + 1) * 3;   // cell x
      const int32_t* above = prev + (x + 1) * 3;
      // Blue and red take the 5-bit table, green the 6-bit one.
      const int32_t vb = sp[0] + ((above[0] + right[0]) >> 4);
      const int32_t vg = sp[1] + ((above[1] + right[1]) >> 4);
      const int32_t vr = sp[2] + ((above[2] + right[2]) >> 4);
      const int qb = Q5(t, vb), qg = Q6(t, vg), qr = Q5(t, vr);
      // A blue of 103 quantises to 12, which expands to 98 and leaves an error of 5. The right
      // neighbour then receives 7 * 5 = 35, and 35 >> 4 raises it by 2 if the row above left
      // nothing there.
      const int32_t eb = vb - Expand5(qb), eg = vg - Expand6(qg), er = vr - Expand5(qr);
      // Assigned and not added: this is the first touch of cell x + 1 in this row, and it
      // overwrites what the reused buffer still holds from two rows earlier. At the last pixel it
      // lands in spare cell w, which is not read.
      below[3] = eb;  // cell x + 1
      below[4] = eg;
      below[5] = er;
      below[0] += 5 * eb;  // cell x
      below[1] += 5 * eg;
      below[2] += 5 * er;
      below[-3] += 3 * eb;  // cell x - 1
      below[-2] += 3 * eg;
      below[-1] += 3 * er;
      right[0] = 7 * eb;
      right[1] = 7 * eg;
      right[2] = 7 * er;
      const int q[3] = {qb, qg, qr};
      PutLE(dp, static_cast<uint16_t>(q[2] << 11 | q[1] << 5 | q[0]));
    }
    // The errors just collected become the row above for the next line, and the older buffer is
    // reused without a full clear.
    int32_t* tmp = prev;
    prev = cur;
    cur = tmp;
    s += src->stride;
    d += dst->stride;
  }
  return true;
}

PngPicture ImageRecordToPng(const ImageRecord* rec) {
  if (!rec) return {};
  // The kind is not looked at here, only the byte count. A caller holding a 3-byte record must
  // know that it is RGB565 with alpha and not plain blue, green, red.
  if (!HasPixels(rec, 4) && !HasPixels(rec, 3)) return {};
  PngPicture png = MakeRgbaPng(rec->width, rec->height);
  for (int y = 0; y < rec->height; ++y) {
    const uint8_t* s = rec->cptr + static_cast<size_t>(y) * rec->stride;
    for (int x = 0; x < rec->width; ++x) {
      uint8_t* d = png.rgba.data() + (static_cast<size_t>(y) * rec->width + x) * 4;
      if (rec->nchannels == 4) {
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
        d[3] = s[3];
        s += 4;
      } else {
        UnpackRgb565(uint16_t(s[0] << 8 | s[1]), &d[0], &d[1], &d[2]);
        d[3] = s[2];
        s += 3;
      }
    }
  }
  return png;
}

Bitmap Rgb565BEToBitmap(const ImageRecord* rec) { return Rgb565Bitmap(rec, true); }
Bitmap Rgb565ToBitmap(const ImageRecord* rec) { return Rgb565Bitmap(rec, false); }

ShownPicture ShowImageRecord(const ImageRecord* rec) {
  ShownPicture out;
  if (!rec) return out;
  switch (rec->nchannels) {
    case 2:
      if (rec->kind == kImageRgb565 || rec->kind == kImageKeyed) {
        // Keyed records store the high byte first and plain ones the low byte first, as
        // BitmapToRgb565Keyed writes them, so the kind decides the reading order.
        out.bitmap = Rgb565Bitmap(rec, rec->kind == kImageKeyed);
        if (!out.bitmap.Empty()) out.form = ShownPicture::kBitmap;
      }
      break;
    case 3:
      // BitmapToImage also makes 3-byte records, holding blue, green, red without setting this
      // kind. They stay kNothing, because ImageRecordToPng would misread their bytes.
      if (rec->kind == kImageAlpha) {
        out.png = ImageRecordToPng(rec);
        if (!out.png.Empty()) out.form = ShownPicture::kPngOnBitmap;
      }
      break;
    case 4:
      out.png = ImageRecordToPng(rec);
      if (!out.png.Empty()) out.form = ShownPicture::kPng;
      break;
    default:
      break;
  }
  return out;
}

void DrawPngOnBitmap(const PngPicture& png, Bitmap* target) {
  if (!target || target->Empty() || png.Empty()) return;
  const int bpp = target->bitsPerPixel / 8;
  const int w = png.width < target->width ? png.width : target->width;
  const int h = png.height < target->height ? png.height : target->height;
  for (int y = 0; y < h; ++y) {
    uint8_t* d = target->Row(y);
    for (int x = 0; x < w; ++x, d += bpp) {
      const uint8_t* s = png.Pixel(x, y);
      const int a = s[3];
      for (int c = 0; c < 3; ++c) {
        const int fg = s[2 - c];  // bitmap order is blue, green, red
        // Adding 127 before the division rounds to the nearest value. Alpha 255 gives exactly the
        // PNG's colour and alpha 0 keeps the target's; 200 at alpha 128 over black gives (25600 +
        // 127) / 255 = 100. The fourth byte of a 32-bit target is left alone.
        d[c] = static_cast<uint8_t>((fg * a + d[c] * (255 - a) + 127) / 255);
      }
    }
  }
}

Bitmap ShownPictureToBitmap(const ShownPicture& shown) {
  switch (shown.form) {
    case ShownPicture::kBitmap:
      return shown.bitmap;
    case ShownPicture::kPngOnBitmap:
    case ShownPicture::kPng: {
      // The new bitmap is zero-filled, which supplies the black that the PNG is blended over.
      Bitmap b = MakeBitmap(shown.png.width, shown.png.height, 24);
      DrawPngOnBitmap(shown.png, &b);
      return b;
    }
    default:
      return {};
  }
}

ImageRecord* PngRgbToRgb565(const PngPicture& png) {
  if (png.Empty() || png.rgba.size() < static_cast<size_t>(png.width) * png.height * 4) return nullptr;
  ImageRecord* rec = CreatImage(png.width, png.height, 2);
  if (!rec) return nullptr;
  for (int y = 0; y < png.height; ++y)
    RowToRgb565(RowPixels::kRgbx32, Rgb565Bytes::kLowFirst, png.Pixel(0, y),
                rec->cptr + static_cast<size_t>(y) * rec->stride, png.width);
  return rec;
}

ImageRecord* PngToRgb565Alpha(const PngPicture& png) { return Rgb565AlphaFrom(png, false); }
ImageRecord* PngPaletteToRgb565Alpha(const PngPicture& png) { return Rgb565AlphaFrom(png, true); }

void PngToImageRecord(ImageRecord** holder, const PngPicture& png) {
  if (!holder) return;
  // The old record goes before the new one is made, so a failed conversion leaves no earlier
  // picture behind. The converters return null on failure, and that is what the holder then gets.
  ReleaseImage(holder);
  switch (png.colourType) {
    case kPngTruecolour:
      *holder = PngRgbToRgb565(png);
      break;
    case kPngPalette:
      *holder = PngPaletteToRgb565Alpha(png);
      break;
    case kPngTruecolourAlpha:
      *holder = PngToRgb565Alpha(png);
      break;
    default:
      break;
  }
}

namespace {

bool BitmapUsable(const Bitmap& bmp) {
  if (bmp.Empty() || (bmp.bitsPerPixel != 24 && bmp.bitsPerPixel != 32)) return false;
  return bmp.stride >= bmp.width * (bmp.bitsPerPixel / 8) &&
         bmp.pixels.size() >= static_cast<size_t>(bmp.stride) * bmp.height;
}

}  // namespace

void BitmapToImage(ImageRecord** holder, const Bitmap& bmp, int bytesPerPixel) {
  if (!holder) return;
  ReleaseImage(holder);
  // This test follows the release, so an unusable bitmap still empties the holder.
  if (!BitmapUsable(bmp)) return;
  const int step = bmp.bitsPerPixel / 8;
  const bool rgb565 = bytesPerPixel == 2;
  ImageRecord* rec = CreatImage(bmp.width, bmp.height, rgb565 ? 2 : 3);
  if (!rec) return;
  for (int y = 0; y < bmp.height; ++y) {
    const uint8_t* s = bmp.Row(y);
    uint8_t* d = rec->cptr + static_cast<size_t>(y) * rec->stride;
    if (rgb565) {
      RowToRgb565(step == 3 ? RowPixels::kBgr24 : RowPixels::kBgrx32, Rgb565Bytes::kLowFirst, s, d, bmp.width);
    } else if (step == 3) {
      // Both sides are blue, green, red here, so a row can be copied whole. Only the pixel bytes
      // are copied, because the padding of the two strides may differ.
      std::memcpy(d, s, static_cast<size_t>(bmp.width) * 3);
    } else {
      for (int x = 0; x < bmp.width; ++x, s += step, d += 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
  }
  *holder = rec;
}

void BitmapToRgb565Keyed(ImageRecord** holder, const Bitmap& bmp, const ColourKeyRecord* key) {
  if (!holder) return;
  ReleaseImage(holder);
  if (!BitmapUsable(bmp)) return;
  ImageRecord* rec = CreatImage(bmp.width, bmp.height, 2);
  if (!rec) return;
  const int step = bmp.bitsPerPixel / 8;
  if (key) {
    rec->kind = kImageKeyed;
    // The key is reduced to RGB565 like the pixels, so it can be compared with them as one 16-bit
    // value. Source colours that differ only in the dropped low bits become equal to it.
    rec->key = ColourKeyToRgb565(key->colour);
  }
  const RowPixels pixels = step == 3 ? RowPixels::kBgr24 : RowPixels::kBgrx32;
  // The byte order must go with the kind set above: ShowImageRecord reads keyed records high byte
  // first and the others low byte first.
  const Rgb565Bytes order = key ? Rgb565Bytes::kHighFirst : Rgb565Bytes::kLowFirst;
  for (int y = 0; y < bmp.height; ++y)
    RowToRgb565(pixels, order, bmp.Row(y), rec->cptr + static_cast<size_t>(y) * rec->stride, bmp.width);
  *holder = rec;
}

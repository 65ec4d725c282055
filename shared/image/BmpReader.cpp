/*
 * Decodes a BMP held in memory into a top-down Bitmap of 24 bits, or 32 when the file has 32.
 * ParseBmpHeader runs first and its limits are what allow the row loops to index the file
 * directly. Run-length data is first expanded to palette indices and then coloured; other depths
 * are converted row by row from the file. Output pixels are stored blue, green, red.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "shared/image/BmpHeader.h"
#include "shared/image/ImageRecord.h"
#include "shared/image/PictureFiles.h"

namespace {

// A run-length picture's pixels are not bounded by its file's size (a few bytes fill a row, a
// delta skips rows, the end mark leaves the rest blank): it may describe at most this many.
constexpr int64_t kRlePixelsMax = int64_t(4096) * 4096;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // Finds the lowest set bit and the length of the run above it: 0x07E0 gives shift 5 and 6 bits.
  // A zero mask must return early, or the search for a set bit would shift past bit 31.
  void Set(uint32_t m) {
    mask = m;
    shift = 0;
    bits = 0;
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  // Scales a channel to 0..255. Narrow ones are stretched with rounding, so a 5-bit 16 becomes (16
  // * 255 + 15) / 31 = 132 and 31 becomes 255. Wide ones keep their top 8 bits, which also keeps a
  // 32-bit mask away from the undefined shift 1u << 32.
  uint8_t Get(uint32_t px) const {
    if (!bits) return 0;
    uint32_t v = (px & mask) >> shift;
    if (bits >= 8) return uint8_t(v >> (bits - 8));
    uint32_t maxv = (1u << bits) - 1;
    return uint8_t((v * 255 + maxv / 2) / maxv);
  }
};

// Decodes RLE8 / RLE4 into one palette index per pixel, rows bottom-up as stored.
bool DecodeRle(const uint8_t* p, size_t n, int w, int h, bool four, std::vector<uint8_t>* idx) {
  // Pixels that the data never reaches keep index 0 and so take the first palette colour.
  idx->assign(static_cast<size_t>(w) * h, 0);
  size_t i = 0;
  int x = 0, y = 0;
  // Pixels beyond the right edge are dropped but still advance x; a run does not wrap onto the
  // next row.
  auto put = [&](uint8_t v) {
    if (x < w && y < h) (*idx)[static_cast<size_t>(y) * w + x] = v;
    ++x;
  };
  while (i + 1 < n) {
    uint8_t a = p[i], b = p[i + 1];
    i += 2;
    if (a > 0) {
      // In RLE4 the two nibbles alternate, high one first: count 5 with 0x12 gives 1, 2, 1, 2, 1.
      for (int k = 0; k < a; ++k) put(four ? uint8_t((k & 1) ? (b & 0x0F) : (b >> 4)) : b);
    } else if (b == 0) {
      x = 0;
      if (++y >= h) return true;
    } else if (b == 1) {
      return true;
    } else if (b == 2) {
      if (i + 1 >= n) return true;
      x += p[i];
      y += p[i + 1];
      i += 2;
      if (y >= h) return true;
    } else {
      size_t bytes = four ? (b + 1u) / 2 : b;
      if (i + bytes > n) return true;  // a cut run ends the picture
      for (int k = 0; k < b; ++k)
        put(four ? uint8_t((k & 1) ? (p[i + k / 2] & 0x0F) : (p[i + k / 2] >> 4)) : p[i + k]);
      // Literal runs are padded to an even length: 5 RLE4 pixels take 3 bytes, and the next pair
      // starts after 4.
      i += (bytes + 1) & ~size_t(1);
    }
  }
  return true;
}

}  // namespace

bool DecodeBmp(const uint8_t* d, size_t n, Bitmap* out) {
  if (!d || !out || n < 2 || d[0] != 'B' || d[1] != 'M') return false;
  BmpHeader head;
  if (ParseBmpHeader(d, n, n, &head) != BmpFault::kNone) return false;
  const int64_t w = head.width, h = head.height;
  const int bpp = head.bits;
  const uint32_t comp = head.compression;
  const bool topDown = head.topDown, rle = head.Rle();
  // Must come before the index buffer and the bitmap are allocated, since a tiny file can declare
  // a huge picture.
  if (rle && w * h > kRlePixelsMax) return false;
  Channel ch[4];  // red, green, blue, alpha
  if (bpp == 16 || bpp == 32)
    for (int c = 0; c < 4; ++c) ch[c].Set(head.masks[c]);

  // Entries the file does not supply stay black, so an index past paletteCount still finds a
  // colour.
  uint8_t palette[256][3] = {};
  for (int i = 0; i < head.paletteCount; ++i) {
    const uint8_t* p = d + head.paletteOffset + size_t(i) * head.paletteEntryBytes;
    palette[i][0] = p[0];
    palette[i][1] = p[1];
    palette[i][2] = p[2];
  }
  const uint8_t* bits = d + head.dataOffset;
  const size_t avail = n - head.dataOffset;

  const int outBpp = bpp == 32 ? 32 : 24;
  Bitmap b = MakeBitmap(int(w), int(h), outBpp);
  const int ostep = outBpp / 8;

  if (rle) {
    std::vector<uint8_t> idx;
    if (!DecodeRle(bits, avail, int(w), int(h), comp == 2, &idx)) return false;
    for (int y = 0; y < h; ++y) {
      // Stored rows run from the bottom up, so output row 0 comes from the last decoded row.
      const uint8_t* s = idx.data() + static_cast<size_t>(h - 1 - y) * w;
      uint8_t* o = b.Row(y);
      for (int x = 0; x < w; ++x, o += 3) std::memcpy(o, palette[s[x]], 3);
    }
    *out = std::move(b);
    return true;
  }

  const uint64_t rowBytes = head.rowBytes;
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = bits + rowBytes * uint64_t(topDown ? y : h - 1 - y);
    uint8_t* o = b.Row(y);
    switch (bpp) {
      case 1:
      case 4:
      case 8:
        for (int x = 0; x < w; ++x, o += 3) {
          unsigned v;
          // The leftmost pixel sits in the highest bits. At 1 bit, pixel 10 is in byte 1, shifted
          // right by 7 - 2 = 5.
          if (bpp == 8) v = s[x];
          else if (bpp == 4) v = (x & 1) ? (s[x / 2] & 0x0F) : (s[x / 2] >> 4);
          else v = (s[x / 8] >> (7 - (x & 7))) & 1;
          std::memcpy(o, palette[v], 3);
        }
        break;
      case 16:
        for (int x = 0; x < w; ++x, o += 3) {
          uint32_t px = Le16(s + 2 * x);
          o[0] = ch[2].Get(px);
          o[1] = ch[1].Get(px);
          o[2] = ch[0].Get(px);
        }
        break;
      case 24:
        std::memcpy(o, s, static_cast<size_t>(w) * 3);
        break;
      case 32:
        // Plain 32-bit rows already have the output's byte order, so they are copied whole, fourth
        // byte included. Bit-field files go through the masks.
        if (comp == 0) {
          std::memcpy(o, s, static_cast<size_t>(w) * 4);
        } else {
          for (int x = 0; x < w; ++x, o += ostep) {
            uint32_t px = Le32(s + 4 * x);
            o[0] = ch[2].Get(px);
            o[1] = ch[1].Get(px);
            o[2] = ch[0].Get(px);
            o[3] = ch[3].bits ? ch[3].Get(px) : 0;
          }
        }
        break;
    }
  }
  *out = std::move(b);
  return true;
}

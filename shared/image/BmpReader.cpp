#include <algorithm>
#include <cstring>
#include <vector>

#include "shared/image/ImageRecord.h"
#include "shared/image/PictureFiles.h"

namespace {

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  void Set(uint32_t m) {
    mask = m;
    shift = 0;
    bits = 0;
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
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
  idx->assign(static_cast<size_t>(w) * h, 0);
  size_t i = 0;
  int x = 0, y = 0;
  auto put = [&](uint8_t v) {
    if (x < w && y < h) (*idx)[static_cast<size_t>(y) * w + x] = v;
    ++x;
  };
  while (i + 1 < n) {
    uint8_t a = p[i], b = p[i + 1];
    i += 2;
    if (a > 0) {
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
      i += (bytes + 1) & ~size_t(1);
    }
  }
  return true;
}

}  // namespace

bool DecodeBmp(const uint8_t* d, size_t n, Bitmap* out) {
  if (!d || !out || n < 26 || d[0] != 'B' || d[1] != 'M') return false;
  const uint32_t offBits = Le32(d + 10);
  const uint32_t hsize = Le32(d + 14);
  if (hsize < 12 || 14 + uint64_t(hsize) > n) return false;
  int64_t w, h;
  int bpp;
  uint32_t comp = 0, clrUsed = 0;
  int palEntry = 4;
  if (hsize == 12) {
    w = Le16(d + 18);
    h = Le16(d + 20);
    bpp = Le16(d + 24);
    palEntry = 3;
  } else if (hsize >= 40) {
    w = int32_t(Le32(d + 18));
    h = int32_t(Le32(d + 22));
    bpp = Le16(d + 28);
    comp = Le32(d + 30);
    clrUsed = Le32(d + 46);
  } else {
    return false;
  }
  const bool topDown = h < 0;
  if (topDown) h = -h;
  if (w < 1 || w > kImageMaxSide || h < 1 || h > kImageMaxSide) return false;
  const bool rle = comp == 1 || comp == 2;
  if (comp == 1 && bpp != 8) return false;
  if (comp == 2 && bpp != 4) return false;
  if (rle && topDown) return false;
  if (comp != 0 && !rle && comp != 3 && comp != 6) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if ((comp == 3 || comp == 6) && bpp != 16 && bpp != 32) return false;

  size_t after = 14 + hsize;  // first byte after the info header
  Channel ch[4];              // red, green, blue, alpha
  if (bpp == 16) {
    ch[0].Set(0x7C00);
    ch[1].Set(0x03E0);
    ch[2].Set(0x001F);
  } else if (bpp == 32) {
    ch[0].Set(0x00FF0000);
    ch[1].Set(0x0000FF00);
    ch[2].Set(0x000000FF);
    ch[3].Set(0xFF000000);
  }
  if (comp == 3 || comp == 6) {
    const size_t at = hsize >= 52 ? 54 : after;
    const size_t count = (hsize >= 56 || comp == 6) ? 4 : 3;
    if (at + 4 * count > n) return false;
    for (size_t c = 0; c < count; ++c) ch[c].Set(Le32(d + at + 4 * c));
    if (count == 3) ch[3].Set(0);
    if (hsize < 52) after += 4 * count;
  }

  uint8_t palette[256][3] = {};
  if (bpp <= 8) {
    size_t count = clrUsed ? clrUsed : (1u << bpp);
    if (count > 256) count = 256;
    size_t room = n > after ? (n - after) / palEntry : 0;
    if (offBits > after) room = std::min<size_t>(room, (offBits - after) / palEntry);
    if (count > room) count = room;
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* p = d + after + i * palEntry;
      palette[i][0] = p[0];
      palette[i][1] = p[1];
      palette[i][2] = p[2];
    }
  }
  if (offBits >= n) return false;
  const uint8_t* bits = d + offBits;
  const size_t avail = n - offBits;

  const int outBpp = bpp == 32 ? 32 : 24;
  Bitmap b = MakeBitmap(int(w), int(h), outBpp);
  const int ostep = outBpp / 8;

  if (rle) {
    std::vector<uint8_t> idx;
    if (!DecodeRle(bits, avail, int(w), int(h), comp == 2, &idx)) return false;
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = idx.data() + static_cast<size_t>(h - 1 - y) * w;
      uint8_t* o = b.Row(y);
      for (int x = 0; x < w; ++x, o += 3) std::memcpy(o, palette[s[x]], 3);
    }
    *out = std::move(b);
    return true;
  }

  const uint64_t rowBytes = ((uint64_t(w) * bpp + 31) / 32) * 4;
  if (rowBytes * uint64_t(h) > avail) return false;
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = bits + rowBytes * uint64_t(topDown ? y : h - 1 - y);
    uint8_t* o = b.Row(y);
    switch (bpp) {
      case 1:
      case 4:
      case 8:
        for (int x = 0; x < w; ++x, o += 3) {
          unsigned v;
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

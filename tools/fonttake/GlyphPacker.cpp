#include "tools/fonttake/GlyphPacker.h"

#include <algorithm>
#include <cstring>

namespace fonttake {

namespace {

// Row r of the glyph is rows + r * stride; with Gray each byte is a gray level (255 white) whose
// value is 255 - gray.
template <bool Gray>
std::unique_ptr<fonts::PackedGlyph> Pack(int bitsPerPixel, uint16_t code, int width, int height,
                                         const uint8_t* rows, size_t stride) {
  if (bitsPerPixel != 8 || width < 1 || width > kMaxGlyphWidth || height < 1 ||
      height > kMaxGlyphHeight || !rows)
    return nullptr;
  auto g = std::make_unique<fonts::PackedGlyph>();
  g->bitsPerPixel = int16_t(bitsPerPixel);
  g->code = code;
  g->width = int16_t(width);
  g->height = int16_t(height);

  const int groups = (width + 7) / 8;  // at most 8, so one row-mask byte
  const size_t maskBytes = size_t(height);
  // Working areas sized for the largest glyph; nothing is allocated per pixel.
  uint8_t values[kMaxGlyphWidth * kMaxGlyphHeight];
  uint8_t groupBytes[8 * kMaxGlyphHeight];
  uint8_t masks[kMaxGlyphHeight];
  size_t nValues = 0, nGroups = 0;
  for (int r = 0; r < height; ++r) {
    const uint8_t* row = rows + size_t(r) * stride;
    uint8_t mask = 0;
    for (int gi = 0; gi < groups; ++gi) {
      // Without a branch per pixel: every value is stored, and only a lit one is kept.
      const int x0 = gi * 8, x1 = std::min(width, x0 + 8);
      unsigned bits = 0;
      for (int x = x0; x < x1; ++x) {
        const uint8_t v = Gray ? uint8_t(255 - row[x]) : row[x];
        const unsigned lit = v != 0;
        values[nValues] = v;
        nValues += lit;
        bits |= lit << (7 - (x - x0));
      }
      groupBytes[nGroups] = uint8_t(bits);
      nGroups += bits != 0;
      mask |= uint8_t((bits != 0) << (7 - gi));
    }
    masks[r] = mask;
  }
  const size_t p = maskBytes + nGroups;
  const size_t n = p + nValues;  // below 9,368 for 64 x 128
  g->valueOffset = uint16_t(p);
  g->dataSize = uint16_t(n);
  g->data.resize(n);
  uint8_t* d = g->data.data();
  std::memcpy(d, masks, maskBytes);
  if (nGroups > 0) std::memcpy(d + maskBytes, groupBytes, nGroups);
  if (nValues > 0) std::memcpy(d + p, values, nValues);
  return g;
}

}  // namespace

std::unique_ptr<fonts::PackedGlyph> PackGlyph(int bitsPerPixel, uint16_t code, int width,
                                              int height, const uint8_t* rows) {
  return Pack<false>(bitsPerPixel, code, width, height, rows, size_t(width > 0 ? width : 0));
}

std::unique_ptr<fonts::PackedGlyph> PackGrayGlyph(uint16_t code, int width, int height,
                                                  const uint8_t* gray, size_t stride) {
  return Pack<true>(8, code, width, height, gray, stride);
}

}  // namespace fonttake

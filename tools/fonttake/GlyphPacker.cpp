#include "tools/fonttake/GlyphPacker.h"

namespace fonttake {

std::unique_ptr<fonts::PackedGlyph> PackGlyph(int bitsPerPixel, uint16_t code, int width,
                                              int height, const uint8_t* rows) {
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
  uint8_t masks[kMaxGlyphHeight] = {};
  size_t nValues = 0, nGroups = 0;
  for (int r = 0; r < height; ++r) {
    uint8_t rowGroups[8] = {};
    const uint8_t* row = rows + size_t(r) * width;
    for (int x = 0; x < width; ++x) {
      if (!row[x]) continue;
      values[nValues++] = row[x];
      rowGroups[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
    for (int gi = 0; gi < groups; ++gi) {
      if (!rowGroups[gi]) continue;
      masks[r] |= uint8_t(0x80 >> gi);
      groupBytes[nGroups++] = rowGroups[gi];
    }
  }
  const size_t p = maskBytes + nGroups;
  const size_t n = p + nValues;  // below 9,368 for 64 x 128
  g->valueOffset = uint16_t(p);
  g->dataSize = uint16_t(n);
  g->data.resize(n);
  uint8_t* d = g->data.data();
  for (size_t i = 0; i < maskBytes; ++i) d[i] = masks[i];
  for (size_t i = 0; i < nGroups; ++i) d[maskBytes + i] = groupBytes[i];
  for (size_t i = 0; i < nValues; ++i) d[p + i] = values[i];
  return g;
}

}  // namespace fonttake

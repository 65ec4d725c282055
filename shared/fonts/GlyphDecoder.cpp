/*
 * Expands packed glyphs into one byte per pixel and finds glyphs inside a font file image. Packed
 * data has two levels: row masks tell which coverage bytes are present, and coverage bits tell
 * which pixels have a stored value. ReadFontGlyph checks the record's packed bit, then either
 * copies plain rows or follows the index entry to a glyph and passes it to DecodeGlyph.
 */
#include "shared/fonts/GlyphDecoder.h"

#include <cstring>

#include "shared/fonts/FontRes.h"

namespace fonts {

size_t DecodeGlyph(const GlyphRecord& g, uint8_t* out, size_t outSize) {
  const int w = g.width, h = g.height;
  if (out == nullptr || w <= 0 || h <= 0) return 0;
  // r is the coverage bytes per row, m the mask bytes per row with one bit for each of them: width
  // 20 gives r = 3 and m = 1.
  const int r = (w + 7) / 8, m = (r + 7) / 8;
  const size_t result = size_t(h) * ((size_t(w) * g.depth + 7) / 8);
  const size_t pixels = size_t(w) * h;
  std::memset(out, 0, outSize);
  // The picture holds one byte per pixel, so a result larger than the pixel count, as any depth
  // above 8 gives, is refused.
  if (size_t(h) * r > size_t(kDecodeMaxCoverage) || pixels > size_t(kDecodeMaxPixels) ||
      result > outSize || result > pixels || g.data == nullptr)
    return 0;
  // Decoding goes to work areas first, so out stays zero if the data ends midway. Being per
  // thread, they let threads decode at once.
  static thread_local uint8_t coverage[kDecodeMaxCoverage];
  static thread_local uint8_t picture[kDecodeMaxPixels];
  std::memset(coverage, 0, size_t(h) * r);
  std::memset(picture, 0, pixels);
  const size_t n = g.dataSize;
  size_t cpos = size_t(h) * m;  // coverage bytes follow the row masks
  size_t vpos = g.pixelOffset;
  if (cpos > n) return 0;
  // A row's coverage must be complete before its pixels are read. Both read positions carry on
  // from row to row, and a clear bit consumes nothing.
  for (int y = 0; y < h; ++y) {
    uint8_t* cov = coverage + size_t(y) * r;
    for (int f = 0; f < r; ++f) {
      if (!(g.data[size_t(y) * m + f / 8] & (0x80 >> (f % 8)))) continue;
      if (cpos >= n) return 0;
      cov[f] = g.data[cpos++];
    }
    for (int x = 0; x < w; ++x) {
      if (!(cov[x / 8] & (0x80 >> (x % 8)))) continue;
      if (vpos >= n) return 0;
      picture[size_t(y) * w + x] = g.data[vpos++];
    }
  }
  std::memcpy(out, picture, result);
  return result;
}

namespace {

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

}  // namespace

std::vector<uint8_t> ReadFontGlyph(const uint8_t* record, const std::vector<uint8_t>& file,
                                   int64_t offset, int width, int height) {
  if (record == nullptr || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF ||
      offset < 0)
    return {};
  const uint64_t size = file.size();
  if (!(record[kResKind] & 0x80)) {
    const uint64_t n = uint64_t(height) * ((uint64_t(width) + 7) / 8);
    // Compared by subtraction after the first test, so the sum can't overflow.
    if (uint64_t(offset) > size || n > size - uint64_t(offset)) return {};
    return std::vector<uint8_t>(file.begin() + offset, file.begin() + int64_t(offset + n));
  }
  if (uint64_t(offset) + 6 > size) return {};
  const uint64_t g = Be32(&file[size_t(offset)]);
  // Offset 0 marks an empty slot; otherwise the size and value offset fields must fit in the file
  // before they are read.
  if (g == 0 || g + 4 > size) return {};
  GlyphRecord rec;
  rec.dataSize = Be16(&file[size_t(g)]);
  rec.pixelOffset = Be16(&file[size_t(g) + 2]);
  if (g + 4 + rec.dataSize > size) return {};
  rec.width = uint16_t(width);
  rec.height = uint16_t(height);
  rec.data = file.data() + g + 4;
  std::vector<uint8_t> out(size_t(width) * height);
  if (DecodeGlyph(rec, out.data(), out.size()) == 0) return {};
  return out;
}

}  // namespace fonts

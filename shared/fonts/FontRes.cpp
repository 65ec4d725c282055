/*
 * Fills and reads the fixed-size records of the font table, and measures where the ink lies in
 * headerless 1-bit fonts. AsciiGlyphOffset defines the glyph layout that AsciiFontSize and
 * BuildAsciiGapTable both depend on. The gap table is made by copying each glyph into a blank
 * buffer, measuring it with GlyphInkExtent and storing the two edges as a byte pair.
 */
#include "shared/fonts/FontRes.h"

#include <algorithm>
#include <cstring>

namespace fonts {

int FontNumberOfName(const char* name) {
  if (name == nullptr) return 0;
  int n = 0;
  for (int k = 0; k < 8 && name[k] >= '0' && name[k] <= '9'; ++k) n = n * 10 + (name[k] - '0');
  return n;
}

void MakeFontResRecord(uint8_t record[kFontResRecordSize], const std::string& fileName,
                       int fontNumber, bool hasHeader, const uint8_t header[4]) {
  std::memset(record, 0, kFontResRecordSize);
  record[0] = 1;
  record[1] = 0;
  if (hasHeader && header != nullptr) {
    record[kResKind] = header[2];
    record[kResWidth] = header[0];
    record[kResHeight] = header[1];
  } else {
    record[kResKind] = fontNumber > 3 ? 2 : 1;
    record[kResWidth] = record[kResHeight] = fontNumber > 3 ? static_cast<uint8_t>(fontNumber) : 0;
  }
  record[kResNumber] = static_cast<uint8_t>(fontNumber);
  record[kResSingleByte] = fontNumber < 4 ? 1 : 0;
  // Leaves at least one byte of the name field at the zero set by memset, so the name stays
  // terminated even when cut.
  const size_t n = std::min(fileName.size(), kFontResNameSize - 1);
  std::memcpy(record + kFontResNameOffset, fileName.data(), n);
}

std::vector<std::vector<uint8_t>> ParseFontRes(const std::vector<uint8_t>& bytes) {
  std::vector<std::vector<uint8_t>> out;
  for (size_t at = 0; at + kFontResRecordSize <= bytes.size(); at += kFontResRecordSize)
    out.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + kFontResRecordSize));
  return out;
}

std::string FontResName(const uint8_t* record) {
  const char* p = reinterpret_cast<const char*>(record + kFontResNameOffset);
  size_t n = 0;
  while (n < kFontResNameSize - 1 && p[n] != 0) ++n;
  return std::string(p, n);
}

// A width v takes 128 glyphs of 2v rows, hence v x ceil(v/8) x 256 bytes. Width 5, code 1: 4 x 1 x
// 256 = 1024 for width 4, plus 10, gives 1034. Codes from 128 up turn negative and point before
// the width's own block.
int64_t AsciiGlyphOffset(int w, int c) {
  int64_t off = 0;
  for (int v = 4; v < w; ++v) off += int64_t(v) * ((v + 7) / 8) * 256;
  return off + int64_t(w) * ((w + 7) / 8) * 2 * static_cast<int8_t>(c);
}

// Width 65 with code 0 is the offset just past the last block, so it sums widths 4 to 64.
int64_t AsciiFontSize() { return AsciiGlyphOffset(65, 0); }

uint32_t GlyphInkExtent(const uint8_t* rows, size_t length, size_t rowBytes) {
  if (rows == nullptr || rowBytes == 0) return 0;
  int left = 0, right = 0x7FFFFFFF;
  const size_t n = length / rowBytes;
  for (size_t r = 0; r < n; ++r)
    for (size_t k = 0; k < rowBytes; ++k) {
      const unsigned b = rows[r * rowBytes + k];
      if (b == 0) continue;
      int high = 8, low = 1;
      while (!(b & (1u << (high - 1)))) --high;
      while (!(b & (1u << (low - 1)))) ++low;
      // Bits to the right of this byte. In a 2-byte row, 0x80 in the first byte gives 8 + 8 = 16,
      // and 0x01 in the second gives 1.
      const int base = static_cast<int>((rowBytes - k - 1) * 8);
      left = std::max(left, high + base);
      right = std::min(right, low + base);
    }
  // Positions start at 1, so left is still 0 only when no bit was set.
  if (left == 0) return 0;
  return static_cast<uint32_t>(right) << 16 | static_cast<uint32_t>(left);
}

std::vector<uint8_t> BuildAsciiGapTable(const uint8_t* font, size_t size) {
  std::vector<uint8_t> table(kGapTableSize, 0);
  std::vector<uint8_t> glyph;
  for (int w = 4; w <= 64; ++w) {
    const size_t rowBytes = static_cast<size_t>((w + 7) / 8);
    const size_t n = 2 * static_cast<size_t>(w) * rowBytes;
    for (int c = 0; c < 128; ++c) {
      glyph.assign(n, 0);
      const int64_t off = AsciiGlyphOffset(w, c);
      if (off >= 0 && static_cast<uint64_t>(off) < size)
        std::memcpy(glyph.data(), font + off, std::min<size_t>(n, size - static_cast<size_t>(off)));
      const uint32_t e = GlyphInkExtent(glyph.data(), n, rowBytes);
      // Left edge first, then right. Rows are at most 8 bytes here, so positions reach 64 at most
      // and fit a byte.
      table[static_cast<size_t>(w - 4) * 256 + 2 * c] = static_cast<uint8_t>(e & 0xFF);
      table[static_cast<size_t>(w - 4) * 256 + 2 * c + 1] = static_cast<uint8_t>((e >> 16) & 0xFF);
    }
  }
  return table;
}

}  // namespace fonts

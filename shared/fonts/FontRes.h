// The font resource table (fontfile.res: 148-byte records, one per font), the layout of a
// headerless single-byte font (every width 4..64, 128 codes each), ink extents of 1-bit glyphs
// and the gap table built from them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fonts {

constexpr size_t kFontResRecordSize = 148;
constexpr size_t kFontResNameOffset = 7;
constexpr size_t kFontResNameSize = 129;  // bytes 7..135, NUL-terminated
// Bytes 136..147 are the panel's own working bytes: a stored table's are cleared at load.
constexpr size_t kFontResWorkOffset = kFontResNameOffset + kFontResNameSize;
constexpr size_t kFontResWorkSize = kFontResRecordSize - kFontResWorkOffset;
static_assert(kFontResWorkOffset == 136 && kFontResWorkSize == 12);
constexpr size_t kGapTableSize = 0x3D00;  // 61 widths x 128 codes x 2 bytes

// Byte offsets of a record.
enum FontResField : int {
  kResKind = 2, kResWidth = 3, kResHeight = 4, kResNumber = 5, kResSingleByte = 6,
};

// Leading decimal digits of a file name (at most 8); 0 when there are none.
int FontNumberOfName(const char* name);

// The record the font manager stores for a font file: a headerless file (.DZK) by its number, a
// file with a header by header bytes 2, 0, 1. The name is cut to 128 bytes.
void MakeFontResRecord(uint8_t record[kFontResRecordSize], const std::string& fileName,
                       int fontNumber, bool hasHeader, const uint8_t header[4]);
// The records of a table file image in order; a trailing partial record is ignored.
std::vector<std::vector<uint8_t>> ParseFontRes(const std::vector<uint8_t>& bytes);
// The NUL-terminated name of a record (at most 128 bytes).
std::string FontResName(const uint8_t* record);

// Byte offset of glyph c (taken as a signed byte) of width w (4..64) in a headerless single-byte
// font; each glyph is 2w rows of ceil(w/8) bytes.
int64_t AsciiGlyphOffset(int w, int c);
// Size in bytes of a whole headerless single-byte font.
int64_t AsciiFontSize();

// Ink positions of a 1-bit glyph counted from the right end of its rows (1-based): left | right
// << 16, 0 when blank.
uint32_t GlyphInkExtent(const uint8_t* rows, size_t length, size_t rowBytes);

// The gap table of a headerless single-byte font image (bytes past its end read as blank).
std::vector<uint8_t> BuildAsciiGapTable(const uint8_t* font, size_t size);

}  // namespace fonts

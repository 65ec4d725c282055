// Bitmap font files (.DZK / .TMK): 4-byte header, glyph index, packed glyph entries.
// All multi-byte values in the file are big-endian.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/core/GenericList.h"

namespace fonts {

// Set codes; bit 7 marks packed glyphs, the low four bits name the set.
constexpr uint8_t kSetAscii = 0x81;
constexpr uint8_t kSetGb2312 = 0x82;
constexpr uint8_t kSetGbk = 0x85;
constexpr uint8_t kSetCustom = 0x8A;

constexpr int kAsciiEntries = 5856;   // sizes 4..64 x characters 32..127
constexpr int kGb2312Entries = 8836;  // 94 x 94
constexpr int kGbkEntries = 23940;    // 126 x 190
constexpr int kCustomEntries = 2000;
constexpr uint32_t kFullCodeGlyphStart = 0x40000;
constexpr int kFullCodeMaxEntries = 65535;
constexpr uint32_t kGlyphTag1 = 0x5A5A5A5A;
constexpr uint32_t kGlyphTag2 = 0xA5A5A5A5;

struct FontHeader {
  uint8_t width = 0;
  uint8_t height = 0;
  uint8_t setCode = 0;
  uint8_t bitsPerPixel = 0;
};

// One packed glyph in memory. data holds dataSize bytes: row masks, group bytes, pixel values.
struct PackedGlyph {
  uint32_t tag1 = kGlyphTag1;
  uint32_t tag2 = kGlyphTag2;
  int16_t bitsPerPixel = 8;
  uint16_t code = 0;
  uint16_t dataSize = 0;
  uint16_t valueOffset = 0;
  int16_t width = 0;
  int16_t height = 0;
  std::vector<uint8_t> data;
};

// Glyph indexes by set; -1 when the code is outside the set.
int AsciiGlyphIndex(int size, int ch);  // size 4..64, ch 32..127
int Gb2312GlyphIndex(uint16_t code);    // lead, trail 0xA1..0xFE
int GbkGlyphIndex(uint16_t code);       // lead 0x81..0xFE, trail 0x40..0xFE without 0x7F
// The code of a glyph index; 0 when the index is outside the set.
uint16_t Gb2312CodeOfIndex(int index);
uint16_t GbkCodeOfIndex(int index);

// The whole file image of each layout. The glyph list holds PackedGlyph* in index order.
// Full-code: false when the list has more than 65535 glyphs, the file would pass 4 GiB or the
// image cannot be allocated.
bool BuildFullCodeFont(std::vector<uint8_t>* out, int width, int height, int setCode,
                       int bitsPerPixel, GenericList glyphs);
// Indexed: at most `count` list elements are stored; the rest are left out.
bool BuildIndexedFont(std::vector<uint8_t>* out, int count, int width, int height, int setCode,
                      int bitsPerPixel, GenericList glyphs);

// Writers; the file at the path is replaced. The image goes to a temporary file beside it that
// is then renamed, so a failed write leaves an earlier file as it was. False when the image
// cannot be built or the file cannot be written.
bool WriteFontLibrary(const std::string& path, int width, int height, int setCode,
                      int bitsPerPixel, GenericList glyphs);
bool WriteFontLibraryIndexed(const std::string& path, int count, int width, int height,
                             int setCode, int bitsPerPixel, GenericList glyphs);

// Rebuilds the w x h pixels (one byte each) of packed glyph data with DecodeGlyph (GlyphDecoder.h):
// the pixel values are read from valueOffset on. False (pixels empty) when the masks or the
// coverage bytes name more bytes than the data holds, or the glyph is larger than the decoder's
// work areas.
bool UnpackGlyph(const uint8_t* data, size_t size, int valueOffset, int width, int height,
                 std::vector<uint8_t>* pixels);

// A read-only view of a font file image (bytes owned by the view).
class FontFile {
 public:
  bool Load(std::vector<uint8_t> bytes);  // false when shorter than the header
  bool LoadFile(const std::string& path);  // case-insensitive per path component
  const FontHeader& Header() const { return header_; }
  bool Packed() const { return (header_.setCode & 0x80) != 0; }
  bool Indexed() const;  // ASCII and custom-text sets
  int EntryCount() const;  // index entries of the set; 0 for an unknown set
  // The glyph entry of index entry i: offset in the file, or 0 when empty / out of the file.
  uint32_t EntryOffset(int index) const;
  uint16_t EntryCode(int index) const;  // indexed layouts only; 0 otherwise
  // Index entry holding the code in an indexed layout; -1 when absent.
  int FindCode(uint16_t code) const;
  // The glyph size of index entry i (ASCII: s x 2s by size; else the header's).
  void GlyphSize(int index, int* width, int* height) const;
  // Decodes glyph entry i; false when it is empty or damaged.
  bool ReadGlyph(int index, int* width, int* height, std::vector<uint8_t>* pixels) const;
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  FontHeader header_;
};

}  // namespace fonts

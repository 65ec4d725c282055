// Unpacking of the packed glyphs of the font tool's files, and reading one glyph of a font file
// held in memory. Every size, count and offset is checked against the data it names.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fonts {

// One packed glyph as the packer describes it.
struct GlyphRecord {
  uint32_t tag0 = 0x5A5A5A5A, tag1 = 0xA5A5A5A5;  // not checked
  uint16_t depth = 8;
  uint16_t code = 0;
  uint16_t dataSize = 0;
  uint16_t pixelOffset = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  const uint8_t* data = nullptr;
};

// The largest glyph decoded: 64 x 128 pixels (the work areas of 8192 coverage and 65536 output
// bytes hold it).
constexpr int kDecodeMaxCoverage = 8192;
constexpr int kDecodeMaxPixels = 65536;

// Writes H rows of W bytes (0 where nothing is covered) into out and returns
// H x ((W x depth + 7) / 8), the bytes written. 0 (out cleared as far as it reaches) when the
// glyph is larger than the work areas, out is smaller than the result, or the masks name more
// bytes than the data holds.
size_t DecodeGlyph(const GlyphRecord& glyph, uint8_t* out, size_t outSize);

// The glyph of a font file image whose index entry lies at offset, W x H: a file of packed glyphs
// (bit 7 of the record's set code byte 2 set) gives W x H bytes of coverage; any other file
// H rows of ceil(W/8) bytes read as they are. Empty when the glyph cannot be read.
std::vector<uint8_t> ReadFontGlyph(const uint8_t* record, const std::vector<uint8_t>& file,
                                   int64_t offset, int width, int height);

}  // namespace fonts

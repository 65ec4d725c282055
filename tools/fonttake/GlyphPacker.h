// Packing of one glyph of 8-bit pixel values into the bitmap font's glyph data.
#pragma once
#include <cstdint>
#include <memory>

#include "shared/fonts/FontFile.h"

namespace fonttake {

constexpr int kMaxGlyphWidth = 64;
constexpr int kMaxGlyphHeight = 128;

// rows: height rows of width bytes, 0 = no ink. Null when bitsPerPixel is not 8 or the size is
// outside 1..64 x 1..128 (the largest glyph the format's 16-bit sizes carry).
std::unique_ptr<fonts::PackedGlyph> PackGlyph(int bitsPerPixel, uint16_t code, int width,
                                              int height, const uint8_t* rows);

}  // namespace fonttake

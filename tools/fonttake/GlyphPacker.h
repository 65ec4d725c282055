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
// The same at 8 bits per pixel straight from a gray picture (255 white, 0 black) whose rows are
// `stride` bytes apart: each pixel's value is 255 - gray.
std::unique_ptr<fonts::PackedGlyph> PackGrayGlyph(uint16_t code, int width, int height,
                                                  const uint8_t* gray, size_t stride);

}  // namespace fonttake

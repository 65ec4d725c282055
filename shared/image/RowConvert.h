// Rows of 24- and 32-bit pixels packed to RGB565 (red & 0xF8, green & 0xFC, blue >> 3), the hot
// loop of every picture shown or converted. The vector paths are picked once for the machine the
// program runs on; each gives the same bytes as the plain loop.
#pragma once
#include <cstdint>
#include <vector>

// Layout of a source pixel in memory.
enum class RowPixels {
  kBgr24,   // blue, green, red (bitmaps, decoded pictures)
  kBgrx32,  // blue, green, red, one byte not read
  kRgbx32,  // red, green, blue, one byte not read (PNG)
};
// Byte order of the RGB565 words written.
enum class Rgb565Bytes { kLowFirst, kHighFirst };

// Converts `width` pixels from `in` to 2 * width bytes at `out`.
void RowToRgb565(RowPixels pixels, Rgb565Bytes bytes, const uint8_t* in, uint8_t* out, int width);

// Test seam: every path this machine can run, the plain loop first.
using RowToRgb565Fn = void (*)(RowPixels, Rgb565Bytes, const uint8_t*, uint8_t*, int);
struct RowToRgb565Path {
  const char* name;
  RowToRgb565Fn convert;
};
std::vector<RowToRgb565Path> RowToRgb565Paths();

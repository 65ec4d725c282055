// The window's paint conversion: RGB565 rows (each pixel low byte L, high byte H) to 32-bit
// pixels 0xFFRRGGBB with blue = L << 3, green = H << 5 | (L >> 3) & 0x1C, red = H & 0xF8, each
// truncated to 8 bits. Both window back ends paint through it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

inline uint32_t PaintPixel565(uint8_t low, uint8_t high) {
  const uint32_t blue = static_cast<uint8_t>(low << 3);
  const uint32_t green = static_cast<uint8_t>((high << 5) | ((low >> 3) & 0x1C));
  const uint32_t red = high & 0xF8u;
  return 0xFF000000u | red << 16 | green << 8 | blue;
}

// Converts height rows of width pixels; strides are in bytes. Vector paths are picked once for
// the machine the program runs on; each gives the same pixels as the plain loop.
void PaintConvert565(const uint8_t* source, size_t sourceStride, uint32_t* destination,
                     size_t destinationStride, int width, int height);

// Test seam: one row through every path this machine can run, the plain loop first.
using PaintRowFn = void (*)(const uint8_t* source, uint32_t* destination, int width);
struct PaintRowPath {
  const char* name;
  PaintRowFn convert;
};
std::vector<PaintRowPath> PaintRowPaths();

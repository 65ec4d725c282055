#include "platform/window/PaintConvert.h"

void PaintConvert565(const uint8_t* source, size_t sourceStride, uint32_t* destination,
                     size_t destinationStride, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* s = source + static_cast<size_t>(y) * sourceStride;
    uint32_t* d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(destination) +
                                              static_cast<size_t>(y) * destinationStride);
    for (int x = 0; x < width; ++x) d[x] = PaintPixel565(s[2 * x], s[2 * x + 1]);
  }
}

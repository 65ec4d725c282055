// Pictures and library files made in memory for the image tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fx {

using Bytes = std::vector<uint8_t>;

// PNG through libpng: colour type 0, 2, 3, 4 or 6, 8 bits; `rgba` gives each pixel's samples
// (grey from red; palette pictures use a palette of the distinct colours).
Bytes Png(int w, int h, int colourType, const std::vector<uint32_t>& rgba /* 0xRRGGBBAA */);
// Baseline JPEG through libjpeg, one colour everywhere.
Bytes Jpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b, int quality = 95);

struct GifFrame {
  int left, top, w, h;
  std::vector<uint8_t> index;  // w * h palette indices
  int transparent = -1;
};
// GIF through giflib with one global palette of 0xRRGGBB colours.
Bytes Gif(int w, int h, const std::vector<uint32_t>& palette, const std::vector<GifFrame>& frames);

// BMP bytes by hand: 24 bits per pixel, bottom-up (or top-down with a negative height).
Bytes Bmp24(int w, int h, const std::vector<uint32_t>& rgb /* 0xRRGGBB, rows top-down */, bool topDown = false);

// ICO icon file: 128 slots; used slots get w x h pixels of one RGB565 value, high byte first.
struct IcoSlot {
  int slot, w, h;
  uint16_t colour, key;
};
Bytes Ico(const std::vector<IcoSlot>& slots);

// Fresh empty folder under the test output folder, ending with '/'.
std::string Folder(const std::string& name);
void Write(const std::string& path, const Bytes& bytes);
Bytes Read(const std::string& path);

uint32_t Le32(const Bytes& b, size_t at);

}  // namespace fx

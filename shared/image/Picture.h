// Decoded pictures handed between the picture readers, the record conversions and the GUI layer.
#pragma once
#include <cstdint>
#include <vector>

// Rows top-down; 24 bits: blue, green, red; 32 bits: blue, green, red and a fourth byte.
struct Bitmap {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 24;
  int stride = 0;  // bytes per row
  std::vector<uint8_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0; }
  uint8_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * stride; }
  const uint8_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * stride; }
};
// Zeroed bitmap of 24 or 32 bits per pixel, rows packed to whole 4-byte words.
Bitmap MakeBitmap(int width, int height, int bitsPerPixel = 24);

// PNG colour types of the file header.
enum PngColourType : int {
  kPngGrey = 0,
  kPngTruecolour = 2,
  kPngPalette = 3,
  kPngGreyAlpha = 4,
  kPngTruecolourAlpha = 6,
};

// A PNG picture: the header's colour type and 8-bit red, green, blue, alpha samples per pixel,
// rows top-down. Pixels of palette and truecolour pictures carry alpha 255 (a transparency chunk
// is not applied); grey pictures are expanded to grey red, green and blue.
struct PngPicture {
  int width = 0;
  int height = 0;
  int colourType = kPngTruecolourAlpha;
  std::vector<uint8_t> rgba;

  bool Empty() const { return width <= 0 || height <= 0; }
  const uint8_t* Pixel(int x, int y) const {
    return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
};
PngPicture MakeRgbaPng(int width, int height);  // blank (all samples 0), colour type 6

// Steps of the text and data display end-to-end tests: a project font whose characters ink
// their whole cell, and counting the pixels of one colour in a rectangle of the emulator's screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "shared/fonts/FontRes.h"

namespace e2e {

// Font 0 of the project ("0_tarn.DZK" in its settings folder): every code below 0x80 inks its
// whole cell of `width` x 2 * `width` pixels (font size 2 * width).
inline void WriteSolidFont0(const std::string& setFolder, int width) {
  const int rowBytes = (width + 7) / 8;
  std::vector<uint8_t> font(size_t(fonts::AsciiGlyphOffset(width + 1, 0)), 0);
  for (int c = 0; c < 128; ++c)
    for (int row = 0; row < 2 * width; ++row)
      for (int b = 0; b < rowBytes; ++b) {
        const int bits = width - 8 * b;
        font[size_t(fonts::AsciiGlyphOffset(width, c) + row * rowBytes + b)] =
            static_cast<uint8_t>(bits >= 8 ? 0xFF : 0xFF << (8 - bits));
      }
  ASSERT_TRUE(plat::WriteFile(setFolder + "0_tarn.DZK", font));
}

// Pixels of `colour` in x0 <= x < x1, y0 <= y < y1; `screen` reads one pixel.
template <class Screen>
int CountColour(Screen screen, int x0, int y0, int x1, int y1, uint16_t colour) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += screen(x, y) == colour;
  return n;
}

}  // namespace e2e

// A headerless single-byte font 0 for pixel tests: at each staged cell width every character
// (code below 0x80) inks only its first column, so a drawn character shows as one stroke the
// height of its cell.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "emulator/render/draw/Fonts.h"
#include "platform/fs/Fs.h"
#include "shared/fonts/FontRes.h"

namespace sfont {

// Writes "<root>tmpEmu/Tarn_Set/0_stroke.DZK" and opens the fonts of the folder.
inline void StageStrokeFont0(const std::string& root, std::initializer_list<int> widths) {
  int widest = 0;
  for (int w : widths) widest = std::max(widest, w);
  std::vector<uint8_t> font(size_t(fonts::AsciiGlyphOffset(widest + 1, 0)), 0);
  for (int w : widths) {
    const int rowBytes = (w + 7) / 8;
    for (int c = 0; c < 128; ++c)  // the font holds the codes below 0x80
      for (int row = 0; row < 2 * w; ++row) font[size_t(fonts::AsciiGlyphOffset(w, c) + row * rowBytes)] = 0x80;
  }
  ASSERT_TRUE(plat::WriteFile(root + "tmpEmu/Tarn_Set/0_stroke.DZK", font));
  EmuFontStartup();
}

}  // namespace sfont

// The font manager and the emulator read packed glyphs with the one decoder: the same bytes give
// the same pixels, damaged glyphs included.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/state/EmuPaths.h"
#include "emulator/runtime/EmuReset.h"
#include "emulator/render/draw/Fonts.h"
#include "platform/fs/Fs.h"
#include "shared/fonts/FontRes.h"
#include "shared/fonts/FontResFiles.h"
#include "shared/fonts/GlyphDecoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Glyph {
  const char* what;
  uint16_t pixelOffset;
  Bytes data;     // row masks, coverage bytes, pixel values
  Bytes pixels;   // the 4 x 8 picture, empty when the glyph cannot be read
};

// Row masks of a 4 x 8 glyph (one byte a row) with only row 0 covered.
Bytes Masks() { return {0x80, 0, 0, 0, 0, 0, 0, 0}; }
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes Row0(std::vector<uint8_t> values) {
  Bytes p(32, 0);
  for (size_t i = 0; i < values.size(); ++i) p[i] = values[i];
  return p;
}

TEST(GlyphReaders, EditorAndEmulatorGiveTheSamePixels) {
  const Glyph glyphs[] = {
      {"whole", 9, Cat(Masks(), {0x60, 200, 100}), Row0({0, 200, 100, 0})},
      {"pixel offset on the coverage byte", 8, Cat(Masks(), {0x60, 200, 100}), Row0({0, 0x60, 200, 0})},
      {"pixel offset one late", 10, Cat(Masks(), {0x60, 200, 100}), {}},
      {"values cut", 9, Cat(Masks(), {0x60, 200}), {}},
      {"coverage cut", 8, Masks(), {}},
      {"masks cut", 4, {0x80, 0, 0, 0}, {}},
      {"coverage bits past the width", 9, Cat(Masks(), {0xFF, 1, 2, 3, 4}), Row0({1, 2, 3, 4})},
      {"pixel offset past the data", 0xFFFF, Cat(Masks(), {0x60, 200, 100}), {}},
      {"no row covered", 8, Bytes(8, 0), Bytes(32, 0)},
  };
  const size_t count = sizeof glyphs / sizeof glyphs[0];
  // A packed ASCII font: glyph k is character 32 + k of size 4 (4 x 8).
  Bytes font(4 + 6 * 5856, 0);
  font[0] = 4, font[1] = 8, font[2] = 0x81, font[3] = 8;
  for (size_t k = 0; k < count; ++k) {
    const uint32_t at = uint32_t(font.size());
    const size_t index = 4 + 6 * k;
    font[index] = uint8_t(at >> 24), font[index + 1] = uint8_t(at >> 16);
    font[index + 2] = uint8_t(at >> 8), font[index + 3] = uint8_t(at);
    font[index + 5] = uint8_t(32 + k);
    const Glyph& g = glyphs[k];
    font.push_back(uint8_t(g.data.size() >> 8));
    font.push_back(uint8_t(g.data.size()));
    font.push_back(uint8_t(g.pixelOffset >> 8));
    font.push_back(uint8_t(g.pixelOffset));
    font.insert(font.end(), g.data.begin(), g.data.end());
  }

  const std::string root = std::string(TARN_TEST_OUT) + "/glyph-readers/";
  plat::DeleteTree(root);
  ASSERT_TRUE(plat::CreateFolder(root + "tmpEmu/Tarn_Set/Tarn_Res"));
  ASSERT_TRUE(plat::WriteFile(root + "tmpEmu/Tarn_Set/5_g.TMK", font));
  const fonts::FontResRecord record = fonts::ImportedFontRecord("5_g.TMK", font.data());
  ASSERT_TRUE(plat::WriteFile(root + "tmpEmu/Tarn_Set/Tarn_Res/fontfile.res", record));
  EmuResetState();
  EmuSetRoot(root);
  LoadFontFileRes("tmpEmu\\Tarn_Set\\Tarn_Res\\fontfile.res");
  const EmuFontEntry* entry = FindFontEntry(5);
  ASSERT_NE(entry, nullptr);

  for (size_t k = 0; k < count; ++k) {
    const Glyph& g = glyphs[k];
    const int64_t index = 4 + 6 * int64_t(k);
    const Bytes editor = fonts::ReadFontGlyph(record.data(), font, index, 4, 8);
    const Bytes emulator = ReadAsciiGlyph(entry, index, 4, 8);
    EXPECT_EQ(editor, g.pixels) << g.what;
    EXPECT_EQ(emulator, editor) << g.what;
  }
  EmuResetState();
  plat::DeleteTree(root);
}

}  // namespace

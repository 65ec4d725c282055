#include "tools/fonttake/DefaultFont.h"

#include "platform/fs/Fs.h"
#include "shared/fonts/FontRes.h"

namespace fonttake {

std::vector<uint8_t> BuildDefaultFont(const GlyphGrid& asciiGrid) {
  std::vector<uint8_t> out(size_t(fonts::AsciiFontSize()), 0);
  std::vector<uint8_t> rows(size_t(64) * 128);
  for (int w = 4; w <= 64; ++w) {
    const size_t rowBytes = size_t((w + 7) / 8);
    for (int c = 32; c <= 127; ++c) {
      int x, y;
      AsciiCell(w, c, &x, &y);
      SampleGlyph(asciiGrid, x, y, w, 2 * w, rows.data());
      uint8_t* g = out.data() + fonts::AsciiGlyphOffset(w, c);
      for (int r = 0; r < 2 * w; ++r)
        for (int k = 0; k < w; ++k)
          if (rows[size_t(r) * w + k] >= 128) g[size_t(r) * rowBytes + k / 8] |= uint8_t(0x80 >> (k % 8));
    }
  }
  return out;
}

bool MakeDefaultFont(const std::string& ttfPath, const std::string& outPath, std::string* error) {
  FontFace face;
  if (!face.Open(ttfPath)) {
    *error = "cannot open the TrueType font " + ttfPath;
    return false;
  }
  GlyphGrid grid;
  FontData data;
  if (RenderAsciiGlyphs(grid, data, face) < 0) {
    *error = "cannot allocate the glyph grid";
    return false;
  }
  return plat::WriteFile(outPath, BuildDefaultFont(grid), error);
}

}  // namespace fonttake

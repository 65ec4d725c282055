/*
 * Renders characters 32 to 127 of a TrueType face in cells from 4 by 8 to 64 by 128 pixels and
 * packs them as one-bit rows into a single font file.
 */
#include "tools/fonttake/DefaultFont.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "shared/fonts/FontRes.h"

namespace fonttake {

std::vector<uint8_t> BuildDefaultFont(const FontFace& face) {
  std::vector<uint8_t> out(size_t(fonts::AsciiFontSize()), 0);
  // Setting sizes changes the caller's face, which is left at 64 by 128.
  FontFace& f = const_cast<FontFace&>(face);
  std::vector<CoverageBitmap> glyphs(96);
  for (int w = 4; w <= 64; ++w) {
    const int h = 2 * w;
    const size_t rowBytes = size_t((w + 7) / 8);
    f.SetPixelSizes(w, h);
    for (int c = 32; c <= 127; ++c) face.RenderHintedMono(uint32_t(c), &glyphs[c - 32]);
    // The baseline is worked out from all 96 glyphs of a size, so they are rendered before any is
    // placed.
    const int baseline = AsciiBaseline(w, MetricsOf(face), glyphs);
    for (int c = 32; c <= 127; ++c) {
      const CoverageBitmap& bm = glyphs[c - 32];
      if (bm.coverage.empty()) continue;
      // Keeps the glyph inside its cell: a left of -1 becomes 0, and a glyph wider than the cell
      // starts at 0 and loses its right columns below.
      const int dx = std::clamp(bm.left, 0, std::max(0, w - bm.width));
      const int dy = std::clamp(baseline - bm.top, 0, std::max(0, h - bm.rows));
      // The leftmost pixel is the high bit: at width 12 a row takes 2 bytes, and column 10 is bit
      // 0x20 of the second.
      uint8_t* g = out.data() + fonts::AsciiGlyphOffset(w, c);
      for (int r = 0; r < bm.rows && dy + r < h; ++r)
        for (int k = 0; k < bm.width && dx + k < w; ++k)
          if (bm.coverage[size_t(r) * bm.width + k])
            g[size_t(dy + r) * rowBytes + size_t(dx + k) / 8] |= uint8_t(0x80 >> ((dx + k) % 8));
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
  return plat::WriteFile(outPath, BuildDefaultFont(face), error);
}

}  // namespace fonttake

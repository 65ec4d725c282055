// The default single-byte font (0_tarn.DZK) the editor copies into every project: a headerless
// 1-bit font of every glyph width 4..64, made from the ASCII glyph grid of a TrueType font.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fonttake/GlyphRender.h"

namespace fonttake {

// The whole file image from a rendered ASCII grid: for each width w, 128 glyphs of 2w rows of
// ceil(w/8) bytes, leftmost pixel in the most significant bit; codes below 32 are blank. A pixel
// is inked when its sampled value is at least half.
std::vector<uint8_t> BuildDefaultFont(const GlyphGrid& asciiGrid);

// Renders the ASCII set of the font at ttfPath and writes the default font to outPath (through
// a temporary file). False with the reason in *error.
bool MakeDefaultFont(const std::string& ttfPath, const std::string& outPath, std::string* error);

}  // namespace fonttake

// The default single-byte font (0_tarn.DZK) the editor copies into every project: a headerless
// 1-bit font of every glyph width 4..64. Unlike the font tool's own ASCII export (an 8-bit grid
// sampled back), it is made glyph by glyph from FreeType's hinted monochrome render at each
// width's own size, so that thin strokes stay whole at the small widths panels use most.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fonttake/GlyphRender.h"

namespace fonttake {

// The whole file image from the face: for each width w, 128 glyphs of 2w rows of ceil(w/8)
// bytes, leftmost pixel in the most significant bit; codes below 32 are blank. The face is
// rendered at w x 2w pixels; every glyph of a width sits on that width's AsciiBaseline and at its
// own left bearing, moved only as far as it needs to stay inside its w x 2w cell.
std::vector<uint8_t> BuildDefaultFont(const FontFace& face);

// Renders the font at ttfPath and writes the default font to outPath (through a temporary
// file). False with the reason in *error.
bool MakeDefaultFont(const std::string& ttfPath, const std::string& outPath, std::string* error);

}  // namespace fonttake

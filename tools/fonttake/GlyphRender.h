// TrueType glyphs rendered into the glyph grid, and the grid sampled back into font files.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fonttake {

enum class CharSet { Ascii, Gb2312, Gbk, Custom };

constexpr int kAsciiGridWidth = 1106;
constexpr int kAsciiGridHeight = 33184;
constexpr int kAsciiFirstBand = 32;  // top of the band of size 4, and the head line position

// The glyph grid: an 8-bit gray picture (255 white, 0 black). Reads outside give 255 and
// writes outside are dropped.
class GlyphGrid {
 public:
  // A white picture of this size; false (and empty) when it cannot be allocated.
  bool Reset(int width, int height);
  void Clear();
  bool Empty() const { return pixels_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint8_t At(int x, int y) const {
    return Inside(x, y) ? pixels_[size_t(y) * width_ + x] : 255;
  }
  void Set(int x, int y, uint8_t v) {
    if (Inside(x, y)) pixels_[size_t(y) * width_ + x] = v;
  }
  void HLine(int x1, int x2, int y, uint8_t v = 0);  // x1 .. x2 - 1
  void VLine(int x, int y1, int y2, uint8_t v = 0);  // y1 .. y2 - 1
  const uint8_t* Data() const { return pixels_.data(); }
  // Row y (0 <= y < Height()), Width() pixels.
  uint8_t* Row(int y) { return pixels_.data() + size_t(y) * width_; }
  const uint8_t* Row(int y) const { return pixels_.data() + size_t(y) * width_; }

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

struct GlyphInfo {
  uint16_t code = 0;
  int width = 0;
  int height = 0;
  uint32_t unicode = 0;
};

// The font data block of one preview.
struct FontData {
  CharSet set = CharSet::Ascii;
  int width = 0, height = 0;  // the glyph size s
  int bitsPerPixel = 8;
  std::vector<GlyphInfo> glyphs;
};

// One coverage bitmap: rows of `width` bytes (0 = unlit, 255 = full).
struct CoverageBitmap {
  int rows = 0, width = 0;
  int left = 0, top = 0;
  std::vector<uint8_t> coverage;
};

// Face 0 of a TrueType font or collection, with the default (Unicode) character map.
class FontFace {
 public:
  FontFace();
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  bool Open(const std::string& path);  // false when the file is not a usable font
  bool Valid() const;
  bool SetPixelSizes(int width, int height);
  int Ascender() const;   // whole pixels at the current size
  int Descender() const;  // whole pixels at the current size, negative below the baseline
  // False when the glyph cannot be loaded; a code point without a glyph gives the missing shape.
  bool Render(uint32_t unicode, CoverageBitmap* out) const;
  // The same glyph hinted for and rendered by FreeType's monochrome rasteriser: coverage 0 or
  // 255, the strokes snapped to whole pixels (what a 1-bit font is made from).
  bool RenderHintedMono(uint32_t unicode, CoverageBitmap* out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Cell positions.
int AsciiBandTop(int size);
void AsciiCell(int size, int ch, int* x, int* y);
void TableCell(int size, int index, int* x, int* y);
void TableGridSize(int size, int count, int* width, int* height);

// Draws a coverage bitmap into the glyph area of the cell at (cellX, cellY), cellWidth x
// cellHeight, at offset (dx, dy); whatever falls outside the area is cut, so no glyph writes into
// a neighbour, a head or a line.
void DrawGlyphBitmap(GlyphGrid& grid, int cellX, int cellY, int dx, int dy, int cellWidth,
                     int cellHeight, int rows, int width, const uint8_t* coverage);

// The vertical metrics of the face at the size a set renders with.
struct LineMetrics {
  int ascender = 0, descender = 0;
  // The ASCII set's baseline row within the 2s area (AsciiBaseline); below 0 the face's
  // ascender and descender place it.
  int baseline = -1;
};
LineMetrics MetricsOf(const FontFace& face);

// One baseline row for all ASCII glyphs of size s within their 2s area, from the face's metrics
// and the rendered glyphs of that size. When the highest bitmap top and the deepest descent fit
// together, the row nearest min(ascender, 2s + descender) on which every glyph fits whole;
// otherwise the row that keeps the deepest descent whole. Only a glyph that cannot fit on that
// row is moved.
int AsciiBaseline(int size, const LineMetrics& m, const std::vector<CoverageBitmap>& glyphs);

// Offsets of a rendered bitmap within a glyph area of the set at size s (ASCII: s x 2s, the
// others s x s), chosen so the whole bitmap stays inside whenever it fits.
void GlyphOffsets(CharSet set, int size, const LineMetrics& m, const CoverageBitmap& bm, int* dx,
                  int* dy);

// Draws one rendered glyph into its cell of the set at size s with the set's offsets.
void DrawGlyphInCell(GlyphGrid& grid, CharSet set, int size, int cellX, int cellY,
                     const LineMetrics& m, const CoverageBitmap& bm);

// What a renderer returns when the preview cannot be allocated (the grid is then left empty).
constexpr int kNoPixelArea = -1;     // the glyph grid
constexpr int kNoGlyphRecords = -2;  // the glyph records of the font data block

// Test seam: while set, an allocation of the preview for which it answers true fails as if the
// memory were exhausted.
enum class PreviewAllocation { PixelArea, GlyphRecords };
void SetPreviewAllocationFault(std::function<bool(PreviewAllocation)> fails);

// Renderers: each sizes the grid, fills `data` and returns the number of cells, or
// kNoPixelArea / kNoGlyphRecords.
int RenderAsciiGlyphs(GlyphGrid& grid, FontData& data, const FontFace& face);
int RenderGb2312Glyphs(GlyphGrid& grid, FontData& data, const FontFace& face, int size,
                       const std::function<void(int done)>& progress = {});
int RenderGbkGlyphs(GlyphGrid& grid, FontData& data, const FontFace& face, int size);
int RenderCustomTextGlyphs(GlyphGrid& grid, FontData& data, const FontFace& face, int size,
                           const std::u16string& text);

// Column and row heads and the cell lines of a table grid. `drawHead` draws one hexadecimal
// digit with its top-left at (x, y); the head offsets centre a glyph of headW x headH.
void DrawTableHeads(GlyphGrid& grid, int size, bool rowHeads, int headW, int headH,
                    const std::function<void(GlyphGrid&, int x, int y, char digit)>& drawHead);

// The save: samples the grid, packs every glyph and writes the file. False when the file could
// not be built or written.
bool GenerateAsciiFont(const GlyphGrid& grid, const FontData& data, const std::string& path);
// set: Gb2312 / Gbk (full-code) or Custom (indexed, at most 2000 glyphs).
bool GenerateChineseFont(const GlyphGrid& grid, const FontData& data, CharSet set, int cellCount,
                         int size, const std::string& path);

// The pixel rows of one glyph read back from the grid (value 255 - gray, 0 for white).
void SampleGlyph(const GlyphGrid& grid, int cellX, int cellY, int width, int height,
                 uint8_t* rows);

}  // namespace fonttake

/*
 * Renders glyphs with FreeType into one large gray picture of cells and turns that picture back
 * into font files. A renderer sizes the grid and the records through StartPreview, sets the face's
 * size, then takes a coverage bitmap for each character, places it and draws it inverted, so 255
 * is paper and 0 full ink. The Generate functions visit the cells through the same AsciiCell and
 * TableCell arithmetic and pack the pixels found there. Shapes are thus saved from the grid, and
 * FontData supplies only their codes.
 */
#include "tools/fonttake/GlyphRender.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "shared/core/GenericList.h"
#include "shared/fonts/FontFile.h"
#include "tools/fonttake/CodeTables.h"
#include "tools/fonttake/GlyphPacker.h"

namespace fonttake {

// ---- grid ----

bool GlyphGrid::Reset(int width, int height) {
  // The old pixels are freed before the new ones are allocated, so two large grids never exist at
  // once. The size is stored only after the allocation succeeds, so a failure leaves an empty
  // grid.
  Clear();
  if (width <= 0 || height <= 0) return false;
  try {
    pixels_.assign(size_t(width) * size_t(height), 255);
  } catch (const std::bad_alloc&) {
    pixels_.clear();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void GlyphGrid::Clear() {
  // Swapping with an empty vector gives the memory back; clear() alone would keep the capacity.
  std::vector<uint8_t>().swap(pixels_);
  width_ = height_ = 0;
}

// The end x2 is exclusive, and the run is cut to the grid's width first, so callers may pass
// coordinates beyond it.
void GlyphGrid::HLine(int x1, int x2, int y, uint8_t v) {
  for (int x = x1 < 0 ? 0 : x1; x < x2 && x < width_; ++x) Set(x, y, v);
}

void GlyphGrid::VLine(int x, int y1, int y2, uint8_t v) {
  for (int y = y1 < 0 ? 0 : y1; y < y2 && y < height_; ++y) Set(x, y, v);
}

// ---- face ----

struct FontFace::Impl {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  void Close() {
    // The face goes before the library: FT_Done_FreeType also destroys the faces made from it, and
    // the face pointer would then dangle. Nulling both makes a second Close harmless.
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
    face = nullptr;
    lib = nullptr;
  }
};

FontFace::FontFace() : d_(std::make_unique<Impl>()) {}
FontFace::~FontFace() { d_->Close(); }

bool FontFace::Open(const std::string& path) {
  // The previous face is dropped first, so a failed Open leaves no face at all, not the old one.
  d_->Close();
  if (FT_Init_FreeType(&d_->lib)) {
    d_->lib = nullptr;
    return false;
  }
  // Index 0 takes the first face, which in a .ttc collection is the only one this tool reads.
  if (FT_New_Face(d_->lib, path.c_str(), 0, &d_->face)) {
    d_->face = nullptr;
    d_->Close();
    return false;
  }
  return true;
}

bool FontFace::Valid() const { return d_->face != nullptr; }

bool FontFace::SetPixelSizes(int width, int height) {
  return d_->face && FT_Set_Pixel_Sizes(d_->face, FT_UInt(width), FT_UInt(height)) == 0;
}

int FontFace::Ascender() const {
  if (!d_->face || !d_->face->size) return 0;
  // FreeType gives metrics in 1/64 pixel. The shift rounds down: 864 (13.5 pixels) gives 13, and a
  // descender of -208 (-3.25) gives -4, the full depth below the baseline.
  return int(d_->face->size->metrics.ascender >> 6);
}

int FontFace::Descender() const {
  if (!d_->face || !d_->face->size) return 0;
  return int(d_->face->size->metrics.descender >> 6);
}

namespace {

// Rows of an 8-bit gray or 1-bit bitmap as coverage bytes.
void CopyCoverage(const FT_Bitmap& bm, CoverageBitmap* out) {
  const bool gray = bm.pixel_mode == FT_PIXEL_MODE_GRAY;
  const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
  // Returning here leaves the coverage empty, which callers read as a loaded glyph without ink,
  // such as a space.
  if (!(gray || mono) || bm.rows == 0 || bm.width == 0 || !bm.buffer) return;
  out->rows = int(bm.rows);
  out->width = int(bm.width);
  out->coverage.resize(size_t(out->rows) * out->width);
  for (int r = 0; r < out->rows; ++r) {
    // Rows are stepped by the bitmap's pitch, which can be larger than its width or negative,
    // while the copy is packed without gaps.
    const unsigned char* src = bm.buffer + ptrdiff_t(r) * bm.pitch;
    uint8_t* dst = &out->coverage[size_t(r) * out->width];
    if (gray) {
      std::memcpy(dst, src, size_t(out->width));
      continue;
    }
    // Mono rows hold eight pixels to a byte, leftmost in the top bit: pixel 10 is in byte 1 under
    // mask 0x20. Set bits become 255, so both pixel modes give the same kind of coverage.
    for (int x = 0; x < out->width; ++x) dst[x] = (src[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
  }
}

// Empties the bitmap; its buffer is kept for the next glyph.
void ResetCoverage(CoverageBitmap* out) {
  out->rows = out->width = out->left = out->top = 0;
  out->coverage.clear();
}

}  // namespace

bool FontFace::RenderHintedMono(uint32_t unicode, CoverageBitmap* out) const {
  ResetCoverage(out);
  FT_Face face = d_->face;
  if (!face) return false;
  // A character the font lacks gets index 0, the missing shape, and still counts as loaded. False
  // therefore means no face or a glyph that failed to load.
  FT_UInt index = FT_Get_Char_Index(face, unicode);
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO)) return false;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO)) return true;  // loaded, nothing to draw
  out->left = face->glyph->bitmap_left;
  out->top = face->glyph->bitmap_top;
  CopyCoverage(face->glyph->bitmap, out);
  return true;
}

bool FontFace::Render(uint32_t unicode, CoverageBitmap* out) const {
  ResetCoverage(out);
  FT_Face face = d_->face;
  if (!face) return false;
  FT_UInt index = FT_Get_Char_Index(face, unicode);
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT)) return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE && slot->format != FT_GLYPH_FORMAT_BITMAP)
    return false;  // a shape FreeType cannot render
  // Rendered once, in the slot; the coverage is taken from the slot's bitmap.
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) || slot->format != FT_GLYPH_FORMAT_BITMAP)
    return true;  // loaded, nothing to draw
  out->left = slot->bitmap_left;
  out->top = slot->bitmap_top;
  CopyCoverage(slot->bitmap, out);
  return true;
}

// ---- cells ----

int AsciiBandTop(int size) {
  // Adds up the bands of the smaller sizes, each six rows of 2s + 1 pixels. For size 6 these are
  // 54 for size 4 and 66 for size 5, so its band starts 120 below the first.
  int y = kAsciiFirstBand;
  for (int s = 4; s < size; ++s) y += 6 * (2 * s + 1);
  return y;
}

// Sixteen characters to a row, starting at the space. 'A' is number 33, so at size 8 it lies one
// cell of 9 pixels to the right and two rows of 17 down from the band's corner.
void AsciiCell(int size, int ch, int* x, int* y) {
  *x = kAsciiFirstBand + ((ch - 32) % 16) * (size + 1);
  *y = AsciiBandTop(size) + ((ch - 32) / 16) * (2 * size + 1);
}

// Column 0 and row 0 are left for the heads, hence the added 1. At size 32, index 17 gives (66,
// 66).
void TableCell(int size, int index, int* x, int* y) {
  *x = (index % 16 + 1) * (size + 1);
  *y = (index / 16 + 1) * (size + 1);
}

void TableGridSize(int size, int count, int* width, int* height) {
  // Rounds up to whole rows of 16. Size 32 with 17 glyphs needs 2 rows, so the grid is 562 wide
  // and 100 high: the head row, two glyph rows and one closing pixel.
  int rows = (count + 15) / 16;
  *width = 17 * (size + 1) + 1;
  *height = (rows + 1) * (size + 1) + 1;
}

void DrawGlyphBitmap(GlyphGrid& grid, int cellX, int cellY, int dx, int dy, int cellWidth,
                     int cellHeight, int rows, int width, const uint8_t* coverage) {
  if (rows <= 0 || width <= 0 || !coverage) return;
  // Cut to the glyph area, then to the grid; each row is written straight into the grid's.
  const int x0 = cellX + dx + 1, y0 = cellY + dy + 1;
  // The start skips rows above the cell or the grid, the end stops at the lower edge of whichever
  // comes first. The next line does the same for columns, so the loops need no test per pixel. The
  // added 1 in x0 and y0 steps over the cell's own grid line.
  const int i0 = std::max({0, -dy, -y0}), i1 = std::min({rows, cellHeight - dy, grid.Height() - y0});
  const int j0 = std::max({0, -dx, -x0}), j1 = std::min({width, cellWidth - dx, grid.Width() - x0});
  for (int i = i0; i < i1; ++i) {
    const uint8_t* src = coverage + size_t(i) * width;
    uint8_t* dst = grid.Row(y0 + i) + x0;
    for (int j = j0; j < j1; ++j) dst[j] = uint8_t(255 - src[j]);
  }
}

LineMetrics MetricsOf(const FontFace& face) { return {face.Ascender(), face.Descender()}; }

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The baseline within an area `height` high: the face's own when its ascender and descender fit,
// else the ascender's share of the area.
int Baseline(int height, const LineMetrics& m) {
  // The signs are forced first, so a face with odd metrics cannot give a negative span. With
  // height 16, ascender 15 and descender -5 the span of 20 is too tall, and the baseline becomes
  // (15 * 16 + 10) / 20 = 12.
  const int asc = std::max(m.ascender, 0), desc = std::min(m.descender, 0);
  const int span = asc - desc;
  if (span <= height || span <= 0) return asc;
  return int((int64_t(asc) * height + span / 2) / span);
}

}  // namespace

int AsciiBaseline(int size, const LineMetrics& m, const std::vector<CoverageBitmap>& glyphs) {
  const int area = 2 * size;
  int top = 0, depth = 0;  // rows above the baseline and below it that the glyphs need
  for (const CoverageBitmap& bm : glyphs) {
    if (bm.coverage.empty()) continue;
    top = std::max(top, bm.top);
    depth = std::max(depth, bm.rows - bm.top);
  }
  // Keeps the baseline returned at the end from going negative when a glyph reaches deeper than
  // the whole area.
  depth = std::min(depth, area);
  // The face's wish: its ascender, but high enough to leave room for its descender. At size 8 the
  // area is 16, so ascender 14 with descender -4 gives 12. Glyphs reaching 11 up and 3 down allow
  // 11 to 13, so 12 stands.
  const int face = std::min(std::max(m.ascender, 0), area + std::min(m.descender, 0));
  if (top + depth <= area) return Clamp(face, top, area - depth);
  // Not all fit on one row: every descent stays whole, and only a glyph too tall for the row
  // left above it is moved down.
  return area - depth;
}

void GlyphOffsets(CharSet set, int size, const LineMetrics& m, const CoverageBitmap& bm, int* dx,
                  int* dy) {
  // ASCII cells are twice as high as wide, the others square. ASCII glyphs start at the cell's
  // left edge without their bearing; the others keep it as far as the cell allows: size 16, width
  // 14 and bearing 4 give dx 2. A glyph larger than its cell gets offset 0 and is cut when drawn.
  const int areaH = set == CharSet::Ascii ? 2 * size : size;
  if (set == CharSet::Ascii) {
    *dx = 0;
  } else {
    *dx = Clamp(bm.left, 0, std::max(0, size - bm.width));
  }
  if (set == CharSet::Gb2312)
    *dy = 0;  // top-aligned, as the set's glyphs always were
  else if (set == CharSet::Ascii && m.baseline >= 0)
    *dy = m.baseline - bm.top;
  else
    *dy = Baseline(areaH, m) - bm.top;
  *dy = Clamp(*dy, 0, std::max(0, areaH - bm.rows));
}

void DrawGlyphInCell(GlyphGrid& grid, CharSet set, int size, int cellX, int cellY,
                     const LineMetrics& m, const CoverageBitmap& bm) {
  if (bm.coverage.empty()) return;
  int dx, dy;
  GlyphOffsets(set, size, m, bm, &dx, &dy);
  DrawGlyphBitmap(grid, cellX, cellY, dx, dy, size, set == CharSet::Ascii ? 2 * size : size,
                  bm.rows, bm.width, bm.coverage.data());
}

// ---- renderers ----

namespace {

// A static inside a function holds the one hook for the whole process. While it is empty, Fails()
// reports false and allocations run normally.
std::function<bool(PreviewAllocation)>& AllocationFault() {
  static std::function<bool(PreviewAllocation)> fault;
  return fault;
}

bool Fails(PreviewAllocation what) { return AllocationFault() && AllocationFault()(what); }

// The grid (the pixel area), then one record per glyph numbered by its running index, as the
// font data block is made; on failure nothing is left of either.
int StartPreview(GlyphGrid& grid, FontData& data, CharSet set, int size, int width, int height,
                 int count) {
  // The records are reset before anything can fail, so codes of an earlier preview cannot be
  // paired with a new grid. Any negative result means that grid and records are both empty.
  data = FontData{};
  data.set = set;
  data.width = data.height = set == CharSet::Ascii ? 0 : size;
  if (Fails(PreviewAllocation::PixelArea) || !grid.Reset(width, height)) {
    grid.Clear();
    return kNoPixelArea;
  }
  try {
    if (Fails(PreviewAllocation::GlyphRecords)) throw std::bad_alloc();
    data.glyphs.resize(size_t(count));
  } catch (const std::bad_alloc&) {
    grid.Clear();
    data = FontData{};
    return kNoGlyphRecords;
  }
  // The running index stays as the code of a glyph that later fails to load; the renderers
  // overwrite it for those that load.
  for (int i = 0; i < count; ++i) data.glyphs[i].code = uint16_t(i);
  return 0;
}

int StartTable(GlyphGrid& grid, FontData& data, CharSet set, int size, int count) {
  int w, h;
  TableGridSize(size, count, &w, &h);
  return StartPreview(grid, data, set, size, w, h, count);
}

}  // namespace

void SetPreviewAllocationFault(std::function<bool(PreviewAllocation)> fails) {
  AllocationFault() = std::move(fails);
}

int RenderAsciiGlyphs(GlyphGrid& grid, FontData& data, const FontFace& face) {
  if (int r = StartPreview(grid, data, CharSet::Ascii, 0, kAsciiGridWidth, kAsciiGridHeight,
                           fonts::kAsciiEntries);
      r < 0)
    return r;
  const int W = grid.Width(), H = grid.Height();
  grid.VLine(kAsciiFirstBand, 0, H);
  grid.HLine(0, W, kAsciiFirstBand);
  FontFace& f = const_cast<FontFace&>(face);
  std::vector<CoverageBitmap> glyphs(96);
  std::vector<bool> loaded(96);
  for (int s = 4; s <= 64; ++s) {
    f.SetPixelSizes(s, 2 * s);
    const int y0 = AsciiBandTop(s);
    // Six rows of 2s + 1 are 12s + 6 pixels; one more reaches the line that closes the band,
    // because the end is exclusive.
    for (int k = 1; k <= 16; ++k) grid.VLine(kAsciiFirstBand + k * (s + 1), y0, y0 + 12 * s + 7);
    for (int l = 1; l <= 6; ++l) grid.HLine(1, W, y0 + l * (2 * s + 1));
    // All glyphs of the size first: their common baseline depends on every one of them.
    for (int c = 32; c <= 127; ++c) loaded[c - 32] = face.Render(uint32_t(c), &glyphs[c - 32]);
    LineMetrics m = MetricsOf(face);
    m.baseline = AsciiBaseline(s, m, glyphs);
    for (int c = 32; c <= 127; ++c) {
      if (!loaded[c - 32]) continue;
      const CoverageBitmap& bm = glyphs[c - 32];
      // Records run by size, then by character: 'A' at size 5 is 96 + 33 = 129. GenerateAsciiFont
      // computes the same index, so the two must stay equal.
      GlyphInfo& g = data.glyphs[(s - 4) * 96 + (c - 32)];
      g = GlyphInfo{uint16_t(c), bm.width, bm.rows, uint32_t(c)};
      int x, y;
      AsciiCell(s, c, &x, &y);
      DrawGlyphInCell(grid, CharSet::Ascii, s, x, y, m, bm);
    }
  }
  return fonts::kAsciiEntries;
}

int RenderGb2312Glyphs(GlyphGrid& grid, FontData& data, const FontFace& face, int size,
                       const std::function<void(int)>& progress) {
  if (int r = StartTable(grid, data, CharSet::Gb2312, size, fonts::kGb2312Entries); r < 0) return r;
  // The cast is needed because setting the size changes the face; the caller's face is left at
  // this size. Metrics are read after it, as they depend on the size.
  const_cast<FontFace&>(face).SetPixelSizes(size, size);
  const LineMetrics m = MetricsOf(face);
  CoverageBitmap bm;
  for (int i = 0; i < fonts::kGb2312Entries; ++i) {
    uint32_t u = Gb2312ToUnicode(uint32_t(i));
    if (face.Render(u, &bm)) {
      data.glyphs[i] = GlyphInfo{fonts::Gb2312CodeOfIndex(i), bm.width, bm.rows, u};
      int x, y;
      TableCell(size, i, &x, &y);
      DrawGlyphInCell(grid, CharSet::Gb2312, size, x, y, m, bm);
    }
    // Outside the test above, so progress also counts characters that failed to load and ends at
    // the full number of entries.
    if (progress) progress(i + 1);
  }
  return fonts::kGb2312Entries;
}

int RenderGbkGlyphs(GlyphGrid& grid, FontData& data, const FontFace& face, int size) {
  if (int r = StartTable(grid, data, CharSet::Gbk, size, fonts::kGbkEntries); r < 0) return r;
  const_cast<FontFace&>(face).SetPixelSizes(size, size);
  const LineMetrics m = MetricsOf(face);
  CoverageBitmap bm;
  for (int i = 0; i < fonts::kGbkEntries; ++i) {
    uint32_t u = GbkToUnicode(uint32_t(i));
    // A character that fails to load leaves its cell white but keeps its place, since position i
    // stands for the character in a full table.
    if (!face.Render(u, &bm)) continue;
    data.glyphs[i] = GlyphInfo{fonts::GbkCodeOfIndex(i), bm.width, bm.rows, u};
    int x, y;
    TableCell(size, i, &x, &y);
    DrawGlyphInCell(grid, CharSet::Gbk, size, x, y, m, bm);
  }
  return fonts::kGbkEntries;
}

int RenderCustomTextGlyphs(GlyphGrid& grid, FontData& data, const FontFace& face, int size,
                           const std::u16string& text) {
  const std::vector<uint16_t> codes = GbkCodesOf(text);  // one per character
  const int count = int(codes.size());
  if (int r = StartTable(grid, data, CharSet::Custom, size, count); r < 0) return r;
  const_cast<FontFace&>(face).SetPixelSizes(size, size);
  const LineMetrics m = MetricsOf(face);
  CoverageBitmap bm;
  int cell = 0;
  for (int k = 0; k < count; ++k) {
    // The code point through the whole GBK table: a GBK character outside GB2312 keeps its own
    // shape (a single-byte character has no GBK index and gets the missing shape).
    const int index = fonts::GbkGlyphIndex(codes[k]);
    const uint32_t u = index < 0 ? 0 : GbkToUnicode(uint32_t(index));
    if (!face.Render(u, &bm)) continue;
    // Here cells are filled without gaps: if the second of three characters fails, the third takes
    // cell 1 and 2 is returned. Record and cell must use the same number, because saving pairs
    // them by position.
    data.glyphs[cell] = GlyphInfo{codes[k], bm.width, bm.rows, u};
    int x, y;
    TableCell(size, cell, &x, &y);
    DrawGlyphInCell(grid, CharSet::Custom, size, x, y, m, bm);
    ++cell;
  }
  return cell;
}

void DrawTableHeads(GlyphGrid& grid, int size, bool rowHeads, int headW, int headH,
                    const std::function<void(GlyphGrid&, int, int, char)>& drawHead) {
  static const char kHex[] = "0123456789ABCDEF";
  const int step = size + 1;
  // Centres a head within a cell measured with the lines on both sides, hence size + 2. At size 32
  // a head 8 wide starts 13 pixels in.
  const int hx = (size + 2 - headW) / 2, hy = (size + 2 - headH) / 2;
  for (int k = 1; k <= 16; ++k) {
    if (drawHead) drawHead(grid, k * step + hx, hy, kHex[k - 1]);
    grid.VLine(k * step, 1, grid.Height());
  }
  if (!rowHeads) return;
  // Stops short of the closing pixel row, so each glyph row gets one head. At size 32 with height
  // 100, r * 33 must stay below 99, which gives rows 1 and 2.
  for (int r = 1; r * step < grid.Height() - 1; ++r) {
    if (drawHead) drawHead(grid, hx, r * step + hy, kHex[(r - 1) % 16]);
    grid.HLine(1, grid.Width(), r * step);
  }
}

// ---- save ----

void SampleGlyph(const GlyphGrid& grid, int cellX, int cellY, int width, int height,
                 uint8_t* rows) {
  // Pixels outside the grid read as white, as At() gives them.
  const int x0 = cellX + 1;
  // Columns c0 to c1 are those inside the grid, the rest become 0, meaning no ink. With a grid 100
  // wide and x0 at 96, a glyph 8 wide reads 4 columns and fills 4 with zeros.
  const int c0 = std::clamp(-x0, 0, width), c1 = std::clamp(grid.Width() - x0, c0, width);
  for (int r = 0; r < height; ++r) {
    uint8_t* out = rows + size_t(r) * width;
    const int y = cellY + 1 + r;
    if (y < 0 || y >= grid.Height()) {
      std::fill(out, out + width, uint8_t(0));
      continue;
    }
    const uint8_t* in = grid.Row(y) + x0;
    std::fill(out, out + c0, uint8_t(0));
    for (int c = c0; c < c1; ++c) out[c] = uint8_t(255 - in[c]);  // white (255) gives 0
    std::fill(out + c1, out + width, uint8_t(0));
  }
}

namespace {

// Packed glyphs and a generic list over them, built in one pass (an append per glyph would
// renumber the whole list each time).
class PackedList {
 public:
  ~PackedList() {
    ListFreeNodes(&head_);
  }
  bool Add(std::unique_ptr<fonts::PackedGlyph> g) {
    if (!g) return false;
    glyphs_.push_back(std::move(g));
    return true;
  }
  // The list of every glyph added; valid until the holder goes.
  GenericList List() {
    // Nodes from an earlier call are freed first, so a list returned before must no longer be
    // used. The nodes only point at the glyphs, which stay owned by the vector.
    ListFreeNodes(&head_);
    const int n = int(glyphs_.size());
    // link is the place where the next node's address belongs, first the head and then the last
    // node's next field, so appending needs no walk along the list.
    ListNode** link = &head_;
    for (int i = 0; i < n; ++i) {
      auto* node = static_cast<ListNode*>(std::malloc(sizeof(ListNode)));
      if (!node) {
        ListFreeNodes(&head_);
        return nullptr;
      }
      *node = ListNode{n, glyphs_[i].get(), nullptr};
      *link = node;
      link = &node->next;
    }
    return head_;
  }
  size_t Size() const { return glyphs_.size(); }

 private:
  std::vector<std::unique_ptr<fonts::PackedGlyph>> glyphs_;
  GenericList head_ = nullptr;
};

// The code of glyph i from the last preview's records when they are of this set; `fallback`
// when the preview was of another set (its records name other characters).
uint16_t CodeOf(const FontData& data, CharSet set, int i, uint16_t fallback) {
  if (data.set != set || size_t(i) >= data.glyphs.size()) return fallback;
  return data.glyphs[i].code;
}

// The glyph of the cell at (cellX, cellY), packed straight from the grid's rows; a cell that
// reaches past the grid is sampled first (SampleGlyph) into `rows`.
std::unique_ptr<fonts::PackedGlyph> PackCell(const GlyphGrid& grid, int cellX, int cellY,
                                             int width, int height, uint16_t code,
                                             std::vector<uint8_t>* rows) {
  const int x = cellX + 1, y = cellY + 1;
  // When the cell lies wholly inside, the packer reads the grid in place, using the grid's width
  // as stride, and inverts the gray itself. The other path has values already inverted by
  // SampleGlyph, so it calls PackGlyph instead.
  if (x >= 0 && y >= 0 && x + width <= grid.Width() && y + height <= grid.Height())
    return PackGrayGlyph(code, width, height, grid.Row(y) + x, size_t(grid.Width()));
  SampleGlyph(grid, cellX, cellY, width, height, rows->data());
  return PackGlyph(8, code, width, height, rows->data());
}

}  // namespace

bool GenerateAsciiFont(const GlyphGrid& grid, const FontData& data, const std::string& path) {
  PackedList packed;
  // One buffer for the largest cell, 64 x 128, shared by all sizes.
  std::vector<uint8_t> rows(size_t(64) * 128);
  for (int s = 4; s <= 64; ++s)
    for (int c = 32; c <= 127; ++c) {
      int x, y;
      AsciiCell(s, c, &x, &y);
      const uint16_t code = CodeOf(data, CharSet::Ascii, (s - 4) * 96 + (c - 32), uint16_t(c));
      if (!packed.Add(PackCell(grid, x, y, s, 2 * s, code, &rows))) return false;
    }
  GenericList list = packed.List();
  if (!list) return false;
  return fonts::WriteFontLibraryIndexed(path, fonts::kAsciiEntries, 64, 128, fonts::kSetAscii, 8,
                                        list);
}

bool GenerateChineseFont(const GlyphGrid& grid, const FontData& data, CharSet set, int cellCount,
                         int size, const std::string& path) {
  if (size < 1 || size > kMaxGlyphWidth || cellCount < 0) return false;
  // Custom text beyond the format's entry count is cut off, while a full table that is too large
  // is refused, since dropping its tail would lose part of the set.
  if (set == CharSet::Custom && cellCount > fonts::kCustomEntries)
    cellCount = fonts::kCustomEntries;
  if (set != CharSet::Custom && cellCount > fonts::kFullCodeMaxEntries) return false;
  PackedList packed;
  std::vector<uint8_t> rows(size_t(size) * size);
  for (int i = 0; i < cellCount; ++i) {
    int x, y;
    TableCell(size, i, &x, &y);
    const uint16_t code = CodeOf(data, set, i, uint16_t(i));
    if (!packed.Add(PackCell(grid, x, y, size, size, code, &rows))) return false;
  }
  GenericList list = packed.List();
  // An empty list is null as well, so null means failure only when there were cells to pack.
  if (cellCount > 0 && !list) return false;
  if (set == CharSet::Custom)
    return fonts::WriteFontLibraryIndexed(path, fonts::kCustomEntries, size, size,
                                          fonts::kSetCustom, 8, list);
  return fonts::WriteFontLibrary(path, size, size,
                                 set == CharSet::Gb2312 ? fonts::kSetGb2312 : fonts::kSetGbk, 8,
                                 list);
}

}  // namespace fonttake

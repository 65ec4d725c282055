#include "tools/fonttake/GlyphRender.h"

#include <gtest/gtest.h>

#include "shared/fonts/FontFile.h"
#include "tests/tools/fonttake/TestFont.h"
#include "tools/fonttake/CodeTables.h"

using namespace fonttake;

namespace {

std::string Out(const std::string& name) { return std::string(TARN_TEST_OUT) + "/" + name; }

struct FaceFixture : ::testing::Test {
  void SetUp() override {
    path = TestFontPath();
    if (path.empty()) GTEST_SKIP() << "no CJK TrueType font installed";
    ASSERT_TRUE(face.Open(path));
  }
  std::string path;
  FontFace face;
};

}  // namespace

TEST(CodeTables, CodePagePoints) {
  struct Case {
    const char* what;
    uint16_t got, want;
  } cases[] = {
      {"gb2312 B0A1", Gb2312ToUnicode(fonts::Gb2312GlyphIndex(0xB0A1)), 0x554A},
      {"gb2312 A1A1", Gb2312ToUnicode(0), 0x3000},
      {"gb2312 A1A4 as the code page", Gb2312ToUnicode(fonts::Gb2312GlyphIndex(0xA1A4)), 0x00B7},
      {"gb2312 row AA unassigned", Gb2312ToUnicode(fonts::Gb2312GlyphIndex(0xAAA1)), 0},
      {"gb2312 A2A1 unassigned", Gb2312ToUnicode(fonts::Gb2312GlyphIndex(0xA2A1)), 0},
      {"gb2312 index 8742", Gb2312ToUnicode(8742), 0},
      {"gb2312 row FE", Gb2312ToUnicode(fonts::Gb2312GlyphIndex(0xFEA1)), 0},
      {"gbk 8140", GbkToUnicode(fonts::GbkGlyphIndex(0x8140)), 0x4E02},
      {"gbk C4E3", GbkToUnicode(fonts::GbkGlyphIndex(0xC4E3)), 0x4F60},
      {"gbk AAA1 user area", GbkToUnicode(fonts::GbkGlyphIndex(0xAAA1)), 0xE000},
      {"gbk FEFE user area", GbkToUnicode(fonts::GbkGlyphIndex(0xFEFE)), 0xE4C5},
      {"gbk A140 user area", GbkToUnicode(fonts::GbkGlyphIndex(0xA140)), 0xE4C6},
      {"gbk A7A0 user area", GbkToUnicode(fonts::GbkGlyphIndex(0xA7A0)), 0xE765},
      {"gbk out of range", GbkToUnicode(23940), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // A character beyond the BMP (a surrogate pair) is one character without a GBK code; so is a
  // lone surrogate.
  EXPECT_EQ(GbkCodesOf(u"啊A你\U0001F600"), (std::vector<uint16_t>{0xB0A1, 0x4100, 0xC4E3, 0x3F00}));
  EXPECT_EQ(GbkCodesOf(std::u16string{u'a', char16_t(0xD83D), u'b'}),
            (std::vector<uint16_t>{0x6100, 0x3F00, 0x6200}));
}

TEST(GlyphGrid, DrawsClippedToItsCell) {
  GlyphGrid g;
  ASSERT_TRUE(g.Reset(8, 8));
  const uint8_t cov[] = {255, 1, 0, 128, 255, 255, 7, 7, 7};
  // 3 x 3 bitmap at (1, 2) in a 3 x 4 area: one row and one column fall outside and are cut.
  DrawGlyphBitmap(g, 1, 0, 1, 2, 3, 4, 3, 3, cov);
  EXPECT_EQ(g.At(3, 3), 0);
  EXPECT_EQ(g.At(4, 3), 254);
  EXPECT_EQ(g.At(5, 3), 255) << "column beyond the area";
  EXPECT_EQ(g.At(3, 4), 127);
  EXPECT_EQ(g.At(3, 5), 255) << "row beyond the area";
  DrawGlyphBitmap(g, 0, 6, -3, 0, 8, 8, 3, 3, cov);  // left of the area: nothing drawn
  for (int x = 0; x < 8; ++x) EXPECT_EQ(g.At(x, 7), 255);
  std::vector<uint8_t> rows(4);
  SampleGlyph(g, 2, 2, 2, 2, rows.data());
  EXPECT_EQ(rows, (std::vector<uint8_t>{255, 1, 128, 255}));
  SampleGlyph(g, 6, 6, 2, 2, rows.data());  // outside counts as no ink
  EXPECT_EQ(rows, (std::vector<uint8_t>(4, 0)));
}

namespace {

int Ink(const std::vector<uint8_t>& v) {
  int n = 0;
  for (uint8_t b : v) n += b != 0;
  return n;
}

// Every cell of a rendered grid against the same glyph drawn alone into an empty grid: equal
// samples, and nothing of a bitmap that fits its area is lost.
// The metrics the ASCII set of one size is drawn with: the face's, and the baseline of all 96.
LineMetrics AsciiMetricsAt(FontFace& face, int size) {
  EXPECT_TRUE(face.SetPixelSizes(size, 2 * size));
  std::vector<CoverageBitmap> glyphs(96);
  for (int c = 32; c <= 127; ++c) face.Render(uint32_t(c), &glyphs[c - 32]);
  LineMetrics m = MetricsOf(face);
  m.baseline = AsciiBaseline(size, m, glyphs);
  return m;
}

void ExpectCellsAlone(const GlyphGrid& grid, FontFace& face, CharSet set, int size,
                      const std::vector<uint32_t>& unicodes, const std::vector<int>& cells) {
  const int w = size, h = set == CharSet::Ascii ? 2 * size : size;
  LineMetrics m;
  if (set == CharSet::Ascii) {
    m = AsciiMetricsAt(face, size);
  } else {
    ASSERT_TRUE(face.SetPixelSizes(size, size));
    m = MetricsOf(face);
  }
  GlyphGrid alone;
  ASSERT_TRUE(alone.Reset(w + 2, h + 2));
  std::vector<uint8_t> inGrid(size_t(w) * h), single(size_t(w) * h);
  CoverageBitmap bm;
  int bad = 0, cut = 0;
  for (size_t k = 0; k < unicodes.size(); ++k) {
    int x, y;
    if (set == CharSet::Ascii)
      AsciiCell(size, cells[k], &x, &y);
    else
      TableCell(size, cells[k], &x, &y);
    SampleGlyph(grid, x, y, w, h, inGrid.data());
    alone.Reset(w + 2, h + 2);
    ASSERT_TRUE(face.Render(unicodes[k], &bm));
    DrawGlyphInCell(alone, set, size, 0, 0, m, bm);
    SampleGlyph(alone, 0, 0, w, h, single.data());
    if (inGrid != single && ++bad <= 3) ADD_FAILURE() << "size " << size << " cell " << cells[k];
    if (bm.rows <= h && bm.width <= w) {
      int bitmapInk = 0;
      for (uint8_t c : bm.coverage) bitmapInk += c != 0;
      if (Ink(single) != bitmapInk && ++cut <= 3)
        ADD_FAILURE() << "size " << size << " U+" << std::hex << unicodes[k] << " lost ink";
    }
  }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(cut, 0);
}

}  // namespace

TEST_F(FaceFixture, EveryTableGlyphStaysInItsCell) {
  GlyphGrid grid;
  FontData data;
  const std::u16string custom = u"啊你好丂偳A_g国罖";
  for (int s : {12, 16, 24}) {
    SCOPED_TRACE(s);
    std::vector<uint32_t> uni;
    std::vector<int> cells;
    ASSERT_EQ(RenderGb2312Glyphs(grid, data, face, s), fonts::kGb2312Entries);
    for (int i = 0; i < fonts::kGb2312Entries; ++i) {
      uni.push_back(Gb2312ToUnicode(uint32_t(i)));
      cells.push_back(i);
    }
    ExpectCellsAlone(grid, face, CharSet::Gb2312, s, uni, cells);

    ASSERT_EQ(RenderGbkGlyphs(grid, data, face, s), fonts::kGbkEntries);
    uni.clear();
    cells.clear();
    for (int i = 0; i < fonts::kGbkEntries; ++i) {
      uni.push_back(GbkToUnicode(uint32_t(i)));
      cells.push_back(i);
    }
    ExpectCellsAlone(grid, face, CharSet::Gbk, s, uni, cells);

    const int n = RenderCustomTextGlyphs(grid, data, face, s, custom);
    ASSERT_EQ(n, int(custom.size()));
    uni.clear();
    cells.clear();
    for (int i = 0; i < n; ++i) {
      uni.push_back(data.glyphs[i].unicode);
      cells.push_back(i);
    }
    ExpectCellsAlone(grid, face, CharSet::Custom, s, uni, cells);
  }
}

TEST_F(FaceFixture, EveryAsciiGlyphStaysInItsCellAndKeepsDescenders) {
  GlyphGrid grid;
  FontData data;
  ASSERT_EQ(RenderAsciiGlyphs(grid, data, face), 5856);
  for (int s : {8, 16, 32, 64}) {
    SCOPED_TRACE(s);
    std::vector<uint32_t> uni;
    std::vector<int> cells;
    for (int c = 32; c <= 127; ++c) {
      uni.push_back(uint32_t(c));
      cells.push_back(c);
    }
    ExpectCellsAlone(grid, face, CharSet::Ascii, s, uni, cells);
  }
  // Descenders reach the lower rows of the 16 x 32 cell and are not cut.
  std::vector<uint8_t> rows(16 * 32);
  for (char c : {'g', 'y', '_'}) {
    int x, y;
    AsciiCell(16, c, &x, &y);
    SampleGlyph(grid, x, y, 16, 32, rows.data());
    int lowest = -1;
    for (int r = 0; r < 32; ++r)
      for (int k = 0; k < 16; ++k)
        if (rows[size_t(r) * 16 + k]) lowest = r;
    EXPECT_GE(lowest, 20) << c;
    // The font's own bitmap ends where the sample's ink ends: its bottom row is kept.
    const LineMetrics m = AsciiMetricsAt(face, 16);
    CoverageBitmap bm;
    ASSERT_TRUE(face.Render(uint32_t(c), &bm));
    int dx, dy;
    GlyphOffsets(CharSet::Ascii, 16, m, bm, &dx, &dy);
    EXPECT_LE(dy + bm.rows, 32) << c;
    EXPECT_EQ(lowest, dy + bm.rows - 1) << c;
  }
}

// The baseline of one size's letters, read from the grid: the row of a cell's first ink, less
// the first inked row of the glyph's own bitmap, is its dy; dy + bitmap top is the baseline row.
// With the packaged CJK font (whose ascender and descender do not fit the 2s cell) and with a
// Latin font, every letter of a size sits on the same row, descenders included.
TEST(AsciiBaseline, LettersOfOneSizeShareTheirBaseline) {
  const std::string fonts[] = {TestFontPath(), LatinFontPath()};
  if (fonts[0].empty() || fonts[1].empty()) GTEST_SKIP() << "no TrueType fonts installed";
  for (const std::string& path : fonts) {
    SCOPED_TRACE(path);
    FontFace face;
    ASSERT_TRUE(face.Open(path));
    GlyphGrid grid;
    FontData data;
    ASSERT_EQ(RenderAsciiGlyphs(grid, data, face), 5856);
    for (int s : {8, 16, 32, 64}) {
      SCOPED_TRACE(s);
      ASSERT_TRUE(face.SetPixelSizes(s, 2 * s));
      std::vector<uint8_t> rows(size_t(s) * 2 * s);
      std::vector<int> baselines;
      for (char c : {'x', 'a', 'g', 'p', 'q', 'y', 'j'}) {
        CoverageBitmap bm;
        ASSERT_TRUE(face.Render(uint32_t(c), &bm));
        int firstInked = -1;  // of the bitmap
        for (int r = 0; r < bm.rows && firstInked < 0; ++r)
          for (int k = 0; k < bm.width; ++k)
            if (bm.coverage[size_t(r) * bm.width + k]) {
              firstInked = r;
              break;
            }
        ASSERT_GE(firstInked, 0) << c;
        int x, y;
        AsciiCell(s, c, &x, &y);
        SampleGlyph(grid, x, y, s, 2 * s, rows.data());
        int firstInk = -1;  // of the cell
        for (int r = 0; r < 2 * s && firstInk < 0; ++r)
          for (int k = 0; k < s; ++k)
            if (rows[size_t(r) * s + k]) {
              firstInk = r;
              break;
            }
        ASSERT_GE(firstInk, 0) << c;
        baselines.push_back(firstInk - firstInked + bm.top);
      }
      for (size_t i = 1; i < baselines.size(); ++i)
        EXPECT_EQ(baselines[i], baselines[0]) << "xagpqyj"[i];
    }
  }
}

TEST(AsciiBaseline, FromTheFaceWhereEveryGlyphFitsElseShared) {
  auto glyph = [](int top, int rows) {
    CoverageBitmap bm;
    bm.top = top;
    bm.rows = rows;
    bm.width = 1;
    bm.coverage.assign(size_t(rows), 255);
    return bm;
  };
  // Size 8, a 16-row area: glyphs 11 above and 3 below the baseline fit.
  const std::vector<CoverageBitmap> fits = {glyph(11, 11), glyph(7, 10), CoverageBitmap{}};
  EXPECT_EQ(AsciiBaseline(8, {12, -3}, fits), 12);   // the face's ascender, 3 rows below it
  EXPECT_EQ(AsciiBaseline(8, {14, -4}, fits), 12);   // min(ascender, 16 - 4)
  EXPECT_EQ(AsciiBaseline(8, {15, -1}, fits), 13);   // as low as the deepest glyph allows
  EXPECT_EQ(AsciiBaseline(8, {9, -2}, fits), 11);    // as high as the tallest glyph needs
  // A glyph 15 rows above the baseline does not fit with one 4 rows below it: the descent stays
  // whole, whatever the face says, and the tall glyph is the one moved.
  const std::vector<CoverageBitmap> tall = {glyph(15, 15), glyph(7, 10), glyph(6, 10)};
  EXPECT_EQ(AsciiBaseline(8, {15, -5}, tall), 12);
  EXPECT_EQ(AsciiBaseline(8, {14, -1}, tall), 12);
  EXPECT_EQ(AsciiBaseline(8, {14, -1}, {glyph(2, 20)}), 0);  // deeper than the area: from the top
}

TEST_F(FaceFixture, CustomTextTakesItsCodePointThroughGbk) {
  GlyphGrid grid;
  FontData data;
  // 罖 (C140) and 偳 (82C7) lie outside GB2312; 啊 inside.
  ASSERT_EQ(RenderCustomTextGlyphs(grid, data, face, 16, u"罖偳啊"), 3);
  EXPECT_EQ(data.glyphs[0].code, 0xC140);
  EXPECT_EQ(data.glyphs[0].unicode, 0x7F56u);
  EXPECT_EQ(data.glyphs[1].code, 0x82C7);
  EXPECT_EQ(data.glyphs[1].unicode, 0x5073u);
  EXPECT_EQ(data.glyphs[2].unicode, 0x554Au);
  // The GBK-only character has its own shape, not the missing one.
  ASSERT_TRUE(face.SetPixelSizes(16, 16));
  CoverageBitmap own, missing;
  ASSERT_TRUE(face.Render(0x7F56, &own));
  ASSERT_TRUE(face.Render(0, &missing));
  EXPECT_NE(own.coverage, missing.coverage);
  std::vector<uint8_t> rows(256);
  int x, y;
  TableCell(16, 0, &x, &y);
  SampleGlyph(grid, x, y, 16, 16, rows.data());
  EXPECT_GT(Ink(rows), 20);
}

TEST_F(FaceFixture, LetterAHasInkWhereExpected) {
  const std::string latin = LatinFontPath();
  FontFace f;
  ASSERT_TRUE(f.Open(latin));
  ASSERT_TRUE(f.SetPixelSizes(16, 16));
  CoverageBitmap bm;
  ASSERT_TRUE(f.Render('A', &bm));
  ASSERT_GE(bm.rows, 8);
  ASSERT_GE(bm.width, 6);
  auto at = [&](int x, int y) { return int(bm.coverage[size_t(y) * bm.width + x]); };
  int top = 0, bottomLeft = 0, bottomRight = 0, bottomMiddle = 0;
  for (int x = 0; x < bm.width; ++x) top = std::max(top, at(x, 0));
  const int last = bm.rows - 1;
  for (int x = 0; x < bm.width / 4; ++x) bottomLeft = std::max(bottomLeft, at(x, last));
  for (int x = bm.width * 3 / 4; x < bm.width; ++x)
    bottomRight = std::max(bottomRight, at(x, last));
  for (int x = bm.width * 3 / 8; x < (bm.width * 5 + 7) / 8; ++x)
    bottomMiddle = std::max(bottomMiddle, at(x, last));
  EXPECT_GT(top, 128) << "apex";
  EXPECT_GT(bottomLeft, 128) << "left leg";
  EXPECT_GT(bottomRight, 128) << "right leg";
  EXPECT_LT(bottomMiddle, 64) << "open between the legs";
  // The apex is in the middle third of the top row.
  int best = 0;
  for (int x = 1; x < bm.width; ++x)
    if (at(x, 0) > at(best, 0)) best = x;
  EXPECT_GE(best, bm.width / 3);
  EXPECT_LE(best, bm.width * 2 / 3);
}

TEST_F(FaceFixture, Gb2312FileCoversItsCodeRange) {
  GlyphGrid grid;
  FontData data;
  int progressed = 0;
  ASSERT_EQ(RenderGb2312Glyphs(grid, data, face, 12, [&](int n) { progressed = n; }), 8836);
  EXPECT_EQ(progressed, 8836);
  EXPECT_EQ(grid.Width(), 17 * 13 + 1);
  EXPECT_EQ(grid.Height(), (553 + 1) * 13 + 1);
  const std::string path = Out("gb2312_12.TMK");
  ASSERT_TRUE(GenerateChineseFont(grid, data, CharSet::Gb2312, 8836, 12, path));
  fonts::FontFile f;
  ASSERT_TRUE(f.LoadFile(path));
  const std::vector<uint8_t>& b = f.Bytes();
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 4),
            (std::vector<uint8_t>{12, 12, 0x82, 8}));
  // Glyph entries follow each other from 0x40000 and the file ends after the last.
  uint32_t expect = 0x40000;
  for (int i = 0; i < 8836; ++i) {
    ASSERT_EQ(f.EntryOffset(i), expect) << i;
    expect += 4 + ((b[expect] << 8) | b[expect + 1]);
  }
  EXPECT_EQ(b.size(), expect);
  for (size_t at = 4 + 4 * 8836; at < 0x40000; ++at) ASSERT_EQ(b[at], 0) << at;

  int w, h;
  std::vector<uint8_t> ah, missingA, missingB;
  ASSERT_TRUE(f.ReadGlyph(fonts::Gb2312GlyphIndex(0xB0A1), &w, &h, &ah));
  EXPECT_EQ(w, 12);
  int inked = 0;
  for (uint8_t v : ah) inked += v != 0;
  EXPECT_GT(inked, 10) << "啊 has ink";
  // A code without a character and row FE both show the missing-glyph shape.
  ASSERT_TRUE(f.ReadGlyph(fonts::Gb2312GlyphIndex(0xAAA1), &w, &h, &missingA));
  ASSERT_TRUE(f.ReadGlyph(fonts::Gb2312GlyphIndex(0xFEA1), &w, &h, &missingB));
  EXPECT_EQ(missingA, missingB);
  EXPECT_NE(missingA, ah);
}

TEST_F(FaceFixture, CustomTextFileTable) {
  GlyphGrid grid;
  FontData data;
  ASSERT_EQ(RenderCustomTextGlyphs(grid, data, face, 16, u"啊你A"), 3);
  EXPECT_EQ(data.glyphs[0].code, 0xB0A1);
  EXPECT_EQ(data.glyphs[0].unicode, 0x554Au);
  EXPECT_EQ(data.glyphs[1].code, 0xC4E3);
  EXPECT_EQ(data.glyphs[2].code, 0x4100);
  EXPECT_EQ(data.glyphs[2].unicode, 0u) << "an ASCII letter reaches the font as character 0";
  const std::string path = Out("custom_16.TMK");
  ASSERT_TRUE(GenerateChineseFont(grid, data, CharSet::Custom, 3, 16, path));
  fonts::FontFile f;
  ASSERT_TRUE(f.LoadFile(path));
  const std::vector<uint8_t>& b = f.Bytes();
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 4),
            (std::vector<uint8_t>{16, 16, 0x8A, 8}));
  EXPECT_EQ(f.EntryOffset(0), 12004u);
  EXPECT_EQ(f.EntryCode(0), 0xB0A1);
  EXPECT_EQ(f.EntryCode(1), 0xC4E3);
  EXPECT_EQ(f.EntryCode(2), 0x4100);
  for (size_t at = 4 + 6 * 3; at < 12004; ++at) ASSERT_EQ(b[at], 0) << at;
  const uint32_t last = f.EntryOffset(2);
  EXPECT_EQ(b.size(), last + 4 + ((b[last] << 8) | b[last + 1]));
  EXPECT_EQ(f.FindCode(0xC4E3), 1);

  // More cells than the layout holds: only 2000 index entries.
  std::u16string many;
  for (int i = 0; i < 2100; ++i) many.push_back(char16_t(0x4E00 + i));
  ASSERT_GT(RenderCustomTextGlyphs(grid, data, face, 4, many), 2000);
  ASSERT_TRUE(GenerateChineseFont(grid, data, CharSet::Custom, 2100, 4, path));
  ASSERT_TRUE(f.LoadFile(path));
  EXPECT_EQ(f.EntryOffset(0), 12004u);
  const uint32_t end = f.EntryOffset(1999);
  ASSERT_NE(end, 0u);
  EXPECT_EQ(f.Bytes().size(), end + 4 + ((f.Bytes()[end] << 8) | f.Bytes()[end + 1]));
}

TEST_F(FaceFixture, AsciiFileHoldsEverySize) {
  GlyphGrid grid;
  FontData data;
  ASSERT_EQ(RenderAsciiGlyphs(grid, data, face), 5856);
  EXPECT_EQ(grid.Width(), 1106);
  EXPECT_EQ(grid.Height(), 33184);
  EXPECT_EQ(AsciiBandTop(4), 32);
  EXPECT_EQ(AsciiBandTop(64), 24512);
  const std::string path = Out("ascii.TMK");
  ASSERT_TRUE(GenerateAsciiFont(grid, data, path));
  fonts::FontFile f;
  ASSERT_TRUE(f.LoadFile(path));
  EXPECT_EQ(f.Header().setCode, 0x81);
  EXPECT_EQ(f.EntryOffset(0), 35140u);
  const int i = fonts::AsciiGlyphIndex(24, 'H');
  EXPECT_EQ(f.EntryCode(i), 'H');
  int w, h;
  std::vector<uint8_t> px;
  ASSERT_TRUE(f.ReadGlyph(i, &w, &h, &px));
  EXPECT_EQ(w, 24);
  EXPECT_EQ(h, 48);
  int inked = 0;
  for (uint8_t v : px) inked += v != 0;
  EXPECT_GT(inked, 40) << "H at 24 has ink";
  std::vector<uint8_t> space;
  ASSERT_TRUE(f.ReadGlyph(fonts::AsciiGlyphIndex(24, ' '), &w, &h, &space));
  EXPECT_EQ(space, std::vector<uint8_t>(24 * 48, 0));
}

TEST_F(FaceFixture, GbkFileInCodeOrder) {
  GlyphGrid grid;
  FontData data;
  ASSERT_EQ(RenderGbkGlyphs(grid, data, face, 10), 23940);
  EXPECT_EQ(data.glyphs[fonts::GbkGlyphIndex(0x8180)].code, 0x8180);
  const std::string path = Out("gbk_10.TMK");
  ASSERT_TRUE(GenerateChineseFont(grid, data, CharSet::Gbk, 23940, 10, path));
  fonts::FontFile f;
  ASSERT_TRUE(f.LoadFile(path));
  EXPECT_EQ(f.Header().setCode, 0x85);
  EXPECT_EQ(f.EntryOffset(0), 0x40000u);
  ASSERT_NE(f.EntryOffset(23939), 0u);
  int w, h;
  std::vector<uint8_t> first;
  ASSERT_TRUE(f.ReadGlyph(fonts::GbkGlyphIndex(0x8140), &w, &h, &first));
  EXPECT_NE(first, std::vector<uint8_t>(100, 0)) << "丂 has ink";
  std::remove(path.c_str());
}

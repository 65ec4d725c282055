#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "emulator/state/EmuPaths.h"
#include "emulator/runtime/EmuReset.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/VarMemory.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/draw/ScreenImage.h"
#include "emulator/render/draw/TextOut.h"
#include "emulator/render/controls/TextRenderers.h"
#include "platform/fs/Fs.h"
#include "shared/fonts/FontFile.h"
#include "shared/fonts/FontRes.h"
#include "shared/project/Records.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using namespace layout;
constexpr int kW = 64, kH = 48;
constexpr uint16_t kInk = 0xF800;
constexpr uint16_t kBack = 0x0841;

// A headerless single-byte font holding widths 4..16; glyph rows given per (width, code).
struct AsciiFont {
  Bytes bytes = Bytes(size_t(fonts::AsciiGlyphOffset(17, 0)), 0);
  void Set(int w, int c, uint8_t rowByte, int rows) {
    const int64_t at = fonts::AsciiGlyphOffset(w, c);
    const int rb = (w + 7) / 8;
    for (int r = 0; r < rows; ++r) bytes[size_t(at + r * rb)] = rowByte;
  }
};

class TextOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::string(TARN_TEST_OUT) + "/txt_" + testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    plat::DeleteTree(root_);
    ASSERT_TRUE(plat::CreateFolder(root_ + "tmpEmu/Tarn_Set/Tarn_Res"));
    EmuResetState();
    EmuSetRoot(root_);
    g_PageRedraw = 0;
    ASSERT_EQ(CreateScreenImages(kW, kH), 1);
    Fill(WritablePageBackImage(), kBack);
    Fill(g_ScreenImage, 0);
  }
  void TearDown() override {
    EmuResetState();
    plat::DeleteTree(root_);
  }
  static void Fill(ImageRecord* img, uint16_t v) {
    for (int y = 0; y < img->height; ++y)
      for (int x = 0; x < img->width; ++x) {
        img->cptr[size_t(y) * img->stride + 2 * x] = uint8_t(v);
        img->cptr[size_t(y) * img->stride + 2 * x + 1] = uint8_t(v >> 8);
      }
  }
  static uint16_t Px(int x, int y) {
    const uint8_t* p = g_ScreenImage->cptr + size_t(y) * g_ScreenImage->stride + 2 * x;
    return uint16_t(p[0] | p[1] << 8);
  }
  // Columns of row y inked in [x0, x1) as a string of '#' and '.'.
  static std::string Row(int y, int x0, int x1) {
    std::string s;
    for (int x = x0; x < x1; ++x) s += Px(x, y) == kInk ? '#' : '.';
    return s;
  }
  void Write(const std::string& rel, const Bytes& b) { ASSERT_TRUE(plat::WriteFile(root_ + rel, b)); }
  std::vector<EBMessage> Events() {
    std::vector<EBMessage> out;
    EBMessage e{};
    while (GetEBMessage(&e) == 1) {
      if (e.code == EB_REGION) FreeRegionList(e.regions);
      out.push_back(e);
    }
    return out;
  }
  // Font 0 at width 8: 'A' one column (0x80), '1' columns 0 and 2, '2' columns 4..7, 'I' 1..6;
  // at width 12 (rows of two bytes, four bits of padding at the right end): 'A' column 0, 'I'
  // columns 1..6.
  void StageFont0() {
    AsciiFont f;
    f.Set(8, 'A', 0x80, 16);
    f.Set(8, '1', 0xA0, 16);
    f.Set(8, '2', 0x0F, 16);
    f.Set(8, 'I', 0x7E, 16);
    f.Set(12, 'A', 0x80, 24);
    f.Set(12, 'I', 0x7E, 24);
    Write("tmpEmu/Tarn_Set/0_tarn.DZK", f.bytes);
  }
  static EmuRecord* Display(int kind, int l, int t, int r, int b) {
    auto* rec = new EmuRecord;
    rec->list = tarn::ControlList::Display;
    rec->kind = uint8_t(kind);
    rec->bytes.assign(256, 0);
    tarn::PutU16(rec->data(), place::x1, uint16_t(l));
    tarn::PutU16(rec->data(), place::y1, uint16_t(t));
    tarn::PutU16(rec->data(), place::x2, uint16_t(r));
    tarn::PutU16(rec->data(), place::y2, uint16_t(b));
    tarn::PutU16(rec->data(), display::typeCode, uint16_t(0x5A00 | kind));
    tarn::PutU16(rec->data(), display::descriptionPointer, 0xFFFF);
    return rec;
  }
  std::string root_;
};

TEST_F(TextOutputTest, StartupWritesTableAndGapThenLoadsThem) {
  StageFont0();
  Write("tmpEmu/Tarn_Set/16_tarn.DZK", Bytes(64, 0));
  EmuFontStartup();
  Bytes res, gap;
  ASSERT_TRUE(plat::ReadFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/fontfile.res", res));
  ASSERT_EQ(res.size(), 2 * fonts::kFontResRecordSize);
  auto recs = fonts::ParseFontRes(res);
  EXPECT_EQ(recs[0][0], 1);
  EXPECT_EQ(recs[0][2], 1);
  EXPECT_EQ(recs[0][3] | recs[0][4] | recs[0][5], 0);
  EXPECT_EQ(fonts::FontResName(recs[0].data()), "0_tarn.DZK");
  EXPECT_EQ(recs[1][2], 2);
  EXPECT_EQ(recs[1][5], 16);
  ASSERT_TRUE(plat::ReadFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/0_tarn.gap", gap));
  ASSERT_EQ(gap.size(), fonts::kGapTableSize);
  EXPECT_EQ(gap[(8 - 4) * 256 + 2 * 'I'], 7);
  EXPECT_EQ(gap[(8 - 4) * 256 + 2 * 'I' + 1], 2);
  EXPECT_EQ(g_DoubleByteLayout.leadBase, 0x81);
  EXPECT_EQ(g_DoubleByteLayout.gbk, 1);
  ASSERT_NE(FontHandle(16), nullptr);

  // The second start finds the table and loads it with the gap file of font 0.
  ResetFonts();
  EmuFontStartup();
  ASSERT_EQ(FontListCount(), 2);
  EXPECT_EQ(FindFontEntry(0)->gap.size(), fonts::kGapTableSize);
  EXPECT_TRUE(FindFontEntry(16)->gap.empty());
}

TEST_F(TextOutputTest, LowerCaseScanWinsAndNumbersOfNames) {
  Write("tmpEmu/Tarn_Set/16_tarn.dzk", Bytes(8, 1));
  Write("tmpEmu/Tarn_Set/17_TARN.DZK", Bytes(8, 1));
  OpenFontByNumber();
  ASSERT_EQ(g_FontScanList.size(), 1u);
  EXPECT_EQ(g_FontScanList[0].number, 16);
  struct Case {
    const char* name;
    int want;
  };
  for (const Case& c : {Case{"123456789_x.DZK", 12345678}, Case{"abc.DZK", 0}, Case{"24_a.DZK", 24}})
    EXPECT_EQ(fonts::FontNumberOfName(c.name), c.want) << c.name;
}

TEST_F(TextOutputTest, FontPairsAndDoubleByteOffsets) {
  Bytes res;
  auto add = [&](int number, int kind) {
    uint8_t r[fonts::kFontResRecordSize] = {};
    r[0] = 1;
    r[2] = uint8_t(kind);
    r[5] = uint8_t(number);
    std::memcpy(r + 7, "x.DZK", 5);
    res.insert(res.end(), r, r + sizeof r);
  };
  add(0, 1);
  add(3, 0x81);
  add(5, 0x81);
  add(7, 1);
  add(24, 0x85);
  add(25, 2);
  Write("tmpEmu/Tarn_Set/Tarn_Res/fontfile.res", res);
  LoadFontFileRes("tmpEmu\\Tarn_Set\\Tarn_Res\\fontfile.res");
  const EmuFontEntry *s, *d;
  SelectFontPair(24, &s, &d);
  EXPECT_EQ(s->Number(), 3);
  EXPECT_EQ(d->Number(), 24);
  SelectFontPair(25, &s, &d);
  EXPECT_EQ(s->Number(), 0);
  SelectFontPair(7, &s, &d);
  EXPECT_EQ(s->Number(), 7);
  EXPECT_EQ(d, nullptr);
  SelectFontPair(30, &s, &d);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(d, nullptr);

  g_DoubleByteLayout = {0x81, 0x40, 190, 1};
  EXPECT_EQ(DoubleByteGlyphOffset(16, 0x8180), 32 * 63);
  EXPECT_EQ(DoubleByteGlyphOffset(16, 0x817E), 32 * 62);
  EXPECT_EQ(IndexedAsciiEntryOffset(8, 'A'), 576 * 8 + 6 * 'A' - 2492);
}

// The font list names files of the font folder only: a name that would leave it opens nothing.
TEST_F(TextOutputTest, FontListNamesOutsideTheFontFolderStayShut) {
  Write("tmpEmu/Tarn_Set/in.DZK", Bytes(64, 1));
  Write("tmpEmu/outside.DZK", Bytes(64, 1));
  for (const char* name : {"in.DZK", "../outside.DZK", "..", "Tarn_Res/../in.DZK"}) {
    uint8_t r[fonts::kFontResRecordSize] = {};
    r[0] = 1;
    r[2] = 1;
    std::memcpy(r + 7, name, std::strlen(name));
    Write("tmpEmu/Tarn_Set/Tarn_Res/fontfile.res", Bytes(r, r + sizeof r));
    LoadFontFileRes("tmpEmu\\Tarn_Set\\Tarn_Res\\fontfile.res");
    const EmuFontEntry *single, *dbl;
    SelectFontPair(0, &single, &dbl);
    ASSERT_NE(single, nullptr) << name;
    EXPECT_EQ(single->font.file != nullptr, std::string(name) == "in.DZK") << name;
  }
}

TEST_F(TextOutputTest, GlyphDrawnAtItsPlaceAndClipped) {
  StageFont0();
  EmuFontStartup();
  RectU16 rc{10, 5, 40, 60};  // bottom below the screen
  DrawTextInRect("AA", &rc, 0, 8, kInk, 0, 0, 1, 0);
  EXPECT_EQ(rc.bottom, kH);
  EXPECT_EQ(Row(5, 8, 30), "..#.......#...........");
  EXPECT_EQ(Row(20, 8, 30), "..#.......#...........");
  EXPECT_EQ(Row(21, 8, 30), std::string(22, '.'));
  EXPECT_EQ(Px(12, 10), kBack);  // the rectangle comes from the saved background
  EXPECT_EQ(Px(5, 10), 0);       // outside it the screen is untouched
  EXPECT_TRUE(Events().empty());

  // Right alignment in a 30-pixel rectangle: one 8-wide cell ends at the right edge.
  rc = {10, 5, 40, 30};
  DrawTextInRect("A", &rc, 0, 8, kInk, 0, 0, 1, 2);
  EXPECT_EQ(Row(5, 10, 40), std::string(22, '.') + "#.......");

  // An empty text restores the rectangle and reports it.
  DrawTextInRect("", &rc, 0, 8, kInk, 0, 0, 1, 0);
  EXPECT_EQ(Px(32, 5), kBack);
  const auto ev = Events();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].code, EB_REGION);
}

// A font file is read once into memory, one copy for both of its opens; past the memory budget
// the font is read from its file, drawing the same pixels.
TEST_F(TextOutputTest, FontsReadOnceIntoMemoryWithinTheirBudget) {
  StageFont0();
  Bytes dbl(size_t(16 * 2 * 200), 0);
  Write("tmpEmu/Tarn_Set/16_tarn.DZK", dbl);
  Bytes font0;
  ASSERT_TRUE(plat::ReadFile(root_ + "tmpEmu/Tarn_Set/0_tarn.DZK", font0));
  auto draw = [&] {
    Fill(g_ScreenImage, 0);
    RectU16 rc{0, 0, 60, 20};
    DrawTextInRect("A1I2", &rc, 0, 8, kInk, 0, 0, 1, 0);
    return Row(3, 0, 60);
  };
  EmuFontStartup();
  EXPECT_EQ(FontBytesInMemory(), int64_t(font0.size() + dbl.size()));
  const std::string inMemory = draw();
  EXPECT_EQ(inMemory, "#.......#.#......######.....####" + std::string(28, '.'));
  ResetFonts();
  EXPECT_EQ(FontBytesInMemory(), 0);

  SetFontMemoryBudget(int64_t(font0.size()) - 1);
  EmuFontStartup();
  SetFontMemoryBudget(int64_t(256) << 20);
  EXPECT_EQ(FontBytesInMemory(), int64_t(dbl.size()));  // font 0 did not fit
  EXPECT_EQ(draw(), inMemory);
}

TEST_F(TextOutputTest, WrappingAndProportionalSpacing) {
  StageFont0();
  EmuFontStartup();
  // Narrower than one cell: empty lines only.
  RectU16 narrow{0, 0, 6, 40};
  DrawTextInRect("AB", &narrow, 0, 8, kInk, 0, 0, 0, 0);
  EXPECT_EQ(Row(0, 0, 6), "......");
  // Two cells per line: the third character goes to the second line.
  RectU16 rc{0, 0, 16, 48};
  DrawTextInRect("AAA", &rc, 0, 8, kInk, 0, 0, 0, 0);
  EXPECT_EQ(Row(0, 0, 16), "#.......#.......");
  EXPECT_EQ(Row(16, 0, 16), "#...............");
  // Gap entry 7, 2: advance 6, measured 7.
  const EmuFontEntry* f = FindFontEntry(0);
  EXPECT_EQ(MeasureTextWidth(f, nullptr, 8, 0, "I", 1), 7);
  EXPECT_EQ(MeasureTextWidth(f, nullptr, 8, 0, "I", 0), 8);
  Fill(g_ScreenImage, 0);
  rc = {0, 0, 40, 16};
  DrawTextInRect("II", &rc, 0, 8, kInk, 0, 1, 1, 0);
  EXPECT_EQ(Row(0, 0, 14), "############..");
  // A space inks nothing: placed by ink it counts as its cell, drawn and measured (the words of
  // "A A" stay apart; 'A' advances 1 and measures 2).
  Fill(g_ScreenImage, 0);
  DrawTextInRect("A A", &rc, 0, 8, kInk, 0, 1, 1, 0);
  EXPECT_EQ(Row(0, 0, 14), "#........#....");
  EXPECT_EQ(MeasureTextWidth(f, nullptr, 8, 0, "A A", 1), 2 + 8 + 2);
  Fill(g_ScreenImage, 0);
  DrawTextInRect("A A", &rc, 0, 8, kInk, 0, 1, 1, 2);  // right-aligned by the measured width
  EXPECT_EQ(Row(0, 26, 40), "..#........#..");
  // Width 12: the gap entry of 'I' is 15, 10 (counted from the right end of its 16-bit rows);
  // each 'I' starts at the pen and advances its 6 inked columns; the line measures 14.
  Fill(g_ScreenImage, 0);
  rc = {0, 0, 40, 24};
  EXPECT_EQ(MeasureTextWidth(f, nullptr, 12, 0, "II", 1), 14);
  DrawTextInRect("II", &rc, 0, 12, kInk, 0, 1, 1, 0);
  EXPECT_EQ(Row(0, 0, 16), "############....");
  Fill(g_ScreenImage, 0);
  DrawTextInRect("II", &rc, 0, 12, kInk, 0, 1, 1, 2);  // right-aligned by the measured 14
  EXPECT_EQ(Row(0, 24, 40), "..############..");
}

TEST_F(TextOutputTest, FileHandleDrawers) {
  StageFont0();
  EmuFontStartup();
  const EmuFontFile* f0 = FontHandle(0);
  ASSERT_NE(f0, nullptr);
  // Fixed pitch: cell 8 wide (size 16), advance cell + gap 0 + 1.
  DrawTextFlow(nullptr, f0, "AA", 16, 2, 1, 40, 30, kInk, 0, 0, 0);
  EXPECT_EQ(Row(1, 0, 16), "..#........#....");
  EXPECT_EQ(Px(20, 20), kBack);
  // A cell 12 wide (size 24) is the first 12 bits of its 16-bit rows: 'A' inks the cell's first
  // column, 13 apart; placed by ink the same, then 'A' advances 1 + 1.
  Fill(g_ScreenImage, 0);
  DrawTextFlow(nullptr, f0, "AA", 24, 0, 0, 40, 24, kInk, 0, 0, 0);
  EXPECT_EQ(Row(0, 0, 16), "#............#..");
  Fill(g_ScreenImage, 0);
  DrawTextFlow(nullptr, f0, "AIA", 24, 0, 0, 40, 24, kInk, 0, 0, 1);
  EXPECT_EQ(Row(0, 0, 16), "#.######.#......");
  Fill(g_ScreenImage, 0);
  // A run filled first; 'A' placed by its ink.
  DrawTextRun(nullptr, f0, "A A", 16, 0, 32, 20, 48, kInk, 0x001F, 1);
  EXPECT_EQ(Row(32, 0, 20), "#.........#.........");  // a blank space advances its cell
  EXPECT_EQ(Px(19, 47), 0x001F);
  // Ascii field: character k at k x size from bit 0.
  Fill(g_ScreenImage, 0);
  DrawAsciiText(f0, 4, 0, "AA", 2, 8, kInk);
  EXPECT_EQ(Row(0, 0, 24), "....#.......#...........");
  EXPECT_TRUE(Events().empty());
  Fill(g_ScreenImage, 0);
  ConsoleCapture console;
  DrawAsciiText(f0, 4, 0, "AA", 0, 8, kInk);
  EXPECT_EQ(console.Text(), "maxlen <= 0\n");
  EXPECT_EQ(Row(0, 0, 24), std::string(24, '.'));
}

// The work copies, plain and turned, against their pixel rule, for rectangles on, across and off
// every edge of the screen: what lies off the screen reads 0 and is not written.
TEST_F(TextOutputTest, WorkCopiesFollowTheirPixelRuleAtEveryEdge) {
  auto pattern = [](int x, int y, int k) { return uint16_t(x * 37 + y * 1031 + k); };
  ImageRecord* backImage = WritablePageBackImage();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      backImage->cptr[size_t(y) * backImage->stride + 2 * x] = uint8_t(pattern(x, y, 1));
      backImage->cptr[size_t(y) * backImage->stride + 2 * x + 1] = uint8_t(pattern(x, y, 1) >> 8);
    }
  auto back = [&](int x, int y) -> uint16_t {
    if (x < 0 || y < 0 || x >= kW || y >= kH) return 0;
    const uint8_t* p = g_PageBackImage->cptr + size_t(y) * g_PageBackImage->stride + 2 * x;
    return uint16_t(p[0] | p[1] << 8);
  };
  const int rects[][4] = {{5, 7, 20, 9}, {-3, -2, 10, 6}, {kW - 4, kH - 3, 9, 8}, {-70, 0, 10, 4},
                          {0, kH + 5, 4, 4}, {-5, -5, kW + 10, kH + 10}, {kW - 1, 0, 1, kH}};
  for (const auto& r : rects) {
    const int x = r[0], y = r[1], w = r[2], h = r[3];
    SCOPED_TRACE(testing::Message() << x << "," << y << " " << w << "x" << h);
    WorkBuffer b;
    ReadWorkRect(&b, 0, x, y, w, h);
    ASSERT_EQ(b.w, w);
    ASSERT_EQ(b.h, h);
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) ASSERT_EQ(b.Get(j, i), back(x + j, y + i)) << j << "," << i;
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) b.Set(j, i, pattern(j, i, 2));
    Fill(g_ScreenImage, 0x1111);
    WriteWorkRect(b, x, y);
    for (int sy = 0; sy < kH; ++sy)
      for (int sx = 0; sx < kW; ++sx) {
        const bool inside = sx >= x && sx < x + w && sy >= y && sy < y + h;
        ASSERT_EQ(Px(sx, sy), inside ? pattern(sx - x, sy - y, 2) : 0x1111) << sx << "," << sy;
      }
    // Turned: work (j, i) is screen (x + rows - 1 - i, y + j), the rectangle w x h with rows = h.
    WorkBuffer t;
    ReadWorkRectRotated(&t, x, y, w, h);
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) ASSERT_EQ(t.Get(j, i), back(x + h - 1 - i, y + j)) << j << "," << i;
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) t.Set(j, i, pattern(j, i, 3));
    Fill(g_ScreenImage, 0x1111);
    WriteWorkRectRotated(t, x, y, w, h);
    for (int sy = 0; sy < kH; ++sy)
      for (int sx = 0; sx < kW; ++sx) {
        const int i = x + h - 1 - sx, j = sy - y;
        const bool inside = i >= 0 && i < h && j >= 0 && j < w;
        ASSERT_EQ(Px(sx, sy), inside ? pattern(j, i, 3) : 0x1111) << sx << "," << sy;
      }
  }
}

// A 1-bit glyph against its pixel rule: bit j of row i inks work (x + j - skip, y + i) for j from
// max(skip, 0), rows only as far as the glyph's bytes go, clipped to the buffer.
TEST_F(TextOutputTest, MonoGlyphFollowsItsPixelRuleWhenClipped) {
  uint32_t seed = 99;
  Bytes rows(3 * 20);
  for (uint8_t& b : rows) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
  const int cases[][5] = {  // x, y, skip, width, bytes of rows
      {3, 2, 0, 20, 60}, {-7, -4, 0, 20, 60}, {15, 9, 3, 17, 60}, {-2, 5, -4, 24, 60}, {4, 1, 2, 19, 23}, {30, 0, 0, 8, 60}};
  for (const auto& c : cases) {
    const int x = c[0], y = c[1], skip = c[2], gw = c[3];
    const size_t size = size_t(c[4]), rowBytes = size_t((gw + 7) / 8);
    SCOPED_TRACE(testing::Message() << x << "," << y << " skip " << skip << " width " << gw);
    WorkBuffer b;
    b.w = 22;
    b.h = 14;
    b.px.assign(size_t(b.w * b.h * 2), 0x33);
    DrawMonoGlyph(x, y, gw, 20, &b, rows.data(), size, skip, 0xF81F);
    for (int ty = 0; ty < b.h; ++ty)
      for (int tx = 0; tx < b.w; ++tx) {
        const int i = ty - y, j = tx - x + skip;
        const bool ink = i >= 0 && i < 20 && (size_t(i) + 1) * rowBytes <= size && j >= std::max(skip, 0) &&
                         j < gw && (rows[size_t(i) * rowBytes + size_t(j / 8)] & (0x80 >> (j % 8)));
        ASSERT_EQ(b.Get(tx, ty), ink ? 0xF81F : 0x3333) << tx << "," << ty;
      }
  }
}

// On a turned screen the file-handle drawers run the text down the screen: work row i lands on
// screen column (right - 1 - i), so the one-column stroke of 'A' becomes a row of 16 pixels.
TEST_F(TextOutputTest, FileHandleDrawersOnATurnedScreen) {
  StageFont0();
  EmuFontStartup();
  const EmuFontFile* f0 = FontHandle(0);
  ASSERT_NE(f0, nullptr);
  SetPanelConfigByte(kCfgSysFlags, kCfgRotateBit);
  const std::string stroke(16, '#');

  // Three cells of 8 from (4, 2): the field is (4, 2)-(20, 26), one cell every 8 rows.
  DrawAsciiText(f0, 4, 2, "AAA", 3, 8, kInk);
  for (int y : {2, 10, 18}) EXPECT_EQ(Row(y, 0, 24), "...." + stroke + "....") << y;
  for (int y : {3, 9, 17, 25}) EXPECT_EQ(Row(y, 0, 24), std::string(24, '.')) << y;
  EXPECT_EQ(Px(19, 25), kBack);
  EXPECT_EQ(Px(20, 2), 0);
  EXPECT_EQ(Px(4, 26), 0);
  // An empty text restores the turned field and reports it.
  Fill(g_ScreenImage, 0);
  DrawAsciiText(f0, 4, 2, "", 3, 8, kInk);
  EXPECT_EQ(Px(4, 2), kBack);
  EXPECT_EQ(Px(19, 25), kBack);
  EXPECT_EQ(Px(20, 25), 0);
  EBMessage e{};
  ASSERT_EQ(GetEBMessage(&e), 1);
  ASSERT_NE(e.regions, nullptr);
  EXPECT_EQ(e.regions->rc.left, 4);
  EXPECT_EQ(e.regions->rc.top, 2);
  EXPECT_EQ(e.regions->rc.right, 20);
  EXPECT_EQ(e.regions->rc.bottom, 26);
  FreeRegionList(e.regions);

  // A run in (10, 4)-(30, 44), filled first: the first 'A' on row 4, the next by its ink + 1.
  Fill(g_ScreenImage, 0);
  DrawTextRun(nullptr, f0, "AA", 16, 10, 4, 30, 44, kInk, 0x001F, 1);
  EXPECT_EQ(Row(4, 10, 30), "...." + stroke);
  EXPECT_EQ(Row(6, 10, 30), "...." + stroke);
  EXPECT_EQ(Row(5, 10, 30), std::string(20, '.'));
  EXPECT_EQ(Px(10, 43), 0x001F);
  EXPECT_EQ(Px(30, 4), 0);

  // Wrapped flow in (2, 1)-(40, 30): fixed pitch 8 + 1 down the screen.
  Fill(g_ScreenImage, 0);
  DrawTextFlow(nullptr, f0, "AA", 16, 2, 1, 40, 30, kInk, 0, 0, 0);
  EXPECT_EQ(Row(1, 20, 40), "...." + stroke);
  EXPECT_EQ(Row(10, 20, 40), "...." + stroke);
  EXPECT_EQ(Row(5, 20, 40), std::string(20, '.'));
  EXPECT_EQ(Px(2, 29), kBack);
}

// A turned field crossing the screen's right edge keeps its full width: its first rows lie past
// the edge and are not drawn, and each other row stays on its own screen column.
TEST_F(TextOutputTest, TurnedFieldCrossingTheRightEdgeShowsItsOwnRows) {
  AsciiFont f;
  f.Set(8, 'T', 0xFF, 1);  // only the glyph's top row is inked
  f.bytes[size_t(fonts::AsciiGlyphOffset(8, 'B') + 15)] = 0xFF;  // only its bottom row
  Write("tmpEmu/Tarn_Set/0_tarn.DZK", f.bytes);
  EmuFontStartup();
  const EmuFontFile* f0 = FontHandle(0);
  ASSERT_NE(f0, nullptr);
  SetPanelConfigByte(kCfgSysFlags, kCfgRotateBit);
  // Each field is 16 rows wide from screen column 54: rows 0 .. 5 lie on columns 69 .. 64, past
  // the edge; row 15 is column 54. The top row's eight pixels run down from the field's top.
  const int x = kW - 10;
  struct Drawer {
    const char* name;
    void (*draw)(const EmuFontFile*, int, const char*);
    int top;
  } drawers[] = {
      {"ascii field", [](const EmuFontFile* f, int x, const char* t) { DrawAsciiText(f, x, 0, t, 1, 8, kInk); }, 0},
      {"run", [](const EmuFontFile* f, int x, const char* t) { DrawTextRun(nullptr, f, t, 16, x, 4, x + 16, 44, kInk, 0, 0); }, 4},
      {"flow", [](const EmuFontFile* f, int x, const char* t) { DrawTextFlow(nullptr, f, t, 16, x, 4, x + 16, 44, kInk, 0, 0, 0); }, 4},
  };
  const auto inked = [] {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < kH; ++y)
      for (int i = 0; i < kW; ++i)
        if (Px(i, y) == kInk) out.emplace_back(i, y);
    return out;
  };
  for (const Drawer& d : drawers) {
    Fill(g_ScreenImage, 0);
    d.draw(f0, x, "T");
    EXPECT_EQ(inked(), (std::vector<std::pair<int, int>>{})) << d.name;
    Fill(g_ScreenImage, 0);
    d.draw(f0, x, "B");
    std::vector<std::pair<int, int>> want;
    for (int y = d.top; y < d.top + 8; ++y) want.emplace_back(x, y);
    EXPECT_EQ(inked(), want) << d.name;
  }
}

TEST_F(TextOutputTest, PackedDoubleByteGlyphBlendsAndDamagedFileDrawsBlank) {
  // GBK full-code font 8 x 8: code 0x8140 inks row 0 columns 0 (255) and 1 (128).
  fonts::PackedGlyph g;
  g.width = g.height = 8;
  g.data = {0x80, 0, 0, 0, 0, 0, 0, 0, 0xC0, 255, 128};
  g.dataSize = uint16_t(g.data.size());
  g.valueOffset = 9;
  GenericList list = nullptr;
  ListAppend(&list, &g);
  Bytes font;
  ASSERT_TRUE(fonts::BuildFullCodeFont(&font, 8, 8, fonts::kSetGbk, 8, list));
  ListFreeNodes(&list);
  Write("tmpEmu/Tarn_Set/12_a.TMK", font);
  font.resize(fonts::kFullCodeGlyphStart + 6);  // the glyph entry runs past the end
  Write("tmpEmu/Tarn_Set/13_b.TMK", font);
  Bytes res;
  for (int n : {12, 13}) {
    uint8_t rec[fonts::kFontResRecordSize];
    const uint8_t head[4] = {8, 8, fonts::kSetGbk, 8};
    fonts::MakeFontResRecord(rec, n == 12 ? "12_a.TMK" : "13_b.TMK", n, true, head);
    res.insert(res.end(), rec, rec + sizeof rec);
  }
  Write("tmpEmu/Tarn_Set/Tarn_Res/fontfile.res", res);
  LoadFontFileRes("tmpEmu\\Tarn_Set\\Tarn_Res\\fontfile.res");
  RectU16 rc{0, 0, 20, 10};
  DrawTextInRect("\x81\x40\x81\x40", &rc, 12, 8, 0xFFFF, 0, 0, 1, 0);
  WorkBuffer half;
  half.w = half.h = 1;
  half.px = {uint8_t(kBack), uint8_t(kBack >> 8)};
  const uint8_t a = 128;
  BlendGreyGlyph(0, 0, 1, 1, &half, &a, 1, 0xFFFF);
  const uint16_t row0[] = {0xFFFF, half.Get(0, 0), kBack, kBack, kBack, kBack, kBack, kBack, 0xFFFF, half.Get(0, 0), kBack};
  for (int x = 0; x < 11; ++x) EXPECT_EQ(Px(x, 0), row0[x]) << x;
  EXPECT_EQ(Px(0, 1), kBack);
  Fill(g_ScreenImage, 0);
  DrawTextInRect("\x81\x40", &rc, 13, 8, 0xFFFF, 0, 0, 1, 0);
  EXPECT_EQ(Px(0, 0), kBack);
}

TEST_F(TextOutputTest, ScaledTextDoublesAGlyph) {
  // Headerless GBK double-byte font of size 8: code 0x8140 (index 0) inks the left half.
  Bytes dbl(8 * 1 * 4, 0);
  for (int r = 0; r < 8; ++r) dbl[size_t(r)] = 0xF0;
  Write("tmpEmu/Tarn_Set/16_d.DZK", dbl);
  StageFont0();
  OpenFontByNumber();
  WorkBuffer b;
  b.w = 40;
  b.h = 16;
  b.px.assign(size_t(b.w * b.h * 2), 0);
  DrawScaledText(FontHandle(16), FontHandle(0), "\x81\x40" "A", 8, 16, 0, 0, &b, kInk, 0);
  EXPECT_EQ(b.Get(0, 0), kInk);
  EXPECT_EQ(b.Get(6, 15), kInk);   // the ink is twice as wide and high
  EXPECT_EQ(b.Get(12, 8), 0);
  EXPECT_EQ(b.Get(16, 0), kInk);  // 'A' at the pen after one scaled glyph (16)
  EXPECT_EQ(b.Get(17, 0), 0);
  // Single-byte cells 12 wide (size 24) are the first 12 bits of their rows: 'A' at 0 and 12.
  WorkBuffer d = b;
  d.px.assign(d.px.size(), 0);
  DrawScaledText(FontHandle(16), FontHandle(0), "AA", 24, 24, 0, 0, &d, kInk, 0);
  for (int x = 0; x < 24; ++x) EXPECT_EQ(d.Get(x, 0), x == 0 || x == 12 ? kInk : 0) << x;
  // Outside the buffer's rows nothing is drawn.
  WorkBuffer c = b;
  DrawScaledText(FontHandle(16), FontHandle(0), "A", 8, 16, 30, -1, &c, 0x1234, 0);
  EXPECT_EQ(c.px, b.px);
}

TEST_F(TextOutputTest, WrapMovesWholeGbkCharacter) {
  Bytes dbl(32 * 4, 0);  // 16 x 16, code 0x8140 inks column 1
  for (int r = 0; r < 16; ++r) dbl[size_t(2 * r)] = 0x40;
  Write("tmpEmu/Tarn_Set/16_d.DZK", dbl);
  StageFont0();
  EmuFontStartup();
  RectU16 rc{0, 0, 20, 40};
  DrawTextInRect("A\x81\x40", &rc, 16, 16, kInk, 0, 0, 0, 0);
  EXPECT_EQ(Row(0, 0, 20), "#...................");
  EXPECT_EQ(Row(16, 0, 20), ".#..................");
}

TEST_F(TextOutputTest, GreyBlendMixesChannels) {
  WorkBuffer b;
  b.w = 2;
  b.h = 1;
  b.px.assign(4, 0);
  const uint8_t glyph[] = {255, 128};
  BlendGreyGlyph(0, 0, 2, 1, &b, glyph, sizeof glyph, 0xFFFF);
  EXPECT_EQ(b.Get(0, 0), 0xFFFF);
  EXPECT_EQ(b.Get(1, 0), 0x7BEF);
}

TEST_F(TextOutputTest, ValueTexts) {
  std::unique_ptr<EmuRecord> r(Display(kValueDisp, 0, 0, 10, 10));
  tarn::PutU16(r->data(), display::varAddress, 100);
  struct Case {
    int type, intDigits, decDigits, lead, unitLen;
    int64_t value;
    const char* want;
  };
  const Case cases[] = {
      {0, 3, 0, 0, 0, int16_t(0xCFC7), "-345"},
      {6, 10, 0, 0, 0, 0xFFFFFFFF, "4294967295"},
      {1, 8, 2, 0, 0, 1234567890, "12345678.90"},
      {0, 0, 0, 0, 0, 77, "0"},
      {0, 0, 2, 0, 0, 1234, "34"},
      {0, 2, 1, 1, 0, 5, "00.5"},
      {0, 2, 0, 1, 0, 5, "05"},
      {0, 2, 0, 1, 0, -5, "-5"},
      {0, 3, 2, 0, 0, -5, "-0.05"},
      {0, 3, 2, 0, 0, 100, "1.00"},
      {0, 3, 0, 0, 0, 12, "12"},
      {0, 3, 0, 0, 1, 12, "12mA"},
      {4, 19, 0, 0, 0, -1, "8446744073709551615"},
      {9, 3, 0, 0, 1, 12, "mA"},
  };
  std::memcpy(r->data() + value_disp::unit, "mA", 2);
  for (const Case& c : cases) {
    r->bytes[value_disp::intDigits] = uint8_t(c.intDigits);
    r->bytes[value_disp::decDigits] = uint8_t(c.decDigits);
    r->bytes[value_disp::varType] = uint8_t(c.type);
    r->bytes[value_disp::unitLength] = uint8_t(c.unitLen);
    r->bytes[value_disp::leadingZeros] = uint8_t(c.lead);
    if (c.type == 1 || c.type == 6) WriteVarInt32(100, int32_t(c.value));
    else if (c.type == 4) WriteVarInt64(100, c.value);
    else WriteVarInt16(100, int(c.value));
    EXPECT_EQ(ValueDispText(r.get(), nullptr), c.want) << c.want;
  }
}

TEST_F(TextOutputTest, ValueDrawnIntoScreenOnceUntilChanged) {
  StageFont0();
  EmuFontStartup();
  std::unique_ptr<EmuRecord> r(Display(kValueDisp, 4, 2, 40, 20));
  tarn::PutU16(r->data(), display::varAddress, 9);
  tarn::PutU16(r->data(), value_disp::color, kInk);
  r->bytes[value_disp::font] = 0;  // font
  r->bytes[value_disp::fontSize] = 8;  // size
  r->bytes[value_disp::alignment] = 0;  // left
  r->bytes[value_disp::intDigits] = 3;
  WriteVarInt16(9, 12);
  ValueDisp(r.get(), kDispRefresh);
  EXPECT_EQ(Row(2, 4, 22), "#.#####...........");
  EXPECT_EQ(Events().size(), 1u);
  // Unchanged value: nothing drawn; changed value: drawn again.
  ValueDisp(r.get(), kDispRefresh);
  EXPECT_TRUE(Events().empty());
  WriteVarInt16(9, 21);
  ValueDisp(r.get(), kDispRefresh);
  EXPECT_EQ(Row(2, 4, 22), "#####.#...........");
  EXPECT_EQ(Events().size(), 1u);
  // A description pointer makes every call draw; hold mode freezes the control.
  tarn::PutU16(r->data(), display::descriptionPointer, 500);
  ValueDisp(r.get(), kDispRefresh);
  EXPECT_EQ(Events().size(), 1u);
  tarn::PutU16(r->data(), display::descriptionPointer, 0xFFFF);
  ValueDisp(r.get(), kDispHold);
  EXPECT_EQ(Events().size(), 1u);
  WriteVarInt16(9, 1);
  ValueDisp(r.get(), kDispRefresh);
  EXPECT_TRUE(Events().empty());
  ResetDispState(r.get());
  ValueDisp(r.get(), kDispRefresh);
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(TextOutputTest, HexTextsAndTurnedRegion) {
  std::unique_ptr<EmuRecord> r(Display(kHexDisp, 0, 0, 30, 10));
  tarn::PutU16(r->data(), display::varAddress, 20);
  const uint8_t data[] = {0x12, 0xAB, 0x0F, 0x44};
  WriteVarBytes(20, data, 4);
  r->bytes[hex_display::byteCount] = 3;
  struct Case {
    const char* sep;
    const char* want;
  };
  for (const Case& c : {Case{"-:", "12-AB:0F"}, Case{"", "12"}, Case{"-", "12-AB"}, Case{"+++", "12+AB+0F+"},
                        Case{"+++++", "12+AB+0F+"}}) {
    std::memset(r->data() + hex_display::coding, 0, 15);
    std::memcpy(r->data() + hex_display::coding, c.sep, std::strlen(c.sep));
    EXPECT_EQ(HexDispText(r.get()), c.want) << c.sep;
  }
  // The run ends at the last byte of the memory.
  tarn::PutU16(r->data(), display::varAddress, 0xFFFF);
  WriteVarInt16(0xFFFF, 0x5AA5);
  std::memcpy(r->data() + hex_display::coding, "::::", 4);
  EXPECT_EQ(HexDispText(r.get()), "5A:A5:");

  tarn::PutU16(r->data(), display::varAddress, 20);
  std::memset(r->data() + hex_display::coding, 0, 15);
  std::memcpy(r->data() + hex_display::coding, "-:", 2);
  tarn::PutU16(r->data(), hex_display::x, 3);
  tarn::PutU16(r->data(), hex_display::y, 4);
  r->bytes[hex_display::fontSize] = 6;
  SetPanelConfigByte(kCfgSysFlags, 0x80);
  HexDisp(r.get(), 0);
  EBMessage e{};
  ASSERT_EQ(GetEBMessage(&e), 1);
  ASSERT_NE(e.regions, nullptr);
  // 8 characters of size 6 turned: 12 wide, 48 high (cut to the screen).
  EXPECT_EQ(e.regions->rc.left, 3);
  EXPECT_EQ(e.regions->rc.right, 15);
  FreeRegionList(e.regions);
}

TEST_F(TextOutputTest, TextDisplayPicksFontAndCutsAtFF) {
  StageFont0();
  AsciiFont f1;  // font 1: 'A' drawn as a full row byte, to tell the fonts apart
  f1.Set(8, 'A', 0xFF, 16);
  Write("tmpEmu/Tarn_Set/1_tarn.DZK", f1.bytes);
  EmuFontStartup();
  std::unique_ptr<EmuRecord> r(Display(kTextDisp, 0, 0, 40, 32));
  tarn::PutU16(r->data(), display::varAddress, 50);
  tarn::PutU16(r->data(), text_disp::color, kInk);
  tarn::PutU16(r->data(), text_disp::box, 0);
  tarn::PutU16(r->data(), text_disp::box + 2, 0);
  tarn::PutU16(r->data(), text_disp::box + 4, 40);
  tarn::PutU16(r->data(), text_disp::box + 6, 32);
  tarn::PutU16(r->data(), text_disp::textLength, 20);
  r->bytes[text_disp::font0] = 0;
  r->bytes[text_disp::font1] = 1;
  r->bytes[text_disp::charWidth] = 8;
  r->bytes[text_disp::encoding] = 2;
  // The text ends at 0xFF; the GBK bytes behind it still make it double-byte, so encoding 2
  // picks font 1, left-aligned.
  WriteVarString(50, "A\xFF\xB0\xA1", 16);
  TextDisp(r.get(), kDispRefresh);
  EXPECT_EQ(Row(0, 0, 10), "########..");
  EXPECT_EQ(Row(0, 10, 40), std::string(30, '.'));
  EXPECT_EQ(g_DoubleByteLayout.perLead, 190);
  Fill(g_ScreenImage, 0);
  WriteVarString(50, "A", 16);
  TextDisp(r.get(), kDispRefresh);
  // Plain text: font 0, centred by its measured width 2 (gap 8, 8).
  EXPECT_EQ(Row(0, 0, 40), std::string(19, '.') + "#" + std::string(20, '.'));
  Events();
  // Encoding 3 with a double-byte text: nothing drawn, the box reported.
  Fill(g_ScreenImage, 0);
  r->bytes[text_disp::encoding] = 3;
  WriteVarString(50, "\xB0\xA1", 16);
  TextDisp(r.get(), kDispRefresh);
  EXPECT_EQ(Px(0, 0), 0);
  EXPECT_EQ(Events().size(), 1u);
  // An empty text reports nothing.
  WriteVarString(50, "", 16);
  TextDisp(r.get(), kDispRefresh);
  EXPECT_TRUE(Events().empty());
}

TEST_F(TextOutputTest, TextDisplayDrawnAgainOnlyWhenWhatItShowsChanged) {
  StageFont0();
  std::vector<uint8_t> font0;
  ASSERT_TRUE(plat::ReadFile(root_ + "tmpEmu/Tarn_Set/0_tarn.DZK", font0));
  Write("tmpEmu/Tarn_Set/1_tarn.DZK", font0);
  EmuFontStartup();
  std::unique_ptr<EmuRecord> r(Display(kTextDisp, 0, 0, 40, 32));
  tarn::PutU16(r->data(), display::varAddress, 50);
  tarn::PutU16(r->data(), text_disp::color, kInk);
  tarn::PutU16(r->data(), text_disp::box + 4, 40);
  tarn::PutU16(r->data(), text_disp::box + 6, 32);
  tarn::PutU16(r->data(), text_disp::textLength, 20);
  r->bytes[text_disp::charWidth] = 8;
  WriteVarString(50, "A", 16);
  TextDisp(r.get(), kDispRefresh);
  const std::string drawn = std::string(19, '.') + "#" + std::string(20, '.');
  ASSERT_EQ(Row(0, 0, 40), drawn);
  ASSERT_EQ(Events().size(), 1u);
  // Each refresh below starts from a blank screen: a refresh that draws shows the text again.
  struct Step {
    const char* label;
    void (*change)(EmuRecord*);
    int mode;
    bool draws;
  };
  const Step steps[] = {
      {"same text", [](EmuRecord*) {}, kDispRefresh, false},
      {"same text, polled", [](EmuRecord*) {}, kDispPoll, false},
      {"other bytes behind its NUL", [](EmuRecord*) { WriteVarBytes(50, "A\0Q", 3); }, kDispRefresh, false},
      {"the same text ended by 0xFF", [](EmuRecord*) { WriteVarString(50, "A\xFFQ", 16); }, kDispRefresh, false},
      {"other bytes behind the 0xFF", [](EmuRecord*) { WriteVarString(50, "A\xFFR", 16); }, kDispRefresh, false},
      {"another text", [](EmuRecord*) { WriteVarString(50, "I", 16); }, kDispRefresh, true},
      {"its text again", [](EmuRecord*) { WriteVarString(50, "A", 16); }, kDispRefresh, true},
      {"length cut to the text", [](EmuRecord* rec) { tarn::PutU16(rec->data(), text_disp::textLength, 1); },
       kDispRefresh, false},
      {"a longer text past the length", [](EmuRecord*) { WriteVarString(50, "AI", 16); }, kDispRefresh, false},
      {"length that takes it in", [](EmuRecord* rec) { tarn::PutU16(rec->data(), text_disp::textLength, 20); },
       kDispRefresh, true},
      {"another variable of the same text",
       [](EmuRecord* rec) {
         WriteVarString(90, "AI", 16);
         tarn::PutU16(rec->data(), display::varAddress, 90);
       },
       kDispRefresh, false},
      {"that variable written", [](EmuRecord*) { WriteVarString(90, "A", 16); }, kDispRefresh, true},
      {"back to the first variable", [](EmuRecord* rec) { tarn::PutU16(rec->data(), display::varAddress, 50); },
       kDispRefresh, true},
      {"its text again, once more", [](EmuRecord*) { WriteVarString(50, "A", 16); }, kDispRefresh, true},
      {"colour", [](EmuRecord* rec) { tarn::PutU16(rec->data(), text_disp::color, 0x07E0); }, kDispRefresh, true},
      {"colour back", [](EmuRecord* rec) { tarn::PutU16(rec->data(), text_disp::color, kInk); }, kDispRefresh, true},
      {"box", [](EmuRecord* rec) { tarn::PutU16(rec->data(), text_disp::box + 4, 38); }, kDispRefresh, true},
      {"font", [](EmuRecord* rec) { rec->bytes[text_disp::font0] = 1; }, kDispRefresh, true},
      {"page drawn whole", [](EmuRecord*) { g_PageRedraw = 1; }, kDispRefresh, true},
      {"unchanged again", [](EmuRecord*) { g_PageRedraw = 0; }, kDispRefresh, false},
      {"hold", [](EmuRecord*) {}, kDispHold, true},
      {"while held", [](EmuRecord*) { WriteVarString(50, "I", 16); }, kDispRefresh, false},
      {"hold released", [](EmuRecord* rec) { ResetDispState(rec); }, kDispRefresh, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    Fill(g_ScreenImage, 0);
    step.change(r.get());
    TextDisp(r.get(), step.mode);
    EXPECT_EQ(Events().size(), step.draws ? 1u : 0u);
    bool inked = false;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 40; ++x) inked = inked || Px(x, y) != 0;
    EXPECT_EQ(inked, step.draws);
  }
  g_PageRedraw = 0;
}

// The double-byte layout is the last text's: a GBK text display that draws nothing again still
// leaves the GBK layout for what is drawn after it.
TEST_F(TextOutputTest, TextDisplayThatDrawsNothingLeavesItsLayout) {
  StageFont0();
  EmuFontStartup();
  std::unique_ptr<EmuRecord> r(Display(kTextDisp, 0, 0, 40, 32));
  tarn::PutU16(r->data(), display::varAddress, 50);
  tarn::PutU16(r->data(), text_disp::box + 4, 40);
  tarn::PutU16(r->data(), text_disp::box + 6, 32);
  tarn::PutU16(r->data(), text_disp::textLength, 20);
  r->bytes[text_disp::charWidth] = 8;
  r->bytes[text_disp::encoding] = 2;
  WriteVarString(50, "\xB0\xA1", 16);
  TextDisp(r.get(), kDispRefresh);
  ASSERT_EQ(Events().size(), 1u);
  for (int again = 0; again < 2; ++again) {
    SCOPED_TRACE(again);
    g_DoubleByteLayout = {65, 65, 94, 0};  // as a GB2312 text drawn in between leaves it
    TextDisp(r.get(), kDispRefresh);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(g_DoubleByteLayout.perLead, 190);
    EXPECT_EQ(g_DoubleByteLayout.gbk, 1);
  }
  // A plain text sets the single-byte layout in the same way.
  WriteVarString(50, "A", 16);
  TextDisp(r.get(), kDispRefresh);
  ASSERT_EQ(Events().size(), 1u);
  g_DoubleByteLayout = {0x81, 0x40, 190, 1};
  TextDisp(r.get(), kDispRefresh);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(g_DoubleByteLayout.perLead, 94);
  EXPECT_EQ(g_DoubleByteLayout.gbk, 0);
}

TEST_F(TextOutputTest, ScrollPositionSteps) {
  StageFont0();
  EmuFontStartup();
  std::unique_ptr<EmuRecord> r(Display(kRollDisp, 100, 0, 300, 16));
  tarn::PutU16(r->data(), display::varAddress, 70);
  r->bytes[roll_disp::charHeight] = 16;
  WriteVarString(70, "AAAAAAAAAA", 32);
  struct Step {
    int step, before, after;
  };
  // 0 < 100 - 80: starts again at the right edge, then moves by half the size or by the step.
  for (const Step& s : {Step{0, 0, 292}, Step{0, 292, 284}, Step{3, 284, 281}, Step{3, 19, 297}}) {
    SetRollScrollPosition(s.before);
    r->bytes[roll_disp::scrollStep] = uint8_t(s.step);
    RollDisp(r.get(), 0);
    EXPECT_EQ(RollScrollPosition(), s.after) << s.before;
  }
  WriteVarString(70, "", 32);
  SetRollScrollPosition(50);
  RollDisp(r.get(), 0);
  EXPECT_EQ(RollScrollPosition(), 50);
}

}  // namespace

namespace {

TEST_F(TextOutputTest, CountDownParts) {
  std::unique_ptr<EmuRecord> r(Display(kCountDown, 0, 0, 30, 16));
  tarn::PutU16(r->data(), display::varAddress, 5);
  struct Case {
    int base, field, v;
    const char* want;
  };
  const Case cases[] = {
      {0, 0, 3725, "62"},  {0, 1, 3725, "3725"}, {0, 2, 3725, "01"}, {1, 0, 0x0BC5, "47"},
      {1, 1, 0x0BC5, "05"}, {1, 2, 0x0BC5, "00"}, {2, 0, 0x2345, "05"}, {2, 1, 0x2345, "13"},
      {2, 2, 0x2345, "02"}, {3, 0, 0x2345, "0"},   {0, 3, 7, "0"},       {0, 1, 0xFFFF, "65535"},
  };
  for (const Case& c : cases) {
    r->bytes[count_down::base] = uint8_t(c.base);
    r->bytes[count_down::unit] = uint8_t(c.field);
    WriteVarInt16(5, c.v);
    EXPECT_EQ(CountDownText(r.get()), c.want) << c.base << " " << c.field;
  }
}

TEST_F(TextOutputTest, StaticTextFromFileWrapsAtLineFeed) {
  StageFont0();
  EmuFontStartup();
  ASSERT_TRUE(plat::CreateFolder(root_ + "tmpEmu/Tarn_Set/Tarn_Files"));
  Write("tmpEmu/Tarn_Set/Tarn_Files/note.txt", Bytes{'A', '\r', '\n', 'A'});
  std::unique_ptr<EmuRecord> r(Display(kStaticText, 0, 0, 40, 48));
  tarn::PutU16(r->data(), static_text::font, 0);
  tarn::PutU16(r->data(), static_text::color, kInk);
  r->bytes[static_text::fontSize] = 8;
  tarn::PutU16(r->data(), static_text::source, 1);
  std::memcpy(r->data() + static_text::text, "note.txt", 8);
  StaticTextDisp(r.get(), 0);
  EXPECT_EQ(Row(0, 0, 4), "#...");
  EXPECT_EQ(Row(16, 0, 4), "#...");
  EXPECT_TRUE(Events().empty());
  // The content is kept for the run, even when the file goes away.
  plat::DeleteTree(root_ + "tmpEmu/Tarn_Set/Tarn_Files");
  Fill(g_ScreenImage, 0);
  StaticTextDisp(r.get(), 0);
  EXPECT_EQ(Row(16, 0, 4), "#...");
  // A new run reads it again: now it is gone.
  EmuResetState();
  EmuSetRoot(root_);
  ASSERT_EQ(CreateScreenImages(kW, kH), 1);
  Fill(WritablePageBackImage(), kBack);
  Fill(g_ScreenImage, 0);
  EmuFontStartup();
  StaticTextDisp(r.get(), 0);
  EXPECT_EQ(Row(16, 0, 4), "....");
  // A missing file, or a name that leaves the folder, shows the page background.
  for (const char* name : {"gone.txt", "../Tarn_Res/fontfile.res"}) {
    std::unique_ptr<EmuRecord> m(Display(kStaticText, 0, 0, 40, 48));
    tarn::PutU16(m->data(), static_text::source, 1);
    std::memcpy(m->data() + static_text::text, name, std::strlen(name));
    Fill(g_ScreenImage, 0);
    StaticTextDisp(m.get(), 0);
    EXPECT_EQ(Px(0, 0), kBack) << name;
  }
}

}  // namespace

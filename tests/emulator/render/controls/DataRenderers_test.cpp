#include "emulator/render/controls/DataRenderers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "emulator/project/DataFiles.h"
#include "emulator/link/EditorLink.h"
#include "emulator/state/PanelClock.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/state/VarMemory.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/controls/RendererTable.h"
#include "tests/support/RecordLayout.h"
#include "tests/emulator/render/RenderFixture.h"

namespace {

using namespace rfix;
using namespace layout;

class DataRenderersTest : public RenderFixture {
 protected:
  // A curve on (10, 10) .. (210, 230), reference line at y 120 for the sample 100, step 2, no channel.
  static void MakeCurve(EmuRecord* r, uint16_t colour, int mul) {
    MakeRecord(*r, kCurveDisp, 10, 10, 210, 230);
    Put(*r, curve::centerY, 120);
    Put(*r, curve::centerValue, 100);
    Put(*r, curve::color, colour);
    Put(*r, curve::scale, mul);
    r->data()[curve::interval] = 2;
  }
  // A curve placed on the page as the editor makes it, red, one pixel a unit, the sample 100 on
  // the line y = centreY.
  tarn::ControlRecord* AddCurve(tarn::ProjectPage* page, int x1, int y1, int x2, int y2, int centreY) {
    tarn::ControlRecord* c = Add(page, 0x5A20, "curve", x1, y1, x2, y2);
    tarn::PutU16(c->bytes.data(), curve::centerY, uint16_t(centreY));
    tarn::PutU16(c->bytes.data(), curve::centerValue, 100);
    tarn::PutU16(c->bytes.data(), curve::color, 0xF800);
    tarn::PutU16(c->bytes.data(), curve::scale, 0x100);
    return c;
  }
  // The song folder holding the named files (three bytes each), scanned into the song list.
  void StageSongs(std::initializer_list<const char*> names) {
    const std::string folder = root_ + "tmpEmu/Tarn_Set/Tarn_Mp3/";
    ASSERT_TRUE(plat::CreateFolder(folder));
    for (const char* name : names) ASSERT_TRUE(plat::WriteFile(folder + name, std::vector<uint8_t>{1, 2, 3}));
    DataFilesReset();
    ScanMp3Folder();
  }
  // A song list control at (10, 100) .. (200, 200) of `lines` lines `height` high, font 16; count
  // at 0x20, offset 0x21, current line 0x22, scroll range 0x23.
  static void MakeFileList(EmuRecord* r, int lines, int height) {
    MakeRecord(*r, kMp3Disp, 10, 100, 200, 200);
    Put(*r, mp3_disp::fileCountAddress, 0x20);
    Put(*r, mp3_disp::offsetAddress, 0x21);
    Put(*r, mp3_disp::totalRowsAddress, lines);
    Put(*r, mp3_disp::currentRowAddress, 0x22);
    Put(*r, mp3_disp::scrollRangeAddress, 0x23);
    Put(*r, mp3_disp::rowHeight, height);
    r->data()[mp3_disp::fontSize] = 16;
  }
  // Host curve frames of channel mask `mask` carrying the samples.
  static void SendCurve(uint8_t mask, const std::vector<uint16_t>& samples) {
    for (size_t at = 0; at < samples.size(); at += 100) {
      const size_t n = std::min<size_t>(100, samples.size() - at);
      std::vector<uint8_t> f = {0x5A, 0xA5, uint8_t(2 + 2 * n), 0x84, mask};
      for (size_t i = 0; i < n; ++i) {
        f.push_back(uint8_t(samples[at + i] >> 8));
        f.push_back(uint8_t(samples[at + i]));
      }
      EmuLinkHandleFrame(f.data(), f.size());
    }
  }
};

// ---- clock text ----

TEST(RtcFormatTextTest, FormatsEveryLetter) {
  // 2012-05-02 12:00:00, a Wednesday.
  const uint8_t wed[kClockBytes] = {20, 12, 5, 2, 12, 0, 0, 3};
  const uint8_t other[kClockBytes] = {20, 5, 1, 9, 7, 8, 9, 0};
  struct Case {
    const uint8_t* clock;
    const char* format;
    const char* text;
  } cases[] = {
      {wed, "Y-M-D H:Q:S W", "2012-05-02 12:00:00 Wed"},
      {wed, "y/m/d", "2012/05/02"},
      {wed, "HQ", "1200"},
      {wed, "hqsw", "120000Wed"},
      {wed, " T X 7", " T X 7"},
      {other, "W", "Sun"},
      {other, "Y M D", "2005 01 09"},
      {other, "H:Q:S", "07:08:09"},
      {wed, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RtcFormatText(c.format, c.clock), c.text) << c.format;
}

TEST_F(DataRenderersTest, RtcDrawsClockTextAndKeepsDefaultSize) {
  Stage(0);
  InstallDisplayRenderers();
  EmuRecord r;
  MakeRecord(r, kRtcDisp, 30, 40, 200, 60);
  Put(r, rtc_disp::x, 30);
  Put(r, rtc_disp::y, 40);
  std::memcpy(r.data() + rtc_disp::format, "HQ:S", 5);
  Posted();
  DispControl(&r, kDispRefresh);
  EXPECT_EQ(r.data()[rtc_disp::charWidth], 8);  // size 0 becomes 8 and stays
  EXPECT_EQ(Posted(), (Box4{30, 40, 30 + 7 * 8, 40 + 16}));  // "hhmm:ss"
  r.data()[rtc_disp::charWidth] = 12;
  DispControl(&r, kDispRefresh);
  EXPECT_EQ(Posted(), (Box4{30, 40, 30 + 7 * 12, 40 + 24}));
  std::memset(r.data() + rtc_disp::format, 0, 16);  // empty format: nothing
  DispControl(&r, kDispRefresh);
  EXPECT_EQ(Posted(), (Box4{0, 0, 0, 0}));
}

TEST_F(DataRenderersTest, InstallsTheFiveRenderers) {
  InstallDisplayRenderers();
  EXPECT_EQ(GetDisplayRenderer(kArtWord), &WordArtDisp);
  EXPECT_EQ(GetDisplayRenderer(kRtcDisp), &RtcDisp);
  EXPECT_EQ(GetDisplayRenderer(kCurveDisp), &CurveDisp);
  EXPECT_EQ(GetDisplayRenderer(kListDisp), &DataListDisp);
  EXPECT_EQ(GetDisplayRenderer(kMp3Disp), &Mp3Disp);
}

// ---- art digits ----

TEST_F(DataRenderersTest, ArtTextByTypeDigitsAndPoint) {
  struct Case {
    int type, intDigits, decDigits;
    std::vector<uint16_t> words;
    const char* text;
  } cases[] = {
      {0, 3, 0, {12345}, "345"},
      {0, 2, 0, {0xFFF4}, "-12"},
      {0, 2, 0, {uint16_t(-123)}, "123"},
      {0, 1, 1, {25}, "2.5"},
      {4, 3, 2, {12345}, "123.45"},
      {0, 1, 2, {5}, "0.05"},
      {2, 3, 0, {0xFF10}, "255"},
      {3, 3, 0, {0xFF10}, "16"},
      {1, 9, 0, {0x0001, 0x0002}, "65538"},
      {5, 10, 0, {0x8000, 0x0000}, "-2147483648"},
      {6, 20, 0, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, "18446744073709551615"},
      {0, 0, 0, {7}, ""},
      {9, 3, 0, {7}, ""},
  };
  for (const Case& c : cases) {
    EmuRecord r;
    MakeRecord(r, kArtWord, 0, 0, 100, 10);
    Put(r, display::varAddress, 0x300);
    for (size_t i = 0; i < c.words.size(); ++i) WriteVarInt16(uint16_t(0x300 + i), c.words[i]);
    r.data()[art_word::intDigits] = uint8_t(c.intDigits);
    r.data()[art_word::decDigits] = uint8_t(c.decDigits);
    r.data()[art_word::varType] = uint8_t(c.type);
    EXPECT_EQ(WordArtText(&r), c.text) << c.type << " " << c.words[0];
  }
}

TEST_F(DataRenderersTest, ArtDrawsIconsLeftAndRight) {
  Stage(12);
  constexpr uint16_t kPaint = 0x4321;
  EmuRecord r;
  MakeRecord(r, kArtWord, 10, 20, 100, 23);
  Put(r, display::varAddress, 0x300);
  Put(r, art_word::x, 10);
  Put(r, art_word::y, 20);
  r.data()[art_word::displayMode] = 1;
  r.data()[art_word::intDigits] = 2;
  // -12 left aligned: minus (icon 11), 1, 2, each advancing by its own width.
  WriteVarInt16(0x300, -12);
  Paint(0, 0, 200, 40, kPaint);
  WordArtDisp(&r, kDispRefresh);
  EXPECT_TRUE(Solid(10, 20, IconWidth(11), kIconHeight, IconColour(11)));
  EXPECT_TRUE(Solid(16, 20, IconWidth(1), kIconHeight, IconColour(1)));
  EXPECT_TRUE(Solid(21, 20, IconWidth(2), kIconHeight, IconColour(2)));
  EXPECT_EQ(Screen(27, 20), kPaint);
  EXPECT_EQ(Posted(), (Box4{10, 20, 27, 23}));

  // 25 in four cells right aligned: the area ends at the right edge 100, the digits in its first
  // two cells, the other two show the background.
  WriteVarInt16(0x300, 25);
  r.data()[art_word::intDigits] = 4;
  r.data()[art_word::alignment] = 1;
  Paint(0, 0, 200, 40, kPaint);
  WordArtDisp(&r, kDispRefresh);
  const int x0 = 100 - 4 * IconWidth(0);
  EXPECT_TRUE(Solid(x0, 20, IconWidth(2), kIconHeight, IconColour(2)));
  EXPECT_TRUE(Solid(x0 + IconWidth(2), 20, IconWidth(5), kIconHeight, IconColour(5)));
  EXPECT_TRUE(ShowsBack(x0 + IconWidth(2) + IconWidth(5), 20, 100 - (x0 + IconWidth(2) + IconWidth(5)), 3));
  EXPECT_EQ(Screen(x0 - 1, 20), kPaint);
  EXPECT_EQ(Posted()[2], 100);

  // A missing digit-0 icon draws nothing and restores nothing.
  Put(r, art_word::icon0, 0xFFFF);
  Paint(0, 0, 200, 40, kPaint);
  WordArtDisp(&r, kDispRefresh);
  EXPECT_TRUE(Solid(0, 0, 200, 40, kPaint));
  EXPECT_EQ(Posted(), (Box4{0, 0, 0, 0}));
}

// ---- curve ----

TEST_F(DataRenderersTest, CurveDrawsNewestSamplesAtTheRightEdge) {
  Stage(0);
  constexpr uint16_t kLine = 0xF800;
  struct Point {
    int x, y;
  };
  struct Case {
    int mul;
    std::vector<uint16_t> samples;
    std::vector<Point> on;
  } cases[] = {
      // One pixel per unit: the newest sample 110 ends the last segment at (210, 110); the
      // samples equal to the central value lie on y 120.
      {0x100, std::vector<uint16_t>(200, 100), {{150, 120}, {208, 120}}},
      {0x100, [] { std::vector<uint16_t> v(200, 100); v.back() = 110; return v; }(), {{210, 110}, {150, 120}}},
      {0x080, [] { std::vector<uint16_t> v(200, 100); v.back() = 110; return v; }(), {{210, 115}}},
      // Three samples: the window starts in never-written positions that hold 0 (y 220).
      {0x100, {100, 100, 100}, {{12, 220}, {150, 220}, {210, 120}}},
      // Past the ring's end: still the newest samples on the right.
      {0x100, [] { std::vector<uint16_t> v(1100, 90); v.back() = 105; return v; }(), {{150, 130}, {210, 115}}},
  };
  for (const Case& c : cases) {
    CurveChannelsReset();
    SendCurve(0x01, c.samples);
    Paint(0, 0, kW, kH, 0);
    EmuRecord r;
    MakeCurve(&r, kLine, c.mul);
    r.data()[curve::channel] = 1;
    Posted();
    CurveDisp(&r, 0);
    // The line primitive's fixed-point slope may end a steep segment up to two columns early.
    for (const Point& p : c.on)
      EXPECT_TRUE(Screen(p.x, p.y) == kLine || Screen(p.x - 1, p.y) == kLine || Screen(p.x - 2, p.y) == kLine)
          << c.mul << " " << p.x << "," << p.y;
    EXPECT_EQ(Screen(212, 110), 0);  // nothing right of the control
    // The area, its right and bottom edges included (the lines' clip), shows the background
    // under the line and is reported.
    EXPECT_EQ(Screen(12, 12), Back(12, 12));
    EXPECT_EQ(Posted(), (Box4{10, 10, 211, 231}));
  }
}

TEST_F(DataRenderersTest, CurveChannelPicksItsRingAndZeroStepDrawsAsOne) {
  Stage(0);
  SendCurve(0x06, std::vector<uint16_t>(400, 100));  // mask bits 1 and 2 (channels 2 and 3)
  EmuRecord r;
  MakeCurve(&r, 0x07E0, 0x100);
  for (int channel : {0, 1, 8, 9}) {
    r.data()[curve::channel] = uint8_t(channel);
    Paint(0, 0, kW, kH, 0);
    CurveDisp(&r, 0);
    EXPECT_EQ(Screen(150, 120), Back(150, 120)) << channel;
    // Rings 0 and 7 hold zeros; channel 0 reads ring 0 as channel 1 does, channel 9 names no ring.
    const bool ring = channel != 9;
    EXPECT_EQ(Screen(150, 220), ring ? 0x07E0 : Back(150, 220)) << channel;
  }
  r.data()[curve::channel] = 2;
  Paint(0, 0, kW, kH, 0);
  CurveDisp(&r, 0);
  EXPECT_EQ(Screen(150, 120), 0x07E0);
  // Step 0 draws as step 1: 200 segments one pixel wide, the newest 199 of the ring's 200 samples
  // on the level line (the first segment rises from a never-written 0 at x 10).
  r.data()[curve::interval] = 0;
  Paint(0, 0, kW, kH, 0);
  CurveDisp(&r, 0);
  for (int x = 13; x <= 210; ++x) ASSERT_EQ(Screen(x, 120), 0x07E0) << x;
  EXPECT_EQ(Screen(9, 120), 0);  // left of the control
}

// A curve as the editor makes it (channel 0, step 0) on a page, fed by host curve frames of mask 1.
TEST_F(DataRenderersTest, NewCurveDrawsTheHostSamples) {
  tarn::ProjectPage* page = AddPage();
  tarn::ControlRecord* c = AddCurve(page, 10, 10, 110, 110, 60);
  ASSERT_EQ(c->bytes[curve::channel], 0);
  ASSERT_EQ(c->bytes[curve::interval], 0);
  Load();
  InstallDisplayRenderers();
  ShowPage(0, 0);
  // 10 units above the reference: y 70 (the first segment rises from a never-written 0).
  SendCurve(0x01, std::vector<uint16_t>(100, 90));
  for (int t = 0; t < 5; ++t) PageTimerTick();
  for (int x = 13; x <= 110; ++x) ASSERT_EQ(Screen(x, 70), 0xF800) << x;
  EXPECT_EQ(Screen(60, 60), Back(60, 60));
}

// The curve's pass restores its area; a value display and a graphics control inside it are drawn
// again over the restored area, the old polyline is not.
TEST_F(DataRenderersTest, ControlsInsideACurveKeepTheirPixels) {
  tarn::ProjectPage* page = AddPage();
  tarn::ControlRecord* c = AddCurve(page, 10, 10, 210, 230, 120);
  c->bytes[curve::channel] = 1;
  c->bytes[curve::interval] = 2;
  tarn::ControlRecord* v = Add(page, 0x5A10, "value", 30, 30, 90, 46);
  tarn::PutU16(v->bytes.data(), display::varAddress, 0x40);
  tarn::PutU16(v->bytes.data(), value_disp::color, 0x07E0);
  v->bytes[value_disp::font] = 0;
  v->bytes[value_disp::fontSize] = 8;
  v->bytes[value_disp::intDigits] = 3;
  tarn::ControlRecord* g = Add(page, 0x5A21, "graphic", 150, 180, 200, 220);
  tarn::PutU16(g->bytes.data(), display::varAddress, 0x100);
  Load();
  InstallDisplayRenderers();
  StageFont0("0123456789");
  WriteVarInt16(0x40, 123);
  const int block[] = {0x0004, 1, 150, 180, 200, 220, 0x001F};
  for (int i = 0; i < 7; ++i) WriteVarInt16(uint16_t(0x100 + i), int16_t(block[i]));
  SendCurve(0x01, std::vector<uint16_t>(200, 100));  // level at y 120
  ShowPage(0, 0);
  Events();
  // The value's text inks some columns of its box; the block fills its whole box.
  std::vector<uint16_t> value;
  for (int y = 30; y < 46; ++y)
    for (int x = 30; x < 90; ++x) value.push_back(Screen(x, y));
  EXPECT_NE(std::count(value.begin(), value.end(), 0x07E0), 0);
  ASSERT_TRUE(Solid(150, 180, 50, 40, 0x001F));
  EXPECT_EQ(Screen(100, 120), 0xF800);

  SendCurve(0x01, std::vector<uint16_t>(200, 120));  // level at y 100
  for (int pass = 0; pass < 2; ++pass) {
    for (int t = 0; t < 5; ++t) PageTimerTick();
    SCOPED_TRACE(pass);
    std::vector<uint16_t> now;
    for (int y = 30; y < 46; ++y)
      for (int x = 30; x < 90; ++x) now.push_back(Screen(x, y));
    EXPECT_EQ(now, value);
    EXPECT_TRUE(Solid(150, 180, 50, 40, 0x001F));
    EXPECT_EQ(Screen(100, 100), 0xF800);
    for (int x = 11; x <= 210; ++x) ASSERT_EQ(Screen(x, 120), Back(x, 120)) << x;  // the old line is gone
  }
  // The value control still redraws itself when its value changes.
  WriteVarInt16(0x40, 7);
  DispControl(static_cast<EmuRecord*>(EmuGetPage(0)->displayList->next->data), kDispRefresh);
  std::vector<uint16_t> now;
  for (int y = 30; y < 46; ++y)
    for (int x = 30; x < 90; ++x) now.push_back(Screen(x, y));
  EXPECT_NE(now, value);
}

TEST_F(DataRenderersTest, CurvePassReplacesTheLastPolyline) {
  Stage(0);
  EmuRecord r;
  MakeCurve(&r, 0xF800, 0x100);
  r.data()[curve::channel] = 1;
  SendCurve(0x01, std::vector<uint16_t>(200, 100));  // level at y 120
  CurveDisp(&r, 0);
  EXPECT_EQ(Screen(150, 120), 0xF800);
  SendCurve(0x01, std::vector<uint16_t>(200, 60));  // level at y 160
  CurveDisp(&r, 0);
  EXPECT_EQ(Screen(150, 160), 0xF800);
  for (int x = 11; x <= 210; ++x) ASSERT_EQ(Screen(x, 120), Back(x, 120)) << x;  // the old line is gone
  EXPECT_EQ(Screen(9, 120), Back(9, 120));
}

// ---- list ----

TEST_F(DataRenderersTest, ListCellsFromTheTableHead) {
  EmuRecord r;
  MakeRecord(r, kListDisp, 0, 0, 0, 0);
  Put(r, display::varAddress, 0x1000);
  r.data()[list_disp::columns] = 7;
  // Widths 1, 2, 1, 1, 1, 1, 1 in the bytes of words 0x1000..0x1003; the last low byte is no width.
  const uint8_t head[8] = {1, 2, 1, 1, 1, 1, 1, 9};
  WriteVarBytes(0x1000, head, 8);
  WriteVarBytes(0x1004, "AB", 2);        // row 0, column 0
  WriteVarBytes(0x1005, "CDE\0", 4);      // row 0, column 1
  WriteVarBytes(0x1007, "FG", 2);        // row 0, column 2
  WriteVarBytes(0x1004 + 8, "HI", 2);    // row 1, column 0 (rows are 8 words long)
  struct Case {
    int row, column;
    const char* text;
  } cases[] = {{0, 0, "AB"}, {0, 1, "CDE"}, {0, 2, "FG"}, {0, 3, ""}, {1, 0, "HI"}, {0, 7, ""}, {-1, 0, ""}};
  for (const Case& c : cases) EXPECT_EQ(ListCellText(&r, c.row, c.column), c.text) << c.row << "," << c.column;
  // Unit widths: 3 columns of 2 words.
  r.data()[list_disp::columns] = 3;
  r.data()[list_disp::units] = 2;
  EXPECT_EQ(ListCellText(&r, 0, 0), std::string("\x01\x02\x01\x01"));
  EXPECT_EQ(ListCellText(&r, 1, 0), "E");  // row 1 starts 6 words on, ends at the NUL
  // A cell past the end of the variable memory is empty.
  Put(r, display::varAddress, 0xFFFF);
  EXPECT_EQ(ListCellText(&r, 0, 0), "");
}

TEST_F(DataRenderersTest, ListGridLinesNormalTurnedAndOff) {
  Stage(0);
  constexpr uint16_t kGrid = 0x07FF;
  EmuRecord r;
  MakeRecord(r, kListDisp, 0, 0, 0, 0);
  uint8_t* d = r.data();
  d[list_disp::columns] = 3;   // columns
  d[list_disp::rows] = 2;   // rows
  d[list_disp::units] = 4;   // 4 words a column
  d[list_disp::charWidth] = 8;   // dots x
  d[list_disp::charHeight] = 14;  // dots y: row pitch 16
  Put(r, list_disp::area, 20);
  Put(r, list_disp::area + 2, 30);
  Put(r, list_disp::area + 4, 0);
  Put(r, list_disp::area + 6, 200);
  Put(r, list_disp::frameColor, kGrid);
  Paint(0, 0, kW, kH, 0);
  Posted();
  DataListDisp(&r, 0);
  // Vertical lines at 20 + 0, 32, 64, 96 down to 30 + 2 * 16; horizontal lines at 30, 46, 62.
  for (int x : {20, 52, 84, 116}) EXPECT_EQ(Screen(x, 50), kGrid) << x;
  for (int y : {30, 46, 62}) EXPECT_EQ(Screen(70, y), kGrid) << y;
  EXPECT_EQ(Screen(70, 40), 0);
  EXPECT_EQ(Screen(52, 70), 0);
  EXPECT_EQ(Screen(117, 46), 0);
  EXPECT_EQ(Posted(), (Box4{20, 30, 116, 200}));

  // Turned: rows stacked leftwards from the right edge 300.
  Put(r, list_disp::area + 4, 300);
  SetPanelConfigByte(1, 0x80);
  Paint(0, 0, kW, kH, 0);
  DataListDisp(&r, 0);
  for (int x : {300, 284, 268}) EXPECT_EQ(Screen(x, 150), kGrid) << x;
  for (int y : {62, 94, 126}) EXPECT_EQ(Screen(280, y), kGrid) << y;
  EXPECT_EQ(Screen(260, 62), 0);
  SetPanelConfigByte(1, 0);

  // No grid: nothing drawn, the region still posted.
  d[list_disp::encoding] = 0x20;
  Paint(0, 0, kW, kH, 0);
  Posted();
  DataListDisp(&r, 0);
  EXPECT_TRUE(Solid(0, 0, kW, kH, 0));
  EXPECT_EQ(Posted(), (Box4{20, 30, 300, 200}));
}

TEST_F(DataRenderersTest, NewListDrawsNothingVisible) {
  Stage(0);
  EmuRecord r;
  MakeRecord(r, kListDisp, 0, 0, 0, 0);
  Paint(0, 0, kW, kH, 0x1111);
  DataListDisp(&r, 0);
  EXPECT_TRUE(Solid(0, 0, kW, kH, 0x1111));
}

TEST_F(DataRenderersTest, ListDrawsItsCellTexts) {
  Stage(0);
  StageFont0("ABCDEFGH", 0xC0);  // every letter inks two columns
  EmuRecord r;
  MakeRecord(r, kListDisp, 0, 0, 0, 0);
  uint8_t* d = r.data();
  Put(r, display::varAddress, 0x1000);
  d[list_disp::columns] = 3;   // columns
  d[list_disp::rows] = 3;   // rows
  d[list_disp::units] = 2;   // 2 words (4 characters) a column
  d[list_disp::charWidth] = 16;  // a word is 16 pixels wide
  d[list_disp::charHeight] = 16;  // glyphs 16 high, row pitch 18
  d[list_disp::firstColumnShown] = 1;   // first column shown
  d[list_disp::firstRowShown] = 1;   // first row shown
  Put(r, list_disp::area, 20);
  Put(r, list_disp::area + 2, 30);
  Put(r, list_disp::area + 4, 0);
  Put(r, list_disp::area + 6, 200);
  Put(r, list_disp::frameColor, 0x07FF);
  Put(r, list_disp::textColor, 0xF800);
  // Rows of 6 words: row 0 "A", "", "B" (the empty cell ends the row), row 1 "C", "D", "E", row 2
  // "F", "G", "H".
  const char* cells[3][3] = {{"A", "", "B"}, {"C", "D", "E"}, {"F", "G", "H"}};
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c) {
      char cell[4] = {};
      std::strncpy(cell, cells[row][c], 3);
      WriteVarBytes(uint16_t(0x1000 + row * 6 + c * 2), cell, 4);
    }
  auto inkIn = [](int x, int y) {  // red pixels in the cell whose top-left line corner is (x, y)
    int n = 0;
    for (int j = y + 1; j < y + 18; ++j)
      for (int i = x + 1; i < x + 32; ++i) n += Screen(i, j) == 0xF800;
    return n;
  };
  DataListDisp(&r, 0);
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(inkIn(20 + c * 32, 30 + row * 18), row == 0 && c > 0 ? 0 : 2 * 16) << row << "," << c;
  EXPECT_EQ(Screen(20, 40), 0x07FF);  // the grid is drawn over the cells

  // The first row shown is row 1; data row 0 and column 0 hidden by their flags.
  d[list_disp::firstRow] = 1;
  d[list_disp::firstColumnShown] = 0;
  ShowPage(0, 0);
  DataListDisp(&r, 0);
  EXPECT_EQ(inkIn(20, 30), 0);       // row 1, column 0 hidden
  EXPECT_EQ(inkIn(52, 30), 2 * 16);  // row 1, column 1 "D"
  EXPECT_EQ(inkIn(52, 48), 2 * 16);  // row 2, column 1 "G"
  EXPECT_EQ(inkIn(52, 66), 0);       // no third row
  // Encodings without fonts draw no text; the grid stays.
  d[list_disp::encoding] = 3;
  WriteVarBytes(0x1000 + 6 + 2, "\xB0\xA1", 2);
  ShowPage(0, 0);
  DataListDisp(&r, 0);
  EXPECT_EQ(inkIn(52, 30), 0);
  EXPECT_EQ(inkIn(84, 30), 2 * 16);  // "E" is 8-bit text: font 0

  // Turned: the rows stand leftwards from ListRight 300, the columns run down from ListTop, and
  // each text runs down its cell.
  d[list_disp::firstRow] = 0;
  d[list_disp::encoding] = 0;
  d[list_disp::firstColumnShown] = 1;
  WriteVarBytes(0x1000 + 6 + 2, "D", 2);
  Put(r, list_disp::area + 4, 300);
  SetPanelConfigByte(1, 0x80);
  ShowPage(0, 0);
  DataListDisp(&r, 0);
  auto inkTurned = [](int row, int c) {
    int n = 0;
    for (int j = 30 + c * 32 + 1; j < 30 + (c + 1) * 32; ++j)
      for (int i = 300 - (row + 1) * 18 + 1; i < 300 - row * 18; ++i) n += Screen(i, j) == 0xF800;
    return n;
  };
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(inkTurned(row, c), row == 0 && c > 0 ? 0 : 2 * 16) << row << "," << c;
  // The glyph's two inked columns lie across the screen now: two rows of 16 ink pixels.
  int longest = 0;
  for (int j = 31; j < 62; ++j) {
    int n = 0;
    for (int i = 265; i < 282; ++i) n += Screen(i, j) == 0xF800;
    longest = std::max(longest, n);
  }
  EXPECT_EQ(longest, 16);
  SetPanelConfigByte(1, 0);
}

// ---- file list ----

TEST_F(DataRenderersTest, FileListReportsCountAndHighlightsTheLine) {
  Stage(0);
  StageSongs({"1a.mp3", "2b.mp3", "3c.mp3", "4d.txt"});
  ASSERT_EQ(SongList().size(), 3u);

  constexpr uint16_t kPaint = 0x1234;
  EmuRecord r;
  MakeFileList(&r, 5, 10);
  WriteVarInt16(0x21, 7);  // offset past the list: lines still drawn
  WriteVarInt16(0x22, 1);
  WriteVarInt16(0x23, 99);
  Paint(0, 0, kW, kH, kPaint);
  Posted();
  Mp3Disp(&r, 0);
  EXPECT_EQ(ReadVarInt16(0x20), 3);
  EXPECT_EQ(tarn::GetU16(r.data(), mp3_disp::totalRowsAddress), 3);
  EXPECT_EQ(ReadVarInt16(0x23), 0);
  EXPECT_TRUE(ShowsBack(10, 100, 190, 10));
  EXPECT_TRUE(Solid(10, 110, 190, 10, 0x001F));
  EXPECT_TRUE(ShowsBack(10, 120, 190, 10));
  EXPECT_TRUE(Solid(10, 130, 190, 70, kPaint));
  EXPECT_EQ(Posted(), (Box4{10, 100, 200, 200}));

  // The memory card has no list: nothing drawn, no variable written.
  Put(r, mp3_disp::listedItems, 2);
  WriteVarInt16(0x20, 0);
  Paint(0, 0, kW, kH, kPaint);
  Mp3Disp(&r, 0);
  EXPECT_EQ(ReadVarInt16(0x20), 0);
  EXPECT_TRUE(Solid(0, 0, kW, kH, kPaint));
  EXPECT_EQ(Posted(), (Box4{10, 100, 200, 200}));
}

TEST_F(DataRenderersTest, FileListLinesShowTheNames) {
  Stage(0);
  StageFont0("0123456789abcdmp.", 0x80);  // each character inks one column
  StageSongs({"1a.mp3", "2bb.mp3", "3ccc.mp3"});
  ASSERT_EQ(SongList().size(), 3u);
  EmuRecord r;
  MakeFileList(&r, 3, 20);
  Put(r, mp3_disp::color, 0xF800);
  WriteVarInt16(0x21, 1);  // from the second file on
  WriteVarInt16(0x22, 0);
  Mp3Disp(&r, 0);
  auto ink = [](int top) {
    int n = 0;
    for (int y = top; y < top + 20; ++y)
      for (int x = 10; x < 200; ++x) n += Screen(x, y) == 0xF800;
    return n;
  };
  EXPECT_EQ(ink(100), 7 * 16);  // "2bb.mp3" on the highlight bar
  EXPECT_EQ(Screen(199, 119), 0x001F);
  EXPECT_EQ(ink(120), 8 * 16);  // "3ccc.mp3"
  EXPECT_EQ(ink(140), 0);       // past the list: an empty line
  EXPECT_TRUE(ShowsBack(10, 140, 190, 20));
}

// ---- rectangles reaching off the screen ----

// A curve whose rectangle starts left of the screen places its segments from its own left edge:
// the visible half shows the newest samples.
TEST_F(DataRenderersTest, CurveLeftOfTheScreenKeepsItsPlace) {
  Stage(0);
  EmuRecord r;
  MakeCurve(&r, 0xF800, 0x100);
  Put(r, place::x1, -100);
  Put(r, place::x2, 100);
  r.data()[curve::channel] = 1;
  r.data()[curve::interval] = 1;
  std::vector<uint16_t> samples(200, 100);
  for (int i = 100; i < 200; ++i) samples[size_t(i)] = 110;  // the newest 100: y 110
  SendCurve(0x01, samples);
  Paint(0, 0, kW, kH, 0);
  Posted();
  CurveDisp(&r, 0);
  for (int x = 3; x <= 100; ++x) ASSERT_EQ(Screen(x, 110), 0xF800) << x;
  EXPECT_EQ(Screen(50, 120), Back(50, 120));
  EXPECT_EQ(Screen(102, 110), 0);
  EXPECT_EQ(Posted(), (Box4{0, 10, 101, 231}));
}

// A file list reaching above the screen draws its lines from the screen's top.
TEST_F(DataRenderersTest, FileListAboveTheScreenIsCutAtItsTop) {
  Stage(0);
  StageSongs({"1a.mp3", "2b.mp3"});
  EmuRecord r;
  MakeFileList(&r, 2, 20);
  Put(r, place::y1, -50);
  Put(r, place::y2, 40);
  WriteVarInt16(0x21, 0);
  WriteVarInt16(0x22, 1);
  Mp3Disp(&r, 0);
  EXPECT_TRUE(Solid(10, 20, 190, 20, 0x001F));  // the second line, highlighted
  EXPECT_EQ(Posted(), (Box4{10, 0, 200, 40}));
}

}  // namespace

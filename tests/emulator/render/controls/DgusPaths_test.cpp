// The renderers' paths of a DGUS import: rectangles made from a text's place and cell count, and
// the double-byte code range chosen by the text size.
#include <gtest/gtest.h>

#include <cstring>

#include "emulator/project/ProjectLoader.h"
#include "emulator/state/VarMemory.h"
#include "emulator/render/controls/DataRenderers.h"
#include "emulator/render/controls/GraphicsRender.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/controls/TextRenderers.h"
#include "emulator/render/draw/Fonts.h"
#include "tests/emulator/render/RenderFixture.h"
#include "tests/support/RecordLayout.h"

namespace {

using namespace rfix;
using namespace layout;

class DgusPathsTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    Stage(0);
    StageFont0("0123456789ABCDEF-:.");
    SetDgus(true);
    Posted();
  }
  void TearDown() override {
    SetRollScrollPosition(0);
    ResetLayout();
    RenderFixture::TearDown();
  }
  static void SetDgus(bool on) { tarn::PutU32(g_ProjectRoot->record.r252, 0, on ? 1 : 0); }
  static Box4 Head(const EmuRecord& r) {
    const uint8_t* d = r.bytes.data();
    return {int16_t(tarn::GetU16(d, place::x1)), int16_t(tarn::GetU16(d, place::y1)), int16_t(tarn::GetU16(d, place::x2)),
            int16_t(tarn::GetU16(d, place::y2))};
  }
  // The start of the double-byte layout as the fonts start out.
  static void ResetLayout() { g_DoubleByteLayout = {65, 65, 94, 0}; }
  EmuRecord rec_;
};

// Left = PosX, Top = PosY, Right = PosX + size x cells, Bottom = PosY + 2 x size, kept on the
// 480 x 272 screen.
TEST_F(DgusPathsTest, ValueDisplayRectangleFromItsPlaceAndCells) {
  struct Case {
    const char* name;
    int x, y, size, intDigits, decDigits;
    Box4 want;
  } cases[] = {
      // -0.5: three integer digits, a point and a decimal, the sign: 6 cells of 8.
      {"ordinary", 20, 30, 8, 3, 1, {20, 30, 68, 46}},
      {"past the right and bottom edges", 400, 200, 40, 3, 1, {400, 200, 480, 272}},
      // 255 integer digits of 255 pixels run past 16 bits: still the screen's edge.
      {"past 16 bits", 100, 10, 255, 255, 0, {100, 10, 480, 272}},
      {"placed past the screen", 0xFFF0, 0xFFF0, 8, 3, 1, {480, 272, 480, 272}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeRecord(rec_, kValueDisp, 0, 0, 0, 0);
    Put(rec_, display::varAddress, 0x40);
    Put(rec_, value_disp::x, c.x);
    Put(rec_, value_disp::y, c.y);
    Put(rec_, value_disp::color, 0xF800);
    rec_.data()[value_disp::fontSize] = uint8_t(c.size);
    rec_.data()[value_disp::intDigits] = uint8_t(c.intDigits);
    rec_.data()[value_disp::decDigits] = uint8_t(c.decDigits);
    WriteVarInt16(0x40, c.decDigits != 0 ? -5 : 5);
    ValueDisp(&rec_, kDispPoll);
    EXPECT_EQ(Head(rec_), c.want);
    const bool shown = c.want[2] > c.want[0] && c.want[3] > c.want[1];
    EXPECT_EQ(Posted(), shown ? c.want : (Box4{0, 0, 0, 0}));
  }
  // The ordinary text is drawn in its rectangle.
  MakeRecord(rec_, kValueDisp, 0, 0, 0, 0);
  Put(rec_, display::varAddress, 0x40);
  Put(rec_, value_disp::x, 20);
  Put(rec_, value_disp::y, 30);
  Put(rec_, value_disp::color, 0xF800);
  rec_.data()[value_disp::fontSize] = 8;  // the staged font's 8 x 16 glyphs
  rec_.data()[value_disp::intDigits] = 3;
  WriteVarInt16(0x40, 7);
  ValueDisp(&rec_, kDispPoll);
  EXPECT_EQ(Head(rec_), (Box4{20, 30, 44, 46}));
  int ink = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (Screen(x, y) == 0xF800) {
        ++ink;
        EXPECT_TRUE(x >= 20 && x < 44 && y >= 30 && y < 46) << x << "," << y;
      }
  EXPECT_GT(ink, 0);
}

// Left = PosX, Top = PosY, Right = PosX + text length x size, Bottom = PosY + 2 x size, on the screen;
// the region is the part of the text's cells on the screen.
TEST_F(DgusPathsTest, HexDisplayRectangleFromItsPlaceAndText) {
  struct Case {
    const char* name;
    int x, y, size;
    Box4 want;
  } cases[] = {
      {"ordinary: 12-AB:0F, 8 cells", 100, 20, 8, {100, 20, 164, 36}},
      {"past the right and bottom edges", 400, 200, 40, {400, 200, 480, 272}},
      {"placed past the screen", 30000, 20, 8, {480, 20, 480, 36}},
  };
  const uint8_t bytes[4] = {0x12, 0xAB, 0x0F, 0};
  WriteVarBytes(0x50, bytes, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeRecord(rec_, kHexDisp, 0, 0, 0, 0);
    Put(rec_, display::varAddress, 0x50);
    Put(rec_, hex_display::x, c.x);
    Put(rec_, hex_display::y, c.y);
    Put(rec_, hex_display::color, 0xF800);
    rec_.data()[hex_display::byteCount] = 3;
    rec_.data()[hex_display::fontSize] = uint8_t(c.size);
    std::memcpy(rec_.data() + hex_display::coding, "-:", 3);
    HexDisp(&rec_, 0);
    EXPECT_EQ(Head(rec_), c.want);
    const bool shown = c.want[2] > c.want[0] && c.want[3] > c.want[1];
    EXPECT_EQ(Posted(), shown ? c.want : (Box4{0, 0, 0, 0}));
  }
}

// Sizes up to 32 start the double-byte codes at 0xA1A1, 33 to 48 at 0xB0A1; larger sizes, and an
// own project, leave the layout as it was.
struct RangeCase {
  int size;
  bool dgus;
  int lead;
};
const RangeCase kRanges[] = {{16, true, 0xA1}, {32, true, 0xA1}, {33, true, 0xB0},
                             {48, true, 0xB0}, {60, true, 65},   {16, false, 65}};

TEST_F(DgusPathsTest, ScrollingTextPicksTheCodeRangeBySize) {
  for (const RangeCase& c : kRanges) {
    SCOPED_TRACE(testing::Message() << c.size << (c.dgus ? " dgus" : " own"));
    SetDgus(c.dgus);
    ResetLayout();
    MakeRecord(rec_, kRollDisp, 100, 50, 300, 66);
    Put(rec_, display::varAddress, 0x40);
    rec_.data()[roll_disp::charHeight] = uint8_t(c.size);
    WriteVarBytes(0x40, "AB", 3);
    RollDisp(&rec_, 0);
    EXPECT_EQ(g_DoubleByteLayout.leadBase, c.lead);
    EXPECT_EQ(g_DoubleByteLayout.trailBase, c.lead == 65 ? 65 : 0xA1);
  }
}

// Command 12's size: the box height for a double-byte font (10 and above), half of it for others.
TEST_F(DgusPathsTest, GraphicsTextPicksTheCodeRangeBySize) {
  MakeRecord(rec_, kBaseGraphic, 0, 0, 200, 200);
  Put(rec_, display::varAddress, 0x100);
  for (const RangeCase& c : kRanges)
    for (int font : {1, 10}) {
      SCOPED_TRACE(testing::Message() << c.size << (c.dgus ? " dgus" : " own") << " font " << font);
      SetDgus(c.dgus);
      ResetLayout();
      const int height = font >= 10 ? c.size : 2 * c.size;
      const int block[] = {0x000C, 1, font, 10, 10, 0xF800, 40 << 8 | height, 0x4142};
      for (int i = 0; i < 8; ++i) WriteVarInt16(uint16_t(0x100 + i), int16_t(block[i]));
      BaseGraphicDisp(&rec_, 0);
      EXPECT_EQ(g_DoubleByteLayout.leadBase, c.lead);
    }
}

// A list sets the range from its double-byte font number for each cell it draws.
TEST_F(DgusPathsTest, ListPicksTheCodeRangeByItsFontNumber) {
  for (const RangeCase& c : kRanges) {
    SCOPED_TRACE(testing::Message() << c.size << (c.dgus ? " dgus" : " own"));
    SetDgus(c.dgus);
    ResetLayout();
    MakeRecord(rec_, kListDisp, 0, 0, 0, 0);
    uint8_t* d = rec_.data();
    Put(rec_, display::varAddress, 0x1000);
    d[list_disp::columns] = 1;
    d[list_disp::rows] = 1;
    d[list_disp::units] = 2;
    d[list_disp::charWidth] = 16;
    d[list_disp::charHeight] = 16;
    d[list_disp::font1] = uint8_t(c.size);
    d[list_disp::firstColumnShown] = 1;
    d[list_disp::firstRowShown] = 1;
    Put(rec_, list_disp::area, 20);
    Put(rec_, list_disp::area + 2, 30);
    Put(rec_, list_disp::area + 4, 200);
    Put(rec_, list_disp::area + 6, 200);
    WriteVarBytes(0x1000, "AB\0", 4);
    DataListDisp(&rec_, 0);
    EXPECT_EQ(g_DoubleByteLayout.leadBase, c.lead);
  }
}

}  // namespace

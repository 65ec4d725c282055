/*
 * Draws a slider record with SliderBlockDisp and checks the resulting pixels, the rectangle
 * reported through Posted() and, where nothing is drawn, the console text. One record, built in
 * SetUp and adjusted by the tests, links the value range 0..100 to screen positions 10..210 and
 * reads its value from variable word 0x60. A check therefore writes the variable, draws, then
 * looks at the screen. Old pixels painted beforehand show which part of the strip the draw
 * restores to the page background.
 */
#include "emulator/render/controls/SliderRender.h"

#include "emulator/state/PanelConfig.h"
#include "emulator/state/VarMemory.h"
#include "tests/emulator/render/RenderFixture.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using namespace rfix;
using namespace layout;

constexpr int kThumb = 2, kBar = 5;  // icons of the staged library (6 pixels wide)

class SliderRenderTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    Stage(8);
    MakeRecord(rec_, kSliderBlock, 10, 50, 210, 60);
    Put(rec_, display::varAddress, 0x60);
    Put(rec_, slider_block::startValue, 0);
    Put(rec_, slider_block::endValue, 100);
    Put(rec_, slider_block::startPos, 10);
    Put(rec_, slider_block::endPos, 210);
    Put(rec_, slider_block::sliderIcon, kThumb);
    Put(rec_, slider_block::crossPos, 50);
    rec_.bytes[slider_block::displayMode] = 1;
    rec_.bytes[slider_block::progressIcon] = kBar;
  }
  // The panel flags live outside the fixture, so the rotate bit is cleared here to keep a turned
  // case from reaching later tests.
  void TearDown() override {
    SetPanelConfigByte(kCfgSysFlags, 0);
    RenderFixture::TearDown();
  }
  // x of the thumb on row `y` (its leftmost pixel of the thumb's colour), -1 when none.
  static int ThumbX(int y) {
    for (int x = 0; x < kW; ++x)
      if (Screen(x, y) == IconColour(kThumb)) return x;
    return -1;
  }
  // GoogleTest builds a new fixture for each test, so edits to the record last for one test but
  // carry over between the cases of a loop.
  EmuRecord rec_;
};

// The unturned position is start + (value - min) * span / (max - min) - offset: 50 of 0..100 gives
// 10 + 100 = 110, and an offset of 4 makes it 106. Values outside the range are clamped to its
// ends.
TEST_F(SliderRenderTest, HorizontalThumbPosition) {
  struct Case {
    const char* name;
    int minValue, maxValue, type, word, offset;
    bool turned;
    int x;
  } cases[] = {
      {"half way", 0, 100, 0, 50, 0, false, 110},
      {"half way less the offset", 0, 100, 0, 50, 4, false, 106},
      {"above the maximum sits at the end", 0, 100, 0, 150, 0, false, 210},
      {"below the minimum sits at the start", 20, 100, 0, 0, 0, false, 10},
      {"turned screen runs right to left", 0, 100, 0, 50, 0, true, 210 - 100 - 6},
      {"turned screen at the minimum", 0, 100, 0, 0, 0, true, 210 - 6},
      {"high byte", 0, 255, 1, 0xFF00, 0, false, 210},
      {"low byte", 0, 255, 2, 0x00FF, 0, false, 210},
      {"other value type reads 0", 0, 100, 3, 100, 0, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowPage(0, 0);
    Paint(0, 50, kW, 53, 0x1234);  // an older thumb anywhere on the strip
    // Called only to discard what was reported so far, so that the check below sees this draw
    // alone.
    Posted();
    Put(rec_, slider_block::startValue, c.minValue);
    Put(rec_, slider_block::endValue, c.maxValue);
    rec_.bytes[slider_block::iconOffset] = uint8_t(c.offset);
    rec_.bytes[slider_block::varPart] = uint8_t(c.type);
    SetPanelConfigByte(kCfgSysFlags, c.turned ? kCfgRotateBit : 0);
    WriteVarInt16(0x60, c.word);
    SliderBlockDisp(&rec_, 0);
    EXPECT_EQ(ThumbX(51), c.x);
    // The strip from start - offset, span + thumb width wide, is restored.
    const int from = 10 - c.offset;
    EXPECT_EQ(Screen(from - 1, 51), 0x1234);
    EXPECT_EQ(Screen(from + 206, 51), 0x1234);
    EXPECT_TRUE(ShowsBack(from, 51, c.x - from, 1));
    // The reported box is the whole travel widened by one thumb width at both ends, whatever the
    // value or offset; with offset 4 the restored columns 6..211 still lie inside 4..215.
    EXPECT_EQ(Posted(), (Box4{10 - 6, 50, 210 + 6, 53}));
  }
}

TEST_F(SliderRenderTest, VerticalScaleAndBar) {
  // Vertical from 20 to 220 at x 30: the thumb moves down; the restore covers rows 20..219.
  rec_.bytes[slider_block::scaleMode] = 1;
  Put(rec_, slider_block::startPos, 20);
  Put(rec_, slider_block::endPos, 220);
  Put(rec_, slider_block::crossPos, 30);
  WriteVarInt16(0x60, 100);
  SliderBlockDisp(&rec_, 0);
  EXPECT_EQ(Screen(30, 220), IconColour(kThumb));
  Posted();
  // 25 of 100 over a span of 200 puts the thumb at 20 + 50 = 70.
  WriteVarInt16(0x60, 25);
  SliderBlockDisp(&rec_, 0);
  EXPECT_EQ(Screen(30, 70), IconColour(kThumb));
  EXPECT_EQ(Screen(30, 220), IconColour(kThumb));  // below the restored rows
  // The bottom edge is the end position plus the thumb height, 220 + 3, although the thumb now
  // sits at row 70.
  EXPECT_EQ(Posted(), (Box4{30, 20, 36, 223}));

  // Horizontal with the bar: its last pos - start columns from the start; no strip restore.
  rec_.bytes[slider_block::scaleMode] = 0;
  Put(rec_, slider_block::startPos, 10);
  Put(rec_, slider_block::endPos, 210);
  Put(rec_, slider_block::crossPos, 50);
  rec_.bytes[slider_block::progressBar] = 1;
  // With the thumb hidden, the columns after the bar can be compared with the plain background.
  rec_.bytes[slider_block::sliderHidden] = 1;
  // Each value step is two pixels here, so value 2 gives position 14 and a bar of 14 - 10 = 4
  // columns.
  struct Case {
    int value, barColumns;
  } cases[] = {{2, 4}, {0, 0}, {1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ShowPage(0, 0);
    WriteVarInt16(0x60, c.value);
    SliderBlockDisp(&rec_, 0);
    EXPECT_TRUE(Solid(10, 50, c.barColumns, kIconHeight, IconColour(kBar)));
    EXPECT_TRUE(ShowsBack(10 + c.barColumns, 50, 10, kIconHeight));
  }
}

TEST_F(SliderRenderTest, NothingDrawn) {
  struct Case {
    const char* name;
    int thumb, maxValue;
    const char* out;
  } cases[] = {{"missing thumb", 40, 100, "open image fial 0, 40\n"}, {"equal limits", kThumb, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(rec_, slider_block::sliderIcon, c.thumb);
    // A maximum of 0 equals the minimum set in SetUp, leaving no range to scale over; that case
    // draws and prints nothing.
    Put(rec_, slider_block::endValue, c.maxValue);
    Paint(0, 50, kW, 53, 0x1234);
    Posted();
    ConsoleCapture console;
    SliderBlockDisp(&rec_, 0);
    EXPECT_EQ(console.Text(), c.out);
    EXPECT_TRUE(Solid(0, 50, kW, 3, 0x1234));
    EXPECT_EQ(Posted(), (Box4{0, 0, 0, 0}));
  }
}

}  // namespace

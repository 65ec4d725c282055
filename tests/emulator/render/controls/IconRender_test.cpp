/*
 * Exercises the icon controls by building control records, writing variables and calling each
 * control's draw function directly, then reading back screen pixels and the screen region the draw
 * reported. Records, variable memory and the screen keep their contents between calls, so many
 * checks depend on the order of the draws before them. A marker colour painted beforehand tells a
 * draw that was skipped from one that happened. The last test instead loads a project and lets a
 * page show and the control dispatcher do the drawing.
 */
#include "emulator/render/controls/IconRender.h"

#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/controls/RendererTable.h"
#include "tests/emulator/render/RenderFixture.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using namespace rfix;
using namespace layout;

class IconRenderTest : public RenderFixture {
 protected:
  // VAR_ICON at (100, 50) of variable 0x20, library 0, drawn with its background.
  void VarIcon(int minValue, int maxValue, int minIcon, int maxIcon) {
    // The 40 x 30 rectangle limits only the page picture mode; in icon mode the drawn area takes
    // its size from the icon.
    MakeRecord(rec_, kVarIcon, 100, 50, 140, 80);
    Put(rec_, display::varAddress, 0x20);
    Put(rec_, var_icon::x, 100);
    Put(rec_, var_icon::y, 50);
    Put(rec_, var_icon::minimum, minValue);
    Put(rec_, var_icon::maximum, maxValue);
    Put(rec_, var_icon::iconAtMinimum, minIcon);
    Put(rec_, var_icon::iconAtMaximum, maxIcon);
    rec_.bytes[var_icon::displayMode] = 1;
    // As a signed byte 255 reads as -1, which matches no value these tests write, so the first
    // draw is not skipped as unchanged.
    rec_.bytes[var_icon::lastValue] = 255;
  }
  // Carries the last value and the hold flag from one draw to the next.
  EmuRecord rec_;
};

TEST_F(IconRenderTest, VariableIconFollowsTheValue) {
  Stage(31);
  struct Case {
    const char* name;
    int minValue, maxValue, minIcon, maxIcon, value;
    // The icon is minIcon + (value - minValue) * step, where step is the integer quotient of the
    // icon range and the value range. For 0..10 on 20..30 the step is 1 and value 4 gives 24; for
    // 0..100 on 0..10 the step is 0, so 57 stays on icon 0. Value 8 on 25..35 gives 33, past the
    // 31 staged icons.
    int icon;  // -1: the area shows the background
  } cases[] = {
      {"value 4 of 0..10 on icons 20..30", 0, 10, 20, 30, 4, 24},
      {"lowest value", 0, 10, 20, 30, 0, 20},
      {"highest value", 0, 10, 20, 30, 10, 30},
      {"above the range", 0, 10, 20, 30, 11, -1},
      {"below the range", 5, 10, 20, 30, 4, -1},
      {"icon range smaller than value range: step 0", 0, 100, 0, 10, 57, 0},
      {"icon past the library", 0, 10, 25, 35, 8, -1},
      {"equal limits", 7, 7, 3, 9, 7, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilding the record for each case drops the last value left by the case before, which
    // could otherwise suppress the draw.
    VarIcon(c.minValue, c.maxValue, c.minIcon, c.maxIcon);
    // Something drawn before must be replaced or cleared.
    Paint(100, 50, 110, 60, 0xABCD);
    // Discards the regions reported so far, so the later check sees this draw alone.
    Posted();
    WriteVarInt16(0x20, c.value);
    VarIconDisp(&rec_, kDispRefresh);
    if (c.icon >= 0) {
      EXPECT_TRUE(Solid(100, 50, IconWidth(c.icon), kIconHeight, IconColour(c.icon)));
      EXPECT_EQ(Posted(), (Box4{100, 50, uint16_t(100 + IconWidth(c.icon)), 50 + kIconHeight}));
    } else {
      // The size of the first icon of the range that exists is cleared.
      int w = 0;
      for (int k = c.minIcon; k < c.maxIcon && w == 0; ++k) w = k < 31 ? IconWidth(k) : 0;
      EXPECT_TRUE(ShowsBack(100, 50, w, kIconHeight));
      // The pixel just right of the cleared width keeps the marker, so no more than that width was
      // cleared.
      EXPECT_EQ(Screen(100 + w, 50), 0xABCD);
    }
  }
}

TEST_F(IconRenderTest, VariableIconRedrawsOnChangeAndHolds) {
  Stage(31);
  // Only 31 icons are staged, so values 100 and 200 select missing icons and a redraw shows up as
  // the marker being cleared.
  VarIcon(0, 300, 0, 300);  // step 1
  struct Case {
    const char* name;
    int value;
    bool redrawnOnRepeat;
  } cases[] = {{"value 100 is recognised as unchanged", 100, false},
               {"value 200 does not fit the signed byte", 200, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rec_.bytes[var_icon::lastValue] = 255;
    WriteVarInt16(0x20, c.value);
    VarIconDisp(&rec_, kDispRefresh);
    Paint(100, 50, 101, 51, 0xABCD);
    VarIconDisp(&rec_, kDispRefresh);
    EXPECT_EQ(Screen(100, 50) != 0xABCD, c.redrawnOnRepeat);
    // A page show forces the draw.
    g_PageRedraw = 1;
    VarIconDisp(&rec_, kDispRefresh);
    g_PageRedraw = 0;
    EXPECT_NE(Screen(100, 50), 0xABCD);
  }
  // Draw-once: drawn, then kept until the hold flag is reset.
  WriteVarInt16(0x20, 5);
  VarIconDisp(&rec_, kDispHold);
  EXPECT_EQ(Screen(100, 50), IconColour(5));
  EXPECT_EQ(rec_.bytes[var_icon::hold], 1);
  WriteVarInt16(0x20, 6);
  // The value has changed to 6, but the hold flag set by the previous call keeps icon 5 on screen.
  VarIconDisp(&rec_, kDispRefresh);
  EXPECT_EQ(Screen(100, 50), IconColour(5));
  ResetDispState(&rec_);
  VarIconDisp(&rec_, kDispRefresh);
  EXPECT_EQ(Screen(100, 50), IconColour(6));
}

TEST_F(IconRenderTest, VariableIconInPagePictureMode) {
  Stage(1, 6);
  // Values 1..2 on pages 3..5 give a step of 2, so value 2 selects page 3 + 1 * 2 = 5.
  VarIcon(1, 2, 3, 5);
  rec_.bytes[var_icon::pagePictures] = 1;
  const auto page5 = rtfix::Expected565(kW, kH, 5);
  auto page5At = [&](int x, int y) {
    const size_t i = (size_t(y) * kW + x) * 2;
    return uint16_t(page5[i] | page5[i + 1] << 8);
  };
  WriteVarInt16(0x20, 2);
  VarIconDisp(&rec_, kDispRefresh);
  for (int y = 50; y < 80; ++y)
    for (int x = 100; x < 140; ++x) ASSERT_EQ(Screen(x, y), page5At(x, y)) << x << "," << y;
  EXPECT_TRUE(ShowsBack(140, 50, 5, 30));  // only the control's rectangle
  Paint(100, 50, 140, 80, 0x1234);
  // Out of range in this mode leaves the screen untouched, whereas icon mode clears the area.
  WriteVarInt16(0x20, 7);
  VarIconDisp(&rec_, kDispRefresh);
  EXPECT_TRUE(Solid(100, 50, 40, 30, 0x1234));
}

TEST_F(IconRenderTest, MotionIconStepsThroughItsFrames) {
  Stage(13);
  EmuRecord r;
  MakeRecord(r, kPicMotion, 10, 10, 30, 30);
  Put(r, display::varAddress, 0x30);
  Put(r, pic_motion::x, 10);
  Put(r, pic_motion::y, 10);
  Put(r, pic_motion::stopValue, 0);
  Put(r, pic_motion::startValue, 1);
  Put(r, pic_motion::stopIcon, 5);
  Put(r, pic_motion::firstIcon, 10);  // frames 10..12
  Put(r, pic_motion::lastIcon, 12);
  r.bytes[pic_motion::displayMode] = 1;
  // Value 1 advances one frame per call and wraps from 12 to 10. Value 2 is neither the start nor
  // the stop value and leaves icon 5 showing. The stop does not rewind, so the next run goes on
  // with 11.
  struct Step {
    int value, icon;
  } steps[] = {{1, 10}, {1, 11}, {1, 12}, {1, 10}, {0, 5}, {2, 5}, {1, 11}};
  for (const Step& s : steps) {
    WriteVarInt16(0x30, s.value);
    PicMotionDisp(&r, kDispRefresh);
    EXPECT_EQ(Screen(10, 10), IconColour(s.icon)) << s.value;
  }
  // Reset on stop rewinds the animation.
  Put(r, pic_motion::restart, 1);
  WriteVarInt16(0x30, 0);
  PicMotionDisp(&r, kDispRefresh);
  WriteVarInt16(0x30, 1);
  PicMotionDisp(&r, kDispRefresh);
  // Without the rewind this call would show icon 12, the frame after 11.
  EXPECT_EQ(Screen(10, 10), IconColour(10));
  // Without its start icon nothing is drawn.
  Put(r, pic_motion::firstIcon, 40);
  Paint(10, 10, 11, 11, 0x4321);
  ConsoleCapture console;
  PicMotionDisp(&r, kDispRefresh);
  EXPECT_EQ(console.Text(), "open image fial 0, 40\n");
  EXPECT_EQ(Screen(10, 10), 0x4321);
}

TEST_F(IconRenderTest, BitIconDrawsSelectedBits) {
  Stage(8);
  EmuRecord r;
  MakeRecord(r, kBitIcon, 400, 100, 420, 120);
  Put(r, display::varAddress, 0x40);
  // Selects bits 0 and 2. Bit 2 takes the first position and bit 0 the next, 20 pixels on; the
  // unselected bit 1 takes no place.
  Put(r, bit_icon::bitMask, 0x0005);
  r.bytes[bit_icon::opaque] = 1;
  Put(r, bit_icon::icon0Start, 1);  // off 1..3
  Put(r, bit_icon::icon0End, 3);
  Put(r, bit_icon::icon1Start, 2);  // on 2..4
  Put(r, bit_icon::icon1End, 4);
  Put(r, bit_icon::x, 400);
  Put(r, bit_icon::y, 100);
  Put(r, bit_icon::moveInterval, 20);
  WriteVarInt16(0x40, 0x0004);
  struct Case {
    int mode;
    int first, second;  // icons at (400, 100) and (420, 100); -1 nothing
  } cases[] = {
      {0, 2, 1},   // bit 2 on, bit 0 off
      {1, -1, 1},  // on draws nothing
      {3, 2, -1},  // off draws nothing
      {4, 0, -1},  // animation counter starts at 0 each call
      {7, 0, 1},   // on animates 0, then off animates on from 1
      {8, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ShowPage(0, 0);
    Posted();
    r.bytes[bit_icon::mode] = uint8_t(c.mode);
    BitVarIconDisp(&r, kDispRefresh);
    EXPECT_EQ(Screen(400, 100), c.first < 0 ? Back(400, 100) : IconColour(c.first));
    EXPECT_EQ(Screen(420, 100), c.second < 0 ? Back(420, 100) : IconColour(c.second));
    // Extent w + 16 steps, cut at the screen's right edge.
    EXPECT_EQ(Posted(), (Box4{400, 100, kW - 1, 100 + kIconHeight}));
  }
  // Vertical move.
  ShowPage(0, 0);
  Posted();
  r.bytes[bit_icon::mode] = 0;
  r.bytes[bit_icon::moveMode] = 1;
  BitVarIconDisp(&r, kDispRefresh);
  EXPECT_EQ(Screen(400, 100), IconColour(2));
  EXPECT_EQ(Screen(400, 120), IconColour(1));
  EXPECT_EQ(Posted(), (Box4{400, 100, 400 + IconWidth(2), kH - 1}));
}

TEST_F(IconRenderTest, AnimatedIconArmsThePagePlayback) {
  // No icons are needed, as the control only sets the shared page playback state.
  Stage(0);
  EmuRecord r;
  MakeRecord(r, kAnimoIcon, 0, 0, 10, 10);
  Put(r, animo_icon::startPos, 3);
  Put(r, animo_icon::endPos, 6);
  Put(r, animo_icon::displayTime, 25);
  AnimoIconDisp(&r, kDispRefresh);
  EXPECT_EQ(g_PagePlay.active.load(), 1);
  EXPECT_EQ(g_PagePlay.first.load(), 3);
  EXPECT_EQ(g_PagePlay.current.load(), 3);
  EXPECT_EQ(g_PagePlay.last.load(), 6);
  EXPECT_EQ(g_PagePlay.ticksPerPage.load(), 25);
  // A run in progress keeps its page.
  g_PagePlay.current = 5;
  g_PagePlay.inRange = 1;
  AnimoIconDisp(&r, kDispRefresh);
  EXPECT_EQ(g_PagePlay.current.load(), 5);
  // The playback state is global, so it is reset before another test runs.
  PageDisplayReset();
}

TEST_F(IconRenderTest, StagedControlFollowsItsDescriptionBlock) {
  tarn::ProjectPage* page = AddPage();
  uint8_t* d = Add(page, 0x5A00, "icon", 100, 50, 140, 80)->bytes.data();
  // Places the control's description in variable memory from word 0x2000; word 0x2001 holds its x
  // position.
  tarn::PutU16(d, display::descriptionPointer, 0x2000);
  tarn::PutU16(d, display::varAddress, 0x20);
  tarn::PutU16(d, var_icon::x, 100);
  tarn::PutU16(d, var_icon::y, 50);
  tarn::PutU16(d, var_icon::maximum, 10);  // values 0..10 on icons 0..10
  tarn::PutU16(d, var_icon::iconAtMaximum, 10);
  d[var_icon::library] = 0;
  d[var_icon::displayMode] = 1;
  Load();
  StageLibrary(11);
  InstallDisplayRenderers();
  // Set before the page show, which draws the control and so needs both the value and the icon
  // library in place.
  WriteVarInt16(0x20, 3);
  ShowPage(0, 0);
  EXPECT_EQ(Screen(100, 50), IconColour(3));
  // The host moves the icon and changes the value.
  EXPECT_EQ(ReadVarUInt16(0x2001), 100);
  WriteVarInt16(0x2001, 200);
  WriteVarInt16(0x20, 4);
  // The draw takes x from the description block, so the icon moves to 200 without the record being
  // edited.
  DispControl(static_cast<EmuRecord*>(EmuGetPage(0)->displayList->data), kDispRefresh);
  EXPECT_EQ(Screen(200, 50), IconColour(4));
}

}  // namespace

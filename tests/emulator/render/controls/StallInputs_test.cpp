// The host inputs that once froze the runtime thread for seconds, drawn through the renderers:
// each draws exactly the pixels its values put on the screen.
#include "tests/emulator/render/StallInputs.h"

#include "emulator/core/PanelConfig.h"
#include "emulator/render/controls/DataRenderers.h"
#include "emulator/render/controls/GraphicsRender.h"
#include "tests/emulator/render/RenderFixture.h"

namespace {

using namespace rfix;

constexpr uint16_t kPaper = 0x0841;

class StallInputsTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    CurveChannelsReset();
    PanelConfigReset();
    Stage(0);
    Paint(0, 0, kW, kH, kPaper);
  }
  void TearDown() override {
    CurveChannelsReset();
    RenderFixture::TearDown();
  }
  // Every screen pixel: ink where `ink` says, the background where `back` says, else the paper.
  template <typename Ink, typename Back>
  static void ExpectScreen(Ink ink, Back back) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint16_t want = ink(x, y) ? stall::kInk : back(x, y) ? RenderFixture::Back(x, y) : kPaper;
        ASSERT_EQ(Screen(x, y), want) << x << "," << y;
      }
  }
  static bool In(int x, int y, int l, int t, int r, int b) { return x >= l && x <= r && y >= t && y <= b; }
  EmuRecord rec_;
};

TEST_F(StallInputsTest, ListGridOfFullBytes) {
  stall::ListGrid(&rec_, true, RectU16{10, 10, 470, 262});
  DataListDisp(&rec_, 0);
  // Rows 257 pixels apart and columns 65025 apart: the first line of each runs from the corner to
  // the clip's edges (the screen's, on the right); the first cell shows the background (its glyphs
  // of 127-pixel cells are in no font).
  ExpectScreen([](int x, int y) { return (y == 10 && x >= 11) || (x == 10 && y >= 11 && y <= 262); },
               [](int x, int y) { return In(x, y, 11, 11, kW - 1, 262); });
}

TEST_F(StallInputsTest, CurveOfFullScaleAndAlternatingSamples) {
  stall::CurveScale(&rec_, true, RectU16{10, 10, 210, 160});
  CurveDisp(&rec_, 0);
  // Every segment runs from far below the screen to far above it: a column of ink each, from the
  // top of the control to its bottom edge (both included).
  ExpectScreen([](int x, int y) { return In(x, y, 10, 10, 209, 160); },
               [](int x, int y) { return In(x, y, 210, 10, 210, 160); });
  // The same control with ordinary values swings between rows 14 and 156.
  stall::CurveScale(&rec_, false, RectU16{10, 10, 210, 160});
  CurveDisp(&rec_, 0);
  EXPECT_EQ(Screen(100, 12), Back(100, 12));
  EXPECT_EQ(Screen(100, 158), Back(100, 158));
  EXPECT_EQ(Screen(100, 85), stall::kInk);
}

TEST_F(StallInputsTest, GraphicLinesAcrossTheWholeCoordinateRange) {
  stall::GraphicLines(&rec_, true, RectU16{10, 10, 210, 160});
  BaseGraphicDisp(&rec_, 0);
  // Nearly level over the control: each line fills its start row from the left edge to the right
  // edge (included); the rows 10 .. 159 are all some line's start row.
  ExpectScreen([](int x, int y) { return In(x, y, 10, 10, 210, 159); }, [](int, int) { return false; });
}

TEST_F(StallInputsTest, GraphicCirclesOfTheLargestRadius) {
  stall::GraphicCircles(&rec_, true, RectU16{0, 0, 200, 150});
  BaseGraphicDisp(&rec_, 0);
  // The tops of the circles run along row 0 (a step's y stays at the radius for 255 steps).
  ExpectScreen([](int x, int y) { return y == 0 && x <= 200; }, [](int, int) { return false; });
}

TEST_F(StallInputsTest, GraphicArcsOfTheLargestRadius) {
  stall::GraphicArcs(&rec_, true, RectU16{0, 0, 200, 150});
  BaseGraphicDisp(&rec_, 0);
  // Nearly whole circles from the point right of the centre round to it: their tops along row 0,
  // the clip's right edge excluded, and never the point (0, 0) (an arc's unused entry).
  ExpectScreen([](int x, int y) { return y == 0 && x >= 1 && x < 200; }, [](int, int) { return false; });
}

}  // namespace

// The host inputs that once froze the runtime thread for seconds, drawn through the renderers:
// each draws exactly the pixels its values put on the screen.
#include "tests/emulator/render/StallInputs.h"

#include "emulator/render/controls/RendererTable.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/render/controls/DataRenderers.h"
#include "emulator/render/controls/GraphicsRender.h"
#include "tests/emulator/render/RenderFixture.h"
#include "tests/support/ConsoleCapture.h"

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
    InstallDisplayRenderers();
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
  DispControl(&rec_, kDispRefresh);  // loads the description block, then draws
  // Rows 257 pixels apart and columns 65025 apart: the first line of each runs from the corner to
  // the clip's edges (the screen's, on the right); the first cell shows the background (its glyphs
  // of 127-pixel cells are in no font).
  ExpectScreen([](int x, int y) { return (y == 10 && x >= 11) || (x == 10 && y >= 11 && y <= 262); },
               [](int x, int y) { return In(x, y, 11, 11, kW - 1, 262); });
}

TEST_F(StallInputsTest, CurveOfFullScaleAndAlternatingSamples) {
  stall::CurveScale(&rec_, true, RectU16{10, 10, 210, 160});
  DispControl(&rec_, kDispRefresh);
  // Every segment runs from far below the screen to far above it: a column of ink each, from the
  // top of the control to its bottom edge (both included).
  ExpectScreen([](int x, int y) { return In(x, y, 10, 10, 209, 160); },
               [](int x, int y) { return In(x, y, 210, 10, 210, 160); });
  // The same control with ordinary values swings between rows 14 and 156.
  stall::CurveScale(&rec_, false, RectU16{10, 10, 210, 160});
  DispControl(&rec_, kDispRefresh);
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

// Blocks as large as variable memory holds whose every item covers the whole 480 x 272 screen: a
// block writes at most four screens of pixels (522,240), the item that reaches that is drawn
// whole, and the rest is skipped with one console line. The same control with one item over its
// box draws it without a word.
TEST_F(StallInputsTest, ScreenCoveringBlocksStopAtTheWorkBudget) {
  using Want = uint16_t (*)(int x, int y);
  struct Case {
    const char* name;
    void (*write)(EmuRecord*, bool, const RectU16&);
    int items;      // as many as fit from word 0x102 to the end of memory
    int drawn;      // items drawn before the budget is spent
    Want want;      // every screen pixel after the extreme block
  } cases[] = {
      // Each fill writes the screen and walks its seed row again: 131,040 pixels an item.
      {"flood fills of alternating colours", stall::GraphicFloods, 21759, 4, [](int, int) { return stall::kFloodB; }},
      // Masks 1, 2, 4 and 8.
      {"whole-screen inversions", stall::GraphicXors, 13055, 4, [](int, int) { return uint16_t(kPaper ^ 0x000F); }},
      // The fourth copy enlarges the background from column 3 on.
      {"double-size copies", stall::GraphicCopies, 10879, 4, [](int x, int y) { return Back(3 + x / 2, y / 2); }},
      {"bit patterns", stall::GraphicPatterns, 9325, 4, [](int, int) { return uint16_t(0x1003); }},
      {"filled rectangles", stall::GraphicFills, 13055, 4, [](int, int) { return uint16_t(0x1003); }},
      {"screen-sized icons", stall::GraphicIcons, 21759, 4, [](int, int) { return stall::kFloodB; }},
  };
  const RectU16 screen{0, 0, kW, kH};
  ASSERT_TRUE(stall::StageScreenIcons());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint(0, 0, kW, kH, kPaper);
    c.write(&rec_, true, screen);
    EXPECT_EQ(ReadVarUInt16(uint16_t(stall::kBlock + 1)), c.items);
    {
      ConsoleCapture console;
      BaseGraphicDisp(&rec_, 0);
      EXPECT_EQ(console.Text(), "graphic block over its work budget: " + std::to_string(c.items - c.drawn) + " of " +
                                    std::to_string(c.items) + " items not drawn\n");
    }
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_EQ(Screen(x, y), c.want(x, y)) << x << "," << y;

    Paint(0, 0, kW, kH, kPaper);
    ZeroVarMemory();
    c.write(&rec_, false, RectU16{10, 10, 470, 262});
    ConsoleCapture console;
    BaseGraphicDisp(&rec_, 0);
    EXPECT_EQ(console.Text(), "");
    EXPECT_NE(Screen(240, 136), kPaper);
  }
}

}  // namespace

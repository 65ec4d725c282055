#include "emulator/render/controls/TextRenderers.h"

#include <vector>

#include "emulator/state/VarMemory.h"
#include "emulator/render/controls/PageDisplay.h"
#include "tests/support/RecordLayout.h"
#include "tests/emulator/render/RenderFixture.h"

namespace {

using namespace rfix;
using namespace layout;

class ScrollingTextTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    Stage(0);
    StageFont0("A");  // 'A' inks the first column of its 8-pixel cell
    MakeRecord(rec_, kRollDisp, 100, 50, 300, 66);
    Put(rec_, display::varAddress, 0x40);
    Put(rec_, roll_disp::color, kInk);
    rec_.data()[roll_disp::charHeight] = 16;  // glyphs 16 high, single-byte cells 8 wide: a pitch of 9
    WriteVarBytes(0x40, "AAAA", 5);
  }
  void TearDown() override {
    SetRollScrollPosition(0);
    RenderFixture::TearDown();
  }
  // Columns of the box's first row that hold ink.
  static std::vector<int> InkColumns() {
    std::vector<int> xs;
    for (int x = 0; x < kW; ++x)
      if (Screen(x, 50) == kInk) xs.push_back(x);
    return xs;
  }
  static constexpr uint16_t kInk = 0xF800;
  EmuRecord rec_;
};

TEST_F(ScrollingTextTest, TextMovesLeftThroughTheBox) {
  // From 0 the text starts again at the right edge: nothing of it shows yet.
  RollDisp(&rec_, 0);
  EXPECT_TRUE(InkColumns().empty());
  EXPECT_EQ(RollScrollPosition(), 300 - 8);
  RollDisp(&rec_, 0);
  EXPECT_EQ(InkColumns(), (std::vector<int>{292}));  // only the first character has entered
  SetRollScrollPosition(200);
  RollDisp(&rec_, 0);
  EXPECT_EQ(InkColumns(), (std::vector<int>{200, 209, 218, 227}));
  RollDisp(&rec_, 0);  // eight pixels on: the old text is gone
  EXPECT_EQ(InkColumns(), (std::vector<int>{192, 201, 210, 219}));
  EXPECT_TRUE(ShowsBack(220, 50, 80, 16));
  // Leaving at the left edge: characters left of the box are cut.
  SetRollScrollPosition(90);
  RollDisp(&rec_, 0);
  EXPECT_EQ(InkColumns(), (std::vector<int>{108, 117}));
  EXPECT_TRUE(ShowsBack(0, 50, 100, 16));
}

}  // namespace

#include "emulator/render/controls/GraphicsRender.h"

#include <set>
#include <utility>

#include "emulator/state/VarMemory.h"
#include "tests/emulator/render/RenderFixture.h"

namespace {

using namespace rfix;
using Points = std::set<std::pair<int, int>>;

constexpr uint16_t kBlock = 0x100;

class GraphicsRenderTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    Stage(4, 2, 3);  // page 1's picture is the source of the picture cuts
    // A plain screen makes changed pixels easy to find.
    Paint(0, 0, kW, kH, kPaper);
    MakeRecord(rec_, kBaseGraphic, 0, 0, 100, 100);
    Put(rec_, layout::display::varAddress, kBlock);
  }
  // Writes the block (command word, item count, items) and runs the control.
  void Run(std::vector<int> words, uint16_t at = kBlock) {
    for (size_t i = 0; i < words.size(); ++i) WriteVarInt16(uint16_t(at + i), words[i]);
    Put(rec_, layout::display::varAddress, at);
    BaseGraphicDisp(&rec_, 0);
  }
  // The pixels that no longer show the paper colour.
  static Points Changed() {
    Points p;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (Screen(x, y) != kPaper) p.insert({x, y});
    return p;
  }
  static Points Box(int x0, int y0, int x1, int y1) {  // x0 <= x < x1, y0 <= y < y1
    Points p;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) p.insert({x, y});
    return p;
  }
  static Points Join(std::initializer_list<Points> parts) {
    Points p;
    for (const Points& q : parts) p.insert(q.begin(), q.end());
    return p;
  }
  static constexpr uint16_t kPaper = 0x0841;
  EmuRecord rec_;
};

TEST_F(GraphicsRenderTest, CommandsDrawExactPixels) {
  struct Case {
    const char* name;
    std::vector<int> block;
    Points want;
  } cases[] = {
      {"points inside the control only", {0x0001, 3, 10, 10, 0xF800, 300, 10, 0x07E0, 100, 5, 0x001F}, {{10, 10}}},
      {"connected lines: three sides of a square",
       {0x0002, 3, 0xFFFF, 10, 10, 50, 10, 50, 50, 10, 50},
       Join({Box(11, 10, 51, 11), Box(50, 11, 51, 51), Box(10, 50, 50, 51)})},
      {"rectangle outline", {0x0003, 1, 10, 10, 20, 20, 0xFFFF},
       Join({Box(10, 10, 21, 11), Box(10, 20, 21, 21), Box(10, 10, 11, 21), Box(20, 10, 21, 21)})},
      {"filled rectangle", {0x0004, 1, 10, 10, 20, 15, 0xF800}, Box(10, 10, 20, 15)},
      {"empty filled rectangle", {0x0004, 1, 10, 10, 10, 15, 0xF800}, {}},
      {"filled rectangle cut at the control", {0x0004, 1, 90, 95, 150, 140, 0xF800}, Box(90, 95, 100, 100)},
      {"vertical line", {0x0009, 1, 0x07E0, 5, 2, 8}, Box(5, 2, 6, 8)},
      {"line segments are independent", {0x000A, 2, 0x07E0, 10, 30, 14, 30, 0x07E0, 40, 40, 40, 43},
       Join({Box(11, 30, 15, 31), Box(40, 41, 41, 44)})},
      {"line of one point draws nothing", {0x000A, 1, 0x07E0, 10, 30, 10, 30}, {}},
      {"inverted rectangle, not clipped to the control", {0x000D, 1, 98, 0, 103, 2, 0xFFFF}, Box(98, 0, 103, 2)},
      {"bit pattern", {0x000E, 1, 20, 20, 4, 2, 0xF800, 0xF800, 0xA500},
       {{20, 20}, {22, 20}, {21, 21}, {23, 21}}},
      {"unknown command", {0x0011, 3, 10, 10, 0xF800, 11, 11, 0xF800}, {}},
      {"count 0", {0x0001, 0, 10, 10, 0xF800}, {}},
      {"negative count", {0x0001, 0x8001, 10, 10, 0xF800}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint(0, 0, kW, kH, kPaper);
    Posted();
    Run(c.block);
    EXPECT_EQ(Changed(), c.want);
    // The control's rectangle is reported whatever was drawn.
    const Box4 posted = Posted();
    EXPECT_TRUE(posted[0] == 0 && posted[1] == 0 && posted[2] >= 100 && posted[3] >= 100);
  }
}

TEST_F(GraphicsRenderTest, ColoursAndBackgroundCopies) {
  Run({0x0001, 1, 10, 10, 0xF800});
  EXPECT_EQ(Screen(10, 10), 0xF800);
  // Bit pattern with different colours: clear bits take the background colour.
  Run({0x000E, 1, 30, 30, 2, 1, 0x1111, 0x2222, 0x4000});
  EXPECT_EQ(Screen(30, 30), 0x2222);
  EXPECT_EQ(Screen(31, 30), 0x1111);
  // Inverted rectangle XORs the mask.
  Run({0x000D, 1, 50, 50, 51, 51, 0x00FF});
  EXPECT_EQ(Screen(50, 50), kPaper ^ 0x00FF);
  // Double-size copy of the background's (0, 0)-(10, 10) onto a 20 x 20 area.
  Run({0x0010, 1, 200, 100, 0, 0, 10, 10});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(Screen(200 + x, 100 + y), Back(x / 2, y / 2)) << x << "," << y;
  EXPECT_EQ(Screen(220, 100), kPaper);
  EXPECT_EQ(Screen(200, 120), kPaper);
  // A copy running past the screen is cut there.
  Run({0x0010, 1, kW - 3, kH - 3, 0, 0, 10, 10});
  EXPECT_EQ(Screen(kW - 1, kH - 1), Back(1, 1));
}

TEST_F(GraphicsRenderTest, IconsByLibraryOfTheCommandWord) {
  Run({0x0207, 2, 150, 150, 1, 160, 160, 9});  // icon 9 does not exist
  EXPECT_EQ(Screen(150, 150), IconColour(1));
  EXPECT_EQ(Changed(), Box(150, 150, 150 + IconWidth(1), 150 + kIconHeight));
  Paint(0, 0, kW, kH, kPaper);
  Run({0x8207, 1, 150, 150, 1});
  EXPECT_TRUE(Changed().empty());
}

TEST_F(GraphicsRenderTest, FloodFillRunsUpThenDown) {
  // A U of paper inside white: left arm x 10..12, right arm x 28..30, rows 10..40, joined by rows
  // 38..40.
  constexpr uint16_t kWall = 0xFFFF, kInk = 0x07E0;
  Paint(0, 0, kW, kH, kWall);
  Paint(10, 10, 13, 41, kPaper);
  Paint(28, 10, 31, 41, kPaper);
  Paint(10, 38, 31, 41, kPaper);
  // A band across the whole screen and a corner block at the top.
  Paint(0, 100, kW, 103, kPaper);
  Paint(200, 0, 206, 4, kPaper);
  Run({0x0008, 3, 11, 25, kInk, 300, 101, kInk, 203, 2, kInk});
  Points ink, paper;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (Screen(x, y) == kInk) ink.insert({x, y});
      if (Screen(x, y) == kPaper) paper.insert({x, y});
    }
  EXPECT_EQ(ink, Join({Box(10, 10, 13, 41), Box(10, 38, 31, 41), Box(0, 100, kW, 103), Box(200, 0, 206, 4)}));
  EXPECT_EQ(paper, Box(28, 10, 31, 38));  // the right arm above the join is not reached
  // Filling with the colour already there changes nothing.
  Run({0x0008, 1, 11, 25, kInk});
  EXPECT_EQ(Screen(11, 25), kInk);
  EXPECT_EQ(Screen(29, 20), kPaper);
}

TEST_F(GraphicsRenderTest, BlockAtTheEndOfMemoryStopsThere) {
  // Command at 65531, count 5: only the first item (words 65533..65535) lies inside.
  Run({0x0001, 5, 7, 8, 0xF800}, 65531);
  EXPECT_EQ(Changed(), (Points{{7, 8}}));
  Paint(0, 0, kW, kH, kPaper);
  // A block whose count word is the last word has no items.
  WriteVarInt16(65534, 0x0004);
  WriteVarInt16(65535, 1);
  Put(rec_, layout::display::varAddress, 65534);
  BaseGraphicDisp(&rec_, 0);
  EXPECT_TRUE(Changed().empty());
}

TEST_F(GraphicsRenderTest, CirclesArcsAndVerticalLinesKeepToTheControl) {
  // Reference circle of radius 5 about (50, 50): the midpoint steps (0, 5), (1, 5), (2, 5), (3, 4),
  // (4, 3) mirrored into the eight octants.
  Points ring;
  for (const auto& [a, b] : {std::pair{0, 5}, {1, 5}, {2, 5}, {3, 4}, {4, 3}})
    for (const auto& [sx, sy] : {std::pair{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
      ring.insert({50 + sx * a, 50 + sy * b});
      ring.insert({50 + sx * b, 50 + sy * a});
    }
  Run({0x0005, 1, 50, 50, 5, 0xF800});
  EXPECT_EQ(Changed(), ring);
  // Right and bottom edges of the control are part of the clip; beyond them nothing is drawn.
  Paint(0, 0, kW, kH, kPaper);
  Run({0x0005, 1, 98, 50, 5, 0xF800});
  for (const auto& [x, y] : Changed()) EXPECT_LE(x, 100);
  EXPECT_TRUE(Changed().count({100, 45}));  // the step (2, 5) on the right edge
  // An arc from half-degree 0 to 180 draws the upper right quarter of the same circle.
  Paint(0, 0, kW, kH, kPaper);
  Run({0x000B, 1, 0x07E0, 50, 50, 5, 0, 180});
  const Points arc = Changed();
  ASSERT_FALSE(arc.empty());
  for (const auto& p : arc) {
    EXPECT_TRUE(ring.count(p)) << p.first << "," << p.second;
    EXPECT_TRUE(p.first >= 50 && p.second <= 50) << p.first << "," << p.second;
  }
  EXPECT_TRUE(arc.count({55, 50}));
  // A vertical line of a control lower on the screen starts at the control's top.
  Put(rec_, layout::place::y1, 20);
  Paint(0, 0, kW, kH, kPaper);
  Run({0x0009, 2, 0x07E0, 5, 2, 30, 0x07E0, 7, 25, 400});
  EXPECT_EQ(Changed(), Join({Box(5, 20, 6, 30), Box(7, 25, 8, 100)}));
}

TEST_F(GraphicsRenderTest, PictureCutsPixelBlocksAndText) {
  // Command 6: the rectangle (10, 20) .. (30, 25) of page 1's picture onto (200, 100).
  Run({0x0006, 1, 1, 10, 20, 30, 25, 200, 100});
  const rtfix::Bytes page1 = rtfix::Expected565(kW, kH, 1);
  auto pagePixel = [&](int x, int y) {
    const size_t at = (size_t(y) * kW + size_t(x)) * 2;
    return uint16_t(page1[at] | page1[at + 1] << 8);
  };
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(Screen(200 + x, 100 + y), pagePixel(10 + x, 20 + y)) << x << "," << y;
  EXPECT_EQ(Changed(), Box(200, 100, 220, 105));

  // Command 15: 3 x 2 pixels from word 0x2000, one block cut at the screen's right edge, one whose
  // source runs past the end of variable memory.
  Paint(0, 0, kW, kH, kPaper);
  for (int k = 0; k < 6; ++k) WriteVarInt16(uint16_t(0x2000 + k), int16_t(0x1000 + k));
  WriteVarInt16(0xFFFF, int16_t(0x0F0F));
  Run({0x000F, 3, 300, 10, 3, 2, 0x2000, 0, 0, kW - 2, 40, 3, 2, 0x2000, 0, 0, 350, 60, 2, 2, 0xFFFF, 0, 0});
  EXPECT_EQ(Screen(300, 10), 0x1000);
  EXPECT_EQ(Screen(302, 10), 0x1002);
  EXPECT_EQ(Screen(300, 11), 0x1003);
  EXPECT_EQ(Screen(302, 11), 0x1005);
  EXPECT_EQ(Screen(kW - 1, 41), 0x1004);
  EXPECT_EQ(Screen(350, 60), 0x0F0F);
  EXPECT_EQ(Changed(), Join({Box(300, 10, 303, 12), Box(kW - 2, 40, kW, 42), Box(350, 60, 351, 61)}));

  // Command 12: the text of the last word in the colour of the fourth, font 0 (cells 8 wide, glyphs
  // 16 high for a box 16 high), over the background's content of the box.
  StageFont0("A");
  Paint(0, 0, kW, kH, kPaper);
  Run({0x000C, 2, 0, 20, 30, 0xF800, (40 << 8) | 16, 0x4141, 0, 20, 60, 0xF800, (40 << 8) | 16, 0x4100});
  int inked = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inBox = x >= 20 && x < 60 && ((y >= 30 && y < 46) || (y >= 60 && y < 76));
      if (Screen(x, y) == 0xF800) {
        ++inked;
        EXPECT_TRUE(inBox) << x << "," << y;
      } else if (inBox) {
        EXPECT_EQ(Screen(x, y), Back(x, y)) << x << "," << y;
      } else {
        ASSERT_EQ(Screen(x, y), kPaper) << x << "," << y;
      }
    }
  for (int y = 30; y < 46; ++y) EXPECT_EQ(Screen(20, y), 0xF800) << y;  // 'A' inks its first column
  EXPECT_EQ(inked, 3 * 16);                                             // "AA" and "A"
}

class JpegCutsTest : public RenderFixture {};

TEST_F(JpegCutsTest, CutsOfAJpegPageDecodeItOncePerBlock) {
  AddPage();
  AddPage(true);  // page 1: a JPEG picture
  Load();
  ShowPage(0, 0);
  Events();
  // The whole of page 1 cut by one call, as the reference.
  DrawPagePictureRect(1, 0, 0, 0, 0, kW, kH);
  const rtfix::Bytes whole = rtfix::Rows(g_ScreenImage);
  ShowPage(0, 0);
  Events();
  // 2,000 one-row cuts of the same page in one block: the same screen, and the background image
  // patched as by single cuts.
  EmuRecord rec;
  MakeRecord(rec, kBaseGraphic, 0, 0, 100, 100);
  Put(rec, layout::display::varAddress, kBlock);
  std::vector<int> block = {0x0006, 2000};
  for (int k = 0; k < 2000; ++k) {
    const int y = k % kH;
    block.insert(block.end(), {1, 0, y, kW, y + 1, 0, y});
  }
  for (size_t i = 0; i < block.size(); ++i) WriteVarInt16(uint16_t(kBlock + i), int16_t(uint16_t(block[i])));
  BaseGraphicDisp(&rec, 0);
  EXPECT_EQ(rtfix::Rows(g_ScreenImage), whole);
  EXPECT_EQ(rtfix::Rows(g_PageBackImage), whole);
}

}  // namespace

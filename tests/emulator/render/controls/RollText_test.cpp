// The roll selection wheel through the runtime's events: rows drawn, drags, the index written.
#include "emulator/render/controls/RollText.h"

#include <gtest/gtest.h>

#include "emulator/render/controls/RendererTable.h"
#include "emulator/state/SendFifo.h"
#include "emulator/render/draw/Fonts.h"
#include "shared/fonts/FontRes.h"
#include "emulator/state/PanelConfig.h"
#include "tests/emulator/render/RenderFixture.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/RecordLayout.h"

namespace {

using namespace rtfix;

// Three rows in a 200 x 120 control at (100, 50), middle size 32, near size 24: spacing 10,
// pitch 34; the middle row's top at rest is 44 pixels into the control, the rows around it at
// 10 and 86.
constexpr int kL = 100, kT = 50, kWide = 200, kHigh = 120;
constexpr uint16_t kMiddle = 0x07E0, kGrey = 0x8410;
constexpr uint16_t kVar = 0x0300;

class RollTextTest : public rfix::RenderFixture {
 protected:
  // Font 0 with a solid 'A' at every width, so that an item of k letters is a block k half-sizes
  // wide.
  void StageFont() {
    Bytes font(size_t(fonts::AsciiGlyphOffset(17, 0)), 0);
    for (int w = 4; w <= 16; ++w) {
      const int64_t at = fonts::AsciiGlyphOffset(w, 'A');
      const int rb = (w + 7) / 8;
      for (int r = 0; r < 2 * w * rb; ++r) font[size_t(at + r)] = 0xFF;
    }
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/0_tarn.DZK", font));
  }
  // A wheel of `items` items, item k being k + 1 letters, showing `rows` (0 three, 1 one, 2 five).
  void Start(int items, int rows = 0, int index = 0, int nearSize = 24, int top = kT, int direction = 0) {
    StageFont();
    tarn::ProjectPage* page = AddPage();
    tarn::ControlRecord* r = Add(page, 0xA501, "roll", kL, top, kL + kWide, top + kHigh);
    uint8_t* b = r->bytes.data();
    b[layout::roll_text::direction] = uint8_t(direction);
    tarn::PutU16(b, layout::special::varAddress, kVar);
    tarn::PutU16(b, layout::roll_text::color, kMiddle);
    b[layout::roll_text::itemsShown] = uint8_t(rows);
    b[layout::roll_text::middleFontSize] = 32;
    b[layout::roll_text::nextFontSize] = uint8_t(nearSize);  // the loader gives the far size the same
    for (int k = 0; k < items; ++k) ASSERT_TRUE(tarn::AddRollItem(*r, std::string(size_t(k + 1), 'A')));
    Load();
    OpenFontByNumber();
    InstallDisplayRenderers();
    ::ShowPage(0, 0);
    Events();
    WriteVarInt16(kVar, index);
  }
  void Press(int y) { Handle(EB_PRESS, 0, XY(150, y)); }
  void Move(int y) { Handle(EB_MOVE, 0, XY(150, y)); }
  void Release(int y) { Handle(EB_RELEASE, 0, XY(150, y)); }
  void Drag(int from, int to) {
    Press(from);
    Move(to);
    Release(to);
  }
  // Pixels of the colour in screen row y of the control.
  static int Count(int y, uint16_t colour) {
    int n = 0;
    for (int x = kL; x < kL + kWide; ++x) n += Screen(x, y) == colour;
    return n;
  }
  // The item whose block lies in screen row y in the colour, drawn at size `size`; -1 for none.
  static int ItemIn(int y, uint16_t colour, int size) {
    const int n = Count(y, colour);
    return n == 0 || n % (size / 2) != 0 ? -1 : n / (size / 2) - 1;
  }
  // Topmost screen row of the control holding the colour.
  static int TopOf(uint16_t colour) {
    for (int y = kT; y < kT + kHigh; ++y)
      if (Count(y, colour) > 0) return y - kT;
    return -1;
  }
  std::vector<Bytes> Sent() {
    std::vector<Bytes> out;
    uint8_t buf[kSendMessageBytes];
    while (int n = EmuSendPop(buf)) out.emplace_back(buf, buf + n);
    return out;
  }
  static Bytes Upload(int index) { return {0x5A, 0xA5, 0x06, 0x83, kVar >> 8, kVar & 0xFF, 0x01, 0x00, uint8_t(index)}; }
};

TEST_F(RollTextTest, ADragOfSeventyPixelsDownMovesTheIndexBackByTwoAndTheWheelRestsOnIt) {
  Start(10, 0, 5);
  Drag(60, 130);
  EXPECT_EQ(ReadVarInt16(kVar), 3);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Upload(3)}));
  // At rest: item 3 in the middle, items 2 and 4 above and below in grey.
  EXPECT_EQ(TopOf(kMiddle), 44);
  EXPECT_EQ(ItemIn(kT + 50, kMiddle, 32), 3);
  EXPECT_EQ(ItemIn(kT + 15, kGrey, 24), 2);
  EXPECT_EQ(ItemIn(kT + 95, kGrey, 24), 4);
  EXPECT_EQ(Posted(), (rfix::Box4{kL, kT, kL + kWide, kT + kHigh}));
}

TEST_F(RollTextTest, AMoveDrawsTheWheelWhereTheFingerIsAndKeepsTheVariable) {
  Start(10, 0, 5);
  Press(60);
  Move(80);  // 20 pixels: no item passed, the middle item follows and shrinks
  EXPECT_EQ(ReadVarInt16(kVar), 5);
  EXPECT_EQ(TopOf(kMiddle), 64);
  EXPECT_EQ(ItemIn(kT + 70, kMiddle, 28), 5);
  // Beyond half the height the drag counts twice less 2: 70 -> 138, four items and 2 pixels.
  Move(130);
  EXPECT_EQ(ReadVarInt16(kVar), 5);
  EXPECT_EQ(ItemIn(kT + 50, kMiddle, 32), 1);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(RollTextTest, TheIndexWrapsRoundTheListBothWays) {
  Start(10, 0, 1);
  Drag(55, 55 + 3 * 34);
  EXPECT_EQ(ReadVarInt16(kVar), 8);
  Drag(55 + 3 * 34, 55);
  EXPECT_EQ(ReadVarInt16(kVar), 1);
  EXPECT_EQ(ItemIn(kT + 50, kMiddle, 32), 1);
  // A value from the host beyond the list is shown, and written back, as the item it wraps to.
  WriteVarInt16(kVar, 23);
  Sent();
  Press(90);
  Release(90);
  EXPECT_EQ(ReadVarInt16(kVar), 3);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Upload(3)}));
}

TEST_F(RollTextTest, AReleaseWithoutMovementWritesTheIndexAgainAndUploadsIt) {
  Start(10, 0, 6);
  Press(70);
  Release(70);
  EXPECT_EQ(ReadVarInt16(kVar), 6);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Upload(6)}));
  EXPECT_EQ(ItemIn(kT + 50, kMiddle, 32), 6);
}

TEST_F(RollTextTest, OneRowDrawsOnlyTheMiddleAndFiveRowsDrawTheOuterOnes) {
  Start(10, 1, 4);
  Drag(60, 60);
  EXPECT_EQ(ItemIn(kT + 50, kMiddle, 32), 4);
  for (int y = kT; y < kT + kHigh; ++y) EXPECT_EQ(Count(y, kGrey), 0) << y;
}

TEST_F(RollTextTest, FiveRowsDrawTwoItemsEachSide) {
  // Near and far size 16: spacing (120 - 32 - 64) / 6 = 4, pitch and outer step 20; rows at 4,
  // 24, 44 (middle), 80 and 100.
  Start(10, 2, 4, 16);
  Drag(60, 60);
  EXPECT_EQ(ItemIn(kT + 50, kMiddle, 32), 4);
  const std::pair<int, int> rows[] = {{4, 2}, {24, 3}, {80, 5}, {100, 6}};
  for (auto [top, item] : rows) {
    EXPECT_EQ(ItemIn(kT + top, kGrey, 16), item) << top;
    EXPECT_EQ(Count(kT + top - 1, kGrey), 0) << top;
  }
}

TEST_F(RollTextTest, AWheelWithoutItemsDrawsAndWritesNothing) {
  Start(0, 0, 7);
  Drag(60, 100);
  EXPECT_EQ(ReadVarInt16(kVar), 7);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(ShowsBack(kL, kT, kWide, kHigh));
}

TEST_F(RollTextTest, AHorizontalWheelTurnsWithSidewaysDrags) {
  Start(10, 0, 5, 24, kT, 1);
  Press(60);
  Handle(EB_MOVE, 0, XY(150, 130));  // down: no turn
  EXPECT_EQ(ItemIn(kT + 50, kMiddle, 32), 5);
  Handle(EB_RELEASE, 0, XY(220, 60));  // 70 pixels right: two items back
  EXPECT_EQ(ReadVarInt16(kVar), 3);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Upload(3)}));
  EXPECT_EQ(ItemIn(kT + 50, kMiddle, 32), 3);
}

// On a turned screen the wheel is laid out on its rectangle turned a quarter: 200 high, so the
// spacing is (200 - 32 - 48) / 4 = 30 and the middle row's top lies 84 into it. Its rows run down
// the screen, from the control's right edge leftward.
TEST_F(RollTextTest, OnATurnedScreenTheRowsRunDownTheScreen) {
  Start(10, 0, 5);
  SetPanelConfigByte(1, 0x80);
  Press(60);
  Release(60);
  EXPECT_EQ(ReadVarInt16(kVar), 5);
  auto column = [](int x, uint16_t colour) {
    int n = 0;
    for (int y = kT; y < kT + kHigh; ++y) n += Screen(x, y) == colour;
    return n;
  };
  // Item 5 (six letters of 16 pixels) across screen columns 199 - 84 - 31 .. 199 - 84.
  for (int x : {84, 100, 115}) EXPECT_EQ(column(kL + x, kMiddle), 96) << x;
  for (int x : {83, 116}) EXPECT_EQ(column(kL + x, kMiddle), 0) << x;
  for (int y = kT; y < kT + kHigh; ++y) ASSERT_LE(Count(y, kMiddle), 32) << y;
  SetPanelConfigByte(1, 0);
}

// A wheel reaching 40 rows above the screen keeps its layout: the middle row's top 44 rows into
// it, 4 on the screen; only its visible part is reported.
TEST_F(RollTextTest, AWheelPartlyOffTheScreenIsLaidOutOnItsWholeRectangle) {
  Start(10, 0, 5, 24, -40);
  Events();
  // Its touches come straight to the handler here: the touch dispatch reads rectangles unsigned.
  EmuRecord* wheel = static_cast<EmuRecord*>(EmuGetPage(0)->specialList->data);
  RollTextProc(wheel, EB_PRESS, 0, XY(150, 20));
  RollTextProc(wheel, EB_RELEASE, 0, XY(150, 20));
  for (int y = 0; y < 4; ++y) EXPECT_EQ(Count(y, kMiddle), 0) << y;
  EXPECT_EQ(ItemIn(4, kMiddle, 32), 5);
  EXPECT_EQ(ItemIn(35, kMiddle, 32), 5);
  EXPECT_EQ(Count(36, kMiddle), 0);
  EXPECT_EQ(ItemIn(46, kGrey, 24), 6);                         // 86 into the wheel
  EXPECT_EQ(Posted(), (rfix::Box4{kL, 0, kL + kWide, 80}));
}

// The position lines are for drags: page shows print none.
TEST_F(RollTextTest, OnlyMovesAndReleasesPrintThePositionLines) {
  ConsoleCapture console;
  Start(10, 0, 5);
  ::ShowPage(0, 0);
  EXPECT_EQ(console.Text(), "");
  Press(60);
  Move(80);
  EXPECT_EQ(console.Text(), "posistionStart == 20  startValue == 0\nposistionend == 20\n");
}

}  // namespace

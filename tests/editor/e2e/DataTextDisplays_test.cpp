// The data variable, text, RTC, hex, QR and basic graphics displays from the editor to the
// emulator's screen: each set through its sheet, saved, staged and drawn from what the host
// writes into the variable memory.
#include "tests/editor/e2e/EndToEndFixture.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "emulator/state/VarMemory.h"
#include "tests/editor/e2e/SheetSteps.h"
#include "tests/editor/e2e/TextSteps.h"

namespace {

using e2e::EndToEndTest;

constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F;
// One cell of the solid font 0 at size 8: 8 x 16 pixels.
constexpr int kCell = 8 * 16;

class DisplaysEndToEnd : public EndToEndTest {
 protected:
  // The project with the solid font 0, and one control of `code` over most of page 0.
  TTabSheet* Begin(const std::string& name, int code, int right = 62, int bottom = 38) {
    NewProject(name);
    e2e::WriteSolidFont0(project_.set, 8);
    MainForm->CurrentPageIndex = 0;
    control_ = Place(code, 2, 2, right, bottom);
    return Sheet(code);
  }
  // The sheet's edits set in this order, as the user fills them.
  static void Fill(TTabSheet* sheet, std::initializer_list<std::pair<const char*, const char*>> edits) {
    for (const auto& [edit, text] : edits) e2e::SetEdit(sheet, edit, text);
  }
  void Redraw() {
    ShowPage(0, 0);
    HandleEvents();
  }
  static int Count(uint16_t colour) {
    return e2e::CountColour([](int x, int y) { return Screen(x, y); }, 0, 0, g_ScreenImage->width,
                            g_ScreenImage->height, colour);
  }
  TMyImage* control_ = nullptr;
};

TEST_F(DisplaysEndToEnd, DataVariableDrawsItsDigits) {
  TTabSheet* sheet = Begin("e2e-vardata", 0x5A10);
  Fill(sheet, {{"Edit87", "0010"}, {"Edit88", "F800"}, {"Edit89", "0"}, {"Edit90", "8"},
              {"Edit91", "3"}, {"Edit92", "0"}});
  const layout::Bytes r(control_->DisplayRecord->bytes);
  ASSERT_EQ(r.U16(layout::display::varAddress), 0x10);
  ASSERT_EQ(r.U8(layout::value_disp::intDigits), 3);
  SaveAndStage();
  StartEmulator();
  WriteVarInt16(0x10, 123);
  Redraw();
  EXPECT_EQ(Count(kRed), 3 * kCell);  // "123"
}

TEST_F(DisplaysEndToEnd, TextDrawsAtMostItsLengthOfTheVariable) {
  TTabSheet* sheet = Begin("e2e-text", 0x5A11);
  Fill(sheet, {{"Edit32", "0040"}, {"Edit33", "001F"}, {"Edit34", "4"}, {"Edit35", "0"}, {"Edit37", "8"}});
  SaveAndStage();
  StartEmulator();
  WriteVarBytes(0x40, "AB", 3);
  Redraw();
  EXPECT_EQ(Count(kBlue), 2 * kCell);
  WriteVarBytes(0x40, "ABCDEF", 7);  // only the first 4 bytes are the text
  Redraw();
  EXPECT_EQ(Count(kBlue), 4 * kCell);
}

TEST_F(DisplaysEndToEnd, RtcDrawsItsFormat) {
  TTabSheet* sheet = Begin("e2e-rtc", 0x5A12);
  Fill(sheet, {{"Edit97", "07E0"}, {"Edit98", "0"}, {"Edit99", "8"}, {"Edit100", "H:Q"}});
  SaveAndStage();
  StartEmulator();
  Redraw();
  EXPECT_EQ(Count(kGreen), 5 * kCell);  // two digits of the hour, ':', two of the minute
}

TEST_F(DisplaysEndToEnd, HexDrawsItsBytesWithTheirSeparator) {
  TTabSheet* sheet = Begin("e2e-hex", 0x5A13);
  Fill(sheet, {{"Edit449", "0020"}, {"Edit450", "F800"}, {"Edit451", "0"}, {"Edit452", "8"},
              {"Edit453", "2"}, {"Edit454", "-"}});
  SaveAndStage();
  StartEmulator();
  const uint8_t bytes[2] = {0x12, 0x34};
  WriteVarBytes(0x20, bytes, 2);
  Redraw();
  EXPECT_EQ(Count(kRed), 5 * kCell);  // "12-34"
}

TEST_F(DisplaysEndToEnd, QrCodeDrawsASymbolOfItsModuleSize) {
  TTabSheet* sheet = Begin("e2e-qr", 0x5A25);
  ProjectRootRecord->record.screenWidth = 160;  // room for the symbol
  ProjectRootRecord->record.screenHeight = 160;
  Fill(sheet, {{"Edit86", "0050"}, {"Edit295", "4"}});
  ASSERT_EQ(layout::Bytes(control_->DisplayRecord->bytes).I16(layout::qr_bar::modulePixels), 4);
  SaveAndStage();
  StartEmulator();
  ASSERT_GE(g_ScreenImage->width, 160);
  WriteVarBytes(0x50, "TARN", 5);
  Redraw();
  const int x0 = 2, y0 = 2, m = 4;
  const auto dark = [&](int col, int row) { return Screen(x0 + col * m + m / 2, y0 + row * m + m / 2) == 0x0000; };
  // The finder pattern at the top left: an outer dark ring, a light ring, a dark 3 x 3 core.
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(dark(i, 0) && dark(i, 6) && dark(0, i) && dark(6, i)) << i;
    EXPECT_FALSE(dark(7, i)) << i;  // the separator
  }
  for (int i = 1; i < 6; ++i) EXPECT_FALSE(dark(i, 1) || dark(i, 5) || dark(1, i) || dark(5, i)) << i;
  for (int i = 2; i < 5; ++i) EXPECT_TRUE(dark(i, 2) && dark(i, 3) && dark(i, 4)) << i;
  // Module pixels are whole 4 x 4 blocks.
  for (int k = 0; k < m; ++k) EXPECT_EQ(Screen(x0 + k, y0 + k), 0x0000) << k;
  // The symbol is 17 + 4 v modules wide: its top-right finder ends it.
  int side = 0;
  for (int d = 21; d <= 37 && side == 0; d += 4) {
    bool finder = !dark(d - 8, 0);
    for (int i = 0; i < 7; ++i) finder = finder && dark(d - 7 + i, 0) && dark(d - 1, i) && dark(d - 7, i);
    if (finder) side = d;
  }
  EXPECT_NE(side, 0);
}

TEST_F(DisplaysEndToEnd, BasicGraphicsRunsTheCommandBlockOfItsVariable) {
  TTabSheet* sheet = Begin("e2e-graphic", 0x5A21);
  e2e::SetEdit(sheet, "Edit136", "0030");
  SaveAndStage();
  StartEmulator();
  // Filled rectangle (10, 10)-(30, 20) in red; one point in green.
  const uint16_t fill[] = {0x0004, 1, 10, 10, 30, 20, kRed};
  for (int i = 0; i < 7; ++i) WriteVarInt16(uint16_t(0x30 + i), fill[i]);
  Redraw();
  EXPECT_EQ(Count(kRed), 20 * 10);
  for (int y = 10; y < 20; ++y) EXPECT_EQ(Screen(10, y), kRed) << y;
  EXPECT_NE(Screen(30, 10), kRed);
  const uint16_t point[] = {0x0001, 1, 40, 30, kGreen};
  for (int i = 0; i < 5; ++i) WriteVarInt16(uint16_t(0x30 + i), point[i]);
  Redraw();
  EXPECT_EQ(Screen(40, 30), kGreen);
  EXPECT_EQ(Count(kRed), 0);  // the page was drawn anew
}

}  // namespace

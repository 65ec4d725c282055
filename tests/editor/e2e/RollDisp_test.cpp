// The scrolling text from the editor to the emulator's screen: its variable, colour, font and
// glyph height set through the sheet, saved, staged, and the host's text run through the box.
#include "tests/editor/e2e/EndToEndFixture.h"

#include "emulator/state/VarMemory.h"
#include "emulator/render/controls/TextRenderers.h"
#include "tests/editor/e2e/SheetSteps.h"
#include "tests/editor/e2e/TextSteps.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, ScrollingTextSetThroughItsSheetRunsThroughItsBox) {
  NewProject("e2e-roll");
  e2e::WriteSolidFont0(project_.set, 8);
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0x5A14, 0, 10, 64, 26);
  TTabSheet* sheet = Sheet(0x5A14);
  e2e::SetEdit(sheet, "Edit298", "0020");
  e2e::SetEdit(sheet, "Edit323", "F800");
  e2e::SetEdit(sheet, "Edit301", "0");
  e2e::SetEdit(sheet, "Edit303", "16");
  e2e::SetEdit(sheet, "Edit299", "4");
  const layout::Bytes r(c->DisplayRecord->bytes);
  EXPECT_EQ(r.U16(layout::display::varAddress), 0x20);
  EXPECT_EQ(r.U8(layout::roll_disp::charHeight), 16);
  EXPECT_EQ(r.U8(layout::roll_disp::scrollStep), 4);

  SaveAndStage();
  StartEmulator();
  WriteVarBytes(0x20, "AB", 3);
  auto screen = [](int x, int y) { return Screen(x, y); };
  // The text enters at the box's right edge and moves 4 pixels a refresh.
  SetRollScrollPosition(64);
  RefreshAnimatedControls(0, 0);
  EXPECT_EQ(e2e::CountColour(screen, 0, 0, 64, 40, 0xF800), 0);
  for (int k = 0; k < 8; ++k) RefreshAnimatedControls(0, 0);
  // Now at x 32: "A" fills 32..39 of rows 10..25, "B" one pixel after it.
  EXPECT_EQ(e2e::CountColour(screen, 32, 10, 40, 26, 0xF800), 8 * 16);
  EXPECT_EQ(e2e::CountColour(screen, 41, 10, 49, 26, 0xF800), 8 * 16);
  EXPECT_EQ(e2e::CountColour(screen, 0, 0, 64, 40, 0xF800), 2 * 8 * 16);
}

}  // namespace

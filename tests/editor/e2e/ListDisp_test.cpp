// The list display from the editor to the emulator's screen: its table, fonts, colours and
// description block address set through the sheet, saved, staged, and the cells the host
// writes into variable memory drawn in the table the description block places.
#include "tests/editor/e2e/EndToEndFixture.h"

#include <vector>

#include "emulator/state/VarMemory.h"
#include "tests/editor/e2e/SheetSteps.h"
#include "tests/editor/e2e/TextSteps.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, ListSetThroughItsSheetDrawsTheCellsOfVariableMemory) {
  NewProject("e2e-list");
  e2e::WriteSolidFont0(project_.set, 8);
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0x5A22, 0, 0, 64, 40);
  TTabSheet* sheet = Sheet(0x5A22);
  e2e::SetEdit(sheet, "Edit122", "1000");
  e2e::SetEdit(sheet, "Edit573", "0900");
  e2e::SetEdit(sheet, "Edit123", "2");
  e2e::SetEdit(sheet, "Edit124", "1");
  e2e::SetEdit(sheet, "Edit127", "1");
  e2e::SetEdit(sheet, "Edit128", "07E0");
  e2e::SetEdit(sheet, "Edit129", "F800");
  e2e::SetEdit(sheet, "Edit130", "0");
  e2e::SetEdit(sheet, "Edit132", "16");
  e2e::SetEdit(sheet, "Edit133", "16");
  for (const char* combo : {"ComboBox25", "ComboBox26"}) e2e::ChooseLibrary(sheet, combo, 1);
  const layout::Bytes r(c->DisplayRecord->bytes);
  EXPECT_EQ(r.U16(layout::display::varAddress), 0x1000);
  EXPECT_EQ(r.U16(layout::display::descriptionPointer), 0x900);
  EXPECT_EQ(r.U8(layout::list_disp::columns), 2);
  EXPECT_EQ(r.U8(layout::list_disp::units), 1);
  EXPECT_EQ(r.U16(layout::list_disp::textColor), 0xF800);
  EXPECT_EQ(r.U8(layout::list_disp::firstColumnShown), 1);
  EXPECT_EQ(r.U8(layout::list_disp::firstRowShown), 1);

  SaveAndStage();
  StartEmulator();
  // The host's description block repeats the sheet's settings and places the table at
  // (0, 0) .. (40, 30); the cells "A" and "B" follow at 0x1000, one word a column.
  const uint8_t block[26] = {0x10, 0x00, 2, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 40, 0, 30,
                             0x07, 0xE0, 0xF8, 0x00, 0, 0, 16, 16, 1, 1};
  WriteVarBytes(0x900, block, sizeof block);
  WriteVarBytes(0x1000, "A\0B\0", 4);
  ShowPage(0, 0);
  HandleEvents();
  auto screen = [](int x, int y) { return Screen(x, y); };
  // Each letter inks 8 x 16 pixels of its cell; the grid lines are green.
  EXPECT_EQ(e2e::CountColour(screen, 0, 0, 64, 40, 0xF800), 2 * 8 * 16);
  EXPECT_GT(e2e::CountColour(screen, 0, 0, 64, 40, 0x07E0), 40);
}

}  // namespace

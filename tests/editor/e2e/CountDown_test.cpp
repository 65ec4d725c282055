// The countdown from the editor to the emulator's screen: its variable, font, size, colour and
// time parts set through the sheet, saved, staged and drawn from the variable the host writes.
#include "tests/editor/e2e/EndToEndFixture.h"

#include "emulator/state/VarMemory.h"
#include "tests/editor/e2e/SheetSteps.h"
#include "tests/editor/e2e/TextSteps.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, CountdownSetThroughItsSheetIsDrawnByTheEmulator) {
  NewProject("e2e-countdown");
  e2e::WriteSolidFont0(project_.set, 8);
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0x5A16, 4, 4, 60, 30);
  TTabSheet* sheet = Sheet(0x5A16);
  e2e::SetEdit(sheet, "Edit600", "0010");
  e2e::SetEdit(sheet, "Edit602", "07E0");
  e2e::SetEdit(sheet, "Edit603", "0");
  e2e::SetEdit(sheet, "Edit604", "8");
  sheet->Find<TRadioButton>("RadioButton54")->SetChecked(true);  // 秒基
  sheet->Find<TRadioButton>("RadioButton47")->SetChecked(true);  // 秒钟
  const layout::Bytes r(c->DisplayRecord->bytes);
  EXPECT_EQ(r.U16(layout::display::varAddress), 0x10);
  EXPECT_EQ(r.U16(layout::count_down::color), 0x07E0);
  EXPECT_EQ(r.U8(layout::count_down::fontSize), 8);
  EXPECT_EQ(r.U8(layout::count_down::base), 0);
  EXPECT_EQ(r.U8(layout::count_down::unit), 1);

  SaveAndStage();
  StartEmulator();
  auto screen = [](int x, int y) { return Screen(x, y); };
  // 0 seconds: "00", two green cells at the control's corner.
  EXPECT_EQ(e2e::CountColour(screen, 4, 4, 20, 20, 0x07E0), 2 * 8 * 16);
  // 125 seconds shown in seconds: "125", three cells.
  WriteVarInt16(0x10, 125);
  ShowPage(0, 0);
  HandleEvents();
  EXPECT_EQ(e2e::CountColour(screen, 4, 4, 28, 20, 0x07E0), 3 * 8 * 16);
}

}  // namespace

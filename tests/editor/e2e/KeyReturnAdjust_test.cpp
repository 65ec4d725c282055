// The key value return and increment adjust keys from the editor to the emulator: set through
// their sheets, saved, staged, and pressed in the emulator, which writes their variable.
#include "tests/editor/e2e/EndToEndFixture.h"

#include "emulator/state/VarMemory.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, KeyValueReturnWritesTheKeyValueSetInItsSheet) {
  NewProject("e2e-keyreturn");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xFE05, 20, 10, 40, 30);
  TTabSheet* sheet = Sheet(0xFE05);
  sheet->Find<TEdit>("Edit196")->SetText("1A2B");  // key value
  sheet->Find<TEdit>("Edit197")->SetText("0040");  // variable
  const layout::Bytes r(c->TouchRecord->bytes);
  EXPECT_EQ(r.U16(layout::button_return::keyValue), 0x1A2B);
  EXPECT_EQ(r.U16(layout::touch::varAddress), 0x40);
  SaveAndStage();
  StartEmulator();
  Tap(25, 15);
  EXPECT_EQ(ReadVarUInt16(0x40), 0x1A2B);
}

TEST_F(EndToEndTest, IncrementAdjustStepsItsVariableAsSetInItsSheet) {
  NewProject("e2e-adjust");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xFE02, 20, 10, 40, 30);
  TTabSheet* sheet = Sheet(0xFE02);
  sheet->Find<TEdit>("Edit170")->SetText("0050");  // variable
  TComboBox* direction = sheet->Find<TComboBox>("ComboBox31");
  direction->SetItemIndex(1);  // "++"
  direction->OnChange(direction);
  sheet->Find<TEdit>("Edit172")->SetText("5");   // step
  sheet->Find<TEdit>("Edit173")->SetText("0");   // minimum
  sheet->Find<TEdit>("Edit174")->SetText("100");  // maximum
  const layout::Bytes r(c->TouchRecord->bytes);
  EXPECT_EQ(r.U16(layout::touch::varAddress), 0x50);
  EXPECT_EQ(r.U8(layout::step_adjust::direction), 1);
  EXPECT_EQ(r.I16(layout::step_adjust::step), 5);
  EXPECT_EQ(r.I16(layout::step_adjust::maximum), 100);
  SaveAndStage();
  StartEmulator();
  Tap(25, 15);
  EXPECT_EQ(ReadVarUInt16(0x50), 5);
  Tap(25, 15);
  EXPECT_EQ(ReadVarUInt16(0x50), 10);
}

}  // namespace

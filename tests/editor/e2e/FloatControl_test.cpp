// The floating control from the editor to the emulator: icon, key value, variable and target
// page set through its sheet, saved, staged, drawn, and a click on it in the emulator.
#include "tests/editor/e2e/EndToEndFixture.h"

#include "emulator/state/VarMemory.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, FloatingControlSetThroughItsSheetIsDrawnAndAnswersAClick) {
  NewProject("e2e-float");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xA504, 20, 10, 30, 20);
  TTabSheet* sheet = Sheet(0xA504);
  TComboBox* library = sheet->Find<TComboBox>("ComboBox150");
  ASSERT_GE(library->Items()->Count(), 1);
  library->SetItemIndex(0);
  library->OnChange(library);
  sheet->Find<TEdit>("Edit560")->SetText("0");
  sheet->Find<TCheckBox>("CheckBox229")->SetChecked(true);
  sheet->Find<TEdit>("Edit557")->SetText("0040");
  sheet->Find<TEdit>("Edit558")->SetText("1234");
  sheet->Find<TCheckBox>("CheckBox226")->SetChecked(false);
  sheet->Find<TEdit>("Edit556")->SetText("1");
  const layout::Bytes r(c->SpecialRecord->bytes);
  EXPECT_EQ(r.I16(layout::float_text::library), 0);
  EXPECT_EQ(r.I16(layout::float_text::icon), 0);
  EXPECT_EQ(r.U8(layout::float_text::fullScreen), 1);
  EXPECT_EQ(r.U16(layout::special::varAddress), 0x40);
  EXPECT_EQ(r.U16(layout::float_text::keyValue), 0x1234);
  EXPECT_EQ(r.U16(layout::special::targetPage), 1);

  SaveAndStage();
  StartEmulator();
  // Icon 0 of A.ilib (4 x 3 black pixels) at the control's corner.
  for (int y = 10; y < 13; ++y)
    for (int x = 20; x < 24; ++x) EXPECT_EQ(Screen(x, y), 0x0000) << x << "," << y;
  EXPECT_NE(Screen(24, 10), 0x0000);
  ASSERT_EQ(g_CurrentPage.load(), 0);
  PostEBMessage(nullptr, EB_PRESS, 0, 21 | 11 << 16);
  PostEBMessage(nullptr, EB_RELEASE, 0, 21 | 11 << 16);
  HandleEvents();
  EXPECT_EQ(ReadVarUInt16(0x40), 0x1234);
  EXPECT_EQ(g_CurrentPage.load(), 1);
}

}  // namespace

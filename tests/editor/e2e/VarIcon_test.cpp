// The variable icon from the editor to the emulator's screen: placed, bound to a variable and
// given its icons through the sheet's picker, saved, staged and drawn.
#include "tests/editor/e2e/EndToEndFixture.h"

#include "emulator/state/VarMemory.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, VariableIconSetThroughItsSheetIsDrawnByTheEmulator) {
  NewProject("e2e-varicon");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0x5A00, 4, 3, 14, 9);
  TTabSheet* sheet = Sheet(0x5A00);
  sheet->Find<TEdit>("Edit70")->SetText("0040");
  sheet->Find<TEdit>("Edit73")->SetText("1");
  TComboBox* library = sheet->Find<TComboBox>("ComboBox16");
  ASSERT_GE(library->Items()->Count(), 2);
  library->SetItemIndex(0);
  library->OnChange(library);
  TModalScript script;
  script.Form([](TForm& f) {
    auto& b = dynamic_cast<TLoadLibra&>(f);
    b.ThumbnailClick(b.Thumbnails.at(0));
  });
  script.Form([](TForm& f) {
    auto& b = dynamic_cast<TLoadLibra&>(f);
    b.ThumbnailClick(b.Thumbnails.at(1));
  });
  sheet->Find<TButton>("Button19")->Click();
  sheet->Find<TButton>("Button20")->Click();
  EXPECT_TRUE(script.Done());
  const layout::Bytes r(c->DisplayRecord->bytes);
  EXPECT_EQ(r.U16(layout::display::varAddress), 0x40);
  EXPECT_EQ(r.I16(layout::var_icon::iconAtMinimum), 0);
  EXPECT_EQ(r.I16(layout::var_icon::iconAtMaximum), 1);
  EXPECT_EQ(r.U8(layout::var_icon::library), 0);

  SaveAndStage();
  StartEmulator();
  // Value 0: icon 0 of A.ilib (4 x 3 black pixels) at the control's corner, over the page picture.
  for (int y = 3; y < 6; ++y)
    for (int x = 4; x < 8; ++x) EXPECT_EQ(Screen(x, y), 0x0000) << x << "," << y;
  EXPECT_NE(Screen(8, 3), 0x0000);  // right of the icon: the page
  EXPECT_NE(Screen(4, 6), 0x0000);  // below it
  EXPECT_NE(Screen(3, 3), 0x0000);
}

}  // namespace

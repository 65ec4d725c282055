// The bit icon from the editor to the emulator's screen: the bit chosen in the bit selection
// dialog shows its 0-bit icon.
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/e2e/SheetSteps.h"

#include "editor/panels/display/BitSelectPanel.h"

namespace {

using namespace e2e;

TEST_F(EndToEndTest, BitIconSetThroughItsSheetIsDrawnByTheEmulator) {
  NewProject("e2e-biticon");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0x5A06, 2, 2, 14, 6);
  TTabSheet* sheet = Sheet(0x5A06);
  SetEdit(sheet, "Edit142", "0040");
  ChooseLibrary(sheet, "ComboBox29", 0);
  TModalScript script;
  script.Form([](TForm& f) {
    auto& d = dynamic_cast<Tbitselectpanel&>(f);
    d.CheckBox[0]->SetChecked(true);
    d.Button1->Click();
  });
  sheet->Find<TButton>("Button25")->Click();
  ThumbnailStep(script, 1);  // a 0 bit: icon 1 (5 x 3)
  ThumbnailStep(script, 1);
  ThumbnailStep(script, 0);  // a 1 bit: icon 0
  ThumbnailStep(script, 0);
  for (const char* b : {"Button26", "Button27", "Button28", "Button29"}) sheet->Find<TButton>(b)->Click();
  EXPECT_TRUE(script.Done());
  const layout::Bytes r(c->DisplayRecord->bytes);
  EXPECT_EQ(r.U16(layout::bit_icon::bitMask), 1);
  EXPECT_EQ(r.I16(layout::bit_icon::icon0Start), 1);
  EXPECT_EQ(r.I16(layout::bit_icon::icon1Start), 0);

  SaveAndStage();
  StartEmulator();
  ExpectBlackIconAt(Screen, 2, 2, 5, 3);
}

}  // namespace

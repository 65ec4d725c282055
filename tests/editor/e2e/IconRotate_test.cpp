// The rotating icon from the editor to the emulator's screen: at the start angle its pivot,
// picked in the centre point dialog, sits on the control's top-left corner.
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/e2e/SheetSteps.h"

namespace {

using namespace e2e;

TEST_F(EndToEndTest, RotatingIconSetThroughItsSheetIsDrawnByTheEmulator) {
  NewProject("e2e-rotate");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0x5A05, 8, 5, 14, 9);
  TTabSheet* sheet = Sheet(0x5A05);
  SetEdit(sheet, "Edit77", "0040");
  ChooseLibrary(sheet, "ComboBox18", 0);
  SetEdit(sheet, "Edit82", "100");
  SetEdit(sheet, "Edit84", "720");
  TModalScript script;
  ThumbnailStep(script, 0);  // 4 x 3
  CentrePointStep(script, 2, 1);
  sheet->Find<TButton>("Button21")->Click();
  sheet->Find<TButton>("Button65")->Click();
  EXPECT_TRUE(script.Done());
  const layout::Bytes r(c->DisplayRecord->bytes);
  EXPECT_EQ(r.I16(layout::icon_rotate::centerX), 2);
  EXPECT_EQ(r.I16(layout::icon_rotate::centerY), 1);

  SaveAndStage();
  StartEmulator();
  // Value 0: no turn; the icon's pixels about its pivot sit on the control's corner (the
  // renderer's resampling leaves the icon's outer edge out).
  EXPECT_EQ(Screen(8, 5), 0x0000);
  EXPECT_EQ(Screen(9, 5), 0x0000);
  EXPECT_EQ(Screen(8, 6), 0x0000);
  EXPECT_NE(Screen(12, 5), 0x0000);
  EXPECT_NE(Screen(8, 8), 0x0000);
  EXPECT_NE(Screen(5, 5), 0x0000);
}

}  // namespace

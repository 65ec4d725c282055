// The dial clock from the editor to the emulator's screen: three hands turned about the control's
// top-left corner, each on the centre picked in the centre point dialog.
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/e2e/SheetSteps.h"

namespace {

using namespace e2e;

TEST_F(EndToEndTest, DialClockSetThroughItsSheetIsDrawnByTheEmulator) {
  NewProject("e2e-clock");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0x5A92, 8, 5, 12, 9);
  TTabSheet* sheet = Sheet(0x5A92);
  ChooseLibrary(sheet, "ComboBox23", 0);
  TModalScript script;
  for (const char* hand : {"Button22", "Button23", "Button24"}) {
    ThumbnailStep(script, 0);  // 4 x 3
    sheet->Find<TButton>(hand)->Click();
  }
  for (const char* centre : {"Button62", "Button63", "Button64"}) {
    CentrePointStep(script, 2, 1);
    sheet->Find<TButton>(centre)->Click();
  }
  EXPECT_TRUE(script.Done());
  const layout::Bytes r(c->DisplayRecord->bytes);
  EXPECT_EQ(r.I16(layout::rtc_clock::secondCenter), 2);
  EXPECT_EQ(r.I16(layout::rtc_clock::secondCenter + 2), 1);

  SaveAndStage();
  StartEmulator();
  // Whatever the time, each hand's centre lies on the dial's centre, and nothing far from it
  // is touched.
  EXPECT_EQ(Screen(8, 5), 0x0000);
  EXPECT_NE(Screen(0, 0), 0x0000);
  EXPECT_NE(Screen(15, 9), 0x0000);
  EXPECT_NE(Screen(8, 0), 0x0000);
}

}  // namespace

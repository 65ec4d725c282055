// The animated icon from the editor to the emulator's screen: the stop icon of its stop value.
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/e2e/SheetSteps.h"

namespace {

using namespace e2e;

TEST_F(EndToEndTest, AnimatedIconSetThroughItsSheetIsDrawnByTheEmulator) {
  NewProject("e2e-picmotion");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0x5A01, 4, 3, 14, 9);
  TTabSheet* sheet = Sheet(0x5A01);
  SetEdit(sheet, "Edit62", "0040");
  SetEdit(sheet, "Edit63", "0");
  SetEdit(sheet, "Edit64", "1");
  ChooseLibrary(sheet, "ComboBox14", 0);
  TModalScript script;
  ThumbnailStep(script, 1);  // stop icon: 5 x 3
  ThumbnailStep(script, 0);
  ThumbnailStep(script, 1);
  for (const char* b : {"Button16", "Button17", "Button18"}) sheet->Find<TButton>(b)->Click();
  EXPECT_TRUE(script.Done());
  const layout::Bytes r(c->DisplayRecord->bytes);
  EXPECT_EQ(r.I16(layout::pic_motion::stopIcon), 1);
  EXPECT_EQ(r.I16(layout::pic_motion::startValue), 1);

  SaveAndStage();
  StartEmulator();
  // Variable 0 is the stop value: the stop icon at the control's corner.
  ExpectBlackIconAt(Screen, 4, 3, 5, 3);
}

}  // namespace

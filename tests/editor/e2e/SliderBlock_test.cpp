// The slider scale from the editor to the emulator's screen: the thumb at the scale's start for
// the minimum value, and further along for a value the host writes.
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/e2e/SheetSteps.h"

#include "emulator/state/VarMemory.h"
#include "emulator/render/controls/PageDisplay.h"

namespace {

using namespace e2e;

TEST_F(EndToEndTest, SliderScaleSetThroughItsSheetIsDrawnByTheEmulator) {
  NewProject("e2e-slider");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0x5A02, 2, 2, 14, 6);
  TTabSheet* sheet = Sheet(0x5A02);
  SetEdit(sheet, "Edit48", "0040");
  SetEdit(sheet, "Edit50", "100");
  ChooseLibrary(sheet, "ComboBox6", 0);  // horizontal: the scale spans 2..14 at y 2
  ChooseLibrary(sheet, "ComboBox7", 0);
  TModalScript script;
  ThumbnailStep(script, 0);  // 4 x 3
  sheet->Find<TButton>("Button14")->Click();
  EXPECT_TRUE(script.Done());
  const layout::Bytes r(c->DisplayRecord->bytes);
  EXPECT_EQ(r.I16(layout::slider_block::startPos), 2);
  EXPECT_EQ(r.I16(layout::slider_block::endPos), 14);
  EXPECT_EQ(r.I16(layout::slider_block::crossPos), 2);

  SaveAndStage();
  StartEmulator();
  ExpectBlackIconAt(Screen, 2, 2, 4, 3);
  // The host writes the maximum: the thumb moves to the scale's end (pos = 14).
  WriteVarInt16(0x40, 100);
  DispControl(static_cast<EmuRecord*>(ListGet(EmuGetPage(0)->displayList, 0)), 0);
  HandleEvents();
  EXPECT_NE(Screen(2, 2), 0x0000);
  EXPECT_EQ(Screen(14, 2), 0x0000);
  EXPECT_EQ(Screen(15, 4), 0x0000);
  EXPECT_NE(Screen(13, 2), 0x0000);
}

}  // namespace

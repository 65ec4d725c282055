// The art text from the editor to the emulator's screen: the digit of the variable drawn with
// its library icon.
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/e2e/SheetSteps.h"

namespace {

using namespace e2e;

TEST_F(EndToEndTest, ArtTextSetThroughItsSheetIsDrawnByTheEmulator) {
  NewProject("e2e-artword");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0x5A03, 2, 2, 14, 6);
  TTabSheet* sheet = Sheet(0x5A03);
  SetEdit(sheet, "Edit56", "0040");
  ChooseLibrary(sheet, "ComboBox10", 0);
  ChooseLibrary(sheet, "ComboBox11", 1);  // "正常显示"
  SetEdit(sheet, "Edit58", "1");
  TModalScript script;
  ThumbnailStep(script, 1);  // digit 0 is icon 1 (5 x 3)
  sheet->Find<TButton>("Button15")->Click();
  EXPECT_TRUE(script.Done());
  const layout::Bytes r(c->DisplayRecord->bytes);
  EXPECT_EQ(r.I16(layout::art_word::icon0), 1);
  EXPECT_EQ(r.U8(layout::art_word::intDigits), 1);

  SaveAndStage();
  StartEmulator();
  ExpectBlackIconAt(Screen, 2, 2, 5, 3);
}

}  // namespace

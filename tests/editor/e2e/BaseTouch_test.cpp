// The basic touch key from the editor to the emulator: its page switch chosen through the sheet's
// page picker, saved, staged, and a press on it in the emulator showing that page.
#include "tests/editor/e2e/EndToEndFixture.h"

#include "editor/help/ImageSelect.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, BasicTouchKeySwitchesToThePagePickedInItsSheet) {
  NewProject("e2e-basetouch");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xFE0F, 20, 10, 40, 30);
  TTabSheet* sheet = Sheet(0xFE0F);
  TModalScript script;
  script.Form([](TForm& f) {
    auto& picker = dynamic_cast<TImageSelect&>(f);
    picker.Selected = 1;
    picker.PageIndex = 1;
    f.SetModalResult(mrOk);
  });
  sheet->Find<TButton>("Button2")->Click();  // the page switch's "指定"
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(sheet->Find<TEdit>("Edit20")->Text(), "1");
  const layout::Bytes r(c->TouchRecord->bytes);
  EXPECT_EQ(r.U16(layout::touch::targetPage), 1);
  EXPECT_EQ(c->TargetPageName, MainForm->PageVector[1]->PictureFileName);

  SaveAndStage();
  StartEmulator();
  ASSERT_EQ(g_CurrentPage.load(), 0);
  const uint16_t before = Screen(2, 2);
  Tap(25, 15);
  EXPECT_EQ(g_CurrentPage.load(), 1);
  EXPECT_NE(Screen(2, 2), before);  // the other page's picture
}

}  // namespace

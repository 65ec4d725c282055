// The pop-up menu from the editor to the emulator: variable, menu page, menu area and position
// set through its sheet and pickers, saved, staged; in the emulator a touch shows the menu and a
// key on it writes and uploads the variable and closes the menu.
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/e2e/TouchEvents.h"

#include "tests/editor/e2e/Pickers.h"
#include "emulator/state/VarMemory.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, PopMenuSetThroughItsSheetShowsItsMenuAndTakesTheKeyPickedThere) {
  projecttest::Project p = NewProject("e2e-popmenu");
  projecttest::WritePng(p.src + "menu.png", 64, 40, 0);
  projecttest::AddPage(p.src + "menu.png");  // page 2, the menu page
  // The menu's item: a key value return control on the menu page.
  MainForm->CurrentPageIndex = 2;
  Place(0xFE05, 0, 0, 20, 20);
  Sheet(0xFE05)->Find<TEdit>("Edit196")->SetText("0007");

  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xFE01, 36, 0, 62, 18);
  TTabSheet* sheet = Sheet(0xFE01);
  sheet->Find<TEdit>("Edit159")->SetText("0050");
  {
    TModalScript script;
    int pointMode = -1;
    script.Form(e2e::PickPage(2)).Form(e2e::AcceptArea(0, 0, 20, 20));  // the menu page and its area
    script.Form(e2e::AcceptArea(36, 20, 0, 0, &pointMode));            // where the menu is shown
    sheet->Find<TButton>("Button32")->Click();
    sheet->Find<TButton>("Button33")->Click();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(pointMode, 1);
  }
  const layout::Bytes r(c->TouchRecord->bytes);
  EXPECT_EQ(r.I16(layout::pop_menu::menuPage), 2);
  EXPECT_EQ(r.I16(layout::pop_menu::menuArea + 4), 20);
  EXPECT_EQ(r.I16(layout::pop_menu::showX), 36);
  EXPECT_EQ(r.I16(layout::pop_menu::showY), 20);

  SaveAndStage();
  StartEmulator();
  const uint16_t before = Screen(40, 25);
  e2e::SentFrames();
  Tap(45, 5);
  // The menu: the menu page's rectangle drawn at the display position.
  ASSERT_EQ(g_CurrentPage.load(), 2);
  const uint16_t menu = Screen(40, 25);
  EXPECT_NE(menu, before);
  EXPECT_NE(before >> 11, 0);
  EXPECT_EQ(Screen(36, 20) >> 11, 0);  // the menu picture has no red
  // The key at the menu's (4, 5), on the screen at (40, 25).
  Tap(40, 25);
  EXPECT_EQ(ReadVarUInt16(0x0050), 7);
  EXPECT_TRUE(e2e::SentWord(e2e::SentFrames(), 0x0050, 7));
  EXPECT_EQ(g_CurrentPage.load(), 0);  // the menu closed
  EXPECT_EQ(Screen(40, 25), before);
}

}  // namespace

// The static text from the editor to the emulator's screen: its text file chosen through the
// sheet and copied into Tarn_Files, its font, size and colour set, saved, staged and drawn.
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/e2e/SheetSteps.h"
#include "tests/editor/e2e/TextSteps.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, StaticTextFileChosenInItsSheetIsDrawnByTheEmulator) {
  NewProject("e2e-static");
  e2e::WriteSolidFont0(project_.set, 8);
  ASSERT_TRUE(plat::WriteFile(project_.src + "hello.txt", std::string("AB").data(), 2));
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0x5A17, 2, 2, 62, 30);
  TTabSheet* sheet = Sheet(0x5A17);
  e2e::SetEdit(sheet, "Edit615", "0");
  e2e::SetEdit(sheet, "Edit617", "8");
  e2e::SetEdit(sheet, "Edit618", "F800");
  sheet->Find<TRadioButton>("RadioButton58")->SetChecked(true);
  TModalScript script;
  script.Open([&](TOpenDialog& d) {
    d.FileName = project_.src + "hello.txt";
    return true;
  });
  sheet->Find<TButton>("Button159")->Click();
  EXPECT_TRUE(script.Done());
  const layout::Bytes r(c->DisplayRecord->bytes);
  EXPECT_EQ(r.I16(layout::static_text::source), 1);
  EXPECT_EQ(r.Text(layout::static_text::text, layout::static_text::textSize), "hello.txt");
  ASSERT_TRUE(plat::FileExists(project_.set + "Tarn_Files/hello.txt"));

  SaveAndStage();
  StartEmulator();
  auto screen = [](int x, int y) { return Screen(x, y); };
  // "AB": two red cells of 8 x 16 at the control's corner.
  EXPECT_EQ(e2e::CountColour(screen, 2, 2, 18, 18, 0xF800), 2 * 8 * 16);
  EXPECT_EQ(e2e::CountColour(screen, 0, 0, 64, 40, 0xF800), 2 * 8 * 16);
}

}  // namespace

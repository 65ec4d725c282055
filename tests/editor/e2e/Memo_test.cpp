// The memo from the editor to the emulator's screen: its file name set through the sheet, its
// text written and coloured in the rich-text dialog, saved, staged and drawn by the emulator.
#include "tests/editor/e2e/EndToEndFixture.h"

#include "editor/panels/display/SetTmemoFile.h"
#include "shared/fonts/FontRes.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, MemoTextWrittenInTheDialogIsDrawnByTheEmulator) {
  NewProject("e2e-memo");
  MainForm->CurrentPageIndex = 0;
  // Font 0 of the project: 'A' inks 8 columns of the 10-pixel cell of size 20.
  std::vector<uint8_t> font(size_t(fonts::AsciiGlyphOffset(11, 0)), 0);
  for (int r = 0; r < 20; ++r) font[size_t(fonts::AsciiGlyphOffset(10, 'A') + 2 * r)] = 0xFF;
  ASSERT_TRUE(plat::WriteFile(project_.set + "0_tarn.DZK", font));

  TMyImage* c = Place(0xA503, 2, 2, 62, 38);
  Sheet(0xA503)->Find<TEdit>("Edit554")->SetText("memo.rtf");
  TModalScript script;
  script.Form([](TForm& f) {
    auto& d = dynamic_cast<TSetTmemoFile&>(f);
    d.RichEdit2->SetCaption("AA");
    d.RichEdit2->SetSel(0, 1);
    {
      TModalScript colour;
      colour.Color([](TColorDialog& dialog) {
        dialog.Color = RGBColor(255, 0, 0);
        return true;
      });
      d.Shape2->OnMouseDown(d.Shape2, mbLeft, {}, 1, 1);
      EXPECT_TRUE(colour.Done());
    }
    d.Button2->Click();
  });
  Sheet(0xA503)->Find<TButton>("Button88")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(layout::Bytes(c->SpecialRecord->bytes).Text(layout::memo_text::fileName, layout::memo_text::fileNameSize), "memo.rtf");
  ASSERT_TRUE(plat::FileExists(project_.set + "Tarn_Res/memo.rtf"));

  SaveAndStage();
  StartEmulator();
  // 15 points: size 20. The red 'A' at the memo's corner, the black one 9 pixels to its right.
  for (int y = 2; y < 22; ++y)
    for (int x = 2; x < 10; ++x) {
      EXPECT_EQ(Screen(x, y), 0xF800) << x << "," << y;
      EXPECT_EQ(Screen(x + 9, y), 0x0000) << x + 9 << "," << y;
    }
  EXPECT_NE(Screen(10, 2), 0xF800);  // the gap between the two
  EXPECT_NE(Screen(2, 22), 0xF800);  // below the line: the page
}

}  // namespace

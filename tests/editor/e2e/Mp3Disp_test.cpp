// The file list from the editor to the emulator's screen: its variables, line height, font and
// colour set through the sheet (the text position through the point picker), saved, staged and
// drawn from the project's song folder.
#include "tests/editor/e2e/EndToEndFixture.h"

#include "editor/dialogs/AreaDraw.h"
#include "emulator/state/VarMemory.h"
#include "tests/editor/e2e/SheetSteps.h"
#include "tests/editor/e2e/TextSteps.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, FileListSetThroughItsSheetListsTheSongs) {
  NewProject("e2e-filelist");
  e2e::WriteSolidFont0(project_.set, 8);
  ASSERT_TRUE(plat::CreateFolder(project_.set + "Tarn_Mp3"));
  for (const char* song : {"a.mp3", "bb.mp3"})
    ASSERT_TRUE(plat::WriteFile(project_.set + "Tarn_Mp3/" + song, std::vector<uint8_t>{1, 2, 3}));
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0x5A15, 0, 0, 64, 40);
  TTabSheet* sheet = Sheet(0x5A15);
  e2e::SetEdit(sheet, "Edit393", "0020");
  e2e::SetEdit(sheet, "Edit394", "0021");
  e2e::SetEdit(sheet, "Edit395", "2");
  e2e::SetEdit(sheet, "Edit400", "0022");
  e2e::SetEdit(sheet, "Edit401", "0023");
  e2e::SetEdit(sheet, "Edit396", "18");
  e2e::SetEdit(sheet, "Edit397", "16");
  TModalScript script;
  script.Color([](TColorDialog& d) {
    d.Color = RGBColor(255, 0, 0);
    return true;
  });
  script.Form([](TForm&) {  // the point picker on the page's picture
    vcl::SimMouseDown(AreaDraw->Image1, 5, 4);
    vcl::SimMouseUp(AreaDraw->Image1, 5, 4);
    AreaDraw->Button1->Click();
  });
  TShape* colour = sheet->Find<TShape>("Shape14");
  colour->OnMouseDown(colour, mbLeft, {}, 1, 1);
  sheet->Find<TButton>("Button4")->Click();
  EXPECT_TRUE(script.Done());
  const layout::Bytes r(c->DisplayRecord->bytes);
  EXPECT_EQ(r.U16(layout::mp3_disp::fileCountAddress), 0x20);
  EXPECT_EQ(r.U16(layout::mp3_disp::totalRowsAddress), 2);
  EXPECT_EQ(r.U16(layout::mp3_disp::rowHeight), 18);
  EXPECT_EQ(r.U16(layout::mp3_disp::color), 0xF800);
  EXPECT_EQ(r.U16(layout::mp3_disp::x), 5);
  EXPECT_EQ(r.U16(layout::mp3_disp::y), 4);

  SaveAndStage();
  StartEmulator();
  EXPECT_EQ(ReadVarInt16(0x20), 2);  // the song count the list reports
  auto screen = [](int x, int y) { return Screen(x, y); };
  // "a.mp3" on the highlighted first line, "bb.mp3" on the second: a cell per character.
  EXPECT_EQ(e2e::CountColour(screen, 0, 0, 64, 18, 0xF800), 5 * 8 * 16);
  EXPECT_EQ(e2e::CountColour(screen, 0, 18, 64, 36, 0xF800), 6 * 8 * 16);
}

}  // namespace

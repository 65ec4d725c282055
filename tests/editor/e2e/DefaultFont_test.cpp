// The default font from the build to the emulator's screen: a new project made through its
// dialog takes 0_tarn.DZK from beside the programs, and a data variable placed from the palette,
// saved, staged and run shows its digits in it.
#include <gtest/gtest.h>

#include "platform/vcl/Sim.h"
#include "tests/editor/e2e/EndToEndFixture.h"

#ifdef TARN_PROGRAM_DIR

namespace {

class DefaultFont : public e2e::EndToEndTest {};

TEST_F(DefaultFont, ANewProjectsDataVariableDrawsItsDigits) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  const std::string folder = editortest::TempRoot() + "/defaultfont";
  plat::DeleteTree(folder);
  ASSERT_TRUE(plat::FileExists(std::string(TARN_PROGRAM_DIR) + "0_tarn.DZK"));

  projecttest::Messages script;
  {
    editortest::ProgramFolder program(TARN_PROGRAM_DIR);
    projecttest::NewProjectThroughDialog(script, folder);
  }
  ASSERT_NE(ProjectRootRecord, nullptr);
  ASSERT_TRUE(plat::FileExists(folder + "/Tarn_Set/0_tarn.DZK"));
  project_.base = editortest::TempRoot() + "/defaultfont_";

  TPicture page;
  page.SetSize(800, 480, RGBColor(255, 255, 255));
  const std::string picture = editortest::TempRoot() + "/defaultfont_page.png";
  ASSERT_TRUE(page.SaveToFile(picture));
  script.Open([picture](TOpenDialog& d) {
    d.Files.Clear();
    d.Files.Add(picture);
    d.FileName = picture;
    return true;
  });
  vcl::SimClick(MainForm->Button5);
  ASSERT_EQ(MainForm->PageVector.size(), 1u);
  vcl::SimClick(MainForm->Find<TToolButton>("ToolButton24"));  // 数据变量
  vcl::SimMouseDown(MainForm->Image1, 100, 100);
  vcl::SimMouseMove(MainForm->Image1, 300, 160, ssLeft);
  vcl::SimMouseUp(MainForm->Image1, 300, 160);
  ASSERT_EQ(MainForm->PageVector[0]->Controls.size(), 1u);

  // Its size and digits set in its sheet, the font left at 0 (the default font).
  MainForm->SelectedControl = MainForm->PageVector[0]->Controls[0];
  MainForm->ShowPropertyList(0x5A10);
  TTabSheet* sheet = MainForm->PropertySheet(0x5A10);
  sheet->Find<TEdit>("Edit90")->SetText("24");
  sheet->Find<TEdit>("Edit91")->SetText("3");
  const layout::Bytes r(MainForm->PageVector[0]->Controls[0]->DisplayRecord->bytes);
  ASSERT_EQ(r.U8(layout::value_disp::font), 0);
  ASSERT_EQ(r.U8(layout::value_disp::fontSize), 24);

  MainForm->FileSaveItemClick(MainForm);
  {
    editortest::ProgramFolder program(project_.base + "nobin/");
    MainForm->ToolButton95Click(nullptr);
  }
  ASSERT_TRUE(plat::FileExists(EditorPaths().currentDirectory + "tmpEmu/Tarn_Set/0_tarn.DZK"));
  StartEmulator();
  ASSERT_NE(g_ScreenImage, nullptr);
  // The variable's digits ink the control's area of the white page; outside it stays white.
  int ink = 0;
  for (int y = 100; y < 160; ++y)
    for (int x = 100; x < 300; ++x) ink += Screen(x, y) != 0xFFFF;
  EXPECT_GT(ink, 10);
  for (int x = 0; x < 800; x += 7) EXPECT_EQ(Screen(x, 400), 0xFFFF) << x;
}

}  // namespace

#endif

// The two pictures of the README's first steps, made along those steps: a new 800 x 480 project,
// a page, a few controls placed from the palette, saved, staged and drawn by the emulator. The
// pictures land in the test output folder (scripts/readme-pictures copies them into docs/).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "editor/dialogs/NewProjectDialog.h"
#include "platform/vcl/Grab.h"
#include "platform/vcl/Sim.h"
#include "emulator/state/VarMemory.h"
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/e2e/SheetSteps.h"
#include "tests/editor/e2e/TextSteps.h"

namespace {

class ReadmePictures : public e2e::EndToEndTest {};

TEST_F(ReadmePictures, EditorAndEmulatorAlongTheFirstSteps) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  MainForm->Show();
  MainForm->SetBounds(0, 0, 1400, 860);
  const std::string out = std::string(TARN_TEST_OUT) + "/readme/";
  plat::CreateFolder(out);
  // scripts/readme-pictures names a plain folder for the caption of the picture (in a home
  // folder of its own); a run of the tests keeps to its temporary folder.
  const char* chosen = std::getenv("TARN_README_PROJECT");
  const std::string folder =
      chosen && *chosen ? std::string(chosen) : editortest::TempRoot() + "/firststeps";
  plat::DeleteTree(folder);

  projecttest::Messages script;
  projecttest::NewProjectThroughDialog(script, folder);
  ASSERT_NE(ProjectRootRecord, nullptr);
  project_.base = editortest::TempRoot() + "/firststeps_";

  // A page picture: sky, ground and a panel.
  TPicture page;
  page.SetSize(800, 480, RGBColor(70, 130, 200));
  TCanvas canvas(&page);
  canvas.Brush.Color = RGBColor(60, 140, 60);
  canvas.FillRect(0, 360, 800, 480);
  canvas.Brush.Color = RGBColor(235, 235, 235);
  canvas.Pen.Color = RGBColor(30, 30, 30);
  canvas.Rectangle(40, 40, 420, 220);
  const std::string picture = editortest::TempRoot() + "/firststeps_page.png";
  ASSERT_TRUE(page.SaveToFile(picture));
  script.Open([picture](TOpenDialog& d) {
    d.Files.Clear();
    d.Files.Add(picture);
    d.FileName = picture;
    return true;
  });
  vcl::SimClick(MainForm->Button5);
  ASSERT_EQ(MainForm->PageVector.size(), 1u);

  struct Placed {
    const char* button;
    int x1, y1, x2, y2;
  } placed[] = {{"ToolButton13", 60, 260, 220, 320},
                {"ToolButton24", 60, 60, 260, 110},
                {"ToolButton25", 60, 130, 400, 180}};
  // Each control placed from the palette is selected with its sheet shown, and set there: the data
  // variable to word 0x0010 in red with five digits of the default font, the text display to
  // 0x0040 in black, 20 bytes.
  using Edits = std::vector<std::pair<const char*, const char*>>;
  const Edits dataEdits = {{"Edit87", "0010"}, {"Edit88", "F800"}, {"Edit90", "24"}, {"Edit91", "5"}};
  const Edits textEdits = {{"Edit32", "0040"}, {"Edit33", "0000"}, {"Edit34", "20"}, {"Edit37", "16"}};
  for (const Placed& p : placed) {
    vcl::SimClick(MainForm->Find<TToolButton>(p.button));
    vcl::SimMouseDown(MainForm->Image1, p.x1, p.y1);
    vcl::SimMouseMove(MainForm->Image1, p.x2, p.y2, ssLeft);
    vcl::SimMouseUp(MainForm->Image1, p.x2, p.y2);
    const std::string button = p.button;
    if (button == "ToolButton24")
      for (auto [edit, text] : dataEdits) e2e::SetEdit(Sheet(0x5A10), edit, text);
    if (button == "ToolButton25")
      for (auto [edit, text] : textEdits) e2e::SetEdit(Sheet(0x5A11), edit, text);
  }
  vcl::SimProcessEvents();
  ASSERT_TRUE(vcl::GrabToPng(*MainForm, out + "editor.png"));

  MainForm->FileSaveItemClick(MainForm);
  {
    editortest::ProgramFolder program(project_.base + "nobin/");
    MainForm->ToolButton95Click(nullptr);
  }
  StartEmulator();
  ASSERT_NE(g_ScreenImage, nullptr);
  // A host writes the value and the text, as the README's example host does.
  WriteVarInt16(0x10, 1234);
  WriteVarBytes(0x40, "Hello panel", 12);
  ShowPage(0, 0);
  HandleEvents();
  auto screenAt = [](int x, int y) { return Screen(x, y); };
  EXPECT_GT(e2e::CountColour(screenAt, 60, 60, 260, 110, 0xF800), 0);  // the digits
  EXPECT_GT(e2e::CountColour(screenAt, 60, 130, 400, 180, 0x0000), 0);  // the text
  const int w = g_ScreenImage->width, h = g_ScreenImage->height;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint16_t v = Screen(x, y);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>((v >> 11) << 3);
      p[1] = static_cast<uint8_t>(((v >> 5) & 0x3F) << 2);
      p[2] = static_cast<uint8_t>((v & 0x1F) << 3);
      p[3] = 255;
    }
  TPicture screen;
  screen.SetRgba(w, h, rgba.data());
  ASSERT_TRUE(screen.SaveToFile(out + "emulator.png"));
  if (chosen && *chosen) plat::DeleteTree(folder);
  MainForm->Hide();
}

}  // namespace

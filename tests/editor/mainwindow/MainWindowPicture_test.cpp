// A picture of the main window with a new project, one page and a few controls, for a visual
// check (written to the test output folder).
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "editor/dialogs/NewProjectDialog.h"
#include "editor/project/MyImage.h"
#include "platform/vcl/Grab.h"
#include "tests/editor/EditorFixture.h"

namespace {

TEST(MainWindowPicture, NewProjectWithPageAndControls) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  const std::string folder = editortest::TempRoot() + "/shown";
  TModalScript script;
  // The answer is queued before the command runs, because the modal dialog opens and closes inside
  // FileNew1Execute.
  script.Form([&](TForm& f) {
    ASSERT_EQ(&f, NewProj);
    NewProj->ComboBox1->SetItemIndex(4);  // 800 x 480
    NewProj->Edit1->SetText(folder);
    NewProj->Button2->Click();
  });
  MainForm->FileNew1Execute(nullptr);

  // A page picture: sky, ground and a frame.
  TPicture page;
  page.SetSize(800, 480, RGBColor(90, 150, 220));
  TCanvas c(&page);
  c.Brush.Color = RGBColor(60, 140, 60);
  c.FillRect(0, 330, 800, 480);
  c.Brush.Color = RGBColor(240, 240, 240);
  c.Pen.Color = RGBColor(30, 30, 30);
  c.Rectangle(40, 40, 360, 200);
  const std::string picture = editortest::TempRoot() + "/page0.jpg";
  ASSERT_TRUE(page.SaveToFile(picture));
  // The picture is passed both as the list of files and as the single file name, and returning
  // true accepts the dialog.
  script.Open([&](TOpenDialog& d) {
    EXPECT_EQ(d.Filter, "Image files |*.jpg;*.bmp");
    d.Files.Clear();
    d.Files.Add(picture);
    d.FileName = picture;
    return true;
  });
  MainForm->Button5Click(nullptr);
  ASSERT_EQ(MainForm->PageVector.size(), 1u);
  EXPECT_EQ(MainForm->ListBox1->Items()->Strings(0), " 0 | page0.jpg");
  EXPECT_EQ(MainForm->CurrentPageIndex, 0);
  EXPECT_TRUE(MainForm->Image1->Visible());
  EXPECT_EQ(MainForm->Image1->Width(), 800);

  // Each row is a type code with left, top, right and bottom, unlike the width and height that
  // Rectangle's neighbour SetSize takes.
  for (auto [code, l, t, r, b] : {std::tuple{0xFE0F, 60, 60, 200, 110}, {0x5A10, 60, 130, 300, 180},
                                  {0xA503, 420, 60, 760, 300}, {0x5A03, 420, 340, 620, 400}})
    MainForm->NewImage4Form(MainForm->NextControlName(code), code, l, t, r, b, nullptr);
  // The controls were created directly, so the control list box is filled by hand before its rows
  // are counted.
  MainForm->ListPageControls(MainForm->PageVector[0]);
  EXPECT_EQ(MainForm->ListBox4->Items()->Count(), 4);

  // The picture goes to the output folder, not to the temporary one, so that it can be looked at
  // after the run.
  const std::string png = std::string(TARN_TEST_OUT) + "/main_window_new_project.png";
  ASSERT_TRUE(vcl::GrabToPng(*MainForm, png));
  QImage shot(QString::fromStdString(png));
  EXPECT_GE(shot.width(), MainForm->ClientWidth());
  // Done confirms that both queued dialogs came up. The first script error, if there is one, is
  // printed with a failure.
  EXPECT_TRUE(script.Done()) << (script.Errors().empty() ? "" : script.Errors()[0]);
  editortest::DropProject();
}

}  // namespace

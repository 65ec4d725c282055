// The main window as a user goes through it: a new project, pages added with "添加", controls placed
// by palette and drag, copy and paste, save, and the file read back; projects without pages and
// damaged project files opened through the open command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/dialogs/NewProjectDialog.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/script/Commonsand.h"
#include "platform/vcl/Sim.h"
#include "shared/project/ProjectFile.h"
#include "tests/editor/project/ProjectFixture.h"
#include "tests/support/RecordLayout.h"

namespace {

using projecttest::Messages;

// Plays a user at the main window by simulated clicks, drags and keys, while a script object
// answers the dialogs that open. An answer has to be queued before the click that opens its
// dialog, as here, because the click runs the dialog. What a save stored is checked by loading the
// project file separately from the form. The main form, its dialogs and the project root are
// shared by the tests, so a project is dropped before another is made or opened, and settings such
// as the language are put back.
void AddPage(TModalScript& script, const std::string& picture) {
  script.Open([picture](TOpenDialog& d) {
    // The dialog keeps its values from one use to the next, so the earlier picture is cleared out
    // before the new one is added.
    d.Files.Clear();
    d.Files.Add(picture);
    d.FileName = picture;
    return true;
  });
  vcl::SimClick(MainForm->Button5);
}

// Chooses a palette button, then drags over the page picture from the first point to the second.
// The new control is taken from the form's selection, so this relies on the form selecting what
// was just placed.
TMyImage* PlaceByPalette(const char* button, int x1, int y1, int x2, int y2) {
  vcl::SimClick(MainForm->Find<TToolButton>(button));
  TImage* img = MainForm->Image1;
  vcl::SimMouseDown(img, x1, y1);
  // The move has to report the left button as held, or it would be a plain move and not a drag.
  vcl::SimMouseMove(img, x2, y2, ssLeft);
  vcl::SimMouseUp(img, x2, y2);
  return MainForm->SelectedControl;
}

// A new project in TempRoot()/<name> through the new-project dialog, nothing open before.
void NewProjectIn(TModalScript& script, const std::string& name) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  const std::string folder = editortest::TempRoot() + "/" + name;
  // A project left in the folder by an earlier run would make the dialog ask whether to overwrite
  // it, a question the callers do not script.
  plat::DeleteTree(folder);
  projecttest::NewProjectThroughDialog(script, folder);
}

// Collects the page number stored in each control record, page by page and within a page in the
// order touch, display, special. The result {0, 1, 1} means one control on the first page and two
// on the second, each carrying its own page's number.
std::vector<int> RecordPages(tarn::ProjectRoot* root) {
  std::vector<int> pages;
  for (tarn::ProjectPage* p : tarn::ListItems<tarn::ProjectPage>(root->pageList))
    for (GenericList list : {p->touchList, p->displayList, p->specialList})
      for (const tarn::ControlRecord* r : tarn::ListItems<tarn::ControlRecord>(list))
        pages.push_back(tarn::GetI16(r->bytes.data(), layout::place::page));
  return pages;
}

// Follows one value, the source key's press effect of 1, through paste, save and load, and checks
// that each control's record carries the page it stands on, whether it was drawn there or pasted.
TEST(UserPath, PlacedAndPastedControlsCarryTheirPagesPositionAndPasteKeepsTheSource) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  MainForm->Show();
  const std::string folder = editortest::TempRoot() + "/userpath";
  plat::DeleteTree(folder);
  const std::string pictures = editortest::TempRoot() + "/userpath_pictures/";
  plat::CreateFolder(pictures);
  projecttest::WritePng(pictures + "first.png", 80, 48, 10);
  projecttest::WritePng(pictures + "second.png", 80, 48, 200);

  Messages script;
  projecttest::NewProjectThroughDialog(script, folder);
  ASSERT_NE(ProjectRootRecord, nullptr);
  AddPage(script, pictures + "first.png");
  AddPage(script, pictures + "second.png");
  ASSERT_EQ(MainForm->PageVector.size(), 2u);

  vcl::SimSelect(MainForm->ListBox1, 0);
  ASSERT_EQ(MainForm->CurrentPageIndex, 0);
  TMyImage* first = PlaceByPalette("ToolButton10", 20, 20, 120, 60);
  ASSERT_NE(first, nullptr);
  // The press-effect page of a data-entry key, as its sheet stores it.
  tarn::PutU16(first->TouchRecord->bytes.data(), layout::touch::pressEffect, 1);

  vcl::SimSelect(MainForm->ListBox1, 1);
  ASSERT_EQ(MainForm->CurrentPageIndex, 1);
  MainForm->ListBox1->SetItemIndex(-1);  // no row selected: the page shown still decides
  TMyImage* second = PlaceByPalette("ToolButton16", 200, 100, 300, 160);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(tarn::GetI16(second->RecordBytes(), layout::place::page), 1);

  // Copy the first page's control and paste it onto the second page.
  vcl::SimSelect(MainForm->ListBox1, 0);
  // Selects the first page's control by a click inside it, so that the copy has a source.
  vcl::SimClick(first, 2, 2);
  // The keys go to a button and not to the control, so the shortcut has to work wherever the focus
  // is.
  vcl::SimKey(MainForm->Button5, 'C', ssCtrl);
  vcl::SimSelect(MainForm->ListBox1, 1);
  vcl::SimClick(MainForm->Image1, 400, 400);
  vcl::SimKey(MainForm->Button5, 'V', ssCtrl);
  // The control drawn on this page and the pasted one.
  ASSERT_EQ(MainForm->PageVector[1]->Controls.size(), 2u);
  EXPECT_EQ(tarn::GetU16(first->TouchRecord->bytes.data(), layout::touch::pressEffect), 1);

  MainForm->FileSaveItemClick(MainForm);
  // Saving has to leave the live record as it was too, not just write the right value to the file.
  EXPECT_EQ(tarn::GetU16(first->TouchRecord->bytes.data(), layout::touch::pressEffect), 1);

  tarn::ProjectRoot* saved = nullptr;
  ASSERT_EQ(tarn::LoadProjectFile(MainForm->ProjectFilePath, &saved), 1);
  // The pasted control was copied from page 0 but has to be stored with page 1, or the list would
  // read {0, 0, 1} or {0, 1, 0}.
  EXPECT_EQ(RecordPages(saved), (std::vector<int>{0, 1, 1}));
  tarn::ProjectPage* page0 = tarn::ListItems<tarn::ProjectPage>(saved->pageList).front();
  const tarn::ControlRecord* source = tarn::ListItems<tarn::ControlRecord>(page0->touchList).front();
  EXPECT_EQ(tarn::GetU16(source->bytes.data(), layout::touch::pressEffect), 1);
  tarn::DeleteProjectRoot(saved);
  editortest::DropProject();
  MainForm->Hide();
}

// Pasting has to work out the library picture for the copy without writing to the source. The
// first round uses an entry that exists, the second one that cannot be made.
TEST(UserPath, APastedKeyShowsThePictureOfALibraryNotSavedYetAndTheSourceKeepsIt) {
  // The fixture's libraries lie outside the project: added since the last save.
  projecttest::Project p = projecttest::MakeProject("pastelibrary", 0);
  MainForm->Show();
  MainForm->CurrentPageIndex = 0;
  MainForm->SelectPage(0);
  TMyImage* key = MainForm->NewImage4Form(MainForm->NextControlName(0xFE05), 0xFE05, 40, 10, 60, 30, nullptr);
  // The press effect from library 1 (B.ilib), entry 0, as the sheet stores it.
  uint8_t* r = key->TouchRecord->bytes.data();
  tarn::PutU16(r, layout::touch::effectFromLibrary, 1);
  tarn::PutU16(r, layout::touch::effectLibrary, 1);
  tarn::PutU16(r, layout::touch::pressEffect, 0);
  // Taken once the fields are set and before the first copy; the whole record is compared, so a
  // change to another field would show as well.
  const std::vector<uint8_t> before = key->TouchRecord->bytes;
  // The selection is set back to the key each time. Otherwise the second round could copy the
  // control pasted in the first.
  auto copyAndPaste = [key] {
    EditState = 2;
    MainForm->SelectedControl = key;
    MainForm->ToolButton31Click(nullptr);
    MainForm->ToolButton32Click(nullptr);
  };
  copyAndPaste();
  // One control from the fixture, the key and its copy. New controls go to the end, so the copy is
  // at index 2 and the next one at index 3.
  ASSERT_EQ(MainForm->PageVector[0]->Controls.size(), 3u);
  TMyImage* copy = MainForm->PageVector[0]->Controls[2];
  EXPECT_EQ(key->TouchRecord->bytes, before) << "the source record is not written";
  EXPECT_EQ(copy->PreviewFromLib, 1);
  // The library is not part of the saved project yet, so the preview has to name it by the path it
  // was added from.
  EXPECT_EQ(copy->PreviewLibFile, p.src + "B.ilib");
  EXPECT_EQ(copy->PreviewIcon, 0);
  const uint8_t* c = copy->TouchRecord->bytes.data();
  EXPECT_EQ(tarn::GetU16(c, layout::touch::effectFromLibrary), 1);
  EXPECT_EQ(tarn::GetU16(c, layout::touch::pressEffect), 0);

  // A library entry that cannot be made: the copy alone gives its library picture up.
  tarn::PutU16(r, layout::touch::pressEffect, 9);
  const std::vector<uint8_t> missing = key->TouchRecord->bytes;
  copyAndPaste();
  ASSERT_EQ(MainForm->PageVector[0]->Controls.size(), 4u);
  // The source keeps its reference to entry 9 even though no picture can be made from it.
  EXPECT_EQ(key->TouchRecord->bytes, missing);
  const uint8_t* d = MainForm->PageVector[0]->Controls[3]->TouchRecord->bytes.data();
  // The copy falls back to no press effect: the library flag is cleared and the effect becomes -1.
  // Clearing the flag alone would leave 9 to be read as something other than a library entry.
  EXPECT_EQ(tarn::GetU16(d, layout::touch::effectFromLibrary), 0);
  EXPECT_EQ(tarn::GetI16(d, layout::touch::pressEffect), -1);
  editortest::DropProject();
  MainForm->Hide();
}

TEST(UserPath, APagePictureWhoseNameTheRecordCannotHoldIsRefusedWhenAdded) {
  Messages script;
  NewProjectIn(script, "longnames");
  ASSERT_NE(ProjectRootRecord, nullptr);
  // The record holds 133 bytes of the exported name (a new project stores JPEG): 129 letters
  // and ".jpg" fit, 130 do not.
  const std::string pictures = editortest::TempRoot() + "/longnames_pictures/";
  plat::CreateFolder(pictures);
  const std::string fits = pictures + std::string(129, 'a') + ".png";
  const std::string tooLong = pictures + std::string(130, 'b') + ".png";
  projecttest::WritePng(fits, 40, 24, 10);
  projecttest::WritePng(tooLong, 40, 24, 20);
  // The name that does not fit is tried first, so that the page list is still empty and a page
  // added by mistake would show. With ".jpg" it has 130 + 4 = 134 bytes, one over the limit.
  AddPage(script, tooLong);
  ASSERT_EQ(script.shown.size(), 1u);
  EXPECT_EQ(script.shown.back().second, "图片文件名超过133字节，无法保存，未添加该页面：\n" + tooLong);
  EXPECT_TRUE(MainForm->PageVector.empty());
  AddPage(script, fits);
  ASSERT_EQ(MainForm->PageVector.size(), 1u);
  // Still the one message from the refused picture; the name that fits is added without a word.
  EXPECT_EQ(script.shown.size(), 1u);
  MainForm->FileSaveItemClick(MainForm);
  EXPECT_TRUE(script.Has("文件保存成功！！"));
  tarn::ProjectRoot* saved = nullptr;
  ASSERT_EQ(tarn::LoadProjectFile(MainForm->ProjectFilePath, &saved), 1);
  // The size given is 134, one more than the longest name, and the stored name ends in ".jpg"
  // although the picture added was a PNG.
  EXPECT_EQ(tarn::FieldText(tarn::ListItems<tarn::ProjectPage>(saved->pageList)[0]->record.pictureName, 134),
            std::string(129, 'a') + ".jpg");
  tarn::DeleteProjectRoot(saved);
  editortest::DropProject();
}

// A project without pages has to survive a save and an open, and the window has to be usable
// afterwards: the button that adds pages is enabled, and the first page reaches both the page
// vector and the list box.
TEST(UserPath, AProjectSavedWithoutPagesOpensReadyForItsFirstPage) {
  Messages script;
  NewProjectIn(script, "nopages");
  ASSERT_NE(ProjectRootRecord, nullptr);
  MainForm->FileSaveItemClick(MainForm);
  const std::string path = MainForm->ProjectFilePath;
  ASSERT_TRUE(plat::FileExists(path));
  editortest::DropProject();

  MainForm->OpenProjectFile(path);
  ASSERT_NE(ProjectRootRecord, nullptr);
  EXPECT_TRUE(MainForm->Button5->Enabled());
  const std::string picture = editortest::TempRoot() + "/nopages_page.png";
  projecttest::WritePng(picture, 40, 24, 90);
  AddPage(script, picture);
  EXPECT_EQ(MainForm->PageVector.size(), 1u);
  EXPECT_EQ(MainForm->ListBox1->Items()->Count(), 1);
  editortest::DropProject();
}

// Builds one sound project file, then damages copies of its bytes and opens each in both
// languages. A refused file has to leave no root, no pages and the old caption, with one message
// that names the file and the reason.
TEST(UserPath, DamagedProjectFilesOpenNothingAndSaySo) {
  editortest::EnsureEditorForms();
  const std::string set = editortest::TempRoot() + "/damaged/Tarn_Set/";
  plat::CreateFolder(set + "Tarn_Pic");
  tarn::ProjectRoot* root = tarn::NewProjectRoot();
  auto* page = new tarn::ProjectPage;
  tarn::SetPagePictureName(page->record, "p.png");
  tarn::AppendPage(root, page);
  ASSERT_EQ(tarn::SaveProjectFile(set + "tarnuart.prj", root), 1);
  tarn::DeleteProjectRoot(root);
  const std::vector<uint8_t> whole = projecttest::Bytes(set + "tarnuart.prj");

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* zh;
    const char* en;
  };
  // With the last 40 bytes gone, the file ends before the contents it announces.
  std::vector<uint8_t> truncated(whole.begin(), whole.begin() + static_cast<long>(whole.size() - 40));
  std::vector<uint8_t> negative = whole;
  // Writes the bytes FE FF FF FF over the page count, which read as a little-endian 32-bit number
  // are -2.
  for (size_t i = 0; i < 4; ++i) negative[layout::root::pageCount + i] = i ? 0xFF : 0xFE;
  const Case cases[] = {
      {"truncated", truncated, "工程文件比其内容所需的短", "shorter than its contents"},
      {"negative count", negative, "工程文件中有负数的数量", "negative count"},
  };
  for (const Case& c : cases) {
    for (int language : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (language ? " en" : " zh"));
      editortest::DropProject();
      MainForm->SetLanguageFlag(language);
      plat::WriteFile(set + "tarnuart.prj", c.bytes);
      // A known caption shows whether a failed open changed the window title before it gave up.
      MainForm->SetCaption("as it was");
      Messages m;
      m.Open([&](TOpenDialog& d) {
        d.FileName = set + "tarnuart.prj";
        return true;
      });
      MainForm->OpenProjectCommand();
      ASSERT_EQ(m.shown.size(), 1u);
      const std::string& text = m.shown[0].second;
      EXPECT_NE(text.find(set + "tarnuart.prj"), std::string::npos) << text;
      EXPECT_NE(text.find(language ? c.en : c.zh), std::string::npos) << text;
      EXPECT_EQ(ProjectRootRecord, nullptr);
      EXPECT_TRUE(MainForm->PageVector.empty());
      EXPECT_EQ(MainForm->Caption(), "as it was");
    }
  }
  // The language is a setting of the shared form, and other tests here compare Chinese messages.
  MainForm->SetLanguageFlag(0);
}

TEST(UserPath, AFileThatIsNoPictureIsNotAddedAsAPage) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  const std::string folder = editortest::TempRoot() + "/notapicture";
  plat::DeleteTree(folder);
  Messages script;
  projecttest::NewProjectThroughDialog(script, folder);
  // The extension is that of a picture while the content is plain text, so the refusal has to come
  // from reading the file and not from its name.
  const std::string text = editortest::TempRoot() + "/notes.jpg";
  plat::WriteFile(text, std::string("not a picture").data(), 13);
  AddPage(script, text);
  EXPECT_TRUE(MainForm->PageVector.empty());
  EXPECT_TRUE(script.Has("图片文件无法读取：\n" + text));
  // The project still saves.
  script.shown.clear();
  MainForm->FileSaveItemClick(MainForm);
  EXPECT_FALSE(script.Has("页面图片保存失败"));
  editortest::DropProject();
}

// The open command shares its dialog with the adding of pages, so it has to set the filter, the
// folder, the file name and the options anew instead of showing what the last use left.
TEST(UserPath, TheOpenCommandOffersProjectFilesFromTheProjectFolder) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  const std::string picture = editortest::TempRoot() + "/last_page.png";
  projecttest::WritePng(picture, 8, 8, 1);
  MainForm->OpenDialog1->FileName = picture;  // what adding a page left behind
  // Switched on here so that the check in the dialog shows the command switching it off.
  MainForm->OpenDialog1->Options |= ofAllowMultiSelect;
  Messages m;
  m.Open([&](TOpenDialog& d) {
    EXPECT_EQ(d.Filter, "Project files |*.prj");
    EXPECT_EQ(d.InitialDir, EditorPaths().defaultProjectFolder);
    EXPECT_TRUE(d.FileName.empty());
    EXPECT_FALSE(d.Options & ofAllowMultiSelect);
    d.FileName = picture;  // the user picks something else all the same
    return true;
  });
  MainForm->OpenProjectCommand();
  EXPECT_TRUE(m.Has("请选择工程文件（tarnuart.prj）"));
  // The picture lies directly in the temporary folder. A refusal that came too late could already
  // have made a project folder beside it.
  EXPECT_FALSE(plat::FolderExists(editortest::TempRoot() + "/Tarn_Set"));
  EXPECT_EQ(ProjectRootRecord, nullptr);
}

TEST(UserPath, TheScriptDialogListsTheShippedCommands) {
  editortest::EnsureEditorForms();
  // These files have to lie beside the program; the command list and the help texts checked below
  // are shipped content.
  for (const char* f : {"Tarn_Cmd.txt", "Tech.txt", "Lang.xml", "Language.ini"})
    EXPECT_TRUE(plat::FileExists(plat::ProgramDir() + f)) << f;
  Commonsand->LoadCommandList();
  // The rows count from 0, so with 58 commands the last one is at 57, which is checked below
  // together with one near the start and one near the end.
  ASSERT_EQ(Commonsand->ListBox2->Items()->Count(), 58);
  EXPECT_EQ(Commonsand->ListBox2->Items()->Strings(1), "MOV 赋值");
  EXPECT_EQ(Commonsand->ListBox2->Items()->Strings(53), "表达式express");
  EXPECT_EQ(Commonsand->ListBox2->Items()->Strings(57), "功能函数FUNC");
  // The help texts are loaded before one is shown; the 1 is the row of MOV in the command list.
  Commonsand->LoadHelpTexts();
  Commonsand->ShowCommandHelp(1);
  // The shipped help of MOV: its format, then what it does, split at the "!".
  ASSERT_EQ(Commonsand->ListBox3->Items()->Count(), 2);
  EXPECT_EQ(Commonsand->ListBox3->Items()->Strings(0), "格式：MOV 目标,源,个数");
}

}  // namespace

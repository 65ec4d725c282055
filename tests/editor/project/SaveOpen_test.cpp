// Saving a project into its folder and opening it again.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shared/image/PictureFiles.h"
#include "editor/mainwindow/ExportPagePictures.h"
#include "platform/fs/LateRemoval.h"
#include "platform/fs/SaveFile.h"
#include "editor/project/Placeholder.h"
#include "shared/image/PageExport.h"
#include "tests/editor/project/ProjectFixture.h"
#include "tests/support/RecordLayout.h"
#include "platform/vcl/Grab.h"
#include "platform/vcl/Sim.h"
// Qt last: its keyword macros (slots) clash with names in the headers above.
#include <QImage>
#include <QWidget>

namespace {

using namespace projecttest;

// One row per image format the save can be asked for. Tests loop over the rows and compare the
// names in the saved folder and in the page records with the names given here.
struct FormatCase {
  uint32_t format;
  // The name the first page's picture gets in Tarn_Pic; `three` is the second page's. The source
  // extension gives way to the one of the project's format, so logo.png becomes logo.bmp or
  // logo.jpg.
  const char* logo;   // exported names
  const char* three;
};
// Formats 0 and 2 give the same file names and differ in the pixels: format 2 writes 16 bits a
// pixel. A check on names can't tell these two apart, so the header has to be read as well.
const FormatCase kFormats[] = {{0, "logo.bmp", "3.bmp"}, {1, "logo.jpg", "3.jpg"},
                               {2, "logo.bmp", "3.bmp"}};

// Runs the whole round trip for each format: save through the menu, inspect pictures, libraries
// and the raw project file, drop the project from memory, open it from disk and compare the two
// models.
TEST(SaveProject, WritesPicturesLibrariesAndRecordsAndReopensTheSameModel) {
  for (const FormatCase& fc : kFormats) {
    SCOPED_TRACE(fc.format);
    Project p = MakeProject("save" + std::to_string(fc.format), fc.format);
    plat::CreateFolder(p.base + "bin");
    // Put in the program's folder, not the project's. The last check of the loop finds it in the
    // project's folder under the same name, so it must have been brought across.
    plat::WriteFile(p.base + "bin/0_tarn.DZK", "font", 4);
    editortest::ProgramFolder program(p.base + "bin/");
    {
      Messages m;
      MainForm->FileSaveItemClick(nullptr);
      // Fatal, because the next line reads the first message and an empty list would be indexed
      // out of range. The exact count also rules out a second message beside the success.
      ASSERT_EQ(m.shown.size(), 1u);
      EXPECT_EQ(m.shown[0], std::make_pair(std::string("文件保存提醒"), std::string("文件保存成功！！")));
    }
    // Pictures: one per page, at screen size; a JPEG source of a JPEG project is copied as it is.
    EXPECT_EQ(plat::ListFolder(p.set + "Tarn_Pic", "*"),
              (std::vector<std::string>{fc.three, fc.logo}));
    for (const char* name : {fc.logo, fc.three}) {
      Bitmap b;
      ASSERT_TRUE(LoadBitmapFile(p.set + "Tarn_Pic/" + name, &b)) << name;
      // 3.jpg is 20 by 12 and the screen is 64 by 40. In a JPEG project that source keeps its own
      // size because it is copied; in formats 0 and 2 the same source is stretched to 64 by 40 and
      // written as a BMP.
      const bool copied = fc.format == 1 && std::string(name) == "3.jpg";
      EXPECT_EQ(b.width, copied ? 20 : 64) << name;
      EXPECT_EQ(b.height, copied ? 12 : 40) << name;
      const std::vector<uint8_t> file = Bytes(p.set + "Tarn_Pic/" + name);
      if (fc.format == 2) {
        // The offsets are those of a BMP file: 28 and 30 lie in the info header, and 54 is the
        // first byte after the 14-byte file header and the 40-byte info header, where the red mask
        // stands.
        EXPECT_EQ(file[28], 16);  // bits per pixel
        EXPECT_EQ(file[30], 3);   // bit fields
        EXPECT_EQ(tarn::GetU32(file.data(), 54), 0xF800u);
      }
    }
    // Compares whole files, since a JPEG decoded and encoded again could have the right size and
    // still have lost quality.
    if (fc.format == 1) EXPECT_EQ(Bytes(p.set + "Tarn_Pic/3.jpg"), Bytes(p.src + "3.jpg"));
    // Libraries.
    EXPECT_EQ(Text(p.set + "Tarn_Res/icon_lib.res"), "A.ilib\nB.ilib\n");
    EXPECT_EQ(Bytes(p.set + "Tarn_Res/A.ilib"), Bytes(p.src + "A.ilib"));
    EXPECT_EQ(Bytes(p.set + "Tarn_Res/B.ilib"), Bytes(p.src + "B.ilib"));
    // The save builds its output in folders with a trailing 1 and then puts them in place, so one
    // that remained would mean a save that stopped halfway.
    EXPECT_FALSE(plat::FolderExists(p.set + "Tarn_Pic1"));
    EXPECT_FALSE(plat::FolderExists(p.set + "Tarn_Res1"));
    // The live root carries no page list after a save, while the root read back from the file
    // below has two pages. The editor's own pages are in PageVector.
    EXPECT_EQ(ProjectRootRecord->pageList, nullptr);
    // Root and control bytes.
    const std::vector<uint8_t> file = Bytes(MainForm->ProjectFilePath);
    // The checks below read at fixed offsets, so a file shorter than the root record has to end
    // the test here.
    ASSERT_GE(file.size(), layout::root::size);
    EXPECT_EQ(std::memcmp(file.data(), "TARN", 4), 0);
    EXPECT_EQ(tarn::GetU32(file.data(), layout::root::iconLibraryCount), 2u);
    EXPECT_EQ(tarn::GetU32(file.data(), layout::root::imageFormat), fc.format);
    EXPECT_EQ(tarn::GetU32(file.data(), layout::root::controlNameCounter), 7u);
    // LoadProjectFile hands over a separate tree, independent of the live ProjectRootRecord. It
    // has to be released with DeleteProjectRoot, after the last use of the lists taken from it.
    tarn::ProjectRoot* saved = nullptr;
    ASSERT_EQ(tarn::LoadProjectFile(MainForm->ProjectFilePath, &saved), 1);
    auto pages = tarn::ListItems<tarn::ProjectPage>(saved->pageList);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_STREQ(pages[0]->record.pictureName, fc.logo);
    EXPECT_STREQ(pages[1]->record.pictureName, fc.three);
    EXPECT_EQ(pages[1]->record.pageNumber, 1);
    auto touch = tarn::ListItems<tarn::ControlRecord>(pages[0]->touchList);
    ASSERT_EQ(touch.size(), 1u);
    const uint8_t* key = touch[0]->bytes.data();
    EXPECT_EQ(tarn::GetU16(key, layout::place::x1), 0xFFFF);
    EXPECT_EQ(tarn::GetU16(key, layout::place::y1), 0x1B00);
    EXPECT_EQ(tarn::GetU16(key, layout::place::x2), 10);
    EXPECT_EQ(tarn::GetU16(key, layout::place::y2), 5);
    auto display = tarn::ListItems<tarn::ControlRecord>(pages[1]->displayList);
    ASSERT_EQ(display.size(), 1u);
    // Records hold two corners, not a corner and a size. This control spans 4,6 to 40,20, so y2 is
    // 20 while its height is 20 - 6 = 14.
    EXPECT_EQ(tarn::GetU16(display[0]->bytes.data(), layout::place::x1), 4);
    EXPECT_EQ(tarn::GetU16(display[0]->bytes.data(), layout::place::y2), 20);
    tarn::DeleteProjectRoot(saved);
    // The pages now take their exported pictures.
    EXPECT_EQ(MainForm->PageVector[0]->PicturePath, p.set + "Tarn_Pic/" + fc.logo);

    // Taken after the save, which has just pointed the pages at their exported pictures. A view
    // taken earlier would describe the state before that change.
    const std::vector<PageView> before = ViewModel();
    const std::string path = MainForm->ProjectFilePath;
    // With the project dropped, whatever the comparison below finds must have come from the disk
    // and not from objects left in memory.
    editortest::DropProject();
    {
      Messages m;
      MainForm->OpenProjectFile(path);
      EXPECT_TRUE(m.shown.empty());
    }
    ASSERT_NE(ProjectRootRecord, nullptr);
    EXPECT_EQ(ViewModel(), before);
    EXPECT_EQ(LibraryNames(), (std::vector<std::u16string>{u"A.ilib", u"B.ilib"}));
    // The counter travels in the project file, where the root check above read the same 7. It has
    // to survive the reopen for later control names to go on from where they were.
    EXPECT_EQ(ControlNameCounter, 7);
    EXPECT_EQ(MainForm->SettingsFolderPath, p.set);
    EXPECT_EQ(MainForm->CurrentPageIndex, 0);
    EXPECT_TRUE(MainForm->Button5->Enabled());
    EXPECT_EQ(ProjectRootRecord->pageList, nullptr);
    // The open ends on page 0, so its control is shown and the one of page 1 stays hidden.
    EXPECT_TRUE(MainForm->PageVector[0]->Controls[0]->Visible());
    EXPECT_FALSE(MainForm->PageVector[1]->Controls[0]->Visible());
    EXPECT_EQ(Text(p.set + "0_tarn.DZK"), "font");
  }
}

// Calls the export of one picture directly and covers its three ways: same size and format 0 gives
// the source's bytes, same size and format 2 converts the pixels, and another size stretches
// first.
TEST(SaveProject, PicturesOfTheScreenSizeAreWrittenAsReadOthersStretched) {
  Project p = MakeProject("samesize", 0);
  Bitmap screen = MakeBitmap(64, 40, 24);
  // The values change along both axes and wrap at 256 (x = 60, y = 0 gives 300, stored as 44), so
  // a shifted or flipped row shows up in the comparison. A row is 64 * 3 = 192 bytes of pixels.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64 * 3; ++x) screen.Row(y)[x] = static_cast<uint8_t>(x * 5 + y * 3);
  ASSERT_TRUE(plat::WriteFile(p.src + "screen.bmp", EncodeBmp24(screen)));
  // One buffer serves all three calls on purpose. It holds data of the 64 by 40 picture when the
  // 30 by 20 one is made.
  std::vector<uint8_t> buffer;
  std::string error;
  ASSERT_TRUE(ExportPagePicture(p.src + "screen.bmp", p.base + "a.bmp", 0, 64, 40, &error, &buffer));
  EXPECT_EQ(Bytes(p.base + "a.bmp"), Bytes(p.src + "screen.bmp"));
  ASSERT_TRUE(ExportPagePicture(p.src + "screen.bmp", p.base + "b.bmp", 2, 64, 40, &error, &buffer));
  EXPECT_EQ(Bytes(p.base + "b.bmp"), EncodeBmp565(screen));
  // The buffer of the larger picture does not leak into a smaller, stretched one.
  ASSERT_TRUE(ExportPagePicture(p.src + "logo.png", p.base + "c.bmp", 0, 30, 20, &error, &buffer));
  Bitmap c;
  ASSERT_TRUE(LoadBitmapFile(p.base + "c.bmp", &c));
  EXPECT_EQ(c.width, 30);
  EXPECT_EQ(c.height, 20);
  Bitmap logo;
  ASSERT_TRUE(LoadBitmapFile(p.src + "logo.png", &logo));
  // The expected file is built with the same stretch and encoder but without the shared buffer,
  // and the comparison covers length as well as content, so leftover bytes at the end would be
  // caught too.
  EXPECT_EQ(Bytes(p.base + "c.bmp"), EncodeBmp24(StretchBitmap(logo, 30, 20, 24)));
}

// After an open, the controls of the shown page are painted at once, while those of the other page
// have just their size and a pending flag until SelectPage shows them.
TEST(OpenProject, ControlsOfHiddenPagesPaintTheirPlaceholderWhenFirstShown) {
  Project p = MakeProject("lazy", 0);
  {
    Messages m;
    MainForm->FileSaveItemClick(nullptr);
  }
  const std::string path = MainForm->ProjectFilePath;
  editortest::DropProject();
  {
    Messages m;
    MainForm->OpenProjectFile(path);
  }
  ASSERT_EQ(MainForm->PageVector.size(), 2u);
  TMyImage* first = MainForm->PageVector[0]->Controls[0];
  TMyImage* later = MainForm->PageVector[1]->Controls[0];
  // Takes name and size from the control itself, so the expected pixels follow whatever the open
  // restored. The colour is passed in because the two controls differ in it: yellow for the touch
  // control, cyan for the display control.
  auto placeholderOf = [](TMyImage* c, TColor colour) {
    return MakeNamedPlaceholderPng(c->ControlName, c->Width(), c->Height(), kPlaceholderAlphaPercent,
                                   colour).rgba;
  };
  EXPECT_FALSE(first->PlaceholderPending());
  EXPECT_EQ(first->Picture()->Rgba(), placeholderOf(first, RGBColor(255, 255, 0)));
  EXPECT_TRUE(later->PlaceholderPending());
  // An empty picture must not cost the control its size: width and height come from the saved
  // corners, 40 - 4 = 36 and 20 - 6 = 14.
  EXPECT_TRUE(later->Picture()->Empty());
  EXPECT_EQ(later->Width(), 36);
  EXPECT_EQ(later->Height(), 14);
  // A page not shown yet has no widgets for its controls.
  EXPECT_TRUE(first->WidgetMade());
  EXPECT_FALSE(later->WidgetMade());
  // The switch does the postponed work for page 1 and hides the control of page 0.
  MainForm->SelectPage(1);
  EXPECT_TRUE(later->Visible());
  EXPECT_FALSE(later->PlaceholderPending());
  EXPECT_EQ(later->Picture()->Rgba(), placeholderOf(later, RGBColor(0, 255, 255)));
  EXPECT_FALSE(first->Visible());
}

// The user's path through a page first shown after the open: its controls are where they were
// saved, with their placeholders drawn as a control placed there draws it; one is chosen on
// the canvas and edited in its sheet, and the project saved and opened again holds the edit.
TEST(OpenProject, ControlsOfAPageFirstShownAfterTheOpenAreEditedAndSaved) {
  Project p = MakeProject("lazyedit", 0);
  {
    Messages m;
    MainForm->FileSaveItemClick(nullptr);
  }
  const std::vector<PageView> saved = ViewModel();
  const std::string path = MainForm->ProjectFilePath;
  editortest::DropProject();
  {
    Messages m;
    MainForm->OpenProjectFile(path);
  }
  // The model must be complete at this point although page 1 has no widgets yet, so saving or
  // comparing does not depend on the page having been shown.
  EXPECT_EQ(ViewModel(), saved);
  TMyImage* num = MainForm->PageVector.at(1)->Controls.at(0);
  ASSERT_FALSE(num->WidgetMade());
  MainForm->SelectPage(1);
  ASSERT_TRUE(num->Visible());
  // Record coordinates count from the corner of the page picture, widget coordinates from the
  // parent, so Image1's position is added. The size is that of the corners 4,6 and 40,20.
  EXPECT_EQ(num->Widget()->geometry(),
            QRect(MainForm->Image1->Left() + 4, MainForm->Image1->Top() + 6, 36, 14));
  // Making the widgets must not alter the model; otherwise merely looking at a page would change
  // what the next save writes.
  EXPECT_EQ(ViewModel(), saved);

  // Drawn as a control made on the shown page with the same name, place and size.
  const QImage shown = vcl::GrabImage(*num);
  // The arguments are the two corners, so 40, 20 is the lower right one and not a size. The
  // control lands on the current page, which is page 1 since the switch above.
  TMyImage* twin = MainForm->NewImage4Form(num->ControlName, num->TypeCode, 4, 6, 40, 20, nullptr);
  EXPECT_EQ(vcl::GrabImage(*twin), shown);
  // The twin was needed for the pixel comparison alone. If it stayed, the save below would write
  // two controls and the final model comparison would fail.
  MainForm->DeleteControl(1, twin);

  // Press and release at the same point inside the 36 by 14 control make a click without a drag,
  // so the control is selected and keeps its place.
  vcl::SimMouseDown(num, 3, 3);
  vcl::SimMouseUp(num, 3, 3);
  ASSERT_EQ(MainForm->SelectedControl, num);
  TTabSheet* sheet = MainForm->PropertySheet(0x5A10);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->Visible());
  TEdit* address = sheet->Find<TEdit>("Edit88");
  ASSERT_NE(address, nullptr);
  // The text is read as hexadecimal, so "F81" becomes 0xF81 (3969). It reaches the control's
  // record as soon as the text is set, before the save.
  address->SetText("F81");
  EXPECT_EQ(tarn::GetU16(num->DisplayRecord->bytes.data(), 184), 0xF81);
  {
    Messages m;
    MainForm->FileSaveItemClick(nullptr);
  }
  editortest::DropProject();
  {
    Messages m;
    MainForm->OpenProjectFile(path);
  }
  // Equal to the view from before the edit, so the view doesn't show the address; the record's
  // bytes have to be read for it below.
  EXPECT_EQ(ViewModel(), saved);
  // The earlier pointer belonged to the dropped project, so the control is looked up again before
  // it is used.
  num = MainForm->PageVector.at(1)->Controls.at(0);
  EXPECT_EQ(tarn::GetU16(num->DisplayRecord->bytes.data(), 184), 0xF81);
  EXPECT_FALSE(num->WidgetMade());
}

// The fatal check needs a void function and ends just this helper, not the calling test. Callers
// wrap it in ASSERT_NO_FATAL_FAILURE so that they stop too.
void SaveWithSuccess() {
  Messages m;
  MainForm->FileSaveItemClick(nullptr);
  ASSERT_TRUE(m.Has("文件保存成功！！"));
}

// One unreadable source must not cost the user the rest of the save. The page falls back to its
// previous export if it has one, and the message says which pages were affected.
TEST(SaveProject, AMissingPagePictureKeepsItsLastExportAndEverythingElseIsSaved) {
  Project p = MakeProject("badpicture", 0);
  WritePng(p.src + "third.png", 16, 10, 30);
  AddPage(p.src + "third.png");
  ASSERT_NO_FATAL_FAILURE(SaveWithSuccess());
  // Both files are read before the next save: the second page's must come through unchanged, while
  // the third page's must differ although its name stays third.bmp.
  const auto second = Bytes(p.set + "Tarn_Pic/3.bmp");
  const auto thirdBefore = Bytes(p.set + "Tarn_Pic/third.bmp");
  ASSERT_FALSE(second.empty());
  // The second page's source goes missing; the first and third pages change, and a control is
  // added to the third.
  MainForm->PageVector[1]->PicturePath = p.src + "missing.png";
  WritePng(p.src + "logo2.png", 16, 10, 90);
  MainForm->PageVector[0]->PicturePath = p.src + "logo2.png";
  WritePng(p.src + "third.png", 16, 10, 160);
  MainForm->PageVector[2]->PicturePath = p.src + "third.png";
  // NewImage4Form adds to the current page, so the index decides that "Late" goes to the third
  // page.
  MainForm->CurrentPageIndex = 2;
  MainForm->NewImage4Form(u"Late", 0x5A10, 1, 2, 30, 20, nullptr);
  Messages m;
  MainForm->FileSaveItemClick(nullptr);
  ASSERT_EQ(m.shown.size(), 1u) << "one message, and no success message";
  // Page numbers in the message count from 0, so the second page appears as 1. The note in
  // brackets tells that the last saved picture was kept.
  EXPECT_EQ(m.shown[0].second, "以下页面的图片无法读取，其余页面与记录照常写出：\n1 | 3.bmp: " + p.src +
                                   "missing.png (保留上次保存的图片)");
  // logo.bmp is gone because no page uses it now: the folder holds what this save gathered,
  // including the 3.bmp carried over from the last one.
  EXPECT_EQ(plat::ListFolder(p.set + "Tarn_Pic", "*"),
            (std::vector<std::string>{"3.bmp", "logo2.bmp", "third.bmp"}));
  EXPECT_EQ(Bytes(p.set + "Tarn_Pic/3.bmp"), second);
  EXPECT_NE(Bytes(p.set + "Tarn_Pic/third.bmp"), thirdBefore) << "the third page's new picture";
  EXPECT_FALSE(plat::FolderExists(p.set + "Tarn_Pic1"));
  // The records are all written, the new control included.
  tarn::ProjectRoot* saved = nullptr;
  ASSERT_EQ(tarn::LoadProjectFile(MainForm->ProjectFilePath, &saved), 1);
  auto pages = tarn::ListItems<tarn::ProjectPage>(saved->pageList);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_STREQ(pages[0]->record.pictureName, "logo2.bmp");
  EXPECT_STREQ(pages[1]->record.pictureName, "3.bmp");
  ASSERT_EQ(ListCount(pages[2]->displayList), 1);
  EXPECT_EQ(tarn::RecordName(tarn::ListItems<tarn::ControlRecord>(pages[2]->displayList)[0]->bytes.data()),
            "Late");
  tarn::DeleteProjectRoot(saved);
  // The page falls back to the picture it kept.
  EXPECT_EQ(MainForm->PageVector[1]->PicturePath, p.set + "Tarn_Pic/3.bmp");
  EXPECT_EQ(MainForm->ListBox1->Items()->Count(), 3);

  // A page never saved whose source is gone has no picture to keep: it keeps its source.
  AddPage(p.src + "gone.png");
  Messages again;
  MainForm->FileSaveItemClick(nullptr);
  ASSERT_EQ(again.shown.size(), 1u);
  EXPECT_EQ(again.shown[0].second, "以下页面的图片无法读取，其余页面与记录照常写出：\n3 | gone.bmp: " + p.src +
                                       "gone.png (没有可保存的图片)");
  // Keeping the source path means the picture can still be picked up by a later save if the source
  // comes back.
  EXPECT_EQ(MainForm->PageVector[3]->PicturePath, p.src + "gone.png");
  ASSERT_EQ(tarn::LoadProjectFile(MainForm->ProjectFilePath, &saved), 1);
  // The page without a picture is written all the same. Leaving it out would shorten the project
  // and shift the numbers of pages after it.
  EXPECT_EQ(ListCount(saved->pageList), 4);
  tarn::DeleteProjectRoot(saved);
  EXPECT_EQ(plat::ListFolder(p.set + "Tarn_Pic", "*"),
            (std::vector<std::string>{"3.bmp", "logo2.bmp", "third.bmp"}));
}

// A.ilib and a.ilib would be one file on a file system that ignores case, so one would overwrite
// the other. The save refuses the libraries as a whole and keeps the saved folder.
TEST(SaveProject, LibrariesWhoseNamesDifferOnlyInCaseAreRefusedAndTheSavedOnesKept) {
  Project p = MakeProject("librarycase", 0);
  ASSERT_NO_FATAL_FAILURE(SaveWithSuccess());
  const auto a = Bytes(p.set + "Tarn_Res/A.ilib");
  const auto index = Bytes(p.set + "Tarn_Res/icon_lib.res");
  ASSERT_FALSE(a.empty());
  // One from another folder under the same name but for its case, added past the dialog's guard.
  plat::CreateFolder(p.base + "other");
  WriteLibrary(p.base + "other/a.ilib", 5);
  AddLibrary("a.ilib", p.base + "other/a.ilib");
  Messages m;
  MainForm->FileSaveItemClick(nullptr);
  ASSERT_EQ(m.shown.size(), 1u) << "the library failure, and no success message";
  EXPECT_EQ(m.shown[0].second, "图标库保存失败！！\na.ilib");
  EXPECT_EQ(Bytes(p.set + "Tarn_Res/A.ilib"), a);
  EXPECT_EQ(Bytes(p.set + "Tarn_Res/icon_lib.res"), index);
  // Neither the new library nor a part of it may turn up, so the folder must list exactly the two
  // from the first save.
  EXPECT_EQ(plat::ListFolder(p.set + "Tarn_Res", "*.ilib"), (std::vector<std::string>{"A.ilib", "B.ilib"}));
  EXPECT_TRUE(plat::FileExists(MainForm->ProjectFilePath));
}

// Makes the disk sync of a new picture fail and expects the earlier pictures and project file byte
// for byte as they were.
TEST(SaveProject, PictureThatFailsToReachTheDiskLeavesTheSavedProjectAsItWas) {
  Project p = MakeProject("unsynced", 0);
  {
    Messages m;
    MainForm->FileSaveItemClick(nullptr);
  }
  const auto pictures = Bytes(p.set + "Tarn_Pic/3.bmp");
  const auto project = Bytes(MainForm->ProjectFilePath);
  // A page with a new picture, which the save must write (the unchanged one it takes again).
  WritePng(p.src + "new.png", 30, 20, 77);
  MainForm->PageVector[0]->PicturePath = p.src + "new.png";
  // The hook is asked at each step of writing a file and returns an errno value to make that step
  // fail, or 0 to let it go on. Matching the working folder's name limits the failure to page
  // pictures.
  plat::SetSaveFileFaultHook([](plat::SaveFileStep step, const char* path) {
    return step == plat::SaveFileStep::Sync && std::strstr(path, "Tarn_Pic1/") ? EIO : 0;
  });
  Messages m;
  MainForm->FileSaveItemClick(nullptr);
  // The hook is global, so it is cleared before the first check that can end the test; otherwise
  // it would go on failing writes in the tests that follow.
  plat::SetSaveFileFaultHook(nullptr);
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_TRUE(m.Has("页面图片保存失败！！"));
  EXPECT_NE(m.shown[0].second.find(std::strerror(EIO)), std::string::npos) << m.shown[0].second;
  EXPECT_EQ(plat::ListFolder(p.set + "Tarn_Pic", "*"), (std::vector<std::string>{"3.bmp", "logo.bmp"}));
  EXPECT_EQ(Bytes(p.set + "Tarn_Pic/3.bmp"), pictures);
  // The edited page would have been recorded as new.bmp, so an unchanged project file shows that
  // the records were not put in place without their picture.
  EXPECT_EQ(Bytes(MainForm->ProjectFilePath), project);
  EXPECT_FALSE(plat::FolderExists(p.set + "Tarn_Pic1"));
}

// Tells whether a name still refers to the same file, which equal bytes can't show. A file that
// can't be read gives 0, so two absent files would compare equal.
ino_t InodeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The file the save makes of `source` in the project's format at its screen size.
std::vector<uint8_t> Made(const std::string& source, const std::string& folder) {
  const auto& r = ProjectRootRecord->record;
  const std::string file = folder + "made";
  plat::DeleteFile(file);
  std::vector<uint8_t> buffer;
  std::string error;
  EXPECT_TRUE(ExportPagePicture(source, file, static_cast<int>(r.imageFormat), r.screenWidth,
                                r.screenHeight, &error, &buffer))
      << error;
  std::vector<uint8_t> bytes = Bytes(file);
  plat::DeleteFile(file);
  return bytes;
}

// Stricter than SaveWithSuccess: the success message must also be the sole one.
void SaveAndExpectSuccess() {
  Messages m;
  MainForm->FileSaveItemClick(nullptr);
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_TRUE(m.Has("文件保存成功！！"));
}

// The project file and the slider list are made while the pictures are: written and synced before
// the new picture folder takes the old one's place, and put in place only after it. A sync or rename of the
// project file or of the slider list that fails leaves the saved project file as it was, shows
// the file's message and no success, and leaves no temporary file.
TEST(SaveProject, ProjectFileIsSyncedWithThePicturesAndAFailingFileKeepsTheSavedOne) {
  // One save with at most one failing step; `step` and `file` together pick the call that the hook
  // lets fail.
  struct Case {
    const char* label;
    plat::SaveFileStep step;
    const char* file;     // the file whose step fails, "" for none
    const char* message;  // "" for a save that succeeds
  };
  const Case cases[] = {
      {"none", plat::SaveFileStep::Sync, "", ""},
      {"project file sync", plat::SaveFileStep::Sync, "tarnuart.prj", "工程文件保存失败！！"},
      {"project file rename", plat::SaveFileStep::Rename, "tarnuart.prj", "工程文件保存失败！！"},
      {"slider list sync", plat::SaveFileStep::Sync, "Slider_Res.txt", "滑动图标资源列表保存失败！！"},
      {"slider list rename", plat::SaveFileStep::Rename, "Slider_Res.txt", "滑动图标资源列表保存失败！！"},
  };
  // The hook lambda has no captures, so what it needs is kept in static locals, which it can use
  // without one. They are set again for each case before the hook is installed.
  static const Case* current;
  static const Project* project;
  static int syncsBeforeSwap, syncsAfterSwap;          // of the project file
  static int listSyncsBeforeSwap, listSyncsAfterSwap;  // of the slider list
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Project p = MakeProject("earlyproject", 0);
    SaveAndExpectSuccess();
    const auto saved = Bytes(MainForm->ProjectFilePath);
    // An edit the project file carries: a page's picture and its name.
    WritePng(p.src + "new.png", 30, 20, 77);
    // Without an edit, old and new project file could have the same bytes, and the check that a
    // failed save kept the old one would prove nothing.
    MainForm->PageVector[1]->PicturePath = p.src + "new.png";
    current = &c;
    project = &p;
    syncsBeforeSwap = syncsAfterSwap = listSyncsBeforeSwap = listSyncsAfterSwap = 0;
    plat::SetSaveFileFaultHook([](plat::SaveFileStep step, const char* path) {
      const std::string file = path;
      // Tarn_Pic1 exists until it takes the old picture folder's place, so its presence at the
      // moment of the sync tells on which side of the swap the file was synced.
      if (step == plat::SaveFileStep::Sync && file == MainForm->ProjectFilePath)
        ++(plat::FolderExists(project->set + "Tarn_Pic1") ? syncsBeforeSwap : syncsAfterSwap);
      if (step == plat::SaveFileStep::Sync && file == project->set + "Tarn_Res/Slider_Res.txt")
        ++(plat::FolderExists(project->set + "Tarn_Pic1") ? listSyncsBeforeSwap : listSyncsAfterSwap);
      // Matches the end of the path. An empty name means no failure, and the length test comes
      // first because a shorter path would make the unsigned subtraction wrap and compare() throw.
      const bool named = *current->file && file.size() >= std::strlen(current->file) &&
                         file.compare(file.size() - std::strlen(current->file), std::string::npos, current->file) == 0;
      return named && step == current->step ? EIO : 0;
    });
    Messages m;
    // Called directly instead of through the menu, because the test also needs the returned
    // result.
    const bool ok = MainForm->SaveCurrentProject();
    plat::SetSaveFileFaultHook(nullptr);
    ASSERT_EQ(m.shown.size(), 1u);
    if (!*c.message) {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(m.Has("文件保存成功！！"));
      // Exactly one sync before the swap and none after it: the slow part is done while the old
      // project is still whole, and just the renames are left.
      EXPECT_EQ(syncsBeforeSwap, 1);
      EXPECT_EQ(syncsAfterSwap, 0);
      EXPECT_EQ(listSyncsBeforeSwap, 1);
      EXPECT_EQ(listSyncsAfterSwap, 0);
      tarn::ProjectRoot* root = nullptr;
      ASSERT_EQ(tarn::LoadProjectFile(MainForm->ProjectFilePath, &root), 1);
      // The second node of the list is page 1, the one whose picture was replaced above.
      auto* page = static_cast<tarn::ProjectPage*>(root->pageList->next->data);
      EXPECT_STREQ(page->record.pictureName, "new.bmp");
      EXPECT_TRUE(plat::FileExists(p.set + "Tarn_Pic/new.bmp"));
      tarn::DeleteProjectRoot(root);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(m.Has(c.message)) << m.shown[0].second;
      EXPECT_NE(m.shown[0].second.find(c.file), std::string::npos) << m.shown[0].second;
      EXPECT_EQ(Bytes(MainForm->ProjectFilePath), saved);
    }
    // Checked after success and failure alike, in both folders where the two files are written.
    for (const std::string& folder : {p.set, p.set + "Tarn_Res/"})
      for (const std::string& name : plat::ListFolder(folder, "*"))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << folder << name;
  }
}

// A page that did not change keeps its very file, not merely equal content, and a changed page
// gets the file a fresh export would make.
TEST(SaveProject, SaveAfterAnEditTakesUnchangedPicturesAgainAndMakesTheChangedOnes) {
  for (const FormatCase& fc : kFormats) {
    SCOPED_TRACE(fc.format);
    Project p = MakeProject("incremental" + std::to_string(fc.format), fc.format);
    SaveAndExpectSuccess();
    const std::string pic = p.set + "Tarn_Pic/";
    const std::vector<uint8_t> logo = Bytes(pic + fc.logo);
    const ino_t logoFile = InodeOf(pic + fc.logo);
    // Page 1 gets a new picture; page 0 is saved as the very file the last save made.
    WritePng(p.src + "new.png", 30, 20, 77);
    MainForm->PageVector[1]->PicturePath = p.src + "new.png";
    SaveAndExpectSuccess();
    const std::string fresh = fc.format == 1 ? "new.jpg" : "new.bmp";
    EXPECT_EQ(plat::ListFolder(pic, "*"), (std::vector<std::string>{fc.logo, fresh}));
    // The same inode shows that the file was taken over from the old folder without being written
    // again.
    EXPECT_EQ(InodeOf(pic + fc.logo), logoFile);
    EXPECT_EQ(Bytes(pic + fc.logo), logo);
    EXPECT_EQ(Bytes(pic + fresh), Made(p.src + "new.png", p.base));
    EXPECT_EQ(MainForm->PageVector[1]->PicturePath, pic + fresh);

    // The emulator's folder gets copies, never the project's own files.
    const std::string staged = p.base + "staged/";
    plat::CreateFolder(staged);
    ASSERT_EQ(MainForm->ExportPagePictures(staged, 0), 1);
    EXPECT_EQ(Bytes(staged + "Tarn_Pic/" + fc.logo), logo);
    // The bytes are equal but the inode must differ: with a shared file, a write in the staged
    // folder would change the saved project too.
    EXPECT_NE(InodeOf(staged + "Tarn_Pic/" + fc.logo), logoFile);

    // Reopened, every page shows its picture; the second step saves it all again.
    const std::vector<PageView> before = ViewModel();
    SaveThroughMenuAndReopen();
    EXPECT_EQ(ViewModel(), before);
    EXPECT_EQ(Bytes(pic + fc.logo), logo);
    // The pages now read from their own exports. Bytes equal to a fresh export show that nothing
    // was converted a second time, which for JPEG would normally change them.
    SaveAndExpectSuccess();
    EXPECT_EQ(Bytes(pic + fresh), Made(p.src + "new.png", p.base));
  }
}

// An earlier export may be taken again just as long as it fits the project and is still the file
// that was saved. Each case breaks one of these conditions and expects a new file.
TEST(SaveProject, PictureMadeForAnotherFormatOrScreenOrChangedOnDiskIsMadeAgain) {
  struct Case {
    const char* label;
    // Runs between the two saves and alters either the live root or the file on disk.
    void (*change)(const Project&);
  };
  const Case cases[] = {
      {"format", [](const Project&) { ProjectRootRecord->record.imageFormat = 2; }},
      {"screen", [](const Project&) { ProjectRootRecord->record.screenWidth = 48; }},
      {"rewritten",
       [](const Project& p) {
         // Another picture in the saved file's place, which the save must stretch.
         Bitmap b = MakeBitmap(30, 20, 24);
         // Sets one byte per row, in pixel y of row y, so a diagonal is drawn. The last one is at
         // offset 19 * 3 = 57, inside the 90 bytes of a 30-pixel row.
         for (int y = 0; y < 20; ++y) b.Row(y)[y * 3] = 200;
         ASSERT_TRUE(plat::WriteFile(p.set + "Tarn_Pic/logo.bmp", EncodeBmp24(b)));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Project p = MakeProject(std::string("remade_") + c.label, 0);
    SaveAndExpectSuccess();
    const std::string pic = p.set + "Tarn_Pic/logo.bmp";
    const ino_t saved = InodeOf(pic);
    // A second name keeps the saved file's inode in use, so a file made later cannot reuse its
    // number and look like the saved one.
    const std::string held = p.base + "held.bmp";
    // link() fails if the new name exists already, so one from an earlier run is removed first.
    plat::DeleteFile(held);
    ASSERT_EQ(::link(pic.c_str(), held.c_str()), 0);
    c.change(p);
    // Made after the change and before the save. The page's path is the saved export itself, which
    // the save replaces, so afterwards the input would be gone.
    const std::vector<uint8_t> expected = Made(MainForm->PageVector[0]->PicturePath, p.base);
    SaveAndExpectSuccess();
    EXPECT_NE(InodeOf(pic), saved);
    EXPECT_EQ(Bytes(pic), expected);
  }
}

// Tests the folder swap by itself, with two .old folders standing in the way as if earlier saves
// had been cut short.
TEST(SaveProject, ReplacedPictureFolderAndOnesLeftByEarlierSavesAreRemoved) {
  const std::string base = std::string(TARN_TEST_OUT) + "/replacefolder/";
  plat::DeleteTree(base.substr(0, base.size() - 1));
  for (const char* folder : {"Tarn_Pic", "Tarn_Pic.old0", "Tarn_Pic.old1", "work"})
    ASSERT_TRUE(plat::CreateFolder(base + folder));
  ASSERT_TRUE(plat::WriteFile(base + "Tarn_Pic/old.bmp", "old", 3));
  ASSERT_TRUE(plat::WriteFile(base + "Tarn_Pic.old0/older.bmp", "older", 5));
  ASSERT_TRUE(plat::WriteFile(base + "work/new.bmp", "new", 3));
  ASSERT_TRUE(ReplaceFolder(base + "work/", base + "Tarn_Pic/"));
  EXPECT_EQ(plat::ListFolder(base + "Tarn_Pic", "*"), (std::vector<std::string>{"new.bmp"}));
  // The replaced folders are deleted after ReplaceFolder has returned, so a listing without this
  // wait could still find them.
  plat::WaitForLateRemovals();
  // With the third argument the listing takes in folders as well, so a remaining work or .old
  // folder would show up here.
  EXPECT_EQ(plat::ListFolder(base, "*", true), (std::vector<std::string>{"Tarn_Pic"}));
}

// The project file and the libraries fail independently: a library error still leaves a written
// project file, and a project file error still leaves the libraries saved.
TEST(SaveProject, FailedWritesShowTheirMessageAndNoSuccess) {
  struct Case {
    const char* label;
    void (*breakIt)(const Project&);
    const char* message;
    bool projectWritten;
    bool librariesWritten;
  };
  const Case cases[] = {
      {"library copy",
       [](const Project& p) {
         // Entry 1 is B.ilib, so A.ilib before it is fine and the copy fails partway. Still no
         // index and no working folder may be left.
         auto* b = static_cast<CMyImageLib*>(ListGet(MainForm->ImageLibraryList, 1));
         b->FullPath = plat::Utf8ToUtf16(p.src + "gone.ilib");
       },
       "图标库保存失败！！", true, false},
      {"library name",
       [](const Project&) {
         static_cast<CMyImageLib*>(ListGet(MainForm->ImageLibraryList, 1))->FileName = u"../B.ilib";
       },
       "图标库保存失败！！", true, false},
      {"library name outside the code page",
       [](const Project&) {
         static_cast<CMyImageLib*>(ListGet(MainForm->ImageLibraryList, 1))->FileName = u"B\u00e9\u20ac\U0001F600.ilib";
       },
       "图标库保存失败！！", true, false},
      {"project file",
       [](const Project& p) { MainForm->ProjectFilePath = p.set + "no/such/tarnuart.prj"; },
       "工程文件保存失败！！", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Project p = MakeProject("badwrite", 0);
    c.breakIt(p);
    Messages m;
    MainForm->FileSaveItemClick(nullptr);
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_TRUE(m.Has(c.message));
    EXPECT_EQ(plat::FileExists(MainForm->ProjectFilePath), c.projectWritten);
    EXPECT_FALSE(plat::FolderExists(p.set + "Tarn_Res1"));
    EXPECT_EQ(plat::FileExists(p.set + "Tarn_Res/icon_lib.res"), c.librariesWritten);
  }
}

// The count is the least of cores, pictures and what memory allows, but at least 1. At 192 MiB for
// 4096 by 4096, a worker takes 12 bytes a pixel, so 8000 by 8000 needs about 732 MiB and runs
// alone.
TEST(SaveProject, PictureWorkersStayInsideTheMemoryBudget) {
  struct Case {
    size_t jobs;
    int width, height;
    unsigned cores;
    size_t workers;
  } cases[] = {
      {40, 800, 480, 16, 16},     // ordinary screens: one per core
      {3, 800, 480, 16, 3},       // never more than there are pictures
      {40, 8000, 8000, 16, 1},    // a huge custom screen: one at a time
      {40, 4096, 4096, 16, 2},    // 192 MiB a worker
      {40, 0, 0, 0, 1},           // nothing known: still one
  };
  // The last row has zero size and zero cores, so the count must neither divide by zero nor come
  // out as 0, which would leave 40 pictures without a worker.
  for (const Case& c : cases)
    EXPECT_EQ(ExportWorkerCount(c.jobs, c.width, c.height, c.cores), c.workers)
        << c.width << "x" << c.height;
}

// Exports are named after the source's file name, so two folders can give the same name. Different
// sources get different files, and pages with the same source share one.
TEST(SaveProject, PagesWhosePicturesShareANameKeepTheirOwn) {
  Project p = MakeProject("samename", 0);
  plat::CreateFolder(p.src + "other");
  WritePng(p.src + "other/logo.png", 8, 8, 10);
  MainForm->PageVector[1]->PicturePath = p.src + "other/logo.png";
  AddPage(p.src + "logo.png");  // the first page's picture again
  Messages m;
  MainForm->FileSaveItemClick(nullptr);
  EXPECT_TRUE(m.Has("文件保存成功！！"));
  // Three pages give two files: the first and third share logo.bmp, and the second, from another
  // folder, gets the suffix _1.
  EXPECT_EQ(plat::ListFolder(p.set + "Tarn_Pic", "*"), (std::vector<std::string>{"logo.bmp", "logo_1.bmp"}));
  EXPECT_NE(Bytes(p.set + "Tarn_Pic/logo.bmp"), Bytes(p.set + "Tarn_Pic/logo_1.bmp"));
  EXPECT_EQ(MainForm->PageVector[1]->PictureFileName, "logo_1.bmp");
  EXPECT_EQ(MainForm->PageVector[2]->PictureFileName, "logo.bmp");
  tarn::ProjectRoot* saved = nullptr;
  ASSERT_EQ(tarn::LoadProjectFile(MainForm->ProjectFilePath, &saved), 1);
  auto pages = tarn::ListItems<tarn::ProjectPage>(saved->pageList);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_STREQ(pages[1]->record.pictureName, "logo_1.bmp");
  EXPECT_STREQ(pages[2]->record.pictureName, "logo.bmp");
  tarn::DeleteProjectRoot(saved);
}

// A project file written with the given page names and icon_lib.res lines.
std::string WriteRawProject(const std::string& set, const std::vector<std::string>& pages,
                            const std::string& iconLib, int libraries) {
  plat::DeleteTree(set);
  plat::CreateFolder(set + "Tarn_Pic");
  plat::CreateFolder(set + "Tarn_Res");
  tarn::ProjectRoot* root = tarn::NewProjectRoot();
  root->record.screenWidth = 32;
  root->record.screenHeight = 20;
  root->record.iconLibraryCount = libraries;
  root->record.controlNameCounter = 1;
  for (const std::string& name : pages) {
    auto* page = new tarn::ProjectPage;
    tarn::SetPagePictureName(page->record, name);
    tarn::AppendPage(root, page);
  }
  const std::string path = set + "tarnuart.prj";
  tarn::SaveProjectFile(path, root);
  tarn::DeleteProjectRoot(root);
  // Written as raw bytes with the given length, so carriage returns and a last line without a
  // newline reach the reader as the test wrote them.
  plat::WriteFile(set + "Tarn_Res/icon_lib.res", iconLib.data(), iconLib.size());
  return path;
}

TEST(OpenProject, LibraryNamesThatAreNotPlainFileNamesAreRefused) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  const std::string set = editortest::TempRoot() + "/refused/Tarn_Set/";
  // Four lines, two of them refused: one climbs out of the folder and one names a drive. The
  // carriage return after A.ilib belongs to the line end and must not become part of the name.
  const std::string path = WriteRawProject(set, {"ok.bmp"},
                                           "A.ilib\r\n../up.ilib\nC:drive.ilib\nB.ilib\n", 4);
  WriteLibrary(set + "Tarn_Res/A.ilib", 1);
  WritePng(set + "Tarn_Pic/ok.bmp", 4, 4, 1);
  Messages m;
  MainForm->OpenProjectFile(path);
  int refused = 0;
  // Each match adds 1, so other messages of the open do not disturb the count.
  for (const auto& [caption, text] : m.shown) refused += text.find("不是单纯的文件名") != std::string::npos;
  EXPECT_EQ(refused, 2);
  ASSERT_EQ(MainForm->PageVector.size(), 1u);
  EXPECT_EQ(MainForm->PageVector[0]->PicturePath, set + "Tarn_Pic/ok.bmp");
  EXPECT_EQ(LibraryNames(), (std::vector<std::u16string>{u"A.ilib", u"B.ilib"}));
  // B.ilib is listed although its file does not exist; the thumbnails are fewer because they need
  // the file.
  EXPECT_EQ(LoadLibra->ListBox1->Items()->Count(), 2);
  EXPECT_EQ(LoadLibra->Thumbnails.size(), 1u);  // B.ilib is not there
  editortest::DropProject();
}

// Dropping the page would shift every later page number, so the file is not opened.
TEST(OpenProject, PagePictureNamesThatAreNotPlainRefuseTheOpen) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  const std::string set = editortest::TempRoot() + "/refusedpage/Tarn_Set/";
  const std::string path = WriteRawProject(set, {"a.bmp", "../evil.bmp", "c.bmp"}, "", 0);
  // The two plain names get real pictures, so the refused name is what stops the open.
  for (const char* name : {"a.bmp", "c.bmp"}) WritePng(set + "Tarn_Pic/" + name, 4, 4, 1);
  // A marker that a refused open must leave alone, just as it must leave no root and no pages
  // behind.
  MainForm->SetCaption("before");
  Messages m;
  MainForm->OpenProjectFile(path);
  EXPECT_TRUE(m.Has("文件名“../evil.bmp”不是单纯的文件名"));
  EXPECT_TRUE(m.Has("工程打开失败：\n" + path));
  EXPECT_EQ(ProjectRootRecord, nullptr);
  EXPECT_TRUE(MainForm->PageVector.empty());
  EXPECT_EQ(MainForm->Caption(), "before");
}

TEST(OpenProject, MemoFileNamesThatAreNotPlainAreDropped) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  const std::string set = editortest::TempRoot() + "/memoname/Tarn_Set/";
  // Called for the folders; the project file it writes is replaced below by one with memo
  // controls, which this helper can't add.
  WriteRawProject(set, {}, "", 0);
  tarn::ProjectRoot* root = tarn::NewProjectRoot();
  root->record.screenWidth = 32;
  root->record.screenHeight = 20;
  root->record.controlNameCounter = 1;
  auto* page = new tarn::ProjectPage;
  tarn::SetPagePictureName(page->record, "p.bmp");
  tarn::AppendPage(root, page);
  // Three of the four are refused: one for its path, one for the backslash and one for the tab, a
  // control character.
  for (const char* name : {"../evil.rtf", "memo.rtf", "a\\b.rtf", "tab\t.rtf"}) {
    tarn::ControlRecord* memo = tarn::MakeControlRecord(tarn::kMemoTextCode, "m", 0, 0, 0, 10, 10, nullptr);
    tarn::StoreFieldText(memo->As<tarn::MemoTextRecord>().fileName, 66, name, tarn::TextCoding::Utf8);
    tarn::AppendControl(page, memo);
  }
  tarn::SaveProjectFile(set + "tarnuart.prj", root);
  tarn::DeleteProjectRoot(root);
  WritePng(set + "Tarn_Pic/p.bmp", 4, 4, 1);
  Messages m;
  MainForm->OpenProjectFile(set + "tarnuart.prj");
  int refused = 0;
  for (const auto& [caption, text] : m.shown) refused += text.find("不是单纯的文件名") != std::string::npos;
  EXPECT_EQ(refused, 3);
  ASSERT_EQ(MainForm->PageVector.size(), 1u);
  std::vector<std::string> names;
  for (TMyImage* c : MainForm->PageVector[0]->Controls)
    names.push_back(tarn::FieldText(c->SpecialRecord->As<tarn::MemoTextRecord>().fileName, 66));
  // The controls stay, in their order, and just the refused names are emptied. Unlike a page
  // picture name, a bad memo name does not stop the open.
  EXPECT_EQ(names, (std::vector<std::string>{"", "memo.rtf", "", ""}));
}

TEST(OpenProject, IconLibraryLinesAreReadAsAReaderOf127ByteLinesGivesThem) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  const std::string set = editortest::TempRoot() + "/longline/Tarn_Set/";
  const std::string longName(200, 'n');
  // The 200-character line is split after 127, leaving 200 - 127 = 73 for a second name. The empty
  // first line gives no library, the last counts without a newline, and the recorded count of 1
  // does not limit the list.
  const std::string path = WriteRawProject(set, {"p.bmp"}, "\n" + longName + "\nZ.ilib", 1);
  WritePng(set + "Tarn_Pic/p.bmp", 4, 4, 1);
  Messages m;
  MainForm->OpenProjectFile(path);
  EXPECT_EQ(LibraryNames(), (std::vector<std::u16string>{std::u16string(127, u'n'),
                                                          std::u16string(73, u'n'), u"Z.ilib"}));
}

// A picture lost from the disk is a smaller matter than a bad name: the open reports it once and
// still ends with both pages, the first one shown with its control.
TEST(OpenProject, MissingFirstPagePictureIsReportedAndTheOpenFinishes) {
  Project p = MakeProject("nofirst", 0);
  {
    Messages m;
    MainForm->FileSaveItemClick(nullptr);
  }
  const std::string path = MainForm->ProjectFilePath;
  editortest::DropProject();
  plat::DeleteFile(p.set + "Tarn_Pic/logo.bmp");
  Messages m;
  MainForm->OpenProjectFile(path);
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_TRUE(m.Has("第一页的图片文件丢失"));
  ASSERT_EQ(MainForm->PageVector.size(), 2u);
  EXPECT_TRUE(MainForm->Button5->Enabled());
  EXPECT_EQ(ProjectRootRecord->pageList, nullptr);
  EXPECT_EQ(MainForm->CurrentPageIndex, 0);
  EXPECT_TRUE(MainForm->PageVector[0]->Controls[0]->Visible());
  EXPECT_EQ(MainForm->ListBox4->Items()->Count(), 1);
}

// In the older layout the project file and its folders lie directly in the project's folder.
// Opening such a project moves them into Tarn_Set, and the editor goes on from there.
TEST(OpenProject, OlderLayoutMovesIntoTarnSetKeepingWhatCannotBeMoved) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  const std::string old = editortest::TempRoot() + "/oldlayout/";
  plat::DeleteTree(old);
  const std::string path = WriteRawProject(old, {"p.bmp"}, "A.ilib\n", 1);
  WritePng(old + "Tarn_Pic/p.bmp", 4, 4, 1);
  WriteLibrary(old + "Tarn_Res/A.ilib", 1);
  plat::WriteFile(old + "Tarn_Res/stuck.bin", "keep", 4);
  // The copy of stuck.bin cannot be written: its place in the new folder is taken by a folder.
  plat::CreateFolder(old + "Tarn_Set/Tarn_Res/stuck.bin");
  // Read before the open, because the move takes the originals away.
  const auto prj = Bytes(path), pic = Bytes(old + "Tarn_Pic/p.bmp"), lib = Bytes(old + "Tarn_Res/A.ilib");
  Messages m;
  MainForm->OpenProjectFile(path);
  EXPECT_TRUE(m.Has("为了兼容旧版本，已自动建立 Tarn_Set文件夹！！"));
  EXPECT_TRUE(m.Has("以下文件未能移入 Tarn_Set"));
  const std::string set = old + "Tarn_Set/";
  EXPECT_EQ(MainForm->SettingsFolderPath, set);
  EXPECT_EQ(MainForm->ProjectFilePath, set + "tarnuart.prj");
  EXPECT_EQ(Bytes(set + "tarnuart.prj"), prj);
  EXPECT_EQ(Bytes(set + "Tarn_Pic/p.bmp"), pic);
  EXPECT_EQ(Bytes(set + "Tarn_Res/A.ilib"), lib);
  EXPECT_FALSE(plat::FileExists(old + "tarnuart.prj"));
  EXPECT_FALSE(plat::FolderExists(old + "Tarn_Pic"));
  EXPECT_FALSE(plat::FileExists(old + "Tarn_Res/A.ilib"));
  // An original is removed once its copy is in place, so a file that could not be copied must
  // remain where it was, with its content.
  EXPECT_EQ(Text(old + "Tarn_Res/stuck.bin"), "keep");
  ASSERT_EQ(MainForm->PageVector.size(), 1u);
  EXPECT_EQ(MainForm->PageVector[0]->PicturePath, set + "Tarn_Pic/p.bmp");
  EXPECT_EQ(LibraryNames(), (std::vector<std::u16string>{u"A.ilib"}));
}

}  // namespace

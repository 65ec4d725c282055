// Project files the editor did not write: pages counted only in the old count byte, and pages
// without a picture name, opened through the open command, saved, and read by the emulator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/support/RecordLayout.h"

namespace {

using projecttest::Bytes;
using projecttest::Messages;

class OldProjectFiles : public e2e::EndToEndTest {
 protected:

  // The fixture project saved once (two pages, a key on page 0, a data display on page 1), then
  // closed; the path of its project file.
  std::string SavedProject(const std::string& name) {
    NewProject(name);
    {
      Messages m;
      MainForm->FileSaveItemClick(nullptr);
      EXPECT_TRUE(m.Has("文件保存成功！！"));
    }
    const std::string path = MainForm->ProjectFilePath;
    editortest::DropProject();
    return path;
  }
};

TEST_F(OldProjectFiles, PagesCountedInTheOldByteOpenAndASaveWritesTheCountTheEmulatorReads) {
  const std::string path = SavedProject("legacycount");
  std::vector<uint8_t> file = Bytes(path);
  ASSERT_EQ(file.size(), 5u * 1024) << "root, two pages, a key and a display";
  tarn::PutU32(file.data(), layout::root::pageCount, 0);
  file[layout::root::legacyPageCount] = 2;
  ASSERT_TRUE(plat::WriteFile(path, file));

  {
    Messages m;
    MainForm->OpenProjectFile(path);
    EXPECT_TRUE(m.shown.empty());
  }
  ASSERT_NE(ProjectRootRecord, nullptr);
  ASSERT_EQ(MainForm->PageVector.size(), 2u);
  EXPECT_EQ(MainForm->PageVector[0]->PictureFileName, "logo.bmp");
  EXPECT_EQ(MainForm->PageVector[0]->Controls.size(), 1u);
  EXPECT_EQ(MainForm->PageVector[1]->Controls.size(), 1u);
  EXPECT_EQ(MainForm->ListBox1->Items()->Count(), 2);

  SaveAndStage();
  const std::vector<uint8_t> saved = Bytes(path);
  EXPECT_EQ(saved[layout::root::legacyPageCount], 0);
  EXPECT_EQ(tarn::GetU32(saved.data(), layout::root::pageCount), 2u);
  const std::vector<uint8_t> staged = Bytes(EditorPaths().currentDirectory + "tmpEmu/Tarn_Set/Tarnuart.prj");
  EXPECT_EQ(staged[layout::root::legacyPageCount], 0);
  StartEmulator();
  EXPECT_EQ(EmuPageCount(), 2);
}

TEST_F(OldProjectFiles, APageWithoutAPictureNameRefusesTheOpenAndLeavesTheFileAsItWas) {
  const std::string path = SavedProject("unnamedpage");
  // Pages [logo, "", 3], the key on page 2 switching to page 2, as the emulator numbers them.
  tarn::ProjectRoot* root = nullptr;
  ASSERT_EQ(tarn::LoadProjectFile(path, &root), 1);
  auto pages = tarn::ListItems<tarn::ProjectPage>(root->pageList);
  ASSERT_EQ(pages.size(), 2u);
  auto* unnamed = new tarn::ProjectPage;
  unnamed->record.pageNumber = 1;
  pages[1]->record.pageNumber = 2;
  tarn::ControlRecord* key = tarn::ListItems<tarn::ControlRecord>(pages[0]->touchList).at(0);
  tarn::PutU16(key->bytes.data(), layout::touch::targetPage, 2);
  ListFreeNodes(&root->pageList);
  for (tarn::ProjectPage* page : {pages[0], unnamed, pages[1]}) tarn::AppendPage(root, page);
  ASSERT_EQ(tarn::SaveProjectFile(path, root), 1);
  tarn::DeleteProjectRoot(root);
  const std::vector<uint8_t> before = Bytes(path);

  Messages m;
  MainForm->OpenProjectFile(path);
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_EQ(m.shown[0], std::make_pair(std::string("提醒"),
                                       "工程的页面 1 没有图片文件名：\n" + path +
                                           "\n编辑器无法使其后各页的页号与屏上一致，工程不予打开。"));
  EXPECT_EQ(ProjectRootRecord, nullptr);
  EXPECT_TRUE(MainForm->PageVector.empty());
  EXPECT_EQ(MainForm->ListBox1->Items()->Count(), 0);
  EXPECT_TRUE(MainForm->ProjectFilePath.empty());
  // Nothing saves over it: the file keeps its three pages for the emulator.
  MainForm->FileSaveItemClick(nullptr);
  EXPECT_EQ(Bytes(path), before);
  EXPECT_EQ(m.shown.size(), 1u);
}

}  // namespace

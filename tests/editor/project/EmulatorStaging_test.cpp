// The run-emulator command: the staged folder and the start of the emulator.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "editor/mainwindow/EmulatorStaging.h"
#include "platform/process/Process.h"
#include "tests/editor/project/ProjectFixture.h"

namespace {

using namespace projecttest;

// A second run while the first emulator still runs stops it before its folder is rebuilt.
TEST(EmulatorStaging, ASecondRunStopsTheRunningEmulatorFirstAndSaysSo) {
  Project p = MakeProject("rerun", 0);
  plat::CreateFolder(p.base + "bin");
  // With exec the shell turns into sleep, so the process id the editor holds is that of the
  // sleeper itself and stopping it leaves no child behind. Thirty seconds is long enough to still
  // be running at the second click.
  MakeExecutable(p.base + "bin/TarnusEmulator", "#!/bin/sh\nexec sleep 30\n");
  editortest::ProgramFolder program(p.base + "bin/");
  Messages m;
  MainForm->ToolButton95Click(nullptr);
  const int first = MainForm->EmulatorPid;
  ASSERT_GT(first, 0);
  EXPECT_TRUE(plat::ChildRunning(first));
  // The first run has nothing to stop, so it must be silent. Checking this here ties the later
  // message to the second click.
  EXPECT_TRUE(m.shown.empty());
  MainForm->ToolButton95Click(nullptr);
  EXPECT_FALSE(plat::ChildRunning(first));
  EXPECT_TRUE(m.Has("正在运行的模拟器已关闭"));
  const int second = MainForm->EmulatorPid;
  EXPECT_GT(second, 0);
  EXPECT_NE(second, first);
  // The second stub would go on sleeping after the test, so it is stopped here. The id is then
  // reset so that later tests do not take it for a running emulator.
  EXPECT_TRUE(plat::StopChild(second, 2000));
  MainForm->EmulatorPid = -1;
}

TEST(EmulatorStaging, StagesTheProjectAndStartsTheEmulatorOnceWithoutArguments) {
  Project p = MakeProject("staging", 0);
  {
    // Saving puts a project file on disk to compare with later, and the scoped Messages catches
    // what the save reports.
    Messages m;
    MainForm->FileSaveItemClick(nullptr);
  }
  // The project's other resources on disk.
  plat::WriteFile(p.set + "Tarn_Res/tarninit.data", "init", 4);
  plat::WriteFile(p.set + "CONFIG.txt", "R1=00", 5);
  plat::WriteFile(p.set + "0_tarn.DZK", "f0", 2);
  plat::WriteFile(p.set + "16_tarn.DZK", "f16", 3);
  plat::WriteFile(p.set + "a.TMK", "tmk", 3);
  for (const char* folder : {"Tarn_Mp3", "Tarn_User", "Tarn_Files"}) {
    plat::CreateFolder(p.set + folder);
    // Only the first three letters of the folder name are written, so each item.bin holds "Tar",
    // which the staged copies are compared with below.
    plat::WriteFile(p.set + folder + "/item.bin", folder, 3);
  }
  // A page changed since the save: staged from its new picture, the UI model keeps its names.
  WritePng(p.src + "fresh.png", 8, 8, 77);
  // Only the page in memory changes, so the saved project file still names the earlier picture.
  // Staging must therefore work from the open pages and not copy the saved file.
  MainForm->PageVector[1]->PicturePath = p.src + "fresh.png";
  MainForm->PageVector[1]->PictureFileName = "fresh.png";

  const std::string current = EditorPaths().currentDirectory;
  const std::string staged = current + "tmpEmu/Tarn_Set/";
  // Leftovers of an earlier run, one in a subfolder and one at the top, show whether the staged
  // folder is emptied before it is filled.
  plat::CreateFolder(staged + "old");
  plat::WriteFile(staged + "old/left.txt", "x", 1);
  plat::WriteFile(staged + "emulator-wrote.txt", "x", 1);
  const std::string started = current + "emulator-started.txt";
  // The stub appends to this file, so a line from an earlier run would spoil the exact comparison
  // below.
  plat::DeleteFile(started);
  plat::CreateFolder(p.base + "bin");
  // The stub logs its argument count and working directory to a relative path, so the log turns up
  // in the expected place only if the emulator was started in the current directory.
  MakeExecutable(p.base + "bin/TarnusEmulator",
                 "#!/bin/sh\necho \"argc=$# cwd=$(pwd)\" >> emulator-started.txt\n");
  const auto projectBefore = Bytes(MainForm->ProjectFilePath);

  {
    editortest::ProgramFolder program(p.base + "bin/");
    MainForm->ToolButton95Click(nullptr);
  }
  // The deadline only ends a failing test.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The emulator runs on its own after the click returns. Waiting for the newline, not just for
  // the file, avoids reading a half-written line.
  while (Text(started).find('\n') == std::string::npos && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::string cwd = current;
  // The current directory ends in a slash, which pwd does not print, so the last character is
  // dropped before comparing.
  cwd.pop_back();
  // The whole text is compared, so a second start logged by now would fail as an extra line.
  EXPECT_EQ(Text(started), "argc=0 cwd=" + cwd + "\n");

  // The PNG picture arrives as a BMP, and the exact list also rules out any extra picture.
  EXPECT_EQ(plat::ListFolder(staged + "Tarn_Pic", "*"), (std::vector<std::string>{"fresh.bmp", "logo.bmp"}));
  EXPECT_EQ(plat::ListFolder(staged + "Tarn_Res", "*"), plat::ListFolder(p.set + "Tarn_Res", "*"));
  EXPECT_EQ(Text(staged + "Tarn_Res/tarninit.data"), "init");
  EXPECT_EQ(Bytes(staged + "Tarn_Res/A.ilib"), Bytes(p.set + "Tarn_Res/A.ilib"));
  EXPECT_EQ(Text(staged + "CONFIG.txt"), "R1=00");
  EXPECT_EQ(Text(staged + "0_tarn.DZK"), "f0");
  EXPECT_EQ(Text(staged + "16_tarn.DZK"), "f16");
  EXPECT_EQ(Text(staged + "a.TMK"), "tmk");
  for (const char* folder : {"Tarn_Mp3", "Tarn_User", "Tarn_Files"})
    EXPECT_EQ(Text(staged + folder + "/item.bin"), std::string(folder, 3)) << folder;
  EXPECT_FALSE(plat::FileExists(staged + "emulator-wrote.txt"));
  EXPECT_FALSE(plat::FileExists(staged + "old/left.txt"));
  EXPECT_FALSE(plat::FolderExists(staged + "Tarn_Pic1"));
  EXPECT_FALSE(plat::FolderExists(staged + "Tarn_Res1"));

  // The staged project is loaded into a root of its own, apart from the open one, and this test
  // must delete it. The page count is asserted before the pages are indexed.
  tarn::ProjectRoot* root = nullptr;
  ASSERT_EQ(tarn::LoadProjectFile(staged + "Tarnuart.prj", &root), 1);
  auto pages = tarn::ListItems<tarn::ProjectPage>(root->pageList);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_STREQ(pages[0]->record.pictureName, "logo.bmp");
  EXPECT_STREQ(pages[1]->record.pictureName, "fresh.bmp");
  EXPECT_EQ(tarn::ListItems<tarn::ControlRecord>(pages[0]->touchList).size(), 1u);
  tarn::DeleteProjectRoot(root);
  // The project itself is left as it was.
  EXPECT_EQ(MainForm->PageVector[1]->PicturePath, p.src + "fresh.png");
  EXPECT_EQ(Bytes(MainForm->ProjectFilePath), projectBefore);
  EXPECT_FALSE(plat::FileExists(p.set + "Tarn_Pic/fresh.bmp"));
  // The open project keeps its pages in PageVector. Its root must have no page list attached once
  // staging is over.
  EXPECT_EQ(ProjectRootRecord->pageList, nullptr);

  ClearEmulatorFolder(current + "tmpEmu/");
  EXPECT_TRUE(plat::ListFolder(current + "tmpEmu/Tarn_Set", "*").empty());
}

}  // namespace

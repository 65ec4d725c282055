// What the editor writes of its own goes to the user's folders: the emulator it starts and stops,
// the new-project question over an existing project, the settings files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "editor/context/EditorPaths.h"
#include "editor/dialogs/NewProjectDialog.h"
#include "editor/lang/LangFiles.h"
#include "editor/mainwindow/EmulatorStaging.h"
#include "platform/process/Process.h"
#include "tests/editor/project/ProjectFixture.h"

namespace {

using namespace projecttest;

// A copy of the idle program under the emulator's name in `folder` (and so its program file).
std::string IdleProgramAs(const std::string& folder, const std::string& name) {
  plat::CreateFolder(folder);
  const std::string path = folder + name;
  EXPECT_TRUE(plat::CopyFile(TARN_IDLE_PROGRAM, path, false));
  ::chmod(path.c_str(), 0755);
  return path;
}

// Waits, up to a generous deadline, for the condition.
template <typename Cond>
bool Eventually(Cond cond) {
  for (int i = 0; i < 1000; ++i) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return cond();
}

class UserFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    p_ = MakeProject("userfolders", 0);
    saved_ = EditorPaths();
    EditorPaths().stagingDirectory = p_.base + "staging/";
    EditorPaths().programDirectory = p_.base + "bin/";
    program_ = IdleProgramAs(p_.base + "bin/", "TarnusEmulator");
    MainForm->EmulatorPid = -1;
  }
  void TearDown() override {
    for (int pid : started_) plat::StopChild(pid, 2000);
    MainForm->EmulatorPid = -1;
    EditorPaths() = saved_;
    editortest::DropProject();
  }
  int StartIn(const std::string& program, const std::string& folder) {
    plat::CreateFolder(folder);
    const int pid = plat::StartProgramIn(program, folder);
    EXPECT_GT(pid, 0);
    started_.push_back(pid);
    EXPECT_TRUE(Eventually([&] { return plat::ProgramRunningAs(pid, program, folder); }));
    return pid;
  }
  void WritePidFile(int pid) {
    const std::string text = std::to_string(pid) + "\n";
    plat::CreateFolder(EditorPaths().stagingDirectory);
    ASSERT_TRUE(plat::WriteFile(EmulatorPidFile(), text.data(), text.size()));
  }
  Project p_;
  TEditorPaths saved_;
  std::string program_;
  std::vector<int> started_;
};

// An emulator an earlier editor left running on the staging folder is stopped before the next run
// stages the project again; the new one is named in the pid file.
TEST_F(UserFolders, ARunStopsTheEmulatorAnEarlierEditorLeftRunning) {
  const int left = StartIn(program_, EditorPaths().stagingDirectory);
  WritePidFile(left);
  {
    Messages m;
    MainForm->ToolButton95Click(nullptr);
    EXPECT_TRUE(m.shown.empty());
  }
  EXPECT_FALSE(plat::ProgramRunningAs(left, program_, EditorPaths().stagingDirectory));
  const int now = MainForm->EmulatorPid;
  ASSERT_GT(now, 0);
  started_.push_back(now);
  EXPECT_NE(now, left);
  EXPECT_TRUE(plat::ChildRunning(now));
  EXPECT_EQ(Text(EmulatorPidFile()), std::to_string(now) + "\n");
  EXPECT_TRUE(plat::FileExists(EditorPaths().stagingDirectory + "tmpEmu/Tarn_Set/Tarnuart.prj"));
}

// A pid file names a process only while it is the emulator program in the staging folder: another
// program, or the emulator running in another folder, is left alone. The stale file goes.
TEST_F(UserFolders, APidFileNamingAnotherProgramStopsNothing) {
  const std::string other = IdleProgramAs(p_.base + "bin/", "OtherProgram");
  struct Case {
    const char* label;
    std::string program, folder;
  } cases[] = {
      {"another program in the staging folder", other, EditorPaths().stagingDirectory},
      {"the emulator in another folder", program_, p_.base + "elsewhere/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const int pid = StartIn(c.program, c.folder);
    WritePidFile(pid);
    StopLeftEmulator();
    EXPECT_TRUE(plat::ProgramRunningAs(pid, c.program, c.folder));
    EXPECT_FALSE(plat::FileExists(EmulatorPidFile()));
  }
  WritePidFile(0);
  StopLeftEmulator();
  EXPECT_FALSE(plat::FileExists(EmulatorPidFile()));
}

// The editor ends the emulator it started when it closes, with or without an open project.
TEST_F(UserFolders, ClosingTheEditorEndsTheEmulatorItStarted) {
  for (bool withProject : {true, false}) {
    SCOPED_TRACE(withProject ? "with a project" : "without a project");
    if (withProject && !ProjectRootRecord) p_ = MakeProject("userfolders", 0);
    if (!withProject) editortest::DropProject();
    const int pid = StartIn(program_, EditorPaths().stagingDirectory);
    MainForm->EmulatorPid = pid;
    WritePidFile(pid);
    {
      Messages m;
      m.Form([](TForm&) { VApplication->Button2->Click(); });  // No: close without saving
      EXPECT_TRUE(MainForm->CloseQuery());
    }
    EXPECT_FALSE(plat::ChildRunning(pid));
    EXPECT_EQ(MainForm->EmulatorPid, -1);
    EXPECT_FALSE(plat::FileExists(EmulatorPidFile()));
  }
}

// "新建" over a folder that holds a project asks first; No keeps the dialog open and the old
// project as it was, Yes goes on.
TEST_F(UserFolders, NewProjectOverAnExistingOneAsksFirst) {
  const std::string folder = p_.base + "existing";
  plat::CreateFolder(folder + "/Tarn_Set");
  const std::string prj = folder + "/Tarn_Set/tarnuart.prj";
  ASSERT_TRUE(plat::WriteFile(prj, "old project", 11));
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    editortest::DropProject();  // no save question before the dialog
    std::vector<std::string> asked;
    bool stillOpen = false;
    {
      TModalScript user;
      user.Form([&](TForm& f) {
        ASSERT_EQ(&f, NewProj);
        NewProj->Edit1->SetText(folder);
        NewProj->Button2->Click();
        stillOpen = NewProj->Visible() && NewProj->ModalResult() == mrNone;
        if (stillOpen) NewProj->Button3->Click();
      });
      user.Form([&](TForm& f) {
        ASSERT_EQ(&f, VApplication);
        asked.push_back(VApplication->Label1->Caption());
        (yes ? VApplication->Button1 : VApplication->Button2)->Click();
      });
      MainForm->FileNew1Execute(nullptr);
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "所选文件夹中已有工程：\n" + prj + "\n新建工程保存时将覆盖它。是否继续？");
    EXPECT_EQ(stillOpen, !yes);
    EXPECT_EQ(Text(prj), "old project");  // nothing is written before a save
    EXPECT_EQ(MainForm->SettingsFolderPath == folder + "/Tarn_Set/", yes);
  }
}

// The recent list and the language choice are written into the settings folder; files the editor
// kept beside itself or in its current folder before are read once as the starting value.
TEST_F(UserFolders, SettingsAreWrittenToTheUsersFolderAndOldOnesReadOnce) {
  const std::string config = p_.base + "config/";
  const std::string old = p_.base + "oldcwd/";
  EditorPaths().configDirectory = config;
  EditorPaths().currentDirectory = old;
  plat::CreateFolder(old);
  ASSERT_TRUE(plat::WriteFile(old + "recentfile.txt", "/x/Tarn_Set/tarnuart.prj\n", 25));
  MainForm->LoadRecentList();
  EXPECT_EQ(MainForm->RecentCount, 1);
  MainForm->SettingsFolderPath = p_.set;
  MainForm->SaveRecentList();
  EXPECT_EQ(Text(config + "recentfile.txt"), "/x/Tarn_Set/tarnuart.prj\n" + p_.set + "tarnuart.prj\n");
  EXPECT_EQ(Text(old + "recentfile.txt"), "/x/Tarn_Set/tarnuart.prj\n");
  MainForm->LoadRecentList();
  EXPECT_EQ(MainForm->RecentCount, 2);

  const std::string savedFolder = LanguageFolder();
  LanguageFolder().clear();
  EXPECT_EQ(LanguageIniPath(), EditorPaths().programDirectory + "Language.ini");
  EXPECT_EQ(LanguageIniSavePath(), config + "Language.ini");
  ASSERT_TRUE(plat::WriteFile(config + "Language.ini", "x", 1));
  EXPECT_EQ(LanguageIniPath(), config + "Language.ini");
  LanguageFolder() = savedFolder;
}

}  // namespace

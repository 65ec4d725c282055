// The dialogs behind the system tool bar and the menus, the close command and the font tool's
// path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "editor/context/EditorPaths.h"
#include "editor/dialogs/VApplication.h"
#include "editor/project/PageManage.h"
#include "editor/resources/AddMediaSet.h"
#include "editor/resources/GetBACNet.h"
#include "editor/resources/GetFontFile.h"
#include "editor/resources/SaveDataForm.h"
#include "shared/fonts/FontRes.h"
#include "editor/comm/SysSetting.h"
#include "tests/editor/EditorFixture.h"

namespace {

// Tool buttons are looked up before menu items, and a name that is neither fails the test instead
// of passing silently.
void Pick(const std::string& name) {
  if (auto* b = MainForm->Find<TToolButton>(name)) b->Click();
  else if (auto* m = MainForm->Find<TMenuItem>(name)) m->Click();
  else ADD_FAILURE() << "no command " << name;
}

TEST(MenuCommands, ModalDialogsOpenWithOrWithoutAProjectAsEachCommandNeeds) {
  editortest::EnsureEditorForms();
  // The flag belongs to the command and not to the dialog: ToolButton98 needs a project for
  // Modbusset, while Modbus1 opens the same dialog without one.
  const struct {
    const char* command;
    const char* form;
    bool needsProject;
  } rows[] = {
      {"ToolButton93", "FormLook", false},       {"N39", "FormLook", false},
      {"ToolButton96", "ImageRepository", true}, {"N29", "ImageRepository", false},
      {"ToolButton97", "LoadLibra", false},      {"N30", "LoadLibra", false},
      {"ToolButton98", "Modbusset", true},       {"Modbus1", "Modbusset", false},
      {"ToolButton99", "DataInitPanel", false},  {"N32", "DataInitPanel", false},
      {"ToolButton101", "Setcompation", true},   {"N34", "Setcompation", false},
      {"ToolButton102", "Commonsand", false},    {"TarnOS1", "Commonsand", false},
      {"ToolButton103", "getFontFile", true},    {"N35", "getFontFile", false},
      {"ToolButton105", "GetBACNet", false},     {"ToolButton107", "AddMediaSet", false},
      {"ToolButton108", "ProtocolSW", false},    {"ToolButton109", "ProtocolCon", false},
      {"ToolButton110", "DataTransfer", true},   {"ToolButton111", "SendDecData", false},
      {"N69", "FmtJpgConver", false},            {"A1", "AboutBox", false},
  };
  // Every command runs twice, first without a project and then with an empty one.
  for (bool open : {false, true}) {
    editortest::DropProject();
    if (open) ProjectRootRecord = tarn::NewProjectRoot();
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(r.command) + (open ? " open" : " none"));
      // N29 shares ToolButton96's handler, which needs a project.
      const bool needs = r.needsProject || std::string(r.command) == "N29";
      TModalScript script;
      // An answer is queued only where a dialog is due, since one left unused would keep the
      // script from being done. Where the command must refuse, the log has to stay empty instead.
      if (open || !needs) script.CloseBox();
      Pick(r.command);
      EXPECT_TRUE(script.Done());
      if (open || !needs) {
        ASSERT_FALSE(script.Log().empty());
        // rfind from position 0 tests for a prefix. The space after the form's name keeps a longer
        // name with the same beginning from matching.
        EXPECT_EQ(script.Log()[0].rfind(std::string("form ") + r.form + " ", 0), 0u)
            << script.Log()[0];
      } else {
        EXPECT_TRUE(script.Log().empty());
      }
    }
  }
  editortest::DropProject();
  // Two dialogs are shown without waiting.
  for (const auto& [command, form] : {std::pair<const char*, TForm*>{"ToolButton100", SaveDataForm},
                                      {"N33", SaveDataForm},
                                      {"ToolButton106", SysSetting},
                                      {"N31", SysSetting}}) {
    // The script stays empty because these forms do not wait: Pick returns while the form is still
    // visible.
    TModalScript script;
    Pick(command);
    EXPECT_TRUE(form->Visible()) << command;
    EXPECT_TRUE(script.Done());
    // Two commands in a row show the same form, so it is hidden in between, or the second check
    // would pass without its command doing anything.
    form->Hide();
  }
}

TEST(MenuCommands, CloseProjectAsksAndClosesOnNo) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  // The close writes the recent list: keep the list of the run as it was.
  const int recentCount = MainForm->RecentCount;
  const std::string recentFile = EditorPaths().currentDirectory + "recentfile.txt";
  const bool hadFile = plat::FileExists(recentFile);
  {
    TModalScript script;  // no project: no question
    Pick("ToolButton90");
    EXPECT_TRUE(script.Done());
  }
  // Cancel must leave project and pages as they are, and No must close both without saving.
  for (int answer : {mrCancel, mrNo}) {
    ProjectRootRecord = tarn::NewProjectRoot();
    // The caption names a project here so that the No case can show it going back to the welcome
    // text.
    MainForm->SetCaption("editor--/somewhere/tarnuart.prj");
    MainForm->PageVector.push_back(new CMyPageManage);
    TModalScript script;
    script.Form([answer](TForm& f) {
      ASSERT_EQ(&f, VApplication);
      EXPECT_EQ(VApplication->Label1->Caption(), "请确认是否保存已打开文件？");
      EXPECT_EQ(f.Caption(), "文件保存提醒");
      EXPECT_TRUE(VApplication->Button3->Visible());  // Yes, No and Cancel
      f.SetModalResult(answer);
    });
    Pick("ToolButton90");
    EXPECT_TRUE(script.Done());
    if (answer == mrCancel) {
      EXPECT_NE(ProjectRootRecord, nullptr);
      EXPECT_EQ(MainForm->PageVector.size(), 1u);
    } else {
      EXPECT_EQ(ProjectRootRecord, nullptr);
      EXPECT_TRUE(MainForm->PageVector.empty());
      EXPECT_EQ(MainForm->Caption(), "欢迎使用塔纳串口屏编辑器");
    }
    // After Cancel the project is still open, so it is dropped before the next answer is tried.
    editortest::DropProject();
  }
  MainForm->RecentCount = recentCount;
  // Entries from the old count up to the tenth are emptied, for example 3 to 9 when three were
  // there before. The file is deleted only if this test created it.
  for (int i = recentCount; i < 10; ++i) MainForm->RecentList[i].clear();
  if (!hadFile) plat::DeleteFile(recentFile);
}

// What each dialog shows when it comes up shows the fill calls ran, in an order in which none
// undoes another: the font dialog lists the project's fonts and the program's, the BACnet dialog its
// loaded templates, the media dialog the song list read after the player settings (which empty it).
TEST(MenuCommands, DialogsComeUpFilledByTheirCommands) {
  editortest::EnsureEditorForms();
  editortest::DropProject();
  const std::string saved = EditorPaths().programDirectory;
  const std::string base = editortest::TempRoot() + "/fillorder/";
  // Files left by an earlier run would add rows to the lists, so the folder starts empty.
  plat::DeleteTree(base);
  const std::string set = base + "Tarn_Set/";
  ASSERT_TRUE(plat::CreateFolder(set + "Tarn_Res"));
  ASSERT_TRUE(plat::CreateFolder(base + "bin"));
  EditorPaths().programDirectory = base + "bin/";
  // One font lies in the program's folder and one in the project's, so each list box can be traced
  // to its source.
  ASSERT_TRUE(plat::WriteFile(base + "bin/0_prog.DZK", std::vector<uint8_t>(16, 0)));
  ASSERT_TRUE(plat::WriteFile(set + "1_proj.DZK", std::vector<uint8_t>(16, 0)));
  std::vector<uint8_t> res(fonts::kFontResRecordSize, 0);
  fonts::MakeFontResRecord(res.data(), "1_proj.DZK", 1, false, nullptr);
  ASSERT_TRUE(plat::WriteFile(set + "Tarn_Res/fontfile.res", res));
  const std::string songs = "a.mp3\nb.mp3";
  ASSERT_TRUE(plat::WriteFile(set + "Tarn_Res/MediaFile.res", songs.data(), songs.size()));
  std::vector<uint8_t> para(16, 0);
  // The two bytes are a little-endian word: 0x34, 0x12 reads as 0x1234, which the dialog shows in
  // hex as 1234.
  para[0] = 0x34, para[1] = 0x12;
  ASSERT_TRUE(plat::WriteFile(set + "Tarn_Res/PlayerPara.res", para));
  ProjectRootRecord = tarn::NewProjectRoot();
  MainForm->SettingsFolderPath = set;
  // The template is loaded but its list box is emptied, so the row points.xls can only come from
  // the command's own fill.
  GetBACNet->Templates = {"/somewhere/points.xls"};
  GetBACNet->ListBox1->Items()->Clear();

  auto items = [](TListBox* list) { return list->Items()->ToVector(); };
  // Both commands open the same dialog one after the other, so a fill that added to the old rows
  // would show up as duplicates the second time.
  for (const char* command : {"N35", "ToolButton103"}) {
    SCOPED_TRACE(command);
    TModalScript script;
    // The lists are checked inside the callback, while the dialog is up. Setting the modal result
    // then ends it.
    script.Form([&](TForm& f) {
      ASSERT_EQ(&f, getFontFile);
      EXPECT_EQ(items(getFontFile->ListBox1), std::vector<std::string>{"1_proj.DZK"});
      EXPECT_EQ(items(getFontFile->ListBox2), std::vector<std::string>{"0_prog.DZK"});
      f.SetModalResult(mrCancel);
    });
    Pick(command);
    EXPECT_TRUE(script.Done());
  }
  {
    TModalScript script;
    script.Form([&](TForm& f) {
      ASSERT_EQ(&f, GetBACNet);
      EXPECT_EQ(items(GetBACNet->ListBox1), std::vector<std::string>{"points.xls"});
      f.SetModalResult(mrCancel);
    });
    Pick("ToolButton105");
    EXPECT_TRUE(script.Done());
  }
  {
    TModalScript script;
    script.Form([&](TForm& f) {
      ASSERT_EQ(&f, AddMediaSet);
      EXPECT_EQ(items(AddMediaSet->ListBox1), (std::vector<std::string>{"a.mp3", "b.mp3"}));
      EXPECT_EQ(AddMediaSet->Edit614->Text(), "1234");
      f.SetModalResult(mrCancel);
    });
    Pick("ToolButton107");
    EXPECT_TRUE(script.Done());
  }
  // The made-up template and the changed program folder are shared with other tests in this
  // process, so both are put back.
  GetBACNet->ResetTemplateTable();
  editortest::DropProject();
  EditorPaths().programDirectory = saved;
}

TEST(MenuCommands, FontToolIsLookedUpBesideTheEditorThenInTheCurrentDirectory) {
  editortest::EnsureEditorForms();
  // The editor's folder is a folder of the test's own, whatever lies beside the test program.
  const std::string saved = EditorPaths().programDirectory;
  const std::string program = editortest::TempRoot() + "/fonttool-bin/";
  ASSERT_TRUE(plat::CreateFolder(program));
  EditorPaths().programDirectory = program;
  const std::string here = EditorPaths().currentDirectory + "tarnFontTake";
  const std::string beside = program + "tarnFontTake";
  // The content is of no interest because the tool is never run. The mode is set after writing, so
  // it does not depend on the process's file creation mask.
  auto makeTool = [](const std::string& path, mode_t mode) {
    const std::string body = "#!/bin/sh\n";
    ASSERT_TRUE(plat::WriteFile(path, body.data(), body.size()));
    ::chmod(path.c_str(), mode);
  };
  EXPECT_EQ(MainForm->FontToolPath(), "");
  // The tool is first placed only in the current directory, to show that the second place is
  // searched at all.
  makeTool(here, 0755);
  EXPECT_EQ(MainForm->FontToolPath(), here);
  makeTool(beside, 0755);  // the one beside the editor comes first
  EXPECT_EQ(MainForm->FontToolPath(), beside);
  ::chmod(beside.c_str(), 0644);  // not a program
  // Without its execute bits the file beside the editor is passed over, and the search goes on to
  // the current directory.
  EXPECT_EQ(MainForm->FontToolPath(), here);
  ::chmod(here.c_str(), 0644);
  EXPECT_EQ(MainForm->FontToolPath(), "");
  ::unlink(here.c_str());
  ::unlink(beside.c_str());
  EditorPaths().programDirectory = saved;
}

}  // namespace

namespace {

// The File menu shows words in the editor's language and its separator as a line.
TEST(MenuCommands, FileMenuHoldsNoStrayText) {
  editortest::EnsureEditorForms();
  TMenuItem* file = MainForm->Find<TMenuItem>("N1");
  ASSERT_NE(file, nullptr);
  // Separators are counted and skipped. Every other item needs a caption, and a caption of "-"
  // would mean a separator shown as text.
  int lines = 0;
  for (int i = 0; i < file->Count(); ++i) {
    TMenuItem* item = file->Items(i);
    if (item->IsLine()) {
      ++lines;
      continue;
    }
    EXPECT_FALSE(item->Caption().empty()) << item->Name();
    EXPECT_NE(item->Caption(), "-") << item->Name();
  }
  EXPECT_EQ(lines, 1);
}

}  // namespace

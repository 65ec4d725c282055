// New projects through the dialog, the save question before replacing a project, closing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/dialogs/NewProjectDialog.h"
#include "editor/dialogs/VApplication.h"
#include "editor/resources/ImageLib.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/RecordLayout.h"

namespace {

using editortest::TempRoot;

// One run of the new-project dialog: first what is entered, then what the root record and the
// folders must show for it.
struct Case {
  const char* label;
  bool custom;
  // Sizes are kept as text because they go into edit boxes, which lets a row try an empty entry as
  // well as a zero.
  const char* width;
  const char* height;
  int row;  // -1: the row the dialog opened with
  // A pointer to member, since the table is built before there is a dialog to take the button
  // from. The test applies it to the open dialog.
  TRadioButton* TNewProj::*protocol;
  const char* station;
  // Expected
  uint32_t resolutionIndex;
  int16_t screenWidth, screenHeight;
  uint32_t protocolValue;
  int16_t stationValue;
  bool bacnetFolder;
};

// If either custom side is zero or empty, both sides come from the selected list row: 800 by 0
// gives 320 by 240 from row 0, and an empty width with row 6 gives 1024 by 600. Buttons 3, 4, 5
// and 6 store protocols 0, 1, 2 and 3. An empty station is stored as 0.
const Case kCases[] = {
    {"Custom1000x500", true, "1000", "500", -1, &TNewProj::RadioButton3, "0", 0, 1000, 500, 0, 0, false},
    {"CustomZeroSideFallsBack", true, "800", "0", -1, &TNewProj::RadioButton3, "0", 0, 320, 240, 0, 0, false},
    {"CustomEmptySideFallsBack", true, "", "480", 6, &TNewProj::RadioButton4, "0", 6, 1024, 600, 1, 0, false},
    {"StandardRow9Modbus", false, "0", "0", 9, &TNewProj::RadioButton4, "0", 9, 1280, 320, 1, 0, false},
    {"ModbusSlaveEmptyStation", false, "0", "0", 4, &TNewProj::RadioButton6, "", 4, 800, 480, 3, 0, false},
    {"ModbusSlaveStation17", false, "0", "0", 1, &TNewProj::RadioButton6, "17", 1, 480, 272, 3, 17, false},
    {"Bacnet", false, "0", "0", 0, &TNewProj::RadioButton5, "0", 0, 320, 240, 2, 0, true},
};

// The 268 bytes a new project's root record must hold.
std::vector<uint8_t> ExpectedRoot(const Case& c) {
  using namespace layout::root;
  // Starting from zeros means that a byte not set below must be zero in the real record too.
  std::vector<uint8_t> b(size, 0);
  std::memcpy(b.data(), "TARN", 4);
  tarn::PutU32(b.data(), resolutionIndex, c.resolutionIndex);
  tarn::PutU16(b.data(), screenWidth, static_cast<uint16_t>(c.screenWidth));
  tarn::PutU16(b.data(), screenHeight, static_cast<uint16_t>(c.screenHeight));
  tarn::PutU32(b.data(), protocol, c.protocolValue);
  tarn::PutU32(b.data(), imageFormat, 1);  // JPEG page pictures
  tarn::PutU32(b.data(), version, 0x09010001);
  tarn::PutU16(b.data(), modbusSlaveStation, static_cast<uint16_t>(c.stationValue));
  return b;
}

class NewProjectTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    editortest::EnsureEditorForms();
    // With a project still open, the command would first ask about saving, and that question would
    // take the scripted answer meant for the dialog.
    editortest::DropProject();
  }
  void TearDown() override { editortest::DropProject(); }
};

TEST_P(NewProjectTest, FoldersAndRootRecord) {
  const Case& c = GetParam();
  // The label keeps each case in its own folder, so one case never finds another's project there.
  const std::string folder = TempRoot() + "/new_" + c.label;
  TModalScript script;
  // The callback runs while N2Click waits in the modal dialog, so the dialog's state has to be
  // checked and filled in here.
  script.Form([&](TForm& f) {
    auto& d = static_cast<TNewProj&>(f);
    // These checks come before any input because they describe the dialog as it opens, with the
    // first row chosen and the station box hidden.
    EXPECT_EQ(d.ComboBox1->ItemIndex(), 0);
    EXPECT_FALSE(d.Edit4->Visible());
    EXPECT_EQ(d.Label4->Caption(), "提示:如果选择的路径下已有工程则覆盖该路径工程");
    if (c.custom) d.RadioButton2->SetChecked(true);
    // Sizes are typed in standard cases too, where they must be ignored: row 9 gets "0" by "0" and
    // still yields 1280 by 320.
    d.Edit2->SetText(c.width);
    d.Edit3->SetText(c.height);
    if (c.row >= 0) d.ComboBox1->SetItemIndex(c.row);
    (d.*c.protocol)->SetChecked(true);
    d.Edit4->SetText(c.station);
    d.Edit1->SetText(folder);
    d.Button2->Click();
  });
  MainForm->N2Click(nullptr);
  ASSERT_TRUE(script.Done()) << (script.Errors().empty() ? "" : script.Errors()[0]);

  ASSERT_NE(ProjectRootRecord, nullptr);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&ProjectRootRecord->record);
  // Compares the raw memory of the record, so padding or an unexpected field value shows up as
  // well as the named fields.
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 268), ExpectedRoot(c));
  EXPECT_EQ(MainForm->SettingsFolderPath, folder + "/Tarn_Set/");
  EXPECT_EQ(MainForm->ProjectFilePath, folder + "/Tarn_Set/tarnuart.prj");
  EXPECT_TRUE(plat::FolderExists(folder + "/Tarn_Set/Tarn_Res"));
  EXPECT_EQ(plat::FolderExists(folder + "/Tarn_Set/Tarn_BACNet"), c.bacnetFolder);
  // Creating a project makes its folders only. The project file has a path already but is not yet
  // on disk.
  EXPECT_FALSE(plat::FileExists(MainForm->ProjectFilePath));
  EXPECT_FALSE(plat::FolderExists(folder + "/Tarn_Set/Tarn_Pic"));
  EXPECT_EQ(MainForm->Caption(), "欢迎使用串口屏编辑器--" + folder + "/Tarn_Set/tarnuart.prj");
  EXPECT_TRUE(MainForm->Button5->Enabled());
  EXPECT_TRUE(MainForm->PageControl1->Enabled());
  EXPECT_EQ(ControlNameCounter, 0);
  EXPECT_TRUE(MainForm->PageVector.empty());
  // The scroll range of the panel follows the chosen screen height, so a tall screen can be
  // scrolled to its end.
  EXPECT_EQ(MainForm->Panel3->VertScrollBar()->Range(), c.screenHeight);
}

// The label becomes part of the test name, so it must be unique and made of letters, digits or
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Dialog, NewProjectTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Tests for what happens to an open project when it is replaced or closed. Each test opens its own
// project, so a loop can start afresh for every answer.
class ReplaceProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editortest::EnsureEditorForms();
    editortest::DropProject();
  }
  void TearDown() override { editortest::DropProject(); }

  // A project made through the dialog in a fresh folder (over one that holds a project the
  // dialog would ask first), with one image library listed.
  void OpenProject(const std::string& name) {
    plat::DeleteTree(TempRoot() + "/" + name);
    TModalScript script;
    script.Form([&](TForm& f) {
      auto& d = static_cast<TNewProj&>(f);
      d.Edit1->SetText(TempRoot() + "/" + name);
      d.Button2->Click();
    });
    MainForm->N2Click(nullptr);
    ASSERT_TRUE(script.Done());
    // The library needs no real file: it only has to be in the list, so that a cleared list later
    // shows that the old project was closed.
    auto* lib = new CMyImageLib{u"a.ilib", u"/x/a.ilib"};
    ListAppend(&MainForm->ImageLibraryList, lib);
  }
  // Queues a cancel of the new-project dialog, after checking that this is the form on show, and
  // returns the script so that calls can be chained.
  static TModalScript& Cancel(TModalScript& s) {
    return s.Form([](TForm& f) {
      ASSERT_EQ(&f, NewProj);
      NewProj->Button3->Click();
    });
  }
};

TEST_F(ReplaceProjectTest, DialogCancelledAfterSaveQuestion) {
  // Both answers let the command go on to the dialog, so the old project is already closed by the
  // time the dialog is cancelled.
  for (int answer : {mrYes, mrNo}) {
    OpenProject("old");
    // Copied now, since the caption is compared with this path after the project is gone.
    const std::string oldPath = MainForm->ProjectFilePath;
    TModalScript script;
    // Answers are used in the order the dialogs appear: the save question, then the success
    // message after a yes, then the new-project dialog.
    script.Answer(answer);
    if (answer == mrYes) script.Answer(mrOk);  // the save's success message
    Cancel(script);
    MainForm->FileNew1Execute(nullptr);
    EXPECT_TRUE(script.Done()) << answer;
    // Nothing of the old project stays half open.
    EXPECT_EQ(ProjectRootRecord, nullptr) << answer;
    EXPECT_EQ(MainForm->ImageLibraryList, nullptr) << answer;
    EXPECT_FALSE(MainForm->Button5->Enabled()) << answer;
    // The caption still shows the old path, as a cancelled dialog sets no new one.
    EXPECT_EQ(MainForm->Caption(), "欢迎使用串口屏编辑器--" + oldPath) << answer;
    EXPECT_FALSE(NewProj->AcceptedFlag);
  }
}

TEST_F(ReplaceProjectTest, SaveQuestionAnswers) {
  struct Row {
    int answer;
    int result;
    bool stillOpen;
  } rows[] = {{mrYes, 1, false}, {mrNo, -1, false}, {mrCancel, 0, true}};
  // The result tells the caller how to go on: 1 after a save, -1 after a no, 0 for cancel. Cancel
  // alone leaves the project open.
  for (const Row& r : rows) {
    OpenProject("q");
    // Kept for its address only: the cancelled case must still have this very root, not an equal
    // one. It is not read through after the call.
    tarn::ProjectRoot* before = ProjectRootRecord;
    TModalScript script;
    std::string caption, text;
    // A form callback is used instead of a plain answer so that the caption and text can be read
    // while the question is on show. Setting the modal result then closes it.
    script.Form([&](TForm& f) {
      caption = f.Caption();
      text = VApplication->Label1->Caption();
      f.SetModalResult(r.answer);
    });
    EXPECT_EQ(MainForm->JudgeOpenFile(nullptr), r.result);
    EXPECT_EQ(caption, "文件保存提醒");
    EXPECT_EQ(text, "请确认是否保存已打开文件？");
    EXPECT_EQ(ProjectRootRecord == before, r.stillOpen);
    EXPECT_EQ(MainForm->ImageLibraryList != nullptr, r.stillOpen);
    EXPECT_EQ(MainForm->Button5->Enabled(), r.stillOpen);
    // A cancelled question leaves the project open, and the next OpenProject would then meet a
    // save question it has no answer for.
    editortest::DropProject();
  }
}

TEST_F(ReplaceProjectTest, NewProjectAfterNoReplacesRootAndLibraries) {
  OpenProject("first");
  TModalScript script;
  // The no must be queued before the dialog, because the question about the first project comes up
  // first.
  script.Answer(mrNo);
  script.Form([&](TForm& f) {
    auto& d = static_cast<TNewProj&>(f);
    d.Edit1->SetText(TempRoot() + "/second");
    d.Button2->Click();
  });
  MainForm->N2Click(nullptr);
  ASSERT_TRUE(script.Done());
  ASSERT_NE(ProjectRootRecord, nullptr);
  // The library belonged to the first project and must not carry over into the new one.
  EXPECT_EQ(MainForm->ImageLibraryList, nullptr);
  EXPECT_EQ(MainForm->SettingsFolderPath, TempRoot() + "/second/Tarn_Set/");
}

TEST_F(ReplaceProjectTest, CloseFromMenu) {
  struct Row {
    int answer;
    bool stillOpen;
  } rows[] = {{mrNo, false}, {mrCancel, true}, {mrYes, false}};
  for (const Row& r : rows) {
    OpenProject("close");
    TModalScript script;
    // Unlike the new-project command, closing shows no dialog after the question, so the answer is
    // the last entry except after a yes.
    script.Answer(r.answer);
    if (r.answer == mrYes) script.Answer(mrOk);  // the save's success message
    MainForm->N8Click(nullptr);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(ProjectRootRecord != nullptr, r.stillOpen) << r.answer;
    EXPECT_EQ(MainForm->ImageLibraryList != nullptr, r.stillOpen) << r.answer;
    // The page control is usable only while a project is open, so it must match the state of the
    // root.
    EXPECT_EQ(MainForm->PageControl1->Enabled(), r.stillOpen) << r.answer;
    editortest::DropProject();
  }
}

TEST_F(ReplaceProjectTest, FolderPickerFillsProjectFolder) {
  const std::string picked = TempRoot() + "/picked";
  TModalScript script;
  script.Form([&](TForm& f) {
    auto& d = static_cast<TNewProj&>(f);
    // The click opens the folder picker inside this callback. The folder answer is queued after
    // the form but is used before the form's callback ends.
    d.Button1->Click();
    EXPECT_EQ(d.Edit1->Text(), picked);
    d.Button2->Click();
  });
  // Returning true confirms the picker, and the directory set here is what it hands back to the
  // dialog.
  script.Folder([&](TFolderDialog& d) {
    d.Directory = picked;
    return true;
  });
  MainForm->N2Click(nullptr);
  EXPECT_TRUE(script.Done()) << (script.Errors().empty() ? "" : script.Errors()[0]);
  // The folder on disk shows that the picked path was used to create the project, not just
  // displayed in the box.
  EXPECT_TRUE(plat::FolderExists(picked + "/Tarn_Set/Tarn_Res"));
}

}  // namespace

// The editor's rule dialog: what it does apart from the standalone rule editor.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/VApplication.h"
#include "editor/rules/ProtocolCon.h"
#include "platform/fs/Fs.h"
#include "platform/fs/SaveFile.h"
#include "platform/text/Text.h"
#include "shared/rules/RuleFile.h"
#include "tests/editor/EditorFixture.h"

namespace {

// Each test gets a new rule dialog, with its create and show handlers run by hand in that order.
// The tests set boxes, look at the working condition, assignment and send records that the boxes
// fill, and then add rules to the list.
class RuleDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    editortest::EnsureEditorForms();
    form_ = std::make_unique<TProtocolCon>(nullptr);
    form_->DoCreate();
    form_->FormShow(form_.get());
  }
  std::unique_ptr<TProtocolCon> form_;
};

TEST_F(RuleDialogTest, ShowingChoosesConditionAssignAndVariable) {
  TProtocolCon& f = *form_;
  EXPECT_EQ(f.Kind(), TRuleBoardKind::Embedded);
  // The member Panel1 holds the control whose own name is "Panel3", so looking it up by name and
  // by member gives different answers.
  EXPECT_EQ(f.Panel1->Name(), "Panel3");
  // This dialog has no sixth page, so the pointer has to be checked before it is used in code that
  // runs for this kind.
  EXPECT_EQ(f.TabSheet6, nullptr);
  EXPECT_FALSE(f.RadioButton4->Visible());
  EXPECT_FALSE(f.RadioButton4->Enabled());
  EXPECT_TRUE(f.ComboBox3->Visible());
  EXPECT_EQ(f.ComboBox1->Items()->ToVector(), (std::vector<std::string>{"==", ">", "<", ">=", "<=", "!="}));
  EXPECT_EQ(f.ComboBox4->Items()->Strings(3), "Tuse.");
  EXPECT_EQ(f.Edit8->Text(), "1");
  EXPECT_EQ(f.Edit9->Text(), "1");
  EXPECT_EQ(f.WorkingCondition().width, 0);  // the shown "1" is not stored

  // Moves all three choices away from their defaults, so the checks after FormShow see a real
  // reset and not the state left from SetUp.
  f.RadioButton8->SetChecked(true);
  f.RadioButton12->SetChecked(true);
  f.RadioButton2->SetChecked(true);
  f.FormShow(&f);
  EXPECT_TRUE(f.RadioButton7->Checked());
  EXPECT_TRUE(f.RadioButton11->Checked());
  EXPECT_TRUE(f.RadioButton1->Checked());
  EXPECT_EQ(f.WorkingCondition().triggerKind, 0);
  EXPECT_EQ(f.WorkingCondition().actionType, tarn::kRuleAssign);
  EXPECT_EQ(f.WorkingAssign().targetKind, 0);
  // Only the pages for the chosen condition and action are shown; the other three must be hidden
  // again although other choices were made above.
  EXPECT_TRUE(f.TabSheet1->TabVisible() && f.TabSheet3->TabVisible());
  for (TTabSheet* t : {f.TabSheet2, f.TabSheet4, f.TabSheet5}) EXPECT_FALSE(t->TabVisible()) << t->Name();
}

TEST_F(RuleDialogTest, ProtocolTextIsStoredAsHexPairsOrWithEscapes) {
  TProtocolCon& f = *form_;
  f.RadioButton12->SetChecked(true);
  f.RadioButton6->SetChecked(true);  // hex
  struct Step {
    const char* box;
    const char* stored;
    int length;
  };
  // Only complete pairs are stored. A single digit or a space at the end is dropped, so "41 4"
  // gives "41". The length counts stored characters with the spaces between pairs, so "41 42" has
  // length 5 and not 2.
  const Step hex[] = {{"4", "", 0}, {"41", "41", 2}, {"41 ", "41", 2}, {"41 4", "41", 2}, {"41 42", "41 42", 5}};
  for (const Step& s : hex) {
    f.Edit5->SetText(s.box);
    EXPECT_STREQ(f.WorkingSend().text, s.stored) << s.box;
    EXPECT_EQ(f.WorkingSend().length, s.length) << s.box;
  }

  // An escape is a backslash, a number and a closing quote: \66' is B. The number may also be hex
  // with $ or 0x, and one above 255 is held there, so \300' gives FF. A missing quote or a bad
  // number ends the text at that point, which leaves "A". Other text is stored in GBK, so 中 counts
  // as two bytes. In the second row the literal is split after \xFF because the C would otherwise
  // be read as another hex digit.
  f.RadioButton5->SetChecked(true);  // characters with escapes
  const struct {
    const char* box;
    std::string bytes;
  } escaped[] = {
      {"A\\66'C", "ABC"},
      {"A\\300'C", std::string("A\xFF" "C")},
      {"A\\66C", "A"},
      {"A\\$42'\\0x43'", "ABC"},
      {"A\\zz'B", "A"},
      {"中\\10'", plat::Utf8ToGbk("中") + "\n"},
  };
  for (const auto& e : escaped) {
    f.Edit5->SetText(e.box);
    EXPECT_EQ(std::string(f.WorkingSend().text), e.bytes) << e.box;
    EXPECT_EQ(f.WorkingSend().length, int(e.bytes.size())) << e.box;
  }
  // A zero byte ends the counted length.
  f.Edit5->SetText("A\\0'B");
  // The B after the zero is still in the buffer at index 2, but the length stops before the zero:
  // 1.
  EXPECT_EQ(f.WorkingSend().length, 1);
  EXPECT_EQ(f.WorkingSend().text[2], 'B');
}

TEST_F(RuleDialogTest, ListLinesPageBoxAndLogicBox) {
  TProtocolCon& f = *form_;
  f.Edit1->SetText("10");
  f.Edit2->SetText("5");
  f.Button1Click(nullptr);
  // The address is read as hex, so "10" is listed as 0x0010, while the value is listed as typed.
  EXPECT_EQ(f.ListBox1->Items()->Strings(0), "当该地址:0x0010等于 该值:5并执行 赋值操作,");
  // With this box checked the right side of the comparison is an address too, and "2A" is listed
  // as 0x002A.
  f.CheckBox1->SetChecked(true);
  f.Edit2->SetText("2A");
  f.Button1Click(nullptr);
  EXPECT_EQ(f.ListBox1->Items()->Strings(1), "当该地址:0x0010等于 该地址:0x002A值并执行 赋值操作,");

  f.Edit7->SetText("12");
  EXPECT_EQ(f.WorkingCondition().page, 12);
  f.Edit7->SetText("");
  EXPECT_EQ(f.Edit7->Text(), "-1");
  // The "no page" value -1 is stored in 16 bits as 0xFFFF.
  EXPECT_EQ(f.WorkingCondition().page, 0xFFFF);

  // The logic box changes nothing: a merge rule keeps the working rule's operator.
  f.RadioButton14->SetChecked(true);
  f.ComboBox3->SetItemIndex(2);
  // The handler is called by hand, so the test does not depend on setting the index to fire it.
  f.ComboBox3->OnChange(f.ComboBox3);
  f.Button1Click(nullptr);
  // Item 2 was chosen in the box, yet the added rule still holds the And operator.
  EXPECT_EQ(f.Rule(2)->condition.logicOp, tarn::kRuleAnd);
  // The list has no header rows here, so row 2 is the third rule. Selecting it loads the rule into
  // the boxes, and the logic box goes back to item 0.
  f.ListBox1->SetItemIndex(2);
  f.ListBox1Click(f.ListBox1);
  EXPECT_EQ(f.ComboBox3->ItemIndex(), 0);
  EXPECT_EQ(f.Edit7->Text(), "-1");  // page box left alone for a rule without page
}

TEST_F(RuleDialogTest, WritesIntoTheOpenProjectsResourceFolderAndRefusesOtherNames) {
  TProtocolCon& f = *form_;
  f.Button1Click(nullptr);  // added before any project is open
  // A project left open by another test would make the next press write into it, so the test stops
  // here.
  ASSERT_EQ(ProjectRootRecord, nullptr);
  f.Button5Click(nullptr);  // no project: nothing

  const std::string settings = editortest::TempRoot() + "/rules-project/Tarn_Set/";
  plat::CreateFolder(editortest::TempRoot() + "/rules-project/");
  // The root lives only in this test, so the global that points at it is cleared as soon as the
  // button has been handled.
  tarn::ProjectRoot root;
  ProjectRootRecord = &root;
  MainForm->SettingsFolderPath = settings;
  f.Button5Click(nullptr);
  ProjectRootRecord = nullptr;
  MainForm->SettingsFolderPath.clear();

  std::vector<tarn::ProcessRule> read;
  // The test makes just the project folder and leaves the folders below it to the save.
  ASSERT_EQ(tarn::ReadRuleFile(settings + "Tarn_Res/TarnProcess.bin", read), tarn::kRuleFileOk);
  ASSERT_EQ(read.size(), 1u);
  // The condition and the assignment are the parts an assign rule uses, so these two are compared
  // byte for byte with the listed rule.
  EXPECT_EQ(memcmp(&read[0].condition, &f.Rule(0)->condition, sizeof read[0].condition), 0);
  EXPECT_EQ(memcmp(&read[0].assign, &f.Rule(0)->assign, sizeof read[0].assign), 0);

  std::string text, caption;
  {
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      // No file of this name was written. The dialog turns it down by name alone and asks for
      // TarnProcess.bin.
      d.FileName = settings + "Tarn_Res/rules.bin";
      return true;
    });
    script.Form([&](TForm& box) {
      caption = box.Caption();
      text = dynamic_cast<TVApplication&>(box).Label1->Caption();
      box.SetModalResult(mrOk);
    });
    f.Button6Click(nullptr);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(text, "请打开 TarnProcess.bin 文件！！");
  EXPECT_EQ(caption, "提醒");
  // The refused file must leave the one listed rule as it was.
  EXPECT_EQ(f.RuleCount(), 1);
}

// Fails the last step of a save, when the new contents already stand in the temporary file, with
// the error for a full disk.
int FailTheRename(plat::SaveFileStep step, const char*) {
  return step == plat::SaveFileStep::Rename ? ENOSPC : 0;
}

// Runs `action` and gives the text of each editor message box it shows, answered in turn with
// `answers`.
template <class F>
std::vector<std::string> Boxes(F action, std::vector<int> answers = {mrOk}) {
  std::vector<std::string> texts;
  TModalScript script;
  // One handler is queued for each expected box, and each keeps its own copy of the answer. Unused
  // answers are not an error here, so a caller can expect an empty result to mean that no box
  // appeared.
  for (int answer : answers)
    script.Form([&texts, answer](TForm& box) {
      texts.push_back(dynamic_cast<TVApplication&>(box).Label1->Caption());
      box.SetModalResult(answer);
    });
  action();
  return texts;
}

const char kReplaceQuestion[] = "工程中已有规则文件 TarnProcess.bin。用本列表的规则替换它吗？";

TEST_F(RuleDialogTest, AFailedWriteKeepsTheOldFileAndACutFileSaysHowManyRulesWereRead) {
  TProtocolCon& f = *form_;
  f.Button1Click(nullptr);
  f.Button1Click(nullptr);
  const std::string settings = editortest::TempRoot() + "/rules-fail/Tarn_Set/";
  ASSERT_TRUE(plat::CreateFolder(settings + "Tarn_Res"));
  const std::string path = settings + "Tarn_Res/TarnProcess.bin";
  // Nine bytes without a closing zero. They are not a valid rule file, so any change to them is
  // easy to see.
  ASSERT_TRUE(plat::WriteFile(path, "old rules", 9));
  tarn::ProjectRoot root;
  ProjectRootRecord = &root;
  MainForm->SettingsFolderPath = settings;
  plat::SetSaveFileFaultHook(FailTheRename);
  // The project's own file is replaced only when the user says so; the write then fails.
  const std::vector<std::string> failed = Boxes([&] { f.Button5Click(nullptr); }, {mrYes, mrOk});
  // Taken out at once, because the second write below has to succeed.
  plat::SetSaveFileFaultHook(nullptr);
  // Two boxes in this order: the question, answered Yes, and then the failure with the full path
  // and the system's text for the error.
  EXPECT_EQ(failed, (std::vector<std::string>{kReplaceQuestion,
                                              "文件写入失败！\n" + path + ": " + std::strerror(ENOSPC)}));
  std::vector<uint8_t> kept;
  ASSERT_TRUE(plat::ReadFile(path, kept));
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old rules");

  // The old file is still one this dialog never wrote: asked again, then written without a note.
  EXPECT_EQ(Boxes([&] { f.Button5Click(nullptr); }, {mrYes}), std::vector<std::string>{kReplaceQuestion});
  ProjectRootRecord = nullptr;
  MainForm->SettingsFolderPath.clear();
  // The file just written holds two whole rules and serves as the base for the cut one.
  std::vector<uint8_t> image;
  ASSERT_TRUE(plat::ReadFile(path, image));
  image.resize(image.size() - 1);  // the second rule loses its last byte
  // The dialog accepts only the name TarnProcess.bin, so the cut file gets a folder of its own and
  // not another name.
  const std::string cut = editortest::TempRoot() + "/rules-cut/";
  ASSERT_TRUE(plat::CreateFolder(cut));
  ASSERT_TRUE(plat::WriteFile(cut + "TarnProcess.bin", image));
  std::string text;
  {
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      d.FileName = cut + "TarnProcess.bin";
      return true;
    });
    script.Form([&](TForm& box) {
      text = dynamic_cast<TVApplication&>(box).Label1->Caption();
      box.SetModalResult(mrOk);
    });
    f.Button6Click(nullptr);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(text, "文件不完整：只读入了 1 条完整的规则。");
  // The two rules already listed and the one whole rule from the file: loading adds to the list
  // and does not replace it.
  EXPECT_EQ(f.RuleCount(), 3);
}

// A project that already holds rules: the dialog's list (empty, or kept from another project)
// replaces them only after a Yes; a file the dialog has loaded or written is not asked about again.
TEST_F(RuleDialogTest, AProjectsOwnRuleFileIsReplacedOnlyAfterAYes) {
  TProtocolCon& f = *form_;
  f.Button1Click(nullptr);
  const std::string settings = editortest::TempRoot() + "/rules-own/Tarn_Set/";
  ASSERT_TRUE(plat::CreateFolder(settings + "Tarn_Res"));
  const std::string path = settings + "Tarn_Res/TarnProcess.bin";
  std::vector<tarn::ProcessRule> own(2);
  // Clears the records completely, padding included, so the two rules differ only in the fields
  // set below.
  for (tarn::ProcessRule& r : own) memset(&r, 0, sizeof r);
  own[0].condition.address = 0x20;
  own[1].condition.actionType = tarn::kRuleCommand;
  own[1].command.page = 4;
  ASSERT_EQ(tarn::WriteRuleFile(path, own), tarn::kRuleFileOk);
  std::vector<uint8_t> ownBytes;
  ASSERT_TRUE(plat::ReadFile(path, ownBytes));
  tarn::ProjectRoot root;
  ProjectRootRecord = &root;
  MainForm->SettingsFolderPath = settings;

  // The dialog has neither loaded nor written this file, so it asks; a No must leave every byte in
  // place.
  EXPECT_EQ(Boxes([&] { f.Button5Click(nullptr); }, {mrNo}), std::vector<std::string>{kReplaceQuestion});
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadFile(path, bytes));
  EXPECT_EQ(bytes, ownBytes);

  // Loading the project's file puts its rules behind the listed one; writing then asks nothing.
  {
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      d.FileName = path;
      return true;
    });
    f.Button6Click(nullptr);
    EXPECT_TRUE(script.Done());
  }
  // One rule of its own and two loaded ones.
  ASSERT_EQ(f.RuleCount(), 3);
  // The file was loaded by this dialog, so no question comes. An answer is still queued, and a box
  // would be recorded and fail the check.
  EXPECT_TRUE(Boxes([&] { f.Button5Click(nullptr); }).empty());
  std::vector<tarn::ProcessRule> read;
  ASSERT_EQ(tarn::ReadRuleFile(path, read), tarn::kRuleFileOk);
  ASSERT_EQ(read.size(), 3u);
  // The loaded rules stand behind the first one, so the file's rule 0 is now rule 1 and its rule 1
  // is rule 2.
  EXPECT_EQ(read[1].condition.address, 0x20u);
  EXPECT_EQ(read[2].command.page, 4);

  // Another project with rules of its own: asked again; Yes writes the list there.
  const std::string other = editortest::TempRoot() + "/rules-other/Tarn_Set/";
  ASSERT_TRUE(plat::CreateFolder(other + "Tarn_Res"));
  ASSERT_TRUE(plat::WriteFile(other + "Tarn_Res/TarnProcess.bin", ownBytes));
  // Only the settings folder changes and the root stays the same, so it is the file's path that
  // makes the dialog ask again.
  MainForm->SettingsFolderPath = other;
  EXPECT_EQ(Boxes([&] { f.Button5Click(nullptr); }, {mrYes}), std::vector<std::string>{kReplaceQuestion});
  read.clear();
  ASSERT_EQ(tarn::ReadRuleFile(other + "Tarn_Res/TarnProcess.bin", read), tarn::kRuleFileOk);
  // The whole list of three replaces the two rules this project had.
  EXPECT_EQ(read.size(), 3u);
  // After one write the dialog knows this file too, and a second press asks nothing.
  EXPECT_TRUE(Boxes([&] { f.Button5Click(nullptr); }).empty());
  ProjectRootRecord = nullptr;
  MainForm->SettingsFolderPath.clear();
}

}  // namespace

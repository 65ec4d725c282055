// The standalone rule editor: its boxes, the list operations, the rule file it writes and reads.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "platform/vcl/Sim.h"
#include "shared/rules/RuleFile.h"
#include "tools/ruleboard/RuleBoard.h"

namespace {

using tarn::ProcessRule;

std::string OutDir() {
  const std::string dir = std::string(TARN_TEST_OUT) + "/ruleboard/";
  plat::CreateFolder(dir);
  return dir;
}

// The stored bytes of a rule: its condition part and the action part of its type.
std::vector<uint8_t> StoredBytes(const ProcessRule& r) {
  std::vector<uint8_t> out;
  tarn::BuildRuleFile(&*std::vector<const ProcessRule*>{&r}.begin(), 1, out);
  return std::vector<uint8_t>(out.begin() + tarn::kRuleFileHeaderBytes, out.end());
}

class RuleBoardTest : public testing::Test {
 protected:
  void SetUp() override {
    vcl::EnsureApplication();
    form_ = std::make_unique<TRuleBoard>(nullptr);
    form_->DoCreate();
  }
  std::vector<std::string> Lines() { return form_->ListBox1->Items()->ToVector(); }
  void Select(int i) {
    form_->ListBox1->SetItemIndex(i);
    form_->ListBox1Click(form_->ListBox1);
  }
  // Writes the list through the folder picker into `folder`.
  void WriteInto(const std::string& folder) {
    TModalScript script;
    script.Folder([folder](TFolderDialog& d) {
      d.Directory = folder;
      return true;
    });
    form_->Button5Click(nullptr);
    EXPECT_TRUE(script.Done());
  }
  void LoadFrom(const std::string& path) {
    TModalScript script;
    script.Open([path](TOpenDialog& d) {
      d.FileName = path;
      return true;
    });
    form_->Button6Click(nullptr);
    EXPECT_TRUE(script.Done());
  }

  std::unique_ptr<TRuleBoard> form_;
};

TEST_F(RuleBoardTest, StartsWithConditionAndAssignChosen) {
  TProtocolCon& f = *form_;
  EXPECT_EQ(f.Caption(), "ProtocolCon");
  EXPECT_TRUE(f.RadioButton7->Checked());
  EXPECT_TRUE(f.RadioButton11->Checked());
  EXPECT_TRUE(f.TabSheet1->TabVisible());
  EXPECT_TRUE(f.TabSheet3->TabVisible());
  for (TTabSheet* t : {f.TabSheet2, f.TabSheet4, f.TabSheet5, f.TabSheet6}) EXPECT_FALSE(t->TabVisible()) << t->Name();
  EXPECT_FALSE(f.ComboBox3->Visible());
  EXPECT_EQ(f.Edit23->Text(), "Edit23");
  EXPECT_EQ(f.Edit24->Text(), "Edit24");
  EXPECT_EQ(f.ComboBox1->Text(), "等于");
  EXPECT_EQ(f.RuleList(), nullptr);
  f.SetBounds(0, 0, 900, 700);  // only the height follows
  EXPECT_EQ(f.Width(), 758);
  EXPECT_EQ(f.Height(), 700);

  f.RadioButton8->SetChecked(true);
  EXPECT_EQ(f.WorkingCondition().triggerKind, 1);
  EXPECT_TRUE(f.TabSheet2->TabVisible());
  EXPECT_FALSE(f.TabSheet1->TabVisible());
  f.RadioButton14->SetChecked(true);
  EXPECT_TRUE(f.ComboBox3->Visible());
  EXPECT_EQ(f.WorkingCondition().actionType, tarn::kRuleLogicMerge);
  for (TTabSheet* t : {f.TabSheet3, f.TabSheet4, f.TabSheet5}) EXPECT_FALSE(t->TabVisible()) << t->Name();
}

TEST_F(RuleBoardTest, BoxesDropWhatTheyDoNotAdmit) {
  TProtocolCon& f = *form_;
  f.Edit1->SetFocus();
  vcl::SimType(f.Edit1, "1G2");
  EXPECT_EQ(f.Edit1->Text(), "12");
  EXPECT_EQ(f.WorkingCondition().address, 0x12u);
  f.Edit1->SetText("");
  EXPECT_EQ(f.WorkingCondition().address, 0xFFFFFFFFu);
  f.Button1Click(nullptr);
  EXPECT_EQ(Lines().back(), "FFFF等于 该值 0并执行 赋值操作,");

  struct Case {
    TEdit* box;
    const char* typed;
    const char* shown;
    uint16_t tarn::RuleCondition::*field;
    uint16_t stored;
  };
  const Case cases[] = {
      {f.Edit8, "x4", "4", &tarn::RuleCondition::width, 4},
      {f.Edit10, "2024", "2024", &tarn::RuleCondition::year, 2024},
      {f.Edit18, "13", "12", &tarn::RuleCondition::month, 12},
      {f.Edit19, "33", "30", &tarn::RuleCondition::day, 30},
      {f.Edit19, "32", "32", &tarn::RuleCondition::day, 32},
      {f.Edit20, "25", "24", &tarn::RuleCondition::hour, 24},
      {f.Edit21, "61", "60", &tarn::RuleCondition::minute, 60},
      {f.Edit22, "99", "60", &tarn::RuleCondition::second, 60},
      {f.Edit11, "7e-9", "7e9", &tarn::RuleCondition::year, 0x7e9},
      {f.Edit17, "zz1", "1", &tarn::RuleCondition::triggerAddress, 1},
  };
  for (const Case& c : cases) {
    c.box->SetText(c.typed);
    EXPECT_EQ(c.box->Text(), c.shown) << c.box->Name() << " " << c.typed;
    EXPECT_EQ(f.WorkingCondition().*c.field, c.stored) << c.box->Name() << " " << c.typed;
  }

  // The value box follows the two check boxes.
  f.Edit2->SetText("12a3");
  EXPECT_EQ(f.Edit2->Text(), "123");
  EXPECT_EQ(f.WorkingCondition().value, 123);
  f.CheckBox2->SetChecked(true);  // text comparison
  EXPECT_EQ(f.Edit2->Text(), "");
  f.Edit2->SetText("中文字");
  EXPECT_EQ(std::string(f.WorkingCondition().text), plat::Utf8ToGbk("中文字"));
  EXPECT_EQ(f.WorkingCondition().textLength, 6);  // bytes stored
  f.CheckBox1->SetChecked(true);  // address while comparing text
  EXPECT_EQ(f.WorkingCondition().value, 0);
  EXPECT_EQ(f.WorkingCondition().valueIsAddress, 1);
  EXPECT_EQ(f.Edit2->MaxLength(), 4);
  f.Edit2->SetText("1x2F");
  EXPECT_EQ(f.Edit2->Text(), "12F");
  EXPECT_EQ(f.WorkingCondition().value, 0x12F);

  // Target box: hex for a variable, digits for a system parameter.
  f.Edit3->SetText("1g0");
  EXPECT_EQ(f.WorkingAssign().target, 0x10);
  f.RadioButton2->SetChecked(true);
  EXPECT_EQ(f.Edit3->Text(), "0");
  f.Edit3->SetText("2a5");
  EXPECT_EQ(f.Edit3->Text(), "25");
  EXPECT_EQ(f.WorkingAssign().target, 25);
  // Send address and data length take whole numbers only; anything else keeps the field.
  f.RadioButton12->SetChecked(true);
  f.Edit23->SetText("4096");
  f.Edit23->SetText("40x");
  EXPECT_EQ(f.WorkingSend().hexFlagOrAddress, 4096);
  f.Edit24->SetText("8");
  EXPECT_EQ(f.WorkingSend().length, 8);
}

// Builds one rule of each action type, writes the file and reads it back with the shared reader.
TEST_F(RuleBoardTest, RulesOfEveryActionTypeAreWrittenAndReadBackEqual) {
  TProtocolCon& f = *form_;
  f.Edit1->SetText("10");
  f.Edit2->SetText("5");
  f.Edit8->SetText("2");
  f.Edit3->SetText("20");
  f.Edit4->SetText("7");
  f.Edit9->SetText("2");
  f.Button1Click(nullptr);  // assign a number

  f.CheckBox4->SetChecked(true);
  f.Edit4->SetText("你好");
  EXPECT_EQ(f.Edit9->Text(), "4");
  f.Button1Click(nullptr);  // assign a text

  f.RadioButton12->SetChecked(true);
  f.RadioButton6->SetChecked(true);
  f.Edit5->SetText("41 42");
  f.CheckBox5->SetChecked(true);
  f.Button1Click(nullptr);  // send

  f.RadioButton8->SetChecked(true);
  f.RadioButton9->SetChecked(true);
  for (auto [box, text] : std::vector<std::pair<TEdit*, const char*>>{
           {f.Edit10, "2024"}, {f.Edit18, "1"}, {f.Edit19, "2"}, {f.Edit20, "3"}, {f.Edit21, "4"}, {f.Edit22, "5"}})
    box->SetText(text);
  f.RadioButton13->SetChecked(true);
  f.Edit6->SetText("3");
  f.Button1Click(nullptr);  // page change on a timer

  f.RadioButton7->SetChecked(true);
  f.RadioButton14->SetChecked(true);
  f.ComboBox3->SetItemIndex(1);
  f.ComboBox3->OnChange(f.ComboBox3);
  f.Button1Click(nullptr);  // logic merge

  ASSERT_EQ(f.RuleCount(), 5);
  EXPECT_EQ(Lines()[0], "0010等于 该值 5并执行 赋值操作,");
  EXPECT_EQ(Lines()[2], "0010等于 该值 5并执行 发送协议操作");
  EXPECT_EQ(Lines()[3], "当满足时间到了2024-1-2 3:4:5并执行 执行页面操作");
  EXPECT_EQ(Lines()[4], "0010等于 该值 5并执行 执行空指令操作");
  EXPECT_EQ(f.Rule(1)->assign.textFlag, 1);
  EXPECT_EQ(f.Rule(2)->send.hexFlagOrAddress, 1);
  EXPECT_EQ(f.Rule(2)->send.length, 5);
  EXPECT_EQ(f.Rule(3)->command.page, 3);
  EXPECT_EQ(f.Rule(4)->condition.logicOp, tarn::kRuleOr);

  const std::string folder = OutDir() + "all";
  plat::CreateFolder(folder);
  WriteInto(folder);
  std::vector<ProcessRule> read;
  ASSERT_EQ(tarn::ReadRuleFile(folder + "/TarnProcess.bin", read), tarn::kRuleFileOk);
  ASSERT_EQ(read.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(StoredBytes(read[size_t(i)]), StoredBytes(*f.Rule(i))) << i;
  std::vector<uint8_t> image;
  ASSERT_TRUE(plat::ReadFile(folder + "/TarnProcess.bin", image));
  EXPECT_EQ(image.size(), 64u + 464 + 464 + 1368 + 448 + 316);

  // Modify: rule 0 becomes a send; its line keeps its text.
  Select(0);
  EXPECT_TRUE(f.RadioButton11->Checked());
  EXPECT_EQ(f.Edit1->Text(), "0010");
  EXPECT_EQ(f.Edit4->Text(), "7");
  f.RadioButton12->SetChecked(true);
  f.Edit5->SetText("hello");
  f.Button7Click(nullptr);
  EXPECT_EQ(f.Rule(0)->condition.actionType, tarn::kRuleSend);
  EXPECT_STREQ(f.Rule(0)->send.text, "hello");
  EXPECT_EQ(Lines()[0], "0010等于 该值 5并执行 赋值操作,");

  // Delete rule 1; moves at the ends do nothing, inner moves swap rule and line together.
  Select(1);
  f.Button2Click(nullptr);
  ASSERT_EQ(f.RuleCount(), 4);
  EXPECT_EQ(Lines().size(), 4u);
  const ProcessRule* first = f.Rule(0);
  f.ListBox1->SetItemIndex(0);
  f.Button3Click(nullptr);
  EXPECT_EQ(f.Rule(0), first);
  f.ListBox1->SetItemIndex(3);
  f.Button4Click(nullptr);
  EXPECT_EQ(f.ListBox1->ItemIndex(), 3);
  f.Button3Click(nullptr);
  EXPECT_EQ(f.ListBox1->ItemIndex(), 2);
  EXPECT_EQ(f.Rule(2)->condition.actionType, tarn::kRuleLogicMerge);
  EXPECT_EQ(Lines()[2], "0010等于 该值 5并执行 执行空指令操作");
  EXPECT_EQ(Lines()[3], "当满足时间到了2024-1-2 3:4:5并执行 执行页面操作");
}

TEST_F(RuleBoardTest, SelectingALineLoadsTheRuleIntoTheBoxes) {
  TProtocolCon& f = *form_;
  f.RadioButton8->SetChecked(true);
  f.RadioButton10->SetChecked(true);
  f.Edit11->SetText("100");
  f.Edit17->SetText("2A");
  f.ComboBox4->SetItemIndex(3);
  f.ComboBox4->OnChange(f.ComboBox4);
  f.RadioButton11->SetChecked(true);
  f.CheckBox4->SetChecked(true);
  f.Edit3->SetText("30");
  f.Edit4->SetText("abc");
  f.Button1Click(nullptr);
  ASSERT_EQ(Lines().back(), "当满足地址里面设置的时间成功时, 并执行 赋值操作,");
  const ProcessRule added = *f.Rule(0);

  // Other values in the boxes, then the line brings the rule back.
  f.RadioButton7->SetChecked(true);
  f.CheckBox4->SetChecked(false);
  f.Edit4->SetText("9");
  Select(0);
  EXPECT_TRUE(f.RadioButton8->Checked());
  EXPECT_TRUE(f.RadioButton10->Checked());
  EXPECT_EQ(f.Edit11->Text(), "0100");
  EXPECT_EQ(f.Edit17->Text(), "002A");
  EXPECT_EQ(f.ComboBox4->ItemIndex(), 3);
  EXPECT_TRUE(f.CheckBox4->Checked());
  EXPECT_EQ(f.Edit3->Text(), "0030");
  EXPECT_EQ(f.Edit4->Text(), "abc");
  EXPECT_EQ(f.Edit9->Text(), "3");
  EXPECT_EQ(memcmp(&f.WorkingCondition(), &added.condition, sizeof added.condition), 0);
  // The shown assign values are the rule's; the number box was not shown.
  const tarn::RuleAssign& a = f.WorkingAssign();
  EXPECT_EQ(a.targetKind, 0);
  EXPECT_EQ(a.target, 0x30);
  EXPECT_EQ(a.textFlag, 1);
  EXPECT_EQ(a.length, 3);
  EXPECT_EQ(memcmp(a.text, added.assign.text, sizeof a.text), 0);
}

// Moving the focus into the list (Tab) picks no rule: what is being typed stays.
TEST_F(RuleBoardTest, FocusInTheListKeepsTheRuleBeingTyped) {
  TProtocolCon& f = *form_;
  f.Show();
  f.RadioButton11->SetChecked(true);
  f.Edit3->SetText("30");
  f.Edit4->SetText("abc");
  f.Button1Click(nullptr);
  ASSERT_EQ(Lines().size(), 1u);
  f.ListBox1->SetItemIndex(-1);
  f.Edit3->SetText("45");
  ASSERT_EQ(f.WorkingAssign().target, 0x45);
  f.Edit3->SetFocus();
  vcl::SimProcessEvents();
  f.ListBox1->SetFocus();
  vcl::SimProcessEvents();
  EXPECT_EQ(f.ListBox1->ItemIndex(), -1);
  EXPECT_EQ(f.WorkingAssign().target, 0x45);
  f.Hide();
}

TEST_F(RuleBoardTest, DeletingTheOnlyRuleEndsTheListAndNothingIsWritten) {
  TProtocolCon& f = *form_;
  f.Button2Click(nullptr);  // no list: nothing
  f.Button1Click(nullptr);
  f.Button2Click(nullptr);  // no line chosen: rule and line stay
  EXPECT_EQ(f.RuleCount(), 1);
  Select(0);
  f.Button2Click(nullptr);
  EXPECT_EQ(f.RuleList(), nullptr);
  EXPECT_TRUE(Lines().empty());
  TModalScript script;  // no folder is asked for
  f.Button5Click(nullptr);
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(script.Log().empty());
}

TEST_F(RuleBoardTest, LoadingAppendsTheFileRulesAndRefusesOtherNames) {
  TProtocolCon& f = *form_;
  f.Button1Click(nullptr);
  f.Button1Click(nullptr);
  std::vector<ProcessRule> file(3);
  for (ProcessRule& r : file) memset(&r, 0, sizeof r);
  file[0].condition.address = 1;
  file[1].condition.actionType = tarn::kRuleCommand;
  file[1].command.page = 9;
  file[2].condition.actionType = tarn::kRuleLogicMerge;
  const std::string folder = OutDir() + "load/";
  plat::CreateFolder(folder);
  ASSERT_EQ(tarn::WriteRuleFile(folder + "TarnProcess.bin", file), tarn::kRuleFileOk);
  LoadFrom(folder + "TarnProcess.bin");
  ASSERT_EQ(f.RuleCount(), 5);
  EXPECT_EQ(Lines().size(), 5u);
  EXPECT_EQ(Lines()[2], "0001等于 该值 0并执行 赋值操作,");
  EXPECT_EQ(f.Rule(3)->command.page, 9);
  EXPECT_EQ(Lines()[4], "0000等于 该值 0并执行 执行空指令操作");

  // A name that differs in case only is refused with the message; the list stays.
  ASSERT_TRUE(plat::CopyFile(folder + "TarnProcess.bin", folder + "tarnprocess.bin", false));
  std::string text, caption;
  {
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      d.FileName = folder + "tarnprocess.bin";
      return true;
    });
    script.Message([&](const TMessageRequest& m) {
      text = m.text;
      caption = m.caption;
      return int(mrOk);
    });
    f.Button6Click(nullptr);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(text, "请打开 TarnProcess.bin 文件！！");
  EXPECT_EQ(caption, "提醒");
  EXPECT_EQ(f.RuleCount(), 5);

  // A file cut inside its second rule gives the whole first rule only.
  std::vector<uint8_t> image;
  ASSERT_TRUE(plat::ReadFile(folder + "TarnProcess.bin", image));
  image.resize(64 + 464 + 100);
  const std::string cut = OutDir() + "cut/";
  plat::CreateFolder(cut);
  ASSERT_TRUE(plat::WriteFile(cut + "TarnProcess.bin", image));
  {
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      d.FileName = cut + "TarnProcess.bin";
      return true;
    });
    script.Message([&](const TMessageRequest& m) {
      text = m.text;
      return int(mrOk);
    });
    f.Button6Click(nullptr);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(f.RuleCount(), 6);
  EXPECT_EQ(text, "文件不完整：只读入了 1 条完整的规则。");
}

TEST_F(RuleBoardTest, AFailedWriteAndTheSizeLimitAreReported) {
  TProtocolCon& f = *form_;
  f.Button1Click(nullptr);
  const std::string folder = OutDir() + "unwritable/";
  ASSERT_TRUE(plat::CreateFolder(folder + "TarnProcess.bin"));  // a folder where the file goes
  auto writeInto = [&](const std::string& into) {
    std::string text;
    TModalScript script;
    script.Folder([into](TFolderDialog& d) {
      d.Directory = into;
      return true;
    });
    script.Message([&](const TMessageRequest& m) {
      text = m.text;
      return int(mrOk);
    });
    f.Button5Click(nullptr);
    EXPECT_TRUE(script.Done());
    return text;
  };
  EXPECT_EQ(writeInto(folder),
            "文件写入失败！\n" + folder + "TarnProcess.bin: " + std::strerror(EISDIR));

  // Rules past the 1 MiB of the file are refused whole, and the file there is kept.
  const std::string full = OutDir() + "full/";
  ASSERT_TRUE(plat::CreateFolder(full));
  ASSERT_TRUE(plat::WriteFile(full + "TarnProcess.bin", "old", 3));
  const size_t perRule = StoredBytes(*f.Rule(0)).size();
  const size_t wanted = (tarn::kRuleFileLimit - tarn::kRuleFileHeaderBytes) / perRule + 1;
  while (size_t(f.RuleCount()) < wanted) f.Button1Click(nullptr);
  EXPECT_EQ(writeInto(full), "规则太多：文件将超过 1 MiB（1048576 字节）的上限，未写入。");
  std::vector<uint8_t> kept;
  ASSERT_TRUE(plat::ReadFile(full + "TarnProcess.bin", kept));
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old");
}

// The user's path on the assign tab: the target typed first, then "数据寄存器" clicked. The
// target kind is chosen at start, so the click keeps the typed address; the list line names the
// condition only (address, operator, value), as the line format has it.
TEST_F(RuleBoardTest, ClickingTheChosenTargetKindKeepsTheTypedAddress) {
  TProtocolCon& f = *form_;
  f.Show();
  EXPECT_TRUE(f.RadioButton1->Checked());
  EXPECT_EQ(f.Edit3->Text(), "");  // every box starts empty
  f.Edit1->SetFocus();
  vcl::SimType(f.Edit1, "1200");
  f.Edit2->SetFocus();
  vcl::SimType(f.Edit2, "50");
  f.Edit3->SetFocus();
  vcl::SimType(f.Edit3, "1234");
  vcl::SimClick(f.RadioButton1);
  EXPECT_TRUE(f.RadioButton1->Checked());
  EXPECT_EQ(f.Edit3->Text(), "1234");
  EXPECT_EQ(f.WorkingAssign().targetKind, 0);
  EXPECT_EQ(f.WorkingAssign().target, 0x1234);
  vcl::SimClick(f.Button1);
  ASSERT_EQ(f.RuleCount(), 1);
  EXPECT_EQ(f.Rule(0)->assign.target, 0x1234);
  EXPECT_EQ(Lines(), std::vector<std::string>{"1200等于 该值 50并执行 赋值操作,"});
  // Choosing the other kind, and then the variable again, starts the box from "0".
  vcl::SimClick(f.RadioButton2);
  EXPECT_EQ(f.Edit3->Text(), "0");
  vcl::SimClick(f.RadioButton1);
  EXPECT_EQ(f.Edit3->Text(), "0");
  EXPECT_EQ(f.WorkingAssign().target, 0);
}

// A rule file image of `count` logic-merge rules (316 bytes each), the condition address
// numbering them.
std::vector<uint8_t> MergeRuleFile(uint32_t count) {
  std::vector<uint8_t> image(64 + size_t(count) * 316, 0);
  image[0] = uint8_t(count >> 24);
  image[1] = uint8_t(count >> 16);
  image[2] = uint8_t(count >> 8);
  image[3] = uint8_t(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* c = &image[64 + size_t(i) * 316];
    c[0] = uint8_t(i);
    c[1] = uint8_t(i >> 8);
    c[14] = 3;  // action type: logic merge
  }
  return image;
}

TEST_F(RuleBoardTest, AFileOverTheWritersLimitIsRefusedAndAFullOneLoadsWhole) {
  TProtocolCon& f = *form_;
  f.Button1Click(nullptr);
  // 33,180 rules: 10,484,944 bytes, ten times what the writer can make.
  const std::string big = OutDir() + "big/";
  plat::CreateFolder(big);
  const std::vector<uint8_t> tooLarge = MergeRuleFile(33180);
  ASSERT_EQ(tooLarge.size(), 10484944u);
  ASSERT_TRUE(plat::WriteFile(big + "TarnProcess.bin", tooLarge));
  std::vector<std::string> texts;
  {
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      d.FileName = big + "TarnProcess.bin";
      return true;
    });
    script.Message([&](const TMessageRequest& m) {
      texts.push_back(m.text);
      return int(mrOk);
    });
    f.Button6Click(nullptr);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(texts, std::vector<std::string>{"文件太大：规则文件不能超过 1 MiB（1048576 字节），未读入。"});
  EXPECT_EQ(f.RuleCount(), 1);
  EXPECT_EQ(Lines().size(), 1u);
  std::vector<ProcessRule> read;
  EXPECT_EQ(tarn::ReadRuleFile(big + "TarnProcess.bin", read), tarn::kRuleFileTooLarge);
  EXPECT_TRUE(read.empty());

  // 3318 rules fill 1,048,552 bytes: all of them load, after the rule already listed, and every
  // node of the list carries the new count.
  const std::string full = OutDir() + "fullread/";
  plat::CreateFolder(full);
  const std::vector<uint8_t> fits = MergeRuleFile(3318);
  ASSERT_LE(fits.size(), tarn::kRuleFileLimit);
  ASSERT_TRUE(plat::WriteFile(full + "TarnProcess.bin", fits));
  LoadFrom(full + "TarnProcess.bin");
  ASSERT_EQ(f.RuleCount(), 3319);
  ASSERT_EQ(Lines().size(), 3319u);
  EXPECT_EQ(Lines()[1], "0000等于 该值 0并执行 执行空指令操作");
  EXPECT_EQ(Lines()[3318], "0CF5等于 该值 0并执行 执行空指令操作");
  int nodes = 0;
  for (ListNode* n = f.RuleList(); n; n = n->next, ++nodes) ASSERT_EQ(n->count, 3319);
  EXPECT_EQ(nodes, 3319);
  EXPECT_EQ(f.Rule(3318)->condition.address, 3317u);

  // And the list writes back the same bytes after the first rule.
  const std::string again = OutDir() + "again/";
  plat::CreateFolder(again);
  f.ListBox1->SetItemIndex(0);
  f.Button2Click(nullptr);
  WriteInto(again);
  std::vector<uint8_t> written;
  ASSERT_TRUE(plat::ReadFile(again + "TarnProcess.bin", written));
  EXPECT_EQ(written, fits);
}

}  // namespace

namespace {

// The program beside this test starts without a display and ends cleanly when told to.
TEST(RuleBoardProgram, StartsOffscreenAndExitsCleanly) {
  const std::string program = plat::ProgramDir() + "ruleboard";
  if (!plat::FileExists(program)) GTEST_SKIP() << "ruleboard is not built";
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen TARN_QUIT_AFTER_MS=200 '" +
                              program + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace

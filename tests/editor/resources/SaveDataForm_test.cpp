// The data save dialog: settings and entries written to tarnsave.data and read back by the shared
// reader and by the dialog; the edits' limits and the header rows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/resources/SaveDataForm.h"
#include "shared/datafiles/SaveDataFile.h"
#include "tests/editor/resources/DataDialogFixture.h"

namespace {

// Each test gets a fresh dialog that has had its texts loaded and its show handler run by hand, so
// it starts with default settings and an empty list. Add and Load drive it through its own edits
// and button handlers, so the tests take the same path as a user.
class SaveDataTest : public testing::Test {
 protected:
  void SetUp() override {
    dialogtest::EnsureFormsAndTexts();
    form_ = std::make_unique<TSaveDataForm>(nullptr);
    form_->FormShow(form_.get());
  }
  // Fills the boxes and presses the add button. The two flags shape the listed type: both set give
  // "有符号型整型", flag3 alone gives "整型".
  void Add(const char* at, const char* count, TRadioButton* format, bool flag2 = false, bool flag3 = false,
           const char* intDigits = "0", const char* decDigits = "0") {
    TSaveDataForm& f = *form_;
    f.Edit1->SetText(at);
    f.Edit3Num->SetText(count);
    format->SetChecked(true);
    f.CheckBox2->SetChecked(flag2);
    f.CheckBox3->SetChecked(flag3);
    f.Edit7->SetText(intDigits);
    f.Edit8->SetText(decDigits);
    f.Button1Click(nullptr);
  }
  // The scripted open dialog hands back the path without a user, and Done() proves that the button
  // really asked for a file.
  void Load(const std::string& path, TSaveDataForm& f) {
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      d.FileName = path;
      return true;
    });
    f.Button4Click(nullptr);
    EXPECT_TRUE(script.Done());
  }
  std::unique_ptr<TSaveDataForm> form_;
};

TEST_F(SaveDataTest, SettingsAndEntriesAreWrittenAndReadBack) {
  dialogtest::OpenProject project("save-write");
  TSaveDataForm& f = *form_;
  EXPECT_EQ(f.Button3->Caption(), "生成配置");
  EXPECT_EQ(f.Memo1->Lines()->Strings(7), "12/2=6，即6个");
  f.RadioButton2->SetChecked(true);
  f.Edit5->SetText("15");
  f.RadioButton3->SetChecked(true);
  // Typed as hex without a prefix: "1A0" is stored as 0x1A0 and listed with four digits as 0x01A0.
  // The interval above is decimal, so "15" stays 15.
  f.Edit2->SetText("1A0");
  f.RadioButton9->SetChecked(true);
  f.Edit9->SetText("Log");
  f.RadioButton11->SetChecked(true);
  f.RadioButton13->SetChecked(true);
  f.RadioButton15->SetChecked(true);
  Add("100", "4", f.RadioButton5, true, true, "3", "2");
  Add("200", "2", f.RadioButton6, false, true);
  Add("300", "6", f.RadioButton7);
  // Two header rows, one for each trigger setting, always come before the entries. The addresses
  // appear here just as they were typed.
  EXPECT_EQ(f.ListBox1->Items()->ToVector(),
            (std::vector<std::string>{"文件保存方式为：受变量地址:0x01A0为真时保存。", "数据生成方式为：定时保存,每隔:15秒保存。",
                                      "数据保存: 地址 = 100, 个数: 4;数据类型为：十进制。有符号型整型整数3位，小数2位",
                                      "数据保存: 地址 = 200, 个数: 2;数据类型为：十六进制。整型",
                                      "数据保存: 地址 = 300, 个数: 6;数据类型为：字符串。"}));
  EXPECT_EQ(dialogtest::Messages([&] { f.Button3Click(nullptr); }), std::vector<std::string>{"保存数据生成文件已完成！ "});

  const std::vector<uint8_t> bytes = project.Bytes("Tarn_Res/tarnsave.data");
  // The settings take 102 bytes and each entry 128, so three entries make 102 + 384 = 486 bytes.
  ASSERT_EQ(bytes.size(), 102u + 3 * 128);
  tarn::SaveSettings s{};
  std::vector<tarn::MySaveData> read;
  ASSERT_TRUE(tarn::ParseSaveDataFile(bytes.data(), bytes.size(), s, read));
  EXPECT_EQ(s.fileTrigger, 1);
  EXPECT_EQ(s.fileTriggerValue, 0x1A0);
  EXPECT_EQ(s.sampleTrigger, 0);
  EXPECT_EQ(s.sampleTriggerValue, 15);
  EXPECT_EQ(s.nameSource, 1);
  EXPECT_STREQ(s.fileName, "Log");
  EXPECT_EQ(s.naming, 1);
  EXPECT_EQ(s.nameChange, 1);
  EXPECT_STREQ(s.fileType, "CSV");
  EXPECT_EQ(s.entryCount, 3);
  ASSERT_EQ(read.size(), 3u);
  // The entries must match the dialog's own records in all their bytes, so a field that is not
  // checked by name below is covered too.
  EXPECT_EQ(memcmp(read.data(), f.Entries().data(), 3 * sizeof(tarn::MySaveData)), 0);
  EXPECT_EQ(read[0].address, 0x100);
  EXPECT_EQ(read[0].count, 4);
  EXPECT_EQ(read[0].signedFlag, 1);
  EXPECT_EQ(read[0].intDigits, 3);
  EXPECT_EQ(read[0].decDigits, 2);
  EXPECT_EQ(read[1].format, tarn::kSaveHex);
  EXPECT_EQ(read[2].format, tarn::kSaveString);

  // A second dialog that was never shown, so its rows can come only from the file. The file holds
  // numbers and not the typed text, which is why address 100 is now listed as 0x0100.
  TSaveDataForm other(nullptr);
  Load(project.settings + "Tarn_Res/tarnsave.data", other);
  EXPECT_EQ(other.ListBox1->Items()->ToVector(),
            (std::vector<std::string>{"文件保存方式为：受变量地址:0x01A0为真时保存。", "数据生成方式为：定时保存,每隔:15秒保存。",
                                      "数据保存: 地址 = 0x0100, 个数: 4;数据类型为：十进制。有符号型整型整数3位，小数2位",
                                      "数据保存: 地址 = 0x0200, 个数: 2;数据类型为：十六进制。整型",
                                      "数据保存: 地址 = 0x0300, 个数: 6;数据类型为：字符串。"}));
  EXPECT_EQ(other.Settings().entryCount, 3);

  // Showing again starts over.
  f.FormShow(&f);
  // Even the header rows are gone, and they are not there again until a setting is chosen.
  EXPECT_EQ(f.ListBox1->Items()->Count(), 0);
  EXPECT_TRUE(f.Entries().empty());
  EXPECT_EQ(f.Settings().fileTrigger, 0);
  EXPECT_STREQ(f.Settings().fileName, "UserData");
  EXPECT_STREQ(f.Settings().fileType, "Bin");
}

TEST_F(SaveDataTest, OneEntryFileEmptyListAndDeleting) {
  dialogtest::OpenProject project("save-one");
  TSaveDataForm& f = *form_;
  // No entry: no file, and the user is told.
  const std::vector<std::string> none = dialogtest::Messages([&] { f.Button3Click(nullptr); });
  ASSERT_EQ(none.size(), 1u);
  // rfind with position 0 tests only the start of the message, so the rest of its text may change
  // freely.
  EXPECT_EQ(none[0].rfind("列表为空", 0), 0u) << none[0];
  EXPECT_FALSE(plat::FileExists(project.settings + "Tarn_Res/tarnsave.data"));

  f.RadioButton1->SetChecked(true);
  Add("10", "1", f.RadioButton5);
  dialogtest::Messages([&] { f.Button3Click(nullptr); });
  const std::vector<uint8_t> bytes = project.Bytes("Tarn_Res/tarnsave.data");
  ASSERT_EQ(bytes.size(), 230u);
  // Bytes 56 to 59 hold the size of the whole file with the highest byte first: 102 + 128 = 230 =
  // 0xE6.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 56, bytes.begin() + 60), (std::vector<uint8_t>{0, 0, 0, 0xE6}));

  Add("20", "1", f.RadioButton6);
  // Rows 0 and 1 are the headers and -1 means that no row is selected. Deleting must leave the
  // entries alone in all three cases.
  for (int row : {0, 1, -1}) {
    f.ListBox1->SetItemIndex(row);
    f.Button2Click(nullptr);
    EXPECT_EQ(f.Entries().size(), 2u) << row;
  }
  // List row 2 is entry 0, because the two header rows come first. A wrong offset would delete
  // address 0x20 in place of 0x10.
  f.ListBox1->SetItemIndex(2);
  f.Button2Click(nullptr);
  ASSERT_EQ(f.Entries().size(), 1u);
  EXPECT_EQ(f.Entries()[0].address, 0x20);
  EXPECT_EQ(f.Settings().entryCount, 1);
  // Two header rows and the one entry left.
  EXPECT_EQ(f.ListBox1->Items()->Count(), 3);
}

TEST_F(SaveDataTest, EditsKeepTheirLimits) {
  TSaveDataForm& f = *form_;
  // The edits correct their text as it is set. An empty address turns into "00", and a character
  // that is not a hex digit is dropped, so "1x2" becomes "12".
  f.Edit1->SetText("");
  EXPECT_EQ(f.Edit1->Text(), "00");
  f.Edit1->SetText("1x2");
  EXPECT_EQ(f.Edit1->Text(), "12");
  // A count of 0 also acts on the address box, which goes from "12" to "1".
  f.Edit3Num->SetText("0");
  EXPECT_EQ(f.Edit1->Text(), "1");
  f.Edit1->SetText("6F00");
  // This count is not accepted next to address 6F00: it falls to 0, and the address goes to "1" as
  // it did above.
  f.Edit3Num->SetText("256");
  EXPECT_EQ(f.Edit3Num->Text(), "0");
  EXPECT_EQ(f.Edit1->Text(), "1");
  f.Edit7->SetText("25");
  EXPECT_EQ(f.Edit7->Text(), "20");

  f.RadioButton16->SetChecked(true);
  // The number is held to 16 bits, both in the box and in the stored setting: 70000 becomes 65535.
  f.Edit10->SetText("70000");
  EXPECT_EQ(f.Edit10->Text(), "65535");
  EXPECT_EQ(f.Settings().fileTrigger, 2);
  EXPECT_EQ(f.Settings().fileTriggerValue, 65535);
  f.RadioButton4->SetChecked(true);
  f.Edit6->SetText("80000");
  EXPECT_EQ(f.Settings().fileTriggerValue, 65535);

  // A bad digit edit adds nothing; the header rows stay.
  f.Edit8->SetText("");
  {
    // The script stands ready to answer a message with OK. What counts is that the empty digit box
    // leaves the list with its two header rows and no entry.
    TModalScript script;
    script.Message([](const TMessageRequest&) { return mrOk; });
    Add("10", "1", f.RadioButton5, false, false, "0", "");
  }
  EXPECT_TRUE(f.Entries().empty());
  EXPECT_EQ(f.ListBox1->Items()->Count(), 2);
}

TEST_F(SaveDataTest, OpenedOnAProjectWithItsFileAnUntouchedListLeavesIt) {
  dialogtest::OpenProject project("save-untouched");
  {
    TSaveDataForm& f = *form_;
    // The first dialog gives the project a file with one entry, which the second dialog must not
    // destroy.
    Add("10", "2", f.RadioButton5);
    dialogtest::Messages([&] { f.Button3Click(nullptr); });
  }
  const std::vector<uint8_t> before = project.Bytes("Tarn_Res/tarnsave.data");
  // Without this check two empty results would compare equal at the end, and the test would prove
  // nothing.
  ASSERT_FALSE(before.empty());
  // Shown again, the dialog starts with an empty list.
  TSaveDataForm again(nullptr);
  again.FormShow(&again);
  const std::vector<std::string> shown = dialogtest::Messages([&] { again.Button3Click(nullptr); });
  ASSERT_EQ(shown.size(), 1u);
  // The message has to name the full path, so the user knows which file was left as it is.
  EXPECT_NE(shown[0].find(project.settings + "Tarn_Res/tarnsave.data"), std::string::npos);
  EXPECT_EQ(project.Bytes("Tarn_Res/tarnsave.data"), before);
}

}  // namespace

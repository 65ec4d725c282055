// The data initialisation dialog: entries added by kind, tarninit.data read back by the shared
// reader and by the dialog, and the memory image tarninit.bin.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/resources/DataInitPanel.h"
#include "shared/datafiles/InitDataFile.h"
#include "tests/editor/resources/DataDialogFixture.h"

namespace {

// Enters initial memory values through the dialog's edits and radio buttons, then checks the
// listed rows, Entries() and the files made from them. Button3Click writes the entries to
// tarninit.data, Button7Click lays them out in the image tarninit.bin, and Button4Click loads a
// data file back into the list. Addresses are typed in hexadecimal and count 16-bit words, while
// values, counts and steps are decimal. Rows and entries run in parallel, so the tests look at
// both after adding, deleting and loading.
class DataInitTest : public testing::Test {
 protected:
  void SetUp() override {
    dialogtest::EnsureFormsAndTexts();
    form_ = std::make_unique<TDataInitPanel>(nullptr);
    form_->FormShow(form_.get());
  }
  // One word: "A" and "300" put 300 at word 10.
  void AddSingle(const char* at, const char* value) {
    form_->Edit1->SetText(at);
    form_->RadioButton1->SetChecked(true);
    form_->Edit2->SetText(value);
    form_->Button1Click(nullptr);
  }
  // A run of consecutive words, each larger than the one before by the step: "64", "3", "5", "2"
  // gives words 100, 101 and 102 the values 5, 7 and 9.
  void AddRun(const char* at, const char* count, const char* first, const char* step) {
    form_->Edit1->SetText(at);
    form_->RadioButton2->SetChecked(true);
    form_->Edit4->SetText(count);
    form_->Edit6->SetText(first);
    form_->Edit5->SetText(step);
    form_->Button1Click(nullptr);
  }
  // The text is a list of two-digit hexadecimal bytes parted by spaces; "01 02 0A" becomes 1, 2,
  // 10.
  void AddBytes(const char* at, const char* text) {
    form_->Edit1->SetText(at);
    form_->RadioButton3->SetChecked(true);
    form_->Edit3->SetText(text);
    form_->Button1Click(nullptr);
  }
  void AddText(const char* at, const char* text) {
    form_->Edit1->SetText(at);
    form_->RadioButton4->SetChecked(true);
    form_->Memo1->SetText(text);
    form_->Button1Click(nullptr);
  }
  std::vector<std::string> Rows() { return form_->ListBox1->Items()->ToVector(); }
  std::unique_ptr<TDataInitPanel> form_;
};

TEST_F(DataInitTest, EntriesOfEveryKindAreWrittenAndReadBack) {
  dialogtest::OpenProject project("init-write");
  EXPECT_EQ(form_->Button1->Caption(), "添加数据");
  AddSingle("A", "300");
  AddRun("64", "3", "5", "2");
  AddBytes("10", "01 02 0A");
  AddText("20", "AB");
  // Rows of entries just added repeat the text as typed, so the address reads A. Rows loaded from
  // a file are formed from the numbers and read 0x000A, which is why the two lists in this test
  // differ.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"单数据初始化: 地址 = A,值 = 300",
                                              "多数据初始化: 地址 = 64, 个数: 3;初始值 = 5, 连续增量： 2",
                                              "固定数据初始化: 地址 = 10,值 = 01 02 0A",
                                              "字符串数据初始化: 地址 = 20,值 = AB"}));
  EXPECT_EQ(dialogtest::Messages([&] { form_->Button3Click(nullptr); }),
            std::vector<std::string>{"初始化数据生成文件已完成!"});

  const std::vector<uint8_t> bytes = project.Bytes("Tarn_Res/tarninit.data");
  // 70 bytes of head, 128 for each of the four entries, and the payloads of 3 and 2 bytes: 587 in
  // all.
  EXPECT_EQ(bytes.size(), 70u + 4 * 128 + 3 + 2);
  std::vector<tarn::MyDataInit> read;
  bool whole = false;
  ASSERT_TRUE(tarn::ParseInitDataFile(bytes.data(), bytes.size(), read, &whole));
  EXPECT_TRUE(whole);
  ASSERT_EQ(read.size(), 4u);
  const struct {
    int type, address, count, value, increment;
    std::vector<uint8_t> payload;
  } want[] = {{1, 10, 1, 300, 0, {}}, {2, 100, 3, 5, 2, {}}, {3, 16, 3, 0, 0, {1, 2, 10}}, {4, 32, 2, 0, 0, {'A', 'B'}}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(read[i].type, want[i].type) << i;
    EXPECT_EQ(read[i].address, want[i].address) << i;
    EXPECT_EQ(read[i].count, want[i].count) << i;
    EXPECT_EQ(read[i].value, want[i].value) << i;
    EXPECT_EQ(read[i].increment, want[i].increment) << i;
    EXPECT_EQ(read[i].payload, want[i].payload) << i;
  }

  TModalScript script;
  script.Open([&](TOpenDialog& d) {
    d.FileName = project.settings + "Tarn_Res/tarninit.data";
    return true;
  });
  // A second dialog starts with an empty list, so its rows can come from the file only.
  auto other = std::make_unique<TDataInitPanel>(nullptr);
  other->Button4Click(nullptr);
  EXPECT_EQ(other->ListBox1->Items()->ToVector(),
            (std::vector<std::string>{"单数据初始化: 地址 = 0x000A,值 = 300",
                                      "多数据初始化: 地址 = 0x0064, 个数: 3; 初始值 = 5, 连续增量： 2",
                                      "固定数据初始化: 地址 = 0x0010, 个数: 3,值 = 01, 02, 0A, ",
                                      "字符串数据初始化: 地址 = 0x0020,值 = AB"}));
  EXPECT_EQ(other->Entries().size(), 4u);
}

TEST_F(DataInitTest, OneSingleValueFileAndTheMemoryImage) {
  dialogtest::OpenProject project("init-image");
  AddSingle("A", "300");
  dialogtest::Messages([&] { form_->Button3Click(nullptr); });
  const std::vector<uint8_t> data = project.Bytes("Tarn_Res/tarninit.data");
  // The head of 70 bytes and one entry of 128; a single value has no payload.
  ASSERT_EQ(data.size(), 198u);
  // Built from a char pointer, the string ends at the first zero byte, so this also checks that a
  // zero follows the mark.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data())), "Tarn.Initial.Data.");
  // The number of entries sits at the end of the head, high byte first: 0, 1 is one entry. The
  // entry that follows starts with a number stored the other way round, low byte first.
  EXPECT_EQ(data[68], 0);
  EXPECT_EQ(data[69], 1);
  EXPECT_EQ(std::vector<uint8_t>(data.begin() + 70, data.begin() + 74), (std::vector<uint8_t>{1, 0, 0, 0}));

  // Saving did not empty the list, so the value at word 10 is part of the image as well.
  AddRun("64", "3", "5", "2");
  AddText("20", "AB");
  // 0x65 is word 101, the second of the run above; its 7 gives way to 1000.
  AddSingle("65", "1000");  // later entry wins
  AddBytes("FFFF", "11 22 33 44");  // runs past the end of the memory
  form_->Button7Click(nullptr);
  const std::vector<uint8_t> image = project.Bytes("Tarn_Res/tarninit.bin");
  // Has to stop the test on failure: the checks below index up to byte 2 * 0xFFFF + 1 = 131071.
  ASSERT_EQ(image.size(), kInitImageBytes);
  // The image stores words high byte first: 300 is 0x012C, so bytes 20 and 21 hold 01 and 2C.
  auto word = [&](int w) { return image[2 * w] << 8 | image[2 * w + 1]; };
  EXPECT_EQ(word(10), 300);
  EXPECT_EQ(word(100), 5);
  EXPECT_EQ(word(101), 1000);
  EXPECT_EQ(word(102), 9);
  // Word address 0x20 is byte 0x40, and text puts two characters into a word.
  EXPECT_EQ(image[0x40], 0x41);
  EXPECT_EQ(image[0x41], 0x42);
  // Only the first two of the four bytes fit into the last word. The others are cut off and not
  // wrapped round, which the zero in word 0 confirms.
  EXPECT_EQ(word(0xFFFF), 0x1122);
  EXPECT_EQ(word(0), 0);
}

TEST_F(DataInitTest, AnUntouchedListLeavesTheProjectsFilesAsTheyAre) {
  dialogtest::OpenProject project("init-empty");
  const std::string res = project.settings + "Tarn_Res/";
  // No files yet: nothing is made, and the user is told.
  for (TButton* button : {form_->Button3, form_->Button7}) {
    const std::vector<std::string> shown = dialogtest::Messages([&] { button->Click(); });
    ASSERT_EQ(shown.size(), 1u);
    // rfind with position 0 matches at the start only, so this asks whether the message begins
    // with the text.
    EXPECT_EQ(shown[0].rfind("列表为空", 0), 0u) << shown[0];
  }
  EXPECT_FALSE(plat::FileExists(res + "tarninit.data"));
  EXPECT_FALSE(plat::FileExists(res + "tarninit.bin"));

  ASSERT_TRUE(plat::CreateFolder(res));
  const std::vector<uint8_t> data = tarn::BuildInitDataFile({{tarn::kInitSingle, 10, 1, 300, 0, {}}});
  std::vector<uint8_t> image(kInitImageBytes, 0);
  // One byte that is not zero, the low half of word 10, so that an image built from an empty list
  // would differ from this one.
  image[21] = 44;
  ASSERT_TRUE(plat::WriteFile(res + "tarninit.data", data));
  ASSERT_TRUE(plat::WriteFile(res + "tarninit.bin", image));
  // A new dialog does not load the project's files by itself: its list is empty although both
  // files exist, and saving now would replace good data with nothing.
  TDataInitPanel shown(nullptr);
  shown.FormShow(&shown);
  const std::vector<std::string> messages = dialogtest::Messages(
      [&] {
        shown.Button3Click(nullptr);
        shown.Button7Click(nullptr);
      },
      2);
  ASSERT_EQ(messages.size(), 2u);
  // Each message names the file that was kept, with its full path.
  EXPECT_NE(messages[0].find(res + "tarninit.data"), std::string::npos);
  EXPECT_NE(messages[1].find(res + "tarninit.bin"), std::string::npos);
  EXPECT_EQ(project.Bytes("Tarn_Res/tarninit.data"), data);
  EXPECT_EQ(project.Bytes("Tarn_Res/tarninit.bin"), image);
}

TEST_F(DataInitTest, ALoadedRunLongerThanTheMemoryWrapsOnce) {
  dialogtest::OpenProject project("init-longrun");
  const std::string res = project.settings + "Tarn_Res/";
  ASSERT_TRUE(plat::CreateFolder(res));
  const std::string source = res + "long.data";
  // The count is the largest 32-bit signed number, far more than the memory holds. It goes in
  // through a file, past the dialog's edits.
  ASSERT_TRUE(plat::WriteFile(source, tarn::BuildInitDataFile({{tarn::kInitRun, 2, 0x7FFFFFFF, 7, 1, {}}})));
  TModalScript script;
  script.Open([&](TOpenDialog& d) {
    d.FileName = source;
    return true;
  });
  form_->Button4Click(nullptr);
  ASSERT_EQ(form_->Entries().size(), 1u);
  form_->Button7Click(nullptr);  // returns at once: the run is bounded by the 65536 words
  const std::vector<uint8_t> image = project.Bytes("Tarn_Res/tarninit.bin");
  ASSERT_EQ(image.size(), kInitImageBytes);
  auto word = [&](int w) { return image[2 * w] << 8 | image[2 * w + 1]; };
  EXPECT_EQ(word(2), 7);
  // Word w holds 7 + (w - 2), cut to 16 bits. The last word is 0xFFFD steps on, and 7 + 0xFFFD =
  // 0x10004 leaves 4. The run then goes on at word 0 and ends at word 1 with 7 + 0xFFFF, which
  // leaves 6. Unlike the byte entries, a run does wrap.
  EXPECT_EQ(word(0xFFFF), (7 + 0xFFFD) & 0xFFFF);
  EXPECT_EQ(word(1), (7 + 0xFFFF) & 0xFFFF);
}

TEST_F(DataInitTest, RefusedInput) {
  dialogtest::OpenProject project("init-refused");

  // Single digits are not taken as bytes, and the user is told so.
  EXPECT_EQ(dialogtest::Messages([&] { AddBytes("1", "1 2"); }), std::vector<std::string>{"输入数据格式不正确。"});
  // An entry with an empty edit is refused without a message, so no answer is queued for these
  // four calls.
  AddSingle("", "5");
  AddSingle("1", "");
  AddRun("1", "3", "", "1");
  AddText("1", "");
  EXPECT_TRUE(Rows().empty());
  {
    TModalScript script;
    // A value that is not a number is reported through a plain message request, not through the
    // editor's own box that Messages() answers.
    script.Message([](const TMessageRequest&) { return mrOk; });
    AddSingle("1", "12a");
    EXPECT_TRUE(script.Done());
  }
  EXPECT_TRUE(form_->Entries().empty());

  AddSingle("1", "1");
  AddSingle("2", "2");
  form_->ListBox1->SetItemIndex(0);
  form_->Button2Click(nullptr);
  // Row and entry must go together. The second entry moves up to index 0; a row deleted alone
  // would leave the list and the saved data out of step.
  ASSERT_EQ(form_->Entries().size(), 1u);
  EXPECT_EQ(form_->Entries()[0].address, 2);
  EXPECT_EQ(Rows(), std::vector<std::string>{"单数据初始化: 地址 = 2,值 = 2"});

  // A file of another kind clears the list and loads nothing.
  plat::WriteFile(project.settings + "other.data", "Tarn.Other", 10);
  TModalScript script;
  script.Open([&](TOpenDialog& d) {
    d.FileName = project.settings + "other.data";
    return true;
  });
  form_->Button4Click(nullptr);
  EXPECT_TRUE(form_->Entries().empty());
  EXPECT_TRUE(Rows().empty());
}

}  // namespace

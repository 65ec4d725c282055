// The data transfer dialog: rows added, tarntrans.data read back by the shared reader and by the
// dialog, edits that refuse what they do not hold, files of another kind refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/resources/DataTransfer.h"
#include "shared/datafiles/TransDataFile.h"
#include "tests/editor/resources/DataDialogFixture.h"

namespace {

// Adds address and length pairs through the dialog and follows them into tarntrans.data and back.
// Button1Click adds a pair, Button3Click deletes the selected one, Button4Click writes the table
// and Button2Click replaces it with a file's contents. Addresses are hexadecimal and lengths
// decimal. The list rows and Entries() have to stay in step through all of this, also when a file
// is refused.
class DataTransferTest : public testing::Test {
 protected:
  void SetUp() override {
    dialogtest::EnsureFormsAndTexts();
    form_ = std::make_unique<TDataTransfer>(nullptr);
    form_->FormShow(form_.get());
  }
  void Add(const char* at, const char* length) {
    form_->Edit1->SetText(at);
    form_->Edit2->SetText(length);
    form_->Button1Click(nullptr);
  }
  // Loads a file into f and returns each box shown as "caption:text". The answers must be queued
  // before the click and in the order they are needed: first the open dialog, then as many boxes
  // as the caller expects.
  std::vector<std::string> Load(const std::string& path, TDataTransfer& f, int messages = 0) {
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      d.FileName = path;
      return true;
    });
    std::vector<std::string> shown;
    for (int i = 0; i < messages; ++i)
      script.Form([&](TForm& box) {
        shown.push_back(box.Caption() + ":" + dynamic_cast<TVApplication&>(box).Label1->Caption());
        box.SetModalResult(mrOk);
      });
    f.Button2Click(nullptr);
    EXPECT_TRUE(script.Done());
    return shown;
  }
  std::unique_ptr<TDataTransfer> form_;
};

TEST_F(DataTransferTest, TableIsWrittenAndReadBack) {
  dialogtest::OpenProject project("trans-write");
  EXPECT_EQ(form_->Button4->Caption(), "生成文件数据");
  Add("1000", "120");
  Add("1A", "5");
  Add("FFFF", "1");
  EXPECT_EQ(form_->ListBox1->Items()->Strings(1), "Data transfer address:0x1A,Data transfer length is 5");
  EXPECT_EQ(dialogtest::Messages([&] { form_->Button4Click(nullptr); }),
            std::vector<std::string>{"总传数据生成文件已完成!"});
  const std::vector<uint8_t> bytes = project.Bytes("Tarn_Res/tarntrans.data");
  // The mark VM, the count 3, then four bytes for each entry, numbers high byte first: address
  // 0x1000 is 10 00 and length 120 is 00 78.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{'V', 'M', 0, 3, 0x10, 0x00, 0x00, 0x78, 0x00, 0x1A, 0x00, 0x05, 0xFF, 0xFF, 0x00, 0x01}));
  std::vector<tarn::CDataTrans> read;
  ASSERT_TRUE(tarn::ParseTransDataFile(bytes.data(), bytes.size(), read));
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[1].address, 0x1A);
  EXPECT_EQ(read[1].length, 5);

  TDataTransfer other(nullptr);
  Load(project.settings + "Tarn_Res/tarntrans.data", other);
  // Loaded addresses are padded to four digits, so 0x1A as added is listed here as 0x001A.
  EXPECT_EQ(other.ListBox1->Items()->ToVector(),
            (std::vector<std::string>{"Data transfer address:0x1000,Data transfer length is 120",
                                      "Data transfer address:0x001A,Data transfer length is 5",
                                      "Data transfer address:0xFFFF,Data transfer length is 1"}));
  EXPECT_EQ(other.Entries().size(), 3u);

  form_->ListBox1->SetItemIndex(0);
  form_->Button3Click(nullptr);
  ASSERT_EQ(form_->Entries().size(), 2u);
  // The second entry has moved up, which shows that the entry went along with its row.
  EXPECT_EQ(form_->Entries()[0].address, 0x1A);
  EXPECT_EQ(form_->ListBox1->Items()->Count(), 2);
}

TEST_F(DataTransferTest, EditsAndRefusedFiles) {
  const struct {
    TEdit* edit;
    const char* typed;
    const char* shown;
  } edits[] = {{form_->Edit1, "12345", "1234"}, {form_->Edit1, "1g2", "12"}, {form_->Edit2, "200", "120"},
               {form_->Edit2, "12x", "12"},     {form_->Edit2, "", ""}};
  for (const auto& e : edits) {
    e.edit->SetText(e.typed);
    EXPECT_EQ(e.edit->Text(), e.shown) << e.typed;
  }
  Add("", "3");
  Add("10", "");
  EXPECT_TRUE(form_->Entries().empty());

  dialogtest::OpenProject project("trans-refuse");
  form_->Button4Click(nullptr);  // empty table: no file
  EXPECT_FALSE(plat::FileExists(project.settings + "Tarn_Res/tarntrans.data"));

  // Puts an entry into the table, so that the first refused file can be seen to clear it.
  Add("10", "3");
  // Each head has one of the two letters right, so both must be compared. The rest is a
  // well-formed table of one entry.
  for (const char* head : {"VX", "XM"}) {
    const std::string path = project.settings + head;
    // The length 6 is given because the literal starts with a zero byte, where a plain C string
    // would end.
    const std::string bytes = std::string(head) + std::string("\0\1\0\1\0\1", 6);
    plat::WriteFile(path, bytes.data(), bytes.size());
    EXPECT_EQ(Load(path, *form_, 1), std::vector<std::string>{"Warring:File is Not Match!"}) << head;
    EXPECT_TRUE(form_->Entries().empty());
    EXPECT_EQ(form_->ListBox1->Items()->Count(), 0);
  }
  // A file shorter than its count keeps the whole entries present.
  const std::string path = project.settings + "short.data";
  // The count says 5, but after the pair 1, 2 only half an entry follows; that half is dropped.
  const uint8_t shortFile[] = {'V', 'M', 0, 5, 0, 1, 0, 2, 0, 3};
  plat::WriteFile(path, shortFile, sizeof shortFile);
  Load(path, *form_);
  ASSERT_EQ(form_->Entries().size(), 1u);
  EXPECT_EQ(form_->Entries()[0].length, 2);
}

}  // namespace

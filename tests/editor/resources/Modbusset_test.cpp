// The Modbus table dialog: jobs added through the entry widgets, tarnmodbus.data read back by the
// shared reader and by the dialog, the grid kept in step, and the protocol tick box.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/resources/Modbusset.h"
#include "shared/datafiles/ModbusTableFile.h"
#include "tests/editor/resources/DataDialogFixture.h"

namespace {

// Enters Modbus jobs through the dialog's own widgets and compares three views of them: the table
// in memory, the grid and the data file. Table index i is shown in grid row i + 1, because row 0
// holds the headings. Saving, closing and showing the dialog again must bring back the same
// records. The tests open a project before showing the form, since the file and the protocol
// setting are found through it.
class ModbusTableTest : public testing::Test {
 protected:
  void SetUp() override {
    dialogtest::EnsureFormsAndTexts();
    form_ = std::make_unique<TModbusset>(nullptr);
  }
  // Enters one job as a user would. The storage and Modbus addresses are read as hex, while length
  // and refresh time are decimal.
  void Add(const char* station, const char* page, int op, int command, const char* storage, const char* modbus,
           const char* length, const char* refresh, int validity) {
    TModbusset& f = *form_;
    f.Edit1->SetText(station);
    f.Edit2->SetText(page);
    f.ComboBox1->SetItemIndex(op);
    // Lets the dialog react to the operation before a command is chosen. Operation 0 takes its
    // command from ComboBox3, operation 1 from ComboBox2.
    f.ComboBox1Change(nullptr);
    (op ? f.ComboBox2 : f.ComboBox3)->SetItemIndex(command);
    f.Edit3->SetText(storage);
    f.Edit6->SetText(modbus);
    f.Edit4->SetText(length);
    f.Edit5->SetText(refresh);
    f.ComboBox4->SetItemIndex(validity);
    f.Button1Click(nullptr);
  }
  std::vector<std::string> Row(int r) {
    std::vector<std::string> cells;
    for (int c = 0; c < 10; ++c) cells.push_back(form_->StringGrid1->Cells(c, r));
    return cells;
  }
  // Starts at row 1 to skip the headings, so the result holds the job numbers and shows how many
  // rows there are.
  std::vector<std::string> Column0() {
    std::vector<std::string> cells;
    for (int r = 1; r < form_->StringGrid1->RowCount(); ++r) cells.push_back(form_->StringGrid1->Cells(0, r));
    return cells;
  }
  std::unique_ptr<TModbusset> form_;
};

TEST_F(ModbusTableTest, JobsAreWrittenAndLoadedOnShow) {
  dialogtest::OpenProject project("modbus-write");
  TModbusset& f = *form_;
  f.FormShow(&f);
  EXPECT_EQ(f.Button4->Caption(), "生成数据");
  EXPECT_EQ(f.ComboBox3->Items()->Strings(2), "读保存寄存器数据(0x3)");
  EXPECT_EQ(Row(0), (std::vector<std::string>{"序号", "站号", "页号", "操作", "命令", "存储地址", "Mod地址", "数据长度",
                                              "刷新时间", "读取模式"}));
  Add("1", "2", 0, 2, "1a2b", "10", "8", "70000", 1);
  // 70000 is above the 16-bit limit, so it is cut to 65535 and the edit shows the corrected value.
  EXPECT_EQ(f.Edit5->Text(), "65535");
  Add("12", "0", 1, 3, "20", "FFFF", "4", "5", 1);
  EXPECT_FALSE(f.ComboBox4->Enabled());
  Add("3", "1", 0, 5, "0", "0", "1", "0", 0);
  // The command column shows the function code, not the list index: index 2 of the read list gives
  // 3. Modbus address "10" is hex and is shown padded as 0x0010.
  EXPECT_EQ(Row(1), (std::vector<std::string>{"1", "1", "2", "0", "3", "0x1A2B", "0x0010", "8", "65535", "1"}));
  EXPECT_EQ(Row(2), (std::vector<std::string>{"2", "12", "0", "1", "16", "0x0020", "0xFFFF", "4", "5", "1"}));
  f.Button4Click(nullptr);

  const std::vector<uint8_t> bytes = project.Bytes("Tarn_Res/tarnmodbus.data");
  // 36 bytes of header and three records of 24 bytes make 108.
  ASSERT_EQ(bytes.size(), 36u + 3 * 24);
  std::vector<tarn::ModbusPollRecord> read;
  ASSERT_TRUE(tarn::ParseModbusTableFile(bytes.data(), bytes.size(), tarn::ModbusCount::kStored, read));
  ASSERT_EQ(read.size(), 3u);
  // Compares raw bytes, so any difference in record layout between dialog and shared reader would
  // show. The loop below then checks the fields by value.
  EXPECT_EQ(memcmp(read.data(), f.Table().data(), 3 * sizeof(tarn::ModbusPollRecord)), 0);
  const struct {
    int station, page, op, code, storage, modbus, length, refresh, validity;
  } want[] = {{1, 2, 0, 3, 0x1A2B, 0x10, 8, 65535, 1}, {12, 0, 1, 0x10, 0x20, 0xFFFF, 4, 5, 1}, {3, 1, 0, 0x11, 0, 0, 1, 0, 0}};
  for (size_t i = 0; i < 3; ++i) {
    const tarn::ModbusPollRecord& r = read[i];
    EXPECT_EQ(std::vector<int>({r.station, r.page, r.operation, r.functionCode, r.storageAddress, r.modbusAddress,
                                r.dataLength, r.refreshTime, r.pageValidity}),
              std::vector<int>({want[i].station, want[i].page, want[i].op, want[i].code, want[i].storage,
                                want[i].modbus, want[i].length, want[i].refresh, want[i].validity}))
        << i;
  }

  // Closing drops the table; showing loads the file again; adding continues the numbering.
  f.FormClose(&f);
  EXPECT_TRUE(f.Table().empty());
  f.FormShow(&f);
  ASSERT_EQ(f.Table().size(), 3u);
  Add("4", "0", 0, 0, "1", "1", "1", "1", 0);
  EXPECT_EQ(Column0(), (std::vector<std::string>{"1", "2", "3", "4"}));

  // Deleting the second row moves the rows below up and renumbers.
  f.StringGrid1->SetRow(2);
  f.Button3Click(nullptr);
  ASSERT_EQ(f.Table().size(), 3u);
  EXPECT_EQ(f.Table()[1].station, 3);
  EXPECT_EQ(Column0(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Row(2)[1], "3");
  f.StringGrid1->SetRow(0);  // the header row
  f.Button3Click(nullptr);
  EXPECT_EQ(f.Table().size(), 3u);
}

TEST_F(ModbusTableTest, FilesAndRefusals) {
  dialogtest::OpenProject project("modbus-files");
  TModbusset& f = *form_;
  f.FormShow(&f);
  const std::string path = project.settings + "Tarn_Res/tarnmodbus.data";
  plat::CreateFolder(project.settings + "Tarn_Res");
  // Written after FormShow, so the table is still empty. The four bytes would be lost if saving
  // wrote a file without jobs.
  plat::WriteFile(path, "keep", 4);
  f.Button4Click(nullptr);  // empty table: the file stays
  EXPECT_EQ(project.Bytes("Tarn_Res/tarnmodbus.data"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));

  // A count of 200 with 200 records, then a count above the records present.
  std::vector<tarn::ModbusPollRecord> many(200);
  for (size_t i = 0; i < many.size(); ++i) many[i].station = int16_t(i);
  std::vector<uint8_t> bytes = tarn::BuildModbusTableFile(many);
  // The count sits at offset 32, low byte first. 200 is C8, which would turn negative if read as a
  // signed byte.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 32, bytes.begin() + 36), (std::vector<uint8_t>{0xC8, 0, 0, 0}));
  // The second size keeps the count of 200 but cuts the file to 214 bytes. (214 - 36) / 24 gives 7
  // whole records, and the 10 bytes left over are ignored.
  for (size_t keep : {bytes.size(), size_t(36 + 24 * 7 + 10)}) {
    plat::WriteFile(path, bytes.data(), keep);
    f.FormShow(&f);
    const size_t n = (keep - 36) / 24;
    ASSERT_EQ(f.Table().size(), n);
    EXPECT_EQ(f.StringGrid1->RowCount(), int(n) + 1);
    // The station equals the index, so the last one proves that records were read in order: 199
    // for the full file, 6 for the cut one.
    EXPECT_EQ(f.Table()[n - 1].station, int16_t(n - 1));
  }

  // Another file name is refused and keeps the table; another header loads nothing.
  {
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      d.FileName = project.settings + "other.data";
      return true;
    });
    std::string text;
    script.Form([&](TForm& box) {
      // The cast is to a reference, so a box of another form class throws instead of passing
      // unnoticed.
      text = box.Caption() + ":" + dynamic_cast<TVApplication&>(box).Label1->Caption();
      box.SetModalResult(mrOk);
    });
    f.Button2Click(nullptr);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(text, "错误提醒:请打开tarnmodbus.data文件");
    // The seven records are those of the cut file loaded last in the loop above.
    EXPECT_EQ(f.Table().size(), 7u);
  }
  plat::CreateFolder(project.settings + "x");
  // The name is right this time, but 20 bytes are shorter than the 36-byte header. Unlike a
  // refused name, this load empties the table.
  plat::WriteFile(project.settings + "x/tarnmodbus.data", "TARN MODBUS SETTINGS", 20);
  {
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      d.FileName = project.settings + "x/tarnmodbus.data";
      return true;
    });
    f.Button2Click(nullptr);
  }
  EXPECT_TRUE(f.Table().empty());
  EXPECT_EQ(f.StringGrid1->RowCount(), 1);

  // An empty field adds nothing.
  {
    TModalScript script;
    script.Message([](const TMessageRequest&) { return mrOk; });
    // The station is blank while the other fields are filled. The message it raises needs the
    // scripted answer.
    Add("", "0", 0, 0, "0", "0", "1", "0", 0);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_TRUE(f.Table().empty());
}

TEST_F(ModbusTableTest, TickBoxWritesTheProtocolOnlyWhenClicked) {
  dialogtest::OpenProject project("modbus-protocol");
  TModbusset& f = *form_;
  // 2 is neither of the values the box writes, so a write caused by showing, closing or refreshing
  // would be noticed. It also reads as unticked, since 1 is the value that ticks the box.
  project.root.record.protocol = 2;
  f.FormShow(&f);
  f.FormClose(&f);
  f.UpdateCheckBox();
  EXPECT_EQ(project.root.record.protocol, 2u);
  EXPECT_FALSE(f.CheckBox1->Checked());
  f.CheckBox1->SetChecked(true);
  EXPECT_EQ(project.root.record.protocol, 1u);
  f.CheckBox1->SetChecked(false);
  EXPECT_EQ(project.root.record.protocol, 0u);
  // Set in the project behind the dialog's back, so the tick can come from nowhere but
  // UpdateCheckBox reading the record.
  project.root.record.protocol = 1;
  f.UpdateCheckBox();
  EXPECT_TRUE(f.CheckBox1->Checked());
}

}  // namespace

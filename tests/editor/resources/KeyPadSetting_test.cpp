// The key code picker: the 56 keys and their codes, the custom list with its edits and moves,
// OK and cancel, and CustomInstruction.ini read and written with keys of a longer list left.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/context/EditorPaths.h"
#include "editor/resources/KeyPadSetting.h"
#include "platform/fs/IniFile.h"
#include "platform/vcl/Sim.h"
#include "tests/editor/resources/DataDialogFixture.h"

namespace {

// Drives a real key code picker through its buttons and edits, then checks the returned code, the
// visible rows and the ini file. The setup builds a fresh form after the shared forms and texts
// are ready, so rows left by one test can't reach the next. The rows themselves live in ListView1,
// with the code as caption and the description as first subitem. The language flag and the current
// directory live outside the form, so tests that change them put them back.
class KeyPadSettingTest : public testing::Test {
 protected:
  void SetUp() override {
    dialogtest::EnsureFormsAndTexts();
    form_ = std::make_unique<TKeyPadSetting>(nullptr);
  }
  // Fills the two edits and calls the add handler directly. SetText bypasses the key filter, which
  // is how a code such as "XY" can get into the list.
  void Add(const char* code, const char* description) {
    form_->Edit2->SetText(code);
    form_->Edit3->SetText(description);
    form_->Button59Click(nullptr);
  }
  // Joins each row as "code|description", so one comparison covers content, order and row count.
  // It takes the form as a parameter because several tests read back through a second picker.
  std::vector<std::string> Rows(const TKeyPadSetting& f) const {
    std::vector<std::string> rows;
    for (int i = 0; i < f.ListView1->Count(); ++i)
      rows.push_back(f.ListView1->Item(i)->Caption() + "|" + f.ListView1->Item(i)->SubItem(0));
    return rows;
  }
  std::unique_ptr<TKeyPadSetting> form_;
};

TEST_F(KeyPadSettingTest, EveryKeyHandsBackItsCode) {
  // Name, caption and code of each key, row by row.
  const char* const kTable =
      "Button4 ` 7E60 Button1 1 2131 Button5 2 4032 Button6 3 2333 Button7 4 2434 Button8 5 2535 "
      "Button9 6 5E36 Button10 7 2637 Button12 8 2A38 Button11 9 2839 Button13 0 2930 Button15 - 5F2D "
      "Button16 = 2B3D Button17 a 4161 Button18 b 4262 Button20 c 4363 Button19 d 4464 Button21 e 4565 "
      "Button22 f 4666 Button23 g 4767 Button24 h 4868 Button25 i 4969 Button26 j 4A6A Button28 k 4B6B "
      "Button27 l 4C6C Button29 m 4D6D Button30 n 4E6E Button31 o 4F6F Button32 p 5070 Button33 q 5171 "
      "Button34 r 5272 Button36 s 5373 Button35 t 5474 Button37 u 5575 Button38 v 5676 Button39 w 5777 "
      "Button40 x 5878 Button41 y 5979 Button42 z 5A7A Button44 [ 7B5B Button43 ] 7D5D Button45 \\ 7C5C "
      "Button46 ; 3A3B Button47 ' 2227 Button48 , 3C2C Button49 . 3E2E Button14 / 3F2F Button50 space 2020 "
      "Button51 enter 0D0D Button52 Cancel 00F0 Button53 Return 00F1 Button54 CapsLock 00F4 "
      "Button55 Delete 00F3 Button56 Left 00F7 Button57 Right 00F8 Button58 Backspace 00F2";
  // Fields are split on white space, so no caption in the table may contain a space. The blank key
  // is therefore listed by its caption, the word "space".
  std::istringstream in(kTable);
  std::string name, caption, hex;
  int count = 0;
  while (in >> name >> caption >> hex) {
    ++count;
    auto* key = form_->Find<TButton>(name);
    ASSERT_NE(key, nullptr) << name;
    EXPECT_EQ(key->Caption(), caption) << name;
    // A value that no key returns, so a click that sets nothing can't pass on the code left by the
    // previous key.
    form_->KeyCode = -1;
    TModalScript script;
    // The script is queued before ShowModal, which blocks until the dialog closes. The click both
    // picks the code and ends the modal loop.
    script.Form([&](TForm&) { vcl::SimClick(key); });
    form_->ShowModal();
    EXPECT_TRUE(script.Done()) << name;
    // The hex text is parsed in base 16, so "4161" must come back as 0x4161, which is 16737.
    EXPECT_EQ(form_->KeyCode, std::stoi(hex, nullptr, 16)) << name;
  }
  EXPECT_EQ(count, 56);
  EXPECT_EQ(form_->KeyButtons.size(), 56u);

  // Cancel hands back the code of the last pick.
  TModalScript script;
  // Depends on the loop above: Button58 is the last row of the table, so its 00F2 is the code that
  // must survive the cancel.
  script.Form([&](TForm&) { vcl::SimClick(form_->Button2); });
  form_->ShowModal();
  EXPECT_EQ(form_->KeyCode, 0x00F2);
  EXPECT_EQ(TKeyPadSetting(nullptr).KeyCode, 0) << "a new picker starts at 0";
}

TEST_F(KeyPadSettingTest, CustomListEditsAndOk) {
  EXPECT_EQ(form_->Edit2->Text(), "0000");
  EXPECT_EQ(form_->ListView1->ColumnCaption(0), "命令");
  EXPECT_EQ(form_->ListView1->ColumnCaption(1), "描述");
  // The edit starts with "0000" and is emptied first, so what remains after typing is exactly what
  // the filter let through. Of "g- 1fz" that is "1f".
  form_->Edit2->SetText("");
  vcl::SimType(form_->Edit2, "g- 1fz");
  EXPECT_EQ(form_->Edit2->Text(), "1f");

  Add("1f", "first");
  Add("A0", "second");
  Add("XY", "not hex");
  Add("A0", "second again");  // duplicates are allowed
  form_->ListView1->SetItemIndex(0);
  form_->Button61Click(nullptr);  // the first cannot move up
  EXPECT_EQ(form_->ListView1->ItemIndex(), 0);
  // The rows are now 1f, A0, XY, A0. Moving row 3 down changes nothing, then moving it up swaps it
  // with XY, and the selection follows the row to index 2.
  form_->ListView1->SetItemIndex(3);
  form_->Button62Click(nullptr);  // nor the last down
  form_->Button61Click(nullptr);
  EXPECT_EQ(form_->ListView1->ItemIndex(), 2);
  EXPECT_EQ(Rows(*form_), (std::vector<std::string>{"1f|first", "A0|second", "A0|second again", "XY|not hex"}));
  // Moving the first row down gives A0, 1f, A0, XY. The checks on OK below rely on this order: XY
  // at index 3 and 1f at index 1.
  form_->ListView1->SetItemIndex(0);
  form_->Button62Click(nullptr);
  EXPECT_EQ(Rows(*form_)[1], "1f|first");
  EXPECT_EQ(form_->ListView1->ItemIndex(), 1);

  // OK takes the selected code; a caption that is no hex number leaves the code.
  form_->KeyCode = 5;
  {
    TModalScript script;
    script.Form([&](TForm& box) { box.SetModalResult(mrOk); });
    // With no selection the handler opens a form, not a system message, so the script answers with
    // Form and closes it through its modal result.
    form_->ListView1->SetItemIndex(-1);
    form_->Button60Click(nullptr);
    EXPECT_TRUE(script.Done()) << "the select-first message";
  }
  form_->ListView1->SetItemIndex(3);
  {
    TModalScript script;
    std::string shown;
    script.Message([&](const TMessageRequest& m) {
      shown = m.text;
      return mrOk;
    });
    form_->Button60Click(nullptr);
    // The text shows that the caption gets a "0x" prefix before it is converted, so codes are
    // stored in the list without one.
    EXPECT_EQ(shown, "'0xXY' is not a valid integer value.");
  }
  EXPECT_EQ(form_->KeyCode, 5);
  form_->ListView1->SetItemIndex(1);
  form_->Button60Click(nullptr);
  EXPECT_EQ(form_->KeyCode, 0x1F);

  // Deleting takes the selected row, leaving three of four. Button64 then empties the list without
  // needing a selection.
  form_->ListView1->SetItemIndex(1);
  form_->Button63Click(nullptr);
  EXPECT_EQ(form_->ListView1->Count(), 3);
  form_->Button64Click(nullptr);
  EXPECT_EQ(form_->ListView1->Count(), 0);

  // The flag belongs to the shared main form, and the picker picks up its texts in FormShow, so
  // each change is followed by a call to it. The flag ends at 0 again for the tests that follow.
  MainForm->SetLanguageFlag(1);
  form_->FormShow(nullptr);
  EXPECT_EQ(form_->Caption(), "Code Instruction Settings");
  EXPECT_EQ(form_->Label1->Caption(), " Function code key");
  EXPECT_EQ(form_->Button59->Caption(), "Add to");
  MainForm->SetLanguageFlag(0);
  form_->FormShow(nullptr);
  EXPECT_EQ(form_->Button60->Caption(), "OK(提交)");
}

TEST_F(KeyPadSettingTest, IniFileRoundTripKeepsStaleKeys) {
  const std::string path = EditorPaths().currentDirectory + "CustomInstruction.ini";
  // The save keeps keys it doesn't overwrite, so a file left by an earlier run would disturb the
  // checks on stale keys.
  plat::DeleteFile(path);
  // Gives codes F0 to F4 with descriptions "five 0" to "five 4". Once saved, row 4 sits under the
  // keys "04" and "14".
  for (int i = 0; i < 5; ++i) Add(("F" + std::to_string(i)).c_str(), ("five " + std::to_string(i)).c_str());
  {
    TModalScript script;
    std::string shown;
    script.Message([&](const TMessageRequest& m) {
      shown = m.text;
      return mrOk;
    });
    form_->Button65Click(nullptr);
    EXPECT_EQ(shown, "保存成功!");
  }
  // Clears the list on the form, not the file. The next save writes two rows over a file that
  // holds five.
  form_->Button64Click(nullptr);
  Add("0d0d", "回车");
  Add("00F7", "left");
  {
    TModalScript script;
    script.Message([](const TMessageRequest&) { return mrOk; });
    form_->Button65Click(nullptr);
    EXPECT_TRUE(script.Done());
  }

  const TIniFile ini(path);
  // "aa" holds the row count. A key is "0" or "1" followed by the row index: "01" is the code of
  // row 1 and "10" the description of row 0.
  EXPECT_EQ(ini.ReadInteger("DataBase", "aa", -1), 2);
  EXPECT_EQ(ini.ReadString("DataBase", "01", ""), "00F7");
  EXPECT_EQ(ini.ReadString("DataBase", "10", ""), "回车");
  // Rows 2 to 4 stay in the file after the shorter save. They don't come back on reading, because
  // the count of 2 stops before them.
  for (const char* stale : {"02", "03", "04", "12", "13", "14"}) EXPECT_TRUE(ini.ValueExists("DataBase", stale)) << stale;
  EXPECT_EQ(ini.ReadString("DataBase", "14", ""), "five 4");

  TKeyPadSetting reread(nullptr);
  reread.ReadCustomList(path);
  EXPECT_EQ(Rows(reread), (std::vector<std::string>{"0d0d|回车", "00F7|left"}));

  // A count beyond the keys present: the missing keys read as a blank.
  const std::string partial = EditorPaths().currentDirectory + "partial.ini";
  // The text is 27 bytes long and 26 are written, so the final newline is dropped and "10=A" must
  // be read as an unterminated last line.
  ASSERT_TRUE(plat::WriteFile(partial, std::string("[DataBase]\naa=2\n00=41\n10=A\n").data(), 26));
  TKeyPadSetting other(nullptr);
  other.ReadCustomList(partial);
  EXPECT_EQ(Rows(other), (std::vector<std::string>{"41|A", " | "}));
  TKeyPadSetting none(nullptr);
  none.ReadCustomList(EditorPaths().currentDirectory + "missing.ini");
  EXPECT_EQ(none.ListView1->Count(), 0);
}

TEST_F(KeyPadSettingTest, LargeListsAreReadAndSavedWhole) {
  // 65536 instructions written out by hand; read at start-up, saved, read back.
  const std::string path = EditorPaths().currentDirectory + "large.ini";
  const int n = 65536;
  std::string text = "; kept\r\n[Other]\r\nx=1\r\n[DataBase]\r\naa=65536\r\n";
  // Four digits are enough for the highest index, as 65535 is FFFF. The mask keeps the output at
  // four digits plus the terminator, which fits the buffer.
  auto hex4 = [](int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%04X", v & 0xFFFF);
    return std::string(b);
  };
  for (int i = 0; i < n; ++i) text += "0" + std::to_string(i) + "=" + hex4(i) + "\r\n";
  // The leading digit keeps codes and descriptions apart at any index length: "010" is the code of
  // row 10, "10" the description of row 0.
  for (int i = 0; i < n; ++i) text += "1" + std::to_string(i) + "=key " + std::to_string(i) + "\r\n";
  text += "[Last]\r\ny=2\r\n";
  ASSERT_TRUE(plat::WriteFile(path, text.data(), text.size()));
  TKeyPadSetting big(nullptr);
  big.ReadCustomList(path);
  ASSERT_EQ(big.ListView1->Count(), n);
  // Samples both ends and the step from one to two index digits, where a mix-up of "10" and "010"
  // would show.
  for (int i : {0, 9, 10, 4095, 65535}) {
    EXPECT_EQ(big.ListView1->Item(i)->Caption(), hex4(i)) << i;
    EXPECT_EQ(big.ListView1->Item(i)->SubItem(0), "key " + std::to_string(i)) << i;
  }
  // Moved and saved: the file holds the new order, every other line kept where it was.
  big.ListView1->SetItemIndex(0);
  big.Button62Click(nullptr);
  std::string error;
  ASSERT_TRUE(big.WriteCustomList(path, &error)) << error;
  std::vector<uint8_t> back;
  ASSERT_TRUE(plat::ReadFile(path, back));
  const std::string saved(back.begin(), back.end());
  // Searching backwards from position 0 makes this a test of how the file starts. The input had
  // CRLF line ends, the saved file has LF.
  EXPECT_EQ(saved.rfind("; kept\n[Other]\nx=1\n[DataBase]\naa=65536\n00=0001\n01=0000\n02=0002\n", 0), 0u);
  EXPECT_NE(saved.find("\n10=key 1\n11=key 0\n12=key 2\n"), std::string::npos);
  const std::string end = "165535=key 65535\n[Last]\ny=2\n";
  // Guards the subtraction below, which is unsigned and would wrap if the file were shorter than
  // the expected end.
  ASSERT_GT(saved.size(), end.size());
  EXPECT_EQ(saved.substr(saved.size() - end.size()), end);
  TKeyPadSetting again(nullptr);
  again.ReadCustomList(path);
  ASSERT_EQ(again.ListView1->Count(), n);
  EXPECT_EQ(again.ListView1->Item(1)->SubItem(0), "key 0");
  EXPECT_EQ(again.ListView1->Item(65535)->Caption(), "FFFF");
}

TEST_F(KeyPadSettingTest, CountIsBoundByTheKeysTheFileHolds) {
  // The results match the smaller of "aa" and the number of keys in the section, the "aa" line
  // included. In the second case two keys cap 2000000000 at 2 rows, and a negative count gives
  // none.
  struct Case {
    const char* text;
    size_t rows;
  } cases[] = {
      {"[DataBase]\naa=65536\n", 1},               // the count line alone: one blank row
      {"[DataBase]\naa=2000000000\n00=41\n", 2},  // no more rows than key lines
      {"[DataBase]\naa=-3\n00=41\n", 0},
      {"[DataBase]\naa=3\n00=41\n10=A\n01=42\n", 3},
      {"[Other]\n00=1\n01=2\n02=3\n[DataBase]\naa=9\n", 1},  // keys of other sections do not count
  };
  for (const Case& c : cases) {
    const TIniFile ini("", c.text);
    EXPECT_EQ(ReadCustomInstructions(ini).size(), c.rows) << c.text;
  }
  const std::vector<CustomInstruction> rows = ReadCustomInstructions(TIniFile("", cases[1].text));
  EXPECT_EQ(rows[0].code, "41");
  EXPECT_EQ(rows[1].code, " ");
  EXPECT_EQ(rows[1].description, " ");
}

TEST_F(KeyPadSettingTest, HintAndColumnsInBothLanguages) {
  struct Case {
    int flag;
    const char* hint;
    const char* command;
    const char* description;
  } cases[] = {
      {1, "Choose an entry in the list above, then press OK", "Command", "Description"},
      {0, "在上面方框选择你需要选项,点OK提交", "命令", "描述"},
  };
  // The Chinese case comes last, which leaves the shared language flag at 0.
  for (const Case& c : cases) {
    MainForm->SetLanguageFlag(c.flag);
    form_->FormShow(nullptr);
    EXPECT_EQ(form_->Label2->Caption(), c.hint);
    EXPECT_EQ(form_->ListView1->ColumnCaption(0), c.command);
    EXPECT_EQ(form_->ListView1->ColumnCaption(1), c.description);
  }
}

TEST_F(KeyPadSettingTest, FailedSaveIsReportedAndKeepsTheEditor) {
  // The working directory's file name taken by a folder: the write cannot replace it.
  const std::string saved = EditorPaths().currentDirectory;
  EditorPaths().currentDirectory = editortest::TempRoot() + "/keypad-blocked/";
  // The nested folder makes CustomInstruction.ini a directory with content, so a file can't take
  // its place.
  plat::CreateFolder(EditorPaths().currentDirectory + "CustomInstruction.ini/inside");
  Add("41", "a");
  const std::vector<std::string> shown = dialogtest::Messages([&] { form_->Button65Click(nullptr); });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("保存失败!", 0), 0u) << shown[0];
  EXPECT_NE(shown[0].find("CustomInstruction.ini"), std::string::npos);
  // A failed save must not clear away what stands in its path.
  EXPECT_TRUE(plat::FolderExists(EditorPaths().currentDirectory + "CustomInstruction.ini/inside"));
  EditorPaths().currentDirectory = saved;
}

}  // namespace

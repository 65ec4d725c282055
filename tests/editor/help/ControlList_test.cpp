// The control list of a project and its workbook export.
#include <gtest/gtest.h>

#include <cstring>

#include <QFile>
#include <QXmlStreamReader>
#include <map>

#include "editor/help/FormLook.h"
#include "shared/project/ControlRecord.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"

namespace {

using Sheet = std::map<int, std::vector<std::string>>;

// The rows of a written workbook by their row number, the cells in column order.
Sheet ReadWorkbook(const std::string& path) {
  Sheet sheet;
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return sheet;
  QXmlStreamReader x(&f);
  int row = 0;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == QLatin1String("Row")) {
      row = x.attributes().value("ss:Index").toInt();
      // Indexing alone creates the entry, so a row without cells still counts in the map's size
      // and can be checked as empty.
      sheet[row];
    } else if (x.isStartElement() && x.name() == QLatin1String("Data")) {
      sheet[row].push_back(x.readElementText().toStdString());
    }
  }
  // A parse error also ends the loop above, so without this check a malformed workbook would pass
  // for a short one.
  EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
  return sheet;
}

// Places controls with known names and addresses, and runs the list dialog against a settings
// folder of its own, where the export writes its workbook. The main form and the list form outlive
// a test, so TearDown puts back the language and empties the list.
class ControlListTest : public canvastest::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    MainForm->SettingsFolderPath = editortest::TempRoot() + "/look_set/";
    ASSERT_TRUE(plat::CreateFolder(MainForm->SettingsFolderPath));
  }
  void TearDown() override {
    plat::DeleteTree(editortest::TempRoot() + "/look_set");
    MainForm->SetLanguageFlag(0);
    FormLook->ClearControlList();
    CanvasTest::TearDown();
  }
  // Opens the list from the tool bar, checks "按页面生成", presses "生成表格" and closes it; the
  // message shown.
  std::string ExportThroughTheDialog() {
    // The steps are queued before the tool button is clicked, because the click returns only once
    // the dialog has closed.
    TModalScript script;
    std::string shown;
    script.Form([](TForm& f) {
      FormLook->RadioButton1->SetChecked(true);
      FormLook->Button1->Click();
      f.SetModalResult(mrOk);
    });
    script.Message([&shown](const TMessageRequest& r) {
      shown = r.text;
      return mrOk;
    });
    MainForm->ToolButton93Click(nullptr);
    EXPECT_TRUE(script.Done());
    return shown;
  }
  // Places a control on the shown page and writes its name and variable address straight into its
  // record. `addressAt` is the byte offset of the address, which differs by group: 174 for the
  // 0xFE codes, 172 for 0x5A and 176 for 0xA5.
  TMyImage* Control(int code, const std::string& name, size_t addressAt, unsigned address) {
    TMyImage* c = Place(code, 10, 10, 20, 20);
    tarn::SetRecordName(c->RecordBytes(), name);
    tarn::PutU16(c->RecordBytes(), addressAt, static_cast<uint16_t>(address));
    return c;
  }
  // Page 0: data entry, variable icon, icon slider; page 1: none; page 2: GBK entry, dial clock,
  // password entry (a kind the touch names end before), roll selection.
  void MakeProject() {
    MakePages(3);
    Control(0xFE00, "Edit", 174, 0x1234);
    Control(0x5A00, "<Icon&1>", 172, 0xABCD);
    Control(0xA502, "滑块", 176, 0x0010);
    // Page 1 stays empty, so the expected page numbers go from 0 straight to 2.
    ShowPage(2);
    Control(0xFE99, "Gbk", 174, 0x0200);
    Control(0x5A92, "Clock", 172, 0x0007);
    Control(0xFE21, "Pass", 174, 0xFFFF);
    Control(0xA501, "Roll", 176, 0x0300);
    ShowPage(0);
  }
  // The rows MakeProject must give, in page order and then in order of placing. Addresses are four
  // upper-case hex digits after 0x, and a kind without a name keeps its row with an empty type.
  const std::vector<LookRow> kRows = {
      {"0", "Edit", "数据录入", "0x1234"}, {"0", "<Icon&1>", "变量图标", "0xABCD"},
      {"0", "滑块", "滑动图标", "0x0010"}, {"2", "Gbk", "GBK录入", "0x0200"},
      {"2", "Clock", "表盘时钟", "0x0007"}, {"2", "Pass", "", "0xFFFF"},
      {"2", "Roll", "滚动选择", "0x0300"},
  };
};

TEST_F(ControlListTest, ListsEveryControlOfEveryPageInOrder) {
  MakeProject();
  FormLook->FillControlList();
  EXPECT_EQ(FormLook->Rows, kRows);
  // The angle brackets and the ampersand must reach the list as text, not be taken for markup.
  EXPECT_NE(FormLook->ListView1->PlainText().find("<Icon&1>"), std::string::npos);
}

TEST_F(ControlListTest, TypeNamesOfEachGroupEndWithTheirTables) {
  // The kind is the low byte of a control's code: 0xFE99 gives touch kind 153 and 0x5A92 display
  // kind 146. The cases sit on both sides of where names stop, such as 9 and 10 or 37 and 38, and
  // the trailing spaces in some names are part of them.
  struct Case {
    std::string (*name)(int);
    int kind;
    const char* expected;
  } cases[] = {
      {TouchTypeName, 0, "数据录入"},    {TouchTypeName, 9, "转动调节"},  {TouchTypeName, 10, ""},
      {TouchTypeName, 15, "基本触控"},   {TouchTypeName, 16, ""},         {TouchTypeName, 153, "GBK录入"},
      {TouchTypeName, 255, ""},          {DisplayTypeName, 3, "艺术字 "}, {DisplayTypeName, 6, "位图标 "},
      {DisplayTypeName, 20, "滚动文本"}, {DisplayTypeName, 21, ""},       {DisplayTypeName, 37, "二维码显示"},
      {DisplayTypeName, 38, ""},         {DisplayTypeName, 146, "表盘时钟"}, {SpecialTypeName, 0, ""},
      {SpecialTypeName, 4, "浮动控件 "}, {SpecialTypeName, 5, ""},        {SpecialTypeName, -1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.name(c.kind), c.expected) << c.kind;
}

TEST_F(ControlListTest, ExportWritesTheRowsUnderTheHeadersOfTheLanguage) {
  // The language picks the file name, the headers and the message. The Chinese address header here
  // differs from the caption of the same column in the dialog.
  struct Case {
    int flag;
    const char* file;
    std::vector<std::string> headers;
    const char* message;
  } cases[] = {
      {1, "ControlAddress.xls", {"Page number", "Name", "Variable type", "Variable address"},
       "Successful data export!"},
      {0, "控件地址.xls", {"页面号", "名称", "变量类型", "控件地址"}, "数据导出成功! "},
  };
  MakeProject();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    MainForm->SetLanguageFlag(c.flag);
    const std::string path = MainForm->SettingsFolderPath + c.file;
    // The export must replace a file already there: old text left ahead of the XML would make
    // ReadWorkbook report an error.
    ASSERT_TRUE(plat::WriteFile(path, "old contents, much longer than nothing", 38));
    EXPECT_EQ(ExportThroughTheDialog(), c.message);
    EXPECT_TRUE(FormLook->Rows.empty());  // emptied after the dialog closed

    Sheet sheet = ReadWorkbook(path);
    // Row 1 is empty and row 2 holds the headers, so the seven controls fill rows 3 to 9.
    ASSERT_EQ(sheet.size(), kRows.size() + 2);
    EXPECT_TRUE(sheet[1].empty());
    EXPECT_EQ(sheet[2], c.headers);
    for (size_t i = 0; i < kRows.size(); ++i) {
      const LookRow& r = kRows[i];
      EXPECT_EQ(sheet[static_cast<int>(i) + 3], (std::vector<std::string>{r.page, r.name, r.type, r.address}));
    }
  }
}

// A name of any bytes (a project file may hold them) still gives a workbook an XML reader takes:
// 0xFF, the control character 0x01 and a UTF-8 sequence cut short each become U+FFFD.
TEST_F(ControlListTest, ANameOfBadBytesExportsAReadableWorkbook) {
  MakePages(1);
  TMyImage* c = Control(0xFE00, "x", 174, 0x0042);
  // The literal is split after \x01 and after \xB8 because the B and C that follow would be read
  // as further hex digits. E4 B8 is the start of a three-byte sequence.
  const char name[] = "A\xFF\x01" "B\xE4\xB8" "C&\xE4\xB8";  // ends cut as well
  // The name field starts at byte 10 of the record. It is cleared first, so zeros follow the ten
  // bytes copied in.
  uint8_t* field = c->RecordBytes() + 10;
  std::memset(field, 0, tarn::kNameSize);
  std::memcpy(field, name, sizeof name - 1);
  const std::string path = MainForm->SettingsFolderPath + "控件地址.xls";
  EXPECT_EQ(ExportThroughTheDialog(), "数据导出成功! ");
  Sheet sheet = ReadWorkbook(path);
  ASSERT_EQ(sheet.size(), 3u);
  // A cut sequence of two bytes gives one replacement character, not two, so the name holds four
  // in all.
  EXPECT_EQ(sheet[3], (std::vector<std::string>{"0", "A\uFFFD\uFFFDB\uFFFDC&\uFFFD", "数据录入", "0x0042"}));
}

TEST_F(ControlListTest, ExportNeedsByPageAndAnEmptyListWritesNothing) {
  MakePages(2);
  Control(0xFE00, "Edit", 174, 0x1234);
  const std::string path = MainForm->SettingsFolderPath + "控件地址.xls";
  // The form keeps its radio button between showings, so an earlier test may have left it checked.
  FormLook->RadioButton1->SetChecked(false);
  TModalScript script;
  // Not yet checked: nothing written, no message (a message would be a script error).
  script.Form([](TForm& f) {
    EXPECT_FALSE(FormLook->RadioButton1->Checked());
    EXPECT_FALSE(FormLook->RadioButton2->Visible());
    // The list does hold a row, so only the unchecked button keeps the export from writing.
    EXPECT_EQ(FormLook->Rows.size(), 1u);
    FormLook->Button1->Click();
    // Checked only after the press, to be found still set on the second showing.
    FormLook->RadioButton1->SetChecked(true);
    f.SetModalResult(mrOk);
  });
  MainForm->ToolButton93Click(nullptr);
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(plat::FileExists(path));

  // Still checked on the next showing; a project without controls exports nothing.
  editortest::DropProject();
  MakePages(1);
  // Set again for the new project, so that `path` is still where an export would land.
  MainForm->SettingsFolderPath = editortest::TempRoot() + "/look_set/";
  script.Form([](TForm& f) {
    EXPECT_TRUE(FormLook->RadioButton1->Checked());
    EXPECT_TRUE(FormLook->Rows.empty());
    FormLook->Button1->Click();
    f.SetModalResult(mrOk);
  });
  MainForm->ToolButton93Click(nullptr);
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(plat::FileExists(path));
}

TEST_F(ControlListTest, ColumnCaptionsFollowTheLanguage) {
  struct Case {
    int flag;
    std::vector<std::string> columns;
  } cases[] = {{1, {"Page number", "Name", "Variable type", "Variable address"}},
               {0, {"页面号", "名称", "变量类型", "变量地址"}}};
  for (const Case& c : cases) {
    MainForm->SetLanguageFlag(c.flag);
    TModalScript script;
    script.Answer(mrOk);
    FormLook->ShowControlList();
    // The captions are read after the dialog has closed; they stay on the form until the next
    // showing.
    EXPECT_EQ(std::vector<std::string>(FormLook->Columns, FormLook->Columns + 4), c.columns);
    EXPECT_NE(FormLook->ListView1->PlainText().find(c.columns[3]), std::string::npos);
  }
}

}  // namespace

// The BACnet dialog and the point reader: BacNet.data and BacNet.res written from the dialog, a
// template removed with its entry, loading at project open with the missing-file question, and
// the points of template workbooks that the test writes itself.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/resources/GetBACNet.h"
#include "platform/vcl/Sim.h"
#include "tests/editor/project/ProjectFixture.h"
#include "tests/editor/resources/DataDialogFixture.h"
#include "tests/support/XlsWriter.h"

namespace {

using tarn::BacnetSettings;

// Follows BACnet templates from the picked workbook to the list of points. Dialog and main window
// are global objects, so the fixtures empty the template table and the boxes filled from it around
// each test. Template n uses entry n of the settings block, and names, entries and the stored
// count have to move together on adding, removing and opening a project. The later tests write
// workbooks with known rows, set the entry that says where name, id and type stand, and check what
// LoadBacnetPointList puts into the combo box, the instance edit and the main window's table.
std::vector<std::string> Items(const char* combo) {
  auto* box = MainForm->Find<TComboBox>(combo);
  return box ? box->Items()->ToVector() : std::vector<std::string>{"no " + std::string(combo)};
}

std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

class GetBACNetTest : public testing::Test {
 protected:
  void SetUp() override {
    dialogtest::EnsureFormsAndTexts();
    // Reset here as well as in TearDown, since the dialog outlives each test and a table left by
    // other code would shift the entry numbers.
    GetBACNet->ResetTemplateTable();
    src_ = editortest::TempRoot() + "/bacnet-src/";
    plat::CreateFolder(src_ + "other");
  }
  void TearDown() override {
    GetBACNet->ResetTemplateTable();
    // Fills the main window's boxes from the table just emptied; otherwise names from this test
    // would still be listed in the next one, which may expect empty boxes.
    FillBacnetTemplateBoxes();
  }
  // A workbook of one sheet with a point per row from row 2.
  std::string Workbook(const std::string& relative) {
    // The points in this workbook are not read by the tests that use it; it only has to be a file
    // that can be copied and compared.
    xlstest::Sheet s;
    s.Text(1, 1, "name");
    s.Text(2, 1, "Temp");
    s.Number(2, 2, 1);
    s.Number(2, 3, 0);
    xlstest::WriteWorkbook(src_ + relative, {s});
    return src_ + relative;
  }
  // Picks the workbooks in one go, as a user would with several files marked; paths must not be
  // empty.
  void Pick(const std::vector<std::string>& paths) {
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      EXPECT_EQ(d.Filter, "Project files |*.xls");
      for (const std::string& p : paths) d.Files.Add(p);
      d.FileName = paths.front();
      return true;
    });
    GetBACNet->Button4Click(nullptr);
    EXPECT_TRUE(script.Done());
  }
  void Select(int row) {
    GetBACNet->ListBox1->SetItemIndex(row);
    // In the VCL, setting ItemIndex from code raises no OnClick, so the handler that shows the
    // chosen entry in the edits is called here.
    GetBACNet->ListBox1Click(nullptr);
  }
  std::string src_;
};

TEST_F(GetBACNetTest, SavingOneWorkbookWritesTheDefaults) {
  dialogtest::OpenProject project("bacnet-save");
  project.root.record.protocol = 2;
  plat::CreateFolder(project.settings + "Tarn_Res");
  const std::string book = Workbook("Points.xls");
  std::string message;
  TModalScript script;
  // The three answers are nested in use: the open dialog and the message box appear while the
  // clicks of this first lambda are still running, so all three are queued before
  // ToolButton105Click.
  script.Form([&](TForm& f) {
    EXPECT_EQ(&f, GetBACNet);
    EXPECT_EQ(GetBACNet->Edit3->Text(), "8898");
    EXPECT_EQ(GetBACNet->Edit5->Text(), "TarnTech");
    EXPECT_EQ(GetBACNet->Button1->Caption(), "保存到Res");
    // The parameter edits stay disabled until a template is selected, as there is no entry yet to
    // store into.
    EXPECT_FALSE(GetBACNet->Edit6->Enabled());
    vcl::SimClick(GetBACNet->Button4);
    vcl::SimClick(GetBACNet->Button1);
    // Ends the modal dialog, without which ToolButton105Click would not return.
    vcl::SimClick(GetBACNet->Button3);
  });
  script.Open([&](TOpenDialog& d) {
    d.Files.Add(book);
    d.FileName = book;
    return true;
  });
  script.Form([&](TForm& box) {
    message = VApplication->Label1->Caption();
    box.SetModalResult(mrOk);
  });
  MainForm->ToolButton105Click(nullptr);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(message, "BACNet资源文件保存成功！");

  // Starts from zeros, so the comparison of the whole block also proves that each byte not set
  // here is zero.
  std::vector<uint8_t> expected(BacnetSettings::kSize, 0);
  // Numbers are stored low byte first: the 8898 shown in Edit3 is 0x22C2 and appears as C2 22 at
  // offset 8. The name from Edit5 starts at offset 24.
  const uint8_t head[] = {'T', 'A', 'R', 'N', 22, 0, 0, 0, 0xC2, 0x22, 0, 0, 110, 0, 0, 0, 0, 0, 0, 0,
                          0x00, 0xC2, 0x01, 0, 'T', 'a', 'r', 'n', 'T', 'e', 'c', 'h'};
  std::memcpy(expected.data(), head, sizeof head);
  // The number of templates, right behind the 16 bytes of the name.
  expected[40] = 1;
  EXPECT_EQ(project.Bytes("Tarn_Res/BacNet.data"), expected);
  EXPECT_EQ(Text(project.Bytes("Tarn_BACNet/BacNet.res")), "Points.xls\n");
  std::vector<uint8_t> original;
  plat::ReadFile(book, original);
  EXPECT_EQ(project.Bytes("Tarn_BACNet/Points.xls"), original);
  EXPECT_EQ(Items("ComboBox115"), std::vector<std::string>{"Points.xls"});
  EXPECT_EQ(Items("ComboBox122"), std::vector<std::string>{"Points.xls"});
}

TEST_F(GetBACNetTest, EditsRemoveAndRefusedNames) {
  dialogtest::OpenProject project("bacnet-remove");
  project.root.record.protocol = 2;
  plat::CreateFolder(project.settings + "Tarn_Res");
  // The dialog is not opened through the main window here, so the list is filled and the show
  // handler run by hand.
  GetBACNet->FillTemplateList();
  GetBACNet->FormShow(nullptr);
  const std::string a = Workbook("A.xls"), b = Workbook("B.xls");
  Pick({a, b});
  {
    // Differs from A.xls in letter case only. On Windows both copies would be the same file, so
    // the name is refused and A.xls stays as it is.
    const std::string same = Workbook("other/a.XLS");
    std::string shown;
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      d.Files.Add(same);
      return true;
    });
    script.Form([&](TForm& box) {
      shown = VApplication->Label1->Caption();
      box.SetModalResult(mrOk);
    });
    GetBACNet->Button4Click(nullptr);
    EXPECT_TRUE(script.Done());
    EXPECT_NE(shown.find("a.XLS"), std::string::npos) << shown;
  }
  EXPECT_EQ(GetBACNet->ListBox1->Items()->ToVector(), (std::vector<std::string>{"A.xls", "B.xls"}));

  // No template selected: the parameter edits store nothing.
  GetBACNet->Edit6->SetText("9");
  // Entry 0 already belongs to A.xls; an edit made with no row selected must not end up there.
  EXPECT_EQ(GetBACNet->Settings.EntryByte(0, BacnetSettings::kSheet), 0);
  Select(1);
  EXPECT_TRUE(GetBACNet->Edit6->Enabled());
  GetBACNet->Edit6->SetText("2");
  // 300 is 0x12C, of which the byte keeps 0x2C, that is 44.
  GetBACNet->Edit7->SetText("300");  // cut to its byte
  GetBACNet->Edit14->SetText("Vendor");
  Select(0);
  // Selecting a row shows that row's own entry: 0 here, not the 2 just typed for B.xls.
  EXPECT_EQ(GetBACNet->Edit6->Text(), "0");
  GetBACNet->Edit6->SetText("1");
  GetBACNet->Edit8->SetText("");
  EXPECT_EQ(GetBACNet->Edit8->Text(), "0");
  GetBACNet->Edit1->SetText("12a");
  EXPECT_EQ(GetBACNet->Edit1->Text(), "12");
  GetBACNet->Edit5->SetText("ABCDEFGHIJKLMNOP");
  EXPECT_EQ(dialogtest::Messages([] { GetBACNet->Button1Click(nullptr); }),
            std::vector<std::string>{"BACNet资源文件保存成功！"});
  const std::vector<uint8_t> data = project.Bytes("Tarn_Res/BacNet.data");
  ASSERT_EQ(data.size(), BacnetSettings::kSize);
  EXPECT_EQ(data[12], 12);
  // Sixteen characters fill the name field from 24 to 39, with no room for an ending zero. The
  // count that follows at 40 must still be right, so the name may not run over into it.
  EXPECT_EQ(std::string(data.begin() + 24, data.begin() + 40), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(data[40], 2);
  EXPECT_EQ(data[41], 0);
  // Entries of 268 bytes start at offset 44, so entry 1 starts at 312 and its sheet byte is at 312
  // + 132 = 444. The vendor name begins 4 bytes into the entry.
  EXPECT_EQ(data[44 + 268 + 132], 2);
  EXPECT_EQ(data[44 + 268 + 133], 300 & 0xFF);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[44 + 268 + 4])), "Vendor");
  EXPECT_EQ(Text(project.Bytes("Tarn_BACNet/BacNet.res")), "A.xls\nB.xls\n");

  Select(0);
  GetBACNet->Button2Click(nullptr);
  // Unlike BacNet.data, the list of names is written again at once, together with the removal of
  // the copy.
  EXPECT_EQ(Text(project.Bytes("Tarn_BACNet/BacNet.res")), "B.xls\n");
  EXPECT_FALSE(plat::FileExists(project.settings + "Tarn_BACNet/A.xls"));
  EXPECT_TRUE(plat::FileExists(a)) << "the picked workbook stays";
  EXPECT_EQ(GetBACNet->Settings.TemplateCount(), 1);
  // B.xls is template 0 now, so its parameters had to move down from entry 1. Removing the name
  // alone would make B.xls use the settings of A.xls.
  EXPECT_EQ(GetBACNet->Settings.EntryByte(0, BacnetSettings::kSheet), 2);
  EXPECT_EQ(GetBACNet->Settings.VendorName(0), "Vendor");
  // The entry left free at the end is zeroed, so the next template added there does not inherit
  // old parameters.
  EXPECT_EQ(GetBACNet->Settings.EntryByte(1, BacnetSettings::kSheet), 0);
  EXPECT_EQ(GetBACNet->Settings.VendorName(1), "");
  EXPECT_EQ(Items("ComboBox115"), std::vector<std::string>{"B.xls"});
  EXPECT_EQ(project.Bytes("Tarn_Res/BacNet.data")[40], 2) << "BacNet.data is written by saving only";

  // Without a project nothing is saved.
  ProjectRootRecord = nullptr;
  TModalScript none;
  GetBACNet->Button1Click(nullptr);
  EXPECT_TRUE(none.Done());
}

// Goes through a saved project file and OpenProjectFile, because what is tested is the loading
// that happens there. The project is opened twice: first with the names only, then with the
// settings block as well.
TEST_F(GetBACNetTest, ProjectOpenLoadsTheTemplatesAndAsksForAMissingBlock) {
  projecttest::Project p = projecttest::MakeProject("bacnet-open", 0);
  ProjectRootRecord->record.protocol = 2;
  ASSERT_TRUE(MainForm->SaveProjectInto(p.set));
  plat::CreateFolder(p.set + "Tarn_BACNet");
  // The third name leads out of the folder and is skipped; the names after it move up, so Four.xls
  // becomes template 2.
  const std::string names = "One.xls\nTwo.xls\n../Three.xls\nFour.xls\n";
  plat::WriteFile(p.set + "Tarn_BACNet/BacNet.res", names.data(), names.size());
  // Taken while the project is open, since it is needed to open the same project again after the
  // drop.
  const std::string path = MainForm->ProjectFilePath;
  editortest::DropProject();
  {
    projecttest::Messages m;
    MainForm->OpenProjectFile(path);
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].first, "文件丢失提醒");
    EXPECT_EQ(m.shown[0].second, "请确认是否存在相应的资源文件，BACNet.Res BACNet.data");
  }
  // The missing block does not stop the names from being loaded; they are kept as full paths in
  // the order of the file.
  EXPECT_EQ(GetBACNet->Templates,
            (std::vector<std::string>{p.set + "Tarn_BACNet/One.xls", p.set + "Tarn_BACNet/Two.xls",
                                      p.set + "Tarn_BACNet/Four.xls"}));
  EXPECT_EQ(GetBACNet->Settings.TemplateCount(), 3);
  EXPECT_TRUE(Items("ComboBox115").empty()) << "the template lists are not refilled";

  BacnetSettings block;
  block.SetU32(BacnetSettings::kMacAddress, 5);
  // Deliberately at odds with the three usable names. After opening, the count is 3, so it follows
  // the list and not the stored number.
  block.SetTemplateCount(9);
  plat::WriteFile(p.set + "Tarn_Res/BacNet.data", block.Bytes().data(), block.Bytes().size());
  editortest::DropProject();
  EXPECT_TRUE(GetBACNet->Templates.empty()) << "closing empties the table";
  {
    projecttest::Messages m;
    MainForm->OpenProjectFile(path);
    EXPECT_TRUE(m.shown.empty());
  }
  EXPECT_EQ(GetBACNet->Settings.U32(BacnetSettings::kMacAddress), 5u);
  EXPECT_EQ(GetBACNet->Settings.TemplateCount(), 3);
  // With the block present the boxes are filled, in contrast to the first opening.
  EXPECT_EQ(Items("ComboBox115"), (std::vector<std::string>{"One.xls", "Two.xls", "Four.xls"}));
  editortest::DropProject();
  EXPECT_EQ(GetBACNet->Settings.U32(BacnetSettings::kMacAddress), 110u) << "the block starts anew with the next project";
}

TEST_F(GetBACNetTest, ABlockWithoutItsMarkIsNotTaken) {
  projecttest::Project p = projecttest::MakeProject("bacnet-damaged", 0);
  ProjectRootRecord->record.protocol = 2;
  ASSERT_TRUE(MainForm->SaveProjectInto(p.set));
  plat::CreateFolder(p.set + "Tarn_BACNet");
  const std::string names = "One.xls\r\nTwo.xls\r\nbad\x01.xls\n";
  plat::WriteFile(p.set + "Tarn_BACNet/BacNet.res", names.data(), names.size());
  // The block's bytes with the mark overwritten: MAC 5 would be taken and saved back.
  BacnetSettings block;
  block.SetU32(BacnetSettings::kMacAddress, 5);
  std::vector<uint8_t> bytes(block.Bytes().begin(), block.Bytes().end());
  // One letter of the mark is changed and the rest of the block stays well formed, so only the
  // check of the mark can refuse it.
  bytes[0] = 'X';
  plat::WriteFile(p.set + "Tarn_Res/BacNet.data", bytes);
  const std::string path = MainForm->ProjectFilePath;
  editortest::DropProject();
  {
    projecttest::Messages m;
    MainForm->OpenProjectFile(path);
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].second, "BacNet.data 已损坏（没有 TARN 标记），未读取，使用默认设置。");
  }
  EXPECT_EQ(GetBACNet->Settings.U32(BacnetSettings::kMacAddress), 110u);
  // The mark in memory is still intact, so nothing of the damaged block was copied into the
  // settings.
  EXPECT_EQ(std::string(GetBACNet->Settings.Bytes().begin(), GetBACNet->Settings.Bytes().begin() + 4), "TARN");
  EXPECT_EQ(GetBACNet->Templates,
            (std::vector<std::string>{p.set + "Tarn_BACNet/One.xls", p.set + "Tarn_BACNet/Two.xls"}))
      << "names without their CR; a name with a control byte names no file";
  EXPECT_EQ(GetBACNet->Settings.TemplateCount(), 2);
  editortest::DropProject();
}

// Adds an open BACnet project and the two controls that the point reader fills. The base SetUp
// runs first because it makes sure that the forms exist before OpenProject uses MainForm. In
// TearDown the project is closed before the base class empties the table.
class PointListTest : public GetBACNetTest {
 protected:
  void SetUp() override {
    GetBACNetTest::SetUp();
    project_ = std::make_unique<dialogtest::OpenProject>("bacnet-points");
    project_->root.record.protocol = 2;
    folder_ = project_->settings + "Tarn_BACNet/";
    plat::CreateFolder(folder_);
    form_ = std::make_unique<TForm>(nullptr, "PointHost");
    // Owned by form_, which frees both controls; the raw pointers are valid only as long as the
    // form lives.
    points_ = new TComboBox(form_.get(), "Points");
    instance_ = new TEdit(form_.get(), "Instance");
    // A marker row: still there after a load means the list was left alone, gone means it was
    // cleared or replaced.
    points_->Items()->Add("old");
  }
  void TearDown() override {
    project_.reset();
    GetBACNetTest::TearDown();
  }
  // Sheet 2 of the workbook holds `rows` points from row 3 and the instance cell at row 1,
  // column 5; sheet 1 is a cover sheet.
  std::string PointsBook(const std::string& name, int rows, bool textInstance = false) {
    // Point r stands in row 3 + r with the id 100 + r and the type r % 6. Point 2, for instance,
    // is in row 5 with id 102 and type 2. With textInstance the instance cell holds letters in
    // place of 1234.
    xlstest::Sheet cover;
    cover.Text(1, 1, "cover");
    xlstest::Sheet points;
    points.name = "Points";
    if (textInstance) points.Text(1, 5, "abc");
    else points.Number(1, 5, 1234);
    points.Text(2, 1, "Object");
    for (int r = 0; r < rows; ++r) {
      points.Text(3 + r, 1, "点" + std::to_string(r));
      points.Number(3 + r, 2, 100 + r);
      points.Number(3 + r, 3, r % 6);
    }
    xlstest::WriteWorkbook(folder_ + name, {cover, points});
    return folder_ + name;
  }
  // Describes the layout made by PointsBook. Sheets, rows and columns count from 1, so sheet 2 is
  // the one behind the cover.
  void Parameters(int entry, int firstRow) {
    const struct {
      size_t field;
      int v;
    } fields[] = {{BacnetSettings::kSheet, 2},     {BacnetSettings::kCommandColumn, 1}, {BacnetSettings::kIdColumn, 2},
                  {BacnetSettings::kTypeColumn, 3}, {BacnetSettings::kFirstRow, firstRow}, {BacnetSettings::kInstanceRow, 1},
                  {BacnetSettings::kInstanceColumn, 5}};
    for (const auto& f : fields) GetBACNet->Settings.SetEntryByte(entry, f.field, uint8_t(f.v));
  }
  // Gives the number of editor boxes to expect; with 0 no answer is queued for one.
  std::vector<std::string> Load(const std::string& path, int messages = 0) {
    return dialogtest::Messages([&] { MainForm->LoadBacnetPointList(path, points_, instance_); }, messages);
  }
  std::unique_ptr<dialogtest::OpenProject> project_;
  std::string folder_;
  std::unique_ptr<TForm> form_;
  TComboBox* points_;
  TEdit* instance_;
};

TEST_F(PointListTest, RowsOfTheTemplateFillThePointList) {
  const std::string book = PointsBook("Points.xls", 4);
  GetBACNet->AddTemplate(book);
  Parameters(0, 3);
  Load(book);
  EXPECT_EQ(points_->Items()->ToVector(), (std::vector<std::string>{"点0", "点1", "点2", "点3"}));
  EXPECT_EQ(instance_->Text(), "1234");
  EXPECT_EQ(MainForm->BacnetPointRows, 4);
  // The table is indexed by column first and then by point: column 1 holds the ids as text, and
  // index 2 is the third point.
  EXPECT_EQ(MainForm->BacnetPointTable[1][2], "102");
  EXPECT_EQ(MainForm->BacnetFirstDataRow, 3);
  // Id and type must both match. Id 102 exists with type 2 only, so asking for type 3 gives -1, as
  // does an id that no row has.
  EXPECT_EQ(MainForm->FindBacnetPointIndex(102, 2), 2);
  EXPECT_EQ(MainForm->FindBacnetPointIndex(102, 3), -1);
  EXPECT_EQ(MainForm->FindBacnetPointIndex(0, 0), -1);

  // A first data row beyond the used rows gives no points; the instance is read all the same.
  Parameters(0, 40);
  // Emptied so that the 1234 below can only come from the second load.
  instance_->SetText("");
  Load(book);
  EXPECT_TRUE(points_->Items()->ToVector().empty());
  EXPECT_EQ(instance_->Text(), "1234");
  // The table of the earlier load must be gone too, or the search would still find points that are
  // no longer listed.
  EXPECT_EQ(MainForm->FindBacnetPointIndex(102, 2), -1);

  // Only BACnet projects read templates.
  Parameters(0, 3);
  project_->root.record.protocol = 1;
  TModalScript quiet;
  MainForm->LoadBacnetPointList(book, points_, instance_);
  // The list was already empty after the load before; staying empty, now that the parameters are
  // right again, shows that the project's protocol stopped the reading.
  EXPECT_TRUE(points_->Items()->ToVector().empty());
  EXPECT_TRUE(quiet.Done());
}

TEST_F(PointListTest, MissingWorkbookUnsetParametersAndUnreadableCells) {
  const std::string book = PointsBook("Points.xls", 3, /*textInstance=*/true);
  GetBACNet->AddTemplate(book);
  // Only the name is added and no such file is written, so the load finds a template with valid
  // parameters but no workbook.
  GetBACNet->AddTemplate(folder_ + "Gone.xls");
  Parameters(0, 3);
  Parameters(1, 3);
  EXPECT_EQ(Load(folder_ + "Gone.xls", 1), std::vector<std::string>{"请先将BACNet协议文件文件放入软件位置。"});
  // The marker row shows that the check for the file comes before the list is cleared.
  EXPECT_EQ(points_->Items()->ToVector(), std::vector<std::string>{"old"});

  // The instance cell holds no number: the error is shown and nothing changes.
  MainForm->BacnetPointRows = 0;
  std::string error;
  {
    TModalScript script;
    // This error arrives as a plain message request, not as the editor's own box, and so cannot go
    // through Load().
    script.Message([&](const TMessageRequest& m) {
      error = m.text;
      return mrOk;
    });
    MainForm->LoadBacnetPointList(book, points_, instance_);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_NE(error.find("Points.xls"), std::string::npos) << error;
  EXPECT_EQ(points_->Items()->ToVector(), std::vector<std::string>{"old"});
  EXPECT_EQ(MainForm->BacnetPointRows, 0);

  // Neither the command nor the type column set.
  const std::string unset = PointsBook("Unset.xls", 3);
  // Becomes template 2, for which Parameters() is not called, so its entry is still all zero.
  GetBACNet->AddTemplate(unset);
  EXPECT_EQ(Load(unset, 1), std::vector<std::string>{"参数必须设定正确，才能解析！"});
  EXPECT_EQ(points_->Items()->ToVector(), std::vector<std::string>{"old"});
}

TEST_F(PointListTest, EachTemplateUsesItsOwnEntryAndRowsStopAt1024) {
  // Fills the places 0 to 24, so that Big.xls gets entry 25. The T files are never written; adding
  // a template here needs only its path.
  for (int i = 0; i < 25; ++i) GetBACNet->AddTemplate(folder_ + "T" + std::to_string(i) + ".xls");
  const std::string big = PointsBook("Big.xls", 1030);
  GetBACNet->AddTemplate(big);
  // Were the reader to fall back on entry 0, it would find no columns set and load nothing.
  Parameters(25, 3);  // entry 0 stays all zero
  Load(big);
  EXPECT_EQ(MainForm->BacnetPointRows, 1024);
  EXPECT_EQ(points_->Items()->Count(), 1024);
  // Of the 1030 rows the first 1024 are kept, numbered 0 to 1023, and the last six are left out.
  EXPECT_EQ(MainForm->BacnetPointTable[0].back(), "点1023");
}

}  // namespace

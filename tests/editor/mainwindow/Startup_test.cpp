// Start of the editor: the forms and their order, the main window's first state, the type names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/mainwindow/TypeNames.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/FreshProcess.h"

namespace {

// The state right after the forms were made: when other tests of this program made them and
// went on (showing, sizing and filling the window), the test runs again alone in a new process.
TEST(Startup, FormsMainWindowStateWithoutLanguageFile) {
  if (editortest::FormsMade()) {
    std::string output;
    EXPECT_EQ(testsupport::RunThisTestInANewProcess(&output), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
    return;
  }
  ASSERT_FALSE(plat::FileExists(editortest::TempRoot() + "/Language.ini"));
  editortest::EnsureEditorForms();

  const std::vector<std::string> order = {
      "MainForm",      "AboutBox",       "NewProj",          "ImageRepository", "ImageSelect",
      "LoadLibra",     "SysSetting",     "AreaDraw",         "KeyPadSetting",   "FormLook",
      "bitselectpanel", "FmtJpgConver",  "DataInitPanel",    "SaveDataForm",    "import",
      "Modbusset",     "GetIconCoordnate", "Setcompation",   "Commonsand",      "SetLang",
      "GetBACNet",     "SendDecData",    "SetModbusControl", "SetTmemoFile",    "BasisSet",
      "getFontFile",   "FontTake",       "AddMediaSet",      "ProtocolSW",      "DataTransfer",
      "Document",      "PassWordSet",    "ProtocolCon",      "VApplication"};
  std::vector<std::string> made;
  for (int i = 0; i < Application->ComponentCount(); ++i)
    if (auto* f = dynamic_cast<TForm*>(Application->Components(i))) made.push_back(f->Name());
  EXPECT_EQ(made, order);
  EXPECT_EQ(Application->MainForm(), MainForm);

  EXPECT_EQ(editortest::StartCaption(), "欢迎使用串口屏编辑器");
  EXPECT_EQ(MainForm->TitleText, u"欢迎使用串口屏编辑器");
  EXPECT_EQ(MainForm->LanguageFlag(), 0);
  EXPECT_EQ(ProjectRootRecord, nullptr);
  EXPECT_EQ(MainForm->CurrentPageIndex, -1);
  EXPECT_EQ(MainForm->SelectedControl, nullptr);
  for (TWinControl* c : {static_cast<TWinControl*>(MainForm->PageControl1),
                         static_cast<TWinControl*>(MainForm->Button5),
                         static_cast<TWinControl*>(MainForm->Button6),
                         static_cast<TWinControl*>(MainForm->Button7),
                         static_cast<TWinControl*>(MainForm->Button8)})
    EXPECT_FALSE(c->Enabled()) << c->Name();
  for (int i = 0; i < MainForm->pageControl->PageCount(); ++i)
    EXPECT_FALSE(MainForm->pageControl->Pages(i)->TabVisible());
  EXPECT_EQ(MainForm->PropertyPanelRange, -1);
  EXPECT_EQ(MainForm->PageControl1->ActivePage(), MainForm->pagelist);
  EXPECT_FALSE(MainForm->Image6->Visible());
  EXPECT_FALSE(MainForm->Label312->Visible());
  EXPECT_EQ(MainForm->Image1->Left(), 3);
  EXPECT_EQ(MainForm->Image1->Top(), 3);
  EXPECT_EQ(MainForm->BacnetObjectTypeNames[2], "AnalogVaule");
  EXPECT_EQ(MainForm->BacnetObjectTypeNames[5], "BinaryVaule");
  EXPECT_EQ(MainForm->RecentCount, 0);
  EXPECT_EQ(MainForm->N6->Count(), 0);
  // The list heights follow the window's client height (as the forms were made: other tests of
  // the program may have resized the window since).
  EXPECT_EQ(editortest::StartListHeights().pageList, editortest::StartListHeights().expected);
  EXPECT_EQ(editortest::StartListHeights().controlList, editortest::StartListHeights().expected);
}

TEST(Startup, FileCommandsWithoutProjectDoNothing) {
  editortest::EnsureEditorForms();
  TModalScript script;
  MainForm->N4Click(nullptr);
  MainForm->N8Click(nullptr);
  EXPECT_EQ(MainForm->JudgeOpenFile(nullptr), 1);
  // Save as still asks for a folder, then writes nothing.
  std::string offered;
  script.Folder([&](TFolderDialog& d) {
    offered = d.Title;
    d.Directory = editortest::TempRoot();
    return true;
  });
  MainForm->N5Click(nullptr);
  EXPECT_EQ(offered, "请选择文件夹另存为");
  EXPECT_TRUE(script.Done()) << (script.Errors().empty() ? "" : script.Errors()[0]);
  EXPECT_FALSE(plat::FileExists(editortest::TempRoot() + "/tarnuart.prj"));
}

TEST(TypeNames, Tables) {
  struct Row {
    int code;
    std::u16string name;
  } rows[] = {
      {0xFE00, u"数据录入"}, {0xFE0F, u"基本触控"}, {0xFE0C, u""},        {0xFE10, u""},
      {0x5A03, u"艺术字 "},  {0x5A06, u"位图标 "},  {0x5A23, u""},        {0x5A25, u"二维码显示"},
      {0x5A26, u""},         {0xA500, u""},         {0xA504, u"浮动控件 "}, {0xA505, u""},
      {0x1200, u""},
  };
  for (const Row& r : rows) EXPECT_EQ(TypeNameOf(r.code), r.name) << std::hex << r.code;
}

}  // namespace

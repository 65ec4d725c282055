// The key value "指定" of the touch sheets through the key code picker, and the BACnet binding of
// the key value return sheet with a template workbook of the project: the template's points fill
// the point combo, a picked point is stored in the record and found again when shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/dialogs/VApplication.h"
#include "editor/panels/display/SheetBinding.h"
#include "editor/panels/touch/TouchGroups.h"
#include "editor/resources/GetBACNet.h"
#include "editor/resources/KeyPadSetting.h"
#include "platform/vcl/Sim.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/XlsWriter.h"

namespace {

using dsheet::GetField;
using dsheet::Width;
using tarn::BacnetSettings;

class KeyCodeAndBacnetTest : public canvastest::CanvasTest {
 protected:
  void TearDown() override {
    GetBACNet->ResetTemplateTable();
    FillBacnetTemplateBoxes();
    CanvasTest::TearDown();
  }
  TTabSheet* Show(TMyImage* c, int code) {
    MainForm->SelectedControl = c;
    MainForm->ShowPropertyList(code);
    return MainForm->PropertySheet(code);
  }
  // Presses the sheet's "指定" and clicks `key` in the picker (null: its cancel button).
  void Pick(TTabSheet* sheet, const char* button, const char* key) {
    TModalScript script;
    script.Form([&](TForm& f) {
      EXPECT_EQ(&f, KeyPadSetting);
      vcl::SimClick(key ? KeyPadSetting->Find<TButton>(key) : KeyPadSetting->Button2);
    });
    vcl::SimClick(sheet->Find<TButton>(button));
    EXPECT_TRUE(script.Done());
  }
};

TEST_F(KeyCodeAndBacnetTest, PickedKeyCodeIsStoredThroughTheKeyValueEdit) {
  KeyPadSetting->KeyCode = 0;  // as right after start-up
  struct Case {
    int code;
    const char *edit, *button;
    size_t keyValue;  // the key value's place in the record
  } cases[] = {{0xFE05, "Edit196", "Button41", layout::button_return::keyValue},
               {0xFE0F, "Edit3", "Button3", layout::base_touch::keyValue}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.edit);
    TMyImage* c = Place(k.code, 10, 10, 40, 30);
    TTabSheet* sheet = Show(c, k.code);
    ASSERT_NE(sheet->Find<TButton>(k.button), nullptr);
    const uint8_t* r = c->TouchRecord->bytes.data();
    Pick(sheet, k.button, "Button17");  // "a"
    EXPECT_EQ(sheet->Find<TEdit>(k.edit)->Text(), "4161");
    EXPECT_EQ(GetField(r, int(k.keyValue), Width::U16), 0x4161);
    Pick(sheet, k.button, nullptr);  // cancelled: the last code again
    EXPECT_EQ(GetField(r, int(k.keyValue), Width::U16), 0x4161);
    Pick(sheet, k.button, "Button56");  // "Left"
    EXPECT_EQ(sheet->Find<TEdit>(k.edit)->Text(), "00F7");
    EXPECT_EQ(GetField(r, int(k.keyValue), Width::U16), 0x00F7);
    KeyPadSetting->KeyCode = 0;
    Pick(sheet, k.button, nullptr);
    EXPECT_EQ(sheet->Find<TEdit>(k.edit)->Text(), "0000");
    EXPECT_EQ(GetField(r, int(k.keyValue), Width::U16), 0);
  }
}

TEST_F(KeyCodeAndBacnetTest, BacnetGroupTakesThePointsOfTheTemplateWorkbook) {
  ProjectRootRecord->record.protocol = 2;
  const std::string settings = editortest::TempRoot() + "/touch-bacnet/Tarn_Set/";
  plat::CreateFolder(settings + "Tarn_BACNet");
  MainForm->SettingsFolderPath = settings;
  xlstest::Sheet points;
  points.Number(1, 4, 5150);  // the device instance
  const char* names[] = {"Room", "Fan", "Valve"};
  for (int i = 0; i < 3; ++i) {
    points.Text(2 + i, 1, names[i]);
    points.Number(2 + i, 2, 10 + i);
    points.Number(2 + i, 3, 3 + i);
  }
  ASSERT_TRUE(xlstest::WriteWorkbook(settings + "Tarn_BACNet/Plant.xls", {points}));
  GetBACNet->AddTemplate(settings + "Tarn_BACNet/Plant.xls");
  GetBACNet->AddTemplate(settings + "Tarn_BACNet/Gone.xls");
  for (auto [field, v] : std::vector<std::pair<size_t, int>>{{BacnetSettings::kSheet, 1},
                                                             {BacnetSettings::kCommandColumn, 1},
                                                             {BacnetSettings::kIdColumn, 2},
                                                             {BacnetSettings::kTypeColumn, 3},
                                                             {BacnetSettings::kFirstRow, 2},
                                                             {BacnetSettings::kInstanceRow, 1},
                                                             {BacnetSettings::kInstanceColumn, 4}})
    GetBACNet->Settings.SetEntryByte(0, field, uint8_t(v));
  FillBacnetTemplateBoxes();

  TMyImage* c = Place(0xFE05, 10, 10, 40, 30);
  TTabSheet* sheet = Show(c, 0xFE05);
  TComboBox* templates = sheet->Find<TComboBox>("ComboBox115");
  TComboBox* pointList = sheet->Find<TComboBox>("ComboBox95");
  ASSERT_NE(pointList, nullptr);
  EXPECT_TRUE(sheet->Find<TGroupBox>("GroupBox72")->Visible());
  EXPECT_EQ(templates->Items()->ToVector(), (std::vector<std::string>{"Plant.xls", "Gone.xls"}));
  EXPECT_EQ(templates->ItemIndex(), -1);
  EXPECT_EQ(pointList->Items()->Count(), 0) << "no template bound yet: no points";

  vcl::SimSelect(templates, 0);
  const uint8_t* r = c->TouchRecord->bytes.data();
  EXPECT_EQ(GetField(r, layout::touch::bacnetTemplate, Width::I16), 0);
  EXPECT_EQ(pointList->Items()->ToVector(), (std::vector<std::string>{"Room", "Fan", "Valve"}));
  EXPECT_EQ(sheet->Find<TEdit>("Edit457")->Text(), "5150");
  vcl::SimSelect(pointList, 2);
  EXPECT_EQ(GetField(r, layout::touch::bacnetInstance, Width::I32), 12);
  EXPECT_EQ(GetField(r, layout::touch::bacnetObjectType, Width::I16), 5);
  EXPECT_EQ(sheet->Find<TEdit>("Edit357")->Text(), "BinaryVaule");
  EXPECT_EQ(sheet->Find<TEdit>("Edit358")->Text(), "12");

  // Shown again, the control finds its template and its point.
  Show(Place(0xFE05, 60, 10, 40, 30), 0xFE05);
  EXPECT_EQ(pointList->Items()->Count(), 0);
  Show(c, 0xFE05);
  EXPECT_EQ(templates->ItemIndex(), 0);
  EXPECT_EQ(pointList->ItemIndex(), 2);
  EXPECT_EQ(pointList->Items()->Count(), 3);

  // A template whose copy is missing: the message, and the point list stays.
  std::string shown;
  TModalScript script;
  script.Form([&](TForm& box) {
    shown = VApplication->Label1->Caption();
    box.SetModalResult(mrOk);
  });
  vcl::SimSelect(templates, 1);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(shown, "请先将BACNet协议文件文件放入软件位置。");
  EXPECT_EQ(pointList->Items()->Count(), 3);
  EXPECT_EQ(GetField(r, layout::touch::bacnetTemplate, Width::I16), 1);

  // A display control's binding starts at template 0, whose points come with the show.
  TTabSheet* icon = Show(Place(0x5A00, 10, 50, 40, 30), 0x5A00);
  EXPECT_EQ(icon->Find<TComboBox>("ComboBox122")->ItemIndex(), 0);
  EXPECT_EQ(icon->Find<TComboBox>("ComboBox102")->Items()->ToVector(),
            (std::vector<std::string>{"Room", "Fan", "Valve"}));
}

}  // namespace

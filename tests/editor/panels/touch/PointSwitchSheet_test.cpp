// Indicator switch sheet: its edits against the special record, the access mode and press
// actions, the ON and OFF pickers, the Modbus group by protocol, and a show that stores nothing.
#include "editor/resources/LoadLibra.h"
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"
#include "tests/editor/project/ProjectFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

// Drives the indicator switch sheet through its widgets and compares what lands in the selected
// control's record. Select puts a control with a prepared record on the sheet, the widget calls
// act on it, and Field or Rec read the bytes back. The protocol in ProjectRootRecord and the
// language flag in MainForm are shared state, so a test sets them before it selects the control
// they should affect. A second fixture adds an icon library for the tests of the ON and OFF
// pickers.
class PointSwitchTest : public SheetTest {};

constexpr int kSwitch = 0xA505;

TEST_F(PointSwitchTest, IndicatorSwitchEditsStoreTheirFields) {
  // A row gives the sheet, the edit, the value first put in the field, the text entered, how it is
  // entered, the text expected afterwards, then the field's offset, width and expected value. The
  // starting value matters where nothing should be stored: Edit598 starts at 6, takes "x" and must
  // still hold 6.
  const std::vector<EditCase> cases = {
      {kSwitch, "Edit597", 0, "1g2f", kType, "12f", special::varAddress, Width::U16, 0x12F},
      {kSwitch, "Edit597", 9, "", kSet, "", special::varAddress, Width::U16, 0},
      // bit number: 15 at most, emptied stays empty and stores 0, no number reported
      {kSwitch, "Edit598", 0, "7", kType, "7", bit_operat::bitNumber, Width::U16, 7},
      {kSwitch, "Edit598", 0, "20", kSet, "15", bit_operat::bitNumber, Width::U16, 15},
      {kSwitch, "Edit598", 6, "", kSet, "", bit_operat::bitNumber, Width::U16, 0},
      {kSwitch, "Edit598", 6, "x", kSet, "x", bit_operat::bitNumber, Width::U16, 6},
      // icons: emptied shows "-1" and stores it
      {kSwitch, "Edit591", 3, "", kSet, "-1", bit_operat::onIcon, Width::I16, -1},
      {kSwitch, "Edit591", 3, "12", kSet, "12", bit_operat::onIcon, Width::I16, 12},
      {kSwitch, "Edit592", 0, "", kSet, "-1", bit_operat::offIcon, Width::I16, -1},
      // the name: emptied takes "PointSwith" in either language
      {kSwitch, "Edit590", 0, "", kSet, "PointSwith", place::name, Width::U8, 'P'},
  };
  // The expected 1 belongs to the "x" row, the one text here that is no number; holding 20 to 15
  // and the emptied edits add nothing to it.
  EXPECT_EQ(RunEdits(cases), 1);
  MainForm->SetLanguageFlag(1);
  TMyImage* c = Select(kSwitch);
  W<TEdit>(kSwitch, "Edit590")->SetText("");
  EXPECT_EQ(Text(c, place::name), "PointSwith");
  EXPECT_EQ(W<TEdit>(kSwitch, "Edit590")->Text(), "PointSwith");
}

TEST_F(PointSwitchTest, IndicatorSwitchAccessModeEnablesThePressActions) {
  // Protocol 1 is the one that shows the Modbus group, so the checks for untouched codes below run
  // with that group in use.
  ProjectRootRecord->record.protocol = 1;
  TMyImage* c = Select(kSwitch);
  EXPECT_EQ(W<TEdit>(kSwitch, "Edit597")->Text(), "0000");
  EXPECT_EQ(W<TEdit>(kSwitch, "Edit591")->Text(), "0");
  EXPECT_EQ(W<TEdit>(kSwitch, "Edit592")->Text(), "0");
  EXPECT_TRUE(W<TRadioButton>(kSwitch, "RadioButton41")->Checked());
  // Access 0 is shown by RadioButton41, and the three press actions are disabled with it.
  for (const char* rb : {"RadioButton43", "RadioButton44", "RadioButton45"})
    EXPECT_FALSE(W<TRadioButton>(kSwitch, rb)->Enabled()) << rb;
  // The show leaves the Modbus codes as they are (0): no default code is written.
  EXPECT_EQ(Rec(c)[special::modbusReadCode], 0);
  EXPECT_EQ(Rec(c)[special::modbusWriteCode], 0);

  // This has to come before the action radios are used: choosing RadioButton42 stores access 1 and
  // enables them.
  W<TRadioButton>(kSwitch, "RadioButton42")->SetChecked(true);
  EXPECT_EQ(Rec(c)[bit_operat::access], 1);
  EXPECT_TRUE(W<TRadioButton>(kSwitch, "RadioButton45")->Enabled());
  // Action 2 is chosen before 1, so the second choice must replace a stored value that is not
  // zero.
  W<TRadioButton>(kSwitch, "RadioButton45")->SetChecked(true);
  EXPECT_EQ(Rec(c)[bit_operat::action], 2);
  W<TRadioButton>(kSwitch, "RadioButton44")->SetChecked(true);
  EXPECT_EQ(Rec(c)[bit_operat::action], 1);
  W<TCheckBox>(kSwitch, "CheckBox238")->SetChecked(true);
  EXPECT_EQ(Rec(c)[bit_operat::bitOperation], 1);
  W<TCheckBox>(kSwitch, "CheckBox219")->SetChecked(true);
  EXPECT_EQ(Field(c, special::autoUpload, Width::U16), 1);
  W<TRadioButton>(kSwitch, "RadioButton41")->SetChecked(true);
  EXPECT_EQ(Rec(c)[bit_operat::access], 0);
  EXPECT_FALSE(W<TRadioButton>(kSwitch, "RadioButton44")->Enabled());

  // Any access value but 0 shows read-write.
  Select(kSwitch, [](uint8_t* r) {
    // Access 5 must be shown like 1, with the actions enabled, and action 2 must still pick
    // RadioButton45.
    r[bit_operat::access] = 5;
    r[bit_operat::action] = 2;
  });
  EXPECT_TRUE(W<TRadioButton>(kSwitch, "RadioButton42")->Checked());
  EXPECT_TRUE(W<TRadioButton>(kSwitch, "RadioButton45")->Checked());
  EXPECT_TRUE(W<TRadioButton>(kSwitch, "RadioButton43")->Enabled());
}

TEST_F(PointSwitchTest, IndicatorSwitchModbusGroupUnderTheModbusMasterOnly) {
  for (int protocol : {0, 1, 2, 3}) {
    SCOPED_TRACE(protocol);
    // Set before Select, because the group's visibility is checked as the show of the new control
    // leaves it.
    ProjectRootRecord->record.protocol = static_cast<uint32_t>(protocol);
    Select(kSwitch);
    EXPECT_EQ(W<TGroupBox>(kSwitch, "GroupBox114")->Visible(), protocol == 1);
    EXPECT_EQ(Sheet(kSwitch)->Find<TGroupBox>("Panel37GroupBox"), nullptr);
  }
  ProjectRootRecord->record.protocol = 1;
  TMyImage* c = Select(kSwitch);
  TModalScript script;
  // Queued ahead of the edits, so that a message box raised by one of them is answered with OK.
  script.Message([](const TMessageRequest&) { return mrOk; });
  // This box decides how Edit593 is read. Ticked, "1F" is hexadecimal and stores 0x1F, which is
  // 31; unticked, the text is decimal and 300 is held at 255. The box must therefore be set before
  // the text.
  W<TCheckBox>(kSwitch, "CheckBox242")->SetChecked(true);
  EXPECT_EQ(Rec(c)[special::stationFromVar], 1);
  W<TEdit>(kSwitch, "Edit593")->SetText("1F");
  EXPECT_EQ(Field(c, special::modbusStation, Width::U16), 0x1F);
  W<TCheckBox>(kSwitch, "CheckBox242")->SetChecked(false);
  W<TEdit>(kSwitch, "Edit593")->SetText("300");
  EXPECT_EQ(W<TEdit>(kSwitch, "Edit593")->Text(), "255");
  EXPECT_EQ(Field(c, special::modbusStation, Width::U16), 255);
  W<TEdit>(kSwitch, "Edit595")->SetText("1234");
  EXPECT_EQ(Field(c, special::modbusAddress, Width::U16), 0x1234);
  W<TEdit>(kSwitch, "Edit594")->SetText("70000");  // cut to 16 bits signed
  // 70000 is 0x11170; its low 16 bits are 0x1170, so 4464 is expected, still positive as a signed
  // 16-bit number although the field is 32 bits wide.
  EXPECT_EQ(Field(c, special::refreshTime, Width::I32), static_cast<int16_t>(70000 & 0xFFFF));
  W<TCheckBox>(kSwitch, "CheckBox241")->SetChecked(true);
  EXPECT_EQ(Rec(c)[special::autoRefresh], 1);
  EXPECT_FALSE(W<TEdit>(kSwitch, "Edit596")->Enabled());
  // The combos store function codes, not rows: read row 2 gives 3, while write row 3 gives 0x10,
  // so the two lists need their own mapping.
  Choose(W<TComboBox>(kSwitch, "ComboBox152"), 2);
  EXPECT_EQ(Rec(c)[special::modbusReadCode], 3);
  Choose(W<TComboBox>(kSwitch, "ComboBox153"), 3);
  EXPECT_EQ(Rec(c)[special::modbusWriteCode], 0x10);
  W<TCheckBox>(kSwitch, "CheckBox243")->SetChecked(true);
  W<TCheckBox>(kSwitch, "CheckBox244")->SetChecked(true);
  EXPECT_EQ(Rec(c)[special::modbusWriteOn], 1);
  EXPECT_EQ(Rec(c)[special::modbusReadOn], 1);
}

TEST_F(PointSwitchTest, IndicatorSwitchShowOfOutOfRangeValuesChangesNothing) {
  // The Modbus group is visible under 1 and hidden under 0 and 2, so the show is tried both ways.
  for (int protocol : {0, 1, 2}) {
    ProjectRootRecord->record.protocol = static_cast<uint32_t>(protocol);
    ExpectShowChangesNothing(kSwitch, [](uint8_t* r) {
      r[special::modbusReadCode] = 0;  // no codes: the show must not make them 1
      r[special::modbusWriteCode] = 0;
      // The limit of 15 applies to entered text. A stored 40 is shown as "40" and kept, which the
      // last check of this test confirms.
      SetField(r, bit_operat::bitNumber, Width::U16, 40);  // bit above 15
      r[bit_operat::access] = 200;
      r[bit_operat::action] = 9;  // no such action
      SetField(r, bit_operat::library, Width::U16, 50);  // no such library
      SetField(r, bit_operat::onIcon, Width::I16, -5);
      SetField(r, special::modbusStation, Width::U16, 5000);  // decimal station above 255
      SetField(r, special::autoUpload, Width::U16, 7);
      std::memset(r + place::name, 0xFF, 4);  // a bad name is the one store allowed: keep it valid here
      // Copies three bytes, the closing zero included, so the name reads "sw" and the fourth 0xFF
      // byte lies behind its end.
      std::memcpy(r + place::name, "sw", 3);
    });
  }
  EXPECT_EQ(W<TEdit>(kSwitch, "Edit598")->Text(), "40");
}

// Gives the project one library before each picker test. The file is written first, then added
// under its name, and the combos are refreshed last so that ComboBox151 lists it at row 0.
class PointSwitchPickerTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    path_ = editortest::TempRoot() + "/switch.ilib";
    // The picker test uses thumbnails 1 and 2, so the library needs at least three icons.
    projecttest::WriteLibrary(path_, 3);
    projecttest::AddLibrary("switch.ilib", path_);
    LoadLibra->UpdateLibraryCombos();
  }
  std::string path_;
};

TEST_F(PointSwitchPickerTest, IndicatorSwitchPicksOnAndOffIconsAndACancelKeepsTheIcon) {
  TMyImage* c = Select(kSwitch);
  // Kept to show later that picking icons does not resize the control on the canvas.
  const int width = c->Width();
  auto* library = W<TComboBox>(kSwitch, "ComboBox151");
  ASSERT_EQ(library->Items()->Count(), 1);
  EXPECT_EQ(library->ItemIndex(), 0);
  TModalScript script;
  bool locked = false;
  // The dialogs are modal, so their answers are queued before the clicks and used in click order:
  // ON, OFF, then ON again. The cast to a reference throws if another kind of form opens.
  script.Form([&](TForm& f) {
    auto& browser = dynamic_cast<TLoadLibra&>(f);
    // Read while the picker is open, since the library list and Button1 are locked just for the
    // pick; the list must be enabled again once the dialogs are closed.
    locked = !browser.ListBox1->Enabled() && !browser.Button1->Enabled();
    browser.ThumbnailClick(browser.Thumbnails.at(2));
  });
  script.Form([](TForm& f) {
    auto& browser = dynamic_cast<TLoadLibra&>(f);
    browser.ThumbnailClick(browser.Thumbnails.at(1));
  });
  script.Form(Cancel());
  W<TButton>(kSwitch, "Button97")->Click();
  W<TButton>(kSwitch, "Button104")->Click();
  W<TButton>(kSwitch, "Button97")->Click();  // cancelled: the ON icon stays
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(locked);
  // Different thumbnails were picked, 2 for ON and 1 for OFF, so swapped fields would be noticed.
  // The 2 also proves that the cancelled third dialog stored nothing.
  EXPECT_EQ(Field(c, bit_operat::onIcon, Width::I16), 2);
  EXPECT_EQ(Field(c, bit_operat::offIcon, Width::I16), 1);
  EXPECT_EQ(W<TEdit>(kSwitch, "Edit591")->Text(), "2");
  EXPECT_EQ(c->Width(), width);  // the canvas control keeps its picture and size
  EXPECT_TRUE(LoadLibra->ListBox1->Enabled());

  // No library at the combo's row: no picker opens.
  Select(kSwitch, [](uint8_t* r) { SetField(r, bit_operat::library, Width::U16, 4); });
  // One library is loaded, so row 4 has none behind it; the script stays empty because no dialog
  // is due.
  TModalScript none;
  W<TButton>(kSwitch, "Button97")->Click();
  EXPECT_TRUE(none.Done());
}

}  // namespace

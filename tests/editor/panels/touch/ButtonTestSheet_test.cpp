// Key test sheet: both key values and addresses, the release and press Modbus groups with their
// own fields and rules, the panel by protocol, the key code picker and the show.
#include "editor/resources/KeyPadSetting.h"
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

// Checks a sheet that holds two of nearly everything, one set of fields for the release of a key
// and one for the press. The main risk is a widget writing into the other set, so tests change one
// side and then read both. The Modbus groups depend on the protocol in the shared project record,
// which must be set before a control is shown. The key code dialogs are answered by a script
// queued before the clicks.
class ButtonTestTest : public SheetTest {};

constexpr int kTest = 0xFE18;

TEST_F(ButtonTestTest, EditsStoreTheirFields) {
  // The key values are hexadecimal and may be emptied, which stores 0 and leaves the edit blank.
  // The write-mode bit is capped at 0x1F, so "25" (37) becomes "1f".
  const std::vector<EditCase> cases = {
      {kTest, "Edit537", 0, "1g2", kType, "12", button_test::releaseKey, Width::U16, 0x12},
      {kTest, "Edit537", 5, "", kSet, "", button_test::releaseKey, Width::U16, 0},
      {kTest, "Edit544", 0, "BEEF", kSet, "BEEF", button_test::pressKey, Width::U16, 0xBEEF},
      {kTest, "Edit538", 0, "40", kSet, "40", touch::varAddress, Width::U16, 0x40},
      {kTest, "Edit545", 7, "", kSet, "", button_test::pressVarAddress, Width::U16, 0},
      {kTest, "Edit539", 0, "25", kSet, "1f", touch::kindWord, Width::U16, 0x1F},
      {kTest, "Edit534", 0, "", kSet, "ButtonTest", place::name, Width::U8, 'B'},
  };
  EXPECT_EQ(RunEdits(cases), 0);
  MainForm->SetLanguageFlag(1);
  TMyImage* c = Select(kTest);
  W<TEdit>(kTest, "Edit534")->SetText("");
  EXPECT_EQ(Text(c, place::name), "ButtonTest");  // one name in both languages
  // Both boxes are ticked before either field is read, so two boxes sharing one field would leave
  // the other at 0.
  W<TCheckBox>(kTest, "CheckBox209")->SetChecked(true);
  W<TCheckBox>(kTest, "CheckBox215")->SetChecked(true);
  EXPECT_EQ(Field(c, button_test::releaseKeyIsAddress, Width::U16), 1);
  EXPECT_EQ(Field(c, button_test::pressKeyIsAddress, Width::U16), 1);
}

TEST_F(ButtonTestTest, ModbusGroupsKeepTheirOwnFields) {
  ProjectRootRecord->record.protocol = 0;
  // This first show hides the groups; the next one, under protocol 1, must bring them back and lay
  // the panel out again.
  Select(kTest);
  ProjectRootRecord->record.protocol = 1;  // shown earlier in an ordinary project
  // The two stations are read in different ways. The release one comes from an address and is
  // shown as hex, 0x1A2 as "01A2"; the press one has no such flag and is shown as the plain
  // decimal 7.
  TMyImage* c = Select(kTest, [](uint8_t* r) {
    SetField(r, touch::modbusStation, Width::U16, 0x1A2);
    r[touch::stationFromVar] = 1;
    r[touch::modbusWriteCode] = 0x0F;
    SetField(r, button_test::pressStation, Width::U16, 7);
    r[button_test::pressWriteCode] = 0x10;
    r[button_test::pressUse] = 1;
  });
  auto* panel = W<TPanel>(kTest, "Panel29");
  auto* up = W<TGroupBox>(kTest, "GroupBox105");
  auto* down = W<TGroupBox>(kTest, "GroupBox104");
  EXPECT_TRUE(up->Visible());
  EXPECT_TRUE(down->Visible());
  EXPECT_LT(up->Top(), down->Top());
  // The release group sits above the press group, and the panel must end exactly at the lower edge
  // of the latter.
  EXPECT_EQ(panel->Height(), down->Top() + down->Height());
  EXPECT_EQ(up->Caption(), "Modbus弹起功能扩展");
  EXPECT_EQ(down->Caption(), "Modbus按下功能扩展");
  EXPECT_EQ(W<TEdit>(kTest, "Edit542")->Text(), "01A2");
  EXPECT_EQ(W<TEdit>(kTest, "Edit540")->Text(), "7");
  EXPECT_EQ(W<TComboBox>(kTest, "ComboBox147")->ItemIndex(), 2);
  EXPECT_EQ(W<TComboBox>(kTest, "ComboBox146")->ItemIndex(), 3);
  EXPECT_TRUE(W<TCheckBox>(kTest, "CheckBox212")->Checked());
  EXPECT_EQ(Sheet(kTest)->Find<TEdit>("Edit579"), nullptr);  // no length in either group
  // The function combos store their codes independently.
  Choose(W<TComboBox>(kTest, "ComboBox146"), 1);
  Choose(W<TComboBox>(kTest, "ComboBox147"), 3);
  // The combos store function codes and not rows: row 1 is 0x06, row 2 is 0x0F and row 3 is 0x10.
  EXPECT_EQ(Rec(c)[button_test::pressWriteCode], 0x06);
  EXPECT_EQ(Rec(c)[touch::modbusWriteCode], 0x10);
  // Choosing 0x10 must not fill in a length, as this sheet has no edit to show or correct it.
  EXPECT_EQ(Field(c, touch::modbusLength, Width::I16), 0);
  // Release station: decimal up to 255; the from-address box puts "0" and takes hex.
  W<TCheckBox>(kTest, "CheckBox213")->SetChecked(false);
  EXPECT_EQ(Rec(c)[touch::stationFromVar], 0);
  EXPECT_EQ(W<TEdit>(kTest, "Edit542")->Text(), "0");
  W<TEdit>(kTest, "Edit542")->SetText("300");
  EXPECT_EQ(W<TEdit>(kTest, "Edit542")->Text(), "255");
  EXPECT_EQ(Field(c, touch::modbusStation, Width::U16), 255);
  W<TCheckBox>(kTest, "CheckBox213")->SetChecked(true);
  EXPECT_EQ(W<TEdit>(kTest, "Edit542")->Text(), "0");
  // The decimal cap of 255 no longer applies once the station is an address: 0x1A2 is 418 and is
  // stored whole.
  W<TEdit>(kTest, "Edit542")->SetText("1a2");
  EXPECT_EQ(Field(c, touch::modbusStation, Width::U16), 0x1A2);
  // Press group: its own bytes, pressStation to pressModbusAddress; the from-address click only stores.
  W<TCheckBox>(kTest, "CheckBox211")->SetChecked(true);
  EXPECT_EQ(Rec(c)[button_test::pressStationFromVar], 1);
  // Unlike the release box, this one leaves the station text alone, so the 7 is still there. From
  // now on the edit reads hex, and "2g5" loses its g and stores 0x25.
  EXPECT_EQ(W<TEdit>(kTest, "Edit540")->Text(), "7");
  W<TEdit>(kTest, "Edit540")->SetText("2g5");
  EXPECT_EQ(Field(c, button_test::pressStation, Width::U16), 0x25);
  W<TEdit>(kTest, "Edit541")->SetText("abcd");
  EXPECT_EQ(Field(c, button_test::pressModbusAddress, Width::U16), 0xABCD);
  // The release address is still 0 after the press address was written, so the two edits do not
  // share a field.
  EXPECT_EQ(Field(c, touch::modbusAddress, Width::U16), 0);
  W<TCheckBox>(kTest, "CheckBox212")->SetChecked(false);
  EXPECT_EQ(Rec(c)[button_test::pressUse], 0);
  EXPECT_EQ(Rec(c)[touch::useFlag], 0);
  for (int protocol : {0, 3}) {
    ProjectRootRecord->record.protocol = static_cast<uint32_t>(protocol);
    // The control is shown again because the protocol is read during a show. With both groups
    // hidden, the panel must shrink to height 0 and leave no gap.
    Reshow(c);
    EXPECT_FALSE(up->Visible());
    EXPECT_FALSE(down->Visible());
    EXPECT_EQ(panel->Height(), 0);
  }
}

TEST_F(ButtonTestTest, KeyCodePickerAndShow) {
  TMyImage* c = Select(kTest);
  // The dialog is a global form the buttons rely on, so the test stops here if it was not created.
  ASSERT_NE(KeyPadSetting, nullptr);
  TModalScript script;
  script.Form([](TForm& f) {
    dynamic_cast<TKeyPadSetting&>(f).KeyCode = 0xF1;
    f.SetModalResult(mrOk);
  });
  script.Form([](TForm& f) {
    dynamic_cast<TKeyPadSetting&>(f).KeyCode = 0x41;
    f.SetModalResult(mrCancel);  // however it closes, the edit takes the current code
  });
  // The first button fills the release key and the second the press key, in the order of the
  // queued answers. Code 0xF1 appears padded to four digits.
  W<TButton>(kTest, "Button85")->Click();
  W<TButton>(kTest, "Button86")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(W<TEdit>(kTest, "Edit537")->Text(), "00F1");
  EXPECT_EQ(Field(c, button_test::releaseKey, Width::U16), 0xF1);
  EXPECT_EQ(Field(c, button_test::pressKey, Width::U16), 0x41);
  // The show loads both previews and the switch box from the record (not from the last control).
  TMyImage* paged = Select(kTest, [](uint8_t* r) {
    SetField(r, touch::pressEffect, Width::I16, 2);
    SetField(r, touch::targetPage, Width::I16, 1);
  });
  EXPECT_FALSE(W<TImage>(kTest, "Image29")->Picture()->Empty());
  EXPECT_FALSE(W<TImage>(kTest, "Image30")->Picture()->Empty());
  EXPECT_FALSE(W<TCheckBox>(kTest, "CheckBox208")->Checked());
  // A control without pages follows one that had both, so pictures left over from the previous
  // show would be noticed here.
  Select(kTest);
  EXPECT_TRUE(W<TImage>(kTest, "Image29")->Picture()->Empty());
  EXPECT_TRUE(W<TCheckBox>(kTest, "CheckBox208")->Checked());
  (void)paged;
  // The two write codes and the press station are set out of range separately, so a write-back in
  // either group is caught. An address flag of 7 would become 0 or 1 if its box were stored.
  ExpectShowChangesNothingUnderEveryProtocol(kTest, [](uint8_t* r) {
    SetField(r, touch::kindWord, Width::U16, 0x55);  // not a write mode
    r[touch::modbusWriteCode] = 0x99;
    r[button_test::pressWriteCode] = 0x42;
    SetField(r, button_test::pressStation, Width::U16, 0xFFFF);
    SetField(r, button_test::userFunction, Width::I32, 0x01000009);
    SetField(r, button_test::releaseKeyIsAddress, Width::U16, 7);
  });
}

}  // namespace

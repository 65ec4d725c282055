// Drag adjust sheet: the variable, the format and direction nibbles, the start and end values with
// their relative flags, voice id and the protocol groups against their bytes; shows of
// out-of-range values.
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

// Widgets are changed by name and the record is read back after each change. The start and end
// edits have two modes, decimal value or hex address, chosen by a flag byte in the record, so what
// a text means depends on that flag at the time of entry.
class DragAdjustTest : public SheetTest {};

constexpr int kDrag = 0xFE03;

TEST_F(DragAdjustTest, DragAdjustEditsStoreTheirFields) {
  // Sets the flag before the show, so that the end edit is already in hex mode when the text
  // arrives.
  auto relativeEnd = [](uint8_t* r) { r[drag_adjust::endIsAddress] = 1; };
  // The same edit follows different bounds in its two modes. Without relativeEnd, "40000" is
  // decimal and is cut to 32767. With it, "beef" is hex and stores 0xBEEF, which is 48879 and
  // above the decimal bound. Emptying also differs by field: the address keeps 0x55, the start
  // value and voice id become 0, and the name falls back to its default, whose first UTF-8 byte is
  // 0xE6.
  const std::vector<EditCase> cases = {
      {kDrag, "Edit176", 0, "1g2f", kSet, "12f", touch::varAddress, Width::U16, 0x12F},
      {kDrag, "Edit176", 0x55, "", kSet, "", touch::varAddress, Width::U16, 0x55},  // emptied stores nothing
      // start value, decimal: digits only, at most 32767; emptied stores 0
      {kDrag, "Edit177", 0, "12a3", kType, "123", drag_adjust::startValue, Width::U16, 123},
      {kDrag, "Edit177", 0, "40000", kSet, "32767", drag_adjust::startValue, Width::U16, 32767},
      {kDrag, "Edit177", 9, "", kSet, "", drag_adjust::startValue, Width::U16, 0},
      // end value as a relative address: hex, a non-hex character cut
      {kDrag, "Edit178", 0, "1G", kSet, "1", drag_adjust::endValue, Width::U16, 1, relativeEnd},
      {kDrag, "Edit178", 0, "beef", kSet, "beef", drag_adjust::endValue, Width::U16, 0xBEEF, relativeEnd},
      {kDrag, "Edit178", 0, "40000", kSet, "32767", drag_adjust::endValue, Width::U16, 32767},
      // voice id: above 254 becomes "255"; emptied stores 0 and stays empty
      {kDrag, "Edit584", 0, "300", kSet, "255", touch::voiceId, Width::U8, 255},
      {kDrag, "Edit584", 7, "", kSet, "", touch::voiceId, Width::U8, 0},
      {kDrag, "Edit175", 0, "", kSet, "拖动调节", place::name, Width::U8, 0xE6},
  };
  EXPECT_EQ(RunEdits(cases), 0);
  // The default name follows the interface language, so the flag is switched before the name is
  // emptied.
  MainForm->SetLanguageFlag(1);
  TMyImage* c = Select(kDrag);
  W<TEdit>(kDrag, "Edit175")->SetText("");
  EXPECT_EQ(Text(c, place::name), "DragAdjust");
}

TEST_F(DragAdjustTest, FormatAndDirectionShareOneByteAndRelativeBoxesResetTheirValue) {
  TMyImage* c = Select(kDrag);
  Choose(W<TComboBox>(kDrag, "ComboBox33"), 2);  // 调节低字节
  Choose(W<TComboBox>(kDrag, "ComboBox34"), 1);  // 纵向拖动
  // The format row goes into the high nibble and the direction row into the low one: 2 and 1 give
  // 0x21.
  EXPECT_EQ(Rec(c)[drag_adjust::formatDirection], 0x21);
  Choose(W<TComboBox>(kDrag, "ComboBox33"), 0);
  // Format row 0 clears only the high nibble, and the direction 1 chosen before must survive.
  EXPECT_EQ(Rec(c)[drag_adjust::formatDirection], 0x01);

  auto* end = W<TEdit>(kDrag, "Edit178");
  auto* relative = W<TCheckBox>(kDrag, "CheckBox178");
  end->SetText("500");
  EXPECT_EQ(Field(c, drag_adjust::endValue, Width::U16), 500);
  // Changing the mode changes the base in which the digits are read, so the old value is dropped
  // to 0 instead of being reinterpreted.
  relative->SetChecked(true);
  EXPECT_EQ(Rec(c)[drag_adjust::endIsAddress], 1);
  EXPECT_EQ(end->Text(), "0");
  EXPECT_EQ(Field(c, drag_adjust::endValue, Width::U16), 0);
  // Four hex digits cover a 16-bit address, up to FFFF; the decimal mode needs five for 32767.
  EXPECT_EQ(end->MaxLength(), 4);
  // A non-zero address is entered first, so the reset to 0 on unticking can be told from a value
  // that was 0 already.
  end->SetText("7f");
  relative->SetChecked(false);
  EXPECT_EQ(Rec(c)[drag_adjust::endIsAddress], 0);
  EXPECT_EQ(Field(c, drag_adjust::endValue, Width::U16), 0);
  EXPECT_EQ(end->MaxLength(), 5);
  // The start value has its own flag byte, separate from the end value's.
  W<TCheckBox>(kDrag, "CheckBox177")->SetChecked(true);
  EXPECT_EQ(Rec(c)[drag_adjust::startIsAddress], 1);

  // Voice: the box stores the flag and enables the edit.
  W<TCheckBox>(kDrag, "CheckBox236")->SetChecked(true);
  EXPECT_EQ(Rec(c)[touch::voiceFlag], 1);
  EXPECT_TRUE(W<TEdit>(kDrag, "Edit584")->Enabled());
  W<TCheckBox>(kDrag, "CheckBox236")->SetChecked(false);
  EXPECT_EQ(Rec(c)[touch::voiceFlag], 0);
  EXPECT_FALSE(W<TEdit>(kDrag, "Edit584")->Enabled());

  // The 32-bit function word under "执行函数".
  EXPECT_EQ(W<TGroupBox>(kDrag, "GroupBox182")->Caption(), "执行函数");
  W<TCheckBox>(kDrag, "CheckBox131")->SetChecked(true);
  // Ticking the box alone sets the top byte to 1 and leaves the lower 24 bits, which hold the
  // function number, at 0.
  EXPECT_EQ(Field(c, drag_adjust::userFunction, Width::I32), 0x01000000);
}

TEST_F(DragAdjustTest, ShowPutsRelativeValuesInHexAndSwitchesTheEditBack) {
  // The nibbles of 0x12 differ, so a show that mixed them up would put the wrong row in the
  // combos: format is 1 and direction is 2. The end value is flagged as an address while the start
  // value is not, so one appears as AB and the other as 1234.
  TMyImage* hex = Select(kDrag, [](uint8_t* r) {
    r[drag_adjust::endIsAddress] = 1;
    SetField(r, drag_adjust::endValue, Width::U16, 0xAB);
    SetField(r, drag_adjust::startValue, Width::U16, 1234);
    r[drag_adjust::formatDirection] = 0x12;
  });
  (void)hex;
  EXPECT_EQ(W<TEdit>(kDrag, "Edit178")->Text(), "AB");
  EXPECT_TRUE(W<TCheckBox>(kDrag, "CheckBox178")->Checked());
  EXPECT_EQ(W<TEdit>(kDrag, "Edit177")->Text(), "1234");
  EXPECT_EQ(W<TComboBox>(kDrag, "ComboBox33")->ItemIndex(), 1);
  EXPECT_EQ(W<TComboBox>(kDrag, "ComboBox34")->ItemIndex(), -1);  // direction 2: no row
  // The widgets are shared by the controls of this kind, so a control without the flag must bring
  // the edit back from hex to decimal. 65535 exceeds the 32767 allowed on entry but is displayed
  // uncut.
  TMyImage* dec = Select(kDrag, [](uint8_t* r) { SetField(r, drag_adjust::endValue, Width::U16, 65535); });
  auto* end = W<TEdit>(kDrag, "Edit178");
  EXPECT_EQ(end->Text(), "65535");  // shown unsigned as stored
  EXPECT_EQ(end->MaxLength(), 5);
  end->SetText("");
  end->SetFocus();
  // Typing sends one character at a time through the key filter: the 4 is taken and the x is
  // refused, which leaves 4 in the record.
  vcl::SimType(end, "4x");
  EXPECT_EQ(end->Text(), "4");
  EXPECT_EQ(Field(dec, drag_adjust::endValue, Width::U16), 4);
}

TEST_F(DragAdjustTest, ShowOfOutOfRangeValuesChangesNothing) {
  for (int protocol : {0, 1, 2}) {
    SCOPED_TRACE(protocol);
    // The protocol is set before the show because the show decides from it which groups appear.
    ProjectRootRecord->record.protocol = static_cast<uint32_t>(protocol);
    ExpectShowChangesNothing(kDrag, [](uint8_t* r) {
      SetField(r, drag_adjust::startValue, Width::U16, 40000);  // above the decimal bound
      SetField(r, drag_adjust::endValue, Width::U16, 0xFFFF);
      r[drag_adjust::endIsAddress] = 1;
      // Any value but 0 and 1 is unusual for a flag; the show must not reduce it to 1.
      r[drag_adjust::startIsAddress] = 7;
      r[drag_adjust::formatDirection] = 0xFF;
      r[touch::voiceFlag] = 1;
      r[touch::voiceId] = 255;
      r[touch::modbusWriteCode] = 0x42;  // no function row
      SetField(r, touch::modbusStation, Width::U16, 999);
      SetField(r, drag_adjust::userFunction, Width::I32, 0x01000063);  // no such function row
      SetField(r, touch::bacnetTemplate, Width::I16, 50);
    });
  }
}

TEST_F(DragAdjustTest, ProtocolGroupsFollowTheProjectProtocol) {
  ProjectRootRecord->record.protocol = 0;
  Select(kDrag);
  // Without a protocol the panel folds to no height and both protocol groups are hidden.
  EXPECT_EQ(W<TPanel>(kDrag, "Panel7")->Height(), 0);
  EXPECT_FALSE(W<TGroupBox>(kDrag, "GroupBox50")->Visible());
  EXPECT_FALSE(W<TGroupBox>(kDrag, "GroupBox75")->Visible());

  ProjectRootRecord->record.protocol = 1;
  TMyImage* c = Select(kDrag);
  EXPECT_TRUE(W<TGroupBox>(kDrag, "GroupBox50")->Visible());
  EXPECT_EQ(W<TLabel>(kDrag, "Edit282Label")->Caption(), "从站号：");
  auto* station = W<TEdit>(kDrag, "Edit282");
  // In decimal mode a station is held to 255; the edit shows the cut value and the record gets the
  // same one.
  station->SetText("300");
  EXPECT_EQ(station->Text(), "255");
  EXPECT_EQ(Field(c, touch::modbusStation, Width::U16), 255);
  station->SetText("");
  EXPECT_EQ(Field(c, touch::modbusStation, Width::U16), 255);  // emptied stores nothing
  // Ticking switches the station from a number to a hex variable address, so the old 255 is
  // replaced by 0. The bound of 255 no longer applies then: "1ff" is stored as 0x1FF, which is
  // 511.
  W<TCheckBox>(kDrag, "CheckBox44")->SetChecked(true);
  EXPECT_EQ(Rec(c)[touch::stationFromVar], 1);
  EXPECT_EQ(station->Text(), "0");
  station->SetText("1G");  // hex now, the G cut
  EXPECT_EQ(station->Text(), "1");
  station->SetText("1ff");
  EXPECT_EQ(Field(c, touch::modbusStation, Width::U16), 0x1FF);
  // The record holds the Modbus function code and not the row: row 3 is 0x10, write multiple
  // registers, which needs a length, so the length edit appears with it.
  Choose(W<TComboBox>(kDrag, "ComboBox69"), 3);
  EXPECT_EQ(Rec(c)[touch::modbusWriteCode], 0x10);
  EXPECT_TRUE(W<TEdit>(kDrag, "Edit576")->Visible());
  W<TEdit>(kDrag, "Edit576")->SetText("12");
  EXPECT_EQ(Field(c, touch::modbusLength, Width::U16), 12);
  Choose(W<TComboBox>(kDrag, "ComboBox69"), 1);
  // Leaving the multiple write resets the length to 0, so the 12 entered before does not stay
  // behind in a hidden edit.
  EXPECT_EQ(Field(c, touch::modbusLength, Width::U16), 0);
  EXPECT_FALSE(W<TEdit>(kDrag, "Edit576")->Visible());
  W<TEdit>(kDrag, "Edit276")->SetText("");
  EXPECT_EQ(Field(c, touch::modbusAddress, Width::U16), 0);
  // A non-zero address has to be there first, as otherwise keeping the value and storing 0 would
  // look the same.
  W<TEdit>(kDrag, "Edit276")->SetText("abc");
  W<TEdit>(kDrag, "Edit276")->SetText("");  // emptied stores nothing
  EXPECT_EQ(Field(c, touch::modbusAddress, Width::U16), 0xABC);

  ProjectRootRecord->record.protocol = 2;
  // The sheet still carries the Modbus state of the previous control, so this show must hide that
  // group as well as reveal its own.
  Select(kDrag, [](uint8_t* r) { r[touch::useFlag] = 1; });
  EXPECT_FALSE(W<TGroupBox>(kDrag, "GroupBox50")->Visible());
  EXPECT_TRUE(W<TGroupBox>(kDrag, "GroupBox75")->Visible());
  EXPECT_TRUE(W<TCheckBox>(kDrag, "CheckBox148")->Checked());
  EXPECT_TRUE(W<TCheckBox>(kDrag, "CheckBox96")->Checked());
}

}  // namespace

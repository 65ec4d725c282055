// Increment adjust sheet: its edits against the bytes they leave (bounds, the free bit edit,
// long press), the show and its edits, the caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/panels/display/SheetBinding.h"
#include "shared/project/Records.h"
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

constexpr int kInc = 0xFE02;

class AdjustIncSheetTest : public touchtest::SheetTest {};

TEST_F(AdjustIncSheetTest, EditsStoreTheirFieldWithFiltersAndBounds) {
  std::vector<EditCase> cases = {
      // increment adjust: address emptied shows "0"; step, bounds up to 65535; emptied stores 0
      {kInc, "Edit170", 0x77, "", kSet, "0", touch::varAddress, Width::U16, 0},
      {kInc, "Edit170", 0, "a-b", kType, "0ab", touch::varAddress, Width::U16, 0xAB},  // emptying put "0" first
      {kInc, "Edit174", 0, "70000", kSet, "65535", step_adjust::maximum, Width::U16, 65535},
      {kInc, "Edit172", 9, "", kSet, "", step_adjust::step, Width::U16, 0},
      {kInc, "Edit173", 0, "1x2", kType, "12", step_adjust::minimum, Width::U16, 12},
      {kInc, "Edit583", 0, "300", kSet, "255", touch::voiceId, Width::U8, 255},
      {kInc, "Edit585", 0, "300", kSet, "255", step_adjust::floatValue, Width::U8, 255},
      {kInc, "Edit585", 6, "", kSet, "", step_adjust::floatValue, Width::U8, 6},
      {kInc, "Edit625", 0, "11", kSet, "10", step_adjust::longPressValue, Width::U8, 10},
      {kInc, "Edit625", 0, "7", kSet, "7", step_adjust::longPressValue, Width::U8, 7},
      // the free bit edit: 0x20 and above become 1F; emptied stays empty and stores 0
      {kInc, "Edit171", 0, "25", kSet, "1F", touch::kindWord, Width::U16, 0x1F},
      {kInc, "Edit171", 0, "13", kSet, "13", touch::kindWord, Width::U16, 0x13},
      {kInc, "Edit171", 0x13, "", kSet, "", touch::kindWord, Width::U16, 0},
      {kInc, "Edit171", 0x13, "zz", kSet, "zz", touch::kindWord, Width::U16, 0x13},
  };
  WithFlagSet(cases, touch::voiceId);  // the voice id, with "语音设置ID" ticked
  WithFlagSet(cases, step_adjust::longPressValue);  // the long press value, with "使用长按功能" ticked
  EXPECT_EQ(RunEdits(cases), 1);  // the bit text that is not hex was reported
  // The free bit edit is shared by every increment adjust and a show in bit mode reads it: its
  // design text goes back, so the next test's show finds no "zz" there.
  W<TEdit>(kInc, "Edit171")->SetText("10");
}

TEST_F(AdjustIncSheetTest, ShowsAndEditsItsRecord) {
  TMyImage* c = Select(kInc, [](uint8_t* r) {
    SetField(r, touch::kindWord, Width::U16, 5);
    r[step_adjust::direction] = 1;
    r[step_adjust::wrap] = 0;
    SetField(r, step_adjust::step, Width::U16, 40000);
    SetField(r, step_adjust::maximum, Width::U16, 500);
    r[step_adjust::keyEffect] = 1;
    SetField(r, step_adjust::userFunction, Width::I32, 0x01000000 | 1);
    r[step_adjust::floatFlag] = 1;
    r[step_adjust::floatValue] = 9;
    r[step_adjust::longPress] = 0;
    r[step_adjust::longPressValue] = 6;
  });
  const std::vector<uint8_t> before = c->TouchRecord->bytes;
  auto* fn = W<TComboBox>(kInc, "ComboBox86");
  for (const char* f : {"f0", "f1"}) fn->Items()->Add(f);
  Reshow(c);
  EXPECT_EQ(c->TouchRecord->bytes, before);
  EXPECT_TRUE(W<TRadioButton>(kInc, "RadioButton8")->Checked());
  EXPECT_EQ(W<TEdit>(kInc, "Edit171")->Text(), "05");
  EXPECT_EQ(W<TComboBox>(kInc, "ComboBox31")->ItemIndex(), 1);
  EXPECT_EQ(W<TComboBox>(kInc, "ComboBox32")->ItemIndex(), 0);
  EXPECT_EQ(W<TComboBox>(kInc, "ComboBox78")->ItemIndex(), 1);
  EXPECT_EQ(W<TEdit>(kInc, "Edit172")->Text(), "40000");
  EXPECT_EQ(W<TEdit>(kInc, "Edit174")->Text(), "500");
  EXPECT_EQ(fn->ItemIndex(), 1);
  EXPECT_TRUE(W<TCheckBox>(kInc, "CheckBox130")->Checked());
  EXPECT_TRUE(W<TCheckBox>(kInc, "CheckBox237")->Checked());
  EXPECT_EQ(W<TEdit>(kInc, "Edit585")->Text(), "9");
  EXPECT_FALSE(W<TCheckBox>(kInc, "CheckBox258")->Checked());
  EXPECT_FALSE(W<TEdit>(kInc, "Edit625")->Enabled());
  EXPECT_EQ(W<TEdit>(kInc, "Edit625")->Text(), "0");

  // Bit control with the text "0" stores 0, the whole-word mode.
  W<TEdit>(kInc, "Edit171")->SetText("0");
  EXPECT_EQ(Field(c, touch::kindWord, Width::U16), 0);
  W<TRadioButton>(kInc, "RadioButton6")->SetChecked(true);
  EXPECT_EQ(Field(c, touch::kindWord, Width::U16), 1);
  W<TEdit>(kInc, "Edit171")->SetText("13");
  W<TRadioButton>(kInc, "RadioButton8")->SetChecked(true);  // reads the bit edit at once
  EXPECT_EQ(Field(c, touch::kindWord, Width::U16), 0x13);

  // 32-bit function word: row 0 in use is 0x01000000; unticking clears it.
  auto* use = W<TCheckBox>(kInc, "CheckBox130");
  fn->SetItemIndex(0);
  fn->OnChange(fn);
  EXPECT_EQ(static_cast<uint32_t>(Field(c, step_adjust::userFunction, Width::I32)), 0x01000000u);
  use->SetChecked(false);
  EXPECT_EQ(Field(c, step_adjust::userFunction, Width::I32), 0);
  EXPECT_EQ(fn->ItemIndex(), -1);
  fn->Items()->Clear();

  // Long press and voice: unticking puts "0" into the value, which stores 0.
  auto* longPress = W<TCheckBox>(kInc, "CheckBox258");
  longPress->SetChecked(true);
  EXPECT_EQ(Rec(c)[step_adjust::longPress], 1);
  W<TEdit>(kInc, "Edit625")->SetText("8");
  longPress->SetChecked(false);
  EXPECT_EQ(Rec(c)[step_adjust::longPress], 0);
  EXPECT_EQ(Rec(c)[step_adjust::longPressValue], 0);
  auto* voice = W<TCheckBox>(kInc, "CheckBox235");
  voice->SetChecked(true);
  W<TEdit>(kInc, "Edit583")->SetText("12");
  EXPECT_EQ(Rec(c)[touch::voiceId], 12);
  voice->SetChecked(false);
  EXPECT_EQ(Rec(c)[touch::voiceFlag], 0);
  EXPECT_EQ(Rec(c)[touch::voiceId], 0);
  W<TComboBox>(kInc, "ComboBox32")->SetItemIndex(1);
  W<TComboBox>(kInc, "ComboBox32")->OnChange(W<TComboBox>(kInc, "ComboBox32"));
  EXPECT_EQ(Rec(c)[step_adjust::wrap], 1);
}

TEST_F(AdjustIncSheetTest, EffectGroupCaptionWithItsColon) {
  Select(kInc);
  EXPECT_EQ(W<TGroupBox>(kInc, "GroupBox20")->Caption(), "按钮效果:");
}

// A stored long-press value above 10 (from a file) is shown as it is and stays; an edit clamps.
TEST_F(AdjustIncSheetTest, LongPressValueAboveTenShownAsStored) {
  TMyImage* c = Select(kInc, [](uint8_t* r) {
    r[step_adjust::longPress] = 1;
    r[step_adjust::longPressValue] = 40;
  });
  TEdit* value = W<TEdit>(kInc, "Edit625");
  EXPECT_TRUE(value->Enabled());
  EXPECT_EQ(value->Text(), "40");
  EXPECT_EQ(Rec(c)[step_adjust::longPressValue], 40);
  value->SetText("11");
  EXPECT_EQ(value->Text(), "10");
  EXPECT_EQ(Rec(c)[step_adjust::longPressValue], 10);
}

TEST_F(AdjustIncSheetTest, ShowOfOutOfRangeValuesChangesNothing) {
  ExpectShowChangesNothingUnderEveryProtocol(kInc, [](uint8_t* r) {
  SetField(r, touch::kindWord, Width::U16, 0x25);
  r[step_adjust::direction] = 7;
  r[step_adjust::wrap] = 9;
  r[step_adjust::keyEffect] = 4;
  SetField(r, step_adjust::userFunction, Width::I32, 0x02000005);
  r[step_adjust::floatValue] = 255;
  r[step_adjust::longPress] = 3;
  r[step_adjust::longPressValue] = 99;
  SetField(r, touch::modbusStation, Width::U16, 4000);
  });
}

}  // namespace

// Password sheet: the check mode radios, the verification address stored only in the ordinary
// mode, the fixed-value edit re-storing it under the relative flag, the effect group, and the
// show that now fills the sheet from the selected control.
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

class PasswordTest : public SheetTest {};

constexpr int kPass = 0xFE21;

TEST_F(PasswordTest, PasswordEditsStoreOnlyTheirFields) {
  auto mode = [](int m) { return [m](uint8_t* r) { SetField(r, password::mode, Width::U16, m); }; };
  const std::vector<EditCase> cases = {
      {kPass, "Edit628", 0, "1g2", kType, "12", touch::varAddress, Width::U16, 0x12, mode(0)},
      {kPass, "Edit628", 0x77, "", kSet, "", touch::varAddress, Width::U16, 0, mode(0)},
      {kPass, "Edit628", 0x77, "abc", kSet, "abc", touch::varAddress, Width::U16, 0x77, mode(1)},  // not the ordinary mode
      {kPass, "Edit628", 0x77, "", kSet, "", touch::varAddress, Width::U16, 0x77, mode(3)},
      {kPass, "Edit628", 0x77, "1z", kSet, "1", touch::varAddress, Width::U16, 0x77, mode(3)},  // still filtered
      {kPass, "Edit640", 5, "-4", kSet, "-1", touch::pressEffect, Width::I16, 5},  // basic variant: "-1", nothing stored
  };
  EXPECT_EQ(RunEdits(cases), 0);
}

TEST_F(PasswordTest, PasswordModesRelativeFlagAndFixedValue) {
  TMyImage* c = Select(kPass);
  W<TRadioButton>(kPass, "RadioButton60")->SetChecked(true);
  EXPECT_EQ(Field(c, password::mode, Width::U16), 1);
  W<TEdit>(kPass, "Edit628")->SetText("40");
  EXPECT_EQ(Field(c, touch::varAddress, Width::U16), 0);  // user password: not stored
  W<TRadioButton>(kPass, "RadioButton62")->SetChecked(true);
  EXPECT_EQ(Field(c, password::mode, Width::U16), 3);
  W<TRadioButton>(kPass, "RadioButton59")->SetChecked(true);
  EXPECT_EQ(Field(c, password::mode, Width::U16), 0);
  W<TEdit>(kPass, "Edit628")->SetText("41");
  EXPECT_EQ(Field(c, touch::varAddress, Width::U16), 0x41);
  // The fixed value re-stores the verification address only while the relative flag is set.
  SetField(c->TouchRecord->bytes.data(), touch::varAddress, Width::U16, 0x99);
  W<TEdit>(kPass, "Edit639")->SetText("x");
  EXPECT_EQ(Field(c, touch::varAddress, Width::U16), 0x99);
  W<TCheckBox>(kPass, "CheckBox265")->SetChecked(true);
  EXPECT_EQ(Rec(c)[password::relativeAddress], 1);
  W<TEdit>(kPass, "Edit639")->SetText("y");
  EXPECT_EQ(Field(c, touch::varAddress, Width::U16), 0x41);
  W<TCheckBox>(kPass, "CheckBox265")->SetChecked(false);
  EXPECT_EQ(Rec(c)[password::relativeAddress], 0);
  // Widgets without a record field are laid out but not editable.
  for (const char* name : {"Edit629", "Edit630", "Edit632", "Edit633", "Edit634", "Edit635", "Edit636", "Edit637", "Edit638"})
    EXPECT_FALSE(W<TEdit>(kPass, name)->Enabled()) << name;
  EXPECT_FALSE(W<TComboBox>(kPass, "ComboBox158")->Enabled());
  EXPECT_EQ(W<TComboBox>(kPass, "ComboBox158")->Items()->Strings(4), "清除密码");
}

TEST_F(PasswordTest, PasswordShowFillsTheSheetAndChangesNothing) {
  Select(kPass, [](uint8_t* r) {
    SetField(r, password::mode, Width::U16, 3);
    SetField(r, touch::varAddress, Width::U16, 0x1234);
    r[password::relativeAddress] = 1;
    SetField(r, touch::pressEffect, Width::I16, 2);
  });
  EXPECT_TRUE(W<TRadioButton>(kPass, "RadioButton62")->Checked());
  EXPECT_FALSE(W<TRadioButton>(kPass, "RadioButton59")->Checked());
  EXPECT_EQ(W<TEdit>(kPass, "Edit628")->Text(), "1234");
  EXPECT_TRUE(W<TCheckBox>(kPass, "CheckBox265")->Checked());
  EXPECT_EQ(W<TEdit>(kPass, "Edit640")->Text(), "2");
  EXPECT_FALSE(W<TImage>(kPass, "Image44")->Picture()->Empty());
  // Another control: its own values, not those last shown.
  Select(kPass);
  EXPECT_TRUE(W<TRadioButton>(kPass, "RadioButton59")->Checked());
  EXPECT_EQ(W<TEdit>(kPass, "Edit628")->Text(), "0000");
  EXPECT_FALSE(W<TCheckBox>(kPass, "CheckBox265")->Checked());
  EXPECT_TRUE(W<TCheckBox>(kPass, "CheckBox263")->Checked());
  ExpectShowChangesNothing(kPass, [](uint8_t* r) {
    SetField(r, password::mode, Width::U16, 2);  // no such mode
    r[password::relativeAddress] = 0xFF;
    SetField(r, touch::pressEffect, Width::I16, 300);
    SetField(r, touch::effectFromLibrary, Width::I16, 1);
    SetField(r, touch::effectLibrary, Width::I16, -2);
  });
}

TEST_F(PasswordTest, PasswordEffectPicksAPage) {
  TMyImage* c = Select(kPass);
  W<TCheckBox>(kPass, "CheckBox263")->SetChecked(false);
  TModalScript script;
  script.Form(PickPage(3)).Form(PickPage(1, false));
  W<TButton>(kPass, "Button164")->Click();
  W<TButton>(kPass, "Button164")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(W<TEdit>(kPass, "Edit640")->Text(), "3");
  EXPECT_EQ(Field(c, touch::pressEffect, Width::I16), 3);
  EXPECT_EQ(c->EffectPageName, "3.bmp");
  W<TCheckBox>(kPass, "CheckBox263")->SetChecked(true);
  EXPECT_EQ(Field(c, touch::pressEffect, Width::I16), -1);
  EXPECT_FALSE(W<TButton>(kPass, "Button164")->Enabled());
}

}  // namespace

// Timer and counter sheet: the three addresses, count or timer, precision and countdown base
// against their bytes, the effect and switch groups, and shows of out-of-range values.
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

// The tests share one pattern: Select makes a control of the given kind and shows it on its sheet,
// a widget found by name is changed, and Rec or Field reads back what reached the record. A lambda
// passed to Select sets record bytes before the show, so the widgets start from those values.
class CountTimeTest : public SheetTest {};

constexpr int kCount = 0xFE10;

TEST_F(CountTimeTest, TimerCounterEditsStoreTheirFields) {
  // A row gives the control code, the edit, the field's starting value, the text and how it is
  // entered, the text then expected, and the offset, width and value to find. "1G2" loses its G
  // and is read as hex, giving 0x12. The emptied name falls back to "CountTime", of which the
  // first byte is compared.
  const std::vector<EditCase> cases = {
      {kCount, "Edit268", 0, "1G2", kSet, "12", touch::varAddress, Width::U16, 0x12},
      {kCount, "Edit268", 0x55, "", kSet, "0", touch::varAddress, Width::U16, 0},  // emptied shows "0"
      {kCount, "Edit269", 0, "beef", kSet, "beef", count_time::statusAddress, Width::U16, 0xBEEF},
      {kCount, "Edit612", 7, "", kSet, "0", count_time::initialAddress, Width::U16, 0},
      {kCount, "Edit113", 0, "", kSet, "CountTime", place::name, Width::U8, 'C'},
  };
  EXPECT_EQ(RunEdits(cases), 0);
  TMyImage* c = Select(kCount);
  W<TRadioButton>(kCount, "RadioButton14")->SetChecked(true);
  EXPECT_EQ(Rec(c)[count_time::function], 1);
  // Going back to 0 shows that both buttons store their own value.
  W<TRadioButton>(kCount, "RadioButton13")->SetChecked(true);
  EXPECT_EQ(Rec(c)[count_time::function], 0);
  Choose(W<TComboBox>(kCount, "ComboBox114"), 6);
  EXPECT_EQ(Rec(c)[count_time::timingStep], 6);
  EXPECT_EQ(W<TComboBox>(kCount, "ComboBox114")->Items()->Strings(6), "60秒触发");
  W<TRadioButton>(kCount, "RadioButton48")->SetChecked(true);
  EXPECT_EQ(Rec(c)[count_time::countdownBase], 1);
  W<TRadioButton>(kCount, "RadioButton51")->SetChecked(true);
  EXPECT_EQ(Rec(c)[count_time::countdownBase], 2);
  // RadioButton51 and RadioButton13 are both ticked after the show, so base and function must stay
  // separate radio groups.
  Reshow(c);
  EXPECT_TRUE(W<TRadioButton>(kCount, "RadioButton51")->Checked());
  EXPECT_EQ(Rec(c)[count_time::countdownBase], 2);
  EXPECT_TRUE(W<TRadioButton>(kCount, "RadioButton13")->Checked());
  EXPECT_EQ(W<TEdit>(kCount, "Edit269")->Hint(), "开始为1，停止为0，暂停为2。");
}

TEST_F(CountTimeTest, NoEffectAndNoSwitchGreyOnlyTheirOwnWidgets) {
  TMyImage* c = Select(kCount, [](uint8_t* r) {
    // Both groups start filled, so that each "none" box has a value to clear.
    SetField(r, touch::pressEffect, Width::I16, 2);
    SetField(r, touch::targetPage, Width::I16, 1);
  });
  EXPECT_FALSE(W<TImage>(kCount, "Image35")->Picture()->Empty());
  W<TCheckBox>(kCount, "CheckBox248")->SetChecked(true);
  EXPECT_EQ(Field(c, touch::pressEffect, Width::I16), -1);
  // The library flag is cleared together with the effect, or -1 would still be marked as a library
  // icon.
  EXPECT_EQ(Field(c, touch::effectFromLibrary, Width::I16), 0);
  EXPECT_FALSE(W<TEdit>(kCount, "Edit610")->Enabled());
  EXPECT_FALSE(W<TButton>(kCount, "Button107")->Enabled());
  EXPECT_TRUE(W<TButton>(kCount, "Button109")->Enabled());
  W<TCheckBox>(kCount, "CheckBox248")->SetChecked(false);
  EXPECT_TRUE(W<TButton>(kCount, "Button107")->Enabled());
  // Only the switch button may grey here; Button107 was enabled just before and must stay so.
  W<TCheckBox>(kCount, "CheckBox250")->SetChecked(true);
  EXPECT_EQ(Field(c, touch::targetPage, Width::I16), -1);
  EXPECT_FALSE(W<TButton>(kCount, "Button109")->Enabled());
  EXPECT_TRUE(W<TButton>(kCount, "Button107")->Enabled());
  EXPECT_TRUE(W<TImage>(kCount, "Image36")->Picture()->Empty());
  // An icon of a library as the effect shows no page picture.
  Select(kCount, [](uint8_t* r) {
    // With this flag set, 3 counts as an icon number although the project also has a page 3.
    SetField(r, touch::effectFromLibrary, Width::I16, 1);
    SetField(r, touch::pressEffect, Width::I16, 3);
  });
  EXPECT_TRUE(W<TImage>(kCount, "Image35")->Picture()->Empty());
  TModalScript script;
  script.Form(PickPage(2));
  TMyImage* d = Select(kCount);
  // The box must be unticked first, because it greys the button that opens the picker.
  W<TCheckBox>(kCount, "CheckBox250")->SetChecked(false);
  W<TButton>(kCount, "Button109")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Field(d, touch::targetPage, Width::I16), 2);
  EXPECT_EQ(d->TargetPageName, "2.bmp");
}

TEST_F(CountTimeTest, ShowOfOutOfRangeValuesChangesNothing) {
  ExpectShowChangesNothing(kCount, [](uint8_t* r) {
    // A show may read 5 as "timer" but must not rewrite it as 1.
    r[count_time::function] = 5;
    r[count_time::timingStep] = 9;   // no precision row
    r[count_time::countdownBase] = 3;   // no base
    SetField(r, touch::targetPage, Width::I16, 99);
    SetField(r, touch::effectLibrary, Width::I16, 30);
  });
  EXPECT_TRUE(W<TRadioButton>(kCount, "RadioButton14")->Checked());  // any non-zero byte: the timer
}

}  // namespace

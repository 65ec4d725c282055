// Rotary adjust sheet: the variable, centre, radii, angles and values against their bytes, the
// centre picker, the effect and switch groups, and shows of out-of-range values.
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

// Adds nothing to SheetTest. Its own class gives these tests a suite of their own, while
// selection, widget lookup and record checks come from the shared fixture.
class TurnAdjustTest : public SheetTest {};

// Control code that the tests pass both to select a control and to find the widgets of its sheet.
constexpr int kTurn = 0xFE09;

TEST_F(TurnAdjustTest, RotaryAdjustEditsStoreTheirFields) {
  // A row gives the control code, the widget, the field's value beforehand, the input, the text
  // left in the box, and the field with its width and expected value. Bad characters drop out, so
  // "1g2f" becomes 12f and is stored as 0x12F. An emptied number keeps the old value, such as
  // 0x55. For 70000 the centre y wraps to 4464, while the outer radius is held at 65535.
  const std::vector<EditCase> cases = {
      {kTurn, "Edit308", 0, "1g2f", kSet, "12f", touch::varAddress, Width::U16, 0x12F},
      {kTurn, "Edit308", 0x55, "", kSet, "", touch::varAddress, Width::U16, 0x55},
      {kTurn, "Edit310", 0, "12x3", kType, "123", turn_adjust::centerX, Width::U16, 123},
      {kTurn, "Edit310", 9, "", kSet, "", turn_adjust::centerX, Width::U16, 9},
      {kTurn, "Edit324", 0, "70000", kSet, "70000", turn_adjust::centerY, Width::U16, 70000 & 0xFFFF},  // its low 16 bits
      {kTurn, "Edit309", 0, "30", kSet, "30", turn_adjust::innerRadius, Width::U16, 30},
      {kTurn, "Edit311", 0, "70000", kSet, "65535", turn_adjust::outerRadius, Width::U16, 65535},
      {kTurn, "Edit312", 0, "45", kSet, "45", turn_adjust::startAngle, Width::U16, 45},
      {kTurn, "Edit312", 90, "", kSet, "", turn_adjust::startAngle, Width::U16, 90},  // an emptied angle keeps it
      {kTurn, "Edit313", 0, "500", kSet, "500", turn_adjust::startValue, Width::U16, 500},
      {kTurn, "Edit314", 0, "270", kSet, "270", turn_adjust::endAngle, Width::U16, 270},
      {kTurn, "Edit315", 0, "65535", kSet, "65535", turn_adjust::endValue, Width::U16, 65535},
      {kTurn, "Edit305", 0, "", kSet, "RollAdjust", place::name, Width::U8, 'R'},
  };
  EXPECT_EQ(RunEdits(cases), 0);
  // The fallback name is checked again under the other language flag, because it must stay
  // RollAdjust there too.
  MainForm->SetLanguageFlag(1);
  TMyImage* c = Select(kTurn);
  W<TEdit>(kTurn, "Edit305")->SetText("");
  EXPECT_EQ(Text(c, place::name), "RollAdjust");
  // Six characters leave room for 70000, so the box itself does not keep the centre within 16
  // bits. Three characters hold an angle to 999 at most.
  EXPECT_EQ(W<TEdit>(kTurn, "Edit324")->MaxLength(), 6);
  EXPECT_EQ(W<TEdit>(kTurn, "Edit312")->MaxLength(), 3);
}

TEST_F(TurnAdjustTest, CentrePickerEffectAndSwitch) {
  TMyImage* c = Select(kTurn);
  TModalScript script;
  int mode = -1;
  // Both answers are queued before the first click, since each click opens a dialog that takes the
  // next one: first the pick at (120, 80), then the cancel.
  script.Form(PickArea(120, 80, 0, 0, &mode)).Form(Cancel());
  W<TButton>(kTurn, "Button57")->Click();
  // The mode started at -1, so a 1 here also shows that the picker really opened.
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(W<TEdit>(kTurn, "Edit310")->Text(), "120");
  EXPECT_EQ(W<TEdit>(kTurn, "Edit324")->Text(), "80");
  EXPECT_EQ(Field(c, turn_adjust::centerX, Width::U16), 120);
  EXPECT_EQ(Field(c, turn_adjust::centerY, Width::U16), 80);
  W<TButton>(kTurn, "Button57")->Click();  // closed without confirming
  EXPECT_EQ(Field(c, turn_adjust::centerX, Width::U16), 120);
  EXPECT_TRUE(script.Done());

  auto* library = W<TCheckBox>(kTurn, "CheckBox67");
  library->SetChecked(true);
  EXPECT_TRUE(W<TComboBox>(kTurn, "ComboBox76")->Enabled());
  W<TCheckBox>(kTurn, "CheckBox62")->SetChecked(false);
  // A value other than -1 goes in first, so the -1 read further down proves that clearing the
  // library box reset it.
  W<TEdit>(kTurn, "Edit306")->SetText("3");
  EXPECT_EQ(Field(c, touch::effectFromLibrary, Width::I16), 1);
  library->SetChecked(false);
  EXPECT_FALSE(W<TComboBox>(kTurn, "ComboBox76")->Enabled());
  EXPECT_EQ(Field(c, touch::effectFromLibrary, Width::I16), 0);
  EXPECT_EQ(W<TEdit>(kTurn, "Edit306")->Text(), "-1");
  // The function group is filled by the show but not on view.
  EXPECT_FALSE(W<TGroupBox>(kTurn, "GroupBox70")->Visible());
  TMyImage* none = Select(kTurn);
  EXPECT_TRUE(W<TCheckBox>(kTurn, "CheckBox69")->Checked());  // targetPage = -1
  EXPECT_TRUE(W<TImage>(kTurn, "Image23")->Picture()->Empty());
  (void)none;
  // The callback edits the record before the sheet is shown, so page 2 is what the show finds and
  // draws.
  Select(kTurn, [](uint8_t* r) { SetField(r, touch::targetPage, Width::I16, 2); });
  EXPECT_FALSE(W<TImage>(kTurn, "Image23")->Picture()->Empty());
}

TEST_F(TurnAdjustTest, ShowOfOutOfRangeValuesChangesNothing) {
  // The values go straight into the record, past the limits of the edit boxes. Showing the sheet
  // must not write a corrected value back: an angle of 800 has to remain 800.
  ExpectShowChangesNothing(kTurn, [](uint8_t* r) {
    SetField(r, touch::kindWord, Width::I16, 5);  // no format row
    SetField(r, turn_adjust::centerX, Width::U16, 9999);
    SetField(r, turn_adjust::startAngle, Width::U16, 800);
    SetField(r, touch::targetPage, Width::I16, 40);
    SetField(r, touch::pressEffect, Width::I16, -9);
    SetField(r, turn_adjust::userFunction, Width::I32, 0x01000050);
  });
}

}  // namespace

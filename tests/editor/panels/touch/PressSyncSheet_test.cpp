// Press return sheet: the three actions' addresses, lengths and modes against their bytes, the
// show of out-of-range values, and the effect and switch pickers.
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

// Checks the press return sheet, whose record holds a mode, a source address, a target address and
// a length for each of three actions: press, hold and release. The tests enter values through the
// widgets and read the record's bytes, then go the other way and compare the widgets with a
// prepared record. Since the three groups are alike, distinct values are used to tell a crossed
// field from a right one. The last test runs the effect and switch page pickers from a queued
// script.
class PressSyncTest : public SheetTest {};

constexpr int kPress = 0xFE08;

TEST_F(PressSyncTest, PressReturnEditsStoreTheirActionFields) {
  // Addresses are read as hexadecimal, so "12f" stores 0x12F, while lengths are decimal, so "12"
  // stores 12. Emptying differs as well: an address goes to 0, a length keeps its old value. For
  // the name just the first byte is compared, 0xE5, which opens the UTF-8 form of the default
  // text.
  const std::vector<EditCase> cases = {
      {kPress, "Edit326", 0, "1g2f", kSet, "12f", press_sync::pressSource, Width::U16, 0x12F},
      {kPress, "Edit325", 0x55, "", kSet, "0000", press_sync::pressTarget, Width::U16, 0},  // emptied: "0000", stores 0
      {kPress, "Edit332", 0, "BEEF", kSet, "BEEF", press_sync::holdSource, Width::U16, 0xBEEF},
      {kPress, "Edit331", 0, "7", kSet, "7", press_sync::holdTarget, Width::U16, 7},
      {kPress, "Edit335", 0, "abcd", kSet, "abcd", press_sync::releaseSource, Width::U16, 0xABCD},
      {kPress, "Edit334", 9, "", kSet, "0000", press_sync::releaseTarget, Width::U16, 0},
      // lengths: a byte; a larger number is held at 255; emptied keeps the field
      {kPress, "Edit322", 0, "12", kType, "12", press_sync::pressLength, Width::U8, 12},
      {kPress, "Edit322", 0, "300", kSet, "255", press_sync::pressLength, Width::U8, 255},
      {kPress, "Edit322", 7, "", kSet, "", press_sync::pressLength, Width::U8, 7},
      {kPress, "Edit330", 0, "4x2", kSet, "42", press_sync::holdLength, Width::U8, 42},
      {kPress, "Edit333", 0, "255", kSet, "255", press_sync::releaseLength, Width::U8, 255},
      {kPress, "Edit333", 3, "", kSet, "", press_sync::releaseLength, Width::U8, 3},
      // the name: emptied takes the default
      {kPress, "Edit336", 0, "", kSet, "同步数据返回", place::name, Width::U8, 0xE5},
  };
  // With 0 expected, dropping stray letters, holding 300 at 255 and emptying an edit must all pass
  // without a report.
  EXPECT_EQ(RunEdits(cases), 0);
  // The table ran under the earlier language; with flag 1 the emptied name must take the other
  // default.
  MainForm->SetLanguageFlag(1);
  TMyImage* c = Select(kPress);
  W<TEdit>(kPress, "Edit336")->SetText("");
  EXPECT_EQ(Text(c, place::name), "synchDataRet");
}

TEST_F(PressSyncTest, PressReturnModeCombosStoreTheModeInFrontOfTheirGroup) {
  TMyImage* c = Select(kPress);
  struct Combo {
    const char* name;
    int offset;
  } combos[] = {{"ComboBox80", press_sync::pressMode}, {"ComboBox82", press_sync::holdMode}, {"ComboBox83", press_sync::releaseMode}};
  // Starts at 1 and grows with each combo, so the three modes end up different and none of them is
  // 0.
  int row = 1;
  for (const Combo& k : combos) {
    SCOPED_TRACE(k.name);
    auto* combo = W<TComboBox>(kPress, k.name);
    ASSERT_EQ(combo->Items()->Count(), 4);
    EXPECT_EQ(combo->Items()->Strings(3), "0x03");
    Choose(combo, row);
    // The mode is the row itself: row 3, labelled "0x03", stores 3.
    EXPECT_EQ(Rec(c)[k.offset], row);
    ++row;
  }
  // Read again after all three choices, to catch a combo that overwrote the mode of an earlier
  // one.
  EXPECT_EQ(Rec(c)[press_sync::pressMode], 1);
  EXPECT_EQ(Rec(c)[press_sync::holdMode], 2);
  EXPECT_EQ(Rec(c)[press_sync::releaseMode], 3);

  // Reselected: each address in its own edit, each mode in its combo.
  TMyImage* other = Select(kPress, [](uint8_t* r) {
    // No two addresses or lengths are equal, so an edit that shows its neighbour's field fails the
    // comparison below.
    SetField(r, press_sync::pressSource, Width::U16, 0x1111);
    SetField(r, press_sync::pressTarget, Width::U16, 0x2222);
    r[press_sync::pressLength] = 5;
    SetField(r, press_sync::holdSource, Width::U16, 0x3333);
    SetField(r, press_sync::holdTarget, Width::U16, 0x4444);
    r[press_sync::holdLength] = 6;
    SetField(r, press_sync::releaseSource, Width::U16, 0x5555);
    SetField(r, press_sync::releaseTarget, Width::U16, 0x6666);
    r[press_sync::releaseLength] = 7;
    // The modes 3, 0 and 2 differ from the rows 1, 2 and 3 chosen above, so a combo left as it was
    // would be noticed.
    r[press_sync::pressMode] = 3;
    r[press_sync::holdMode] = 0;
    r[press_sync::releaseMode] = 2;
  });
  (void)other;
  // Addresses are expected as four hexadecimal digits, lengths as plain decimal numbers.
  const std::pair<const char*, const char*> shown[] = {
      {"Edit326", "1111"}, {"Edit325", "2222"}, {"Edit322", "5"}, {"Edit332", "3333"}, {"Edit331", "4444"},
      {"Edit330", "6"},    {"Edit335", "5555"}, {"Edit334", "6666"}, {"Edit333", "7"}};
  for (auto [edit, text] : shown) EXPECT_EQ(W<TEdit>(kPress, edit)->Text(), text) << edit;
  EXPECT_EQ(W<TComboBox>(kPress, "ComboBox80")->ItemIndex(), 3);
  EXPECT_EQ(W<TComboBox>(kPress, "ComboBox82")->ItemIndex(), 0);
  EXPECT_EQ(W<TComboBox>(kPress, "ComboBox83")->ItemIndex(), 2);
}

TEST_F(PressSyncTest, PressReturnShowOfOutOfRangeValuesChangesNothing) {
  ExpectShowChangesNothing(kPress, [](uint8_t* r) {
    r[press_sync::pressMode] = 9;  // no such mode row
    r[press_sync::holdMode] = 0xFF;
    // The combo's rows end at 3, so 4 is the first value past them.
    r[press_sync::releaseMode] = 4;
    r[press_sync::pressLength] = 255;
    SetField(r, touch::pressEffect, Width::I16, -7);
    SetField(r, touch::targetPage, Width::I16, 99);  // no such page
    SetField(r, touch::effectLibrary, Width::I16, 40);  // no such library
    SetField(r, press_sync::userFunction, Width::I32, 0x02000005);
  });
  // Mode 9 has no row, so the combo shows no selection, and that -1 must not be written back over
  // the 9.
  EXPECT_EQ(W<TComboBox>(kPress, "ComboBox80")->ItemIndex(), -1);
  EXPECT_FALSE(W<TCheckBox>(kPress, "CheckBox137")->Checked());
}

TEST_F(PressSyncTest, PressReturnPicksEffectAndSwitchPages) {
  TMyImage* c = Select(kPress);
  // Both boxes are cleared before picking, because a ticked CheckBox75 stands for no effect and
  // stores -1, as the end of this test shows.
  W<TCheckBox>(kPress, "CheckBox75")->SetChecked(false);
  W<TCheckBox>(kPress, "CheckBox77")->SetChecked(false);
  TModalScript script;
  // Answers are used in click order: page 2 goes to Button60, page 1 to the first click of
  // Button61, and the cancelled page 3 to its second.
  script.Form(PickPage(2)).Form(PickPage(1)).Form(PickPage(3, false));
  W<TButton>(kPress, "Button60")->Click();
  W<TButton>(kPress, "Button61")->Click();
  W<TButton>(kPress, "Button61")->Click();  // cancelled
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Field(c, touch::pressEffect, Width::I16), 2);
  EXPECT_EQ(c->EffectPageName, "2.bmp");
  EXPECT_FALSE(W<TImage>(kPress, "Image26")->Picture()->Empty());
  // Still 1, not 3: the cancelled pick leaves both the stored page and its file name alone.
  EXPECT_EQ(Field(c, touch::targetPage, Width::I16), 1);
  EXPECT_EQ(c->TargetPageName, "1.bmp");
  // Ticking the box again must replace the picked page 2 with -1.
  W<TCheckBox>(kPress, "CheckBox75")->SetChecked(true);
  EXPECT_EQ(Field(c, touch::pressEffect, Width::I16), -1);
}

}  // namespace

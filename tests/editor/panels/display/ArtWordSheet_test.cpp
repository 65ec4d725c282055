// Art text sheet: edits against the record bytes, the digit-0 icon's picker, disable and preview.
#include "tests/editor/panels/display/IconSheetFixture.h"

namespace {

using namespace iconsheets;
using namespace layout;

// Drives the art text sheet through its widgets and reads the control's record after the changes.
// Select places a control and shows its sheet, so a text, pick or tick runs the sheet's handlers,
// which write the record bytes. Dialogs are answered by a script queued before the click that
// opens them, and in the second test each step builds on the state the previous ones left.
constexpr int kArt = 0x5A03;

class ArtWordSheetTest : public IconSheetTest {};

TEST_F(ArtWordSheetTest, EditsStoreTheirFields) {
  // A row reads: edit, preset field value, text, way of entry, text shown afterwards, field, value
  // stored. Typing "7g7" loses the g and leaves hex 0x77; emptying Edit564 keeps its preset 0x20.
  RunEdits(kArt, {
      {"Edit56", 0, "7g7", kType, "77", U16(display::varAddress), 0x77},
      {"Edit564", 0x20, "", kSet, "", U16(display::descriptionPointer), 0x20},
      {"Edit58", 0, "9", kSet, "9", U8(art_word::intDigits), 9},
      {"Edit58", 4, "", kSet, "", U8(art_word::intDigits), 4},
      {"Edit59", 3, "0", kSet, "0", U8(art_word::decDigits), 0},
      {"Edit59", 0, "x", kType, "", U8(art_word::decDigits), 0},
      {"Edit57", 2, "", kSet, "", I16(art_word::icon0), 2},
  });
  TMyImage* c = Select(kArt);
  Pick(W<TComboBox>(kArt, "ComboBox12"), 4);  // "超长整数(8字节)"
  Pick(W<TComboBox>(kArt, "ComboBox11"), 1);
  Pick(W<TComboBox>(kArt, "ComboBox13"), 1);
  EXPECT_EQ(Rec(c)[art_word::varType], 4);
  EXPECT_EQ(Rec(c)[art_word::displayMode], 1);
  EXPECT_EQ(Rec(c)[art_word::alignment], 1);
  EXPECT_EQ(W<TComboBox>(kArt, "ComboBox12")->Items()->Count(), 7);
  // An emptied name is replaced by the sheet's default, Chinese here because SetUp puts the
  // language flag to 0.
  W<TEdit>(kArt, "Edit54")->SetText("");
  EXPECT_STREQ(reinterpret_cast<const char*>(Rec(c) + place::name), "艺术字显示");
}

TEST_F(ArtWordSheetTest, DigitZeroIconPickerDisableAndPreview) {
  TMyImage* c = Select(kArt, [](uint8_t* r) { r[art_word::library] = 255; });
  EXPECT_EQ(W<TComboBox>(kArt, "ComboBox10")->ItemIndex(), -1);
  // No library chosen: the preview puts the placeholder.
  W<TCheckBox>(kArt, "CheckBox106")->SetChecked(true);
  EXPECT_EQ(c->PreviewMode, 0);
  W<TCheckBox>(kArt, "CheckBox106")->SetChecked(false);
  Pick(W<TComboBox>(kArt, "ComboBox10"), 0);
  TModalScript script;
  // Cancelling the picker does not keep the old icon: it stores -1.
  script.Form([](TForm& f) { f.SetModalResult(mrCancel); });
  W<TButton>(kArt, "Button15")->Click();
  EXPECT_EQ(W<TEdit>(kArt, "Edit57")->Text(), "-1");
  EXPECT_EQ(Get(c, I16(art_word::icon0)), -1);
  PickThumbnail(script, 1);
  W<TButton>(kArt, "Button15")->Click();
  EXPECT_EQ(Get(c, I16(art_word::icon0)), 1);
  EXPECT_TRUE(script.Done());
  W<TCheckBox>(kArt, "CheckBox106")->SetChecked(true);
  EXPECT_EQ(c->PreviewMode, 1);
  W<TCheckBox>(kArt, "CheckBox121")->SetChecked(true);
  // Disabling overwrites the icon 1 picked above. Unticking the box later only enables the widgets
  // again; the field stays -1.
  EXPECT_EQ(Get(c, I16(art_word::icon0)), -1);
  EXPECT_FALSE(W<TButton>(kArt, "Button15")->Enabled());
  EXPECT_FALSE(W<TCheckBox>(kArt, "CheckBox106")->Enabled());
  W<TCheckBox>(kArt, "CheckBox121")->SetChecked(false);
  EXPECT_TRUE(W<TButton>(kArt, "Button15")->Enabled());
  EXPECT_EQ(Get(c, I16(art_word::icon0)), -1);

  ProjectRootRecord->record.protocol = 1;
  // The new protocol reaches the sheet only when the control is shown again.
  Reshow(c);
  W<TCheckBox>(kArt, "CheckBox40")->SetChecked(true);
  EXPECT_FALSE(W<TEdit>(kArt, "Edit345")->Enabled());
}

}  // namespace

// Animated icon and picture animation sheets: edits against the record bytes, new controls, the
// read-function combo beside the display mode, the spare word and the icon slots.
#include "tests/editor/panels/display/IconSheetFixture.h"

namespace {

using namespace iconsheets;
using namespace layout;

// Compares the widgets of two sheets, for control kinds 0x5A01 and 0x5A04, with the record bytes
// of the control they edit. RunEdits makes a new control for each table row, so the rows do not
// depend on one another; the other tests keep their controls and rely on the order of their steps.
// Reshow() brings an existing control's sheet back after its record or the language changed, or
// another control was selected. Dialog answers are queued in a TModalScript before the buttons are
// clicked.
constexpr int kMotion = 0x5A01, kAnimo = 0x5A04;

class PicMotionSheetTest : public IconSheetTest {};

TEST_F(PicMotionSheetTest, EditsStoreTheirFields) {
  // Typed text is filtered by the kind of field: "a0z" leaves a0 in a hex edit and stores 0xA0,
  // "12q3" leaves 123 in a decimal one. The nonzero presets matter for the emptied edits, which
  // must keep the old number: 44 stays 44.
  RunEdits(kMotion, {
      {"Edit62", 0, "a0z", kType, "a0", U16(display::varAddress), 0xA0},
      {"Edit562", 0, "FFFF", kSet, "FFFF", U16(display::descriptionPointer), 0xFFFF},
      {"Edit63", 0, "12q3", kType, "123", U16(pic_motion::stopValue), 123},
      {"Edit63", 44, "", kSet, "", U16(pic_motion::stopValue), 44},
      {"Edit64", 0, "9999", kSet, "9999", I16(pic_motion::startValue), 9999},
      {"Edit64", 7, "", kSet, "", I16(pic_motion::startValue), 7},
      {"Edit65", 3, "", kSet, "", I16(pic_motion::stopIcon), 3},
      {"Edit66", 0, "2", kSet, "2", I16(pic_motion::firstIcon), 2},
      {"Edit67", -1, "-1", kSet, "-1", I16(pic_motion::lastIcon), -1},
  });
  RunEdits(kAnimo, {
      {"Edit565", 0, "12G4", kSet, "124", U16(display::descriptionPointer), 0x124},
      {"Edit43", 0, "3", kSet, "3", I16(animo_icon::startPos), 3},
      {"Edit44", 0, "1a2", kType, "12", I16(animo_icon::endPos), 12},
      {"Edit45", 0, "9999", kSet, "9999", I16(animo_icon::displayTime), 9999},
      {"Edit45", 40, "", kSet, "", I16(animo_icon::displayTime), 40},
  });
}

TEST_F(PicMotionSheetTest, NewControlsShowTheirZeroFields) {
  TMyImage* m = Select(kMotion);
  // The icon fields of a new control start at 0, which is a real icon number, and not at the -1
  // that a disabled slot holds.
  for (Field f : {U16(pic_motion::stopValue), I16(pic_motion::startValue), I16(pic_motion::stopIcon),
                  I16(pic_motion::firstIcon), I16(pic_motion::lastIcon), U8(pic_motion::library),
                  U8(pic_motion::displayMode)})
    EXPECT_EQ(Get(m, f), 0);
  EXPECT_EQ(W<TComboBox>(kMotion, "ComboBox15")->ItemIndex(), 0);
  TMyImage* a = Select(kAnimo);
  for (const char* e : {"Edit43", "Edit44", "Edit45"}) EXPECT_EQ(W<TEdit>(kAnimo, e)->Text(), "0");
  EXPECT_EQ(Get(a, U16(display::descriptionPointer)), 0xFFFF);
  EXPECT_EQ(W<TEdit>(kAnimo, "Edit565")->Text(), "FFFF");
  EXPECT_EQ(W<TLabel>(kAnimo, "Label_AnimoMs")->Caption(), "(ms)");
  W<TEdit>(kAnimo, "Edit40")->SetText("");
  EXPECT_STREQ(reinterpret_cast<const char*>(Rec(a) + place::name), "动画显示");
  MainForm->SetLanguageFlag(1);
  // The other control was selected in between, so m has to be shown again before its name edit is
  // emptied.
  Reshow(m);
  W<TEdit>(kMotion, "Edit60")->SetText("");
  EXPECT_STREQ(reinterpret_cast<const char*>(Rec(m) + place::name), "MotionIconDisp");
}

TEST_F(PicMotionSheetTest, ReadFunctionLeavesTheDisplayModeAndSpareFollowsAutoRefresh) {
  ProjectRootRecord->record.protocol = 1;
  // The mode is preset to 1 so that a stray store from the read-function combo would be seen:
  // picking index 2 stores code 3 in modbusReadCode and must leave this byte at 1.
  TMyImage* m = Select(kMotion, [](uint8_t* r) { r[pic_motion::displayMode] = 1; });
  Pick(W<TComboBox>(kMotion, "ComboBox56"), 2);
  EXPECT_EQ(Rec(m)[display::modbusReadCode], 3);
  EXPECT_EQ(Rec(m)[pic_motion::displayMode], 1);
  Reshow(m);
  EXPECT_EQ(W<TComboBox>(kMotion, "ComboBox56")->ItemIndex(), 2);
  EXPECT_EQ(W<TComboBox>(kMotion, "ComboBox15")->ItemIndex(), 1);
  W<TCheckBox>(kMotion, "CheckBox36")->SetChecked(true);
  EXPECT_FALSE(W<TEdit>(kMotion, "Edit251")->Enabled());
  W<TCheckBox>(kMotion, "CheckBox36")->SetChecked(false);
  EXPECT_TRUE(W<TEdit>(kMotion, "Edit251")->Enabled());
  EXPECT_EQ(W<TEdit>(kMotion, "Edit286")->MaxLength(), 3);
}

TEST_F(PicMotionSheetTest, IconSlotsPickPreviewAndDisable) {
  TMyImage* m = Select(kMotion);
  Pick(W<TComboBox>(kMotion, "ComboBox14"), 0);
  TModalScript script;
  // Answers are used in click order: the thumbnail goes to Button17 and the cancel to Button18.
  PickThumbnail(script, 1);
  script.Form([](TForm& f) { f.SetModalResult(mrCancel); });
  W<TButton>(kMotion, "Button17")->Click();
  W<TButton>(kMotion, "Button18")->Click();
  EXPECT_TRUE(script.Done());
  // Both fields were 0 on the new control, so a cancelled picker does not keep the old value here:
  // it writes -1.
  EXPECT_EQ(Get(m, I16(pic_motion::firstIcon)), 1);
  EXPECT_EQ(Get(m, I16(pic_motion::lastIcon)), -1);  // closed without a pick
  W<TCheckBox>(kMotion, "CheckBox103")->SetChecked(true);
  EXPECT_EQ(m->PreviewMode, 2);
  EXPECT_FALSE(m->Picture()->Empty());
  W<TCheckBox>(kMotion, "CheckBox104")->SetChecked(true);  // icon -1: not previewed
  EXPECT_NE(m->PreviewMode, 3);
  // Disabling a slot stores -1 and locks that slot's own picker and preview box; Button17 belongs
  // to another slot and stays usable.
  W<TCheckBox>(kMotion, "CheckBox117")->SetChecked(true);
  EXPECT_EQ(Get(m, I16(pic_motion::stopIcon)), -1);
  EXPECT_FALSE(W<TButton>(kMotion, "Button16")->Enabled());
  EXPECT_FALSE(W<TCheckBox>(kMotion, "CheckBox74")->Enabled());
  EXPECT_TRUE(W<TButton>(kMotion, "Button17")->Enabled());
}

}  // namespace

// Animated icon and picture animation sheets: edits against the record bytes, new controls, the
// read-function combo beside the display mode, the spare word and the icon slots.
#include "tests/editor/panels/display/IconSheetFixture.h"

namespace {

using namespace iconsheets;
using R = tarn::PicMotionRecord;
using A = tarn::AnimoIconRecord;
constexpr int kMotion = 0x5A01, kAnimo = 0x5A04;

class PicMotionSheetTest : public IconSheetTest {};

TEST_F(PicMotionSheetTest, EditsStoreTheirFields) {
  RunEdits(kMotion, {
      {"Edit62", 0, "a0z", kType, "a0", SHEET_FIELD(R, head.varAddress), 0xA0},
      {"Edit562", 0, "FFFF", kSet, "FFFF", SHEET_FIELD(R, head.descriptionPointer), 0xFFFF},
      {"Edit63", 0, "12q3", kType, "123", SHEET_FIELD(R, stopValue), 123},
      {"Edit63", 44, "", kSet, "", SHEET_FIELD(R, stopValue), 44},
      {"Edit64", 0, "9999", kSet, "9999", SHEET_FIELD(R, startValue), 9999},
      {"Edit64", 7, "", kSet, "", SHEET_FIELD(R, startValue), 7},
      {"Edit65", 3, "", kSet, "", SHEET_FIELD(R, stopIcon), 3},
      {"Edit66", 0, "2", kSet, "2", SHEET_FIELD(R, firstIcon), 2},
      {"Edit67", -1, "-1", kSet, "-1", SHEET_FIELD(R, lastIcon), -1},
  });
  RunEdits(kAnimo, {
      {"Edit565", 0, "12G4", kSet, "124", SHEET_FIELD(A, head.descriptionPointer), 0x124},
      {"Edit43", 0, "3", kSet, "3", SHEET_FIELD(A, startPos), 3},
      {"Edit44", 0, "1a2", kType, "12", SHEET_FIELD(A, endPos), 12},
      {"Edit45", 0, "9999", kSet, "9999", SHEET_FIELD(A, displayTime), 9999},
      {"Edit45", 40, "", kSet, "", SHEET_FIELD(A, displayTime), 40},
  });
}

TEST_F(PicMotionSheetTest, NewControlsShowTheirZeroFields) {
  TMyImage* m = Select(kMotion);
  for (Field f : {SHEET_FIELD(R, stopValue), SHEET_FIELD(R, startValue), SHEET_FIELD(R, stopIcon),
                  SHEET_FIELD(R, firstIcon), SHEET_FIELD(R, lastIcon), SHEET_FIELD(R, library),
                  SHEET_FIELD(R, displayMode)})
    EXPECT_EQ(Get(m, f), 0);
  EXPECT_EQ(W<TComboBox>(kMotion, "ComboBox15")->ItemIndex(), 0);
  TMyImage* a = Select(kAnimo);
  for (const char* e : {"Edit43", "Edit44", "Edit45"}) EXPECT_EQ(W<TEdit>(kAnimo, e)->Text(), "0");
  EXPECT_EQ(Get(a, SHEET_FIELD(A, head.descriptionPointer)), 0xFFFF);
  EXPECT_EQ(W<TEdit>(kAnimo, "Edit565")->Text(), "FFFF");
  EXPECT_EQ(W<TLabel>(kAnimo, "Label_AnimoMs")->Caption(), "(ms)");
  W<TEdit>(kAnimo, "Edit40")->SetText("");
  EXPECT_STREQ(reinterpret_cast<const char*>(Rec(a) + 10), "动画显示");
  MainForm->SetLanguageFlag(1);
  Reshow(m);
  W<TEdit>(kMotion, "Edit60")->SetText("");
  EXPECT_STREQ(reinterpret_cast<const char*>(Rec(m) + 10), "MotionIconDisp");
}

TEST_F(PicMotionSheetTest, ReadFunctionLeavesTheDisplayModeAndSpareFollowsAutoRefresh) {
  ProjectRootRecord->record.protocol = 1;
  TMyImage* m = Select(kMotion, [](uint8_t* r) { r[offsetof(R, displayMode)] = 1; });
  Pick(W<TComboBox>(kMotion, "ComboBox56"), 2);
  EXPECT_EQ(Rec(m)[offsetof(tarn::DisplayHead, modbusReadCode)], 3);
  EXPECT_EQ(Rec(m)[offsetof(R, displayMode)], 1);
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
  PickThumbnail(script, 1);
  script.Form([](TForm& f) { f.SetModalResult(mrCancel); });
  W<TButton>(kMotion, "Button17")->Click();
  W<TButton>(kMotion, "Button18")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Get(m, SHEET_FIELD(R, firstIcon)), 1);
  EXPECT_EQ(Get(m, SHEET_FIELD(R, lastIcon)), -1);  // closed without a pick
  W<TCheckBox>(kMotion, "CheckBox103")->SetChecked(true);
  EXPECT_EQ(m->PreviewMode, 2);
  EXPECT_FALSE(m->Picture()->Empty());
  W<TCheckBox>(kMotion, "CheckBox104")->SetChecked(true);  // icon -1: not previewed
  EXPECT_NE(m->PreviewMode, 3);
  W<TCheckBox>(kMotion, "CheckBox117")->SetChecked(true);
  EXPECT_EQ(Get(m, SHEET_FIELD(R, stopIcon)), -1);
  EXPECT_FALSE(W<TButton>(kMotion, "Button16")->Enabled());
  EXPECT_FALSE(W<TCheckBox>(kMotion, "CheckBox74")->Enabled());
  EXPECT_TRUE(W<TButton>(kMotion, "Button17")->Enabled());
}

}  // namespace

// Music player sheet: the enable rules, pause and stop excluding each other, the button IDs held
// to a byte, the page picker per row, and a show that stores nothing (a missing picture included).
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;

class MusicPlayTest : public SheetTest {};

constexpr int kMusic = 0xFE20;

TEST_F(MusicPlayTest, MusicPlayerRowsFlagsAndIds) {
  TMyImage* c = Select(kMusic);
  EXPECT_TRUE(W<TRadioButton>(kMusic, "RadioButton52")->Checked());
  for (const char* e : {"Edit620", "Edit621", "Edit622"}) EXPECT_FALSE(W<TEdit>(kMusic, e)->Enabled()) << e;
  W<TCheckBox>(kMusic, "CheckBox253")->SetChecked(true);
  W<TCheckBox>(kMusic, "CheckBox252")->SetChecked(true);
  EXPECT_EQ(Rec(c)[184], 1);
  EXPECT_EQ(Rec(c)[186], 0);
  EXPECT_FALSE(W<TCheckBox>(kMusic, "CheckBox253")->Checked());
  W<TCheckBox>(kMusic, "CheckBox189")->SetChecked(true);
  EXPECT_EQ(Rec(c)[178], 1);
  for (const char* b : {"Button110", "Button111", "Button112", "Button113"})
    EXPECT_FALSE(W<TButton>(kMusic, b)->Enabled()) << b;
  EXPECT_FALSE(W<TCheckBox>(kMusic, "CheckBox190")->Enabled());
  W<TCheckBox>(kMusic, "CheckBox189")->SetChecked(false);
  EXPECT_TRUE(W<TButton>(kMusic, "Button112")->Enabled());
  // A page number above a byte is held at 255.
  W<TEdit>(kMusic, "Edit621")->SetText("300");
  EXPECT_EQ(Rec(c)[185], 255);
  // The page picker for the pause row.
  TModalScript script;
  script.Form(PickPage(2));
  W<TButton>(kMusic, "Button112")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Rec(c)[185], 2);
  EXPECT_EQ(Rec(c)[183], 0);
  EXPECT_FALSE(W<TImage>(kMusic, "Image39")->Picture()->Empty());
  W<TRadioButton>(kMusic, "RadioButton53")->SetChecked(true);
  EXPECT_EQ(Rec(c)[181], 0);
  Choose(W<TComboBox>(kMusic, "ComboBox156"), 6);
  EXPECT_EQ(Rec(c)[188], 6);
}

TEST_F(MusicPlayTest, MusicPlayerShowOfMissingPicturesAndOutOfRangeValuesChangesNothing) {
  ExpectShowChangesNothing(kMusic, [](uint8_t* r) {
    r[181] = 1;
    r[182] = 1;
    r[183] = 200;  // no such page: the byte stays, the show goes on
    r[184] = 1;
    r[185] = 1;
    r[186] = 1;  // pause and stop both set
    r[188] = 40;
    r[180] = 99;
  });
  EXPECT_EQ(W<TEdit>(kMusic, "Edit621")->Text(), "1");
  EXPECT_TRUE(W<TCheckBox>(kMusic, "CheckBox253")->Checked());
}

}  // namespace

// Music player sheet: the enable rules, pause and stop excluding each other, the button IDs held
// to a byte, the page picker per row, and a show that stores nothing (a missing picture included).
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

class MusicPlayTest : public SheetTest {};

constexpr int kMusic = 0xFE20;

TEST_F(MusicPlayTest, MusicPlayerRowsFlagsAndIds) {
  TMyImage* c = Select(kMusic);
  EXPECT_TRUE(W<TRadioButton>(kMusic, "RadioButton52")->Checked());
  for (const char* e : {"Edit620", "Edit621", "Edit622"}) EXPECT_FALSE(W<TEdit>(kMusic, e)->Enabled()) << e;
  W<TCheckBox>(kMusic, "CheckBox253")->SetChecked(true);
  W<TCheckBox>(kMusic, "CheckBox252")->SetChecked(true);
  EXPECT_EQ(Rec(c)[music_play::pauseOn], 1);
  EXPECT_EQ(Rec(c)[music_play::stopOn], 0);
  EXPECT_FALSE(W<TCheckBox>(kMusic, "CheckBox253")->Checked());
  W<TCheckBox>(kMusic, "CheckBox189")->SetChecked(true);
  EXPECT_EQ(Rec(c)[music_play::noEffect], 1);
  for (const char* b : {"Button110", "Button111", "Button112", "Button113"})
    EXPECT_FALSE(W<TButton>(kMusic, b)->Enabled()) << b;
  EXPECT_FALSE(W<TCheckBox>(kMusic, "CheckBox190")->Enabled());
  W<TCheckBox>(kMusic, "CheckBox189")->SetChecked(false);
  EXPECT_TRUE(W<TButton>(kMusic, "Button112")->Enabled());
  // A page number above a byte is held at 255.
  W<TEdit>(kMusic, "Edit621")->SetText("300");
  EXPECT_EQ(Rec(c)[music_play::pauseIcon], 255);
  // The page picker for the pause row.
  TModalScript script;
  script.Form(PickPage(2));
  W<TButton>(kMusic, "Button112")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Rec(c)[music_play::pauseIcon], 2);
  EXPECT_EQ(Rec(c)[music_play::playIcon], 0);
  EXPECT_FALSE(W<TImage>(kMusic, "Image39")->Picture()->Empty());
  W<TRadioButton>(kMusic, "RadioButton53")->SetChecked(true);
  EXPECT_EQ(Rec(c)[music_play::functionGroup], 0);
  Choose(W<TComboBox>(kMusic, "ComboBox156"), 6);
  EXPECT_EQ(Rec(c)[music_play::otherFunction], 6);
}

TEST_F(MusicPlayTest, MusicPlayerShowOfMissingPicturesAndOutOfRangeValuesChangesNothing) {
  ExpectShowChangesNothing(kMusic, [](uint8_t* r) {
    r[music_play::functionGroup] = 1;
    r[music_play::playOn] = 1;
    r[music_play::playIcon] = 200;  // no such page: the byte stays, the show goes on
    r[music_play::pauseOn] = 1;
    r[music_play::pauseIcon] = 1;
    r[music_play::stopOn] = 1;  // pause and stop both set
    r[music_play::otherFunction] = 40;
    r[music_play::library] = 99;
  });
  EXPECT_EQ(W<TEdit>(kMusic, "Edit621")->Text(), "1");
  EXPECT_TRUE(W<TCheckBox>(kMusic, "CheckBox253")->Checked());
}

}  // namespace

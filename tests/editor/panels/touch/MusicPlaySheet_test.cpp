// Music player sheet: the enable rules, pause and stop excluding each other, the button IDs held
// to a byte, the page picker per row, and a show that stores nothing (a missing picture included).
#include "editor/resources/LoadLibra.h"
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"
#include "tests/editor/project/ProjectFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

class MusicPlayTest : public SheetTest {
 protected:
  static void Pick(const char* button, const std::function<void(TForm&)>& answer) {
    TModalScript script;
    script.Form(answer);
    W<TButton>(kMusicCode, button)->Click();
    EXPECT_TRUE(script.Done());
  }
  static constexpr int kMusicCode = 0xFE20;
};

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

// After a control with a button effect, one with "无按钮效果" shows every "指定" button, "使用图库"
// and the library combo disabled whatever its mode, and each state's ID edit by its own flag.
TEST_F(MusicPlayTest, ShowOfNoEffectAfterAnotherControlDisablesThePickersAndEnablesIdsByFlag) {
  const char* buttons[] = {"Button110", "Button111", "Button112", "Button113"};
  Select(kMusic, [](uint8_t* r) {
    r[music_play::functionGroup] = 0;  // other function: Button110 enabled
    r[music_play::fromLibrary] = 1;
  });
  ASSERT_TRUE(W<TButton>(kMusic, "Button110")->Enabled());
  ASSERT_TRUE(W<TComboBox>(kMusic, "ComboBox113")->Enabled());
  for (int play : {1, 0}) {
    SCOPED_TRACE(play);
    Select(kMusic, [play](uint8_t* r) {
      r[music_play::noEffect] = 1;
      r[music_play::fromLibrary] = 1;
      r[music_play::functionGroup] = static_cast<uint8_t>(play);
      r[music_play::playOn] = 1;
      r[music_play::playIcon] = 1;
      r[music_play::stopOn] = 1;
    });
    for (const char* b : buttons) EXPECT_FALSE(W<TButton>(kMusic, b)->Enabled()) << b;
    EXPECT_FALSE(W<TCheckBox>(kMusic, "CheckBox190")->Enabled());
    EXPECT_FALSE(W<TComboBox>(kMusic, "ComboBox113")->Enabled());
    EXPECT_TRUE(W<TEdit>(kMusic, "Edit620")->Enabled());
    EXPECT_FALSE(W<TEdit>(kMusic, "Edit621")->Enabled());
    EXPECT_TRUE(W<TEdit>(kMusic, "Edit622")->Enabled());
    EXPECT_EQ(W<TRadioButton>(kMusic, "RadioButton52")->Checked(), play == 1);
    // Choosing the other mode keeps the pickers disabled.
    W<TRadioButton>(kMusic, play ? "RadioButton53" : "RadioButton52")->SetChecked(true);
    for (const char* b : buttons) EXPECT_FALSE(W<TButton>(kMusic, b)->Enabled()) << b;
  }
  // Unticked again: the pickers of the mode come back.
  W<TCheckBox>(kMusic, "CheckBox189")->SetChecked(false);
  EXPECT_TRUE(W<TCheckBox>(kMusic, "CheckBox190")->Enabled());
  EXPECT_TRUE(W<TComboBox>(kMusic, "ComboBox113")->Enabled());
  const bool play = W<TRadioButton>(kMusic, "RadioButton52")->Checked();
  EXPECT_EQ(W<TButton>(kMusic, "Button110")->Enabled(), !play);
  EXPECT_EQ(W<TButton>(kMusic, "Button111")->Enabled(), play);
}

TEST_F(MusicPlayTest, LibraryPickStoresTheIconAndGivesTheControlItsPicture) {
  const std::string path = editortest::TempRoot() + "/music.ilib";
  projecttest::WriteLibrary(path, 3);  // icon k: (4 + k) x 3
  projecttest::AddLibrary("music.ilib", path);
  LoadLibra->UpdateLibraryCombos();
  TMyImage* c = Select(kMusic, [](uint8_t* r) {
    r[music_play::functionGroup] = 1;
    r[music_play::pauseOn] = 1;
    r[music_play::pauseIcon] = 2;  // the edit already shows "2"
    r[music_play::stopIcon] = 7;
  });
  W<TCheckBox>(kMusic, "CheckBox190")->SetChecked(true);
  EXPECT_EQ(Rec(c)[music_play::fromLibrary], 1);
  Choose(W<TComboBox>(kMusic, "ComboBox113"), 0);
  ASSERT_EQ(W<TEdit>(kMusic, "Edit621")->Text(), "2");
  bool locked = false;
  Pick("Button112", [&locked](TForm& f) {
    auto& b = dynamic_cast<TLoadLibra&>(f);
    locked = !b.ListBox1->Enabled() && !b.Button1->Enabled();
    b.ThumbnailClick(b.Thumbnails.at(2));
  });
  EXPECT_TRUE(locked);
  EXPECT_EQ(W<TEdit>(kMusic, "Edit621")->Text(), "2");
  EXPECT_EQ(Rec(c)[music_play::pauseIcon], 2);
  EXPECT_EQ(c->Width(), 6);  // icon 2 is 6 x 3
  EXPECT_EQ(c->Height(), 3);
  EXPECT_EQ(c->PreviewLibFile, path);
  // Another row's pick: its own byte, the control shows the entry just picked.
  Pick("Button111", [](TForm& f) {
    auto& b = dynamic_cast<TLoadLibra&>(f);
    b.ThumbnailClick(b.Thumbnails.at(0));
  });
  EXPECT_EQ(Rec(c)[music_play::playIcon], 0);
  EXPECT_EQ(Rec(c)[music_play::pauseIcon], 2);
  EXPECT_EQ(Rec(c)[music_play::stopIcon], 7);
  EXPECT_EQ(c->Width(), 4);
  // Library icons are no pages: moving pages leaves every ID.
  MainForm->ListBox1->SetItemIndex(2);
  MainForm->Button7Click(nullptr);
  EXPECT_EQ(Rec(c)[music_play::playIcon], 0);
  EXPECT_EQ(Rec(c)[music_play::pauseIcon], 2);
}

// A page picked for a button follows its page; the press effect at 168 is not touched.
TEST_F(MusicPlayTest, PagePickedForAButtonFollowsItsPageAndLeavesThePressEffect) {
  TMyImage* c = Select(kMusic, [](uint8_t* r) {
    r[music_play::functionGroup] = 1;
    r[music_play::playOn] = 1;
    r[music_play::stopOn] = 1;
    r[music_play::stopIcon] = 3;  // typed as a number, never picked: no page name
  });
  Pick("Button111", PickPage(2));
  EXPECT_EQ(Rec(c)[music_play::playIcon], 2);
  EXPECT_EQ(c->EffectPageName, "");
  const int16_t effect = tarn::GetI16(Rec(c), touch::pressEffect);
  // Page 2 moves up to 1, then page 3 moves up to 2 (the stop ID, never picked, stays 3).
  MainForm->ListBox1->SetItemIndex(2);
  MainForm->Button7Click(nullptr);
  EXPECT_EQ(Rec(c)[music_play::playIcon], 1);
  EXPECT_EQ(tarn::GetI16(Rec(c), touch::pressEffect), effect);
  MainForm->ListBox1->SetItemIndex(3);
  MainForm->Button7Click(nullptr);
  EXPECT_EQ(Rec(c)[music_play::playIcon], 1);
  EXPECT_EQ(Rec(c)[music_play::stopIcon], 3);
  // Deleting the picked page leaves 255, as the sheet holds a number beyond a byte.
  MainForm->ListBox1->SetItemIndex(1);
  MainForm->Button6Click(nullptr);
  EXPECT_EQ(Rec(c)[music_play::playIcon], 255);
  EXPECT_EQ(tarn::GetI16(Rec(c), touch::pressEffect), effect);
  // The show of the control (the first page is shown again) finds it as stored.
  ShowPage(0);
  Reshow(c);
  EXPECT_EQ(W<TEdit>(kMusic, "Edit620")->Text(), "255");

  // "使用图库" ticked and unticked: the IDs changed their meaning, no page name is kept.
  Pick("Button113", PickPage(2));
  EXPECT_EQ(Rec(c)[music_play::stopIcon], 2);
  W<TCheckBox>(kMusic, "CheckBox190")->SetChecked(true);
  W<TCheckBox>(kMusic, "CheckBox190")->SetChecked(false);
  MainForm->ListBox1->SetItemIndex(2);
  MainForm->Button7Click(nullptr);
  EXPECT_EQ(Rec(c)[music_play::stopIcon], 2);
}

}  // namespace

// MP3 player sheet: the addresses and the mute number against their bytes, the key areas through
// the area picker (rectangle mode with the keyboard overlay off), the key flags, the effect, and
// the show of out-of-range values.
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

class Mp3SetTest : public SheetTest {};

constexpr int kMp3 = 0xFE12;

TEST_F(Mp3SetTest, Mp3PlayerEditsStoreTheirFields) {
  // The fields of a case run from the sheet code and edit through the starting value, the text and
  // how it is entered, to the text then shown and the value then stored. Typing "12G" loses the G,
  // so 0x12 is stored, while "1234" for the mute number is read as decimal.
  const std::vector<EditCase> cases = {
      {kMp3, "Edit406", 0, "12G", kType, "12", mp3_set::currentFileAddress, Width::U16, 0x12},
      {kMp3, "Edit406", 5, "", kSet, "", mp3_set::currentFileAddress, Width::U16, 0},
      {kMp3, "Edit442", 0, "beef", kSet, "beef", mp3_set::fileCountAddress, Width::U16, 0xBEEF},
      {kMp3, "Edit442", 5, "", kSet, "", mp3_set::fileCountAddress, Width::U16, 0},
      {kMp3, "Edit439", 0, "1234", kSet, "1234", mp3_set::muteValue, Width::U16, 1234},
      {kMp3, "Edit439", 9, "", kSet, "0", mp3_set::muteValue, Width::U16, 0},
      {kMp3, "Edit439", 9, "x1", kSet, "x1", mp3_set::muteValue, Width::U16, 9},
  };
  // The one report comes from "x1", which is no number: the edit keeps the text and the record
  // keeps its 9. Emptied edits store 0 unreported.
  EXPECT_EQ(RunEdits(cases), 1);
}

TEST_F(Mp3SetTest, Mp3PlayerKeyAreasComeFromTheAreaPicker) {
  TMyImage* c = Select(kMp3);
  EXPECT_EQ(W<TEdit>(kMp3, "Edit406")->Text(), "0000");
  EXPECT_EQ(W<TEdit>(kMp3, "Edit442")->Text(), "0000");
  EXPECT_EQ(W<TEdit>(kMp3, "Edit439")->Text(), "0");
  EXPECT_EQ(W<TEdit>(kMp3, "Edit438")->Text(), "0");
  EXPECT_TRUE(W<TCheckBox>(kMp3, "CheckBox45")->Checked());
  for (const char* k : {"CheckBox180", "CheckBox183", "CheckBox187"}) EXPECT_FALSE(W<TCheckBox>(kMp3, k)->Checked());

  AreaDraw->CheckBox1->SetEnabled(false);
  TModalScript script;
  int mode = -1;
  bool keyboardBox = false, overlayOff = false;
  // KeyboardOff has to be read while the picker is open, because it is back at 0 once the clicks
  // below have returned.
  script.Form([&](TForm& f) {
    overlayOff = dynamic_cast<TAreaDraw&>(f).KeyboardOff == 1;
    PickArea(10, 20, 110, 60, &mode, &keyboardBox)(f);
  });
  // Answers are used in the order they are queued, so this one meets the second click, and both
  // must be queued before the first click opens its form.
  script.Form(Cancel());
  W<TButton>(kMp3, "Button66")->Click();  // "停止"
  W<TButton>(kMp3, "Button58")->Click();  // "播放", cancelled
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(mode, 3);
  EXPECT_TRUE(keyboardBox);
  EXPECT_TRUE(overlayOff);
  EXPECT_EQ(AreaDraw->KeyboardOff, 0);
  const int want[4] = {10, 20, 110, 60};
  // Each key area is four 16-bit values, 8 bytes: "停止" is the third area at offset 16, so its last
  // value, 60, lies at 22. The cancelled "播放" area at offset 0 stays zero.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Field(c, mp3_set::keyArea + 16 + 2 * i, Width::I16), want[i]);
    EXPECT_EQ(Field(c, mp3_set::keyArea + 2 * i, Width::I16), 0);
  }
  Reshow(c);
  EXPECT_EQ(W<TEdit>(kMp3, "Edit415")->Text(), "10");
  EXPECT_EQ(W<TEdit>(kMp3, "Edit418")->Text(), "60");
  EXPECT_EQ(W<TEdit>(kMp3, "Edit407")->Text(), "0");

  // Key flags, each its own byte.
  W<TCheckBox>(kMp3, "CheckBox185")->SetChecked(true);  // "下一首"
  W<TCheckBox>(kMp3, "CheckBox187")->SetChecked(true);  // "静音"
  EXPECT_EQ(Rec(c)[mp3_set::keyEnabled + 3], 1);
  EXPECT_EQ(Rec(c)[mp3_set::keyEnabled + 7], 1);
  // The first flag staying 0 shows that a tick reaches only the byte of its own key.
  EXPECT_EQ(Rec(c)[mp3_set::keyEnabled], 0);
  W<TCheckBox>(kMp3, "CheckBox185")->SetChecked(false);
  EXPECT_EQ(Rec(c)[mp3_set::keyEnabled + 3], 0);
}

TEST_F(Mp3SetTest, Mp3PlayerShowOfOutOfRangeValuesChangesNothing) {
  ExpectShowChangesNothing(kMp3, [](uint8_t* r) {
    SetField(r, mp3_set::muteValue, Width::U16, 65535);  // more than the edit's four characters
    SetField(r, mp3_set::keyArea, Width::I16, -300);
    // Offset 62 is 7 * 8 + 6, the last coordinate of the eighth area.
    SetField(r, mp3_set::keyArea + 62, Width::I16, 30000);
    // Flags other than 0 and 1 must survive the show; 7 appears as a ticked box without being
    // rewritten to 1.
    r[mp3_set::keyEnabled] = 7;
    r[mp3_set::keyEnabled + 7] = 0xFF;
    SetField(r, touch::pressEffect, Width::I16, 55);  // no such page
    SetField(r, touch::effectLibrary, Width::I16, 9);
  });
  EXPECT_EQ(W<TEdit>(kMp3, "Edit407")->Text(), "-300");
  EXPECT_TRUE(W<TCheckBox>(kMp3, "CheckBox180")->Checked());
}

}  // namespace

// RTC setting sheet: the text position, colour, font, keyboard page, area and position against
// their bytes, through the edits and the three pickers; shows of out-of-range values.
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

#include "editor/project/MyImage.h"

namespace {

using namespace touchtest;
using namespace layout;

// Adds nothing to the shared fixture and serves to give these tests their own suite name.
class RtcSetTest : public SheetTest {};

constexpr int kRtc = 0xFE04;

TEST_F(RtcSetTest, RtcSettingEditsStoreTheirFields) {
  // Clears the library flag before the effect row, since that row checks the rule for an effect
  // that is not from the library.
  auto library = [](uint8_t* r) { SetField(r, touch::effectFromLibrary, Width::I16, 0); };
  // The first number in a row is the field's value before the edit and the last one the value
  // expected after it, so equal non-zero numbers, such as 12 or 0x1234, mean that nothing was
  // stored. kSet puts the text in at once and kType sends keys, which is why "3" ends as "03":
  // emptying the edit first leaves a "0". X values stop at 800 and Y values at 480. Page 4 is
  // refused because it equals the page count, so the last valid page is 3. The name row compares
  // one byte, the R.
  const std::vector<EditCase> cases = {
      {kRtc, "Edit181", 0, "2000", kSet, "800", rtc_setting::textX, Width::I16, 800},
      {kRtc, "Edit182", 0, "2000", kSet, "480", rtc_setting::textY, Width::I16, 480},
      {kRtc, "Edit181", 12, "", kSet, "", rtc_setting::textX, Width::I16, 12},  // emptied stores nothing
      {kRtc, "Edit183", 0, "f80g", kSet, "f80", rtc_setting::color, Width::U16, 0xF80},
      {kRtc, "Edit183", 0x1234, "", kSet, "", rtc_setting::color, Width::U16, 0x1234},
      {kRtc, "Edit184", 0, "5", kSet, "5", rtc_setting::font, Width::U8, 5},  // 1-22 not refused
      {kRtc, "Edit184", 0, "200", kSet, "127", rtc_setting::font, Width::U8, 127},
      {kRtc, "Edit184", 9, "", kSet, "0", rtc_setting::font, Width::U8, 0},
      // an emptied edit gets "0", so typed digits follow it
      {kRtc, "Edit185", 0, "300", kSet, "255", rtc_setting::fontSize, Width::U8, 255},
      {kRtc, "Edit185", 0, "3", kType, "03", rtc_setting::fontSize, Width::U8, 3},
      {kRtc, "Edit185", 9, "", kSet, "0", rtc_setting::fontSize, Width::U8, 0},
      // keyboard page: a number that is no page gives "-1", which is stored; emptied gives "0"
      {kRtc, "Edit186", 0, "7", kSet, "-1", rtc_setting::keyboardPage, Width::I16, -1},
      {kRtc, "Edit186", 0, "4", kSet, "-1", rtc_setting::keyboardPage, Width::I16, -1},
      {kRtc, "Edit186", 0, "2", kSet, "2", rtc_setting::keyboardPage, Width::I16, 2},
      {kRtc, "Edit186", 3, "", kSet, "0", rtc_setting::keyboardPage, Width::I16, 0},
      // keyboard area and position: held to the canvas, emptied gives "0" (typing follows it)
      {kRtc, "Edit187", 5, "", kSet, "0", rtc_setting::keyboardArea, Width::I16, 0},
      {kRtc, "Edit188", 0, "999", kSet, "480", rtc_setting::keyboardArea + 2, Width::I16, 480},
      {kRtc, "Edit189", 0, "801", kSet, "800", rtc_setting::keyboardArea + 4, Width::I16, 800},
      {kRtc, "Edit190", 0, "40", kSet, "40", rtc_setting::keyboardArea + 6, Width::I16, 40},
      {kRtc, "Edit191", 0, "12", kType, "012", rtc_setting::keyboardShow, Width::I16, 12},
      {kRtc, "Edit192", 0, "33", kSet, "33", rtc_setting::keyboardShow + 2, Width::I16, 33},
      // the effect edit without "使用图库": emptied stays empty and stores nothing
      {kRtc, "Edit180", 2, "", kSet, "", touch::pressEffect, Width::I16, 2, library},
      {kRtc, "Edit179", 0, "", kSet, "RTC设置", place::name, Width::U8, 'R'},
  };
  EXPECT_EQ(RunEdits(cases), 0);
  MainForm->SetLanguageFlag(1);
  TMyImage* c = Select(kRtc);
  W<TEdit>(kRtc, "Edit179")->SetText("");
  // Compares the whole name, where the table looked at its first byte.
  EXPECT_EQ(Text(c, place::name), "RTC设置");  // one default in both languages
}

TEST_F(RtcSetTest, CursorColourSwatchAndFunction) {
  TMyImage* c = Select(kRtc);
  Choose(W<TComboBox>(kRtc, "ComboBox35"), 1);
  // The colour is stored as the number of the chosen row.
  EXPECT_EQ(Rec(c)[rtc_setting::cursorColor], 1);
  TModalScript script;
  // The answer is queued before the click, because the dialog opens inside it and is answered from
  // the script. Returning true accepts the colour.
  script.Color([](TColorDialog& d) {
    d.Color = RGBColor(255, 0, 0);
    return true;
  });
  vcl::SimMouseDown(W<TShape>(kRtc, "Shape10"), 2, 2);
  // Fails if the click opened no dialog, as the queued answer would be left over.
  EXPECT_TRUE(script.Done());
  // The colour is stored in 16 bits with 5 for red: 255 becomes 31, and 31 shifted up by 11 is
  // 0xF800.
  EXPECT_EQ(W<TEdit>(kRtc, "Edit183")->Text(), "F800");
  EXPECT_EQ(Field(c, rtc_setting::color, Width::U16), 0xF800);
  W<TCheckBox>(kRtc, "CheckBox133")->SetChecked(true);
  // Ticking sets one bit in the top byte of the 32 bit number, and unticking has to leave the
  // whole number at 0.
  EXPECT_EQ(Field(c, rtc_setting::userFunction, Width::I32), 0x01000000);
  W<TCheckBox>(kRtc, "CheckBox133")->SetChecked(false);
  EXPECT_EQ(Field(c, rtc_setting::userFunction, Width::I32), 0);
  // Shown again: the colour from its bytes, the swatch painted from them.
  Reshow(c);
  EXPECT_EQ(W<TEdit>(kRtc, "Edit183")->Text(), "F800");
  // The swatch is painted from the stored 16 bits and not from the colour picked. Red 31 becomes
  // 31 * 8 = 248, so the 255 does not come back.
  EXPECT_EQ(ColorToRGB(W<TShape>(kRtc, "Shape10")->Brush().Color), RGBColor(248, 0, 0));
  EXPECT_EQ(W<TComboBox>(kRtc, "ComboBox35")->ItemIndex(), 1);
}

// The steps build on each other: the text position picker at the end is expected to know the
// keyboard page, area and position chosen before it.
TEST_F(RtcSetTest, KeyboardTextAndPositionPickers) {
  TMyImage* c = Select(kRtc);
  TModalScript script;
  // Start at -1, which is none of the modes expected below, so a picker that never opened fails
  // the check.
  int areaMode = -1, textMode = -1, pointMode = -1;
  bool overlay = false;
  // One click opens two dialogs, first the page and then the area, and the script has to queue its
  // answers in that order.
  script.Form(PickPage(3)).Form(PickArea(0, 0, 100, 50, &areaMode));
  W<TButton>(kRtc, "Button37")->Click();
  EXPECT_EQ(areaMode, 0);
  EXPECT_EQ(Field(c, rtc_setting::keyboardPage, Width::I16), 3);
  EXPECT_EQ(c->KeyboardPageName, "3.bmp");
  // The area is stored as two corners in four 16 bit numbers; these are the right and bottom
  // edges, at offsets 4 and 6.
  EXPECT_EQ(Field(c, rtc_setting::keyboardArea + 4, Width::I16), 100);
  EXPECT_EQ(Field(c, rtc_setting::keyboardArea + 6, Width::I16), 50);
  EXPECT_TRUE(W<TImage>(kRtc, "Image7")->Picture()->Empty());  // the preview waits for a show
  script.Form(PickArea(40, 60, 0, 0, &pointMode));
  W<TButton>(kRtc, "Button38")->Click();
  // The same picker form runs in mode 1 here, where just the first point, 40 and 60, is stored.
  EXPECT_EQ(pointMode, 1);
  EXPECT_EQ(Field(c, rtc_setting::keyboardShow, Width::I16), 40);
  EXPECT_EQ(Field(c, rtc_setting::keyboardShow + 2, Width::I16), 60);
  // Written out so that it can look at the form before answering. The overlay is right if it has
  // page 3, right edge 100 and X position 40 from the two earlier picks.
  script.Form([&](TForm& f) {
    auto& area = dynamic_cast<TAreaDraw&>(f);
    textMode = area.Mode;
    overlay = area.KeyboardValid && area.KeyboardPage == 3 && area.KeyboardX2 == 100 && area.KeyboardX == 40;
    area.ResultX1 = 120;
    area.ResultY1 = 90;
    // The answer is given twice, as the form's own flag and as the modal result.
    area.Accepted = 1;
    f.SetModalResult(mrOk);
  });
  W<TButton>(kRtc, "Button36")->Click();
  EXPECT_EQ(textMode, 2);
  EXPECT_TRUE(overlay);
  EXPECT_EQ(Field(c, rtc_setting::textX, Width::I16), 120);
  EXPECT_EQ(Field(c, rtc_setting::textY, Width::I16), 90);
  // Cancelled pickers change nothing.
  const std::vector<uint8_t> before = c->TouchRecord->bytes;
  // Three answers for three buttons: once the page picker is cancelled, the area picker must not
  // open, or it would use up an answer meant for the next button.
  script.Form(PickPage(1, false)).Form(Cancel()).Form(Cancel());
  W<TButton>(kRtc, "Button37")->Click();
  W<TButton>(kRtc, "Button38")->Click();
  W<TButton>(kRtc, "Button36")->Click();
  EXPECT_EQ(c->TouchRecord->bytes, before);
  EXPECT_TRUE(script.Done());
  Reshow(c);
  // The show reads page 3 from the record and now fills the preview that the pick had left empty.
  EXPECT_FALSE(W<TImage>(kRtc, "Image7")->Picture()->Empty());
  EXPECT_EQ(W<TEdit>(kRtc, "Edit186")->Text(), "3");
}

// Covers a page that exists, the value for no page, and the first number past the last page.
TEST_F(RtcSetTest, KeyboardPagePreviewOnlyForAPageOfTheProject) {
  Select(kRtc, [](uint8_t* r) { SetField(r, rtc_setting::keyboardPage, Width::I16, 1); });
  EXPECT_FALSE(W<TImage>(kRtc, "Image7")->Picture()->Empty());
  Select(kRtc, [](uint8_t* r) { SetField(r, rtc_setting::keyboardPage, Width::I16, -1); });
  EXPECT_TRUE(W<TImage>(kRtc, "Image7")->Picture()->Empty());
  TMyImage* c = Select(kRtc, [](uint8_t* r) { SetField(r, rtc_setting::keyboardPage, Width::I16, 4); });  // the page count
  EXPECT_TRUE(W<TImage>(kRtc, "Image7")->Picture()->Empty());
  // A show leaves the 4 as it is, while entering 4 in the edit would turn it into "-1".
  EXPECT_EQ(W<TEdit>(kRtc, "Edit186")->Text(), "4");
  EXPECT_EQ(Field(c, rtc_setting::keyboardPage, Width::I16), 4);
}

// The values lie outside what the edits and boxes themselves would store. If a show ran the edit
// rules, textX 5000 would come back as 800 and the bytes would differ.
TEST_F(RtcSetTest, ShowOfOutOfRangeValuesChangesNothing) {
  ExpectShowChangesNothing(kRtc, [](uint8_t* r) {
    SetField(r, rtc_setting::textX, Width::I16, 5000);
    SetField(r, rtc_setting::textY, Width::I16, -4);
    r[rtc_setting::font] = 200;
    r[rtc_setting::cursorColor] = 5;  // no cursor colour row
    SetField(r, rtc_setting::keyboardPage, Width::I16, 77);
    SetField(r, rtc_setting::keyboardArea, Width::I16, 2000);
    SetField(r, rtc_setting::keyboardShow + 2, Width::I16, 999);
    // Neither 0 nor 0x01000000, the two numbers that the check box writes.
    SetField(r, rtc_setting::userFunction, Width::I32, 0x03000001);
    SetField(r, touch::pressEffect, Width::I16, 50);
    SetField(r, touch::effectLibrary, Width::I16, 9);
  });
}

}  // namespace

// Slider scale sheet: edits against the record bytes, the orientation spanning the control's
// rectangle, the thumb and progress bar pickers and the fixed cross coordinate.
#include "tests/editor/panels/display/IconSheetFixture.h"

namespace {

using namespace iconsheets;
using namespace layout;

// Passed to Select, RunEdits and W alike, so that the widgets being edited belong to the sheet of
// the selected control's kind. A sheet stores nothing into a control of another kind.
constexpr int kSlider = 0x5A02;

class SliderBlockSheetTest : public IconSheetTest {};

TEST_F(SliderBlockSheetTest, EditsStoreTheirFields) {
  // Each row seeds the field, enters a text, then gives the text left in the edit and the value
  // left in the record. 300 is cut to 255, the most a byte holds. A blank keeps the seeded 3 or 9,
  // except in Edit510, where it shows "0" and stores -1.
  RunEdits(kSlider, {
      {"Edit563", 0, "F00D", kSet, "F00D", U16(display::descriptionPointer), 0xF00D},
      {"Edit48", 0, "2x0", kType, "20", U16(display::varAddress), 0x20},
      {"Edit49", 0, "100", kSet, "100", I16(slider_block::startValue), 100},
      {"Edit49", 3, "", kSet, "", I16(slider_block::startValue), 3},
      {"Edit50", 0, "40000", kSet, "40000", As(I16(slider_block::endValue), Width::U16), 0x9C40},
      {"Edit53", 0, "300", kSet, "255", U8(slider_block::iconOffset), 255},
      {"Edit53", 0, "12", kSet, "12", U8(slider_block::iconOffset), 12},
      {"Edit53", 9, "", kSet, "", U8(slider_block::iconOffset), 9},
      {"Edit510", 4, "", kSet, "0", I16(slider_block::pixelOffset), -1},
  });
  // 40000 is shown back as the signed word it is.
  TMyImage* c = Select(kSlider, [](uint8_t* r) { SetField(r, I16(slider_block::endValue), 40000); });
  // The field is read as a signed 16-bit word: 40000 - 65536 = -25536. The unsigned read below
  // shows that the stored bits are still 0x9C40.
  EXPECT_EQ(W<TEdit>(kSlider, "Edit50")->Text(), "-25536");
  EXPECT_EQ(Get(c, As(I16(slider_block::endValue), Width::U16)), 40000);
  Pick(W<TComboBox>(kSlider, "ComboBox8"), 0);
  Pick(W<TComboBox>(kSlider, "ComboBox9"), 2);
  W<TCheckBox>(kSlider, "CheckBox192")->SetChecked(true);
  W<TCheckBox>(kSlider, "CheckBox193")->SetChecked(true);
  EXPECT_EQ(Rec(c)[slider_block::displayMode], 0);
  EXPECT_EQ(Rec(c)[slider_block::varPart], 2);
  EXPECT_EQ(Rec(c)[slider_block::sliderHidden], 1);
  EXPECT_EQ(Rec(c)[slider_block::progressBar], 1);
  // The cross coordinate edit is fixed, whatever the record holds.
  EXPECT_EQ(W<TEdit>(kSlider, "Edit52")->Text(), "35");
  EXPECT_FALSE(W<TEdit>(kSlider, "Edit52")->Enabled());
}

TEST_F(SliderBlockSheetTest, OrientationSpansTheControlsRectangle) {
  TMyImage* c = Select(kSlider, {}, 20, 40, 40, 260);  // (20, 40) to (60, 300)
  ASSERT_EQ(Get(c, I16(place::x2)), 60);
  ASSERT_EQ(Get(c, I16(place::y2)), 300);
  // Row 1 runs along y: start and end take the top and bottom edges, 40 and 300, and the cross
  // position takes the left edge, 20. Row 0 swaps the axes, giving 20, 60 and 40.
  Pick(W<TComboBox>(kSlider, "ComboBox6"), 1);
  EXPECT_EQ(Rec(c)[slider_block::scaleMode], 1);
  EXPECT_EQ(Get(c, I16(slider_block::startPos)), 40);
  EXPECT_EQ(Get(c, I16(slider_block::endPos)), 300);
  EXPECT_EQ(Get(c, I16(slider_block::crossPos)), 20);
  Pick(W<TComboBox>(kSlider, "ComboBox6"), 0);
  EXPECT_EQ(Rec(c)[slider_block::scaleMode], 0);
  EXPECT_EQ(Get(c, I16(slider_block::startPos)), 20);
  EXPECT_EQ(Get(c, I16(slider_block::endPos)), 60);
  EXPECT_EQ(Get(c, I16(slider_block::crossPos)), 40);
}

TEST_F(SliderBlockSheetTest, ThumbAndProgressBarPickers) {
  TMyImage* c = Select(kSlider, [](uint8_t* r) { r[slider_block::progressIcon] = 7; });
  Pick(W<TComboBox>(kSlider, "ComboBox7"), 0);
  TModalScript script;
  // The answer is queued before the click because the click opens the picker modally and needs it
  // at once.
  script.Form([](TForm& f) { f.SetModalResult(mrCancel); });
  W<TButton>(kSlider, "Button73")->Click();
  // After a cancel the edit and the record differ on purpose: -1 is shown while the byte stays 7.
  EXPECT_EQ(W<TEdit>(kSlider, "Edit509")->Text(), "-1");
  EXPECT_EQ(Rec(c)[slider_block::progressIcon], 7);  // a cancelled pick keeps the bar icon
  PickThumbnail(script, 2);
  W<TButton>(kSlider, "Button73")->Click();
  EXPECT_EQ(Rec(c)[slider_block::progressIcon], 2);
  PickThumbnail(script, 1);
  W<TButton>(kSlider, "Button14")->Click();
  EXPECT_EQ(Get(c, I16(slider_block::sliderIcon)), 1);
  EXPECT_TRUE(script.Done());
  W<TCheckBox>(kSlider, "CheckBox105")->SetChecked(true);
  EXPECT_EQ(c->PreviewMode, 1);
  // Ticking this box stores -1, which reads as 0xFFFF unsigned. The tick is not rebuilt from the
  // record, so the next show clears it while the edit still shows -1.
  W<TCheckBox>(kSlider, "CheckBox120")->SetChecked(true);
  EXPECT_EQ(Get(c, As(I16(slider_block::sliderIcon), Width::U16)), 0xFFFF);
  Reshow(c);
  EXPECT_FALSE(W<TCheckBox>(kSlider, "CheckBox120")->Checked());
  EXPECT_EQ(W<TEdit>(kSlider, "Edit51")->Text(), "-1");

  // Defaults: "滑动拖动", or "SlideDrag" under the English flag.
  W<TEdit>(kSlider, "Edit46")->SetText("");
  EXPECT_STREQ(reinterpret_cast<const char*>(Rec(c) + place::name), "滑动拖动");
  // The flag changes between two edits of the same sheet, so the default name must be chosen when
  // the text is emptied, not when the sheet is built.
  MainForm->SetLanguageFlag(1);
  W<TEdit>(kSlider, "Edit46")->SetText("");
  EXPECT_STREQ(reinterpret_cast<const char*>(Rec(c) + place::name), "SlideDrag");
}

}  // namespace

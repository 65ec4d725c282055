// Dial clock sheet: hand pickers that store the icon themselves (a cancel keeps it), pivots
// bounded by the page canvas (on show too), exclusive previews and the centre point dialog.
#include "tests/editor/panels/display/IconSheetFixture.h"

#include <cstring>

#include "editor/panels/display/GetIconCoordnate.h"

namespace {

using namespace iconsheets;
using namespace layout;

// Works on control kind 0x5A92, whose record holds an icon and a pivot for each of three hands,
// the pivot being two 16-bit words with y two bytes after x. The tests preset record fields
// through Select(), act on the widgets and then compare both the edits and the bytes. Pickers and
// the centre point dialog run modally inside a button's Click(), so their answers are queued
// beforehand.
constexpr int kClock = 0x5A92;

class RtcClockSheetTest : public IconSheetTest {};

TEST_F(RtcClockSheetTest, PivotEditsStoreWithinTheCanvas) {
  // The x words stop at 800 and the y words at 480, so 2000 becomes 800 and 500 becomes 480. An
  // emptied pivot edit does not keep its preset: the 9 is replaced by 0, in the edit as well.
  RunEdits(kClock, {
      {"Edit104", 0, "40", kSet, "40", I16(rtc_clock::hourCenter), 40},
      {"Edit105", 0, "15", kSet, "15", I16(rtc_clock::hourCenter + 2), 15},
      {"Edit107", 9, "", kSet, "0", I16(rtc_clock::minuteCenter), 0},
      {"Edit108", 0, "500", kSet, "480", I16(rtc_clock::minuteCenter + 2), 480},
      {"Edit110", 0, "2000", kSet, "800", I16(rtc_clock::secondCenter), 800},
      {"Edit111", 0, "3", kSet, "3", I16(rtc_clock::secondCenter + 2), 3},
  });
  // Shown: nine fields unsigned in record order; a pivot beyond the canvas is stored clamped.
  TMyImage* c = Select(kClock, [](uint8_t* r) {
    SetField(r, I16(rtc_clock::hourIcon), -1);
    SetField(r, I16(rtc_clock::secondCenter), 1024);
    // Read as unsigned, this word is 65535 and gets clamped to 480; a signed read would give -1,
    // which is below the limit and would slip past it. The hour icon above has the same bits but
    // is no pivot, so it is shown as 65535 and left alone.
    SetField(r, I16(rtc_clock::minuteCenter + 2), 0xFFFF);
    // 0xC3 opens a two-byte UTF-8 character and "(" cannot continue it; the third byte copied is
    // the terminating zero.
    std::memcpy(r + place::name, "\xC3(", 3);  // an undecodable name is shown empty and left as it is
  });
  EXPECT_EQ(W<TEdit>(kClock, "Edit103")->Text(), "65535");
  EXPECT_EQ(W<TEdit>(kClock, "Edit110")->Text(), "800");
  EXPECT_EQ(W<TEdit>(kClock, "Edit108")->Text(), "480");
  EXPECT_EQ(Get(c, I16(rtc_clock::secondCenter)), 800);
  EXPECT_EQ(Get(c, As(I16(rtc_clock::minuteCenter + 2), Width::U16)), 480);
  EXPECT_EQ(Get(c, As(I16(rtc_clock::hourIcon), Width::U16)), 0xFFFF);
  EXPECT_EQ(W<TEdit>(kClock, "Edit101")->Text(), "");
  EXPECT_EQ(Rec(c)[place::name], 0xC3);
  EXPECT_TRUE(W<TEdit>(kClock, "Edit101")->ReadOnly());
  // The "不显示" boxes store nothing.
  const std::vector<uint8_t> before = c->DisplayRecord->bytes;
  for (const char* b : {"CheckBox7", "CheckBox8", "CheckBox9"}) W<TCheckBox>(kClock, b)->SetChecked(true);
  EXPECT_EQ(c->DisplayRecord->bytes, before);
}

TEST_F(RtcClockSheetTest, HandPickersAndPreviews) {
  // The two hands whose pickers get cancelled start with different icons, so a kept value can be
  // told from a reset or a swapped one.
  TMyImage* c = Select(kClock, [](uint8_t* r) {
    SetField(r, I16(rtc_clock::hourIcon), 1);
    SetField(r, I16(rtc_clock::secondIcon), 2);
  });
  Pick(W<TComboBox>(kClock, "ComboBox23"), 0);
  EXPECT_EQ(Rec(c)[rtc_clock::library], 0);
  TModalScript script;
  // Queued in click order, which is not the order of the button numbers: Button22 and Button24 get
  // the cancels, Button23 gets icon 2.
  script.Form([](TForm& f) { f.SetModalResult(mrCancel); });
  script.Form([](TForm& f) { f.SetModalResult(mrCancel); });
  PickThumbnail(script, 2);
  W<TButton>(kClock, "Button22")->Click();
  W<TButton>(kClock, "Button24")->Click();
  W<TButton>(kClock, "Button23")->Click();
  EXPECT_TRUE(script.Done());
  // A cancelled hand picker keeps the field and the edit.
  EXPECT_EQ(W<TEdit>(kClock, "Edit103")->Text(), "1");
  EXPECT_EQ(Get(c, I16(rtc_clock::hourIcon)), 1);
  EXPECT_EQ(W<TEdit>(kClock, "Edit109")->Text(), "2");
  EXPECT_EQ(Get(c, I16(rtc_clock::secondIcon)), 2);
  EXPECT_EQ(W<TEdit>(kClock, "Edit106")->Text(), "2");
  EXPECT_EQ(Get(c, I16(rtc_clock::minuteIcon)), 2);

  W<TCheckBox>(kClock, "CheckBox112")->SetChecked(true);
  EXPECT_EQ(c->PreviewMode, 1);
  W<TCheckBox>(kClock, "CheckBox113")->SetChecked(true);
  EXPECT_EQ(c->PreviewMode, 2);
  EXPECT_FALSE(W<TCheckBox>(kClock, "CheckBox112")->Checked());
  EXPECT_FALSE(c->Picture()->Empty());
  // The preview outlasts a new show: the mode is still 2, so the minute hand's box comes back
  // ticked.
  Reshow(c);
  EXPECT_TRUE(W<TCheckBox>(kClock, "CheckBox113")->Checked());
  EXPECT_FALSE(W<TCheckBox>(kClock, "CheckBox114")->Checked());
}

TEST_F(RtcClockSheetTest, CentrePointButtonsFillTheirHandsPivots) {
  TMyImage* c = Select(kClock, [](uint8_t* r) { SetField(r, I16(rtc_clock::minuteIcon), 1); });
  Pick(W<TComboBox>(kClock, "ComboBox23"), 0);
  TModalScript script;
  script.Form([](TForm& f) {
    auto& d = dynamic_cast<TGetIconCoordnate&>(f);
    // The library's icons are 4, 5 and 6 pixels wide, so a width of 5 identifies icon 1.
    EXPECT_EQ(d.Image1->Width(), 5);  // the minute hand's icon
    // The point lies outside the 5 x 3 icon and is still accepted, since a pivot is bounded by the
    // canvas and not by the icon.
    vcl::SimMouseDown(d.Image1, 12, 30);
    d.Button1->Click();
  });
  W<TButton>(kClock, "Button63")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Get(c, I16(rtc_clock::minuteCenter)), 12);
  EXPECT_EQ(Get(c, I16(rtc_clock::minuteCenter + 2)), 30);
  // The other hands' pivots stay 0, so the button wrote to its own hand only.
  EXPECT_EQ(Get(c, I16(rtc_clock::hourCenter)), 0);
  EXPECT_EQ(Get(c, I16(rtc_clock::secondCenter)), 0);
  EXPECT_EQ(GetIconCoordnate->Accepted, 0);
}

}  // namespace

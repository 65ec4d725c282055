// Numeric data input sheet: its edits against the bytes they leave (font, range and canvas bounds,
// emptied edits, the keyboard page), the show, the keyboard and position pickers, the captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/help/ImageSelect.h"
#include "editor/dialogs/AreaDraw.h"
#include "editor/panels/display/SheetBinding.h"
#include "shared/project/Records.h"
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

constexpr int kInput = 0xFE00;

// The tests drive the sheet by widget name and compare the record's bytes. Dialogs are answered by
// a TModalScript whose steps are queued before the click that opens them, and Done confirms that
// the queued steps were used.
class DataInputSheetTest : public touchtest::SheetTest {};

TEST_F(DataInputSheetTest, EditsStoreTheirFieldWithFiltersAndBounds) {
  // Displayed text and stored value can differ here. "40000" stays in the edit, but the range is
  // cut to 16 signed bits before it goes into the 32-bit field: 40000 - 65536 = -25536. "F8z0"
  // also stays visible while the colour keeps 0x1234. A keyboard page of 4 is outside pages 0 to
  // 3, so the edit shows "-1" and the field keeps 1. Among the emptied edits, the minimum stores 0
  // while the ones grouped below keep their value.
  std::vector<EditCase> cases = {
      // numeric data input: font bounds, range bounds cut to 16 bits, canvas bounds
      {kInput, "Edit25", 0, "200", kSet, "127", var_input::font, Width::U8, 127},
      {kInput, "Edit26", 0, "300", kSet, "255", var_input::fontSize, Width::U8, 255},
      {kInput, "Edit26", 0, "2", kSet, "2", var_input::fontSize, Width::U8, 2},
      {kInput, "Edit28", 5, "40000", kSet, "40000", var_input::minimum, Width::I32, -25536},
      {kInput, "Edit28", 5, "", kSet, "", var_input::minimum, Width::I32, 0},
      {kInput, "Edit29", 5, "12", kSet, "12", var_input::maximum, Width::I32, 12},
      {kInput, "Edit6", 0, "5000", kSet, "800", var_input::textX, Width::I16, 800},
      {kInput, "Edit12", 0, "900", kSet, "480", var_input::keyboardArea + 6, Width::I16, 480},
      {kInput, "Edit8", 0x1234, "F8z0", kSet, "F8z0", var_input::color, Width::U16, 0x1234},
      {kInput, "Edit8", 0x1234, "F800", kSet, "F800", var_input::color, Width::U16, 0xF800},
      {kInput, "Edit23", 0, "5", kSet, "5", var_input::intDigits, Width::U8, 5},
      {kInput, "Edit9", 0, "900", kSet, "800", var_input::keyboardArea, Width::I16, 800},
      // emptied edits of the data input keep their fields
      {kInput, "Edit5", 0x44, "", kSet, "", touch::varAddress, Width::U16, 0x44},
      {kInput, "Edit8", 0x44, "", kSet, "", var_input::color, Width::U16, 0x44},
      {kInput, "Edit23", 6, "", kSet, "", var_input::intDigits, Width::U8, 6},
      {kInput, "Edit25", 6, "", kSet, "", var_input::font, Width::U8, 6},
      {kInput, "Edit9", 6, "", kSet, "", var_input::keyboardArea, Width::I16, 6},
      // keyboard page: a page of the project, else "-1" with the field kept
      {kInput, "Edit27", 1, "2", kSet, "2", var_input::keyboardPage, Width::I16, 2},
      {kInput, "Edit27", 1, "4", kSet, "-1", var_input::keyboardPage, Width::I16, 1},
      {kInput, "Edit27", 1, "", kSet, "-1", var_input::keyboardPage, Width::I16, 1},
  };
  EXPECT_EQ(RunEdits(cases), 1);  // the colour text that is not hex was reported
}

TEST_F(DataInputSheetTest, ShowsItsRecordAndPicksTheKeyboardPage) {
  TMyImage* fresh = Select(kInput);
  EXPECT_EQ(W<TEdit>(kInput, "Edit27")->Text(), "-1");
  // A new control has no keyboard page, which the record holds as -1 and not as 0, since 0 is a
  // valid page.
  EXPECT_EQ(Field(fresh, var_input::keyboardPage, Width::I16), -1);
  TMyImage* c = Select(kInput, [](uint8_t* r) {
    SetField(r, touch::kindWord, Width::U16, 1);
    SetField(r, var_input::color, Width::U16, 0xF800);
    SetField(r, var_input::keyboardPage, Width::I16, 2);
    SetField(r, var_input::maximum, Width::I32, 99);
    SetField(r, var_input::minimum, Width::I32, -7);
    r[var_input::direction] = 1;
    r[var_input::font] = 3;
    SetField(r, var_input::userFunction, Width::I32, 0);
  });
  // The copy is taken after the first show, so the comparison covers what the second show does to
  // the record.
  const std::vector<uint8_t> before = c->TouchRecord->bytes;
  Reshow(c);
  EXPECT_EQ(c->TouchRecord->bytes, before);
  EXPECT_EQ(W<TComboBox>(kInput, "ComboBox1")->ItemIndex(), 1);
  EXPECT_EQ(W<TEdit>(kInput, "Edit8")->Text(), "F800");
  // The swatch widens RGB565 by shifting: the five red bits of 0xF800 are 31, and 31 * 8 = 248,
  // not 255.
  EXPECT_EQ(ColorToRGB(W<TShape>(kInput, "Shape2")->Brush().Color), RGBColor(248, 0, 0));
  EXPECT_EQ(W<TEdit>(kInput, "Edit27")->Text(), "2");
  EXPECT_EQ(W<TComboBox>(kInput, "ComboBox4")->ItemIndex(), 1);  // not the current page
  EXPECT_EQ(W<TEdit>(kInput, "Edit29")->Text(), "99");
  EXPECT_EQ(W<TEdit>(kInput, "Edit28")->Text(), "-7");
  EXPECT_EQ(W<TComboBox>(kInput, "ComboBox44")->ItemIndex(), 1);
  EXPECT_EQ(W<TEdit>(kInput, "Edit25")->Text(), "3");

  // Cancelling the page picker changes nothing; a picked page is kept even when the area
  // picker is then cancelled.
  {
    TModalScript script;
    script.Form([](TForm& f) {
      auto& picker = dynamic_cast<TImageSelect&>(f);
      // The picker is given a page before it is cancelled, so a sheet that ignored the modal
      // result would store 3 and fail below.
      picker.PageIndex = 3;
      f.SetModalResult(mrCancel);
    });
    W<TButton>(kInput, "Button12")->Click();
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(Field(c, var_input::keyboardPage, Width::I16), 2);
  {
    TModalScript script;
    script.Form([](TForm& f) {
      auto& picker = dynamic_cast<TImageSelect&>(f);
      picker.Selected = 1;
      picker.PageIndex = 3;
      f.SetModalResult(mrOk);
    });
    // One click opens two dialogs in turn, so the steps must be queued in this order: page first,
    // area second.
    script.Form([](TForm& f) { f.SetModalResult(mrCancel); });  // the area picker
    W<TButton>(kInput, "Button12")->Click();
    EXPECT_TRUE(script.Done());
  }
  // The page is stored independently of the area picker's result, so cancelling the second dialog
  // does not bring back page 2.
  EXPECT_EQ(Field(c, var_input::keyboardPage, Width::I16), 3);
  EXPECT_EQ(c->KeyboardPageName, "3.bmp");
  // The cancelled area picker leaves the keyboard area's left edge at the new control's 0.
  EXPECT_EQ(W<TEdit>(kInput, "Edit9")->Text(), "0");
}

TEST_F(DataInputSheetTest, PositionPickersUseTheCurrentPageAndTheKeyboardOverlay) {
  TMyImage* c = Select(kInput, [](uint8_t* r) {
    SetField(r, var_input::keyboardPage, Width::I16, 2);
    // Six 16-bit values lie next to each other, two bytes apart. The first four are the corners of
    // the keyboard area, and the last two are the point where it is displayed, which is why
    // KeyboardX is expected to be 300 below.
    const int16_t area[] = {10, 20, 110, 80, 300, 200};
    for (int i = 0; i < 6; ++i) SetField(r, var_input::keyboardArea + 2 * i, Width::I16, area[i]);
  });
  int mode = -1;
  {
    TModalScript script;
    // PickArea enters the coordinates and writes the mode in which the picker was opened to the
    // last argument. In a point mode the second corner has no meaning, so zeros are passed.
    script.Form(touchtest::PickArea(40, 50, 0, 0, &mode));
    W<TButton>(kInput, "Button11")->Click();  // display position, point mode with the keyboard
    EXPECT_TRUE(script.Done());
  }
  // Mode 2 is the point mode that also draws the keyboard overlay; the keyboard's own position
  // uses plain point mode 1 further down.
  EXPECT_EQ(mode, 2);
  // The picker form is a global that outlives its modal run, so the overlay values it was given
  // can still be read here.
  EXPECT_EQ(AreaDraw->KeyboardPage, 2);
  EXPECT_EQ(AreaDraw->KeyboardX2, 110);
  EXPECT_EQ(AreaDraw->KeyboardX, 300);
  EXPECT_EQ(AreaDraw->KeyboardValid, 1);
  EXPECT_EQ(Field(c, var_input::textX, Width::I16), 40);
  EXPECT_EQ(Field(c, var_input::textY, Width::I16), 50);
  {
    TModalScript script;
    // Only x lies outside the canvas: 5000 is cut to 800, while 60 is within the height of 480 and
    // is stored unchanged.
    script.Form(touchtest::PickArea(5000, 60, 0, 0, &mode));
    W<TButton>(kInput, "Button13")->Click();  // keyboard display position, point mode
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(W<TEdit>(kInput, "Edit13")->Text(), "800");  // held to the canvas
  EXPECT_EQ(Field(c, var_input::keyboardShow, Width::I16), 800);
  EXPECT_EQ(Field(c, var_input::keyboardShow + 2, Width::I16), 60);
  // An overlay edit that is not a number is reported and the picker does not open.
  W<TEdit>(kInput, "Edit10")->SetText("");
  // Copied after the edit was emptied, so any difference found later comes from the button click
  // alone.
  const std::vector<uint8_t> before = c->TouchRecord->bytes;
  int messages = 0;
  {
    TModalScript script;
    // Only a message step is queued and no form step, because the click must stop at the message
    // and open no picker.
    script.Message([&](const TMessageRequest&) {
      ++messages;
      return mrOk;
    });
    W<TButton>(kInput, "Button11")->Click();
  }
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(c->TouchRecord->bytes, before);
}

TEST_F(DataInputSheetTest, CaptionsWithTheirColons) {
  Select(kInput);
  // The captions are compared exactly, and these end in an ASCII colon, whereas the station label
  // of the drag adjust sheet ends in a full-width one.
  EXPECT_EQ(W<TGroupBox>(kInput, "GroupBox173")->Caption(), "按钮效果:");
  EXPECT_EQ(W<TGroupBox>(kInput, "GroupBox5")->Caption(), "页面切换:");
  EXPECT_EQ(W<TLabel>(kInput, "Edit4Label")->Caption(), "名称定义:");
  EXPECT_EQ(W<TLabel>(kInput, "Edit11Label")->Caption(), "~");
}

TEST_F(DataInputSheetTest, ShowOfOutOfRangeValuesChangesNothing) {
  // The values are ones the edits themselves would refuse or cut: a font of 200 is above 127, x
  // 5000 is beyond the canvas, and page 77 is not in the project. Selecting a control must never
  // alter its record, so the show has to leave them alone.
  ExpectShowChangesNothingUnderEveryProtocol(kInput, [](uint8_t* r) {
  SetField(r, touch::kindWord, Width::U16, 9);
  SetField(r, var_input::textX, Width::I16, 5000);
  r[var_input::intDigits] = 123;
  r[var_input::font] = 200;
  r[var_input::fontSize] = 3;
  r[var_input::cursorColor] = 9;
  r[var_input::keyboardPosition] = 5;
  SetField(r, var_input::keyboardPage, Width::I16, 77);
  r[var_input::rangeCheck] = 2;
  r[var_input::direction] = 4;
  // The top byte is 3, not the 1 that a ticked function box stores in the drag adjust sheet.
  SetField(r, var_input::userFunction, Width::I32, 0x03000001);
  });
}

}  // namespace

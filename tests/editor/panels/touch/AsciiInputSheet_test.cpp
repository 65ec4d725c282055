// ASCII input sheet: the text, display and keyboard fields against their bytes, the keyboard page
// rule, the three area pickers, the protocol groups and the show of out-of-range values.
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

// Drives the sheet through its named widgets and reads the results back from the selected
// control's record. Select puts a control on the sheet, after an optional callback has filled raw
// record bytes; W finds a widget, and changing it runs the sheet's handlers; Field, Rec and Text
// then read what was stored. Dialogs are answered by a TModalScript, which must be queued before
// the click that opens them. The language, current page and protocol are shared globals, so a test
// sets them before the step that depends on them.
class AsciiInputTest : public SheetTest {};

constexpr int kAscii = 0xFE06;

TEST_F(AsciiInputTest, EditsStoreTheirFieldsWithBounds) {
  // A row gives the sheet, the edit, the stored value beforehand, the text entered and how, the
  // text expected afterwards, then the field's offset, width and expected value. Text and value
  // are checked apart because they can differ: page "-5" shows "-1" while the stored 1 stays, and
  // an emptied color stays blank over 0x1234. The color is hexadecimal, so "F8z0" loses its z and
  // stores 0xF80.
  const std::vector<EditCase> cases = {
      {kAscii, "Edit202", 0, "1g2", kType, "12", touch::varAddress, Width::U16, 0x12},
      {kAscii, "Edit202", 0x44, "", kSet, "", touch::varAddress, Width::U16, 0},
      {kAscii, "Edit203", 0, "300", kSet, "127", touch::kindWord, Width::U16, 127},
      {kAscii, "Edit203", 9, "", kSet, "", touch::kindWord, Width::U16, 0},
      {kAscii, "Edit204", 0, "200", kSet, "127", ascii_input::font, Width::U8, 127},
      {kAscii, "Edit204", 0, "5", kSet, "5", ascii_input::font, Width::U8, 5},  // the gap 1..22 is not enforced
      {kAscii, "Edit205", 9, "0", kSet, "0", ascii_input::charWidth, Width::U8, 0},
      {kAscii, "Edit205", 0, "999", kSet, "255", ascii_input::charWidth, Width::U8, 255},
      {kAscii, "Edit206", 9, "", kSet, "", ascii_input::charHeight, Width::U8, 0},
      {kAscii, "Edit207", 0x1234, "F8z0", kSet, "F80", ascii_input::color, Width::U16, 0xF80},
      {kAscii, "Edit207", 0x1234, "", kSet, "", ascii_input::color, Width::U16, 0x1234},
      // input area: emptied puts "0"; beyond the 800 x 480 canvas holds at its edge
      {kAscii, "Edit208", 5, "", kSet, "0", ascii_input::areaX1, Width::I16, 0},
      {kAscii, "Edit209", 0, "900", kSet, "480", ascii_input::areaY1, Width::I16, 480},
      {kAscii, "Edit210", 0, "900", kSet, "800", ascii_input::areaX2, Width::I16, 800},
      {kAscii, "Edit211", 0, "33", kSet, "33", ascii_input::areaY2, Width::I16, 33},
      {kAscii, "Edit213", 0, "801", kSet, "800", ascii_input::keyboardArea, Width::I16, 800},
      {kAscii, "Edit216", 7, "", kSet, "0", ascii_input::keyboardArea + 6, Width::I16, 0},
      {kAscii, "Edit217", 0, "12", kSet, "12", ascii_input::keyboardShow, Width::I16, 12},
      {kAscii, "Edit218", 0, "481", kSet, "480", ascii_input::keyboardShow + 2, Width::I16, 480},
      // keyboard page: negative "-1" and kept; beyond the page count "-1" and -1 stored
      {kAscii, "Edit212", 1, "2", kSet, "2", ascii_input::keyboardPage, Width::I16, 2},
      {kAscii, "Edit212", 1, "4", kSet, "-1", ascii_input::keyboardPage, Width::I16, -1},
      {kAscii, "Edit212", 1, "-5", kSet, "-1", ascii_input::keyboardPage, Width::I16, 1},
      {kAscii, "Edit199", 0, "", kSet, "ASCII录入", place::name, Width::U8, 'A'},
  };
  // The result is the number of reported errors, so 0 means that the emptied and out-of-bounds
  // texts above were corrected silently.
  EXPECT_EQ(RunEdits(cases), 0);
  // The last table row can compare just the first byte, 'A', which the names in both languages
  // share. The full text read here is what tells the second default name from the first.
  MainForm->SetLanguageFlag(1);
  TMyImage* c = Select(kAscii);
  W<TEdit>(kAscii, "Edit199")->SetText("");
  EXPECT_EQ(Text(c, place::name), "ASCIIInput");
}

TEST_F(AsciiInputTest, CombosChecksAndTheKeyboardPosition) {
  TMyImage* fresh = Select(kAscii);
  EXPECT_EQ(W<TEdit>(kAscii, "Edit212")->Text(), "-1");
  EXPECT_EQ(Field(fresh, ascii_input::keyboardPage, Width::I16), -1);
  EXPECT_EQ(W<TComboBox>(kAscii, "ComboBox38")->ItemIndex(), 0);  // keyboardPosition, not the design row
  struct Combo {
    const char* name;
    int offset;
    int row;
  } combos[] = {{"ComboBox36", ascii_input::entryMode, 1}, {"ComboBox37", ascii_input::cursorColor, 1}, {"ComboBox38", ascii_input::keyboardPosition, 1}, {"ComboBox39", ascii_input::echo, 1}};
  // The row index itself is stored, one byte per combo. Leaving ComboBox38 on row 1 also matters
  // further down, where page 0 has to bring it back to row 0.
  for (const Combo& k : combos) {
    Choose(W<TComboBox>(kAscii, k.name), k.row);
    EXPECT_EQ(Rec(fresh)[k.offset], k.row) << k.name;
  }
  // The box is cleared before it is ticked, so at least one of the two calls is a real change
  // whatever state the box was in.
  W<TCheckBox>(kAscii, "CheckBox26")->SetChecked(false);
  EXPECT_EQ(Rec(fresh)[ascii_input::reportState], 0);
  W<TCheckBox>(kAscii, "CheckBox26")->SetChecked(true);
  EXPECT_EQ(Rec(fresh)[ascii_input::reportState], 1);
  W<TCheckBox>(kAscii, "CheckBox23")->SetChecked(false);
  // autoUpload is a 16-bit word, unlike the single reportState byte, so it is read through Field
  // to cover both bytes.
  EXPECT_EQ(Field(fresh, touch::autoUpload, Width::U16), 0);
  // A stored keyboard page sets the position combo: the current page (0) or another.
  MainForm->CurrentPageIndex = 0;
  W<TEdit>(kAscii, "Edit212")->SetText("0");
  EXPECT_EQ(W<TComboBox>(kAscii, "ComboBox38")->ItemIndex(), 0);
  W<TEdit>(kAscii, "Edit212")->SetText("3");
  EXPECT_EQ(W<TComboBox>(kAscii, "ComboBox38")->ItemIndex(), 1);
  Reshow(fresh);
  EXPECT_FALSE(W<TImage>(kAscii, "Image12")->Picture()->Empty());  // page 3's picture
}

TEST_F(AsciiInputTest, KeyboardAndAreaPickers) {
  // Page 2 and the corners 10 to 13 differ from every value picked below, so a stray store or a
  // missing one shows up. The area is four consecutive signed 16-bit values, at offsets 0, 2, 4
  // and 6.
  TMyImage* c = Select(kAscii, [](uint8_t* r) {
    SetField(r, ascii_input::keyboardPage, Width::I16, 2);
    for (int i = 0; i < 4; ++i) SetField(r, ascii_input::keyboardArea + 2 * i, Width::I16, 10 + i);
  });
  // Cancelling the page picker changes nothing.
  {
    TModalScript script;
    // The picker still has page 3 chosen when it is cancelled, so a handler that ignored the modal
    // result would turn the stored 2 into 3.
    script.Form(PickPage(3, false));
    W<TButton>(kAscii, "Button45")->Click();
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(Field(c, ascii_input::keyboardPage, Width::I16), 2);
  // A page picked, then the area on it.
  {
    int mode = -1;
    TModalScript script;
    // One click opens two dialogs, and the script answers them in this order: the page first, then
    // the area on that page. mode starts at -1 so that the 0 checked below must have come from the
    // area dialog.
    script.Form(PickPage(3)).Form(PickArea(1, 2, 30, 40, &mode));
    W<TButton>(kAscii, "Button45")->Click();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(mode, 0);
  }
  EXPECT_EQ(Field(c, ascii_input::keyboardPage, Width::I16), 3);
  // The page's file name is kept on the control object beside the record, so it has to follow the
  // page number.
  EXPECT_EQ(c->KeyboardPageName, "3.bmp");
  EXPECT_EQ(Field(c, ascii_input::keyboardArea, Width::I16), 1);
  EXPECT_EQ(Field(c, ascii_input::keyboardArea + 6, Width::I16), 40);
  // The input area: rectangle mode with the keyboard laid over, "显示键盘" enabled.
  {
    int mode = -1;
    bool box = false;
    TModalScript script;
    // This step builds on the previous block: the area dialog is expected to receive keyboard page
    // 3 and the right edge 30 that were picked there. Reordering the blocks would break those
    // checks.
    script.Form(PickArea(5, 6, 70, 80, &mode, &box));
    W<TButton>(kAscii, "Button44")->Click();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(mode, 3);
    EXPECT_TRUE(box);
    EXPECT_EQ(AreaDraw->KeyboardPage, 3);
    EXPECT_EQ(AreaDraw->KeyboardX2, 30);
  }
  EXPECT_EQ(Field(c, ascii_input::areaX1, Width::I16), 5);
  EXPECT_EQ(Field(c, ascii_input::areaY1, Width::I16), 6);
  EXPECT_EQ(Field(c, ascii_input::areaX2, Width::I16), 70);
  EXPECT_EQ(Field(c, ascii_input::areaY2, Width::I16), 80);
  // The keyboard display position: point mode; a cancel keeps it.
  {
    int mode = -1;
    TModalScript script;
    // Two answers are queued for two clicks on the same button. The first stores 9 and 11; the
    // second is cancelled and must leave both alone. In point mode the last two coordinates have
    // no field to go to.
    script.Form(PickArea(9, 11, 0, 0, &mode)).Form(Cancel());
    W<TButton>(kAscii, "Button46")->Click();
    W<TButton>(kAscii, "Button46")->Click();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(mode, 1);
  }
  EXPECT_EQ(Field(c, ascii_input::keyboardShow, Width::I16), 9);
  EXPECT_EQ(Field(c, ascii_input::keyboardShow + 2, Width::I16), 11);
  // An overlay edit that is not a number stops the input area picker before it opens.
  TModalScript script;
  int messages = 0;
  // Two message answers and no form are queued, because the click must end in a message and not in
  // the area dialog.
  script.Message([&](const TMessageRequest&) {
    ++messages;
    return mrOk;
  });
  script.Message([&](const TMessageRequest&) {
    ++messages;
    return mrOk;
  });
  W<TEdit>(kAscii, "Edit217")->SetText("x");
  W<TButton>(kAscii, "Button44")->Click();
  EXPECT_EQ(messages, 2);  // the edit's own conversion error, then the picker's
  // The left edge is still the 5 picked earlier, so the refused click stored nothing.
  EXPECT_EQ(Field(c, ascii_input::areaX1, Width::I16), 5);
}

TEST_F(AsciiInputTest, ProtocolGroupsAndShowOfOutOfRangeValues) {
  for (int protocol : {0, 1, 2, 3}) {
    SCOPED_TRACE(protocol);
    // The protocol has to be set before Select, because the show decides from it which group is
    // visible.
    ProjectRootRecord->record.protocol = static_cast<uint32_t>(protocol);
    TMyImage* c = Select(kAscii, [](uint8_t* r) {
      r[touch::modbusWriteCode] = 0x10;
      SetField(r, touch::modbusLength, Width::I16, 12);
      SetField(r, touch::modbusStation, Width::U16, 0x21);
      r[touch::stationFromVar] = 1;
      SetField(r, touch::modbusAddress, Width::U16, 300);
      r[touch::useFlag] = 1;
    });
    EXPECT_EQ(W<TGroupBox>(kAscii, "GroupBox52")->Visible(), protocol == 1);
    EXPECT_EQ(W<TGroupBox>(kAscii, "GroupBox78")->Visible(), protocol == 2);
    // These checks run under all four protocols, so the widgets are filled even where both groups
    // are hidden. Code 0x10 selects row 3, and address 300 appears as four hex digits, 012C.
    EXPECT_EQ(W<TComboBox>(kAscii, "ComboBox71")->ItemIndex(), 3);
    EXPECT_TRUE(W<TEdit>(kAscii, "Edit578")->Visible());
    EXPECT_EQ(W<TEdit>(kAscii, "Edit289")->Text(), "012C");
    if (protocol == 1) {
      // With stationFromVar set, the station is shown as hex, 0x21 as "0021". Once the box is
      // cleared it is a decimal number capped at 255, so "300" becomes 255.
      EXPECT_EQ(W<TEdit>(kAscii, "Edit254")->Text(), "0021");
      W<TCheckBox>(kAscii, "CheckBox87")->SetChecked(false);
      W<TEdit>(kAscii, "Edit254")->SetText("300");
      EXPECT_EQ(W<TEdit>(kAscii, "Edit254")->Text(), "255");
      EXPECT_EQ(Field(c, touch::modbusStation, Width::U16), 255);
      // Emptying behaves differently in two neighbouring edits: the station falls to 0, while the
      // address below keeps its 300.
      W<TEdit>(kAscii, "Edit254")->SetText("");
      EXPECT_EQ(Field(c, touch::modbusStation, Width::U16), 0);
      W<TEdit>(kAscii, "Edit289")->SetText("");
      EXPECT_EQ(Field(c, touch::modbusAddress, Width::U16), 300);  // emptied: kept
    }
    if (protocol == 2) {
      EXPECT_TRUE(W<TCheckBox>(kAscii, "CheckBox154")->Checked());
      W<TCheckBox>(kAscii, "CheckBox154")->SetChecked(false);
      EXPECT_EQ(Rec(c)[touch::useFlag], 0);
    }
  }
  EXPECT_EQ(Sheet(kAscii)->Find<TCheckBox>("CheckBox88"), nullptr);  // no Modbus use box
  // Showing a record fills the same edits whose handlers clamp and store, so a show that let them
  // run would rewrite the data: font 200 would become 127 and areaX1 5000 would become 800. The
  // values here lie outside what the widgets can produce, which makes such a write visible.
  ExpectShowChangesNothingUnderEveryProtocol(kAscii, [](uint8_t* r) {
    SetField(r, touch::kindWord, Width::U16, 5000);
    r[ascii_input::font] = 200;
    r[ascii_input::entryMode] = 7;
    r[ascii_input::keyboardPosition] = 9;
    r[ascii_input::echo] = 3;
    SetField(r, ascii_input::areaX1, Width::I16, 5000);
    SetField(r, ascii_input::keyboardPage, Width::I16, 40);  // no such page
    SetField(r, ascii_input::keyboardArea, Width::I16, -20);
    r[touch::modbusWriteCode] = 0x77;
    SetField(r, ascii_input::userFunction, Width::I32, 0x01000063);
    SetField(r, touch::pressEffect, Width::I16, 3);
    SetField(r, touch::effectFromLibrary, Width::I16, 1);
  });
}

}  // namespace

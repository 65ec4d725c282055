// The text and data display sheets (scrolling text, curve, list, file list, countdown, static
// text): typed and set texts against the record bytes they leave, their combos, checks and
// radio groups, shows of out-of-range records, the file list's point picker and the static
// text's file choice.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/dialogs/AreaDraw.h"
#include "editor/dialogs/VApplication.h"
#include "editor/panels/display/SheetBinding.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/display/IconSheetFixture.h"

namespace {

using dsheet::GetField;
using dsheet::SetField;
using dsheet::Width;

using namespace layout;

// Drives the property sheets of the display kinds through their own controls and checks both what
// a control shows afterwards and which bytes it left in the selected record. A test places a
// control with Select, which can patch raw bytes before the sheet is shown, acts on widgets found
// by kind code and name, and reads the result through Rec and GetField. Controls of one kind share
// one sheet and its widgets, so Reshow is what moves the sheet from one record to another. Modal
// dialogs are answered by a TModalScript, which has to exist before the action that opens them.
constexpr int kRoll = 0x5A14, kFileList = 0x5A15, kCountDown = 0x5A16, kStatic = 0x5A17, kCurve = 0x5A20,
              kList = 0x5A22;

using iconsheets::kSet;
using iconsheets::kType;
using iconsheets::Mode;

// The icon sheets' fixture (an 800 x 480 canvas project), with a settings folder for Tarn_Files.
class TextDataSheetTest : public iconsheets::IconSheetTest {
 protected:
  // The tree is deleted before the folder is created because the folder lies inside it. A note.txt
  // left there by another test would turn a first file choice into a name clash, which keeps the
  // old copy and raises a message.
  void SetUp() override {
    IconSheetTest::SetUp();
    set_ = editortest::TempRoot() + "/text_data_sheets/Tarn_Set/";
    plat::DeleteTree(editortest::TempRoot() + "/text_data_sheets");
    plat::CreateFolder(set_);
    MainForm->SettingsFolderPath = set_;
  }
  // Undoes SetUp in reverse: the path is cleared while the base fixture is still up.
  void TearDown() override {
    MainForm->SettingsFolderPath.clear();
    IconSheetTest::TearDown();
  }
  static TEdit* Edit(int code, const std::string& name) { return W<TEdit>(code, name); }
  // Points straight into the record's byte vector, so a write through it passes by the sheet's
  // filters and bounds, and the widgets know nothing of it until the next show.
  static uint8_t* Rec(TMyImage* c) { return c->DisplayRecord->bytes.data(); }
  // Returns the stored bytes as they are, in GBK, so non-ASCII expectations have to be converted
  // first. strnlen stops at the field size, which keeps the read inside the field even when no
  // zero byte ends the text.
  static std::string Text(TMyImage* c) {
    const char* p = reinterpret_cast<const char*>(Rec(c) + static_text::text);
    return std::string(p, strnlen(p, static_text::textSize));
  }
  // Ends with a slash, since the file tests append "Tarn_Files/..." to it directly.
  std::string set_;
};

// One row is one edit of one field. For example {kRoll, "Edit300", 2, "7", kSet, "4", font0, U8,
// 4} starts with the byte at 2, enters "7", and expects both the text and the byte to be bounded
// to 4.
struct EditCase {
  int code;
  const char* edit;
  long preset;  // written into the field before the control is shown
  const char* text;
  // Typing starts from an emptied edit, which matters where emptying puts "0" there: the typed
  // "1a2" loses its letter and ends as "012", stored as 12.
  Mode mode;
  const char* shown;  // edit text afterwards
  size_t offset;
  Width width;
  // The value after the field has taken it, which can differ from the text: "300" in an unbounded
  // one-byte field stays on screen while 300 & 0xFF = 44 is stored.
  long stored;
  // In the rows that set it, the stored value equals the preset: a text that does not convert
  // leaves the field alone.
  bool error = false;  // the standard conversion error is raised
};

// An empty text has no common rule, so the table spells it out for each edit. Edit300 stays empty
// and keeps its 3, Edit299 turns to "0" and stores 0, Edit117 stays empty but stores 0, and
// Edit124 raises the conversion error and keeps its 4.
TEST_F(TextDataSheetTest, EditsStoreTheirFieldWithFilterBoundsAndEmptyRules) {
  const EditCase cases[] = {
      // scrolling text: FONT0 1..4, emptied numbers "0", the step keeps its low 8 bits, glyph
      // sizes bounded by the canvas and by their byte, letters cut from the X size as typed
      {kRoll, "Edit300", 2, "0", kSet, "1", roll_disp::font0, Width::U8, 1},
      {kRoll, "Edit300", 2, "7", kSet, "4", roll_disp::font0, Width::U8, 4},
      {kRoll, "Edit300", 3, "", kSet, "", roll_disp::font0, Width::U8, 3},
      {kRoll, "Edit299", 9, "", kSet, "0", roll_disp::scrollStep, Width::U8, 0},
      {kRoll, "Edit299", 0, "300", kSet, "300", roll_disp::scrollStep, Width::U8, 300 & 0xFF},
      {kRoll, "Edit301", 3, "", kSet, "0", roll_disp::font1, Width::U8, 0},
      {kRoll, "Edit304", 5, "", kSet, "0", roll_disp::spacing, Width::U8, 0},
      {kRoll, "Edit304", 5, "x", kSet, "x", roll_disp::spacing, Width::U8, 5, true},
      {kRoll, "Edit302", 0, "2000", kSet, "255", roll_disp::charWidth, Width::U8, 255},
      {kRoll, "Edit302", 0, "120", kSet, "120", roll_disp::charWidth, Width::U8, 120},
      {kRoll, "Edit302", 0, "1a2", kType, "012", roll_disp::charWidth, Width::U8, 12},
      {kRoll, "Edit303", 0, "2000", kSet, "255", roll_disp::charHeight, Width::U8, 255},
      {kRoll, "Edit303", 7, "", kSet, "0", roll_disp::charHeight, Width::U8, 0},
      {kRoll, "Edit303", 7, "z", kSet, "z", roll_disp::charHeight, Width::U8, 7, true},
      {kRoll, "Edit323", 0, "f8g00", kSet, "f800", roll_disp::color, Width::U16, 0xF800},
      {kRoll, "Edit298", 0, "1234", kSet, "1234", display::varAddress, Width::U16, 0x1234},
      {kRoll, "Edit571", 0, "2000", kSet, "2000", display::descriptionPointer, Width::U16, 0x2000},
      // curve: scale 0..7FFF, channel within the emulator's rings 1..8, step 1..FF
      {kCurve, "Edit117", 0, "8000", kSet, "7FFF", curve::scale, Width::U16, 0x7FFF},
      {kCurve, "Edit117", 5, "", kSet, "", curve::scale, Width::U16, 0},
      {kCurve, "Edit118", 0, "20", kSet, "8", curve::channel, Width::U8, 8},
      {kCurve, "Edit118", 4, "0", kSet, "1", curve::channel, Width::U8, 1},
      {kCurve, "Edit118", 4, "", kSet, "1", curve::channel, Width::U8, 1},
      {kCurve, "Edit119", 0, "1FF", kType, "ff", curve::interval, Width::U8, 0xFF},
      {kCurve, "Edit119", 0, "A", kSet, "A", curve::interval, Width::U8, 0x0A},
      {kCurve, "Edit119", 5, "0", kSet, "1", curve::interval, Width::U8, 1},
      {kCurve, "Edit119", 5, "", kSet, "1", curve::interval, Width::U8, 1},
      {kCurve, "Edit115", 0, "1000", kSet, "800", curve::centerValue, Width::I16, 800},
      {kCurve, "Edit115", 9, "", kSet, "", curve::centerValue, Width::I16, 0},
      {kCurve, "Edit114", 9, "", kSet, "", curve::centerY, Width::I16, 9},
      {kCurve, "Edit114", 9, "240", kSet, "240", curve::centerY, Width::I16, 240},
      {kCurve, "Edit116", 0, "07E0", kSet, "07E0", curve::color, Width::U16, 0x07E0},
      {kCurve, "Edit533", 0, "0300", kSet, "0300", display::varAddress, Width::U16, 0x0300},
      // list: table numbers 0..20, an emptied one is not a number; fonts 127, dots 255
      {kList, "Edit123", 0, "25", kSet, "20", list_disp::columns, Width::U8, 20},
      {kList, "Edit123", 4, "-3", kSet, "0", list_disp::columns, Width::U8, 0},
      {kList, "Edit124", 4, "", kSet, "", list_disp::rows, Width::U8, 4, true},
      {kList, "Edit126", 0, "7", kSet, "7", list_disp::firstRow, Width::U8, 7},
      {kList, "Edit127", 0, "200", kSet, "127", list_disp::units, Width::U8, 127},
      {kList, "Edit127", 5, "", kSet, "0", list_disp::units, Width::U8, 0},
      {kList, "Edit130", 0, "200", kSet, "127", list_disp::font0, Width::U8, 127},
      {kList, "Edit131", 0, "200", kSet, "127", list_disp::font1, Width::U8, 127},
      {kList, "Edit131", 9, "", kSet, "", list_disp::font1, Width::U8, 9},
      {kList, "Edit132", 0, "300", kSet, "255", list_disp::charWidth, Width::U8, 255},
      {kList, "Edit133", 0, "16", kSet, "16", list_disp::charHeight, Width::U8, 16},
      {kList, "Edit122", 0x55, "", kSet, "0", display::varAddress, Width::U16, 0},
      {kList, "Edit573", 0, "0300", kSet, "0300", display::descriptionPointer, Width::U16, 0x0300},
      {kList, "Edit573", 0x55, "", kSet, "", display::descriptionPointer, Width::U16, 0x55},
      {kList, "Edit128", 0x55, "", kSet, "0", list_disp::frameColor, Width::U16, 0},
      {kList, "Edit129", 0, "07E0", kSet, "07E0", list_disp::textColor, Width::U16, 0x07E0},
      {kList, "Edit129", 0x55, "", kSet, "", list_disp::textColor, Width::U16, 0x55},
      // file list: emptied addresses set 0 (the offset keeps), x bounded by the canvas
      {kFileList, "Edit393", 7, "12", kSet, "12", mp3_disp::fileCountAddress, Width::U16, 0x12},
      {kFileList, "Edit393", 7, "", kSet, "", mp3_disp::fileCountAddress, Width::U16, 0},
      {kFileList, "Edit394", 7, "34", kSet, "34", mp3_disp::offsetAddress, Width::U16, 0x34},
      {kFileList, "Edit394", 7, "", kSet, "", mp3_disp::offsetAddress, Width::U16, 7},
      {kFileList, "Edit395", 7, "", kSet, "", mp3_disp::totalRowsAddress, Width::U16, 0},
      {kFileList, "Edit400", 7, "", kSet, "", mp3_disp::currentRowAddress, Width::U16, 0},
      {kFileList, "Edit401", 7, "", kSet, "", mp3_disp::scrollRangeAddress, Width::U16, 0},
      {kFileList, "Edit396", 7, "", kSet, "", mp3_disp::rowHeight, Width::U16, 0},
      {kFileList, "Edit397", 0, "300", kSet, "300", mp3_disp::fontSize, Width::U8, 300 & 0xFF},
      {kFileList, "Edit397", 7, "", kSet, "", mp3_disp::fontSize, Width::U8, 0},
      {kFileList, "Edit399", 0, "1000", kSet, "800", mp3_disp::x, Width::U16, 800},
      {kFileList, "Edit399", 5, "", kSet, "0", mp3_disp::x, Width::U16, 0},
      {kFileList, "Edit398", 5, "", kSet, "0", mp3_disp::y, Width::U16, 0},
      // countdown: font 127, size 255, the colour not filtered, emptied addresses "0"
      {kCountDown, "Edit603", 0, "300", kSet, "127", count_down::font, Width::U8, 127},
      {kCountDown, "Edit603", 5, "", kSet, "", count_down::font, Width::U8, 0},
      {kCountDown, "Edit603", 5, "x", kSet, "x", count_down::font, Width::U8, 5, true},
      {kCountDown, "Edit604", 0, "300", kSet, "255", count_down::fontSize, Width::U8, 255},
      {kCountDown, "Edit604", 5, "", kSet, "", count_down::fontSize, Width::U8, 0},
      {kCountDown, "Edit602", 0x1111, "12G4", kSet, "12G4", count_down::color, Width::U16, 0x1111, true},
      {kCountDown, "Edit602", 0x1111, "", kSet, "", count_down::color, Width::U16, 0x1111},
      {kCountDown, "Edit602", 0, "F800", kSet, "F800", count_down::color, Width::U16, 0xF800},
      {kCountDown, "Edit600", 0x55, "", kSet, "0", display::varAddress, Width::U16, 0},
      {kCountDown, "Edit601", 0x55, "", kSet, "0", display::descriptionPointer, Width::U16, 0},
      // static text: the colour filtered ("12G4" is 0x124), font 127, size not bounded
      {kStatic, "Edit618", 0, "12G4", kSet, "124", static_text::color, Width::U16, 0x124},
      {kStatic, "Edit618", 5, "", kSet, "0", static_text::color, Width::U16, 0},
      {kStatic, "Edit615", 0, "200", kSet, "127", static_text::font, Width::I16, 127},
      {kStatic, "Edit615", 5, "", kSet, "0", static_text::font, Width::I16, 0},
      {kStatic, "Edit617", 0, "300", kSet, "300", static_text::fontSize, Width::U8, 300 & 0xFF},
      {kStatic, "Edit617", 5, "", kSet, "", static_text::fontSize, Width::U8, 5, true},
      {kStatic, "Edit623", 0x55, "", kSet, "0", static_text::currentLineAddress, Width::U16, 0},
      {kStatic, "Edit624", 0x55, "ab", kSet, "ab", static_text::totalLinesAddress, Width::U16, 0xAB},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " <- '" + c.text + "'");
    // A nonzero preset is what makes the empty and error rows meaningful: with 5 in the field
    // beforehand, a result of 5 means it was kept and 0 means it was overwritten.
    TMyImage* control = Select(c.code, [&](uint8_t* r) { SetField(r, int(c.offset), c.width, c.preset); });
    TEdit* e = Edit(c.code, c.edit);
    // A missing edit ends the whole test here, because Enter would be handed a null pointer.
    ASSERT_NE(e, nullptr);
    int messages = 0;
    // Set up before Enter because the error message is modal and has to be answered while the text
    // is going in. Rows without an error leave this step unused, so Done is not checked in this
    // test.
    TModalScript script;
    script.Message([&](const TMessageRequest&) {
      ++messages;
      return mrOk;
    });
    Enter(e, c.text, c.mode);
    // Text and field are checked separately since either can be right alone: a bound may reach the
    // record but not the edit, or the low byte may be stored under a longer text.
    EXPECT_EQ(e->Text(), c.shown);
    EXPECT_EQ(GetField(Rec(control), int(c.offset), c.width), c.stored);
    EXPECT_EQ(messages, c.error ? 1 : 0);
  }
}

// Several widgets here share one byte, so each handler has to merge its own bits into the stored
// value. The changes are made one after another on the same record, and each expected byte
// includes what the earlier steps left.
TEST_F(TextDataSheetTest, CombosChecksAndRadioGroupsKeepTheOtherBits) {
  // Scrolling text: GBK with no automatic spacing is 0x82 and shows back.
  TMyImage* roll = Select(kRoll);
  // Index 2 fills the low bits and the tick adds 0x80, giving 0x02 | 0x80 = 0x82. A combo or check
  // that wrote the whole byte would lose the other's part.
  vcl::SimSelect(W<TComboBox>(kRoll, "ComboBox73"), 2);
  W<TCheckBox>(kRoll, "CheckBox60")->SetChecked(true);
  EXPECT_EQ(Rec(roll)[roll_disp::encoding], 0x82);
  vcl::SimSelect(W<TComboBox>(kRoll, "ComboBox74"), 1);
  vcl::SimSelect(W<TComboBox>(kRoll, "ComboBox75"), 2);
  EXPECT_EQ(Rec(roll)[roll_disp::scrollMode], 1);
  EXPECT_EQ(Rec(roll)[roll_disp::alignment], 2);
  // Shows the stored bytes again, so the two checks below depend on 0x82 being split back into
  // index 2 and a tick.
  Reshow(roll);
  EXPECT_EQ(W<TComboBox>(kRoll, "ComboBox73")->ItemIndex(), 2);
  EXPECT_TRUE(W<TCheckBox>(kRoll, "CheckBox60")->Checked());

  // List: the encoding owns bits 0-4, the checks bits 7, 6 and (inverted) 5.
  TMyImage* list = Select(kList);
  vcl::SimSelect(W<TComboBox>(kList, "ComboBox24"), 2);
  // This is the inverted check: ticked means bit 5 clear. Ticking and then unticking it ends with
  // the bit set, so index 2 becomes 0x02 | 0x20 = 0x22.
  W<TCheckBox>(kList, "CheckBox12")->SetChecked(true);
  W<TCheckBox>(kList, "CheckBox12")->SetChecked(false);
  EXPECT_EQ(Rec(list)[list_disp::encoding], 0x22);
  // Adds bit 6 to what is there: 0x22 | 0x40 = 0x62.
  W<TCheckBox>(kList, "CheckBox11")->SetChecked(true);
  EXPECT_EQ(Rec(list)[list_disp::encoding], 0x62);
  // Only the low five bits are replaced: 0x62 without them is 0x60, and index 5 makes it 0x65,
  // with both check bits intact.
  vcl::SimSelect(W<TComboBox>(kList, "ComboBox24"), 5);
  EXPECT_EQ(Rec(list)[list_disp::encoding], 0x65);
  vcl::SimSelect(W<TComboBox>(kList, "ComboBox25"), 1);
  vcl::SimSelect(W<TComboBox>(kList, "ComboBox26"), 1);
  EXPECT_EQ(Rec(list)[list_disp::firstColumnShown], 1);
  EXPECT_EQ(Rec(list)[list_disp::firstRowShown], 1);
  Reshow(list);
  // Reading 0x65 back: the low five bits give index 5, bit 5 set leaves CheckBox12 unticked, bit 6
  // set ticks CheckBox11, and bit 7 clear leaves CheckBox10 unticked.
  EXPECT_EQ(W<TComboBox>(kList, "ComboBox24")->ItemIndex(), 5);
  EXPECT_FALSE(W<TCheckBox>(kList, "CheckBox12")->Checked());
  EXPECT_TRUE(W<TCheckBox>(kList, "CheckBox11")->Checked());
  EXPECT_FALSE(W<TCheckBox>(kList, "CheckBox10")->Checked());

  // Countdown: base 1 and field 2 show "分基" and "小时"; a click stores its value.
  TMyImage* count = Select(kCountDown, [](uint8_t* r) {
    r[count_down::base] = 1;
    r[count_down::unit] = 2;
  });
  EXPECT_TRUE(W<TRadioButton>(kCountDown, "RadioButton55")->Checked());
  EXPECT_TRUE(W<TRadioButton>(kCountDown, "RadioButton50")->Checked());
  EXPECT_FALSE(W<TRadioButton>(kCountDown, "RadioButton54")->Checked());
  EXPECT_EQ(W<TRadioButton>(kCountDown, "RadioButton55")->Caption(), "分基");
  // The two groups write separate fields: RadioButton56 puts 2 in the base, and RadioButton47 then
  // puts 1 in the unit without disturbing that 2.
  W<TRadioButton>(kCountDown, "RadioButton56")->SetChecked(true);
  W<TRadioButton>(kCountDown, "RadioButton47")->SetChecked(true);
  EXPECT_EQ(Rec(count)[count_down::base], 2);
  EXPECT_EQ(Rec(count)[count_down::unit], 1);
  // This edit does not stay blank: emptying it brings back the kind's default text, as Edit349
  // does for the file list further down.
  Edit(kCountDown, "Edit599")->SetText("");
  EXPECT_EQ(Edit(kCountDown, "Edit599")->Text(), "CountDown");

  // File list: the source combo, and a picked colour stored at once with no colour text.
  TMyImage* files = Select(kFileList);
  vcl::SimSelect(W<TComboBox>(kFileList, "ComboBox134"), 2);
  EXPECT_EQ(GetField(Rec(files), mp3_disp::listedItems, Width::U16), 2);
  {
    // The script lives only in this block, so it answers the colour dialog opened by the mouse
    // press and nothing later. Returning true accepts the colour put into the dialog.
    TModalScript script;
    script.Color([](TColorDialog& d) {
      d.Color = RGBColor(255, 0, 0);
      return true;
    });
    vcl::SimMouseDown(W<TShape>(kFileList, "Shape14"), 2, 2);
    EXPECT_TRUE(script.Done());
  }
  // The field is a 16-bit 5-6-5 colour: full red is 31 << 11 = 0xF800. The shape's brush keeps the
  // 24-bit colour that was picked.
  EXPECT_EQ(GetField(Rec(files), mp3_disp::color, Width::U16), 0xF800);
  EXPECT_EQ(W<TShape>(kFileList, "Shape14")->Brush().Color, RGBColor(255, 0, 0));
  Edit(kFileList, "Edit349")->SetText("");
  EXPECT_EQ(Edit(kFileList, "Edit349")->Text(), "MP3ListDisPlay");
}

// Covers the fields that go with the project's protocol on two sheets, where the same emptied text
// may store 0, keep the old value or turn into "0", depending on the edit.
TEST_F(TextDataSheetTest, CurveAndListProtocolGroups) {
  // Set before Select, so the sheet is already shown under this protocol and its group box is
  // visible.
  ProjectRootRecord->record.protocol = 1;
  TMyImage* curve = Select(kCurve, [](uint8_t* r) {
    r[display::modbusReadCode] = 3;
    SetField(r, display::modbusAddress, Width::U16, 0x1234);  // register
    SetField(r, display::refreshTime, Width::I32, 500);
  });
  // The combo shows the entry that belongs to read code 3, which means the show looks the stored
  // code up rather than printing it.
  EXPECT_EQ(W<TComboBox>(kCurve, "ComboBox63")->Text(), "读保存寄存器数据(0x3)");
  EXPECT_TRUE(W<TGroupBox>(kCurve, "GroupBox42")->Visible());
  // The auto refresh check enables the spare word while ticked.
  W<TCheckBox>(kCurve, "CheckBox56")->SetChecked(true);
  EXPECT_TRUE(Edit(kCurve, "Edit350")->Enabled());
  EXPECT_EQ(Rec(curve)[display::autoRefresh], 1);
  W<TCheckBox>(kCurve, "CheckBox56")->SetChecked(false);
  EXPECT_FALSE(Edit(kCurve, "Edit350")->Enabled());
  // Emptied register and refresh time store 0; the use check writes nothing on this sheet.
  Edit(kCurve, "Edit121")->SetText("");
  Edit(kCurve, "Edit291")->SetText("");
  EXPECT_EQ(GetField(Rec(curve), display::modbusAddress, Width::U16), 0);
  EXPECT_EQ(GetField(Rec(curve), display::refreshTime, Width::I32), 0);
  W<TCheckBox>(kCurve, "CheckBox101")->SetChecked(true);
  EXPECT_EQ(Rec(curve)[display::useFlag], 0);
  EXPECT_NE(MainForm->PropertySheet(kCurve)->Find<TButton>("Button101"), nullptr);

  // The list's station is shown and parsed in one radix: hex while it comes from a variable.
  TMyImage* list = Select(kList, [](uint8_t* r) {
    r[display::stationFromVar] = 1;
    SetField(r, display::modbusStation, Width::U16, 0x1A);
  });
  // Under a variable station the show writes four hex digits, so 0x1A appears as "001A". The check
  // after it makes sure that filling the edit did not store a different number through its change
  // handler.
  EXPECT_EQ(Edit(kList, "Edit270")->Text(), "001A");
  EXPECT_EQ(GetField(Rec(list), display::modbusStation, Width::U16), 0x1A);
  Edit(kList, "Edit270")->SetText("00FF");
  EXPECT_EQ(GetField(Rec(list), display::modbusStation, Width::U16), 0xFF);
  // Has to come before the next text, because the check decides how the digits are read: "300" is
  // 300 once it is unticked, but would be 0x300 = 768 while it is ticked.
  W<TCheckBox>(kList, "CheckBox83")->SetChecked(false);
  EXPECT_EQ(Rec(list)[display::stationFromVar], 0);
  Edit(kList, "Edit270")->SetText("300");  // decimal, no bound of 255
  EXPECT_EQ(GetField(Rec(list), display::modbusStation, Width::U16), 300);
  Edit(kList, "Edit270")->SetText("");  // emptied: the record keeps it
  EXPECT_EQ(Edit(kList, "Edit270")->Text(), "");
  EXPECT_EQ(GetField(Rec(list), display::modbusStation, Width::U16), 300);
  Edit(kList, "Edit351")->SetText("");
  EXPECT_EQ(Edit(kList, "Edit351")->Text(), "0");
}

// Out-of-range stored values of these kinds are shown as they are and stay in the record.
TEST_F(TextDataSheetTest, ShowLeavesOutOfRangeRecordsUnchanged) {
  struct Edge {
    int code;
    // Offset and value of single bytes to patch. A word field takes two entries, one at its offset
    // and one at the next byte.
    std::vector<std::pair<size_t, uint8_t>> bytes;
  };
  // The values lie beyond what the edits would let in, such as a curve channel of 0 or 200 where
  // typing is held to 1..8. The first static text row is in file mode with a name starting "../x":
  // typing a name of that sort is refused, yet a show must not rewrite one that is already stored.
  const Edge edges[] = {
      {kRoll,
       {{roll_disp::font0, 0},
        {roll_disp::font1, 200},
        {roll_disp::charWidth, 255},
        {roll_disp::charHeight, 250},
        {roll_disp::encoding, 0x7F},
        {roll_disp::scrollStep, 0}}},
      {kCurve,
       {{curve::channel, 0},
        {curve::interval, 0},
        {curve::scale, 0xFF},
        {curve::scale + 1, 0xFF},
        {curve::centerValue, 0xFF},
        {curve::centerValue + 1, 0x7F},
        {display::modbusReadCode, 99}}},
      {kCurve, {{curve::channel, 200}, {curve::interval, 0xFF}}},
      {kList,
       {{list_disp::columns, 200},
        {list_disp::units, 200},
        {list_disp::encoding, 0xFF},
        {list_disp::font0, 200},
        {list_disp::firstColumnShown, 7},
        {display::stationFromVar, 1},
        {display::modbusStation, 0xCD},
        {display::modbusStation + 1, 0xAB}}},
      {kList, {{display::stationFromVar, 0}, {display::modbusStation, 0x2C}, {display::modbusStation + 1, 0x01}}},
      {kFileList, {{mp3_disp::x, 0xFF}, {mp3_disp::x + 1, 0xFF}, {mp3_disp::listedItems, 9}}},
      {kCountDown, {{count_down::font, 200}, {count_down::unit, 9}, {count_down::base, 9}}},
      {kStatic,
       {{static_text::font, 0xFF},
        {static_text::font + 1, 0x7F},
        {static_text::alignment, 9},
        {static_text::source, 1},
        {static_text::text, '.'},
        {static_text::text + 1, '.'},
        {static_text::text + 2, '/'},
        {static_text::text + 3, 'x'}}},
      {kStatic,
       {{static_text::source, 0},
        {static_text::text, 0xB0},
        {static_text::text + 1, 0xA1},
        {static_text::text + 2, 0xB0}}},
  };
  // Stands over every show below: a conversion or range message raised merely by filling the
  // widgets fails the test and prints its text.
  TModalScript quiet;
  quiet.Message([](const TMessageRequest& m) {
    ADD_FAILURE() << "message during a show: " << m.text;
    return mrOk;
  });
  // Each record is shown under all three protocol values, since the protocol fields are part of
  // these sheets and could write back under one value only.
  for (int protocol : {0, 1, 2}) {
    ProjectRootRecord->record.protocol = static_cast<uint32_t>(protocol);
    for (const Edge& edge : edges) {
      SCOPED_TRACE("kind " + std::to_string(edge.code) + " protocol " + std::to_string(protocol));
      TMyImage* c = Place(edge.code, 10, 10, 60, 40);
      // Patched directly into the record, because going through the edits would bound the values
      // before the show ever saw them.
      for (auto [offset, v] : edge.bytes) Rec(c)[offset] = v;
      // A full copy taken after the patching, so the comparison covers the whole record and not
      // just the patched bytes.
      const std::vector<uint8_t> before = c->DisplayRecord->bytes;
      // Shown twice because the widgets start differently: the first show replaces what an earlier
      // control left in them, while the second finds them already holding this record's values.
      // Neither may write back through a change handler.
      Reshow(c);
      Reshow(c);
      EXPECT_EQ(c->DisplayRecord->bytes, before);
    }
  }
}

// Runs the picker twice from the same button: the accepted pick has to reach both edits and the
// record, and the cancelled one has to leave the first result standing.
TEST_F(TextDataSheetTest, FileListPointPickerPutsThePickedPoint) {
  TPicture page;
  page.SetSize(120, 80, RGBColor(90, 90, 90));
  const std::string path = editortest::TempRoot() + "/text_data_sheets/page.png";
  ASSERT_TRUE(page.SaveToFile(path));
  // The picker draws page 0's picture, so the path must be in place before the button is clicked.
  // The width of 120 checked inside the dialog shows that this file was loaded.
  MainForm->PageVector[0]->PicturePath = path;
  TMyImage* c = Select(kFileList);
  TModalScript script;
  // The form steps are used in order, one for each dialog opened. An ASSERT that fails in here
  // leaves only this lambda, not the test.
  script.Form([](TForm& f) {
    ASSERT_EQ(&f, AreaDraw);
    EXPECT_EQ(AreaDraw->Mode, 1);
    EXPECT_EQ(AreaDraw->Image1->Picture()->Width(), 120);
    // Press and release at the same point select 37, 21 as a single point. Nothing is taken over
    // until Button1 confirms it.
    vcl::SimMouseDown(AreaDraw->Image1, 37, 21);
    vcl::SimMouseUp(AreaDraw->Image1, 37, 21);
    AreaDraw->Button1->Click();
  });
  script.Form([](TForm& f) { f.CloseByUser(); });  // a second pick, cancelled
  W<TButton>(kFileList, "Button4")->Click();
  EXPECT_EQ(Edit(kFileList, "Edit399")->Text(), "37");
  EXPECT_EQ(Edit(kFileList, "Edit398")->Text(), "21");
  EXPECT_EQ(GetField(Rec(c), mp3_disp::x, Width::U16), 37);
  EXPECT_EQ(GetField(Rec(c), mp3_disp::y, Width::U16), 21);
  W<TButton>(kFileList, "Button4")->Click();
  // Without this check a second click that opened no dialog would pass too, because the values
  // expected after it are the same as before.
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(GetField(Rec(c), mp3_disp::x, Width::U16), 37);
  EXPECT_EQ(GetField(Rec(c), mp3_disp::y, Width::U16), 21);
}

// Two limits of 510 meet here, characters in the memo and bytes in the record. They agree for
// ASCII but not for Chinese, where the record holds half as many characters as the memo.
TEST_F(TextDataSheetTest, StaticTextMemoIsCutOnACharacterBoundary) {
  TMyImage* c = Select(kStatic);
  EXPECT_EQ(Text(c), "tarn editor!");
  EXPECT_TRUE(W<TRadioButton>(kStatic, "RadioButton57")->Checked());
  EXPECT_FALSE(W<TButton>(kStatic, "Button159")->Enabled());
  TMemo* memo = W<TMemo>(kStatic, "Memo3");
  // 600 one-byte letters are cut to 510 in the memo as well as in the record.
  memo->SetText(std::string(600, 'a'));
  EXPECT_EQ(memo->Text().size(), 510u);
  EXPECT_EQ(Text(c), std::string(510, 'a'));
  std::string chinese;
  for (int k = 0; k < 510; ++k) chinese += "字";
  memo->SetText(chinese);
  // Counted in UTF-16 because each of these characters is one unit there but three bytes in UTF-8,
  // where the same text would measure 1530. The memo keeps all 510 although only 255 of them fit
  // the record.
  EXPECT_EQ(plat::Utf8ToUtf16(memo->Text()).size(), 510u);
  EXPECT_EQ(Text(c).size(), 510u);  // 255 characters of two bytes
  // The 255 characters that fit take 255 * 3 = 765 bytes in UTF-8. A cut through the middle of a
  // two-byte character would not convert back to this prefix.
  EXPECT_EQ(plat::GbkToUtf8(Text(c)), chinese.substr(0, 255 * 3));
  memo->SetText("");
  EXPECT_EQ(Text(c).size(), 510u);  // an emptied memo stores nothing
  // A short text after a full one: it takes 2 + 1 = 3 bytes in GBK, and a zero has to follow them
  // or the old characters would show behind it.
  memo->SetText("一a");
  EXPECT_EQ(Text(c), plat::Utf8ToGbk("一a"));
  Reshow(c);
  EXPECT_EQ(memo->Text(), "一a");
}

// Follows one copied file through two controls that name it. The steps build on each other: a
// brings the copy in, b joins it without replacing it, a lets go of it while b still needs it, and
// b's switch to typed text finally removes it.
TEST_F(TextDataSheetTest, StaticTextFileIsCopiedKeptAndDeletedWithItsLastUser) {
  const std::string src = editortest::TempRoot() + "/text_data_sheets/src/";
  ASSERT_TRUE(plat::CreateFolder(src + "other/"));
  // Two files with the same name but different content, so reading the copy tells which of them it
  // came from.
  ASSERT_TRUE(plat::WriteFile(src + "note.txt", std::string("first").data(), 5));
  ASSERT_TRUE(plat::WriteFile(src + "other/note.txt", std::string("second").data(), 6));
  const std::string copy = set_ + "Tarn_Files/note.txt";
  // Chooses a file for the given control the way a user would. Reshow comes first because the
  // sheet may be on another control, and the radio button has to be ticked before the click
  // because the file button is disabled in text mode.
  auto choose = [&](TMyImage* c, const std::string& file, int expectMessages) {
    Reshow(c);
    W<TRadioButton>(kStatic, "RadioButton58")->SetChecked(true);
    EXPECT_TRUE(W<TButton>(kStatic, "Button159")->Enabled());
    int messages = 0;
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      EXPECT_EQ(d.Filter, "Txt File|*.txt");
      d.FileName = file;
      return true;
    });
    script.Message([&](const TMessageRequest&) {
      ++messages;
      return mrOk;
    });
    W<TButton>(kStatic, "Button159")->Click();
    EXPECT_EQ(messages, expectMessages);
  };
  auto content = [&] {
    std::vector<uint8_t> b;
    EXPECT_TRUE(plat::ReadFile(copy, b));
    return std::string(b.begin(), b.end());
  };

  TMyImage* a = Select(kStatic);
  choose(a, src + "note.txt", 0);
  EXPECT_EQ(content(), "first");
  // The record holds the bare name, not the path that was picked. The file itself is found in the
  // settings folder's Tarn_Files.
  EXPECT_EQ(Text(a), "note.txt");
  EXPECT_EQ(GetField(Rec(a), static_text::source, Width::I16), 1);
  EXPECT_EQ(Edit(kStatic, "Edit619")->Text(), "note.txt");
  // A second control choosing another file of that name: the copy is kept, the user told.
  TMyImage* b = Select(kStatic);
  choose(b, src + "other/note.txt", 1);
  EXPECT_EQ(content(), "first");
  EXPECT_EQ(Text(b), "note.txt");
  // A cancelled choice changes nothing.
  {
    TModalScript script;
    script.Open([](TOpenDialog&) { return false; });
    W<TButton>(kStatic, "Button159")->Click();
    // Makes sure the open dialog did appear and was cancelled, since an ignored click would leave
    // the name unchanged as well.
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(Text(b), "note.txt");
  // A name that leaves the folder is not stored.
  Edit(kStatic, "Edit619")->SetText("../x.txt");
  EXPECT_EQ(Text(b), "note.txt");
  // Back to a typed text: the file stays while the other control names it.
  Reshow(a);
  EXPECT_TRUE(W<TRadioButton>(kStatic, "RadioButton58")->Checked());
  W<TMemo>(kStatic, "Memo3")->SetText("typed");
  EXPECT_EQ(Text(a), "note.txt");  // the memo does not own the field in file mode
  // Switching back does several things at once: the source becomes 0, the text waiting in the memo
  // is stored, the name edit is emptied, and the copy is given up only if no other control names
  // it.
  W<TRadioButton>(kStatic, "RadioButton57")->SetChecked(true);
  EXPECT_TRUE(plat::FileExists(copy));
  EXPECT_EQ(GetField(Rec(a), static_text::source, Width::I16), 0);
  EXPECT_EQ(Text(a), "typed");
  EXPECT_EQ(Edit(kStatic, "Edit619")->Text(), "");
  EXPECT_FALSE(W<TButton>(kStatic, "Button159")->Enabled());
  // b is now the last control naming the file, so the same switch deletes it.
  Reshow(b);
  W<TRadioButton>(kStatic, "RadioButton57")->SetChecked(true);
  EXPECT_FALSE(plat::FileExists(copy));
}

// The memo first cuts to 510 characters and then drops those GBK has no code for. The order shows
// in the results: dropping first would leave room for characters from beyond the cut.
TEST_F(TextDataSheetTest, StaticTextMemoCountsCharactersAndKeepsOnlyWhatGbkCarries) {
  TMyImage* c = Select(kStatic);
  TMemo* memo = W<TMemo>(kStatic, "Memo3");
  // 510 characters that are two UTF-16 units each are not cut to 255; GBK carries none of them.
  std::string wide;
  // Each of these is one character but two UTF-16 units. After "ab" the cut leaves 508 of them,
  // all are dropped, and "ab" remains.
  for (int k = 0; k < 600; ++k) wide += "😀";
  memo->SetText("ab" + wide);
  EXPECT_EQ(memo->Text(), "ab");
  EXPECT_EQ(Text(c), "ab");
  std::string mixed;
  // The first 510 of these 600 characters are 255 pairs. Dropping the second of each pair leaves
  // 255 Chinese characters, which are 510 bytes in GBK.
  for (int k = 0; k < 300; ++k) mixed += "字😀";  // 600 characters
  memo->SetText(mixed);
  std::string kept;
  for (int k = 0; k < 255; ++k) kept += "字";
  EXPECT_EQ(memo->Text(), kept);  // the first 510 characters, without the 255 GBK cannot carry
  EXPECT_EQ(Text(c), plat::Utf8ToGbk(kept));
  memo->SetText("a😀b");
  EXPECT_EQ(memo->Text(), "ab");
  EXPECT_EQ(Text(c), "ab");
  // A converter may put a question mark in place of what it cannot encode. The character has to
  // vanish instead of being replaced.
  EXPECT_EQ(Text(c).find('?'), std::string::npos);
}

// The memo and the name edit are shared by all static text controls, so whatever one control
// leaves there could be stored into the next when its mode is switched. Both directions are tried.
TEST_F(TextDataSheetTest, StaticTextFileModeShowsAnEmptyMemo) {
  TMyImage* typed = Select(kStatic);
  // Leaves text in the shared memo on purpose: the file-mode control selected next must not show
  // it.
  W<TMemo>(kStatic, "Memo3")->SetText("previous text");
  TMyImage* file = Select(kStatic, [](uint8_t* r) {
    SetField(r, static_text::source, Width::I16, 1);
    // The name is shorter than the text a new control starts with and is copied without its zero.
    // Unless the field were cleared, "tarn editor!" would leave its last four letters behind it:
    // "list.txttor!".
    std::memset(r + static_text::text, 0, static_text::textSize);
    std::memcpy(r + static_text::text, "list.txt", 8);
  });
  EXPECT_TRUE(W<TRadioButton>(kStatic, "RadioButton58")->Checked());
  EXPECT_EQ(W<TMemo>(kStatic, "Memo3")->Text(), "");
  EXPECT_EQ(Edit(kStatic, "Edit619")->Text(), "list.txt");
  // Switching to a typed text stores the empty memo's nothing: the text is cleared, not the
  // previous control's.
  W<TRadioButton>(kStatic, "RadioButton57")->SetChecked(true);
  EXPECT_EQ(GetField(Rec(file), static_text::source, Width::I16), 0);
  EXPECT_EQ(Text(file), "");
  EXPECT_EQ(Text(typed), "previous text");
  // The other way round: a typed control after a file-mode one shows no file name, so that
  // "文本文件" does not store the other control's.
  Select(kStatic, [](uint8_t* r) {
    SetField(r, static_text::source, Width::I16, 1);
    // Nine bytes take in the terminating zero, so the field needs no clearing here.
    std::memcpy(r + static_text::text, "list.txt", 9);
  });
  TMyImage* next = Select(kStatic);
  EXPECT_EQ(Edit(kStatic, "Edit619")->Text(), "");
  // Going to file mode stores what the name edit holds. It is empty at this point, so the text is
  // emptied too, where a leftover "list.txt" would have been stored.
  W<TRadioButton>(kStatic, "RadioButton58")->SetChecked(true);
  EXPECT_EQ(Text(next), "");
}

// A name that does not fit GBK is treated in two ways: a chosen file is refused with a message,
// while in a typed name just the offending character is removed.
TEST_F(TextDataSheetTest, StaticTextFileNameGbkCannotCarryIsRefused) {
  const std::string src = editortest::TempRoot() + "/text_data_sheets/src/";
  ASSERT_TRUE(plat::CreateFolder(src));
  ASSERT_TRUE(plat::WriteFile(src + "a😀b.txt", std::string("x").data(), 1));
  TMyImage* c = Select(kStatic);
  W<TRadioButton>(kStatic, "RadioButton58")->SetChecked(true);
  std::string shown;
  TModalScript script;
  script.Open([&](TOpenDialog& d) {
    d.FileName = src + "a😀b.txt";
    return true;
  });
  // The refusal comes up as a form of its own and not as a message request, so it needs a form
  // step. The caption is copied out while the form is open, and Button1 then closes it.
  script.Form([&](TForm&) {
    shown = VApplication->Label1->Caption();
    VApplication->Button1->Click();
  });
  W<TButton>(kStatic, "Button159")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(shown, "文本含有GBK编码无法保存的字符：😀");
  // The refusal has to come before the copying: nothing may be left in Tarn_Files and the name
  // edit stays empty.
  EXPECT_FALSE(plat::FileExists(set_ + "Tarn_Files/a😀b.txt"));
  EXPECT_EQ(Edit(kStatic, "Edit619")->Text(), "");
  // Typed, the character is taken out.
  Edit(kStatic, "Edit619")->SetText("c😀d.txt");
  EXPECT_EQ(Edit(kStatic, "Edit619")->Text(), "cd.txt");
  EXPECT_EQ(Text(c), "cd.txt");
}

}  // namespace

namespace {

// A new data variable or text display keeps the zero defaults it is placed with (colour, font
// size and digits 0, variable address 0000) and so draws nothing: its sheet says, in the user's
// language, which fields must be set.
TEST_F(TextDataSheetTest, NewNumberAndTextDisplaysSayWhatMustBeSetToShowAnything) {
  // One display kind with the label expected on its sheet. The two words are each language's name
  // for one of the fields to be set, looked for inside the caption instead of comparing the whole
  // sentence.
  struct Case {
    int code;
    const char* note;
    std::vector<size_t> zeroFields;  // one-byte or word fields left zero by the placing
    const char *chinese, *english;
  } cases[] = {
      {0x5A10, "LabelNewVarDataNote",
       {value_disp::color, value_disp::color + 1, value_disp::fontSize, value_disp::intDigits},
       "字体大小", "font size"},
      {0x5A11, "LabelNewTextDispNote",
       {text_disp::color, text_disp::color + 1, text_disp::font0, text_disp::charWidth}, "FONT0", "X dots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    for (int flag : {0, 1}) {
      // Set before Select, so the control is placed and its sheet shown in the language whose
      // words are then looked for: 0 for Chinese, 1 for English.
      MainForm->SetLanguageFlag(flag);
      TMyImage* control = Select(c.code);
      ASSERT_NE(control, nullptr);
      // Checks the ground for the note: if placing a control started to fill these fields, the
      // note would no longer be true. The offset is printed to tell which field it was.
      for (size_t at : c.zeroFields) EXPECT_EQ(Rec(control)[at], 0) << at;
      EXPECT_EQ(Rec(control)[layout::display::varAddress], 0);
      EXPECT_EQ(Rec(control)[layout::display::varAddress + 1], 0);
      auto* note = MainForm->PropertySheet(c.code)->Find<TLabel>(c.note);
      ASSERT_NE(note, nullptr);
      EXPECT_TRUE(note->Visible());
      const std::string text = note->Caption();
      EXPECT_NE(text.find(flag ? "variable address" : "变量地址"), std::string::npos) << text;
      EXPECT_NE(text.find(flag ? c.english : c.chinese), std::string::npos) << text;
      EXPECT_NE(text.find("0000"), std::string::npos) << text;
    }
  }
  // The flag belongs to the main form and not to a control, so it is set back to 0 for the code
  // that runs afterwards.
  MainForm->SetLanguageFlag(0);
}

}  // namespace

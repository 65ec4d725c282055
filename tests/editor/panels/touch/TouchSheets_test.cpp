// Touch property sheets: typed and set texts against the record bytes they leave, the name rule,
// showing a record without changing it, and the effect, switch, voice, write mode and function
// groups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/help/ImageSelect.h"
#include "editor/panels/display/SheetBinding.h"
#include "shared/project/Records.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using dsheet::GetField;
using dsheet::SetField;
using dsheet::Width;

// Each code names both the control that Select places and the property sheet that W searches, so a
// widget name means something only together with its code.
constexpr int kBase = 0xFE0F, kRetu = 0xFE05, kInc = 0xFE02, kInput = 0xFE00;
using touchtest::EditCase;
using touchtest::kSet;
using touchtest::kType;

// Adds nothing to SheetTest, whose SetUp makes four pages. Page indices 0 to 3 therefore exist in
// these tests, and 4 is the first one that does not.
class TouchSheetTest : public touchtest::SheetTest {};

// Each row presets a field, enters a text and compares both the text left in the edit and the
// number left in the record. Rows that expect a field to be kept use a nonzero preset, so that
// "kept" cannot be mistaken for "stored 0".
TEST_F(TouchSheetTest, EditsStoreTheirFieldWithFiltersAndBounds) {
  // The columns are code, edit, preset, text, mode, shown text, offset, width and stored value.
  // Offsets count bytes from the start of the record. The stored value is what GetField returns at
  // the given width: 40000 in Edit28 is cut to 16 bits and sign-extended, 40000 - 65536 = -25536,
  // while the edit goes on showing 40000. Hex edits are compared as numbers, so "12g4" typed into
  // Edit3 loses its g and leaves 0x124.
  std::vector<EditCase> cases = {
      // key value: a non-hex character is deleted as typed; emptied stores 0 and stays empty
      {kBase, "Edit3", 0, "12g4", kType, "124", 178, Width::U16, 0x124},
      {kBase, "Edit3", 0x55, "", kSet, "", 178, Width::U16, 0},
      {kRetu, "Edit196", 0, "ab", kSet, "ab", 178, Width::U16, 0xAB},
      {kRetu, "Edit197", 0, "1g2", kType, "12", 174, Width::U16, 0x12},
      {kRetu, "Edit197", 0x99, "", kSet, "", 174, Width::U16, 0},
      // voice id: above 254 becomes 255; emptied stores 0
      {kBase, "Edit580", 0, "300", kSet, "255", 131, Width::U8, 255},
      {kBase, "Edit580", 9, "", kSet, "", 131, Width::U8, 0},
      {kBase, "Edit580", 0, "4x5", kType, "45", 131, Width::U8, 45},
      {kRetu, "Edit581", 0, "254", kSet, "254", 131, Width::U8, 254},
      // write-mode bit: at most 0x1F; emptied puts "10" back and leaves the whole-word mode
      {kRetu, "Edit198", 0, "13", kSet, "13", 176, Width::U16, 0x13},
      {kRetu, "Edit198", 0, "25", kSet, "1f", 176, Width::U16, 0x1F},
      {kRetu, "Edit198", 0x12, "", kSet, "10", 176, Width::U16, 0},
      {kRetu, "Edit198", 0, "1z", kSet, "1", 176, Width::U16, 1},
      // long press seconds, a signed 16-bit field
      {kRetu, "Edit613", 0, "42", kSet, "42", 192, Width::I16, 42},
      {kRetu, "Edit613", 9, "", kSet, "", 192, Width::I16, 9},  // reported, kept
      // increment adjust: address emptied shows "0"; step, bounds up to 65535; emptied stores 0
      {kInc, "Edit170", 0x77, "", kSet, "0", 174, Width::U16, 0},
      {kInc, "Edit170", 0, "a-b", kType, "0ab", 174, Width::U16, 0xAB},  // emptying put "0" first
      {kInc, "Edit174", 0, "70000", kSet, "65535", 184, Width::U16, 65535},
      {kInc, "Edit172", 9, "", kSet, "", 180, Width::U16, 0},
      {kInc, "Edit173", 0, "1x2", kType, "12", 182, Width::U16, 12},
      {kInc, "Edit583", 0, "300", kSet, "255", 131, Width::U8, 255},
      {kInc, "Edit585", 0, "300", kSet, "255", 193, Width::U8, 255},
      {kInc, "Edit585", 6, "", kSet, "", 193, Width::U8, 6},
      {kInc, "Edit625", 0, "11", kSet, "10", 195, Width::U8, 10},
      {kInc, "Edit625", 0, "7", kSet, "7", 195, Width::U8, 7},
      // numeric data input: font bounds, range bounds cut to 16 bits, canvas bounds
      {kInput, "Edit25", 0, "200", kSet, "127", 186, Width::U8, 127},
      {kInput, "Edit26", 0, "300", kSet, "255", 187, Width::U8, 255},
      {kInput, "Edit26", 0, "2", kSet, "2", 187, Width::U8, 2},
      {kInput, "Edit28", 5, "40000", kSet, "40000", 212, Width::I32, -25536},
      {kInput, "Edit28", 5, "", kSet, "", 212, Width::I32, 0},
      {kInput, "Edit29", 5, "12", kSet, "12", 208, Width::I32, 12},
      {kInput, "Edit6", 0, "5000", kSet, "800", 180, Width::I16, 800},
      {kInput, "Edit12", 0, "900", kSet, "480", 200, Width::I16, 480},
      {kInput, "Edit8", 0x1234, "F8z0", kSet, "F8z0", 184, Width::U16, 0x1234},
      {kInput, "Edit8", 0x1234, "F800", kSet, "F800", 184, Width::U16, 0xF800},
      // emptied edits of the data input keep their fields
      {kInput, "Edit5", 0x44, "", kSet, "", 174, Width::U16, 0x44},
      {kInput, "Edit8", 0x44, "", kSet, "", 184, Width::U16, 0x44},
      {kInput, "Edit23", 6, "", kSet, "", 178, Width::U8, 6},
      {kInput, "Edit25", 6, "", kSet, "", 186, Width::U8, 6},
      {kInput, "Edit9", 6, "", kSet, "", 194, Width::I16, 6},
      // keyboard page: a page of the project, else "-1" with the field kept
      {kInput, "Edit27", 1, "2", kSet, "2", 192, Width::I16, 2},
      {kInput, "Edit27", 1, "4", kSet, "-1", 192, Width::I16, 1},
      {kInput, "Edit27", 1, "", kSet, "-1", 192, Width::I16, 1},
      // the free bit edit: 0x20 and above become 1F; emptied stays empty and stores 0
      {kInc, "Edit171", 0, "25", kSet, "1F", 176, Width::U16, 0x1F},
      {kInc, "Edit171", 0, "13", kSet, "13", 176, Width::U16, 0x13},
      {kInc, "Edit171", 0x13, "", kSet, "", 176, Width::U16, 0},
      {kInc, "Edit171", 0x13, "zz", kSet, "zz", 176, Width::U16, 0x13},
  };
  // The voice id and the long press value are edited with their boxes ticked.
  for (EditCase& c : cases)
    if (c.offset == 131 || c.offset == 195) c.prepare = [flag = c.offset - 1](uint8_t* r) { r[flag] = 1; };
  // RunEdits places a fresh control for each row, so no row sees the bytes of another. It runs
  // `prepare` before writing the preset. The loop above uses that to set byte 130 for the value at
  // 131 and byte 194 for the value at 195.
  const int messages = RunEdits(cases);
  // The count is summed over the whole table, and rows other than the hex one may report too,
  // hence a lower bound instead of an exact number.
  EXPECT_GE(messages, 1);  // the bit text that is not hex was reported
}

// The name starts at byte 10 and has the 120 bytes up to 129 for its text and terminator. The
// first half checks the default put in for an empty name, the second half the cut of a long one.
TEST_F(TouchSheetTest, EmptiedNameTakesTheDefaultAndLongNamesStayInTheirField) {
  // The expected default depends on the sheet and on the language flag, 0 giving the Chinese name
  // and 1 the Latin one.
  struct Case {
    int code;
    const char* edit;
    int language;
    const char* name;
  } cases[] = {
      {kBase, "Edit2", 0, "基本触控"},
      {kBase, "Edit2", 1, "BaseTouch"},
      {kRetu, "Edit193", 0, "按键返回"},
      {kRetu, "Edit193", 1, "BtntRetu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag is set before the sheet is shown and the name emptied, because the default is put
    // in as the edit becomes empty.
    MainForm->SetLanguageFlag(c.language);
    TMyImage* control = Select(c.code);
    TEdit* e = W<TEdit>(c.code, c.edit);
    e->SetText("");
    EXPECT_EQ(e->Text(), c.name);
    // The default must reach the record as well as the edit. Checking the text alone would miss a
    // name that is displayed but not stored.
    EXPECT_STREQ(reinterpret_cast<const char*>(Rec(control) + 10), c.name);
  }
  // The last row leaves the flag at 1, so it is put back before the rest of the test and whatever
  // runs after it.
  MainForm->SetLanguageFlag(0);
  std::string chinese;
  for (int i = 0; i < 39; ++i) chinese += "汉";  // 117 bytes
  // Bytes 130 and 131 lie directly behind the name. Giving them known values makes a write past
  // byte 129 visible.
  TMyImage* control = Select(kBase, [](uint8_t* r) { r[130] = 1; r[131] = 0x5A; });
  W<TEdit>(kBase, "Edit2")->SetText(chinese);
  // Thirty-nine characters of three UTF-8 bytes make 117, and the terminator makes 118, so this
  // name fits whole. Building the string from the pointer stops at the first zero byte, so the
  // terminator is checked too.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Rec(control) + 10)), chinese);
  // A longer name is cut at a character boundary inside bytes 10..129; the voice id stays.
  W<TEdit>(kBase, "Edit2")->SetText(chinese + "汉汉");
  // Forty-one characters would take 123 bytes. Forty would take exactly 120 and leave no room for
  // the terminator, so the cut falls back to 39 characters and the result equals the previous
  // text.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Rec(control) + 10)), chinese);
  EXPECT_EQ(Rec(control)[130], 1);
  EXPECT_EQ(Rec(control)[131], 0x5A);
}

// Two base controls with opposite effect settings are shown in turn on the same widgets. That
// checks that each show replaces what the previous one left behind, and that filling widgets does
// not fire edits back into a record.
TEST_F(TouchSheetTest, ShowFillsWidgetsAndLeavesTheRecordUnchanged) {
  // A page effect with index 3, no switch page (-1) and the voice on. The name is followed by a
  // stray 0x44 behind its terminator: the edit shows just "key", yet that byte has to survive a
  // show, which rewriting the name with padding would break.
  TMyImage* pageFx = Select(kBase, [](uint8_t* r) {
    SetField(r, 168, Width::I16, 3);
    SetField(r, 166, Width::I16, -1);
    SetField(r, 178, Width::U16, 0xBEEF);
    std::memcpy(r + 10, "key\0\x44", 5);
    r[130] = 1;
    r[131] = 77;
  });
  // The opposite case: field 162 set to 1 makes index 5 a library icon, and the switch goes to
  // page 2.
  TMyImage* libFx = Select(kBase, [](uint8_t* r) {
    SetField(r, 162, Width::I16, 1);
    SetField(r, 168, Width::I16, 5);
    SetField(r, 166, Width::I16, 2);
  });
  // The copies are taken after both controls were selected, so the comparisons below measure the
  // Reshow calls alone.
  const std::vector<uint8_t> pageBytes = pageFx->TouchRecord->bytes, libBytes = libFx->TouchRecord->bytes;
  Reshow(pageFx);
  EXPECT_EQ(W<TEdit>(kBase, "Edit19")->Text(), "3");
  // Page 3 exists, so the effect preview has a picture, while a switch index of -1 leaves the
  // other preview empty. The library record below expects exactly the reverse, so a preview that
  // is not cleared between shows fails here.
  EXPECT_FALSE(W<TImage>(kBase, "Image2")->Picture()->Empty());
  EXPECT_EQ(W<TEdit>(kBase, "Edit20")->Text(), "-1");
  EXPECT_TRUE(W<TCheckBox>(kBase, "CheckBox2")->Checked());
  EXPECT_TRUE(W<TImage>(kBase, "Image3")->Picture()->Empty());
  EXPECT_FALSE(W<TCheckBox>(kBase, "CheckBox1")->Checked());
  EXPECT_EQ(W<TEdit>(kBase, "Edit3")->Text(), "BEEF");
  EXPECT_EQ(W<TEdit>(kBase, "Edit2")->Text(), "key");
  EXPECT_TRUE(W<TCheckBox>(kBase, "CheckBox232")->Checked());
  EXPECT_EQ(W<TEdit>(kBase, "Edit580")->Text(), "77");
  Reshow(libFx);
  EXPECT_TRUE(W<TCheckBox>(kBase, "CheckBox61")->Checked());
  EXPECT_EQ(W<TEdit>(kBase, "Edit19")->Text(), "5");
  EXPECT_TRUE(W<TImage>(kBase, "Image2")->Picture()->Empty());
  EXPECT_FALSE(W<TImage>(kBase, "Image3")->Picture()->Empty());
  EXPECT_FALSE(W<TCheckBox>(kBase, "CheckBox2")->Checked());
  // Going back from the library record to the page record unticks the library box. This is the
  // direction in which a box handler could overwrite the index, so both records are compared after
  // it.
  Reshow(pageFx);
  EXPECT_EQ(pageFx->TouchRecord->bytes, pageBytes);
  EXPECT_EQ(libFx->TouchRecord->bytes, libBytes);

  // Voice flag 130 is 0 while its value 131 is 9, a state in which the widgets cannot mirror the
  // bytes. The negative 192 checks that the long press field is read as signed.
  TMyImage* retu = Select(kRetu, [](uint8_t* r) {
    SetField(r, 172, Width::U16, 0);
    SetField(r, 174, Width::U16, 0x1234);
    SetField(r, 176, Width::U16, 0x13);
    SetField(r, 180, Width::U16, 1);
    SetField(r, 186, Width::U16, 1);
    SetField(r, 190, Width::U16, 1);
    SetField(r, 192, Width::I16, -5);
    SetField(r, 166, Width::I16, 1);
    r[130] = 0;
    r[131] = 9;
  });
  const std::vector<uint8_t> retuBytes = retu->TouchRecord->bytes;
  Reshow(retu);
  // Compared before the widgets are read: the record must be intact even where the sheet displays
  // something other than the stored byte.
  EXPECT_EQ(retu->TouchRecord->bytes, retuBytes);
  EXPECT_FALSE(W<TCheckBox>(kRetu, "CheckBox20")->Checked());
  EXPECT_EQ(W<TEdit>(kRetu, "Edit197")->Text(), "1234");
  // Field 176 holds 0x13, which is none of the whole-word values 0, 1 and 2, so the bit radio is
  // chosen and the edit shows the value in hex.
  EXPECT_TRUE(W<TRadioButton>(kRetu, "RadioButton12")->Checked());
  EXPECT_EQ(W<TEdit>(kRetu, "Edit198")->Text(), "13");
  EXPECT_TRUE(W<TCheckBox>(kRetu, "CheckBox90")->Checked());
  EXPECT_TRUE(W<TCheckBox>(kRetu, "CheckBox221")->Checked());
  EXPECT_TRUE(W<TCheckBox>(kRetu, "CheckBox188")->Checked());
  EXPECT_EQ(W<TEdit>(kRetu, "Edit613")->Text(), "-5");
  EXPECT_EQ(W<TEdit>(kRetu, "Edit195")->Text(), "1");
  EXPECT_FALSE(W<TCheckBox>(kRetu, "CheckBox233")->Checked());
  EXPECT_FALSE(W<TEdit>(kRetu, "Edit581")->Enabled());
  // With the voice off the edit is disabled and shows "0", although byte 131 still holds 9.
  // Showing that "0" must not be taken as an edit.
  EXPECT_EQ(W<TEdit>(kRetu, "Edit581")->Text(), "0");
}

// The two sheets carry the same effect and switch groups under different widget names, so one
// sequence runs on both. The steps build on each other: each starts from the state the previous
// one left.
TEST_F(TouchSheetTest, EffectAndSwitchBoxesClearTheirFields) {
  for (int code : {kBase, kRetu}) {
    SCOPED_TRACE(code);
    const std::string none = code == kBase ? "CheckBox1" : "CheckBox21";
    const std::string lib = code == kBase ? "CheckBox61" : "CheckBox66";
    const std::string index = code == kBase ? "Edit19" : "Edit194";
    const std::string noSwitch = code == kBase ? "CheckBox2" : "CheckBox22";
    TMyImage* c = Select(code, [](uint8_t* r) {
      SetField(r, 168, Width::I16, 3);
      SetField(r, 166, Width::I16, 2);
    });
    // Ticking "no effect" writes -1 to the index at 168, sets the source at 162 to 0 and locks the
    // index edit. Unticking it afterwards unlocks the edit again.
    W<TCheckBox>(code, none)->SetChecked(true);
    EXPECT_EQ(Field(c, 168, Width::I16), -1);
    EXPECT_EQ(Field(c, 162, Width::I16), 0);
    EXPECT_FALSE(W<TEdit>(code, index)->Enabled());
    W<TCheckBox>(code, none)->SetChecked(false);
    EXPECT_TRUE(W<TEdit>(code, index)->Enabled());
    // A library icon as effect, then the library box unchecked: no effect at all.
    W<TCheckBox>(code, lib)->SetChecked(true);
    // The library box is ticked before the index is entered, so 7 is stored as an icon number with
    // 162 at 1.
    W<TEdit>(code, index)->SetText("7");
    EXPECT_EQ(Field(c, 168, Width::I16), 7);
    EXPECT_EQ(Field(c, 162, Width::I16), 1);
    // Unticking resets the edit too. Its "-1" replaces the 7, so that an icon number is not left
    // behind to be read as a page.
    W<TCheckBox>(code, lib)->SetChecked(false);
    EXPECT_EQ(Field(c, 168, Width::I16), -1);
    EXPECT_EQ(Field(c, 162, Width::I16), 0);
    EXPECT_EQ(W<TEdit>(code, index)->Text(), "-1");
    // Field 166 still holds the preset 2 at this point, so the -1 can come only from this box.
    W<TCheckBox>(code, noSwitch)->SetChecked(true);
    EXPECT_EQ(Field(c, 166, Width::I16), -1);
  }
}

TEST_F(TouchSheetTest, VoiceWriteModeAndFunctionRow) {
  // Byte 131 is preset to 8 while flag 130 is not set here. Ticking the box turns the voice on
  // with the "0" the edit shows, so the old 8 is replaced instead of coming back.
  TMyImage* base = Select(kBase, [](uint8_t* r) { r[131] = 8; });
  W<TCheckBox>(kBase, "CheckBox232")->SetChecked(true);
  EXPECT_EQ(Rec(base)[130], 1);
  EXPECT_EQ(W<TEdit>(kBase, "Edit580")->Text(), "0");
  EXPECT_EQ(Rec(base)[131], 0);
  EXPECT_TRUE(W<TEdit>(kBase, "Edit580")->Enabled());

  TMyImage* retu = Select(kRetu, [](uint8_t* r) { SetField(r, 176, Width::U16, 0x15); });
  // The order of the rows matters: the walk starts from bit mode (0x15) and ends at mode 0, which
  // leaves the field at the value expected after RadioButton12 is ticked below.
  struct Radio {
    const char* name;
    long mode;
    bool bitShown;
  } radios[] = {{"RadioButton10", 1, false}, {"RadioButton11", 2, false}, {"RadioButton9", 0, false}};
  for (const Radio& r : radios) {
    SCOPED_TRACE(r.name);
    W<TRadioButton>(kRetu, r.name)->SetChecked(true);
    EXPECT_EQ(Field(retu, 176, Width::U16), r.mode);
    EXPECT_EQ(W<TEdit>(kRetu, "Edit198")->Visible(), r.bitShown);
  }
  // On this sheet choosing the bit radio just reveals the edit; the field keeps the 0 of the
  // previous mode until a bit is entered.
  W<TRadioButton>(kRetu, "RadioButton12")->SetChecked(true);
  EXPECT_TRUE(W<TEdit>(kRetu, "Edit198")->Visible());
  EXPECT_EQ(Field(retu, 176, Width::U16), 0);  // stored only when the bit changes
  W<TEdit>(kRetu, "Edit198")->SetText("7");
  EXPECT_EQ(Field(retu, 176, Width::U16), 7);

  // 16-bit function row: the row itself while "使用" is checked, 0 otherwise.
  auto* combo = W<TComboBox>(kRetu, "ComboBox84");
  auto* use = W<TCheckBox>(kRetu, "CheckBox127");
  // The rows are added by the test so that there is something to select. They are removed again at
  // the end, since the combo belongs to the sheet and not to the control.
  for (const char* f : {"f0", "f1", "f2"}) combo->Items()->Add(f);
  use->SetChecked(true);
  combo->SetItemIndex(2);
  combo->OnChange(combo);
  EXPECT_EQ(Field(retu, 182, Width::U16), 2);
  // The same row 2 is chosen with the box clear: the handler must store 0, not the row.
  use->SetChecked(false);
  combo->SetItemIndex(2);
  combo->OnChange(combo);
  EXPECT_EQ(Field(retu, 182, Width::U16), 0);
  // The value is written straight into the record and then shown. This is the way back: a nonzero
  // field selects its row and ticks the box.
  SetField(retu->TouchRecord->bytes.data(), 182, Width::U16, 2);
  Reshow(retu);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_TRUE(use->Checked());
  use->SetChecked(false);
  EXPECT_EQ(Field(retu, 182, Width::U16), 0);
  // Clearing the box also deselects the row, so the combo does not display a function that the
  // record no longer has.
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->Items()->Clear();

  W<TCheckBox>(kRetu, "CheckBox20")->SetChecked(false);
  EXPECT_EQ(Field(retu, 172, Width::U16), 0);
  W<TCheckBox>(kRetu, "CheckBox222")->SetChecked(true);
  EXPECT_EQ(Field(retu, 188, Width::U16), 1);
}

// The first half shows a filled record and checks that it stays as it was; the second half edits
// it through the same widgets. Later steps rely on the state left by earlier ones.
TEST_F(TouchSheetTest, IncrementAdjustShowsAndEditsItsRecord) {
  // The values are chosen to expose wrong reads: 40000 would appear as -25536 if it were taken as
  // signed 16-bit. The word at 188 combines the in-use bit 0x01000000 with row 1. Pair 192/193 is
  // switched on, while pair 194/195 is off but still holds a 6.
  TMyImage* c = Select(kInc, [](uint8_t* r) {
    SetField(r, 176, Width::U16, 5);
    r[178] = 1;
    r[179] = 0;
    SetField(r, 180, Width::U16, 40000);
    SetField(r, 184, Width::U16, 500);
    r[186] = 1;
    SetField(r, 188, Width::I32, 0x01000000 | 1);
    r[192] = 1;
    r[193] = 9;
    r[194] = 0;
    r[195] = 6;
  });
  const std::vector<uint8_t> before = c->TouchRecord->bytes;
  auto* fn = W<TComboBox>(kInc, "ComboBox86");
  for (const char* f : {"f0", "f1"}) fn->Items()->Add(f);
  // The function rows were added after Select, so a second show is needed before row 1 can be
  // selected.
  Reshow(c);
  EXPECT_EQ(c->TouchRecord->bytes, before);
  EXPECT_TRUE(W<TRadioButton>(kInc, "RadioButton8")->Checked());
  // The bit is shown as two hex digits, so the 5 appears as "05".
  EXPECT_EQ(W<TEdit>(kInc, "Edit171")->Text(), "05");
  EXPECT_EQ(W<TComboBox>(kInc, "ComboBox31")->ItemIndex(), 1);
  EXPECT_EQ(W<TComboBox>(kInc, "ComboBox32")->ItemIndex(), 0);
  EXPECT_EQ(W<TComboBox>(kInc, "ComboBox78")->ItemIndex(), 1);
  EXPECT_EQ(W<TEdit>(kInc, "Edit172")->Text(), "40000");
  EXPECT_EQ(W<TEdit>(kInc, "Edit174")->Text(), "500");
  EXPECT_EQ(fn->ItemIndex(), 1);
  EXPECT_TRUE(W<TCheckBox>(kInc, "CheckBox130")->Checked());
  EXPECT_TRUE(W<TCheckBox>(kInc, "CheckBox237")->Checked());
  EXPECT_EQ(W<TEdit>(kInc, "Edit585")->Text(), "9");
  EXPECT_FALSE(W<TCheckBox>(kInc, "CheckBox258")->Checked());
  EXPECT_FALSE(W<TEdit>(kInc, "Edit625")->Enabled());
  // Byte 195 holds 6, but its flag 194 is 0, so the edit is disabled and shows "0".
  EXPECT_EQ(W<TEdit>(kInc, "Edit625")->Text(), "0");

  // Bit control with the text "0" stores 0, the whole-word mode.
  W<TEdit>(kInc, "Edit171")->SetText("0");
  EXPECT_EQ(Field(c, 176, Width::U16), 0);
  W<TRadioButton>(kInc, "RadioButton6")->SetChecked(true);
  EXPECT_EQ(Field(c, 176, Width::U16), 1);
  W<TEdit>(kInc, "Edit171")->SetText("13");
  // Unlike the bit radio of the return sheet, this one stores immediately: the text "13" is read
  // as hex and gives 0x13.
  W<TRadioButton>(kInc, "RadioButton8")->SetChecked(true);  // reads the bit edit at once
  EXPECT_EQ(Field(c, 176, Width::U16), 0x13);

  // 32-bit function word: row 0 in use is 0x01000000; unticking clears it.
  auto* use = W<TCheckBox>(kInc, "CheckBox130");
  fn->SetItemIndex(0);
  fn->OnChange(fn);
  // The in-use bit sets row 0 apart from no function at all, which is stored as plain 0.
  EXPECT_EQ(static_cast<uint32_t>(Field(c, 188, Width::I32)), 0x01000000u);
  use->SetChecked(false);
  EXPECT_EQ(Field(c, 188, Width::I32), 0);
  EXPECT_EQ(fn->ItemIndex(), -1);
  fn->Items()->Clear();

  // Long press and voice: unticking puts "0" into the value, which stores 0.
  auto* longPress = W<TCheckBox>(kInc, "CheckBox258");
  longPress->SetChecked(true);
  EXPECT_EQ(Rec(c)[194], 1);
  W<TEdit>(kInc, "Edit625")->SetText("8");
  // Flag and value go together: the 8 entered just before is cleared along with byte 194. The
  // voice pair 130/131 below follows the same rule.
  longPress->SetChecked(false);
  EXPECT_EQ(Rec(c)[194], 0);
  EXPECT_EQ(Rec(c)[195], 0);
  auto* voice = W<TCheckBox>(kInc, "CheckBox235");
  voice->SetChecked(true);
  W<TEdit>(kInc, "Edit583")->SetText("12");
  EXPECT_EQ(Rec(c)[131], 12);
  voice->SetChecked(false);
  EXPECT_EQ(Rec(c)[130], 0);
  EXPECT_EQ(Rec(c)[131], 0);
  W<TComboBox>(kInc, "ComboBox32")->SetItemIndex(1);
  W<TComboBox>(kInc, "ComboBox32")->OnChange(W<TComboBox>(kInc, "ComboBox32"));
  EXPECT_EQ(Rec(c)[179], 1);
}

// The loop checks which group each protocol shows and that the panel shrinks to fit it. The second
// part follows the Modbus function and station fields, whose meaning depends on other bytes.
TEST_F(TouchSheetTest, ProtocolGroupsFollowTheProjectProtocol) {
  // Both groups sit on one panel. `use` belongs to the Modbus group and `bUse` to the BACnet
  // group, and both boxes drive the same record byte, 156.
  struct Sheet {
    int code;
    const char *panel, *modbus, *bacnet, *use, *bUse;
  } sheets[] = {{kRetu, "Panel4", "GroupBox51", "GroupBox72", "CheckBox88", "CheckBox143"},
                {kInc, "Panel6", "GroupBox49", "GroupBox73", "CheckBox102", "CheckBox144"}};
  for (const Sheet& sh : sheets) {
    for (int protocol : {0, 1, 2, 3}) {
      SCOPED_TRACE(std::to_string(sh.code) + " protocol " + std::to_string(protocol));
      // Set before Select, because the layout is decided from the protocol when the sheet is
      // shown.
      ProjectRootRecord->record.protocol = static_cast<uint32_t>(protocol);
      TMyImage* c = Select(sh.code, [](uint8_t* r) {
        SetField(r, 136, Width::I32, 1200);
        SetField(r, 140, Width::I32, 7);
        SetField(r, 158, Width::U16, 500);
        r[156] = 1;
      });
      const std::vector<uint8_t> before = c->TouchRecord->bytes;
      auto* panel = W<TPanel>(sh.code, sh.panel);
      auto* modbus = W<TGroupBox>(sh.code, sh.modbus);
      auto* bacnet = W<TGroupBox>(sh.code, sh.bacnet);
      EXPECT_EQ(modbus->Visible(), protocol == 1);
      EXPECT_EQ(bacnet->Visible(), protocol == 2);
      // The panel ends at the bottom edge of the one visible group. Protocols 0 and 3 show neither
      // group, so it collapses to 0.
      const int height = protocol == 1 ? modbus->Top() + modbus->Height()
                         : protocol == 2 ? bacnet->Top() + bacnet->Height()
                                         : 0;
      EXPECT_EQ(panel->Height(), height);
      EXPECT_EQ(c->TouchRecord->bytes, before);
      if (protocol == 2) {
        EXPECT_EQ(W<TEdit>(sh.code, sh.code == kRetu ? "Edit455" : "Edit461")->Text(), "1200");
        EXPECT_EQ(W<TEdit>(sh.code, sh.code == kRetu ? "Edit456" : "Edit462")->Text(), "7");
        EXPECT_EQ(W<TEdit>(sh.code, sh.code == kRetu ? "Edit281" : "Edit279")->Text(), "500");
        EXPECT_TRUE(W<TCheckBox>(sh.code, sh.bUse)->Checked());
        // Done after the comparison with `before`, since it changes the record. Each pass places a
        // new control, so byte 156 starts at 1 again.
        W<TCheckBox>(sh.code, sh.bUse)->SetChecked(false);
        EXPECT_EQ(Rec(c)[156], 0);
      }
      if (protocol == 1) {
        // The field at 158 that the BACnet group shows as decimal 500 appears here as four hex
        // digits: 500 = 0x01F4.
        EXPECT_EQ(W<TEdit>(sh.code, sh.code == kRetu ? "Edit277" : "Edit267")->Text(), "01F4");
        W<TCheckBox>(sh.code, sh.use)->SetChecked(false);
        EXPECT_EQ(Rec(c)[156], 0);
      }
    }
  }
  ProjectRootRecord->record.protocol = 1;
  // Function 0x10 shows the length; another function hides it and clears the length.
  TMyImage* c = Select(kRetu, [](uint8_t* r) {
    r[155] = 0x10;
    SetField(r, 132, Width::I16, 12);
    SetField(r, 152, Width::U16, 0x20);
    r[157] = 1;
  });
  EXPECT_TRUE(W<TEdit>(kRetu, "Edit561")->Visible());
  EXPECT_EQ(W<TEdit>(kRetu, "Edit561")->Text(), "12");
  // Byte 157 is 1, so the station at 152 is a variable address and is shown as four hex digits.
  EXPECT_EQ(W<TEdit>(kRetu, "Edit284")->Text(), "0020");
  EXPECT_TRUE(W<TLabel>(kRetu, "Label331")->Visible());
  auto* function = W<TComboBox>(kRetu, "ComboBox70");
  EXPECT_EQ(function->ItemIndex(), 3);
  // Row 3 stands for function 0x10 and row 1 for 0x06. Leaving 0x10 must also clear the length at
  // 132, or the record would keep a 12 that the sheet no longer shows.
  function->SetItemIndex(1);
  function->OnChange(function);
  EXPECT_EQ(Rec(c)[155], 0x06);
  EXPECT_EQ(Field(c, 132, Width::I16), 0);
  EXPECT_FALSE(W<TEdit>(kRetu, "Edit561")->Visible());
  W<TEdit>(kRetu, "Edit284")->SetText("1F");
  EXPECT_EQ(Field(c, 152, Width::U16), 0x1F);
  W<TCheckBox>(kRetu, "CheckBox53")->SetChecked(false);
  EXPECT_EQ(Rec(c)[157], 0);
  // With byte 157 cleared the text is decimal. "31" read as hex would give 49, so the result 31
  // proves that the base has changed.
  W<TEdit>(kRetu, "Edit284")->SetText("31");
  EXPECT_EQ(Field(c, 152, Width::U16), 31);
  // The increment adjust station: decimal up to 255, emptied shows "0".
  TMyImage* inc = Select(kInc);
  W<TEdit>(kInc, "Edit280")->SetText("300");
  EXPECT_EQ(W<TEdit>(kInc, "Edit280")->Text(), "255");
  EXPECT_EQ(Field(inc, 152, Width::U16), 255);
  W<TEdit>(kInc, "Edit280")->SetText("");
  EXPECT_EQ(W<TEdit>(kInc, "Edit280")->Text(), "0");
  EXPECT_EQ(Field(inc, 152, Width::U16), 0);
  // Typing begins by emptying the edit, which puts "0" back. The 1 and 2 are then appended and the
  // letter is dropped, giving "012", stored as 12.
  Enter(W<TEdit>(kInc, "Edit280"), "1a2", kType);  // digits only while the station is a number
  EXPECT_EQ(W<TEdit>(kInc, "Edit280")->Text(), "012");
  EXPECT_EQ(Field(inc, 152, Width::U16), 12);
  W<TCheckBox>(kInc, "CheckBox86")->SetChecked(true);  // a variable address: hex, and "0" first
  EXPECT_EQ(Rec(inc)[157], 1);
  EXPECT_EQ(W<TEdit>(kInc, "Edit280")->Text(), "0");
  // As a variable address the text is hex and the limit of 255 no longer applies: 0x1AB is 427.
  W<TEdit>(kInc, "Edit280")->SetText("1ab");
  EXPECT_EQ(Field(inc, 152, Width::U16), 0x1AB);
  // The protocol lives in the project record, not in the control, so it is put back to the
  // ordinary value.
  ProjectRootRecord->record.protocol = 0;
}

TEST_F(TouchSheetTest, DataInputShowsItsRecordAndPicksTheKeyboardPage) {
  // A newly placed control has no keyboard page: the record holds -1 and the edit shows the same.
  TMyImage* fresh = Select(kInput);
  EXPECT_EQ(W<TEdit>(kInput, "Edit27")->Text(), "-1");
  EXPECT_EQ(Field(fresh, 192, Width::I16), -1);
  TMyImage* c = Select(kInput, [](uint8_t* r) {
    SetField(r, 176, Width::U16, 1);
    SetField(r, 184, Width::U16, 0xF800);
    SetField(r, 192, Width::I16, 2);
    SetField(r, 208, Width::I32, 99);
    SetField(r, 212, Width::I32, -7);
    r[223] = 1;
    r[186] = 3;
    SetField(r, 228, Width::I32, 0);
  });
  const std::vector<uint8_t> before = c->TouchRecord->bytes;
  Reshow(c);
  EXPECT_EQ(c->TouchRecord->bytes, before);
  EXPECT_EQ(W<TComboBox>(kInput, "ComboBox1")->ItemIndex(), 1);
  EXPECT_EQ(W<TEdit>(kInput, "Edit8")->Text(), "F800");
  // The colour is 5-6-5 RGB: 0xF800 has its five red bits set, and 31 shifted left by 3 gives 248,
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
    // The picker is left with index 3 but closed with mrCancel, so a handler that read the index
    // without checking the result would store 3 over the 2.
    TModalScript script;
    script.Form([](TForm& f) {
      auto& picker = dynamic_cast<TImageSelect&>(f);
      picker.PageIndex = 3;
      f.SetModalResult(mrCancel);
    });
    W<TButton>(kInput, "Button12")->Click();
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(Field(c, 192, Width::I16), 2);
  {
    // One click opens two forms in a row, and the script answers them in the order they are
    // queued: first the page picker, then the area picker.
    TModalScript script;
    script.Form([](TForm& f) {
      auto& picker = dynamic_cast<TImageSelect&>(f);
      picker.Selected = 1;
      picker.PageIndex = 3;
      f.SetModalResult(mrOk);
    });
    script.Form([](TForm& f) { f.SetModalResult(mrCancel); });  // the area picker
    W<TButton>(kInput, "Button12")->Click();
    EXPECT_TRUE(script.Done());
  }
  // The page and its name are stored before the area picker opens, so cancelling that second form
  // does not undo them.
  EXPECT_EQ(Field(c, 192, Width::I16), 3);
  EXPECT_EQ(c->KeyboardPageName, "3.bmp");
  EXPECT_EQ(W<TEdit>(kInput, "Edit9")->Text(), "0");
}

TEST_F(TouchSheetTest, DataInputPositionPickersUseTheCurrentPageAndTheKeyboardOverlay) {
  // Six 16-bit values from offset 194 on: the keyboard area from (10, 20) to (110, 80), then its
  // display position (300, 200) at 202 and 204.
  TMyImage* c = Select(kInput, [](uint8_t* r) {
    SetField(r, 192, Width::I16, 2);
    const int16_t area[] = {10, 20, 110, 80, 300, 200};
    for (int i = 0; i < 6; ++i) SetField(r, 194 + 2 * i, Width::I16, area[i]);
  });
  int mode = -1;
  {
    TModalScript script;
    // Two zeros stand in for the second corner, as a point is picked here. `mode` is written when
    // the form opens, so the variable has to outlive the click.
    script.Form(touchtest::PickArea(40, 50, 0, 0, &mode));
    W<TButton>(kInput, "Button11")->Click();  // display position, point mode with the keyboard
    EXPECT_TRUE(script.Done());
  }
  // The display position opens the picker in mode 2 and passes it the keyboard page and geometry
  // from the record. The keyboard position below uses mode 1.
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(AreaDraw->KeyboardPage, 2);
  EXPECT_EQ(AreaDraw->KeyboardX2, 110);
  EXPECT_EQ(AreaDraw->KeyboardX, 300);
  EXPECT_EQ(AreaDraw->KeyboardValid, 1);
  EXPECT_EQ(Field(c, 180, Width::I16), 40);
  EXPECT_EQ(Field(c, 182, Width::I16), 50);
  {
    TModalScript script;
    script.Form(touchtest::PickArea(5000, 60, 0, 0, &mode));
    W<TButton>(kInput, "Button13")->Click();  // keyboard display position, point mode
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(W<TEdit>(kInput, "Edit13")->Text(), "800");  // held to the canvas
  // The picked x of 5000 is limited to the canvas width of 800 before it is stored; the y of 60 is
  // within range and stays as picked.
  EXPECT_EQ(Field(c, 202, Width::I16), 800);
  EXPECT_EQ(Field(c, 204, Width::I16), 60);
  // An overlay edit that is not a number is reported and the picker does not open.
  W<TEdit>(kInput, "Edit10")->SetText("");
  // Taken after Edit10 is emptied, so the comparison covers just the click.
  const std::vector<uint8_t> before = c->TouchRecord->bytes;
  int messages = 0;
  {
    // No form answer is queued here, because the click is expected to stop at the message.
    TModalScript script;
    script.Message([&](const TMessageRequest&) {
      ++messages;
      return mrOk;
    });
    W<TButton>(kInput, "Button11")->Click();
  }
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(c->TouchRecord->bytes, before);
}

TEST_F(TouchSheetTest, PageEffectShownAfterALibraryEffectKeepsItsIndex) {
  // The library box is shown before the index: unticking it would put "-1" into the edit.
  struct Sheet {
    int code;
    const char *index, *lib;
  } sheets[] = {{kBase, "Edit19", "CheckBox61"}, {kRetu, "Edit194", "CheckBox66"}, {kInc, "Edit169", "CheckBox64"},
                {kInput, "Edit21", "CheckBox59"}, {0xFE18, "Edit535", "CheckBox207"}, {0xFE99, "Edit220", "CheckBox70"}, {0xFE08, "Edit320", "CheckBox76"}};
  for (const Sheet& sh : sheets) {
    SCOPED_TRACE(sh.code);
    // This control exists to leave the library box ticked on the sheet; its record is not looked
    // at again.
    Select(sh.code, [](uint8_t* r) {
      SetField(r, 162, Width::I16, 1);
      SetField(r, 168, Width::I16, 5);
    });
    // Placed without being shown, so that the record holds page index 3 before Reshow moves the
    // sheet over from the library control.
    TMyImage* page = Place(sh.code, 10, 10, 60, 40);
    SetField(page->TouchRecord->bytes.data(), 168, Width::I16, 3);
    const std::vector<uint8_t> before = page->TouchRecord->bytes;
    Reshow(page);
    EXPECT_FALSE(W<TCheckBox>(sh.code, sh.lib)->Checked());
    EXPECT_EQ(W<TEdit>(sh.code, sh.index)->Text(), "3");
    // Besides the edit, the record itself must keep the 3: a "-1" put into the index edit during
    // the show could be written back to it.
    EXPECT_EQ(page->TouchRecord->bytes, before);
  }
}

// The captions are compared in Chinese, the language of flag 0. An edit's label is found under the
// edit's own name with "Label" appended.
TEST_F(TouchSheetTest, GroupCaptionsOfTheDataInputAndIncrementAdjustSheets) {
  Select(kInput);
  EXPECT_EQ(W<TGroupBox>(kInput, "GroupBox4")->Caption(), "按钮效果:");
  EXPECT_EQ(W<TGroupBox>(kInput, "GroupBox5")->Caption(), "页面切换:");
  EXPECT_EQ(W<TLabel>(kInput, "Edit4Label")->Caption(), "名称定义:");
  EXPECT_EQ(W<TLabel>(kInput, "Edit11Label")->Caption(), "~");
  Select(kInc);
  EXPECT_EQ(W<TGroupBox>(kInc, "GroupBox20")->Caption(), "按钮效果:");
}

TEST_F(TouchSheetTest, PagePickersStoreThePageAndItsName) {
  TMyImage* c = Select(kRetu);
  // A cancelled answer still fills in its page index, so the test notices if the sheet ignores the
  // result of the form.
  auto pick = [](int page, bool ok) {
    return [page, ok](TForm& f) {
      auto& picker = dynamic_cast<TImageSelect&>(f);
      picker.Selected = ok ? 1 : 0;
      picker.PageIndex = page;
      f.SetModalResult(ok ? mrOk : mrCancel);
    };
  };
  TModalScript script;
  // The answers are used up in order, one per click: page 2 for the effect, page 1 for the switch,
  // then a cancelled 3. Changing the order of the clicks would pair them wrongly.
  script.Form(pick(2, true)).Form(pick(1, true)).Form(pick(3, false));
  W<TButton>(kRetu, "Button39")->Click();  // effect
  W<TButton>(kRetu, "Button40")->Click();  // switch
  W<TButton>(kRetu, "Button40")->Click();  // cancelled
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Field(c, 168, Width::I16), 2);
  EXPECT_EQ(c->EffectPageName, "2.bmp");
  EXPECT_FALSE(W<TImage>(kRetu, "Image8")->Picture()->Empty());
  // Still the 1 of the second click. Since the script is done, the third picker did open and its
  // cancelled 3 was discarded.
  EXPECT_EQ(Field(c, 166, Width::I16), 1);
  EXPECT_EQ(c->TargetPageName, "1.bmp");
  EXPECT_FALSE(W<TImage>(kRetu, "Image9")->Picture()->Empty());
}

}  // namespace

// Display property sheets: typed and set texts against the record bytes they leave, the name
// and empty-text rules, showing a record, the protocol groups, the colour swatch and the
// variable icon's pickers, previews and disable boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/help/Document.h"
#include "editor/help/ImageSelect.h"
#include "editor/panels/display/SheetBinding.h"
#include "editor/resources/GetBACNet.h"
#include "editor/resources/LoadLibra.h"
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/SheetFixture.h"

namespace {

using dsheet::GetField;
using dsheet::SetField;
using dsheet::Width;

using sheettest::kSet;
using sheettest::kType;
using sheettest::Mode;

using namespace layout;

// The bytes the name edit may fill: the name and the reserved bytes behind it.
constexpr size_t kNameSpan = 128;

class DisplaySheetTest : public sheettest::SheetFixture {
 protected:
  static TEdit* Edit(int code, const std::string& name) { return Sheet(code)->Find<TEdit>(name); }
  static TCheckBox* Check(int code, const std::string& name) { return Sheet(code)->Find<TCheckBox>(name); }
  static TComboBox* Combo(int code, const std::string& name) { return Sheet(code)->Find<TComboBox>(name); }
};

struct EditCase {
  int code;
  const char* edit;
  long preset;  // written into the field before the control is shown
  const char* text;
  Mode mode;
  const char* shown;  // edit text afterwards
  size_t offset;
  Width width;
  long stored;
  const char* message = nullptr;  // the one message the entry brings up, if any
};

TEST_F(DisplaySheetTest, EditsStoreTheirFieldWithFilterBoundsAndEmptyRules) {
  const EditCase cases[] = {
      // address edits: hex filter, 16-bit store; emptied keeps the old value
      {0x5A00, "Edit70", 0, "1g2", kType, "12", display::varAddress, Width::U16, 0x12},
      {0x5A00, "Edit70", 0, "ffff", kSet, "ffff", display::varAddress, Width::U16, 0xFFFF},
      {0x5A00, "Edit76", 0x1234, "", kSet, "", display::descriptionPointer, Width::U16, 0x1234},
      {0x5A10, "Edit88", 0, "F8z1", kSet, "F81", value_disp::color, Width::U16, 0xF81},
      // digit-only edits refuse other characters at typing
      {0x5A00, "Edit71", 0, "1a2", kType, "12", var_icon::minimum, Width::U16, 12},
      {0x5A00, "Edit71", 77, "", kSet, "", var_icon::minimum, Width::U16, 77},
      // data variable bounds
      {0x5A10, "Edit89", 3, "12", kSet, "0", value_disp::font, Width::U8, 0},
      {0x5A10, "Edit89", 3, "10", kSet, "10", value_disp::font, Width::U8, 10},
      {0x5A10, "Edit90", 0, "300", kSet, "255", value_disp::fontSize, Width::U8, 255},
      {0x5A10, "Edit90", 0, "3", kSet, "3", value_disp::fontSize, Width::U8, 3},
      {0x5A10, "Edit91", 0, "20", kSet, "15", value_disp::intDigits, Width::U8, 15},
      {0x5A10, "Edit92", 0, "9", kSet, "8", value_disp::decDigits, Width::U8, 8},
      {0x5A10, "Edit93", 0, "7", kSet, "5", value_disp::unitLength, Width::U8, 5},
      {0x5A10, "Edit90", 44, "", kSet, "", value_disp::fontSize, Width::U8, 44},
      // text display: spacing bounded by the canvas and by its byte; emptied horizontal spacing is 0
      {0x5A11, "Edit39", 0, "5000", kSet, "255", text_disp::hGap, Width::U8, 255},
      {0x5A11, "Edit39", 9, "", kSet, "", text_disp::hGap, Width::U8, 0},
      {0x5A11, "Edit41", 9, "", kSet, "", text_disp::vGap, Width::U8, 9},
      {0x5A11, "Edit41", 0, "9999", kSet, "255", text_disp::vGap, Width::U8, 255},
      {0x5A11, "Edit34", 0, "9999", kSet, "9999", text_disp::textLength, Width::U16, 9999},
      {0x5A11, "Edit37", 0, "256", kSet, "255", text_disp::charWidth, Width::U8, 255},
      // RTC display
      {0x5A12, "Edit98", 0, "200", kSet, "127", rtc_disp::font, Width::U8, 127},
      {0x5A12, "Edit98", 0, "5", kSet, "5", rtc_disp::font, Width::U8, 5},
      {0x5A12, "Edit99", 0, "999", kSet, "255", rtc_disp::charWidth, Width::U8, 255},
      // hex display: emptied numbers store 0, emptied address shows "0"; the colour is not filtered
      {0x5A13, "Edit451", 9, "", kSet, "", hex_display::font, Width::U8, 0},
      {0x5A13, "Edit452", 9, "", kSet, "", hex_display::fontSize, Width::U8, 0},
      {0x5A13, "Edit453", 9, "300", kSet, "255", hex_display::byteCount, Width::U8, 255},
      {0x5A13, "Edit449", 0x55, "", kSet, "0", display::varAddress, Width::U16, 0},
      {0x5A13, "Edit450", 0x1111, "12G4", kSet, "12G4", hex_display::color, Width::U16, 0x1111,
       "'12G4' is not a valid integer value."},
      {0x5A13, "Edit450", 0x1111, "1F2E3D", kSet, "1F2E3D", hex_display::color, Width::U16, 0x2E3D},
      // QR module size 2..100
      {0x5A25, "Edit295", 5, "1", kSet, "2", qr_bar::modulePixels, Width::I16, 2},
      {0x5A25, "Edit295", 5, "150", kSet, "100", qr_bar::modulePixels, Width::I16, 100},
      {0x5A25, "Edit295", 5, "", kSet, "", qr_bar::modulePixels, Width::I16, 5},
      // basic graphics dash lengths 1..255; emptied puts "1"
      {0x5A21, "Edit341", 7, "0", kSet, "1", base_graphic::dash, Width::U8, 1},
      {0x5A21, "Edit342", 7, "300", kSet, "255", base_graphic::dash + 1, Width::U8, 255},
      {0x5A21, "Edit343", 7, "99", kSet, "99", base_graphic::dash + 2, Width::U8, 99},
      {0x5A21, "Edit344", 7, "", kSet, "1", base_graphic::dash + 3, Width::U8, 1},
      {0x5A21, "Edit344", 7, "x", kSet, "x", base_graphic::dash + 3, Width::U8, 7, "'x' is not a valid integer value."},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " <- '" + c.text + "'");
    TMyImage* control = Select(c.code, [&](uint8_t* r) { SetField(r, int(c.offset), c.width, c.preset); });
    TEdit* e = Edit(c.code, c.edit);
    ASSERT_NE(e, nullptr);
    std::string seen;
    {
      // Any message beyond the one the case names is an error of the script.
      TModalScript script;
      if (c.message)
        script.Message([&](const TMessageRequest& m) {
          seen = m.text;
          return mrOk;
        });
      Enter(e, c.text, c.mode);
      EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(seen, c.message ? c.message : "");
    EXPECT_EQ(e->Text(), c.shown);
    EXPECT_EQ(GetField(Rec(control), int(c.offset), c.width), c.stored);
  }
}

TEST_F(DisplaySheetTest, ShowPutsEveryFieldBackAndStoresNothingNew) {
  TMyImage* c = Select(0x5A10, [](uint8_t* r) {
    SetField(r, display::varAddress, Width::U16, 0x0AB0);
    SetField(r, value_disp::color, Width::U16, 0xF800);
    r[value_disp::font] = 4;
    r[value_disp::fontSize] = 24;
    r[value_disp::alignment] = 1;
    r[value_disp::intDigits] = 5;
    r[value_disp::decDigits] = 2;
    r[value_disp::varType] = 6;
    r[value_disp::unitLength] = 3;
    std::memcpy(r + value_disp::unit, "kg\0\x7F", 4);  // a byte after the unit's NUL is kept
    std::memcpy(r + place::name, "abc\0\x33", 5);    // likewise after the name's NUL
    r[value_disp::leadingZeros] = 1;
  });
  const std::vector<uint8_t> before = c->DisplayRecord->bytes;
  Reshow(c);
  EXPECT_EQ(c->DisplayRecord->bytes, before);
  EXPECT_EQ(before[value_disp::unit + 3], 0x7F);
  EXPECT_EQ(before[place::name + 4], 0x33);
  const int code = 0x5A10;
  EXPECT_EQ(Edit(code, "Edit87")->Text(), "0AB0");
  EXPECT_EQ(Edit(code, "Edit567")->Text(), "FFFF");
  EXPECT_EQ(Edit(code, "Edit88")->Text(), "F800");
  EXPECT_EQ(Edit(code, "Edit89")->Text(), "4");
  EXPECT_EQ(Edit(code, "Edit90")->Text(), "24");
  EXPECT_EQ(Combo(code, "ComboBox21")->ItemIndex(), 1);
  EXPECT_EQ(Combo(code, "ComboBox22")->ItemIndex(), 6);
  EXPECT_EQ(Edit(code, "Edit91")->Text(), "5");
  EXPECT_EQ(Edit(code, "Edit94")->Text(), "kg");
  EXPECT_TRUE(Check(code, "CheckBox179")->Checked());
  EXPECT_EQ(ColorToRGB(Sheet(code)->Find<TShape>("Shape4")->Brush().Color), RGBColor(248, 0, 0));

  // A new QR code control shows module size 0, whose echo stores the lower bound 2.
  TMyImage* qr = Select(0x5A25);
  EXPECT_EQ(Edit(0x5A25, "Edit295")->Text(), "2");
  EXPECT_EQ(GetField(Rec(qr), qr_bar::modulePixels, Width::I16), 2);
  // The variable icon's initial-value edit is fixed.
  TMyImage* icon = Select(0x5A00, [](uint8_t* r) { r[place::page] = 7; });
  EXPECT_EQ(Edit(0x5A00, "Edit143")->Text(), "0");
  EXPECT_FALSE(Edit(0x5A00, "Edit143")->Enabled());
  (void)icon;

  // Text fields in the local code page, cut to their byte limit; emptied keeps the stored text.
  TMyImage* rtc = Select(0x5A12);
  Edit(0x5A12, "Edit100")->SetText("YYYY-MM-DD HH:QQ:SS");
  EXPECT_STREQ(reinterpret_cast<const char*>(Rec(rtc) + rtc_disp::format), "YYYY-MM-DD HH:Q");
  Edit(0x5A12, "Edit100")->SetText("");
  EXPECT_STREQ(reinterpret_cast<const char*>(Rec(rtc) + rtc_disp::format), "YYYY-MM-DD HH:Q");
  TMyImage* hex = Select(0x5A13);
  Edit(0x5A13, "Edit454")->SetText("一二三四五六七八");
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(Rec(hex) + hex_display::coding)), 14u);
  Reshow(hex);
  EXPECT_EQ(Edit(0x5A13, "Edit454")->Text(), "一二三四五六七");
}

TEST_F(DisplaySheetTest, NameEditDefaultsAndLimits) {
  struct Case {
    int code;
    const char* edit;
    const char* chinese;
    const char* english;
  } cases[] = {
      {0x5A00, "Edit68", "图标变量显示", "IconVarDisp"}, {0x5A10, "Edit85", "数据变量显示", "VarDataDisp"},
      {0x5A11, "Edit30", "文本变量显示", "TextVarDisp"}, {0x5A12, "Edit95", "RTC显示", "RTC显示"},
      {0x5A13, "Edit448", "HexDisplay", "HexDisplay"},    {0x5A25, "Edit294", "二维QR码", "二维QR码"},
      {0x5A21, "Edit134", "基本图形显示", "BaseGraphicDisp"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.edit);
    for (int language : {0, 1}) {
      MainForm->SetLanguageFlag(language);
      TMyImage* c = Select(k.code);
      Edit(k.code, k.edit)->SetText("");
      EXPECT_STREQ(reinterpret_cast<const char*>(Rec(c) + place::name), language ? k.english : k.chinese);
    }
    MainForm->SetLanguageFlag(0);
    // An undecodable stored name gets the default the moment the sheet is shown.
    TMyImage* bad = Select(k.code, [](uint8_t* r) {
      std::memset(r + place::name, 0, kNameSpan);
      r[place::name] = 0xC3;
      r[place::name + 1] = 0x28;
    });
    EXPECT_STREQ(reinterpret_cast<const char*>(Rec(bad) + place::name), k.chinese);
    // A long name keeps 127 bytes (whole characters) and its NUL; the byte after is not touched.
    TMyImage* c = Select(k.code, [](uint8_t* r) { r[place::name + kNameSpan] = 0x5A; });
    std::string longName;
    for (int i = 0; i < 60; ++i) longName += "名";
    Edit(k.code, k.edit)->SetText(longName);
    const char* stored = reinterpret_cast<const char*>(Rec(c) + place::name);
    EXPECT_EQ(std::strlen(stored), 126u);
    EXPECT_EQ(Rec(c)[place::name + kNameSpan], 0x5A);
  }
}

// A name typed into the sheet renames the control on the canvas and in the control list at once,
// and the name field keeps nothing of the older, longer name behind its NUL.
TEST_F(DisplaySheetTest, RenamingInTheSheetRenamesTheControlEverywhere) {
  TMyImage* c = Select(0x5A10);
  Edit(0x5A10, "Edit85")->SetText("BTN_GOUCH0");
  MainForm->ListBox4->Items()->Clear();
  MainForm->ListBox4->Items()->Add("BTN_GOUCH0");
  c->ControlName = u"BTN_GOUCH0";
  Edit(0x5A10, "Edit85")->SetText("BTN_GO");
  EXPECT_EQ(c->ControlName, u"BTN_GO");
  EXPECT_EQ(MainForm->ListBox4->Items()->Strings(0), "BTN_GO");
  const uint8_t* name = Rec(c) + place::name;
  EXPECT_STREQ(reinterpret_cast<const char*>(name), "BTN_GO");
  for (size_t i = 6; i < kNameSpan; ++i) EXPECT_EQ(name[i], 0) << i;
}

TEST_F(DisplaySheetTest, ChecksCombosAndBitsOfTheEncoding) {
  TMyImage* t = Select(0x5A11);
  vcl::SimSelect(Combo(0x5A11, "ComboBox5"), 2);
  Check(0x5A11, "CheckBox6")->SetChecked(true);
  EXPECT_EQ(Rec(t)[text_disp::encoding], 0x82);
  Reshow(t);
  EXPECT_TRUE(Check(0x5A11, "CheckBox6")->Checked());
  EXPECT_EQ(Combo(0x5A11, "ComboBox5")->ItemIndex(), 2);
  Check(0x5A11, "CheckBox6")->SetChecked(false);
  EXPECT_EQ(Rec(t)[text_disp::encoding], 0x02);

  TMyImage* v = Select(0x5A10);
  vcl::SimSelect(Combo(0x5A10, "ComboBox22"), 6);
  vcl::SimSelect(Combo(0x5A10, "ComboBox21"), 1);
  EXPECT_EQ(Rec(v)[value_disp::varType], 6);
  EXPECT_EQ(Rec(v)[value_disp::alignment], 1);
  TMyImage* g = Select(0x5A21, [](uint8_t* r) { std::memcpy(r + base_graphic::dash, "\x02\x03\x04\x05", 4); });
  EXPECT_EQ(Edit(0x5A21, "Edit341")->Text(), "2");
  EXPECT_EQ(Edit(0x5A21, "Edit344")->Text(), "5");
  Check(0x5A21, "CheckBox78")->SetChecked(true);
  EXPECT_EQ(Rec(g)[base_graphic::dashed], 1);
}

TEST_F(DisplaySheetTest, ModbusGroupUnderModbusProtocol) {
  ProjectRootRecord->record.protocol = 1;
  TMyImage* c = Select(0x5A10);
  const int code = 0x5A10;
  EXPECT_TRUE(Sheet(code)->Find<TGroupBox>("GroupBox39")->Visible());
  EXPECT_FALSE(Sheet(code)->Find<TGroupBox>("GroupBox84")->Visible());
  TEdit* station = Edit(code, "Edit264");
  station->SetText("300");
  EXPECT_EQ(station->Text(), "255");
  EXPECT_EQ(GetField(Rec(c), display::modbusStation, Width::U16), 255);
  Check(code, "CheckBox80")->SetChecked(true);
  EXPECT_EQ(station->Text(), "0");
  EXPECT_EQ(Rec(c)[display::stationFromVar], 1);
  EXPECT_TRUE(Sheet(code)->Find<TLabel>("Label191")->Visible());
  station->SetText("1A");
  EXPECT_EQ(GetField(Rec(c), display::modbusStation, Width::U16), 0x1A);
  Reshow(c);
  EXPECT_EQ(station->Text(), "001A");
  EXPECT_EQ(GetField(Rec(c), display::modbusStation, Width::U16), 0x1A);

  struct Row {
    int row, code;
  } rows[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 7}, {5, 0x11}};
  for (const Row& r : rows) {
    vcl::SimSelect(Combo(code, "ComboBox61"), r.row);
    EXPECT_EQ(Rec(c)[display::modbusReadCode], r.code);
  }
  for (const Row& r : std::vector<Row>{{4, 7}, {0, 0}, {0, 5}, {5, 0x11}}) {
    c->DisplayRecord->bytes[display::modbusReadCode] = static_cast<uint8_t>(r.code);
    Reshow(c);
    EXPECT_EQ(Combo(code, "ComboBox61")->ItemIndex(), r.row);
  }
  // Refresh time: emptied keeps the stored time; auto refresh disables the spare edit.
  Edit(code, "Edit265")->SetText("500");
  EXPECT_EQ(GetField(Rec(c), display::refreshTime, Width::I32), 500);
  Edit(code, "Edit265")->SetText("");
  EXPECT_EQ(GetField(Rec(c), display::refreshTime, Width::I32), 500);
  Check(code, "CheckBox43")->SetChecked(true);
  EXPECT_FALSE(Edit(code, "Edit348")->Enabled());
  Check(code, "CheckBox58")->SetChecked(true);
  EXPECT_EQ(Rec(c)[display::useFlag], 1);
  Edit(code, "Edit102")->SetText("1g2");
  EXPECT_EQ(GetField(Rec(c), display::modbusAddress, Width::U16), 0x12);

  // The basic graphics group: decimal station without bound, emptied keeps it.
  TMyImage* g = Select(0x5A21);
  Edit(0x5A21, "Edit292")->SetText("300");
  EXPECT_EQ(GetField(Rec(g), display::modbusStation, Width::U16), 300);
  Edit(0x5A21, "Edit292")->SetText("");
  EXPECT_EQ(GetField(Rec(g), display::modbusStation, Width::U16), 300);
  Check(0x5A21, "CheckBox57")->SetChecked(true);
  EXPECT_FALSE(Edit(0x5A21, "Edit352")->Enabled());
  vcl::SimSelect(Combo(0x5A21, "ComboBox65"), 2);
  EXPECT_EQ(Rec(g)[display::modbusReadCode], 3);
  Reshow(g);
  EXPECT_EQ(Combo(0x5A21, "ComboBox65")->ItemIndex(), 2);
}

TEST_F(DisplaySheetTest, ProtocolVisibilityAndBacnetBinding) {
  struct Case {
    int protocol;
    bool modbus, bacnet, zeroHeight;
  } cases[] = {{0, false, false, true}, {3, false, false, true}, {1, true, false, false}, {2, false, true, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.protocol);
    ProjectRootRecord->record.protocol = static_cast<uint32_t>(k.protocol);
    Select(0x5A00);
    EXPECT_EQ(Sheet(0x5A00)->Find<TGroupBox>("GroupBox31")->Visible(), k.modbus);
    EXPECT_EQ(Sheet(0x5A00)->Find<TGroupBox>("GroupBox79")->Visible(), k.bacnet);
    EXPECT_EQ(Sheet(0x5A00)->Find<TPanel>("Panel11")->Height() == 0, k.zeroHeight);
  }
  // Switching the protocol changes nothing until a control is shown again.
  ProjectRootRecord->record.protocol = 1;
  EXPECT_FALSE(Sheet(0x5A00)->Find<TGroupBox>("GroupBox31")->Visible());

  // Under BACnet the Modbus widgets are filled but write nothing: the object id keeps 32 bits.
  ProjectRootRecord->record.protocol = 2;
  TMyImage* c = Select(0x5A11, [](uint8_t* r) {
    SetField(r, display::refreshTime, Width::I32, 0x00123456);
    SetField(r, display::refreshEnableAddress, Width::I16, 3);
  });
  EXPECT_EQ(GetField(Rec(c), display::refreshTime, Width::I32), 0x00123456);
  EXPECT_EQ(Edit(0x5A11, "Edit384")->Text(), std::to_string(0x00123456));
  TEdit* address = Edit(0x5A11, "Edit494");
  address->SetText("77");
  EXPECT_EQ(GetField(Rec(c), display::bacnetAddress, Width::I32), 77);
  address->SetText("");
  EXPECT_EQ(address->Text(), "0");
  EXPECT_EQ(GetField(Rec(c), display::bacnetAddress, Width::I32), -1);
  Reshow(c);
  EXPECT_EQ(address->Text(), "-1");
  EXPECT_EQ(GetField(Rec(c), display::bacnetAddress, Width::I32), -1);
  Edit(0x5A11, "Edit346")->SetText("");
  EXPECT_EQ(Edit(0x5A11, "Edit346")->Text(), "0");
  Edit(0x5A11, "Edit346")->SetText("250");
  EXPECT_EQ(GetField(Rec(c), display::modbusAddress, Width::U16), 250);
  Check(0x5A11, "CheckBox168")->SetChecked(true);
  EXPECT_EQ(Rec(c)[display::useFlag], 1);
  EXPECT_EQ(GetField(Rec(c), display::refreshTime, Width::I32), 0x00123456);
}

TEST_F(DisplaySheetTest, ColourSwatchStoresRgb565) {
  TMyImage* c = Select(0x5A10);
  TModalScript script;
  script.Color([](TColorDialog& d) {
    d.Color = RGBColor(255, 128, 64);
    return true;
  });
  script.Color([](TColorDialog&) { return false; });
  TShape* swatch = Sheet(0x5A10)->Find<TShape>("Shape4");
  vcl::SimMouseDown(swatch, 2, 2);
  EXPECT_EQ(Edit(0x5A10, "Edit88")->Text(), "FC08");
  EXPECT_EQ(GetField(Rec(c), value_disp::color, Width::U16), 0xFC08);
  vcl::SimMouseDown(swatch, 2, 2);  // cancelled
  EXPECT_EQ(GetField(Rec(c), value_disp::color, Width::U16), 0xFC08);
  EXPECT_TRUE(script.Done());
  // The library combos are the browser's to refill.
  EXPECT_NE(std::find(LoadLibra->LibraryCombos.begin(), LoadLibra->LibraryCombos.end(),
                      Combo(0x5A00, "ComboBox16")),
            LoadLibra->LibraryCombos.end());
  EXPECT_EQ(dsheet::ToRgb565(dsheet::FromRgb565(0xFC08)), 0xFC08);
  // A typed colour repaints the swatch.
  Edit(0x5A10, "Edit88")->SetText("FFFF");
  EXPECT_EQ(dsheet::ToRgb565(swatch->Brush().Color), 0xFFFF);
  Edit(0x5A10, "Edit88")->SetText("001F");
  EXPECT_EQ(dsheet::ToRgb565(swatch->Brush().Color), 0x001F);
}

TEST_F(DisplaySheetTest, VariableIconPickersPreviewsAndDisableBoxes) {
  const int code = 0x5A00;
  TMyImage* c = Select(code, [](uint8_t* r) { r[var_icon::library] = 255; });
  EXPECT_EQ(Combo(code, "ComboBox16")->ItemIndex(), -1);
  EXPECT_EQ(Edit(code, "Edit76")->Text(), "FFFF");
  EXPECT_EQ(Edit(code, "Edit72")->Text(), "0");
  EXPECT_EQ(Combo(code, "ComboBox17")->ItemIndex(), 0);

  // Page-picture mode: the page picker's choice, or -1 when cancelled.
  Check(code, "CheckBox267")->SetChecked(true);
  EXPECT_EQ(Rec(c)[var_icon::pagePictures], 1);
  EXPECT_FALSE(Check(code, "CheckBox72")->Enabled());
  TModalScript script;
  script.Form([](TForm& f) {
    auto& picker = dynamic_cast<TImageSelect&>(f);
    picker.Selected = 1;
    picker.PageIndex = 3;
    f.SetModalResult(mrOk);
  });
  script.Form([](TForm& f) { f.SetModalResult(mrCancel); });
  Sheet(code)->Find<TButton>("Button19")->Click();
  EXPECT_EQ(GetField(Rec(c), var_icon::iconAtMinimum, Width::I16), 3);
  Sheet(code)->Find<TButton>("Button20")->Click();
  EXPECT_EQ(GetField(Rec(c), var_icon::iconAtMaximum, Width::I16), -1);
  EXPECT_TRUE(script.Done());
  Check(code, "CheckBox267")->SetChecked(false);
  EXPECT_EQ(Rec(c)[var_icon::pagePictures], 0);
  EXPECT_TRUE(Check(code, "CheckBox72")->Enabled());

  // Previews: with no library chosen the placeholder stays; with one, the boxes exclude each other.
  Check(code, "CheckBox72")->SetChecked(true);
  EXPECT_EQ(c->PreviewMode, 0);
  TComboBox* lib = Combo(code, "ComboBox16");
  if (lib->Items()->Count() == 0) lib->Items()->Add("lib0");
  lib->SetItemIndex(0);
  Check(code, "CheckBox72")->SetChecked(false);
  Check(code, "CheckBox73")->SetChecked(true);
  EXPECT_EQ(c->PreviewMode2, 1);
  Check(code, "CheckBox72")->SetChecked(true);
  EXPECT_EQ(c->PreviewMode, 1);
  EXPECT_EQ(c->PreviewMode2, 0);
  EXPECT_FALSE(Check(code, "CheckBox73")->Checked());
  EXPECT_FALSE(c->Picture()->Empty());
  Reshow(c);
  EXPECT_TRUE(Check(code, "CheckBox72")->Checked());
  EXPECT_FALSE(Check(code, "CheckBox73")->Checked());

  // Disable: -1 stored, picker and preview off; the box is not stored.
  Check(code, "CheckBox116")->SetChecked(true);
  EXPECT_EQ(Edit(code, "Edit74")->Text(), "-1");
  EXPECT_EQ(GetField(Rec(c), var_icon::iconAtMaximum, Width::I16), -1);
  EXPECT_FALSE(Sheet(code)->Find<TButton>("Button20")->Enabled());
  EXPECT_FALSE(Check(code, "CheckBox73")->Enabled());
  Reshow(c);
  EXPECT_FALSE(Check(code, "CheckBox116")->Checked());
  EXPECT_EQ(Edit(code, "Edit74")->Text(), "-1");
  EXPECT_TRUE(Sheet(code)->Find<TButton>("Button20")->Enabled());

  // Refresh time of the Modbus group: emptied keeps the time.
  ProjectRootRecord->record.protocol = 1;
  Reshow(c);
  Edit(code, "Edit249")->SetText("40");
  Edit(code, "Edit249")->SetText("");
  EXPECT_EQ(Edit(code, "Edit249")->Text(), "");
  EXPECT_EQ(GetField(Rec(c), display::refreshTime, Width::I32), 40);
}

}  // namespace

namespace {

TEST_F(DisplaySheetTest, HelpButtonsOpenTheirSheetPage) {
  struct Case {
    int code;
    const char* button;
    const char* page;
  } cases[] = {
      // Every display sheet's "?" button and the page it opens, as the help service lists them.
      {0x5A00, "Button115", "TabSheet1.html"},  // variable icon
      {0x5A06, "Button130", "TabSheet16.html"}, // bit icon
      {0x5A01, "Button118", "TabSheet5.html"},  // animated icon
      {0x5A04, "Button121", "TabSheet8.html"},  // picture animation
      {0x5A05, "Button122", "TabSheet9.html"},  // icon rotation
      {0x5A02, "Button119", "TabSheet6.html"},  // slider scale
      {0x5A92, "Button125", "TabSheet12.html"}, // dial clock
      {0x5A21, "Button128", "TabSheet14.html"}, // basic graphics
      {0x5A10, "Button123", "TabSheet10.html"}, // data variable
      {0x5A11, "Button117", "TabSheet4.html"},  // text display
      {0x5A03, "Button120", "TabSheet7.html"},  // art text
      {0x5A12, "Button124", "TabSheet11.html"}, // RTC display
      {0x5A13, "Button149", "TabSheet34.html"}, // hex display
      {0x5A14, "Button141", "TabSheet26.html"}, // scrolling text
      {0x5A20, "Button126", "TabSheet13.html"}, // curve
      {0x5A22, "Button127", "TabSheet15.html"}, // list display
      {0x5A15, "Button145", "TabSheet30.html"}, // file list
      {0x5A25, "Button140", "TabSheet25.html"}, // QR code
      {0xA503, "Button153", "TabSheet38.html"}, // memo
      {0xA504, "Button154", "TabSheet39.html"}, // floating control
      {0xA502, "Button151", "TabSheet36.html"}, // multi-icon slider
      {0x5A16, "Button156", "TabSheet41.html"}, // countdown
      {0x5A17, "Button160", "TabSheet44.html"}, // static text
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.button);
    Select(k.code);
    std::string opened;
    TModalScript script;
    script.Form([&](TForm& f) {
      opened = dynamic_cast<TDocument&>(f).PagePath;
      f.SetModalResult(mrOk);
    });
    Sheet(k.code)->Find<TButton>(k.button)->Click();
    EXPECT_TRUE(script.Done());
    // The page shipped beside the program.
    EXPECT_EQ(opened, EditorPaths().programDirectory + "Doc/cn_help/" + k.page);
  }
}

}  // namespace

namespace {

// Digit-only edits refuse typed non-digits, but a pasted text reaches the handler whole: one that
// is no number brings up the standard error report and stores nothing.
TEST_F(DisplaySheetTest, PastedTextsThatAreNoNumberStoreNothing) {
  struct Case {
    int protocol;
    int code;
    const char* edit;
    size_t offset;
    Width width;
    const char* text;
  } cases[] = {
      {0, 0x5A00, "Edit71", var_icon::minimum, Width::U16, "1a2"},          // number edit
      {0, 0x5A11, "Edit34", text_disp::textLength, Width::U16, "l0"},       // text length
      {1, 0x5A00, "Edit249", display::refreshTime, Width::I32, "9x"},       // Modbus refresh time
      {1, 0x5A00, "Edit288", display::modbusStation, Width::U16, "s1"},     // decimal station
      {2, 0x5A00, "Edit317", display::modbusAddress, Width::U16, "t"},      // BACnet refresh time
      {2, 0x5A00, "Edit476", display::bacnetAddress, Width::I32, "-"},      // BACnet address
      {2, 0x5A00, "Edit477", display::bacnetNetwork, Width::I32, "1.5"},    // BACnet network
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " <- '" + c.text + "'");
    ProjectRootRecord->record.protocol = c.protocol;
    TMyImage* control = Select(c.code, [&](uint8_t* r) { SetField(r, int(c.offset), c.width, 42); });
    std::string seen;
    {
      TModalScript script;
      script.Message([&](const TMessageRequest& m) {
        seen = m.text;
        return mrOk;
      });
      Enter(Edit(c.code, c.edit), c.text, kSet);
      EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(seen, std::string("'") + c.text + "' is not a valid integer value.");
    EXPECT_EQ(GetField(Rec(control), int(c.offset), c.width), 42);
  }
}

TEST_F(DisplaySheetTest, APastedSliderCountThatIsNegativeOrNoNumberKeepsCountAndIcons) {
  TMyImage* slider = Place(0xA502, 10, 10, 200, 60);
  Reshow(slider);
  TEdit* count = Edit(0xA502, "Edit516");
  count->SetText("3");
  ASSERT_EQ(slider->IconSlider->icons.size(), 3u);
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {{"-3", nullptr},
               {"x", "'x' is not a valid integer value."},
               {"-0x1", "'-0x1' is not a valid integer value."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string seen;
    {
      TModalScript script;
      if (c.message)
        script.Message([&](const TMessageRequest& m) {
          seen = m.text;
          return mrOk;
        });
      count->SetText(c.text);
      EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(seen, c.message ? c.message : "");
    EXPECT_EQ(slider->IconSlider->head.iconCount, 3);
    EXPECT_EQ(slider->IconSlider->icons.size(), 3u);
  }
  // "0" empties the list with the count.
  count->SetText("0");
  EXPECT_EQ(slider->IconSlider->head.iconCount, 0);
  EXPECT_TRUE(slider->IconSlider->icons.empty());
}

TEST_F(DisplaySheetTest, ABacnetPointRowThatIsNoNumberBindsNothingAndSaysNothing) {
  ProjectRootRecord->record.protocol = 2;
  GetBACNet->Templates.clear();
  TMyImage* c = Select(0x5A00, [](uint8_t* r) {
    SetField(r, display::refreshTime, Width::I32, 77);
    SetField(r, display::refreshEnableAddress, Width::I16, 3);
  });
  auto& table = MainForm->BacnetPointTable;
  const char* rows[][3] = {{"p0", "12", "2"}, {"p1", "x9", "1"}, {"p2", "", "4"}, {"p3", "5", "?"}};
  for (auto& column : table) column.clear();
  TComboBox* points = Combo(0x5A00, "ComboBox102");
  points->Items()->Clear();
  for (const auto& row : rows) {
    for (int k = 0; k < 3; ++k) table[k].push_back(row[k]);
    points->Items()->Add(row[0]);
  }
  MainForm->BacnetPointRows = 4;
  for (int row : {1, 2, 3}) {
    SCOPED_TRACE(row);
    TModalScript script;  // any message is an error of the script
    Choose(points, row);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(GetField(Rec(c), display::refreshTime, Width::I32), 77);
    EXPECT_EQ(GetField(Rec(c), display::refreshEnableAddress, Width::I16), 3);
  }
  Choose(points, 0);
  EXPECT_EQ(GetField(Rec(c), display::refreshTime, Width::I32), 12);
  EXPECT_EQ(GetField(Rec(c), display::refreshEnableAddress, Width::I16), 2);
  EXPECT_EQ(Edit(0x5A00, "Edit372")->Text(), "12");
  for (auto& column : table) column.clear();
  points->Items()->Clear();
  MainForm->BacnetPointRows = 0;
}

TEST_F(DisplaySheetTest, TextLengthShowsUnsigned) {
  TMyImage* c = Select(0x5A11, [](uint8_t* r) { SetField(r, text_disp::textLength, Width::U16, 0xBEE8); });
  EXPECT_EQ(Edit(0x5A11, "Edit34")->Text(), "48872");
  EXPECT_EQ(GetField(Rec(c), text_disp::textLength, Width::U16), 0xBEE8);
  Edit(0x5A11, "Edit34")->SetText("65535");
  EXPECT_EQ(GetField(Rec(c), text_disp::textLength, Width::U16), 0xFFFF);
  Reshow(c);
  EXPECT_EQ(Edit(0x5A11, "Edit34")->Text(), "65535");
}

// Texts kept in the local code page: a character GBK cannot carry is taken out as it is
// entered, never stored as '?'.
TEST_F(DisplaySheetTest, CodePageTextsDropWhatGbkCannotCarry) {
  struct Case {
    int code;
    const char* edit;
    size_t offset;
  } cases[] = {{0x5A10, "Edit94", value_disp::unit}, {0x5A12, "Edit100", rtc_disp::format},
               {0x5A13, "Edit454", hex_display::coding}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.edit);
    TMyImage* c = Select(k.code);
    TEdit* e = Edit(k.code, k.edit);
    e->SetText("a😀b");
    EXPECT_EQ(e->Text(), "ab");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Rec(c) + k.offset)), "ab");
    e->SetText("中😀");
    EXPECT_EQ(e->Text(), "中");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Rec(c) + k.offset)), "\xD6\xD0");  // GBK of 中
  }
}

}  // namespace

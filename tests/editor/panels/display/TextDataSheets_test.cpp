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
#include "editor/panels/display/SheetBinding.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/project/Records.h"
#include "tests/editor/panels/display/IconSheetFixture.h"

namespace {

using dsheet::GetField;
using dsheet::SetField;
using dsheet::Width;

constexpr int kRoll = 0x5A14, kFileList = 0x5A15, kCountDown = 0x5A16, kStatic = 0x5A17, kCurve = 0x5A20,
              kList = 0x5A22;

using iconsheets::kSet;
using iconsheets::kType;
using iconsheets::Mode;

// The icon sheets' fixture (an 800 x 480 canvas project), with a settings folder for Tarn_Files.
class TextDataSheetTest : public iconsheets::IconSheetTest {
 protected:
  void SetUp() override {
    IconSheetTest::SetUp();
    set_ = editortest::TempRoot() + "/text_data_sheets/Tarn_Set/";
    plat::DeleteTree(editortest::TempRoot() + "/text_data_sheets");
    plat::CreateFolder(set_);
    MainForm->SettingsFolderPath = set_;
  }
  void TearDown() override {
    MainForm->SettingsFolderPath.clear();
    IconSheetTest::TearDown();
  }
  static TEdit* Edit(int code, const std::string& name) { return W<TEdit>(code, name); }
  static uint8_t* Rec(TMyImage* c) { return c->DisplayRecord->bytes.data(); }
  static std::string Text(TMyImage* c) {
    const char* p = reinterpret_cast<const char*>(Rec(c) + offsetof(tarn::StaticTextRecord, text));
    return std::string(p, strnlen(p, 512));
  }
  std::string set_;
};

struct EditCase {
  int code;
  const char* edit;
  long preset;  // written into the field before the control is shown
  const char* text;
  Mode mode;
  const char* shown;  // edit text afterwards
  int offset;
  Width width;
  long stored;
  bool error = false;  // the standard conversion error is raised
};

TEST_F(TextDataSheetTest, EditsStoreTheirFieldWithFilterBoundsAndEmptyRules) {
  const EditCase cases[] = {
      // scrolling text: FONT0 1..4, emptied numbers "0", the step keeps its low 8 bits, glyph
      // sizes bounded by the canvas and by their byte, letters cut from the X size as typed
      {kRoll, "Edit300", 2, "0", kSet, "1", 186, Width::U8, 1},
      {kRoll, "Edit300", 2, "7", kSet, "4", 186, Width::U8, 4},
      {kRoll, "Edit300", 3, "", kSet, "", 186, Width::U8, 3},
      {kRoll, "Edit299", 9, "", kSet, "0", 180, Width::U8, 0},
      {kRoll, "Edit299", 0, "300", kSet, "300", 180, Width::U8, 300 & 0xFF},
      {kRoll, "Edit301", 3, "", kSet, "0", 187, Width::U8, 0},
      {kRoll, "Edit304", 5, "", kSet, "0", 191, Width::U8, 0},
      {kRoll, "Edit304", 5, "x", kSet, "x", 191, Width::U8, 5, true},
      {kRoll, "Edit302", 0, "2000", kSet, "255", 188, Width::U8, 255},
      {kRoll, "Edit302", 0, "120", kSet, "120", 188, Width::U8, 120},
      {kRoll, "Edit302", 0, "1a2", kType, "012", 188, Width::U8, 12},
      {kRoll, "Edit303", 0, "2000", kSet, "255", 189, Width::U8, 255},
      {kRoll, "Edit303", 7, "", kSet, "0", 189, Width::U8, 0},
      {kRoll, "Edit303", 7, "z", kSet, "z", 189, Width::U8, 7, true},
      {kRoll, "Edit323", 0, "f8g00", kSet, "f800", 184, Width::U16, 0xF800},
      {kRoll, "Edit298", 0, "1234", kSet, "1234", 172, Width::U16, 0x1234},
      {kRoll, "Edit571", 0, "2000", kSet, "2000", 168, Width::U16, 0x2000},
      // curve: scale 0..7FFF, channel within the emulator's rings 1..8, step 1..FF
      {kCurve, "Edit117", 0, "8000", kSet, "7FFF", 186, Width::U16, 0x7FFF},
      {kCurve, "Edit117", 5, "", kSet, "", 186, Width::U16, 0},
      {kCurve, "Edit118", 0, "20", kSet, "8", 188, Width::U8, 8},
      {kCurve, "Edit118", 4, "0", kSet, "1", 188, Width::U8, 1},
      {kCurve, "Edit118", 4, "", kSet, "1", 188, Width::U8, 1},
      {kCurve, "Edit119", 0, "1FF", kType, "ff", 189, Width::U8, 0xFF},
      {kCurve, "Edit119", 0, "A", kSet, "A", 189, Width::U8, 0x0A},
      {kCurve, "Edit119", 5, "0", kSet, "1", 189, Width::U8, 1},
      {kCurve, "Edit119", 5, "", kSet, "1", 189, Width::U8, 1},
      {kCurve, "Edit115", 0, "1000", kSet, "800", 182, Width::I16, 800},
      {kCurve, "Edit115", 9, "", kSet, "", 182, Width::I16, 0},
      {kCurve, "Edit114", 9, "", kSet, "", 180, Width::I16, 9},
      {kCurve, "Edit114", 9, "240", kSet, "240", 180, Width::I16, 240},
      {kCurve, "Edit116", 0, "07E0", kSet, "07E0", 184, Width::U16, 0x07E0},
      {kCurve, "Edit533", 0, "0300", kSet, "0300", 172, Width::U16, 0x0300},
      // list: table numbers 0..20, an emptied one is not a number; fonts 127, dots 255
      {kList, "Edit123", 0, "25", kSet, "20", 179, Width::U8, 20},
      {kList, "Edit123", 4, "-3", kSet, "0", 179, Width::U8, 0},
      {kList, "Edit124", 4, "", kSet, "", 180, Width::U8, 4, true},
      {kList, "Edit126", 0, "7", kSet, "7", 182, Width::U8, 7},
      {kList, "Edit127", 0, "200", kSet, "127", 183, Width::U8, 127},
      {kList, "Edit127", 5, "", kSet, "0", 183, Width::U8, 0},
      {kList, "Edit130", 0, "200", kSet, "127", 198, Width::U8, 127},
      {kList, "Edit131", 9, "", kSet, "", 199, Width::U8, 9},
      {kList, "Edit132", 0, "300", kSet, "255", 200, Width::U8, 255},
      {kList, "Edit133", 0, "16", kSet, "16", 201, Width::U8, 16},
      {kList, "Edit122", 0x55, "", kSet, "0", 172, Width::U16, 0},
      {kList, "Edit573", 0x55, "", kSet, "", 168, Width::U16, 0x55},
      {kList, "Edit128", 0x55, "", kSet, "0", 194, Width::U16, 0},
      {kList, "Edit129", 0x55, "", kSet, "", 196, Width::U16, 0x55},
      // file list: emptied addresses set 0 (the offset keeps), x bounded by the canvas
      {kFileList, "Edit393", 7, "12", kSet, "12", 180, Width::U16, 0x12},
      {kFileList, "Edit393", 7, "", kSet, "", 180, Width::U16, 0},
      {kFileList, "Edit394", 7, "", kSet, "", 182, Width::U16, 7},
      {kFileList, "Edit395", 7, "", kSet, "", 184, Width::U16, 0},
      {kFileList, "Edit400", 7, "", kSet, "", 186, Width::U16, 0},
      {kFileList, "Edit401", 7, "", kSet, "", 188, Width::U16, 0},
      {kFileList, "Edit396", 7, "", kSet, "", 192, Width::U16, 0},
      {kFileList, "Edit397", 0, "300", kSet, "300", 194, Width::U8, 300 & 0xFF},
      {kFileList, "Edit397", 7, "", kSet, "", 194, Width::U8, 0},
      {kFileList, "Edit399", 0, "1000", kSet, "800", 196, Width::U16, 800},
      {kFileList, "Edit399", 5, "", kSet, "0", 196, Width::U16, 0},
      {kFileList, "Edit398", 5, "", kSet, "0", 198, Width::U16, 0},
      // countdown: font 127, size 255, the colour not filtered, emptied addresses "0"
      {kCountDown, "Edit603", 0, "300", kSet, "127", 186, Width::U8, 127},
      {kCountDown, "Edit603", 5, "", kSet, "", 186, Width::U8, 0},
      {kCountDown, "Edit603", 5, "x", kSet, "x", 186, Width::U8, 5, true},
      {kCountDown, "Edit604", 0, "300", kSet, "255", 187, Width::U8, 255},
      {kCountDown, "Edit604", 5, "", kSet, "", 187, Width::U8, 0},
      {kCountDown, "Edit602", 0x1111, "12G4", kSet, "12G4", 184, Width::U16, 0x1111, true},
      {kCountDown, "Edit602", 0x1111, "", kSet, "", 184, Width::U16, 0x1111},
      {kCountDown, "Edit602", 0, "F800", kSet, "F800", 184, Width::U16, 0xF800},
      {kCountDown, "Edit600", 0x55, "", kSet, "0", 172, Width::U16, 0},
      {kCountDown, "Edit601", 0x55, "", kSet, "0", 168, Width::U16, 0},
      // static text: the colour filtered ("12G4" is 0x124), font 127, size not bounded
      {kStatic, "Edit618", 0, "12G4", kSet, "124", 182, Width::U16, 0x124},
      {kStatic, "Edit618", 5, "", kSet, "0", 182, Width::U16, 0},
      {kStatic, "Edit615", 0, "200", kSet, "127", 180, Width::I16, 127},
      {kStatic, "Edit615", 5, "", kSet, "0", 180, Width::I16, 0},
      {kStatic, "Edit617", 0, "300", kSet, "300", 188, Width::U8, 300 & 0xFF},
      {kStatic, "Edit617", 5, "", kSet, "", 188, Width::U8, 5, true},
      {kStatic, "Edit623", 0x55, "", kSet, "0", 184, Width::U16, 0},
      {kStatic, "Edit624", 0x55, "ab", kSet, "ab", 186, Width::U16, 0xAB},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " <- '" + c.text + "'");
    TMyImage* control = Select(c.code, [&](uint8_t* r) { SetField(r, c.offset, c.width, c.preset); });
    TEdit* e = Edit(c.code, c.edit);
    ASSERT_NE(e, nullptr);
    int messages = 0;
    TModalScript script;
    script.Message([&](const TMessageRequest&) {
      ++messages;
      return mrOk;
    });
    Enter(e, c.text, c.mode);
    EXPECT_EQ(e->Text(), c.shown);
    EXPECT_EQ(GetField(Rec(control), c.offset, c.width), c.stored);
    EXPECT_EQ(messages, c.error ? 1 : 0);
  }
}

TEST_F(TextDataSheetTest, CombosChecksAndRadioGroupsKeepTheOtherBits) {
  // Scrolling text: GBK with no automatic spacing is 0x82 and shows back.
  TMyImage* roll = Select(kRoll);
  vcl::SimSelect(W<TComboBox>(kRoll, "ComboBox73"), 2);
  W<TCheckBox>(kRoll, "CheckBox60")->SetChecked(true);
  EXPECT_EQ(Rec(roll)[190], 0x82);
  vcl::SimSelect(W<TComboBox>(kRoll, "ComboBox74"), 1);
  vcl::SimSelect(W<TComboBox>(kRoll, "ComboBox75"), 2);
  EXPECT_EQ(Rec(roll)[179], 1);
  EXPECT_EQ(Rec(roll)[181], 2);
  Reshow(roll);
  EXPECT_EQ(W<TComboBox>(kRoll, "ComboBox73")->ItemIndex(), 2);
  EXPECT_TRUE(W<TCheckBox>(kRoll, "CheckBox60")->Checked());

  // List: the encoding owns bits 0-4, the checks bits 7, 6 and (inverted) 5.
  TMyImage* list = Select(kList);
  vcl::SimSelect(W<TComboBox>(kList, "ComboBox24"), 2);
  W<TCheckBox>(kList, "CheckBox12")->SetChecked(true);
  W<TCheckBox>(kList, "CheckBox12")->SetChecked(false);
  EXPECT_EQ(Rec(list)[184], 0x22);
  W<TCheckBox>(kList, "CheckBox11")->SetChecked(true);
  EXPECT_EQ(Rec(list)[184], 0x62);
  vcl::SimSelect(W<TComboBox>(kList, "ComboBox24"), 5);
  EXPECT_EQ(Rec(list)[184], 0x65);
  vcl::SimSelect(W<TComboBox>(kList, "ComboBox25"), 1);
  vcl::SimSelect(W<TComboBox>(kList, "ComboBox26"), 1);
  EXPECT_EQ(Rec(list)[202], 1);
  EXPECT_EQ(Rec(list)[203], 1);
  Reshow(list);
  EXPECT_EQ(W<TComboBox>(kList, "ComboBox24")->ItemIndex(), 5);
  EXPECT_FALSE(W<TCheckBox>(kList, "CheckBox12")->Checked());
  EXPECT_TRUE(W<TCheckBox>(kList, "CheckBox11")->Checked());
  EXPECT_FALSE(W<TCheckBox>(kList, "CheckBox10")->Checked());

  // Countdown: base 1 and field 2 show "分基" and "小时"; a click stores its value.
  TMyImage* count = Select(kCountDown, [](uint8_t* r) {
    r[189] = 1;
    r[188] = 2;
  });
  EXPECT_TRUE(W<TRadioButton>(kCountDown, "RadioButton55")->Checked());
  EXPECT_TRUE(W<TRadioButton>(kCountDown, "RadioButton50")->Checked());
  EXPECT_FALSE(W<TRadioButton>(kCountDown, "RadioButton54")->Checked());
  EXPECT_EQ(W<TRadioButton>(kCountDown, "RadioButton55")->Caption(), "分基");
  W<TRadioButton>(kCountDown, "RadioButton56")->SetChecked(true);
  W<TRadioButton>(kCountDown, "RadioButton47")->SetChecked(true);
  EXPECT_EQ(Rec(count)[189], 2);
  EXPECT_EQ(Rec(count)[188], 1);
  Edit(kCountDown, "Edit599")->SetText("");
  EXPECT_EQ(Edit(kCountDown, "Edit599")->Text(), "CountDown");

  // File list: the source combo, and a picked colour stored at once with no colour text.
  TMyImage* files = Select(kFileList);
  vcl::SimSelect(W<TComboBox>(kFileList, "ComboBox134"), 2);
  EXPECT_EQ(GetField(Rec(files), 200, Width::U16), 2);
  {
    TModalScript script;
    script.Color([](TColorDialog& d) {
      d.Color = RGBColor(255, 0, 0);
      return true;
    });
    vcl::SimMouseDown(W<TShape>(kFileList, "Shape14"), 2, 2);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(GetField(Rec(files), 190, Width::U16), 0xF800);
  EXPECT_EQ(W<TShape>(kFileList, "Shape14")->Brush().Color, RGBColor(255, 0, 0));
  Edit(kFileList, "Edit349")->SetText("");
  EXPECT_EQ(Edit(kFileList, "Edit349")->Text(), "MP3ListDisPlay");
}

TEST_F(TextDataSheetTest, CurveAndListProtocolGroups) {
  ProjectRootRecord->record.protocol = 1;
  TMyImage* curve = Select(kCurve, [](uint8_t* r) {
    r[159] = 3;                            // read function
    SetField(r, 162, Width::U16, 0x1234);  // register
    SetField(r, 152, Width::I32, 500);     // refresh time
  });
  EXPECT_EQ(W<TComboBox>(kCurve, "ComboBox63")->Text(), "读保存寄存器数据(0x3)");
  EXPECT_TRUE(W<TGroupBox>(kCurve, "GroupBox42")->Visible());
  // The auto refresh check enables the spare word while ticked.
  W<TCheckBox>(kCurve, "CheckBox56")->SetChecked(true);
  EXPECT_TRUE(Edit(kCurve, "Edit350")->Enabled());
  EXPECT_EQ(Rec(curve)[158], 1);
  W<TCheckBox>(kCurve, "CheckBox56")->SetChecked(false);
  EXPECT_FALSE(Edit(kCurve, "Edit350")->Enabled());
  // Emptied register and refresh time store 0; the use check writes nothing on this sheet.
  Edit(kCurve, "Edit121")->SetText("");
  Edit(kCurve, "Edit291")->SetText("");
  EXPECT_EQ(GetField(Rec(curve), 162, Width::U16), 0);
  EXPECT_EQ(GetField(Rec(curve), 152, Width::I32), 0);
  W<TCheckBox>(kCurve, "CheckBox101")->SetChecked(true);
  EXPECT_EQ(Rec(curve)[160], 0);
  EXPECT_NE(MainForm->PropertySheet(kCurve)->Find<TButton>("Button101"), nullptr);

  // The list's station is shown and parsed in one radix: hex while it comes from a variable.
  TMyImage* list = Select(kList, [](uint8_t* r) {
    r[161] = 1;
    SetField(r, 156, Width::U16, 0x1A);
  });
  EXPECT_EQ(Edit(kList, "Edit270")->Text(), "001A");
  EXPECT_EQ(GetField(Rec(list), 156, Width::U16), 0x1A);
  Edit(kList, "Edit270")->SetText("00FF");
  EXPECT_EQ(GetField(Rec(list), 156, Width::U16), 0xFF);
  W<TCheckBox>(kList, "CheckBox83")->SetChecked(false);
  EXPECT_EQ(Rec(list)[161], 0);
  Edit(kList, "Edit270")->SetText("300");  // decimal, no bound of 255
  EXPECT_EQ(GetField(Rec(list), 156, Width::U16), 300);
  Edit(kList, "Edit270")->SetText("");  // emptied: the record keeps it
  EXPECT_EQ(Edit(kList, "Edit270")->Text(), "");
  EXPECT_EQ(GetField(Rec(list), 156, Width::U16), 300);
  Edit(kList, "Edit351")->SetText("");
  EXPECT_EQ(Edit(kList, "Edit351")->Text(), "0");
}

// Out-of-range stored values of these kinds are shown as they are and stay in the record.
TEST_F(TextDataSheetTest, ShowLeavesOutOfRangeRecordsUnchanged) {
  struct Edge {
    int code;
    std::vector<std::pair<int, uint8_t>> bytes;
  };
  const Edge edges[] = {
      {kRoll, {{186, 0}, {186 + 1, 200}, {188, 255}, {189, 250}, {190, 0x7F}, {180, 0}}},
      {kCurve, {{188, 0}, {189, 0}, {186, 0xFF}, {187, 0xFF}, {182, 0xFF}, {183, 0x7F}, {159, 99}}},
      {kCurve, {{188, 200}, {189, 0xFF}}},
      {kList, {{179, 200}, {183, 200}, {184, 0xFF}, {198, 200}, {202, 7}, {161, 1}, {156, 0xCD}, {157, 0xAB}}},
      {kList, {{161, 0}, {156, 0x2C}, {157, 0x01}}},
      {kFileList, {{196, 0xFF}, {197, 0xFF}, {200, 9}}},
      {kCountDown, {{186, 200}, {188, 9}, {189, 9}}},
      {kStatic, {{180, 0xFF}, {181, 0x7F}, {189, 9}, {190, 1}, {204, '.'}, {205, '.'}, {206, '/'}, {207, 'x'}}},
      {kStatic, {{190, 0}, {204, 0xB0}, {205, 0xA1}, {206, 0xB0}}},
  };
  TModalScript quiet;
  quiet.Message([](const TMessageRequest& m) {
    ADD_FAILURE() << "message during a show: " << m.text;
    return mrOk;
  });
  for (int protocol : {0, 1, 2}) {
    ProjectRootRecord->record.protocol = static_cast<uint32_t>(protocol);
    for (const Edge& edge : edges) {
      SCOPED_TRACE("kind " + std::to_string(edge.code) + " protocol " + std::to_string(protocol));
      TMyImage* c = Place(edge.code, 10, 10, 60, 40);
      for (auto [offset, v] : edge.bytes) Rec(c)[offset] = v;
      const std::vector<uint8_t> before = c->DisplayRecord->bytes;
      Reshow(c);
      Reshow(c);
      EXPECT_EQ(c->DisplayRecord->bytes, before);
    }
  }
}

TEST_F(TextDataSheetTest, FileListPointPickerPutsThePickedPoint) {
  TPicture page;
  page.SetSize(120, 80, RGBColor(90, 90, 90));
  const std::string path = editortest::TempRoot() + "/text_data_sheets/page.png";
  ASSERT_TRUE(page.SaveToFile(path));
  MainForm->PageVector[0]->PicturePath = path;
  TMyImage* c = Select(kFileList);
  TModalScript script;
  script.Form([](TForm& f) {
    ASSERT_EQ(&f, AreaDraw);
    EXPECT_EQ(AreaDraw->Mode, 1);
    EXPECT_EQ(AreaDraw->Image1->Picture()->Width(), 120);
    vcl::SimMouseDown(AreaDraw->Image1, 37, 21);
    vcl::SimMouseUp(AreaDraw->Image1, 37, 21);
    AreaDraw->Button1->Click();
  });
  script.Form([](TForm& f) { f.CloseByUser(); });  // a second pick, cancelled
  W<TButton>(kFileList, "Button4")->Click();
  EXPECT_EQ(Edit(kFileList, "Edit399")->Text(), "37");
  EXPECT_EQ(Edit(kFileList, "Edit398")->Text(), "21");
  EXPECT_EQ(GetField(Rec(c), 196, Width::U16), 37);
  EXPECT_EQ(GetField(Rec(c), 198, Width::U16), 21);
  W<TButton>(kFileList, "Button4")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(GetField(Rec(c), 196, Width::U16), 37);
  EXPECT_EQ(GetField(Rec(c), 198, Width::U16), 21);
}

TEST_F(TextDataSheetTest, StaticTextMemoIsCutOnACharacterBoundary) {
  TMyImage* c = Select(kStatic);
  EXPECT_EQ(Text(c), "tarn editor!");
  EXPECT_TRUE(W<TRadioButton>(kStatic, "RadioButton57")->Checked());
  EXPECT_FALSE(W<TButton>(kStatic, "Button159")->Enabled());
  TMemo* memo = W<TMemo>(kStatic, "Memo3");
  memo->SetText(std::string(600, 'a'));
  EXPECT_EQ(memo->Text().size(), 510u);
  EXPECT_EQ(Text(c), std::string(510, 'a'));
  std::string chinese;
  for (int k = 0; k < 510; ++k) chinese += "字";
  memo->SetText(chinese);
  EXPECT_EQ(plat::Utf8ToUtf16(memo->Text()).size(), 510u);
  EXPECT_EQ(Text(c).size(), 510u);  // 255 characters of two bytes
  EXPECT_EQ(plat::GbkToUtf8(Text(c)), chinese.substr(0, 255 * 3));
  memo->SetText("");
  EXPECT_EQ(Text(c).size(), 510u);  // an emptied memo stores nothing
  memo->SetText("一a");
  EXPECT_EQ(Text(c), plat::Utf8ToGbk("一a"));
  Reshow(c);
  EXPECT_EQ(memo->Text(), "一a");
}

TEST_F(TextDataSheetTest, StaticTextFileIsCopiedKeptAndDeletedWithItsLastUser) {
  const std::string src = editortest::TempRoot() + "/text_data_sheets/src/";
  ASSERT_TRUE(plat::CreateFolder(src + "other/"));
  ASSERT_TRUE(plat::WriteFile(src + "note.txt", std::string("first").data(), 5));
  ASSERT_TRUE(plat::WriteFile(src + "other/note.txt", std::string("second").data(), 6));
  const std::string copy = set_ + "Tarn_Files/note.txt";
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
  EXPECT_EQ(Text(a), "note.txt");
  EXPECT_EQ(GetField(Rec(a), 190, Width::I16), 1);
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
  W<TRadioButton>(kStatic, "RadioButton57")->SetChecked(true);
  EXPECT_TRUE(plat::FileExists(copy));
  EXPECT_EQ(GetField(Rec(a), 190, Width::I16), 0);
  EXPECT_EQ(Text(a), "typed");
  EXPECT_EQ(Edit(kStatic, "Edit619")->Text(), "");
  EXPECT_FALSE(W<TButton>(kStatic, "Button159")->Enabled());
  Reshow(b);
  W<TRadioButton>(kStatic, "RadioButton57")->SetChecked(true);
  EXPECT_FALSE(plat::FileExists(copy));
}

}  // namespace

// GBK input sheet: the text, input-process, pinyin and keyboard fields against their bytes, the
// four area pickers, the station rules of its Modbus group and the show of out-of-range values.
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

// Edits, combos and pickers are driven by widget name, and the record is checked after them. The
// page and area pickers are modal, so their answers are scripted before the click. The Modbus
// station follows the project protocol, which is set before the control is selected.
class GbkInputTest : public SheetTest {};

constexpr int kGbk = 0xFE99;

TEST_F(GbkInputTest, EditsStoreTheirFieldsWithBounds) {
  // An emptied edit behaves in one of four ways: addresses, the kind word and the character height
  // store 0 and stay blank; coordinates and spacing store 0 and show "0"; the colour keeps its
  // value; the name takes its default. The keyboard page has two refusals that look alike: "4" is
  // past the last page 3 and stores -1, while "-2" shows "-1" but leaves the field at 1.
  const std::vector<EditCase> cases = {
      {kGbk, "Edit222", 0x44, "", kSet, "", touch::varAddress, Width::U16, 0},
      {kGbk, "Edit222", 0, "abz", kSet, "ab", touch::varAddress, Width::U16, 0xAB},
      {kGbk, "Edit223", 0, "200", kSet, "127", touch::kindWord, Width::U16, 127},
      {kGbk, "Edit223", 9, "", kSet, "", touch::kindWord, Width::U16, 0},
      {kGbk, "Edit224", 0, "128", kSet, "127", gbk_input::font, Width::U8, 127},
      {kGbk, "Edit227", 0, "12", kSet, "12", gbk_input::entryFont, Width::U8, 12},
      {kGbk, "Edit225", 0, "300", kSet, "255", gbk_input::charWidth, Width::U8, 255},
      {kGbk, "Edit225", 0, "3", kSet, "3", gbk_input::charWidth, Width::U8, 3},  // below the hint's 4: stored
      {kGbk, "Edit228", 9, "", kSet, "", gbk_input::charHeight, Width::U8, 0},
      {kGbk, "Edit226", 0, "F800", kSet, "F800", gbk_input::color, Width::U16, 0xF800},
      {kGbk, "Edit226", 0x1234, "", kSet, "", gbk_input::color, Width::U16, 0x1234},  // an emptied colour stores nothing
      {kGbk, "Edit229", 0, "07E0", kSet, "07E0", gbk_input::pinyinColor, Width::U16, 0x07E0},
      {kGbk, "Edit232", 0, "900", kSet, "800", gbk_input::area + 4, Width::I16, 800},
      {kGbk, "Edit233", 5, "", kSet, "0", gbk_input::area + 6, Width::I16, 0},
      {kGbk, "Edit235", 0, "500", kSet, "480", gbk_input::pinyinPos + 2, Width::I16, 480},
      {kGbk, "Edit236", 0, "256", kSet, "255", gbk_input::spacing, Width::U8, 255},
      {kGbk, "Edit236", 6, "", kSet, "0", gbk_input::spacing, Width::U8, 0},
      {kGbk, "Edit237", 1, "3", kSet, "3", gbk_input::keyboardPage, Width::I16, 3},
      {kGbk, "Edit237", 1, "4", kSet, "-1", gbk_input::keyboardPage, Width::I16, -1},  // four pages: 4 is none of them
      {kGbk, "Edit237", 1, "-2", kSet, "-1", gbk_input::keyboardPage, Width::I16, 1},
      {kGbk, "Edit241", 0, "999", kSet, "480", gbk_input::keyboardArea + 6, Width::I16, 480},
      {kGbk, "Edit243", 0, "7", kSet, "7", gbk_input::keyboardShow + 2, Width::I16, 7},
      {kGbk, "Edit219", 0, "", kSet, "GBK录入", place::name, Width::U8, 'G'},
  };
  EXPECT_EQ(RunEdits(cases), 0);
  TMyImage* c = Select(kGbk);
  // The language changes after the control was shown, so the default name must be chosen when the
  // edit is emptied and not remembered from the show.
  MainForm->SetLanguageFlag(1);
  W<TEdit>(kGbk, "Edit219")->SetText("");
  EXPECT_EQ(Text(c, place::name), "GBKInput");
}

TEST_F(GbkInputTest, CombosChecksSwatchesAndTheHiddenFunction) {
  TMyImage* c = Select(kGbk, [](uint8_t* r) {
    SetField(r, gbk_input::color, Width::U16, 0xF800);
    SetField(r, gbk_input::pinyinColor, Width::U16, 0x001F);
    // The top byte 1 ticks the function box. The group around it is hidden on this sheet, yet its
    // widgets are still filled from the record.
    SetField(r, gbk_input::userFunction, Width::I32, 0x01000001);
  });
  EXPECT_EQ(ColorToRGB(W<TShape>(kGbk, "Shape12")->Brush().Color), RGBColor(248, 0, 0));
  // The five blue bits of 0x001F are 31, and 31 * 8 = 248, as with red in the other swatch.
  EXPECT_EQ(ColorToRGB(W<TShape>(kGbk, "Shape13")->Brush().Color), RGBColor(0, 0, 248));
  EXPECT_FALSE(W<TGroupBox>(kGbk, "GroupBox172")->Visible());
  EXPECT_TRUE(W<TCheckBox>(kGbk, "CheckBox135")->Checked());
  // Pairs each combo with the single byte that receives its row index, so a combo wired to a
  // neighbouring field fails under its own name.
  struct Combo {
    const char* name;
    int offset;
  } combos[] = {{"ComboBox40", gbk_input::entryMode}, {"ComboBox42", gbk_input::cursorColor}, {"ComboBox41", gbk_input::pinyinPlace}, {"ComboBox43", gbk_input::keyboardPosition}};
  for (const Combo& k : combos) {
    Choose(W<TComboBox>(kGbk, k.name), 1);
    EXPECT_EQ(Rec(c)[k.offset], 1) << k.name;
  }
  // The box is set both ways, so the result does not depend on how a new control starts.
  W<TCheckBox>(kGbk, "CheckBox30")->SetChecked(false);
  EXPECT_EQ(Rec(c)[gbk_input::reportState], 0);
  W<TCheckBox>(kGbk, "CheckBox30")->SetChecked(true);
  EXPECT_EQ(Rec(c)[gbk_input::reportState], 1);
  // The colour dialog: the swatch's RGB565 into the edit, which stores it.
  TModalScript script;
  // Returning true stands for OK in the dialog. Green has six bits in RGB565: 255 >> 2 = 63, and
  // 63 << 5 = 0x07E0.
  script.Color([](TColorDialog& d) {
    d.Color = RGBColor(0, 255, 0);
    return true;
  });
  // The handler is called directly with a left button press, so no real mouse input or hit test is
  // involved.
  W<TShape>(kGbk, "Shape13")->OnMouseDown(W<TShape>(kGbk, "Shape13"), mbLeft, {}, 1, 1);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Field(c, gbk_input::pinyinColor, Width::U16), 0x07E0);
  EXPECT_EQ(W<TGroupBox>(kGbk, "GroupBox53")->Caption(), "Modbos功能扩展");
}

TEST_F(GbkInputTest, AreaPickersStoreTheirPositions) {
  TMyImage* c = Select(kGbk);
  int modes[4] = {-1, -1, -1, -1};
  // Queues the steps in order, clicks the button, then checks that they were all used. The trace
  // puts the button's name into any failure, since the four calls share these lines.
  auto run = [](const char* button, std::vector<std::function<void(TForm&)>> steps) {
    SCOPED_TRACE(button);
    TModalScript script;
    for (auto& step : steps) script.Form(step);
    W<TButton>(kGbk, button)->Click();
    EXPECT_TRUE(script.Done());
  };
  // This button opens two dialogs in a row, the page picker and then the area picker on that page,
  // so it needs two steps.
  run("Button51", {PickPage(2), PickArea(1, 2, 30, 40)});  // "键盘设置": page, then its area
  run("Button49", {PickArea(3, 4, 50, 60, &modes[0])});  // "指定": input area
  run("Button50", {PickArea(20, 30, 0, 0, &modes[1])});  // pinyin position
  run("Button52", {PickArea(40, 50, 0, 0, &modes[2])});  // keyboard display position
  EXPECT_EQ(Field(c, gbk_input::keyboardPage, Width::I16), 2);
  EXPECT_EQ(Field(c, gbk_input::keyboardArea, Width::I16), 1);
  EXPECT_EQ(Field(c, gbk_input::keyboardArea + 6, Width::I16), 40);
  EXPECT_EQ(c->KeyboardPageName, "2.bmp");
  // Mode 3 selects a rectangle, so all four coordinates are stored. The two position buttons use
  // point mode 1 and take only the first pair.
  EXPECT_EQ(modes[0], 3);
  EXPECT_EQ(modes[1], 1);
  EXPECT_EQ(modes[2], 1);
  // Each x is followed by its y two bytes later. The values are read after all four pickers have
  // run, so a picker that wrote over another one's field would be noticed.
  const std::pair<int, int> stored[] = {{gbk_input::area, 3}, {gbk_input::area + 2, 4}, {gbk_input::area + 4, 50}, {gbk_input::area + 6, 60}, {gbk_input::pinyinPos, 20}, {gbk_input::pinyinPos + 2, 30}, {gbk_input::keyboardShow, 40}, {gbk_input::keyboardShow + 2, 50}};
  for (auto [offset, v] : stored) EXPECT_EQ(Field(c, offset, Width::I16), v) << offset;
  Reshow(c);
  EXPECT_FALSE(W<TImage>(kGbk, "Image15")->Picture()->Empty());
}

TEST_F(GbkInputTest, StationRulesAndShowOfOutOfRangeValues) {
  ProjectRootRecord->record.protocol = 1;
  TMyImage* c = Select(kGbk);
  // Find is used instead of W because the label is expected to be absent, and Find reports that
  // with a null pointer.
  EXPECT_EQ(Sheet(kGbk)->Find<TLabel>("Label331"), nullptr);
  W<TEdit>(kGbk, "Edit1")->SetText("300");
  EXPECT_EQ(W<TEdit>(kGbk, "Edit1")->Text(), "255");
  EXPECT_EQ(Field(c, touch::modbusStation, Width::U16), 255);
  // An emptied station shows "0" on this sheet, while the drag adjust sheet keeps the previous
  // number in the record.
  W<TEdit>(kGbk, "Edit1")->SetText("");
  EXPECT_EQ(W<TEdit>(kGbk, "Edit1")->Text(), "0");
  W<TCheckBox>(kGbk, "CheckBox239")->SetChecked(true);
  EXPECT_EQ(Rec(c)[touch::stationFromVar], 1);
  EXPECT_EQ(W<TEdit>(kGbk, "Edit1")->Text(), "0");
  // Read as hex once the box is ticked: 0x1AB is 427, above the decimal limit of 255.
  W<TEdit>(kGbk, "Edit1")->SetText("1ab");
  EXPECT_EQ(Field(c, touch::modbusStation, Width::U16), 0x1AB);
  Choose(W<TComboBox>(kGbk, "ComboBox72"), 3);
  EXPECT_TRUE(W<TEdit>(kGbk, "Edit579")->Visible());
  W<TEdit>(kGbk, "Edit579")->SetText("9");
  EXPECT_EQ(Field(c, touch::modbusLength, Width::I16), 9);
  // Row 0 stores function code 0x05, which writes a single coil and takes no length, so the length
  // is reset to 0 and its edit is hidden.
  Choose(W<TComboBox>(kGbk, "ComboBox72"), 0);
  EXPECT_FALSE(W<TEdit>(kGbk, "Edit579")->Visible());
  EXPECT_EQ(Field(c, touch::modbusLength, Width::I16), 0);
  EXPECT_EQ(Rec(c)[touch::modbusWriteCode], 0x05);
  // Several values break the rules that the edits enforce: font 255 is above 127, x 9000 lies
  // beyond the canvas, and page -9 is not even the usual -1. They must come through the show
  // unaltered.
  ExpectShowChangesNothingUnderEveryProtocol(kGbk, [](uint8_t* r) {
    SetField(r, touch::kindWord, Width::U16, 0xFFFF);
    r[gbk_input::font] = 255;
    r[gbk_input::pinyinPlace] = 5;
    r[gbk_input::keyboardPosition] = 2;
    SetField(r, gbk_input::area + 4, Width::I16, 9000);
    SetField(r, gbk_input::keyboardPage, Width::I16, -9);
    r[gbk_input::spacing] = 255;
    // This code makes the length edit visible, so the length of -1 set next has to pass through a
    // shown widget without being corrected.
    r[touch::modbusWriteCode] = 0x10;
    SetField(r, touch::modbusLength, Width::I16, -1);
    SetField(r, touch::bacnetTemplate, Width::I16, 77);
    SetField(r, gbk_input::userFunction, Width::I32, 0x0200FFFF);
  });
}

}  // namespace

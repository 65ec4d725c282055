// Pop-up menu sheet: the variable, the write mode with its bit digit, the menu page and area and
// the display position through the pickers, against their bytes; shows of out-of-range values.
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

#include "editor/project/MyImage.h"
#include "platform/vcl/Sim.h"

namespace {

using namespace touchtest;
using namespace layout;

class PopMenuTest : public SheetTest {};

constexpr int kPop = 0xFE01;

TEST_F(PopMenuTest, PopMenuEditsStoreTheirFields) {
  const std::vector<EditCase> cases = {
      {kPop, "Edit159", 0, "1g2f", kSet, "12f", touch::varAddress, Width::U16, 0x12F},
      {kPop, "Edit159", 0x55, "", kSet, "", touch::varAddress, Width::U16, 0},  // emptied stores 0
      // menu area and display position, held to the 800 x 480 canvas; emptied stores nothing
      {kPop, "Edit162", 0, "2000", kSet, "800", pop_menu::menuArea, Width::I16, 800},
      {kPop, "Edit163", 0, "2000", kSet, "480", pop_menu::menuArea + 2, Width::I16, 480},
      {kPop, "Edit164", 0, "12x3", kType, "123", pop_menu::menuArea + 4, Width::I16, 123},
      {kPop, "Edit165", 0, "999", kSet, "480", pop_menu::menuArea + 6, Width::I16, 480},
      {kPop, "Edit165", 44, "", kSet, "", pop_menu::menuArea + 6, Width::I16, 44},
      {kPop, "Edit166", 0, "900", kSet, "800", pop_menu::showX, Width::I16, 800},
      {kPop, "Edit167", 0, "77", kSet, "77", pop_menu::showY, Width::I16, 77},
      {kPop, "Edit161", 3, "", kSet, "", pop_menu::menuPage, Width::I16, 3},
      {kPop, "Edit582", 0, "300", kSet, "255", touch::voiceId, Width::U8, 255},
      {kPop, "Edit157", 0, "", kSet, "弹出菜单", place::name, Width::U8, 0xE5},
  };
  EXPECT_EQ(RunEdits(cases), 0);
  MainForm->SetLanguageFlag(1);
  TMyImage* c = Select(kPop);
  W<TEdit>(kPop, "Edit157")->SetText("");
  EXPECT_EQ(Text(c, place::name), "PopMenu");
}

TEST_F(PopMenuTest, BitControlStoresSixteenPlusTheDigitAndShowsItBack) {
  // The digit edit is shared by every pop-up menu and hidden in the whole-word modes: a control
  // in bit mode with digit 0 shown first, so the new control finds it as designed, not as a
  // control of an earlier test left it.
  Select(kPop, [](uint8_t* r) { SetField(r, touch::kindWord, Width::I16, 0x10); });
  TMyImage* c = Select(kPop);
  auto* bit = W<TEdit>(kPop, "Edit160");
  EXPECT_EQ(bit->Text(), "0");
  EXPECT_FALSE(bit->Visible());
  bit->SetText("3");
  W<TRadioButton>(kPop, "RadioButton4")->SetChecked(true);  // stores the digit at once
  EXPECT_EQ(Field(c, touch::kindWord, Width::I16), 0x13);
  EXPECT_TRUE(bit->Visible());
  EXPECT_TRUE(W<TLabel>(kPop, "Label219")->Visible());
  bit->SetText("g");  // cut
  EXPECT_EQ(bit->Text(), "");
  EXPECT_EQ(Field(c, touch::kindWord, Width::I16), 0x13);  // emptied stores nothing
  bit->SetText("f");
  EXPECT_EQ(Field(c, touch::kindWord, Width::I16), 0x1F);
  Reshow(c);
  EXPECT_TRUE(W<TRadioButton>(kPop, "RadioButton4")->Checked());
  EXPECT_EQ(bit->Text(), "F");
  W<TRadioButton>(kPop, "RadioButton2")->SetChecked(true);
  EXPECT_EQ(Field(c, touch::kindWord, Width::I16), 1);
  EXPECT_FALSE(bit->Visible());
  Reshow(c);
  EXPECT_TRUE(W<TRadioButton>(kPop, "RadioButton2")->Checked());  // "写入高字节"
  // A mode outside the bit range (an old file's 3) is shown as it is and kept.
  TMyImage* old = Select(kPop, [](uint8_t* r) { SetField(r, touch::kindWord, Width::I16, 3); });
  EXPECT_TRUE(W<TRadioButton>(kPop, "RadioButton4")->Checked());
  EXPECT_EQ(bit->Text(), "03");
  EXPECT_EQ(Field(old, touch::kindWord, Width::I16), 3);
}

TEST_F(PopMenuTest, MenuPickerStoresPageAndAreaAndPositionPickerThePoint) {
  TMyImage* c = Select(kPop);
  TModalScript script;
  int mode = -1, pointMode = -1;
  script.Form(PickPage(2)).Form(PickArea(10, 20, 110, 220, &mode));
  W<TButton>(kPop, "Button32")->Click();
  EXPECT_EQ(Field(c, pop_menu::menuPage, Width::I16), 2);
  EXPECT_EQ(c->KeyboardPageName, "2.bmp");
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(Field(c, pop_menu::menuArea, Width::I16), 10);
  EXPECT_EQ(Field(c, pop_menu::menuArea + 2, Width::I16), 20);
  EXPECT_EQ(Field(c, pop_menu::menuArea + 4, Width::I16), 110);
  EXPECT_EQ(Field(c, pop_menu::menuArea + 6, Width::I16), 220);
  // A page picked and the area picker closed: the page taken, the old area kept.
  script.Form(PickPage(1)).Form(Cancel());
  W<TButton>(kPop, "Button32")->Click();
  EXPECT_EQ(Field(c, pop_menu::menuPage, Width::I16), 1);
  EXPECT_EQ(Field(c, pop_menu::menuArea + 4, Width::I16), 110);
  // The page picker cancelled: the edit emptied, the record's page kept, no area picker.
  script.Form(PickPage(3, false));
  W<TButton>(kPop, "Button32")->Click();
  EXPECT_EQ(W<TEdit>(kPop, "Edit161")->Text(), "");
  EXPECT_EQ(Field(c, pop_menu::menuPage, Width::I16), 1);
  script.Form(PickArea(300, 200, 0, 0, &pointMode));
  W<TButton>(kPop, "Button33")->Click();
  EXPECT_EQ(pointMode, 1);
  EXPECT_EQ(Field(c, pop_menu::showX, Width::I16), 300);
  EXPECT_EQ(Field(c, pop_menu::showY, Width::I16), 200);
  EXPECT_TRUE(script.Done());
}

TEST_F(PopMenuTest, EffectAndProtocolGroups) {
  TMyImage* c = Select(kPop);
  W<TCheckBox>(kPop, "CheckBox14")->SetChecked(false);
  W<TCheckBox>(kPop, "CheckBox63")->SetChecked(true);
  W<TEdit>(kPop, "Edit158")->SetText("0");  // icon 0 of the library
  EXPECT_EQ(Field(c, touch::pressEffect, Width::I16), 0);
  EXPECT_EQ(Field(c, touch::effectFromLibrary, Width::I16), 1);
  W<TEdit>(kPop, "Edit158")->SetText("-1");
  EXPECT_EQ(Field(c, touch::effectFromLibrary, Width::I16), 0);

  ProjectRootRecord->record.protocol = 1;
  c = Select(kPop, [](uint8_t* r) { r[touch::useFlag] = 1; });
  EXPECT_TRUE(W<TCheckBox>(kPop, "CheckBox97")->Checked());
  EXPECT_EQ(W<TEdit>(kPop, "Edit278")->MaxLength(), 3);
  W<TEdit>(kPop, "Edit278")->SetText("256");
  EXPECT_EQ(Field(c, touch::modbusStation, Width::U16), 255);
  ProjectRootRecord->record.protocol = 2;
  Select(kPop, [](uint8_t* r) { r[touch::useFlag] = 1; });
  EXPECT_TRUE(W<TCheckBox>(kPop, "CheckBox146")->Checked());
  EXPECT_TRUE(W<TCheckBox>(kPop, "CheckBox97")->Checked());
  EXPECT_TRUE(W<TGroupBox>(kPop, "GroupBox74")->Visible());
  EXPECT_FALSE(W<TGroupBox>(kPop, "GroupBox48")->Visible());
}

// The function combo takes typed text: a text that is no row stores 0x5 and hides the length;
// the BACnet address and network put "0" into an emptied edit, which stores 0.
TEST_F(PopMenuTest, TypedFunctionTextAndEmptiedBacnetAddress) {
  ProjectRootRecord->record.protocol = 1;
  TMyImage* c = Select(kPop, [](uint8_t* r) {
    r[touch::modbusWriteCode] = 0x10;
    SetField(r, touch::modbusLength, Width::I16, 8);
  });
  auto* function = W<TComboBox>(kPop, "ComboBox67");
  EXPECT_EQ(function->ItemIndex(), 3);
  EXPECT_TRUE(W<TEdit>(kPop, "Edit574")->Visible());
  function->SetCaption("");
  function->SetFocus();
  vcl::SimType(function, "abc");
  EXPECT_EQ(function->Caption(), "abc");
  EXPECT_EQ(Rec(c)[touch::modbusWriteCode], 0x05);
  EXPECT_FALSE(W<TEdit>(kPop, "Edit574")->Visible());
  EXPECT_EQ(Field(c, touch::modbusLength, Width::I16), 0);
  Choose(function, 1);
  EXPECT_EQ(Rec(c)[touch::modbusWriteCode], 0x06);

  ProjectRootRecord->record.protocol = 2;
  c = Select(kPop, [](uint8_t* r) {
    SetField(r, touch::bacnetAddress, Width::I32, 12);
    SetField(r, touch::bacnetNetwork, Width::I32, 34);
  });
  for (auto [edit, offset] : {std::pair{"Edit458", touch::bacnetAddress}, std::pair{"Edit459", touch::bacnetNetwork}}) {
    SCOPED_TRACE(edit);
    W<TEdit>(kPop, edit)->SetText("");
    EXPECT_EQ(W<TEdit>(kPop, edit)->Text(), "0");
    EXPECT_EQ(Field(c, static_cast<int>(offset), Width::I32), 0);
  }
}

TEST_F(PopMenuTest, ShowOfOutOfRangeValuesChangesNothing) {
  for (int protocol : {0, 1, 2}) {
    SCOPED_TRACE(protocol);
    ProjectRootRecord->record.protocol = static_cast<uint32_t>(protocol);
    ExpectShowChangesNothing(kPop, [](uint8_t* r) {
      SetField(r, touch::kindWord, Width::I16, 0x25);    // beyond the bit modes
      SetField(r, pop_menu::menuPage, Width::I16, 40);      // no such page
      SetField(r, pop_menu::menuArea, Width::I16, 5000);    // beyond the canvas
      SetField(r, pop_menu::menuArea + 6, Width::I16, -3);
      SetField(r, pop_menu::showX, Width::I16, 9999);
      SetField(r, pop_menu::showY, Width::I16, 1000);
      SetField(r, touch::pressEffect, Width::I16, 12);
      r[touch::voiceFlag] = 1;
      r[touch::voiceId] = 255;
      SetField(r, touch::modbusStation, Width::U16, 700);
      r[touch::modbusWriteCode] = 0x10;
      SetField(r, touch::modbusLength, Width::I16, -2);
    });
  }
}

}  // namespace

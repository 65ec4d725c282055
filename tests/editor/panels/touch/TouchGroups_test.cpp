// The groups the touch sheets share, across several sheets: the name rule, the effect and switch
// boxes, the protocol groups by project protocol, and the effect index shown after a library effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/panels/display/SheetBinding.h"
#include "shared/project/Records.h"
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

// Type codes of the sheets that several tests use. Sheets needed in fewer places appear as plain
// numbers in the tables.
constexpr int kBase = 0xFE0F, kRetu = 0xFE05, kInc = 0xFE02, kInput = 0xFE00;

class TouchGroupsTest : public touchtest::SheetTest {};

// First the default name in both languages, then the longest name that fits and one that has to be
// cut.
TEST_F(TouchGroupsTest, EmptiedNameTakesTheDefaultAndLongNamesStayInTheirField) {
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
    // Set before the edit is emptied, since that is when the default is put in, and it depends on
    // the language.
    MainForm->SetLanguageFlag(c.language);
    TMyImage* control = Select(c.code);
    TEdit* e = W<TEdit>(c.code, c.edit);
    e->SetText("");
    EXPECT_EQ(e->Text(), c.name);
    // Compares up to the NUL, so the stored name has to be terminated as well as equal.
    EXPECT_STREQ(reinterpret_cast<const char*>(Rec(control) + place::name), c.name);
  }
  MainForm->SetLanguageFlag(0);
  std::string chinese;
  // A character takes 3 bytes. The field has 120 bytes, so a 40th character would fill it and
  // leave no room for the NUL, and 39 is the most that fits.
  for (int i = 0; i < 39; ++i) chinese += "汉";  // 117 bytes
  // Non-zero marks in the voice fields, so that a name written too far would be seen there.
  TMyImage* control = Select(kBase, [](uint8_t* r) { r[touch::voiceFlag] = 1; r[touch::voiceId] = 0x5A; });
  W<TEdit>(kBase, "Edit2")->SetText(chinese);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Rec(control) + place::name)), chinese);
  // A longer name is cut at a character boundary inside bytes 10..129; the voice id stays.
  W<TEdit>(kBase, "Edit2")->SetText(chinese + "汉汉");
  // The text was 41 characters, 123 bytes. Cutting at 119 bytes would split the 40th character, so
  // the name falls back to 39 whole ones.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Rec(control) + place::name)), chinese);
  EXPECT_EQ(Rec(control)[touch::voiceFlag], 1);
  EXPECT_EQ(Rec(control)[touch::voiceId], 0x5A);
}

// Runs the same steps on two sheets whose widgets have other names but write the same fields.
TEST_F(TouchGroupsTest, EffectAndSwitchBoxesClearTheirFields) {
  for (int code : {kBase, kRetu}) {
    SCOPED_TRACE(code);
    const std::string none = code == kBase ? "CheckBox1" : "CheckBox21";
    const std::string lib = code == kBase ? "CheckBox61" : "CheckBox66";
    const std::string index = code == kBase ? "Edit19" : "Edit194";
    const std::string noSwitch = code == kBase ? "CheckBox2" : "CheckBox22";
    TMyImage* c = Select(code, [](uint8_t* r) {
      // Starts from a real effect and a real target page, so that the change to -1 can be seen.
      SetField(r, touch::pressEffect, Width::I16, 3);
      SetField(r, touch::targetPage, Width::I16, 2);
    });
    W<TCheckBox>(code, none)->SetChecked(true);
    // -1 stands for no effect. The index edit is disabled while the box is ticked and comes back
    // when it is unticked.
    EXPECT_EQ(Field(c, touch::pressEffect, Width::I16), -1);
    EXPECT_EQ(Field(c, touch::effectFromLibrary, Width::I16), 0);
    EXPECT_FALSE(W<TEdit>(code, index)->Enabled());
    W<TCheckBox>(code, none)->SetChecked(false);
    EXPECT_TRUE(W<TEdit>(code, index)->Enabled());
    // A library icon as effect, then the library box unchecked: no effect at all.
    W<TCheckBox>(code, lib)->SetChecked(true);
    // The effect field holds a page number or a library icon number, and the flag next to it tells
    // which. Here it is icon 7 with the flag at 1.
    W<TEdit>(code, index)->SetText("7");
    EXPECT_EQ(Field(c, touch::pressEffect, Width::I16), 7);
    EXPECT_EQ(Field(c, touch::effectFromLibrary, Width::I16), 1);
    W<TCheckBox>(code, lib)->SetChecked(false);
    // The 7 must not stay behind, because with the flag at 0 it would be read as a page.
    EXPECT_EQ(Field(c, touch::pressEffect, Width::I16), -1);
    EXPECT_EQ(Field(c, touch::effectFromLibrary, Width::I16), 0);
    EXPECT_EQ(W<TEdit>(code, index)->Text(), "-1");
    W<TCheckBox>(code, noSwitch)->SetChecked(true);
    EXPECT_EQ(Field(c, touch::targetPage, Width::I16), -1);
  }
}

TEST_F(TouchGroupsTest, ProtocolGroupsFollowTheProjectProtocol) {
  // The two sheets have the same groups under different widget names; use and bUse are the boxes
  // for the two protocols.
  struct Sheet {
    int code;
    const char *panel, *modbus, *bacnet, *use, *bUse;
  } sheets[] = {{kRetu, "Panel4", "GroupBox51", "GroupBox72", "CheckBox88", "CheckBox143"},
                {kInc, "Panel6", "GroupBox49", "GroupBox73", "CheckBox102", "CheckBox144"}};
  for (const Sheet& sh : sheets) {
    // 3 selects neither group, just like 0, so both have to collapse the panel.
    for (int protocol : {0, 1, 2, 3}) {
      SCOPED_TRACE(std::to_string(sh.code) + " protocol " + std::to_string(protocol));
      ProjectRootRecord->record.protocol = static_cast<uint32_t>(protocol);
      // Fills the fields of both protocols, so that the visible group alone decides what is shown.
      TMyImage* c = Select(sh.code, [](uint8_t* r) {
        SetField(r, touch::bacnetAddress, Width::I32, 1200);
        SetField(r, touch::bacnetNetwork, Width::I32, 7);
        SetField(r, touch::modbusAddress, Width::U16, 500);
        r[touch::useFlag] = 1;
      });
      const std::vector<uint8_t> before = c->TouchRecord->bytes;
      auto* panel = W<TPanel>(sh.code, sh.panel);
      auto* modbus = W<TGroupBox>(sh.code, sh.modbus);
      auto* bacnet = W<TGroupBox>(sh.code, sh.bacnet);
      EXPECT_EQ(modbus->Visible(), protocol == 1);
      EXPECT_EQ(bacnet->Visible(), protocol == 2);
      // The panel ends at the bottom edge of the visible group and has height 0 without one, so no
      // gap is left on the sheet.
      const int height = protocol == 1 ? modbus->Top() + modbus->Height()
                         : protocol == 2 ? bacnet->Top() + bacnet->Height()
                                         : 0;
      EXPECT_EQ(panel->Height(), height);
      EXPECT_EQ(c->TouchRecord->bytes, before);
      if (protocol == 2) {
        EXPECT_EQ(W<TEdit>(sh.code, sh.code == kRetu ? "Edit455" : "Edit461")->Text(), "1200");
        EXPECT_EQ(W<TEdit>(sh.code, sh.code == kRetu ? "Edit456" : "Edit462")->Text(), "7");
        // This edit shows the same address field in decimal, while protocol 1 shows its 500 as the
        // four hex digits "01F4".
        EXPECT_EQ(W<TEdit>(sh.code, sh.code == kRetu ? "Edit281" : "Edit279")->Text(), "500");
        EXPECT_TRUE(W<TCheckBox>(sh.code, sh.bUse)->Checked());
        W<TCheckBox>(sh.code, sh.bUse)->SetChecked(false);
        // The boxes of both protocols write this one flag.
        EXPECT_EQ(Rec(c)[touch::useFlag], 0);
      }
      if (protocol == 1) {
        EXPECT_EQ(W<TEdit>(sh.code, sh.code == kRetu ? "Edit277" : "Edit267")->Text(), "01F4");
        W<TCheckBox>(sh.code, sh.use)->SetChecked(false);
        EXPECT_EQ(Rec(c)[touch::useFlag], 0);
      }
    }
  }
  ProjectRootRecord->record.protocol = 1;
  // Function 0x10 shows the length; another function hides it and clears the length.
  TMyImage* c = Select(kRetu, [](uint8_t* r) {
    // Loads a length and a station taken from a variable, to check first how they are shown and
    // then how they change.
    r[touch::modbusWriteCode] = 0x10;
    SetField(r, touch::modbusLength, Width::I16, 12);
    SetField(r, touch::modbusStation, Width::U16, 0x20);
    r[touch::stationFromVar] = 1;
  });
  EXPECT_TRUE(W<TEdit>(kRetu, "Edit561")->Visible());
  EXPECT_EQ(W<TEdit>(kRetu, "Edit561")->Text(), "12");
  // With the station coming from a variable it is shown as four hex digits: 0x20 reads "0020".
  EXPECT_EQ(W<TEdit>(kRetu, "Edit284")->Text(), "0020");
  EXPECT_TRUE(W<TLabel>(kRetu, "Label331")->Visible());
  auto* function = W<TComboBox>(kRetu, "ComboBox70");
  // Function codes map to rows: 0x10 is row 3, and row 1 chosen below stores 0x06.
  EXPECT_EQ(function->ItemIndex(), 3);
  function->SetItemIndex(1);
  // The handler is called by hand, as setting the row from code does not raise it.
  function->OnChange(function);
  EXPECT_EQ(Rec(c)[touch::modbusWriteCode], 0x06);
  EXPECT_EQ(Field(c, touch::modbusLength, Width::I16), 0);
  EXPECT_FALSE(W<TEdit>(kRetu, "Edit561")->Visible());
  W<TEdit>(kRetu, "Edit284")->SetText("1F");
  EXPECT_EQ(Field(c, touch::modbusStation, Width::U16), 0x1F);
  W<TCheckBox>(kRetu, "CheckBox53")->SetChecked(false);
  EXPECT_EQ(Rec(c)[touch::stationFromVar], 0);
  // Decimal once the box is unticked. "31" is stored as 31, the same number as the hex "1F"
  // before; read as hex it would be 49.
  W<TEdit>(kRetu, "Edit284")->SetText("31");
  EXPECT_EQ(Field(c, touch::modbusStation, Width::U16), 31);
  // The increment adjust station: decimal up to 255, emptied shows "0".
  TMyImage* inc = Select(kInc);
  W<TEdit>(kInc, "Edit280")->SetText("300");
  EXPECT_EQ(W<TEdit>(kInc, "Edit280")->Text(), "255");
  EXPECT_EQ(Field(inc, touch::modbusStation, Width::U16), 255);
  W<TEdit>(kInc, "Edit280")->SetText("");
  EXPECT_EQ(W<TEdit>(kInc, "Edit280")->Text(), "0");
  EXPECT_EQ(Field(inc, touch::modbusStation, Width::U16), 0);
  // Emptying the edit puts "0" in first, then 1 is added, the a is dropped and 2 is added, which
  // gives "012" and stores 12.
  Enter(W<TEdit>(kInc, "Edit280"), "1a2", kType);  // digits only while the station is a number
  EXPECT_EQ(W<TEdit>(kInc, "Edit280")->Text(), "012");
  EXPECT_EQ(Field(inc, touch::modbusStation, Width::U16), 12);
  W<TCheckBox>(kInc, "CheckBox86")->SetChecked(true);  // a variable address: hex, and "0" first
  EXPECT_EQ(Rec(inc)[touch::stationFromVar], 1);
  EXPECT_EQ(W<TEdit>(kInc, "Edit280")->Text(), "0");
  W<TEdit>(kInc, "Edit280")->SetText("1ab");
  // 0x1AB is 427, so the limit of 255 holds just for a station entered as a number.
  EXPECT_EQ(Field(inc, touch::modbusStation, Width::U16), 0x1AB);
  // The protocol is global state of the project and goes back to 0 for the tests that follow.
  ProjectRootRecord->record.protocol = 0;
}

TEST_F(TouchGroupsTest, PageEffectShownAfterALibraryEffectKeepsItsIndex) {
  // The library box is shown before the index: unticking it would put "-1" into the edit.
  struct Sheet {
    // index is the effect edit and lib the library box of the sheet.
    int code;
    const char *index, *lib;
  } sheets[] = {{kBase, "Edit19", "CheckBox61"}, {kRetu, "Edit194", "CheckBox66"}, {kInc, "Edit169", "CheckBox64"},
                {kInput, "Edit21", "CheckBox59"}, {0xFE18, "Edit535", "CheckBox207"}, {0xFE99, "Edit220", "CheckBox70"}, {0xFE08, "Edit320", "CheckBox76"}};
  for (const Sheet& sh : sheets) {
    SCOPED_TRACE(sh.code);
    // Leaves the sheet with the library box ticked and "5" in the index edit, the state that the
    // next control must not inherit.
    Select(sh.code, [](uint8_t* r) {
      SetField(r, touch::effectFromLibrary, Width::I16, 1);
      SetField(r, touch::pressEffect, Width::I16, 5);
    });
    TMyImage* page = Place(sh.code, 10, 10, 60, 40);
    SetField(page->TouchRecord->bytes.data(), touch::pressEffect, Width::I16, 3);
    const std::vector<uint8_t> before = page->TouchRecord->bytes;
    // Showing the page effect now has to untick the box that the first control left ticked.
    Reshow(page);
    EXPECT_FALSE(W<TCheckBox>(sh.code, sh.lib)->Checked());
    EXPECT_EQ(W<TEdit>(sh.code, sh.index)->Text(), "3");
    // The index text alone is not enough, since a "-1" put into the edit for a moment could have
    // been stored over the 3.
    EXPECT_EQ(page->TouchRecord->bytes, before);
  }
}

// A control whose write mode is a byte mode, shown after one in bit mode, shows the bit edit's
// design text: choosing "位控制" then never takes the other control's bit.
TEST_F(TouchGroupsTest, ByteModeShownAfterABitModeResetsTheHiddenBitEdit) {
  // bitShown is the bit edit's text for the first control, and design the text it must return to
  // for the second.
  struct Case {
    int code;
    const char *byteRadio, *bitRadio, *bit;
    const char *bitShown, *design;
    long storedByBitChoice;  // the mode after "位控制" is chosen on the second control
  };
  const Case cases[] = {
      {kRetu, "RadioButton9", "RadioButton12", "Edit198", "15", "10", 0},  // the choice stores nothing
      {kInc, "RadioButton5", "RadioButton8", "Edit171", "15", "0", 0},     // any text, read at once
      {0xFE01, "RadioButton1", "RadioButton4", "Edit160", "5", "0", 0x10},  // one digit, 0x10 + digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bit);
    // 0x15 is a bit mode on all three sheets. Two of them show it as "15", and the third shows
    // just its last digit, "5".
    Select(c.code, [](uint8_t* r) { SetField(r, touch::kindWord, Width::U16, 0x15); });
    ASSERT_TRUE(W<TRadioButton>(c.code, c.bitRadio)->Checked());
    // Has to hold before the second control is shown, otherwise there would be no leftover text to
    // reset.
    ASSERT_EQ(W<TEdit>(c.code, c.bit)->Text(), c.bitShown);
    // A new control with mode 0, which is a byte mode, so the bit edit is hidden but must be reset
    // all the same.
    TMyImage* second = Select(c.code);
    EXPECT_TRUE(W<TRadioButton>(c.code, c.byteRadio)->Checked());
    EXPECT_FALSE(W<TEdit>(c.code, c.bit)->Visible());
    EXPECT_EQ(W<TEdit>(c.code, c.bit)->Text(), c.design);
    EXPECT_EQ(Field(second, touch::kindWord, Width::U16), 0);
    W<TRadioButton>(c.code, c.bitRadio)->SetChecked(true);
    EXPECT_TRUE(W<TEdit>(c.code, c.bit)->Visible());
    // The bit choice may read the edit at once. On the third sheet the "0" gives 0x10 + 0 = 0x10,
    // where the leftover "5" would have stored 0x15, the first control's mode.
    EXPECT_EQ(Field(second, touch::kindWord, Width::U16), c.storedByBitChoice);
  }
}

// Captions that differ from sheet to sheet in the shared groups.
TEST_F(TouchGroupsTest, SharedGroupCaptionsAsEachSheetSpellsThem) {
  struct Case {
    int code;
    const char *label, *caption;
  };
  // The spelling has to match to the byte: 0xFE02 ends its caption with the full-width colon,
  // while 0xFE03 has the ASCII one after the same word.
  const Case cases[] = {
      {0xFE99, "Edit369Label", "类型:"},  {0xFE99, "Edit370Label", "ID:"},
      {0xFE01, "Edit360Label", "对象类型:"}, {0xFE03, "Edit276Label", "地址:"},
      {0xFE02, "Edit267Label", "地址："},   {0xA501, "Edit525Label", "站号:"},
      {0xA501, "Edit526Label", "时间"},    {0xA505, "Edit593Label", "站号:"},
      {0xA505, "Edit594Label", "时间"},
  };
  for (const Case& c : cases) {
    const TLabel* l = W<TLabel>(c.code, c.label);
    // A label that is not found compares as an empty caption, so the case fails and the loop goes
    // on.
    EXPECT_EQ(l ? l->Caption() : std::string(), c.caption) << c.label;
  }
}

// "数据自动上传" of the special records is ticked only by a stored 1, after a control that had it.
TEST_F(TouchGroupsTest, SpecialUploadBoxTickedOnlyByOne) {
  for (auto [code, box] : {std::pair{0xA501, "CheckBox204"}, std::pair{0xA505, "CheckBox219"}}) {
    SCOPED_TRACE(box);
    // The order matters: 2 directly after 1 shows that a tick is taken away, and the last 1 after
    // 0 that it comes back.
    for (int stored : {1, 2, 0, 1}) {
      TMyImage* c = Select(code, [stored](uint8_t* r) { SetField(r, touch::autoUpload, Width::U16, stored); });
      EXPECT_EQ(W<TCheckBox>(code, box)->Checked(), stored == 1) << stored;
      // The show must not tidy the value, so a stored 2 stays 2 although the box is unticked.
      EXPECT_EQ(Field(c, touch::autoUpload, Width::U16), stored);
    }
  }
}

}  // namespace

// Bit icon sheet and the bit selection dialog: edits against the record bytes, a new control's
// fields, the mask through the scripted dialog, the disable boxes and the Modbus spare word.
#include "tests/editor/panels/display/IconSheetFixture.h"

#include "editor/panels/display/BitSelectPanel.h"

namespace {

using namespace iconsheets;
using namespace layout;

// Checks the bit icon sheet, whose record holds a 16-bit mask, a mode and icon numbers for the two
// bit states. Widget changes go through the sheet's handlers into the record, and the tests read
// the bytes back; showing a record must fill the widgets without writing. The mask is edited in a
// separate modal dialog, scripted before the button is clicked, and reaches the record only when
// that dialog is confirmed.
constexpr int kBit = 0x5A06;

class BitIconSheetTest : public IconSheetTest {};

TEST_F(BitIconSheetTest, EditsStoreTheirFields) {
  // Addresses are read as hexadecimal and the other numbers as decimal: typing "1g2" stores 0x12,
  // typing "1x6" stores 16. Emptied edits leave the preset in the record.
  RunEdits(kBit, {
      {"Edit142", 0, "1g2", kType, "12", U16(display::varAddress), 0x12},
      {"Edit142", 0, "ffff", kSet, "ffff", U16(display::varAddress), 0xFFFF},
      {"Edit569", 0x1234, "", kSet, "", U16(display::descriptionPointer), 0x1234},
      {"Edit569", 0, "0A20", kSet, "0A20", U16(display::descriptionPointer), 0x0A20},
      {"Edit144", 0, "1x6", kType, "16", I16(bit_icon::moveInterval), 16},
      {"Edit144", 33, "", kSet, "", I16(bit_icon::moveInterval), 33},  // emptied: stays empty, kept
      {"Edit144", 0, "9999", kSet, "9999", I16(bit_icon::moveInterval), 9999},
      {"Edit145", 0, "7", kSet, "7", I16(bit_icon::icon0Start), 7},
      {"Edit148", 5, "", kSet, "", I16(bit_icon::icon1End), 5},
  });
  TMyImage* c = Select(kBit);
  Pick(W<TComboBox>(kBit, "ComboBox27"), 7);
  Pick(W<TComboBox>(kBit, "ComboBox28"), 3);
  // A new control has this combo at the 0x01 row, so row 0 is a real change.
  Pick(W<TComboBox>(kBit, "ComboBox30"), 0);
  EXPECT_EQ(Rec(c)[bit_icon::mode], 7);
  EXPECT_EQ(Rec(c)[bit_icon::moveMode], 3);
  EXPECT_EQ(Rec(c)[bit_icon::opaque], 0);
}

TEST_F(BitIconSheetTest, NewControlAndOutOfRangeRecordsShowWithoutStoring) {
  TMyImage* c = Select(kBit);
  EXPECT_EQ(Get(c, U16(bit_icon::bitMask)), 0);
  EXPECT_EQ(Rec(c)[bit_icon::mode], 0);
  EXPECT_EQ(Rec(c)[bit_icon::moveMode], 0);
  EXPECT_EQ(Get(c, I16(bit_icon::moveInterval)), 0);
  for (const char* e : {"Edit145", "Edit146", "Edit147", "Edit148"}) EXPECT_EQ(W<TEdit>(kBit, e)->Text(), "0");
  EXPECT_EQ(W<TComboBox>(kBit, "ComboBox30")->Text(), "0x01 = 不透明");
  W<TEdit>(kBit, "Edit140")->SetText("");
  EXPECT_STREQ(reinterpret_cast<const char*>(Rec(c) + place::name), "位变量图标显示");

  // Modes beyond the lists, disabled icons, a full mask: shown, and nothing written back.
  TMyImage* odd = Select(kBit, [](uint8_t* r) {
    r[bit_icon::mode] = 9;
    r[bit_icon::moveMode] = 200;
    r[bit_icon::opaque] = 2;
    SetField(r, I16(bit_icon::icon0Start), -1);
    SetField(r, I16(bit_icon::icon1End), 0x7FFF);
    SetField(r, U16(bit_icon::bitMask), 0xFFFF);
  });
  // A copy by value, because the record's own vector is what Reshow might change.
  const std::vector<uint8_t> before = odd->DisplayRecord->bytes;
  Reshow(odd);
  EXPECT_EQ(odd->DisplayRecord->bytes, before);
  // A mode without a row leaves the combo unselected. That -1 must not find its way back into the
  // byte, which holds 9.
  EXPECT_EQ(W<TComboBox>(kBit, "ComboBox27")->ItemIndex(), -1);
  EXPECT_EQ(W<TComboBox>(kBit, "ComboBox28")->ItemIndex(), -1);
  EXPECT_EQ(W<TEdit>(kBit, "Edit145")->Text(), "-1");
  // 0x7FFF is the largest value of a signed 16-bit field; 1 more would show as negative.
  EXPECT_EQ(W<TEdit>(kBit, "Edit148")->Text(), "32767");
  (void)c;
}

TEST_F(BitIconSheetTest, MaskIsChosenInTheBitDialog) {
  // Only the first and the last bit are set, so boxes filled in reverse order would still match;
  // the changes below tell the two ends apart from their neighbours.
  TMyImage* c = Select(kBit, [](uint8_t* r) { SetField(r, U16(bit_icon::bitMask), 0x8001); });
  TButton* set = W<TButton>(kBit, "Button25");
  TModalScript script;
  std::vector<bool> ticked;
  // The lambda runs during the click, so `ticked` is captured by reference to be read afterwards.
  script.Form([&](TForm& f) {
    auto& d = dynamic_cast<Tbitselectpanel&>(f);
    for (TCheckBox* box : d.CheckBox) ticked.push_back(box->Checked());
    EXPECT_EQ(d.Label17->Caption(), "每个寄存器共有16个位，选择需要使用的位");
    EXPECT_EQ(d.CheckBox[15]->Caption(), "F");
    // Clearing bits 0 and 15 empties the mask 0x8001; setting bits 1 and 2 then gives 2 + 4 =
    // 0x0006.
    d.CheckBox[0]->SetChecked(false);
    d.CheckBox[15]->SetChecked(false);
    d.CheckBox[1]->SetChecked(true);
    d.CheckBox[2]->SetChecked(true);
    d.Button1->Click();
  });
  set->Click();
  // The loop below indexes sixteen entries, so the count is asserted first.
  ASSERT_EQ(ticked.size(), 16u);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(ticked[i], i == 0 || i == 15) << i;
  EXPECT_EQ(Get(c, U16(bit_icon::bitMask)), 0x0006);

  // "取消" and the close box store nothing, whatever was ticked.
  script.Form([](TForm& f) {
    auto& d = dynamic_cast<Tbitselectpanel&>(f);
    for (TCheckBox* box : d.CheckBox) box->SetChecked(true);
    d.Button2->Click();
  });
  set->Click();
  script.Form([](TForm& f) {
    dynamic_cast<Tbitselectpanel&>(f).CheckBox[9]->SetChecked(true);
    f.CloseByUser();
  });
  set->Click();
  EXPECT_EQ(Get(c, U16(bit_icon::bitMask)), 0x0006);
  // Closing by either way leaves Accepted false.
  EXPECT_FALSE(bitselectpanel->Accepted);
  EXPECT_TRUE(script.Done()) << (script.Errors().empty() ? "" : script.Errors()[0]);

  // The English texts; the fixed label beside the button does not follow the mask.
  MainForm->SetLanguageFlag(1);
  script.Form([](TForm& f) {
    auto& d = dynamic_cast<Tbitselectpanel&>(f);
    EXPECT_EQ(d.Label17->Caption(), "Each register has 16 bits, and the bits to be used are selected");
    EXPECT_EQ(d.Button1->Caption(), "Determine");
    EXPECT_EQ(d.Button2->Caption(), "cancel");
    // Confirmed without touching a box. The cancelled showings had ticked other boxes, so 0x0006
    // comes out only if the boxes are filled from the record at each opening.
    d.Button1->Click();
  });
  set->Click();
  EXPECT_EQ(Get(c, U16(bit_icon::bitMask)), 0x0006);
  EXPECT_EQ(W<TLabel>(kBit, "Label_BitRow")->Caption(), "1111111111111111");
  // The arguments are the mask, the wanted state and the bit number: setting bit 15 in 0x0001
  // gives 0x8001, and clearing bit 0 of that gives 0x8000.
  EXPECT_EQ(Tbitselectpanel::SetBitFunc(0x0001, true, 15), 0x8001);
  EXPECT_EQ(Tbitselectpanel::SetBitFunc(0x8001, false, 0), 0x8000);
}

TEST_F(BitIconSheetTest, DisableBoxesAndPreviewsActOnTheirOwnIcon) {
  TMyImage* c = Select(kBit);
  // A library is chosen first, so that a missing preview below is due to the disabled icon alone.
  Pick(W<TComboBox>(kBit, "ComboBox29"), 0);
  W<TCheckBox>(kBit, "CheckBox123")->SetChecked(true);
  EXPECT_EQ(Get(c, I16(bit_icon::icon0Start)), -1);
  EXPECT_EQ(W<TEdit>(kBit, "Edit145")->Text(), "-1");
  EXPECT_FALSE(W<TButton>(kBit, "Button26")->Enabled());
  EXPECT_FALSE(W<TCheckBox>(kBit, "CheckBox108")->Enabled());
  // The widgets of the next icon must stay usable: each disable box acts on its own button and
  // preview box.
  EXPECT_TRUE(W<TButton>(kBit, "Button27")->Enabled());
  EXPECT_TRUE(W<TCheckBox>(kBit, "CheckBox109")->Enabled());

  // A disabled icon is not previewed; a real one is, and the next preview takes over.
  W<TCheckBox>(kBit, "CheckBox108")->SetEnabled(true);
  W<TCheckBox>(kBit, "CheckBox108")->SetChecked(true);
  EXPECT_EQ(c->PreviewMode, 0);
  W<TCheckBox>(kBit, "CheckBox110")->SetChecked(true);
  // PreviewMode holds the number of the icon previewed, with 0 for none, so only one of the four
  // can be active.
  EXPECT_EQ(c->PreviewMode, 3);
  W<TCheckBox>(kBit, "CheckBox111")->SetChecked(true);
  EXPECT_EQ(c->PreviewMode, 4);
  EXPECT_FALSE(W<TCheckBox>(kBit, "CheckBox110")->Checked());
  // The disable box is not part of the record and comes back unticked, whereas the preview box is
  // restored from the control's PreviewMode.
  Reshow(c);
  EXPECT_FALSE(W<TCheckBox>(kBit, "CheckBox123")->Checked());
  EXPECT_TRUE(W<TCheckBox>(kBit, "CheckBox111")->Checked());
  EXPECT_EQ(c->PreviewMode, 4);

  // Picked through the browser.
  TModalScript script;
  PickThumbnail(script, 2);
  W<TButton>(kBit, "Button29")->Click();
  EXPECT_EQ(Get(c, I16(bit_icon::icon1End)), 2);
  EXPECT_TRUE(script.Done());
}

TEST_F(BitIconSheetTest, ModbusAutoRefreshDisablesTheSpareWord) {
  // Set before Select, because the sheet chooses its protocol group when it is shown. TearDown
  // puts the protocol back to 0.
  ProjectRootRecord->record.protocol = 1;
  TMyImage* c = Select(kBit);
  W<TCheckBox>(kBit, "CheckBox48")->SetChecked(true);
  EXPECT_EQ(Rec(c)[display::autoRefresh], 1);
  // With auto refresh on, the spare word is not for the user to edit; unticking gives it back.
  EXPECT_FALSE(W<TEdit>(kBit, "Edit272")->Enabled());
  W<TCheckBox>(kBit, "CheckBox48")->SetChecked(false);
  EXPECT_TRUE(W<TEdit>(kBit, "Edit272")->Enabled());
  EXPECT_TRUE(W<TGroupBox>(kBit, "GroupBox46")->Visible());
  EXPECT_EQ(W<TLabel>(kBit, "Edit274Label")->Caption(), "从机号：");
}

}  // namespace

// Key value return sheet: its edits against the bytes they leave, the show, the write mode, the
// function row and flags, the page pickers, and an effect page without its picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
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

// Checks the key value return sheet, whose kindWord field holds either a whole-word write mode or
// a bit number. Values are entered through widgets or written straight into the record, then read
// back on the other side. The widgets outlive a single test, so texts and combo rows left behind
// can affect a later one; tests therefore bring shared widgets to a known state first or clean up
// after themselves. Page pickers are answered by a script queued before the clicks.
constexpr int kRetu = 0xFE05;

class ButtonRetuSheetTest : public touchtest::SheetTest {};

TEST_F(ButtonRetuSheetTest, EditsStoreTheirFieldWithFiltersAndBounds) {
  // The bit edit reads hexadecimal: "25" is 37, above the limit 0x1F (31), so the text becomes
  // "1f". Emptying it makes text and record differ on purpose, with "10" shown and 0 stored. The
  // long press seconds are the exception in this table, since an empty text there raises an error
  // and keeps the 9.
  std::vector<EditCase> cases = {
      {kRetu, "Edit196", 0, "ab", kSet, "ab", button_return::keyValue, Width::U16, 0xAB},
      {kRetu, "Edit197", 0, "1g2", kType, "12", touch::varAddress, Width::U16, 0x12},
      {kRetu, "Edit197", 0x99, "", kSet, "", touch::varAddress, Width::U16, 0},
      {kRetu, "Edit581", 0, "254", kSet, "254", touch::voiceId, Width::U8, 254},
      // write-mode bit: at most 0x1F; emptied puts "10" back and leaves the whole-word mode
      {kRetu, "Edit198", 0, "13", kSet, "13", touch::kindWord, Width::U16, 0x13},
      {kRetu, "Edit198", 0, "25", kSet, "1f", touch::kindWord, Width::U16, 0x1F},
      {kRetu, "Edit198", 0x12, "", kSet, "10", touch::kindWord, Width::U16, 0},
      {kRetu, "Edit198", 0, "1z", kSet, "1", touch::kindWord, Width::U16, 1},
      // long press seconds, a signed 16-bit field
      {kRetu, "Edit613", 0, "42", kSet, "42", button_return::longPressSeconds, Width::I16, 42},
      {kRetu, "Edit613", 9, "", kSet, "", button_return::longPressSeconds, Width::I16, 9},  // reported, kept
  };
  WithFlagSet(cases, touch::voiceId);  // the voice id, with "语音设置ID" ticked
  // The bit edit is shared by every key value return and hidden in the whole-word modes: a
  // control in bit mode with bit 0 shown first puts its design text "10" there, so the cases
  // never start from a text an earlier test left (a "13" would make the first entry no change).
  Select(kRetu, [](uint8_t* r) { SetField(r, touch::kindWord, Width::U16, 0x10); });
  // An ASSERT, because with any other starting text the bit rows below could fail without a fault
  // in the edit.
  ASSERT_EQ(W<TEdit>(kRetu, "Edit198")->Text(), "10");
  EXPECT_EQ(RunEdits(cases), 1);  // the emptied long press seconds were reported
}

TEST_F(ButtonRetuSheetTest, ShowFillsWidgetsAndLeavesTheRecordUnchanged) {
  // The values are picked so that a widget's default cannot pass for a loaded one: auto upload is
  // off, the flags are on, and the seconds are negative to prove that the field is read as signed.
  TMyImage* retu = Select(kRetu, [](uint8_t* r) {
    SetField(r, touch::autoUpload, Width::U16, 0);
    SetField(r, touch::varAddress, Width::U16, 0x1234);
    SetField(r, touch::kindWord, Width::U16, 0x13);
    SetField(r, button_return::keyIsAddress, Width::U16, 1);
    SetField(r, button_return::returnToPrevious, Width::U16, 1);
    SetField(r, button_return::longPress, Width::U16, 1);
    SetField(r, button_return::longPressSeconds, Width::I16, -5);
    SetField(r, touch::targetPage, Width::I16, 1);
    r[touch::voiceFlag] = 0;
    r[touch::voiceId] = 9;
  });
  const std::vector<uint8_t> retuBytes = retu->TouchRecord->bytes;
  Reshow(retu);
  EXPECT_EQ(retu->TouchRecord->bytes, retuBytes);
  EXPECT_FALSE(W<TCheckBox>(kRetu, "CheckBox20")->Checked());
  EXPECT_EQ(W<TEdit>(kRetu, "Edit197")->Text(), "1234");
  // 0x13 is none of the whole-word modes 0, 1 and 2, so the show selects the bit mode and puts the
  // number into the bit edit.
  EXPECT_TRUE(W<TRadioButton>(kRetu, "RadioButton12")->Checked());
  EXPECT_EQ(W<TEdit>(kRetu, "Edit198")->Text(), "13");
  EXPECT_TRUE(W<TCheckBox>(kRetu, "CheckBox90")->Checked());
  EXPECT_TRUE(W<TCheckBox>(kRetu, "CheckBox221")->Checked());
  EXPECT_TRUE(W<TCheckBox>(kRetu, "CheckBox188")->Checked());
  EXPECT_EQ(W<TEdit>(kRetu, "Edit613")->Text(), "-5");
  EXPECT_EQ(W<TEdit>(kRetu, "Edit195")->Text(), "1");
  EXPECT_FALSE(W<TCheckBox>(kRetu, "CheckBox233")->Checked());
  // With the voice flag off, the edit is disabled and shows "0" although the record holds 9. The
  // byte comparison above proves that this 0 is display only.
  EXPECT_FALSE(W<TEdit>(kRetu, "Edit581")->Enabled());
  EXPECT_EQ(W<TEdit>(kRetu, "Edit581")->Text(), "0");
}

TEST_F(ButtonRetuSheetTest, WriteModeFunctionRowAndFlags) {
  // Starting in bit mode with 0x15 makes the first radio click a real change that has to hide the
  // bit edit.
  TMyImage* retu = Select(kRetu, [](uint8_t* r) { SetField(r, touch::kindWord, Width::U16, 0x15); });
  struct Radio {
    const char* name;
    long mode;
    bool bitShown;
  } radios[] = {{"RadioButton10", 1, false}, {"RadioButton11", 2, false}, {"RadioButton9", 0, false}};
  // Mode 0 comes last on purpose: it leaves kindWord at 0, the value the bit-mode check after the
  // loop expects to find untouched.
  for (const Radio& r : radios) {
    SCOPED_TRACE(r.name);
    W<TRadioButton>(kRetu, r.name)->SetChecked(true);
    EXPECT_EQ(Field(retu, touch::kindWord, Width::U16), r.mode);
    EXPECT_EQ(W<TEdit>(kRetu, "Edit198")->Visible(), r.bitShown);
  }
  W<TRadioButton>(kRetu, "RadioButton12")->SetChecked(true);
  EXPECT_TRUE(W<TEdit>(kRetu, "Edit198")->Visible());
  EXPECT_EQ(Field(retu, touch::kindWord, Width::U16), 0);  // stored only when the bit changes
  // Entering a bit is what finally stores the mode, here 7.
  W<TEdit>(kRetu, "Edit198")->SetText("7");
  EXPECT_EQ(Field(retu, touch::kindWord, Width::U16), 7);

  // 16-bit function row: the row itself while "使用" is checked, 0 otherwise.
  auto* combo = W<TComboBox>(kRetu, "ComboBox84");
  auto* use = W<TCheckBox>(kRetu, "CheckBox127");
  // The rows are added by the test so that index 2 exists; they are removed again at the end
  // because the combo stays on the shared sheet.
  for (const char* f : {"f0", "f1", "f2"}) combo->Items()->Add(f);
  use->SetChecked(true);
  combo->SetItemIndex(2);
  // Setting the index in code does not raise the change event, so the handler is called by hand,
  // as a user's choice would do.
  combo->OnChange(combo);
  EXPECT_EQ(Field(retu, button_return::userFunction16, Width::U16), 2);
  // With the box cleared, the same row 2 must store 0, so the combo's handler has to look at the
  // box as well as at its own index.
  use->SetChecked(false);
  combo->SetItemIndex(2);
  combo->OnChange(combo);
  EXPECT_EQ(Field(retu, button_return::userFunction16, Width::U16), 0);
  // The value goes straight into the record, past the widgets, so the checks after Reshow test
  // loading alone: a nonzero row has to tick the box and select itself.
  SetField(retu->TouchRecord->bytes.data(), button_return::userFunction16, Width::U16, 2);
  Reshow(retu);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_TRUE(use->Checked());
  // Clearing the box undoes both sides at once, with the field back to 0 and no row selected (-1).
  use->SetChecked(false);
  EXPECT_EQ(Field(retu, button_return::userFunction16, Width::U16), 0);
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->Items()->Clear();

  W<TCheckBox>(kRetu, "CheckBox20")->SetChecked(false);
  EXPECT_EQ(Field(retu, touch::autoUpload, Width::U16), 0);
  W<TCheckBox>(kRetu, "CheckBox222")->SetChecked(true);
  EXPECT_EQ(Field(retu, button_return::floating, Width::U16), 1);
}

TEST_F(ButtonRetuSheetTest, PagePickersStoreThePageAndItsName) {
  TMyImage* c = Select(kRetu);
  auto pick = [](int page, bool ok) {
    return [page, ok](TForm& f) {
      // The cast to a reference throws if a different form opens, so a wrong dialog cannot be
      // answered by mistake. A cancelled pick still sets the page, which lets the test prove that
      // the page is ignored then.
      auto& picker = dynamic_cast<TImageSelect&>(f);
      picker.Selected = ok ? 1 : 0;
      picker.PageIndex = page;
      f.SetModalResult(ok ? mrOk : mrCancel);
    };
  };
  TModalScript script;
  // The answers are used in click order: effect page 2, switch page 1, then a cancelled 3. The
  // target page must therefore still be 1 at the end.
  script.Form(pick(2, true)).Form(pick(1, true)).Form(pick(3, false));
  W<TButton>(kRetu, "Button39")->Click();  // effect
  W<TButton>(kRetu, "Button40")->Click();  // switch
  W<TButton>(kRetu, "Button40")->Click();  // cancelled
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Field(c, touch::pressEffect, Width::I16), 2);
  EXPECT_EQ(c->EffectPageName, "2.bmp");
  EXPECT_FALSE(W<TImage>(kRetu, "Image8")->Picture()->Empty());
  EXPECT_EQ(Field(c, touch::targetPage, Width::I16), 1);
  EXPECT_EQ(c->TargetPageName, "1.bmp");
  EXPECT_FALSE(W<TImage>(kRetu, "Image9")->Picture()->Empty());
}

TEST_F(ButtonRetuSheetTest, EffectPageWithoutItsPictureStillShowsTheRest) {
  const std::string picture = MainForm->GetPagePicturePath(3);
  // The file has to be gone before the control is shown; std::remove returns 0 on success, and
  // without it the missing-picture path would not be tested.
  ASSERT_EQ(std::remove(picture.c_str()), 0);
  TMyImage* c = Select(kRetu, [](uint8_t* r) {
    SetField(r, touch::pressEffect, Width::I16, 3);
    SetField(r, touch::targetPage, Width::I16, 1);
    SetField(r, button_return::keyValue, Width::U16, 0x4142);
    SetField(r, touch::varAddress, Width::U16, 0x0200);
    SetField(r, touch::kindWord, Width::U16, 2);
    SetField(r, button_return::longPress, Width::U16, 1);
    SetField(r, button_return::longPressSeconds, Width::I16, 30);
  });
  const std::vector<uint8_t> before = c->TouchRecord->bytes;
  Reshow(c);
  EXPECT_EQ(c->TouchRecord->bytes, before);
  EXPECT_EQ(W<TEdit>(kRetu, "Edit194")->Text(), "3");
  // The page number is still shown as 3 while its preview stays empty. The fields checked after
  // this prove that a failed load does not cut the show short.
  EXPECT_TRUE(W<TImage>(kRetu, "Image8")->Picture()->Empty());
  EXPECT_FALSE(W<TImage>(kRetu, "Image9")->Picture()->Empty());  // the switch page has its picture
  EXPECT_EQ(W<TEdit>(kRetu, "Edit196")->Text(), "4142");
  EXPECT_EQ(W<TEdit>(kRetu, "Edit197")->Text(), "0200");
  EXPECT_TRUE(W<TRadioButton>(kRetu, "RadioButton11")->Checked());
  EXPECT_TRUE(W<TCheckBox>(kRetu, "CheckBox188")->Checked());
  EXPECT_EQ(W<TEdit>(kRetu, "Edit613")->Text(), "30");
}

TEST_F(ButtonRetuSheetTest, ShowOfOutOfRangeValuesChangesNothing) {
  // Bit 0x40 is above the edit's limit 0x1F, and flags such as 2, 3 and 5 are neither 0 nor 1.
  // Clamping or writing back a box during the show would change these bytes.
  ExpectShowChangesNothingUnderEveryProtocol(kRetu, [](uint8_t* r) {
  SetField(r, touch::kindWord, Width::U16, 0x40);
  r[touch::modbusWriteCode] = 0x77;
  r[touch::useFlag] = 2;
  r[touch::stationFromVar] = 3;
  SetField(r, touch::modbusStation, Width::U16, 0xFFFF);
  SetField(r, touch::bacnetTemplate, Width::I16, 500);
  SetField(r, touch::bacnetObjectType, Width::I16, 9);
  SetField(r, button_return::returnToPrevious, Width::U16, 5);
  SetField(r, button_return::longPressSeconds, Width::I16, -300);
  });
}

TEST_F(ButtonRetuSheetTest, KeyValueGroupHoldsTheEditItsPickerAndTheRelativeBox) {
  TMyImage* c = Select(kRetu);
  auto* group = W<TGroupBox>(kRetu, "GroupBox40");
  EXPECT_EQ(group->Caption(), "键值(0x)");
  for (const char* name : {"Edit196", "Button41", "CheckBox90"}) {
    SCOPED_TRACE(name);
    // The lookup uses the common base TControl because the three names belong to an edit, a button
    // and a check box.
    EXPECT_EQ(Sheet(kRetu)->Find<TControl>(name)->Parent(), group);
  }
  W<TCheckBox>(kRetu, "CheckBox90")->SetChecked(true);
  EXPECT_EQ(Field(c, button_return::keyIsAddress, Width::U16), 1);
  W<TCheckBox>(kRetu, "CheckBox90")->SetChecked(false);
  EXPECT_EQ(Field(c, button_return::keyIsAddress, Width::U16), 0);
}

}  // namespace

// The binding families the sheets to come stand on, on a binder of their own: bit-in-byte combo
// and checks, radio groups, 32-bit hex and bounded hex edits, and number texts that do not parse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/panels/display/SheetBinding.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"

namespace {

using dsheet::Field;
using dsheet::GetField;
using dsheet::SetField;
using dsheet::Width;

constexpr int kKind = 0x5A22;  // any display kind: the binder below is not its sheet

class SheetFamiliesTest : public canvastest::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    form_ = std::make_unique<TForm>(nullptr, "FamilyForm");
    b_ = std::make_unique<dsheet::SheetBinder>(form_.get(), kKind);
    control_ = Place(kKind, 10, 10, 60, 40);
    MainForm->SelectedControl = control_;
  }
  void TearDown() override {
    b_.reset();
    form_.reset();
    CanvasTest::TearDown();
  }
  uint8_t* Rec() { return control_->DisplayRecord->bytes.data(); }
  std::unique_ptr<TForm> form_;
  std::unique_ptr<dsheet::SheetBinder> b_;
  TMyImage* control_ = nullptr;
};

TEST_F(SheetFamiliesTest, BitsOfOneByteAreOwnedByTheirComboAndChecks) {
  const int flags = 180;
  TComboBox* low = b_->IndexCombo("Combo", "", flags, {"0", "1", "2", "3", "4", "5"}, 0x1F);
  TCheckBox* inverted = b_->FlagCheck("Bit5", "", flags, 0x20, true);
  TCheckBox* bit6 = b_->FlagCheck("Bit6", "", flags, 0x40);
  Rec()[flags] = 0x65;
  b_->Show();
  EXPECT_EQ(Rec()[flags], 0x65);
  EXPECT_EQ(low->ItemIndex(), 5);
  EXPECT_FALSE(inverted->Checked());  // bit 5 set: the inverted box is clear
  EXPECT_TRUE(bit6->Checked());
  low->SetItemIndex(2);
  low->OnChange(low);
  EXPECT_EQ(Rec()[flags], 0x62);
  inverted->SetChecked(true);
  EXPECT_EQ(Rec()[flags], 0x42);
  bit6->SetChecked(false);
  EXPECT_EQ(Rec()[flags], 0x02);
  Rec()[flags] = 0x1F;  // a value with no row shows no selection and is kept
  b_->Show();
  EXPECT_EQ(low->ItemIndex(), -1);
  EXPECT_EQ(Rec()[flags], 0x1F);
}

TEST_F(SheetFamiliesTest, RadioGroupStoresOnlyWhenAButtonBecomesChecked) {
  const Field mode{182, Width::I16};
  auto radios = b_->RadioGroup({"R0", "R1", "R3"}, {"a", "b", "c"}, mode, {0, 1, 3});
  SetField(Rec(), mode, 3);
  b_->Show();
  EXPECT_TRUE(radios[2]->Checked());
  EXPECT_EQ(GetField(Rec(), mode), 3);
  radios[0]->SetChecked(true);  // unchecks R3, whose click stores nothing
  EXPECT_EQ(GetField(Rec(), mode), 0);
  EXPECT_FALSE(radios[2]->Checked());
  // A value matching no button checks none: the button the last show left is not kept.
  SetField(Rec(), mode, -1);
  b_->Show();
  for (TRadioButton* rb : radios) EXPECT_FALSE(rb->Checked()) << rb->Name();
  EXPECT_EQ(GetField(Rec(), mode), -1);
}

TEST_F(SheetFamiliesTest, RadioGroupFallbackTakesAValueMatchingNoButton) {
  const Field mode{182, Width::I16};
  auto radios = b_->RadioGroup({"R0", "R1"}, {"a", "b"}, mode, {1, 0}, /*fallback*/ 1);
  for (long stored : {1L, 7L, -1L, 0L, 2L}) {
    SCOPED_TRACE(stored);
    radios[stored == 7 ? 1 : 0]->SetChecked(true);  // what the control before left
    SetField(Rec(), mode, stored);
    b_->Show();
    EXPECT_EQ(radios[0]->Checked(), stored == 1);
    EXPECT_EQ(radios[1]->Checked(), stored != 1);
    EXPECT_EQ(GetField(Rec(), mode), stored);  // the show stores nothing
  }
}

TEST_F(SheetFamiliesTest, WideAndBoundedHexEditsAndUnparsedNumbers) {
  const Field wide{184, Width::U32};
  const Field word{188, Width::U16};
  const Field byte{190, Width::U8};
  TEdit* e32 = b_->HexEdit("Hex32", "", dsheet::Hex32(wide));
  TEdit* bounded = b_->HexEdit("Hex7FFF", "", dsheet::HexBounded(dsheet::Hex(word), 0x7FFF, "7FFF"));
  dsheet::HexSpec small = dsheet::HexBounded(dsheet::Hex(byte), 0x1F, "1f");
  small.maxChars = 2;
  small.digits = 2;
  TEdit* bit = b_->HexEdit("Hex1f", "", small);
  dsheet::NumberSpec any = dsheet::Number({192, Width::I16}, 6);
  any.input = dsheet::Input::Any;
  TEdit* number = b_->NumberEdit("Number", "", any);

  SetField(Rec(), wide, 0x12345678);
  SetField(Rec(), word, 0x9000);  // above the bound: shown as it is, kept by the show
  SetField(Rec(), byte, 0x30);
  SetField(Rec(), {192, Width::I16}, 77);
  const std::vector<uint8_t> before = control_->DisplayRecord->bytes;
  b_->Show();
  EXPECT_EQ(control_->DisplayRecord->bytes, before);
  EXPECT_EQ(e32->Text(), "12345678");
  EXPECT_EQ(bounded->Text(), "9000");
  EXPECT_EQ(bit->Text(), "30");

  e32->SetText("ABCDEF01");
  EXPECT_EQ(static_cast<unsigned long>(GetField(Rec(), wide)), 0xABCDEF01ul);
  e32->SetText("1g2");  // the non-hex character goes, the rest is stored
  EXPECT_EQ(e32->Text(), "12");
  EXPECT_EQ(GetField(Rec(), wide), 0x12);
  bounded->SetText("8000");
  EXPECT_EQ(bounded->Text(), "7FFF");
  EXPECT_EQ(GetField(Rec(), word), 0x7FFF);
  bit->SetText("25");
  EXPECT_EQ(bit->Text(), "1f");
  EXPECT_EQ(GetField(Rec(), byte), 0x1F);

  int messages = 0;
  TModalScript script;
  for (int i = 0; i < 3; ++i)
    script.Message([&](const TMessageRequest&) {
      ++messages;
      return mrOk;
    });
  for (const char* text : {"-", "12a", "99999999999"}) {
    SCOPED_TRACE(text);
    EXPECT_NO_THROW(number->SetText(text));
    EXPECT_EQ(GetField(Rec(), {192, Width::I16}), 77);
  }
  EXPECT_EQ(messages, 3);  // the standard error report, nothing stored
}

}  // namespace

// The numeric data input from the editor to the emulator: placed and set through its sheet
// (variable, digits, keyboard page and area by the pickers, where the keyboard shows), saved,
// staged and run; a press opens its keyboard on the screen, the digit keys and OK store the number
// in variable memory.
#include "tests/editor/e2e/KeyboardInput.h"

namespace {

using e2e::KeyboardInputTest;

TEST_F(KeyboardInputTest, DataInputSetThroughItsSheetTakesANumberFromItsKeyboard) {
  NewProject("e2e-datainput");
  PlaceKeys({{2, 22, 14, 30, '4'}, {16, 22, 28, 30, '2'}, {40, 22, 62, 38, 0xF1}});
  TMyImage* c = Place(0xFE00, 2, 2, 40, 14);
  TTabSheet* sheet = Sheet(0xFE00);
  sheet->Find<TEdit>("Edit5")->SetText("0120");
  auto* type = sheet->Find<TComboBox>("ComboBox1");
  type->SetItemIndex(0);  // a 16-bit word
  type->OnChange(type);
  sheet->Find<TEdit>("Edit23")->SetText("3");
  PickKeyboard(0xFE00, "Button12");
  auto* where = sheet->Find<TComboBox>("ComboBox4");
  where->SetItemIndex(1);
  where->OnChange(where);
  sheet->Find<TEdit>("Edit13")->SetText("0");
  sheet->Find<TEdit>("Edit14")->SetText("20");
  const layout::Bytes r(c->TouchRecord->bytes);
  EXPECT_EQ(r.U16(layout::touch::varAddress), 0x120);
  EXPECT_EQ(r.I16(layout::touch::kindWord), 0);
  EXPECT_EQ(r.U8(layout::var_input::intDigits), 3);
  EXPECT_EQ(r.I16(layout::var_input::keyboardPage), 1);
  EXPECT_EQ(r.I16(layout::var_input::keyboardArea + 2), 20);
  EXPECT_EQ(r.I16(layout::var_input::keyboardArea + 4), 64);
  EXPECT_EQ(r.U8(layout::var_input::keyboardPosition), 1);
  EXPECT_EQ(r.I16(layout::var_input::keyboardShow + 2), 20);

  SaveAndStage();
  StartEmulator();
  const std::vector<uint16_t> closed = Rows(20, 40);
  const std::vector<uint16_t> keyboard = KeyboardPageRows();
  ASSERT_NE(closed, keyboard);
  Tap(10, 6);
  EXPECT_EQ(Rows(20, 40), keyboard);  // the keyboard is on the screen
  Tap(5, 25);   // 4
  Tap(20, 25);  // 2
  Tap(50, 30);  // OK
  EXPECT_EQ(ReadVarUInt16(0x120), 42);
}

}  // namespace

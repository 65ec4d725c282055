// The ASCII input from the editor to the emulator: placed and set through its sheet (variable,
// length, keyboard page and area by the pickers), saved, staged and run; a press opens its
// keyboard on the screen, the keys typed on it and OK store the text in variable memory.
#include "tests/editor/e2e/KeyboardInput.h"

namespace {

using e2e::KeyboardInputTest;

TEST_F(KeyboardInputTest, AsciiInputSetThroughItsSheetTakesTextFromItsKeyboard) {
  NewProject("e2e-ascii");
  PlaceKeys({{2, 22, 14, 30, 'A'}, {16, 22, 28, 30, 'B'}, {40, 22, 62, 38, 0xF1}});
  TMyImage* c = Place(0xFE06, 2, 2, 40, 14);
  TTabSheet* sheet = Sheet(0xFE06);
  sheet->Find<TEdit>("Edit202")->SetText("0100");
  sheet->Find<TEdit>("Edit203")->SetText("4");
  PickKeyboard(0xFE06, "Button45");
  auto* where = sheet->Find<TComboBox>("ComboBox38");
  where->SetItemIndex(1);
  where->OnChange(where);
  sheet->Find<TEdit>("Edit217")->SetText("0");
  sheet->Find<TEdit>("Edit218")->SetText("20");
  sheet->Find<TEdit>("Edit208")->SetText("2");
  sheet->Find<TEdit>("Edit209")->SetText("2");
  sheet->Find<TEdit>("Edit210")->SetText("40");
  sheet->Find<TEdit>("Edit211")->SetText("14");
  const layout::Bytes r(c->TouchRecord->bytes);
  EXPECT_EQ(r.U16(layout::touch::varAddress), 0x100);
  EXPECT_EQ(r.I16(layout::touch::kindWord), 4);
  EXPECT_EQ(r.I16(layout::ascii_input::keyboardPage), 1);
  EXPECT_EQ(r.I16(layout::ascii_input::keyboardArea + 2), 20);
  EXPECT_EQ(r.I16(layout::ascii_input::keyboardArea + 4), 64);
  EXPECT_EQ(r.U8(layout::ascii_input::keyboardPosition), 1);
  EXPECT_EQ(r.I16(layout::ascii_input::keyboardShow + 2), 20);

  SaveAndStage();
  StartEmulator();
  const std::vector<uint16_t> closed = Rows(20, 40);
  const std::vector<uint16_t> keyboard = KeyboardPageRows();
  ASSERT_NE(closed, keyboard);  // the two pages differ where the keyboard goes
  Tap(10, 6);
  EXPECT_EQ(Rows(20, 40), keyboard);  // the keyboard is on the screen
  Tap(5, 25);   // A
  Tap(20, 25);  // B
  Tap(50, 30);  // OK
  EXPECT_EQ(Memory(0x100, 5), (std::vector<uint8_t>{'A', 'B', 0xFF, 0xFF, 0}));
  EXPECT_EQ(Rows(20, 40), closed);  // and gone again
}

}  // namespace

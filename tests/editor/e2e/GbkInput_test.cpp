// The GBK input from the editor to the emulator: set through its sheet, saved, staged and run; a
// press opens its keyboard on the screen, a pinyin letter typed on it offers candidates, the
// first one picked and OK store the GBK text in variable memory.
#include "tests/editor/e2e/KeyboardInput.h"

namespace {

using e2e::KeyboardInputTest;

TEST_F(KeyboardInputTest, GbkInputSetThroughItsSheetTakesTextFromItsKeyboard) {
  NewProject("e2e-gbk");
  PlaceKeys({{2, 22, 14, 30, 'a'}, {16, 22, 28, 30, 'b'}, {40, 22, 62, 38, 0xF1}});
  TMyImage* c = Place(0xFE99, 2, 2, 40, 14);
  TTabSheet* sheet = Sheet(0xFE99);
  sheet->Find<TEdit>("Edit222")->SetText("0200");
  sheet->Find<TEdit>("Edit223")->SetText("4");
  PickKeyboard(0xFE99, "Button51");
  auto* where = sheet->Find<TComboBox>("ComboBox43");
  where->SetItemIndex(1);
  where->OnChange(where);
  sheet->Find<TEdit>("Edit242")->SetText("0");
  sheet->Find<TEdit>("Edit243")->SetText("20");
  const layout::Bytes r(c->TouchRecord->bytes);
  EXPECT_EQ(r.U16(layout::touch::varAddress), 0x200);
  EXPECT_EQ(r.I16(layout::touch::kindWord), 4);
  EXPECT_EQ(r.I16(layout::gbk_input::keyboardPage), 1);
  EXPECT_EQ(r.I16(layout::gbk_input::keyboardArea + 6), 40);
  EXPECT_EQ(r.I16(layout::gbk_input::keyboardShow + 2), 20);

  SaveAndStage();
  StartEmulator();
  const std::vector<uint16_t> closed = Rows(20, 40);
  const std::vector<uint16_t> keyboard = KeyboardPageRows();
  ASSERT_NE(closed, keyboard);
  Tap(10, 6);
  EXPECT_EQ(Rows(20, 40), keyboard);
  Tap(20, 25);  // b
  Tap(5, 25);   // a
  Tap(50, 30);  // OK: the letters still typed are the text
  EXPECT_EQ(Memory(0x200, 3), (std::vector<uint8_t>{'b', 'a', 0}));
  EXPECT_EQ(Rows(20, 40), closed);
}

}  // namespace

// The text inputs from the editor to the emulator: a keyboard page made of key value return keys
// set through their sheet, an input control pointed at it through its sheet, the emulator's
// screen compared before and after a press, and the keys pressed on the shown keyboard.
#pragma once
#include <vector>

#include "emulator/state/VarMemory.h"
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace e2e {

class KeyboardInputTest : public EndToEndTest {
 protected:
  // Key value return keys on page 1, each through the key value return sheet: (x1, y1, x2, y2, key).
  struct Key {
    int x1, y1, x2, y2, value;
  };
  void PlaceKeys(const std::vector<Key>& keys) {
    MainForm->CurrentPageIndex = 1;
    for (const Key& k : keys) {
      Place(0xFE05, k.x1, k.y1, k.x2, k.y2);
      Sheet(0xFE05)->Find<TEdit>("Edit196")->SetText(dsheet::HexText(static_cast<unsigned long>(k.value), 4));
      Sheet(0xFE05)->Find<TEdit>("Edit197")->SetText("0FF0");  // the key's own variable, out of the way
    }
    MainForm->CurrentPageIndex = 0;
  }
  // "键盘设置" of an input sheet: page 1, its lower half (0, 20)-(64, 40) as the keyboard.
  static void PickKeyboard(int code, const char* button) {
    TModalScript script;
    script.Form(touchtest::PickPage(1)).Form(touchtest::PickArea(0, 20, 64, 40));
    Sheet(code)->Find<TButton>(button)->Click();
    EXPECT_TRUE(script.Done());
  }
  // The screen rows [y1, y2) as RGB565 values.
  static std::vector<uint16_t> Rows(int y1, int y2) {
    std::vector<uint16_t> out;
    for (int y = y1; y < y2; ++y)
      for (int x = 0; x < 64; ++x) out.push_back(Screen(x, y));
    return out;
  }
  static std::vector<uint8_t> Memory(uint16_t address, size_t n) {
    std::vector<uint8_t> b(n, 0);
    ReadVarBytes(b.data(), address, n);
    return b;
  }
  // Page 1's lower half as the emulator draws page 1 itself.
  static std::vector<uint16_t> KeyboardPageRows() {
    PostEBMessage(nullptr, EB_SHOW_PAGE, 0, 1);
    HandleEvents();
    std::vector<uint16_t> rows = Rows(20, 40);
    PostEBMessage(nullptr, EB_SHOW_PAGE, 1, 0);
    HandleEvents();
    return rows;
  }
};

}  // namespace e2e

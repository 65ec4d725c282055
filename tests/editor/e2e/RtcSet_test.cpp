// The RTC setting key from the editor to the emulator: keyboard page, area, position and text
// position set through its sheet and pickers, saved, staged; in the emulator a touch opens the
// keyboard and the keys typed on it set the panel clock.
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/e2e/TouchEvents.h"

#include "tests/editor/e2e/Pickers.h"
#include "emulator/state/PanelClock.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, RtcSettingSetThroughItsSheetOpensItsKeyboardAndSetsTheClock) {
  NewProject("e2e-rtc");
  // The keyboard on page 1: basic touch keys "1", "2" and OK (0xF1).
  MainForm->CurrentPageIndex = 1;
  const int keys[] = {0x31, 0x32, 0xF1};
  for (int i = 0; i < 3; ++i) {
    Place(0xFE0F, i * 10, 0, i * 10 + 10, 10);
    char text[8];
    std::snprintf(text, sizeof text, "%04X", keys[i]);
    Sheet(0xFE0F)->Find<TEdit>("Edit3")->SetText(text);
  }

  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xFE04, 36, 0, 62, 12);
  TTabSheet* sheet = Sheet(0xFE04);
  {
    TModalScript script;
    int textMode = -1;
    script.Form(e2e::PickPage(1)).Form(e2e::AcceptArea(0, 0, 30, 10));  // the keyboard's rectangle on page 1
    script.Form(e2e::AcceptArea(0, 28, 0, 0));                         // where it is drawn
    script.Form(e2e::AcceptArea(60, 14, 0, 0, &textMode));             // the text position, keyboard laid over
    sheet->Find<TButton>("Button37")->Click();
    sheet->Find<TButton>("Button38")->Click();
    sheet->Find<TButton>("Button36")->Click();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(textMode, 2);
  }
  sheet->Find<TEdit>("Edit185")->SetText("4");
  sheet->Find<TEdit>("Edit183")->SetText("F800");
  const layout::Bytes r(c->TouchRecord->bytes);
  EXPECT_EQ(r.I16(layout::rtc_setting::keyboardPage), 1);
  EXPECT_EQ(r.I16(layout::rtc_setting::keyboardArea + 4), 30);
  EXPECT_EQ(r.I16(layout::rtc_setting::keyboardShow + 2), 28);
  EXPECT_EQ(r.I16(layout::rtc_setting::textX), 60);
  EXPECT_EQ(r.U8(layout::rtc_setting::fontSize), 4);

  SaveAndStage();
  StartEmulator();
  Tap(45, 5);
  ASSERT_EQ(g_CurrentPage.load(), 1);  // the keyboard is up
  // "2012-12-12 12:12:12": twelve digits, then OK.
  for (int i = 0; i < 12; ++i) Tap(i % 2 == 0 ? 5 : 15, 33);
  Tap(25, 33);
  EXPECT_EQ(g_CurrentPage.load(), 0);
  uint8_t clock[kClockBytes];
  ClockBytesGet(clock);
  for (int i : {kClkYear, kClkMonth, kClkDay, kClkHour, kClkMinute, kClkSecond}) EXPECT_EQ(clock[i], 12) << i;
}

}  // namespace

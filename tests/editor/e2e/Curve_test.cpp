// The curve from the editor to the emulator's screen: its reference line, scale, channel and
// step set through the sheet, saved, staged, and drawn after the host's curve frame.
#include "tests/editor/e2e/EndToEndFixture.h"

#include <vector>

#include "emulator/link/EditorLink.h"
#include "tests/editor/e2e/SheetSteps.h"
#include "tests/editor/e2e/TextSteps.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, CurveSetThroughItsSheetDrawsTheHostsSamples) {
  NewProject("e2e-curve");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0x5A20, 0, 0, 64, 40);
  TTabSheet* sheet = Sheet(0x5A20);
  e2e::SetEdit(sheet, "Edit114", "20");   // reference line at y 20
  e2e::SetEdit(sheet, "Edit115", "30");   // for the sample 30 (at most the page's width, 64)
  e2e::SetEdit(sheet, "Edit116", "F800");
  e2e::SetEdit(sheet, "Edit117", "100");  // one pixel per unit
  e2e::SetEdit(sheet, "Edit118", "2");
  e2e::SetEdit(sheet, "Edit119", "4");
  const layout::Bytes r(c->DisplayRecord->bytes);
  EXPECT_EQ(r.I16(layout::curve::centerY), 20);
  EXPECT_EQ(r.I16(layout::curve::centerValue), 30);
  EXPECT_EQ(r.U16(layout::curve::scale), 0x100);
  EXPECT_EQ(r.U8(layout::curve::channel), 2);
  EXPECT_EQ(r.U8(layout::curve::interval), 4);

  SaveAndStage();
  CurveChannelsReset();
  StartEmulator();
  auto screen = [](int x, int y) { return Screen(x, y); };
  EXPECT_EQ(e2e::CountColour(screen, 0, 0, 64, 40, 0xF800), 0);
  // Channel 2 is mask bit 1: 20 samples of 40 (10 above the line), dealt with channel 1's.
  std::vector<uint8_t> frame = {0x5A, 0xA5, uint8_t(2 + 4 * 20), 0x84, 0x03};
  for (int i = 0; i < 20; ++i) frame.insert(frame.end(), {0, 50, 0, 40});
  EmuLinkHandleFrame(frame.data(), frame.size());
  HandleEvents();
  RefreshAnimatedControls(0, 0);
  EXPECT_GT(e2e::CountColour(screen, 0, 10, 64, 11, 0xF800), 40);  // the line at y 20 - 10
  EXPECT_EQ(e2e::CountColour(screen, 0, 11, 64, 40, 0xF800), 0);
  CurveChannelsReset();
}

}  // namespace

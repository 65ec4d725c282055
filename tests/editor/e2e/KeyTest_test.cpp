// The key test control from the editor to the emulator: its press and release values and the
// address they go to set through its sheet, saved, staged; a press writes the press value, the
// release then the release value.
#include "tests/editor/e2e/EndToEndFixture.h"

#include "emulator/state/VarMemory.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, KeyTestWritesItsPressAndReleaseValuesAsSetInItsSheet) {
  NewProject("e2e-keytest");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xFE18, 20, 10, 40, 30);
  TTabSheet* sheet = Sheet(0xFE18);
  sheet->Find<TEdit>("Edit537")->SetText("00AA");  // released
  sheet->Find<TEdit>("Edit544")->SetText("0055");  // pressed
  sheet->Find<TEdit>("Edit545")->SetText("0030");  // where the key writes
  const layout::Bytes r(c->TouchRecord->bytes);
  EXPECT_EQ(r.U16(layout::button_test::releaseKey), 0xAA);
  EXPECT_EQ(r.U16(layout::button_test::pressKey), 0x55);
  EXPECT_EQ(r.U16(layout::button_test::pressVarAddress), 0x30);
  SaveAndStage();
  StartEmulator();
  PostEBMessage(nullptr, EB_PRESS, 0, 25 | 15 << 16);
  HandleEvents();
  EXPECT_EQ(ReadVarUInt16(0x30), 0x55);
  PostEBMessage(nullptr, EB_RELEASE, 0, 25 | 15 << 16);
  HandleEvents();
  EXPECT_EQ(ReadVarUInt16(0x30), 0xAA);
}

}  // namespace

// The drag adjust control from the editor to the emulator: variable and values set through its
// sheet, saved, staged, and a drag along it in the emulator writing and uploading the variable.
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/e2e/TouchEvents.h"

#include "emulator/state/VarMemory.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, DragAdjustSetThroughItsSheetWritesAndUploadsTheDraggedValue) {
  NewProject("e2e-drag");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xFE03, 0, 30, 64, 40);
  TTabSheet* sheet = Sheet(0xFE03);
  sheet->Find<TEdit>("Edit176")->SetText("0060");
  sheet->Find<TEdit>("Edit177")->SetText("100");
  sheet->Find<TEdit>("Edit178")->SetText("740");
  const layout::Bytes r(c->TouchRecord->bytes);
  EXPECT_EQ(r.U16(layout::touch::varAddress), 0x60);
  EXPECT_EQ(r.I16(layout::drag_adjust::startValue), 100);
  EXPECT_EQ(r.I16(layout::drag_adjust::endValue), 740);
  EXPECT_EQ(r.I16(layout::drag_adjust::dragArea + 4), 64);

  SaveAndStage();
  StartEmulator();
  e2e::SentFrames();
  // Pressed at the middle, moved to three quarters, released there.
  e2e::Post(EB_PRESS, 32, 35);
  EXPECT_EQ(ReadVarUInt16(0x0060), 420);
  e2e::Post(EB_MOVE, 48, 35, 1);
  e2e::Post(EB_RELEASE, 48, 35);
  EXPECT_EQ(ReadVarUInt16(0x0060), 580);
  EXPECT_TRUE(e2e::SentWord(e2e::SentFrames(), 0x0060, 580));
}

}  // namespace

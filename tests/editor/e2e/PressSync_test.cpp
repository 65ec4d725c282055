// The press return control from the editor to the emulator: its first-press and release copies
// set through its sheet (mode, source, target, length), saved, staged; a press and a release copy
// their variables.
#include "tests/editor/e2e/EndToEndFixture.h"

#include "emulator/state/VarMemory.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, PressReturnCopiesTheVariablesSetInItsSheet) {
  NewProject("e2e-presssync");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xFE08, 20, 10, 40, 30);
  TTabSheet* sheet = Sheet(0xFE08);
  auto mode = [sheet](const char* name, int row) {
    auto* combo = sheet->Find<TComboBox>(name);
    combo->SetItemIndex(row);
    combo->OnChange(combo);
  };
  mode("ComboBox80", 1);  // first press: copy variable bytes
  sheet->Find<TEdit>("Edit326")->SetText("0040");
  sheet->Find<TEdit>("Edit325")->SetText("0050");
  sheet->Find<TEdit>("Edit322")->SetText("4");
  mode("ComboBox83", 1);  // release
  sheet->Find<TEdit>("Edit335")->SetText("0060");
  sheet->Find<TEdit>("Edit334")->SetText("0070");
  sheet->Find<TEdit>("Edit333")->SetText("2");
  const layout::Bytes r(c->TouchRecord->bytes);
  EXPECT_EQ(r.U8(layout::press_sync::pressMode), 1);
  EXPECT_EQ(r.U16(layout::press_sync::pressSource), 0x40);
  EXPECT_EQ(r.U16(layout::press_sync::pressTarget), 0x50);
  EXPECT_EQ(r.U8(layout::press_sync::pressLength), 4);
  EXPECT_EQ(r.U8(layout::press_sync::releaseMode), 1);
  EXPECT_EQ(r.U8(layout::press_sync::releaseLength), 2);
  SaveAndStage();
  StartEmulator();
  WriteVarInt16(0x40, 0x1234);
  WriteVarInt16(0x41, 0x5678);
  WriteVarInt16(0x60, 0x9ABC);
  PostEBMessage(nullptr, EB_PRESS, 0, 25 | 15 << 16);
  HandleEvents();
  EXPECT_EQ(ReadVarUInt16(0x50), 0x1234);  // four bytes: two words
  EXPECT_EQ(ReadVarUInt16(0x51), 0x5678);
  EXPECT_EQ(ReadVarUInt16(0x70), 0);
  PostEBMessage(nullptr, EB_RELEASE, 0, 25 | 15 << 16);
  HandleEvents();
  EXPECT_EQ(ReadVarUInt16(0x70), 0x9ABC);
}

}  // namespace

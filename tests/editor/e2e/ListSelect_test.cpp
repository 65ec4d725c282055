// The list selection from the editor to the emulator: set through its sheet, saved, staged, and
// a release over the list writes the row under the finger and reports it to the player.
#include "tests/editor/e2e/EndToEndFixture.h"

#include "emulator/state/VarMemory.h"

namespace {

using e2e::EndToEndTest;

void Touch(int code, int x, int y) {
  EBMessage e{nullptr, code, 0, x | (y << 16), nullptr};
  HandleEvent(e);
}

TEST_F(EndToEndTest, ListSelectionSetThroughItsSheetSelectsTheRowUnderTheFinger) {
  NewProject("e2e-listselect");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xFE11, 0, 10, 64, 40);
  TTabSheet* sheet = Sheet(0xFE11);
  sheet->Find<TEdit>("Edit404")->SetText("0010");  // list offset
  sheet->Find<TEdit>("Edit405")->SetText("0011");  // selected row
  sheet->Find<TEdit>("Edit441")->SetText("0012");  // total rows
  sheet->Find<TEdit>("Edit402")->SetText("10");
  sheet->Find<TEdit>("Edit403")->SetText("3");
  auto* list = sheet->Find<TComboBox>("ComboBox133");
  list->SetItemIndex(1);
  list->OnChange(list);
  const layout::Bytes r(c->TouchRecord->bytes);
  EXPECT_EQ(r.U16(layout::list_select::selectedRowAddress), 0x11);
  EXPECT_EQ(r.U16(layout::list_select::rowHeight), 10);
  EXPECT_EQ(r.I16(layout::list_select::listedItems), 1);

  SaveAndStage();
  StartEmulator();
  WriteVarInt16(0x10, 2);   // the host scrolled the list by two rows
  WriteVarInt16(0x12, 10);  // of ten
  // A release 15 pixels below the list's top: row 1 shown, row 3 of the list.
  Touch(EB_PRESS, 20, 25);
  Touch(EB_RELEASE, 20, 25);
  EXPECT_EQ(ReadVarInt16(0x11), 3);
  bool reported = false;
  EBMessage e{};
  while (GetEBMessage(&e) == 1) {
    reported = reported || (e.code == EB_AUDIO && e.param2 == 3);
    HandleEvent(e);
  }
  EXPECT_TRUE(reported);
  // A row past the total selects nothing.
  WriteVarInt16(0x12, 4);
  Touch(EB_PRESS, 20, 39);
  Touch(EB_RELEASE, 20, 39);
  HandleEvents();
  EXPECT_EQ(ReadVarInt16(0x11), 3);
}

}  // namespace

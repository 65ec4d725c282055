// The indicator switch from the editor to the emulator: set through its sheet (icons through the
// picker), saved with its special record, staged, and run. The switch is the panel's own: the
// emulator loads the project around it and a press on it writes nothing.
#include "tests/editor/e2e/EndToEndFixture.h"

#include "emulator/state/VarMemory.h"
#include "shared/project/ProjectFile.h"

namespace {

using e2e::EndToEndTest;

void Touch(int code, int x, int y) {
  EBMessage e{nullptr, code, 0, x | (y << 16), nullptr};
  HandleEvent(e);
}

TEST_F(EndToEndTest, IndicatorSwitchSetThroughItsSheetIsSavedStagedAndLeftToThePanel) {
  NewProject("e2e-pointswitch");
  ProjectRootRecord->record.protocol = 1;
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xA505, 4, 4, 20, 20);
  TTabSheet* sheet = Sheet(0xA505);
  sheet->Find<TEdit>("Edit597")->SetText("0030");
  sheet->Find<TCheckBox>("CheckBox238")->SetChecked(true);
  sheet->Find<TEdit>("Edit598")->SetText("3");
  sheet->Find<TRadioButton>("RadioButton42")->SetChecked(true);
  sheet->Find<TRadioButton>("RadioButton45")->SetChecked(true);
  auto* library = sheet->Find<TComboBox>("ComboBox151");
  library->SetItemIndex(1);
  library->OnChange(library);
  TModalScript script;
  script.Form([](TForm& f) {
    auto& b = dynamic_cast<TLoadLibra&>(f);
    b.ThumbnailClick(b.Thumbnails.at(0));
  });
  script.Form([](TForm& f) { f.SetModalResult(mrCancel); });
  sheet->Find<TButton>("Button104")->Click();  // OFF: icon 0 of B.ilib
  sheet->Find<TButton>("Button97")->Click();   // ON: cancelled, stays 0
  EXPECT_TRUE(script.Done());
  sheet->Find<TEdit>("Edit595")->SetText("0200");
  const std::vector<uint8_t> set = c->SpecialRecord->bytes;
  const layout::Bytes r(set);
  EXPECT_EQ(r.U16(layout::special::varAddress), 0x30);
  EXPECT_EQ(r.U16(layout::bit_operat::bitNumber), 3);
  EXPECT_EQ(r.U8(layout::bit_operat::access), 1);
  EXPECT_EQ(r.U8(layout::bit_operat::action), 2);
  EXPECT_EQ(r.U16(layout::bit_operat::library), 1);
  EXPECT_EQ(r.I16(layout::bit_operat::onIcon), 0);
  EXPECT_EQ(r.I16(layout::bit_operat::offIcon), 0);
  EXPECT_EQ(r.U16(layout::special::modbusAddress), 0x200);
  EXPECT_EQ(r.U8(layout::special::modbusWriteCode), 0);  // no code chosen, none made up

  SaveAndStage();
  // The staged project holds the record as the sheet left it.
  tarn::ProjectRoot* staged = nullptr;
  ASSERT_EQ(tarn::LoadProjectFile(EditorPaths().currentDirectory + "tmpEmu/Tarn_Set/Tarnuart.prj", &staged), 1);
  auto pages = tarn::ListItems<tarn::ProjectPage>(staged->pageList);
  ASSERT_FALSE(pages.empty());
  auto specials = tarn::ListItems<tarn::ControlRecord>(pages[0]->specialList);
  ASSERT_EQ(specials.size(), 1u);
  EXPECT_EQ(specials[0]->bytes, set);
  tarn::DeleteProjectRoot(staged);

  StartEmulator();
  const uint16_t before = Screen(10, 10);
  Touch(EB_PRESS, 10, 10);
  Touch(EB_RELEASE, 10, 10);
  HandleEvents();
  EXPECT_EQ(ReadVarUInt16(0x30), 0);
  EXPECT_EQ(Screen(10, 10), before);
}

}  // namespace

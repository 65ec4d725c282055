// The password control through its sheet, saved and reopened: its record comes back byte for byte
// and the sheet shows it again.
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, PasswordSetThroughItsSheetSurvivesSaveAndReopen) {
  NewProject("e2e-password");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xFE21, 4, 4, 30, 20);  // password controls come only from files and copies
  TTabSheet* sheet = Sheet(0xFE21);
  sheet->Find<TRadioButton>("RadioButton59")->SetChecked(true);
  sheet->Find<TEdit>("Edit628")->SetText("3A0");
  sheet->Find<TCheckBox>("CheckBox265")->SetChecked(true);
  sheet->Find<TCheckBox>("CheckBox263")->SetChecked(false);
  {
    // The script is queued before the click because the button opens the page picker modally; Done
    // then confirms that the picker really came up and was answered.
    TModalScript script;
    script.Form(touchtest::PickPage(1));
    sheet->Find<TButton>("Button164")->Click();
    EXPECT_TRUE(script.Done());
  }
  sheet->Find<TRadioButton>("RadioButton62")->SetChecked(true);
  // A copy, not a reference: the control and its record belong to the project dropped below, and
  // these bytes are the yardstick after the reopen.
  const std::vector<uint8_t> set = c->TouchRecord->bytes;
  ASSERT_EQ(set.size(), layout::password::size);
  const layout::Bytes r(set);
  EXPECT_EQ(r.U16(layout::touch::varAddress), 0x3A0);
  EXPECT_EQ(r.U16(layout::password::mode), 3);
  EXPECT_EQ(r.U8(layout::password::relativeAddress), 1);
  EXPECT_EQ(r.I16(layout::touch::pressEffect), 1);

  {
    projecttest::Messages m;
    MainForm->FileSaveItemClick(nullptr);
  }
  const std::string path = MainForm->ProjectFilePath;
  editortest::DropProject();
  {
    projecttest::Messages m;
    MainForm->OpenProjectFile(path);
    EXPECT_TRUE(m.shown.empty());
  }
  ASSERT_NE(ProjectRootRecord, nullptr);
  // The reopened project has its own control objects, so the control is looked up again by type
  // code on page 0 and c is no longer used.
  TMyImage* reopened = nullptr;
  for (TMyImage* image : MainForm->PageVector.at(0)->Controls)
    if (image->TypeCode == 0xFE21) reopened = image;
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->TouchRecord->bytes, set);
  MainForm->SelectedControl = reopened;
  MainForm->ShowPropertyList(0xFE21);
  // Compared a second time because showing the sheet fills its fields, which must not write
  // anything back into the record.
  EXPECT_EQ(reopened->TouchRecord->bytes, set);
  EXPECT_TRUE(sheet->Find<TRadioButton>("RadioButton62")->Checked());
  // Typed as 3A0 but shown as four digits, so the text was rebuilt from the stored 0x3A0 and is
  // not left over from the typing.
  EXPECT_EQ(sheet->Find<TEdit>("Edit628")->Text(), "03A0");
  EXPECT_EQ(sheet->Find<TEdit>("Edit640")->Text(), "1");
}

}  // namespace

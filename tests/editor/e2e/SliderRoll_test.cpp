// The multi-icon slider and the roll selection wheel from the editor to the emulator's screen:
// set through their sheets (and the slider's icon dialog), saved, staged, drawn and dragged.
#include "tests/editor/e2e/EndToEndFixture.h"

#include "editor/panels/display/BasisSet.h"
#include "emulator/state/VarMemory.h"
#include "platform/vcl/Grids.h"
#include "shared/fonts/FontRes.h"

namespace {

using e2e::EndToEndTest;

int XY(int x, int y) { return x | (y << 16); }

void Touch(int code, int x, int y) {
  EBMessage e{nullptr, code, 0, XY(x, y), nullptr};
  HandleEvent(e);
}

void Drag(int x0, int y0, int x1, int y1) {
  Touch(EB_PRESS, x0, y0);
  Touch(EB_MOVE, x1, y1);
  Touch(EB_RELEASE, x1, y1);
}

// A solid w x h PNG of the colour.
void WriteSolidPng(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  TPicture p;
  p.SetRgba(w, h, rgba.data());
  ASSERT_TRUE(p.SaveToFile(path));
}

TEST_F(EndToEndTest, MultiIconSliderSetThroughItsSheetAndDialogIsDrawnAndSlides) {
  projecttest::Project p = NewProject("e2e-slider");
  WriteSolidPng(p.src + "red.png", 30, 20, 255, 0, 0);
  WriteSolidPng(p.src + "green.png", 30, 20, 0, 255, 0);
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xA502, 2, 2, 62, 22);
  TTabSheet* sheet = Sheet(0xA502);
  sheet->Find<TEdit>("Edit446")->SetText("0050");
  sheet->Find<TRadioButton>("RadioButton27")->SetChecked(true);
  sheet->Find<TRadioButton>("RadioButton30")->SetChecked(true);
  sheet->Find<TEdit>("Edit517")->SetText("30");
  sheet->Find<TEdit>("Edit532")->SetText("20");
  sheet->Find<TEdit>("Edit531")->SetText("10");
  sheet->Find<TEdit>("Edit516")->SetText("3");
  ASSERT_EQ(c->IconSlider->icons.size(), 3u);
  auto* grid = sheet->Find<TStringGrid>("StringGrid1");
  const struct {
    int row;
    const char* picture;
    const char* key;
  } icons[] = {{1, "red.png", "0011"}, {2, "green.png", "0022"}};
  for (const auto& icon : icons) {
    grid->SetRow(icon.row);
    TModalScript script;
    script.Form([&](TForm&) {
      BasisSet->Button7->Click();
      BasisSet->Edit3->SetText(icon.key);
      BasisSet->Button1->Click();
    });
    script.Open([&](TOpenDialog& d) {
      d.FileName = p.src + icon.picture;
      return true;
    });
    sheet->Find<TButton>("Button80")->Click();
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(grid->Cells(3, 2), "green.png");
  EXPECT_EQ(c->IconSlider->icons[1].KeyValue, 0x22);

  SaveAndStage();
  StartEmulator();
  // The strip: red, a black gap of 10, green, and the third slot without a picture.
  EXPECT_EQ(Screen(2, 2), 0xF800);
  EXPECT_EQ(Screen(31, 21), 0xF800);
  EXPECT_EQ(Screen(35, 10), 0x0000);
  EXPECT_EQ(Screen(42, 10), 0x07E0);
  EXPECT_EQ(Screen(61, 21), 0x07E0);
  // A drag 40 pixels to the left brings the green icon to the start.
  Drag(50, 10, 10, 10);
  HandleEvents();
  EXPECT_EQ(Screen(2, 2), 0x07E0);
  EXPECT_EQ(ReadVarUInt16(0x0050), 0);
  // A click on it writes its key value.
  Touch(EB_PRESS, 8, 10);
  Touch(EB_RELEASE, 8, 10);
  HandleEvents();
  EXPECT_EQ(ReadVarUInt16(0x0050), 0x22);
}

TEST_F(EndToEndTest, RollSelectionSetThroughItsSheetIsDrawnAndTurnsWithADrag) {
  projecttest::Project p = NewProject("e2e-roll");
  // Font 0 with solid letters at every width.
  std::vector<uint8_t> font(size_t(fonts::AsciiGlyphOffset(17, 0)), 0);
  for (int w = 4; w <= 16; ++w)
    for (char ch : {'A', 'B', 'C'}) {
      const int64_t at = fonts::AsciiGlyphOffset(w, static_cast<uint8_t>(ch));
      for (int i = 0; i < 2 * w * ((w + 7) / 8); ++i) font[size_t(at + i)] = 0xFF;
    }
  ASSERT_TRUE(plat::WriteFile(p.set + "0_tarn.DZK", font));
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xA501, 0, 0, 64, 40);
  TTabSheet* sheet = Sheet(0xA501);
  sheet->Find<TEdit>("Edit444")->SetText("0060");
  sheet->Find<TEdit>("Edit514")->SetText("F800");
  sheet->Find<TEdit>("Edit515")->SetText("16");
  sheet->Find<TEdit>("Edit551")->SetText("8");
  sheet->Find<TRadioButton>("RadioButton23")->SetChecked(true);
  sheet->Find<TRadioButton>("RadioButton26")->SetChecked(true);
  for (const char* item : {"A", "BB", "CCC"}) {
    sheet->Find<TEdit>("Edit518")->SetText(item);
    sheet->Find<TButton>("Button75")->Click();
  }
  ASSERT_EQ(c->SpecialRecord->rollItems.size(), 3u);

  SaveAndStage();
  StartEmulator();
  // Three rows in 40 pixels with sizes 16 and 8: spacing 2, pitch 10; the middle row from y 12.
  const auto middleWidth = [] {
    int n = 0;
    for (int x = 0; x < 64; ++x) n += Screen(x, 16) == 0xF800;
    return n;
  };
  EXPECT_EQ(middleWidth(), 8);  // item 0, "A", at rest after the page show
  EXPECT_EQ(Screen(30, 4), 0x8410);  // the item before it ("CCC") in grey
  // One pitch down turns the wheel back by one item, which the release writes.
  Drag(30, 10, 30, 20);
  HandleEvents();
  EXPECT_EQ(ReadVarInt16(0x0060), 2);
  EXPECT_EQ(middleWidth(), 24);
}

}  // namespace

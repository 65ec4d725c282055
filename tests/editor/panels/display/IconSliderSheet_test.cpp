// The multi-icon slider sheet: its edits and radio buttons against the slider's settings, the
// icon count sizing the icon list, the icon grid and the icon settings dialog it opens.
#include <gtest/gtest.h>

#include "editor/panels/display/BasisSet.h"
#include "editor/panels/display/SheetBinding.h"
#include "platform/vcl/Grids.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"

namespace {

// Drives the property sheet of control kind 0xA502 through its widgets and judges each change by
// what the slider object behind the selected control holds right after it. SetUp places a new
// slider for each test and shows its sheet; the tests then act on widgets found by name and read
// settings or grid cells back. Where a test writes settings directly, it calls Show() before
// looking at the widgets again. The language flag lives in the shared MainForm, so both SetUp and
// TearDown put it back to 0.
class IconSliderSheetTest : public canvastest::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    MainForm->SetLanguageFlag(0);
    slider_ = Place(0xA502, 10, 10, 200, 60);
    Show();
  }
  void TearDown() override {
    MainForm->SetLanguageFlag(0);
    CanvasTest::TearDown();
  }
  // The selection is set before the list is requested, so the sheet is filled from slider_. Tests
  // call this again to load the current settings into the widgets.
  void Show() {
    MainForm->SelectedControl = slider_;
    MainForm->ShowPropertyList(0xA502);
  }
  tarn::TD_MultiIconSlider& S() { return *slider_->IconSlider; }
  template <class T>
  static T* W(const std::string& name) {
    return MainForm->PropertySheet(0xA502)->Find<T>(name);
  }
  static TStringGrid* Grid() { return W<TStringGrid>("StringGrid1"); }
  // Emptying the edit first sends the setting through its empty state, so typed cases also pass
  // through whatever an empty text does. The keys then go through the edit's own filter, which
  // SetText on its own would not show.
  static void Type(TEdit* e, const std::string& text) {
    e->SetText("");
    e->SetFocus();
    vcl::SimType(e, text);
  }
  std::vector<std::string> GridRow(int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < 6; ++c) cells.push_back(Grid()->Cells(c, row));
    return cells;
  }
  TMyImage* slider_ = nullptr;
};

TEST_F(IconSliderSheetTest, EditsStoreTheSlidersSettings) {
  struct Case {
    const char* edit;
    const char* text;
    bool typed;
    const char* shown;
    int16_t tarn::SliderHead::*field;  // null: the variable address
    long stored;
  };
  // 77 appears in no table row, so the first width row can reach 120 only by storing it.
  S().head.iconWidth = 77;
  // The rows share one slider and depend on their order: the emptied width expects the 120 stored
  // by the row before it, and the later 45 is what the show at the end of the test expects.
  const Case cases[] = {
      {"Edit446", "1G2", true, "12", nullptr, 0x0012},
      {"Edit446", "", false, "", nullptr, 0},
      {"Edit517", "120", true, "120", &tarn::SliderHead::iconWidth, 120},
      {"Edit517", "", false, "", &tarn::SliderHead::iconWidth, 120},  // emptied: kept
      {"Edit517", "4x5", true, "45", &tarn::SliderHead::iconWidth, 45},  // digits only
      {"Edit532", "80", true, "80", &tarn::SliderHead::iconHeight, 80},
      {"Edit530", "7", true, "7", &tarn::SliderHead::topDistance, 7},
      {"Edit531", "20", true, "20", &tarn::SliderHead::iconSpacing, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.text);
    TEdit* e = W<TEdit>(c.edit);
    if (c.typed) Type(e, c.text);
    else e->SetText(c.text);
    EXPECT_EQ(e->Text(), c.shown);
    // The address sits one level deeper, in head.head, so a pointer to a SliderHead member cannot
    // name it; null selects it instead.
    const long v = c.field ? long(S().head.*c.field) : long(S().head.head.varAddress);
    EXPECT_EQ(v, c.stored);
  }
  for (int language : {0, 1}) {
    MainForm->SetLanguageFlag(language);
    W<TEdit>("Edit445")->SetText("");
    EXPECT_EQ(W<TEdit>("Edit445")->Text(), "FileSlider");
    EXPECT_EQ(tarn::RecordName(slider_->RecordBytes()), "FileSlider");
  }
  // The shown values come back on the next show.
  Show();
  EXPECT_EQ(W<TEdit>("Edit517")->Text(), "45");
  // The emptied address was stored as 0, and the show writes it as four hex digits, while the
  // emptied width had kept its number.
  EXPECT_EQ(W<TEdit>("Edit446")->Text(), "0000");
}

TEST_F(IconSliderSheetTest, RadioButtonsStoreSourceOrientationAndLoading) {
  W<TRadioButton>("RadioButton28")->SetChecked(true);
  EXPECT_EQ(S().LoadSource, 0);
  EXPECT_TRUE(W<TControl>("Panel27")->Visible());
  W<TRadioButton>("RadioButton27")->SetChecked(true);
  EXPECT_EQ(S().LoadSource, 1);
  EXPECT_FALSE(W<TControl>("Panel27")->Visible());
  W<TRadioButton>("RadioButton29")->SetChecked(true);
  EXPECT_EQ(S().SlideVertical, 1);
  W<TRadioButton>("RadioButton30")->SetChecked(true);
  EXPECT_EQ(S().SlideVertical, 0);
  W<TRadioButton>("RadioButton36")->SetChecked(true);
  EXPECT_EQ(S().DynamicLoad, 1);
  // Both values are the opposite of what the buttons last stored (1 and 0), so the checks below
  // pass only if the show reads the settings. DynamicLoad is left at 1 from the click.
  S().LoadSource = 0;
  S().SlideVertical = 1;
  Show();
  EXPECT_TRUE(W<TRadioButton>("RadioButton28")->Checked());
  EXPECT_TRUE(W<TControl>("Panel27")->Visible());
  EXPECT_TRUE(W<TRadioButton>("RadioButton29")->Checked());
  EXPECT_TRUE(W<TRadioButton>("RadioButton36")->Checked());
}

TEST_F(IconSliderSheetTest, TheIconCountSizesTheListAndTheGridShowsTheIcons) {
  W<TRadioButton>("RadioButton27")->SetChecked(true);  // file mode
  Type(W<TEdit>("Edit516"), "5");
  ASSERT_EQ(S().icons.size(), 5u);
  EXPECT_EQ(S().head.iconCount, 5);
  // Keys 0x10 to 0x14 mark the entries. After shrinking to 3 and growing back to 5, entry 2 must
  // still hold 0x12, while entries 3 and 4 must be fresh and not bring back 0x13 and 0x14.
  for (int i = 0; i < 5; ++i) S().icons[size_t(i)].KeyValue = uint16_t(0x10 + i);
  S().icons[0].DisplayName = "one.jpg";
  S().icons[0].DisplayIndex = 3;
  S().icons[0].TargetPage = 2;
  // Type() empties the edit on the way to "3", so the surviving entries also show that an empty
  // count does not clear the list.
  Type(W<TEdit>("Edit516"), "3");
  ASSERT_EQ(S().icons.size(), 3u);
  Type(W<TEdit>("Edit516"), "5");
  ASSERT_EQ(S().icons.size(), 5u);
  EXPECT_EQ(S().icons[2].KeyValue, 0x12);
  for (int i : {3, 4}) {
    const tarn::TD_IconProp& icon = S().icons[size_t(i)];
    EXPECT_EQ(icon.KeyValue, 0);
    EXPECT_EQ(icon.DisplayIndex, -1);
    EXPECT_EQ(icon.TargetPage, -1);
    EXPECT_TRUE(icon.DisplayName.empty());
  }
  Type(W<TEdit>("Edit516"), "3");
  Show();
  EXPECT_EQ(Grid()->RowCount(), 4);
  EXPECT_EQ(GridRow(0), (std::vector<std::string>{"序号", "资源", "效果", "显示", "切换", "键值"}));
  // Row 1 is icon 0: DisplayIndex 3, DisplayName, TargetPage 2 and the key 0x10 as four hex
  // digits. An empty name is printed as -1, as row 3 shows.
  EXPECT_EQ(GridRow(1), (std::vector<std::string>{"1", "3", "-1", "one.jpg", "2", "0010"}));
  EXPECT_EQ(GridRow(3), (std::vector<std::string>{"3", "-1", "-1", "-1", "-1", "0012"}));
  // The show left the list alone.
  EXPECT_EQ(S().icons.size(), 3u);
  MainForm->SetLanguageFlag(1);
  Show();
  EXPECT_EQ(GridRow(0), (std::vector<std::string>{"index", "Icon/File", "effect", "Dis", "page", "vaule"}));
}

TEST_F(IconSliderSheetTest, BasicIconOpensTheDialogForTheCurrentRowAndItsStoreRewritesTheRow) {
  Type(W<TEdit>("Edit516"), "2");
  W<TRadioButton>("RadioButton27")->SetChecked(true);
  Show();
  {
    // Nothing is scripted here, so the empty log is the proof that the header row opened no form.
    TModalScript none;  // the header row: no dialog
    Grid()->SetRow(0);
    W<TButton>("Button80")->Click();
    EXPECT_TRUE(none.Done());
    EXPECT_TRUE(none.Log().empty());
  }
  MainForm->SettingsFolderPath = editortest::TempRoot() + "/slidersheet/";
  // Row 0 holds the headings, so grid row 2 stands for icons[1].
  Grid()->SetRow(2);
  TModalScript script;
  // The answer must be queued before the click, because the dialog runs modally inside Click().
  script.Form([](TForm& f) {
    ASSERT_EQ(&f, BasisSet);
    EXPECT_EQ(BasisSet->Edit2->Text(), "-1");
    BasisSet->Edit3->SetText("00C8");
    BasisSet->Button1->Click();
  });
  W<TButton>("Button80")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(S().icons[1].KeyValue, 0xC8);
  // The resource cell reads X after the dialog's store, whereas a show prints -1 there for a newly
  // added icon, as in the test above.
  EXPECT_EQ(GridRow(2), (std::vector<std::string>{"2", "X", "-1", "-1", "-1", "00C8"}));
}

}  // namespace

// The control palette, the property-sheet switch, the page-properties sheet, the key and voice
// fields of the area group and the helpers the sheets share.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/help/ImageSelect.h"
#include "editor/mainwindow/Palette.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "shared/project/TypeCodes.h"
#include "tests/editor/EditorFixture.h"

namespace {

// Works the global MainForm through its buttons, edits and boxes, and compares the globals, sheets
// and records they change. Palette clicks set EditState and PendingTypeCode, ShowPropertyList
// picks the one sheet to show and the scroll range, and the field handlers write into
// SelectedControl or the current page. The tests share one MainForm, so what a test leaves on it
// is there for the next; PagesFixture drops the pages and the selection after each of its tests.
// VisibleSheets returns names in tab order, so comparing it with a one-name list also proves that
// no second sheet is showing.
std::vector<std::string> VisibleSheets() {
  std::vector<std::string> shown;
  for (int i = 0; i < MainForm->pageControl->PageCount(); ++i)
    if (MainForm->pageControl->Pages(i)->TabVisible())
      shown.push_back(MainForm->pageControl->Pages(i)->Name());
  return shown;
}

// Pages with pictures of their own colours, removed again at the end of the test.
class PagesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    editortest::EnsureEditorForms();
    editortest::DropProject();
  }
  // PageVector holds raw pointers, so the pages are deleted before the vector is cleared. A test
  // also calls this between its cases, so it must leave a state that AddPages can build on.
  void TearDown() override {
    MainForm->SelectedControl = nullptr;
    for (CMyPageManage* p : MainForm->PageVector) delete p;
    MainForm->PageVector.clear();
    MainForm->CurrentPageIndex = -1;
    MainForm->ToolbarOpenFlag = 0;
  }
  void AddPages(int n) {
    for (int i = 0; i < n; ++i) {
      TPicture pic;
      // The red part tells the pages apart: page 1 is (40, 200, 100) and page 2 is (80, 200, 100),
      // which the swipe test looks for in the previews.
      pic.SetSize(40, 30, RGBColor(40 * i, 200, 100));
      auto* page = new CMyPageManage;
      page->PicturePath = editortest::TempRoot() + "/prop" + std::to_string(i) + ".png";
      ASSERT_TRUE(pic.SaveToFile(page->PicturePath));
      MainForm->PageVector.push_back(page);
    }
    // Set even when n is 0, so a caller that wants no pages has to put the index back to -1
    // itself.
    MainForm->CurrentPageIndex = 0;
  }
  // The index is not checked; it must be below the number of pages added.
  CMyPageManage* Page(int i) { return MainForm->PageVector[static_cast<size_t>(i)]; }
};

TEST(Palette, EveryEntryArmsItsTypeCode) {
  editortest::EnsureEditorForms();
  std::set<int> armed;
  for (const TPaletteEntry& e : PaletteEntries()) {
    SCOPED_TRACE(e.button);
    auto* button = MainForm->Find<TToolButton>(e.button);
    ASSERT_NE(button, nullptr);
    // A toolBar value of 1 means ToolBar1; any other value is expected on ToolBar3.
    EXPECT_EQ(button->Parent(), e.toolBar == 1 ? MainForm->ToolBar1 : MainForm->ToolBar3);
    EXPECT_EQ(button->Hint(), e.hint);
    // Both globals are cleared so that the values checked below come from this click and not from
    // the entry before.
    EditState = 0;
    PendingTypeCode = 0;
    button->Click();
    EXPECT_EQ(EditState, 1);
    EXPECT_EQ(PendingTypeCode, e.typeCode);
    // An entry without a menu item has a null name here and is tested through its button alone.
    if (e.menuItem) {
      auto* item = MainForm->Find<TMenuItem>(e.menuItem);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->Parent(), MainForm->ControlMenu);
      EXPECT_EQ(item->Caption(), e.menuCaption);
      // Starts from 2 so that the item has to set the state to 1 itself; the button click had
      // already left it at 1.
      EditState = 2;
      PendingTypeCode = 0;
      item->Click();
      EXPECT_EQ(EditState, 1);
      EXPECT_EQ(PendingTypeCode, e.typeCode);
    }
    armed.insert(e.typeCode);
  }
  // Every code of the type table but the password control is on the palette.
  std::set<int> expected;
  for (const tarn::TypeCodeInfo& t : tarn::AllTypeCodes())
    if (t.inPalette) expected.insert(t.code);
  // Comparing sets checks both directions, a missing code and an extra one, while two entries may
  // still arm the same code.
  EXPECT_EQ(armed, expected);
  // Every button shows a text of its own: no component name, no text shared by two kinds.
  std::map<std::string, int> kindOfCaption;
  for (const TPaletteEntry& e : PaletteEntries()) {
    const std::string caption = MainForm->Find<TToolButton>(e.button)->Caption();
    EXPECT_FALSE(caption.empty()) << e.button;
    // With position 0, rfind matches only at the start of the text, so this is a prefix test.
    EXPECT_EQ(caption.rfind("ToolButton", 0), std::string::npos) << e.button;
    // emplace keeps the first code stored for a caption. When the caption comes again, fresh is
    // false and the codes must agree.
    const auto [at, fresh] = kindOfCaption.emplace(caption, e.typeCode);
    EXPECT_TRUE(fresh || at->second == e.typeCode) << caption;
  }
  // Two clicks: the last type chosen is armed, and nothing else of the state changes.
  MainForm->Find<TToolButton>("ToolButton49")->Click();
  MainForm->Find<TToolButton>("ToolButton62")->Click();
  EXPECT_EQ(PendingTypeCode, 0x5A15);
  // The clicks left a type armed; later tests should not start in that state.
  EditState = 0;
}

TEST_F(PagesFixture, ShowPropertyListShowsTheSheetOfEveryTypeCode) {
  AddPages(1);
  auto* control = new TMyImage(MainForm->Panel3);
  MainForm->SelectedControl = control;
  // Show functions record whether their sheet was already visible when they ran.
  std::vector<std::pair<int, bool>> runs;
  for (const tarn::TypeCodeInfo& t : tarn::AllTypeCodes())
    MainForm->SetSheetShowFunction(t.code, [&runs, code = t.code] {
      runs.emplace_back(code, MainForm->PropertySheet(code)->TabVisible());
    });
  // With a control selected, the tool bar flag must make no difference to the sheet shown.
  for (int16_t flag : {0, 1}) {
    MainForm->ToolbarOpenFlag = flag;
    for (const tarn::TypeCodeInfo& t : tarn::AllTypeCodes()) {
      SCOPED_TRACE(t.sheet);
      // Emptied before each call, so the comparison below also proves that the show function ran
      // exactly once.
      runs.clear();
      MainForm->ShowPropertyList(t.code);
      EXPECT_EQ(VisibleSheets(), std::vector<std::string>{t.sheet});
      TTabSheet* sheet = MainForm->PropertySheet(t.code);
      ASSERT_NE(sheet, nullptr);
      EXPECT_EQ(sheet->Caption(), t.sheetCaption);
      EXPECT_EQ(MainForm->pageControl->ActivePage(), sheet);
      // These three kinds run their show function before the sheet becomes visible, so 0x5A25
      // expects {0x5A25, false}; the others expect true.
      const bool fillFirst = t.code == 0x5A25 || t.code == 0xA504 || t.code == 0xA505;
      EXPECT_EQ(runs, (std::vector<std::pair<int, bool>>{{t.code, !fillFirst}}));
    }
  }
  // The registered functions refer to the local runs, so they are replaced by empty ones before it
  // goes out of scope.
  for (const tarn::TypeCodeInfo& t : tarn::AllTypeCodes()) MainForm->SetSheetShowFunction(t.code, {});
  delete control;
}

TEST_F(PagesFixture, ScrollRangeFollowsTheRangeControlOfTheSheet) {
  auto* control = new TMyImage(MainForm->Panel3);
  MainForm->SelectedControl = control;
  // The sheet's own range control when it has one, else a stand-in.
  TTabSheet* sheet = MainForm->PropertySheet(0x5A00);
  TPanel* own = sheet->Find<TPanel>("Panel11");
  TPanel* panel = own ? own : new TPanel(sheet, "Panel11");
  const int oldLeft = panel->Left(), oldTop = panel->Top(), oldWidth = panel->Width(),
            oldHeight = panel->Height();
  panel->SetBounds(0, 20, 100, 300);
  // The range reaches the range control's bottom plus the margin, and the page control's bottom
  // (the page control grows with a tall sheet).
  TPageControl* pages = MainForm->Panel2->Find<TPageControl>("pageControl");
  // Measured at each call, because ShowPropertyList may resize the page control. Read it only
  // after the sheet has been switched.
  auto pagesBottom = [pages] { return pages->Top() + pages->Height() + 8; };
  MainForm->ShowPropertyList(0x5A00);
  // The first term is top 20 plus height 300 plus margin 157, which is 477; the page control's
  // bottom wins if it lies lower.
  const int range = std::max(20 + 300 + 157, pagesBottom());
  EXPECT_EQ(MainForm->PropertyPanelRange, range);
  EXPECT_EQ(MainForm->Panel2->VertScrollBar()->Range(), range);
  panel->SetBounds(0, 20, 100, 900);  // taller than the page control's designed height
  MainForm->ShowPropertyList(0x5A00);
  // The page area without the tabs must hold the panel down to its bottom, 20 + 900 = 920. The
  // range is then at least 920 + 157 = 1077.
  EXPECT_GE(pages->Height() - pages->TabHeight(), 920);
  EXPECT_EQ(MainForm->PropertyPanelRange, std::max(20 + 900 + 157, pagesBottom()));
  panel->SetBounds(0, 20, 100, 300);
  MainForm->ShowPropertyList(0xFE11);  // no range control yet: its margin, or the page control
  EXPECT_EQ(MainForm->PropertyPanelRange, std::max(40, pagesBottom()));
  // Makes the range of this sheet the last one computed again, which is the value the next step
  // expects to see applied.
  MainForm->ShowPropertyList(0x5A00);
  // A kind of a known group without a sheet shows none and applies the last range again.
  MainForm->Panel2->VertScrollBar()->SetRange(10);
  MainForm->ShowPropertyList(0x5A07);
  EXPECT_TRUE(VisibleSheets().empty());
  EXPECT_EQ(MainForm->Panel2->VertScrollBar()->Range(), range);
  // Another group leaves the range alone.
  MainForm->Panel2->VertScrollBar()->SetRange(10);
  MainForm->ShowPropertyList(0x1234);
  EXPECT_TRUE(VisibleSheets().empty());
  EXPECT_EQ(MainForm->Panel2->VertScrollBar()->Range(), 10);
  EXPECT_EQ(MainForm->PropertyPanelRange, range);
  if (own) panel->SetBounds(oldLeft, oldTop, oldWidth, oldHeight);
  else delete panel;
  MainForm->SelectedControl = nullptr;
  delete control;
}

TEST_F(PagesFixture, NoControlShowsThePagePropertiesUnlessOpeningFromTheToolBar) {
  struct Case {
    int pages;
    bool selected;
    int code;
    int16_t toolbarFlag;
    std::vector<std::string> shown;
  };
  // A code of -1 shows the page sheet even with a control selected, and a real code without a
  // selection does the same. With the flag at 1 neither case shows a sheet.
  const Case cases[] = {
      {0, false, -1, 0, {}},          {1, false, -1, 0, {"PageProp"}},
      {1, true, -1, 0, {"PageProp"}}, {1, false, 0x5A00, 0, {"PageProp"}},
      {1, false, -1, 1, {}},          {1, true, -1, 1, {}},
  };
  auto* control = new TMyImage(MainForm->Panel3);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pages) + " " + std::to_string(c.code));
    // Each case starts without pages. The control is not on a page, so it outlives this and can be
    // selected again.
    TearDown();
    AddPages(c.pages);
    if (c.pages == 0) MainForm->CurrentPageIndex = -1;
    MainForm->SelectedControl = c.selected ? control : nullptr;
    MainForm->ToolbarOpenFlag = c.toolbarFlag;
    // 99 is a marker: the call must reset the range to -1 in every case, also when the page sheet
    // is shown.
    MainForm->PropertyPanelRange = 99;
    MainForm->ShowPropertyList(c.code);
    EXPECT_EQ(VisibleSheets(), c.shown);
    EXPECT_EQ(MainForm->PropertyPanelRange, -1);
  }
  MainForm->SelectedControl = nullptr;
  delete control;
}

TEST(SheetHelpers, EdgeCases) {
  editortest::EnsureEditorForms();
  // The results are positions counted from 1, with 0 for no bad character or an empty text: "12G4"
  // gives 3. The literal with two high bytes is split because a hex escape would otherwise take in
  // the digit 1.
  const struct {
    std::string text;
    int nonHex, nonDigit;
  } chars[] = {
      {"", 0, 0},        {"1aF", 0, 2},  {"12G4", 3, 3}, {"x", 1, 1},
      {"\xD6\xD0" "1", 1, 1}, {"-5", 1, 1}, {"123", 0, 0}, {"12a", 0, 3},
  };
  for (const auto& c : chars) {
    EXPECT_EQ(FirstNonHexChar(c.text), c.nonHex) << c.text;
    EXPECT_EQ(FirstNonDigitChar(c.text), c.nonDigit) << c.text;
  }
  EXPECT_EQ(HexTextOrDefault("1A2b", 7), "1A2b");
  // One bad character discards the whole text for the default, written as a number. An empty text
  // has no bad character and is returned as it is.
  EXPECT_EQ(HexTextOrDefault("12g", 7), "7");
  EXPECT_EQ(HexTextOrDefault("", 7), "");

  // The codes are not consecutive, 0x07 and 0x11 follow 0x04, so row and code need a lookup in
  // both directions.
  const int readCodes[] = {0x01, 0x02, 0x03, 0x04, 0x07, 0x11};
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(ModbusReadCodeOfIndex(row), readCodes[row]);
    EXPECT_EQ(ModbusReadIndexOfCode(readCodes[row]), row);
  }
  const int writeCodes[] = {0x05, 0x06, 0x0F, 0x10};
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(ModbusWriteCodeOfIndex(row), writeCodes[row]);
    EXPECT_EQ(ModbusWriteIndexOfCode(writeCodes[row]), row);
  }
  for (int row : {-1, 6, 100}) EXPECT_EQ(ModbusReadCodeOfIndex(row), 0x01);
  for (int row : {-1, 4, 100}) EXPECT_EQ(ModbusWriteCodeOfIndex(row), 0x05);
  // An unknown code gives row 0, the same as code 0x01, so the caller cannot tell the two apart.
  // 0x05 is a write code and counts as unknown here.
  for (int code : {0x0B, 0x05, 0, -1}) EXPECT_EQ(ModbusReadIndexOfCode(code), 0);
  for (int code : {0x01, 0x11, 0}) EXPECT_EQ(ModbusWriteIndexOfCode(code), 0);

  // This test has no fixture to clean up, so it needs an empty list to start with and removes its
  // own page at the end.
  ASSERT_TRUE(MainForm->PageVector.empty());
  MainForm->PageVector.push_back(new CMyPageManage);
  EXPECT_TRUE(MainForm->IsPageIndexValid(0));
  EXPECT_FALSE(MainForm->IsPageIndexValid(1));
  // The cast turns -1, the value for no current page, into the largest unsigned number, which must
  // be rejected as too high.
  EXPECT_FALSE(MainForm->IsPageIndexValid(static_cast<unsigned>(-1)));
  delete MainForm->PageVector.back();
  MainForm->PageVector.clear();
}

TEST(SheetHelpers, BacnetPointLookup) {
  editortest::EnsureEditorForms();
  auto& t = MainForm->BacnetPointTable;
  // The table is stored by column: t[c][r] is column c of row r. The lookup compares columns 1 and
  // 2.
  for (auto& column : t) column.assign(4, std::string());
  const char* rows[][3] = {{"a", "1", "7"}, {"b", "", "8"}, {"c", "2", "8"}, {"d", "3", "9"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) t[c][static_cast<size_t>(r)] = rows[r][c];
  MainForm->BacnetPointRows = 3;  // rows 0 to 2 were read
  // For {1, 8} both values occur, but in rows 0 and 2, so nothing matches. {3, 9} stands in row 3,
  // beyond the three rows read. {2, 8} has to get past the empty cell of row 1.
  const struct {
    int first, second, row;
  } cases[] = {{1, 7, 0}, {2, 8, 2}, {0, 7, -1}, {1, 8, -1}, {3, 9, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(MainForm->FindBacnetPointIndex(c.first, c.second), c.row) << c.first << "," << c.second;
  // A cell that is no number ends the scan with the parse error.
  t[1][1] = "x5";
  TModalScript script;
  script.Message([](const TMessageRequest& m) {
    EXPECT_NE(m.text.find("x5"), std::string::npos);
    return mrOk;
  });
  EXPECT_EQ(MainForm->FindBacnetPointIndex(2, 8), -1);
  EXPECT_TRUE(script.Done());
  // A bound past the table reads no further than its last row.
  MainForm->BacnetPointRows = 5000;
  // The bad cell is emptied so that the scan can pass row 1 again and reach the match in row 2.
  t[1][1].clear();
  EXPECT_EQ(MainForm->FindBacnetPointIndex(2, 8), 2);
  for (auto& column : t) column.clear();
  MainForm->BacnetPointRows = 0;
}

TEST_F(PagesFixture, KeyAndVoiceFieldsOfTheAreaGroup) {
  TMyImage* touch = MainForm->NewImage4Form(u"t", 0xFE0F, 0, 0, 20, 20, nullptr);
  TMyImage* display = MainForm->NewImage4Form(u"d", 0x5A00, 0, 0, 20, 20, nullptr);
  ASSERT_TRUE(touch->TouchRecord);
  MainForm->SelectedControl = touch;
  MainForm->CheckBox139->SetChecked(true);
  EXPECT_EQ(touch->KeyControl, 1);
  // A bad last digit is dropped and the value is that of the text left in the edit.
  MainForm->Edit260->SetText("1G");
  EXPECT_EQ(MainForm->Edit260->Text(), "1");
  EXPECT_EQ(touch->KeyCode, 1);
  MainForm->Edit260->SetText("G");
  EXPECT_EQ(MainForm->Edit260->Text(), "");
  EXPECT_EQ(touch->KeyCode, 0);
  MainForm->Edit260->SetText("12");
  EXPECT_EQ(MainForm->Edit260->Text(), "12");
  EXPECT_EQ(touch->KeyCode, 0x12);
  // Emptying the edit directly keeps the last key code, unlike "G" above, where the dropped
  // character left an empty text and stored 0.
  MainForm->Edit260->SetText("");
  EXPECT_EQ(touch->KeyCode, 0x12);

  MainForm->CheckBox140->SetChecked(true);
  EXPECT_EQ(touch->VoiceControl, 1);
  // Voice mode switches key mode off in the record, but the key box stays checked, so the box does
  // not tell which mode is active.
  EXPECT_EQ(touch->KeyControl, 0);
  EXPECT_TRUE(MainForm->CheckBox139->Checked());
  MainForm->Edit261->SetText("A5");
  MainForm->Edit273->SetText("3");
  EXPECT_EQ(touch->VoiceId, 0xA5);
  EXPECT_EQ(touch->VoiceSegments, 3);
  MainForm->Edit261->SetText("A5Z");
  EXPECT_EQ(MainForm->Edit261->Text(), "A5");
  EXPECT_EQ(touch->VoiceId, 0xA5);
  MainForm->Edit273->SetText("3x");
  EXPECT_EQ(touch->VoiceSegments, 3);
  // Unlike the key code, an emptied voice number is stored as 0.
  MainForm->Edit261->SetText("");
  EXPECT_EQ(touch->VoiceId, 0);
  // Gives VoiceId a value again, so that the reset by the unchecked box can be seen; VoiceSegments
  // still holds 3.
  MainForm->Edit261->SetText("7");
  MainForm->CheckBox140->SetChecked(false);
  EXPECT_EQ(touch->VoiceControl, 0);
  EXPECT_EQ(touch->VoiceId, 0);
  EXPECT_EQ(touch->VoiceSegments, 0);

  // A control without a touch record takes neither mode.
  MainForm->CheckBox139->SetChecked(false);
  MainForm->SelectedControl = display;
  MainForm->CheckBox139->SetChecked(true);
  MainForm->CheckBox140->SetChecked(true);
  EXPECT_EQ(display->KeyControl, 0);
  EXPECT_EQ(display->VoiceControl, 0);
  MainForm->CheckBox139->SetChecked(false);
  MainForm->CheckBox140->SetChecked(false);
  MainForm->SelectedControl = nullptr;
  // The pages must not list the two controls any longer when these are deleted, since TearDown
  // deletes the pages only afterwards.
  for (CMyPageManage* p : MainForm->PageVector) p->Controls.clear();
  delete touch;
  delete display;
}

TEST_F(PagesFixture, SwipePagesOfThePagePropertiesSheet) {
  AddPages(3);
  TModalScript script;
  // Without a current page nothing is shown and nothing is stored.
  MainForm->CurrentPageIndex = -1;
  MainForm->Button161Click(nullptr);
  MainForm->Button162Click(nullptr);
  // Flips whatever state the box was left in, so there is a change to handle in any case.
  MainForm->CheckBox259->SetChecked(!MainForm->CheckBox259->Checked());
  EXPECT_TRUE(script.Done());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Page(i)->SwipeEnabled, 0);

  MainForm->CurrentPageIndex = 0;
  // Unchecked first, so that the next line is a change whatever state the flip above left.
  MainForm->CheckBox259->SetChecked(false);
  MainForm->CheckBox259->SetChecked(true);
  EXPECT_EQ(Page(0)->SwipeEnabled, 1);
  EXPECT_TRUE(MainForm->Button161->Enabled());
  // The answer is queued before the click, because the picker is modal and runs inside
  // Button161Click.
  script.Form([](TForm& f) {
    ASSERT_EQ(&f, ImageSelect);
    ImageSelect->Selected = 1;
    ImageSelect->PageIndex = 2;
    f.SetModalResult(mrOk);
  });
  MainForm->Button161Click(nullptr);
  EXPECT_EQ(Page(0)->SwipeLeftPage, 2);
  EXPECT_EQ(MainForm->Edit626->Text(), "2");
  // Page 2 has red 40 * 2 = 80, so the preview shows the chosen page and not the current one.
  EXPECT_EQ(MainForm->Image41->Picture()->Pixel(1, 1), RGBColor(80, 200, 100));
  // A cancelled picker stores no page and clears the picture.
  script.CloseBox();
  MainForm->Button161Click(nullptr);
  // Cancelling does not keep the earlier choice: the stored 2 is replaced by -1.
  EXPECT_EQ(Page(0)->SwipeLeftPage, -1);
  EXPECT_EQ(MainForm->Edit626->Text(), "-1");
  EXPECT_TRUE(MainForm->Image41->Picture()->Empty());
  EXPECT_TRUE(script.Done());

  // The sheet follows the page: page 0 swipes right to page 1, page 1 does not swipe.
  Page(0)->SwipeRightPage = 1;
  // Page 1 gets a target while its SwipeEnabled is still 0, to tell what the sheet shows from what
  // the page stores.
  Page(1)->SwipeLeftPage = 2;
  MainForm->ShowPageProperty();
  EXPECT_TRUE(MainForm->CheckBox259->Checked());
  EXPECT_EQ(MainForm->Edit627->Text(), "1");
  EXPECT_EQ(MainForm->Image42->Picture()->Pixel(1, 1), RGBColor(40, 200, 100));
  MainForm->CurrentPageIndex = 1;
  MainForm->ShowPageProperty();
  EXPECT_FALSE(MainForm->CheckBox259->Checked());
  EXPECT_FALSE(MainForm->Button161->Enabled());
  EXPECT_EQ(MainForm->Edit626->Text(), "-1");
  EXPECT_TRUE(MainForm->Image41->Picture()->Empty());
  EXPECT_TRUE(MainForm->Image42->Picture()->Empty());
  // The sheet showed -1 for the page that does not swipe, but filling it must not write that back
  // over the stored target.
  EXPECT_EQ(Page(1)->SwipeLeftPage, 2);
}

}  // namespace

// The page list (delete, move up and down, clicks), the control list, and the page references of
// the controls that follow their pages.
#include <gtest/gtest.h>

#include "tests/editor/mainwindow/CanvasEditingFixture.h"

namespace {

using canvastest::CanvasTest;
using namespace layout;

std::vector<std::string> Rows(TListBox* list) { return list->Items()->ToVector(); }

// A y inside row `row` of the list, in the list's coordinates.
int RowY(TListBox* list, int row) {
  for (int y = 0; y < list->Height(); ++y)
    if (list->ItemAtPos(5, y) == row) return y + 2;
  return -1;
}

int16_t At(TMyImage* c, size_t offset) { return tarn::GetI16(c->RecordBytes(), offset); }
void Set(TMyImage* c, size_t offset, int v) {
  tarn::PutU16(c->RecordBytes(), offset, static_cast<uint16_t>(v));
}

class PageRefTest : public CanvasTest {
 protected:
  // Pages 0-4 (0.bmp .. 4.bmp); the referring controls on page 0 and one control on page 4.
  void SetUp() override {
    CanvasTest::SetUp();
    MakePages(5);
    toThree = Place(0xFE05, 0, 0, 10, 10);
    Set(toThree, touch::targetPage, 3);
    Set(toThree, touch::pressEffect, 4);  // from page 4
    toTwo = Place(0xFE05, 20, 0, 10, 10);
    Set(toTwo, touch::targetPage, 2);
    fromLibrary = Place(0xFE05, 40, 0, 10, 10);
    Set(fromLibrary, touch::effectFromLibrary, 1);
    Set(fromLibrary, touch::pressEffect, 3);  // library entry 3, not a page
    none = Place(0xFE05, 60, 0, 10, 10);  // target -1 from the factory
    struct Keyboard {
      int code;
      size_t offset;
      int page;
    } keyboards[] = {{0xFE00, var_input::keyboardPage, 4},
                     {0xFE01, pop_menu::menuPage, 3},
                     {0xFE04, rtc_setting::keyboardPage, 1},
                     {0xFE06, ascii_input::keyboardPage, 2},
                     {0xFE99, gbk_input::keyboardPage, 4}};
    for (const Keyboard& k : keyboards) {
      TMyImage* c = Place(k.code, 80, 20, 10, 10);
      ASSERT_GE(c->TouchRecord->bytes.size(), k.offset + 2);
      Set(c, k.offset, k.page);
      keyboard.push_back({c, k.offset});
    }
    slider = Place(0xA502, 100, 100, 50, 50);
    tarn::TD_IconProp icon;
    icon.TargetPage = 3;
    tarn::TD_IconOperat area;
    area.AreaPage = 2;
    icon.Areas = {area};
    icon.AreaCount = 1;
    tarn::TD_IconProp pageless;
    pageless.TargetPage = -1;
    slider->IconSlider->icons = {icon, pageless};
    slider->IconSlider->head.iconCount = 2;
    special = Place(0xA501, 200, 100, 50, 50);
    Set(special, layout::special::targetPage, 4);
    special->TargetPageName = "4.bmp";  // as the sheet's page picker sets it
    ShowPage(4);
    onLast = Place(0x5A00, 0, 0, 10, 10);
    ASSERT_EQ(At(onLast, place::page), 4);
    ShowPage(0);
    // As the open does.
    MainForm->LinkTouchPageNames();
    MainForm->LinkSliderPageNames();
  }

  TMyImage *toThree, *toTwo, *fromLibrary, *none, *slider, *special, *onLast;
  std::vector<std::pair<TMyImage*, size_t>> keyboard;

  std::vector<int> KeyboardPages() {
    std::vector<int> v;
    for (auto& [c, offset] : keyboard) v.push_back(At(c, offset));
    return v;
  }
};

TEST_F(PageRefTest, OpenNamesEveryReference) {
  EXPECT_EQ(toThree->TargetPageName, "3.bmp");
  EXPECT_EQ(toThree->EffectPageName, "4.bmp");
  EXPECT_EQ(fromLibrary->EffectPageName, "");
  EXPECT_EQ(none->TargetPageName, "");
  const std::vector<std::string> names = {"4.bmp", "3.bmp", "1.bmp", "2.bmp", "4.bmp"};
  for (size_t i = 0; i < keyboard.size(); ++i)
    EXPECT_EQ(keyboard[i].first->KeyboardPageName, names[i]) << std::hex << keyboard[i].first->TypeCode;
  EXPECT_EQ(slider->IconSlider->icons[0].TargetPagePath, "3.bmp");
  EXPECT_EQ(slider->IconSlider->icons[0].Areas[0].AreaPagePath, "2.bmp");
  EXPECT_EQ(slider->IconSlider->icons[1].TargetPagePath, "0");
}

TEST_F(PageRefTest, DeletingPageTwoThenMovingAKeyboardPage) {
  MainForm->ListBox1->SetItemIndex(2);
  MainForm->Button6Click(nullptr);
  EXPECT_EQ(Rows(MainForm->ListBox1),
            (std::vector<std::string>{" 0 | 0.bmp", " 1 | 1.bmp", " 2 | 3.bmp", " 3 | 4.bmp"}));
  EXPECT_EQ(MainForm->CurrentPageIndex, 3);
  EXPECT_EQ(MainForm->ListBox1->ItemIndex(), 3);
  EXPECT_EQ(Page(3)->PictureFileName, "4.bmp");
  EXPECT_EQ(MainForm->ListBox4->Items()->Count(), 1);  // the shown page's control list
  EXPECT_EQ(At(toThree, touch::targetPage), 2);
  EXPECT_EQ(At(toThree, touch::pressEffect), 3);
  EXPECT_EQ(At(toTwo, touch::targetPage), -1);
  EXPECT_EQ(toTwo->TargetPageName, "");
  EXPECT_EQ(At(fromLibrary, touch::pressEffect), 3);
  EXPECT_EQ(At(none, touch::targetPage), -1);
  EXPECT_EQ(KeyboardPages(), (std::vector<int>{3, 2, 1, -1, 3}));
  EXPECT_EQ(keyboard[3].first->KeyboardPageName, "");
  EXPECT_EQ(slider->IconSlider->icons[0].TargetPage, 2);
  EXPECT_EQ(slider->IconSlider->icons[0].Areas[0].AreaPage, -1);
  EXPECT_EQ(slider->IconSlider->icons[1].TargetPage, -1);
  EXPECT_EQ(slider->IconSlider->icons[1].TargetPagePath, "");
  EXPECT_EQ(At(special, layout::special::targetPage), 3);
  EXPECT_EQ(At(onLast, place::page), 3);

  // Page 3 (4.bmp, a keyboard page) moves up to position 2.
  MainForm->Button7Click(nullptr);
  EXPECT_EQ(Rows(MainForm->ListBox1),
            (std::vector<std::string>{" 0 | 0.bmp", " 1 | 1.bmp", " 2 | 4.bmp", " 3 | 3.bmp"}));
  EXPECT_EQ(MainForm->CurrentPageIndex, 2);
  EXPECT_EQ(MainForm->ListBox1->ItemIndex(), 2);
  EXPECT_EQ(At(toThree, touch::targetPage), 3);
  EXPECT_EQ(At(toThree, touch::pressEffect), 2);
  EXPECT_EQ(At(fromLibrary, touch::pressEffect), 3);
  EXPECT_EQ(KeyboardPages(), (std::vector<int>{2, 3, 1, -1, 2}));
  EXPECT_EQ(slider->IconSlider->icons[0].TargetPage, 3);
  EXPECT_EQ(At(special, layout::special::targetPage), 2);
  EXPECT_EQ(At(onLast, place::page), 2);
  EXPECT_EQ(At(toThree, place::page), 0);

  // And back down; the first page up and the last page down do nothing.
  MainForm->Button8Click(nullptr);
  EXPECT_EQ(KeyboardPages(), (std::vector<int>{3, 2, 1, -1, 3}));
  EXPECT_EQ(MainForm->CurrentPageIndex, 3);
  MainForm->Button8Click(nullptr);
  EXPECT_EQ(MainForm->CurrentPageIndex, 3);
  EXPECT_EQ(Page(3)->PictureFileName, "4.bmp");
  MainForm->ListBox1->SetItemIndex(0);
  MainForm->Button7Click(nullptr);
  EXPECT_EQ(Page(0)->PictureFileName, "0.bmp");
}

// An effect that is a library icon keeps its index even when the control still carries a page
// name (a copy of a control, a name from before the icon): the relink follows the flag.
TEST_F(PageRefTest, LibraryEffectKeepsItsIndexWhateverPageNameItCarries) {
  fromLibrary->EffectPageName = "4.bmp";
  special->EffectPageName = "2.bmp";
  Set(special, layout::special::effectFromLibrary, 1);
  Set(special, layout::special::pressEffect, 7);
  MainForm->ListBox1->SetItemIndex(2);
  MainForm->Button6Click(nullptr);  // 2.bmp goes
  MainForm->ListBox1->SetItemIndex(3);
  MainForm->Button7Click(nullptr);  // 4.bmp moves up
  EXPECT_EQ(At(fromLibrary, touch::pressEffect), 3);
  EXPECT_EQ(At(fromLibrary, touch::effectFromLibrary), 1);
  EXPECT_EQ(At(special, layout::special::pressEffect), 7);
  EXPECT_EQ(fromLibrary->EffectPageName, "");
  // A page effect beside it still follows its page.
  EXPECT_EQ(At(toThree, touch::pressEffect), 2);
}

// The music player's button IDs name pages while they are no library icons; the open names the
// IDs in use.
TEST_F(PageRefTest, MusicPlayerButtonsFollowTheirPages) {
  namespace m = layout::music_play;
  TMyImage* pages = Place(0xFE20, 120, 0, 10, 10);
  TMyImage* icons = Place(0xFE20, 140, 0, 10, 10);
  for (TMyImage* c : {pages, icons}) {
    uint8_t* r = c->RecordBytes();
    r[m::functionGroup] = 1;
    r[m::playOn] = 1;
    r[m::playIcon] = 4;
    r[m::pauseOn] = 0;  // not in use: stays
    r[m::pauseIcon] = 3;
    r[m::stopOn] = 1;
    r[m::stopIcon] = 2;
    r[m::otherIcon] = 1;  // the other-function row is not in use in play mode
  }
  icons->RecordBytes()[m::fromLibrary] = 1;
  MainForm->LinkTouchPageNames();
  EXPECT_EQ(pages->ButtonPageNames, (std::array<std::string, 4>{"4.bmp", "", "2.bmp", ""}));
  MainForm->ListBox1->SetItemIndex(2);
  MainForm->Button6Click(nullptr);  // 2.bmp goes
  MainForm->ListBox1->SetItemIndex(3);
  MainForm->Button7Click(nullptr);  // 4.bmp moves up
  const uint8_t* r = pages->RecordBytes();
  EXPECT_EQ(r[m::playIcon], 2);
  EXPECT_EQ(r[m::pauseIcon], 3);
  EXPECT_EQ(r[m::stopIcon], 255);
  EXPECT_EQ(r[m::otherIcon], 1);
  EXPECT_EQ(At(pages, touch::pressEffect), -1);
  const uint8_t* lib = icons->RecordBytes();
  EXPECT_EQ(std::vector<int>({lib[m::playIcon], lib[m::pauseIcon], lib[m::stopIcon], lib[m::otherIcon]}),
            std::vector<int>({4, 3, 2, 1}));
}

// The roll selection and the floating control pick their effect and switch pages on their sheets:
// an opened project names them, and they follow their pages as the touch records do.
TEST_F(PageRefTest, OpenNamesTheSpecialControlsPagesToo) {
  TMyImage* roll = Place(0xA501, 300, 100, 50, 50);
  Set(roll, layout::special::pressEffect, 4);
  TMyImage* rollIcon = Place(0xA501, 300, 200, 50, 50);
  Set(rollIcon, layout::special::effectFromLibrary, 1);
  Set(rollIcon, layout::special::pressEffect, 4);
  TMyImage* floating = Place(0xA504, 400, 100, 50, 50);
  Set(floating, layout::special::targetPage, 4);
  Set(floating, layout::special::pressEffect, 1);
  MainForm->LinkTouchPageNames();
  EXPECT_EQ(roll->EffectPageName, "4.bmp");
  EXPECT_EQ(roll->TargetPageName, "");
  EXPECT_EQ(rollIcon->EffectPageName, "");
  EXPECT_EQ(floating->TargetPageName, "4.bmp");
  MainForm->ListBox1->SetItemIndex(2);
  MainForm->Button6Click(nullptr);  // 2.bmp goes
  MainForm->ListBox1->SetItemIndex(3);
  MainForm->Button7Click(nullptr);  // 4.bmp moves up
  EXPECT_EQ(At(roll, layout::special::pressEffect), 2);
  EXPECT_EQ(At(roll, layout::special::targetPage), -1);
  EXPECT_EQ(At(rollIcon, layout::special::pressEffect), 4);
  EXPECT_EQ(At(floating, layout::special::targetPage), 2);
  EXPECT_EQ(At(floating, layout::special::pressEffect), 1);
}

TEST_F(PageRefTest, PastedCopiesFollowTheirPagesAsTheirSourcesDo) {
  // The page-switch key (to page 3, press effect from page 4) and the keyboard of the data entry
  // (page 4), copied and pasted onto page 4.
  TMyImage* entry = keyboard[0].first;
  for (TMyImage* source : {toThree, entry}) {
    EditState = 2;
    MainForm->SelectedControl = source;
    MainForm->CopySelection();
    ShowPage(4);
    MainForm->PasteSelection();
    ShowPage(0);
  }
  ASSERT_EQ(Page(4)->Controls.size(), 3u);
  TMyImage* switchCopy = Page(4)->Controls[1];
  TMyImage* entryCopy = Page(4)->Controls[2];
  EXPECT_EQ(At(switchCopy, touch::targetPage), 3);
  EXPECT_EQ(At(entryCopy, var_input::keyboardPage), 4);

  // The copies' pages after each step, as their sources'.
  auto expectPages = [&](int target, int effect, int keyboardPage) {
    for (TMyImage* c : {toThree, switchCopy}) {
      EXPECT_EQ(At(c, touch::targetPage), target);
      EXPECT_EQ(At(c, touch::pressEffect), effect);
    }
    for (TMyImage* c : {entry, entryCopy}) EXPECT_EQ(At(c, var_input::keyboardPage), keyboardPage);
  };
  // Page 1 goes: every page after it moves up by one.
  MainForm->ListBox1->SetItemIndex(1);
  MainForm->Button6Click(nullptr);
  expectPages(2, 3, 3);
  EXPECT_EQ(At(switchCopy, place::page), 3);
  // And a move: page 3 (4.bmp) up to position 2.
  MainForm->ListBox1->SetItemIndex(3);
  MainForm->Button7Click(nullptr);
  expectPages(3, 2, 2);
}

TEST_F(CanvasTest, DeletingTheOnlyPageEmptiesBothLists) {
  TMyImage* a = Place(0xFE00, 10, 10, 20, 20);
  EditState = 2;
  vcl::SimClick(a, 2, 2);
  MainForm->ListBox1->SetItemIndex(0);
  MainForm->Button6Click(nullptr);
  EXPECT_TRUE(MainForm->PageVector.empty());
  EXPECT_EQ(MainForm->ListBox1->Items()->Count(), 0);
  EXPECT_EQ(MainForm->ListBox4->Items()->Count(), 0);
  EXPECT_FALSE(MainForm->Image1->Visible());
  EXPECT_EQ(MainForm->SelectedControl, nullptr);
  EXPECT_FALSE(MainForm->tlhandle->Visible());
}

TEST_F(CanvasTest, PageRowsClicksAndTabs) {
  MakePages(12);
  EXPECT_EQ(MainForm->ListBox1->Items()->Strings(10), "10 | 10.bmp");
  vcl::SimSelect(MainForm->ListBox1, 3);
  EXPECT_EQ(MainForm->CurrentPageIndex, 3);
  EXPECT_EQ(MainForm->Image1->Width(), kPageW);
  vcl::SimTab(MainForm->PageControl1, 1);
  EXPECT_FALSE(MainForm->Button6->Enabled());
  vcl::SimTab(MainForm->PageControl1, 0);
  EXPECT_TRUE(MainForm->Button6->Enabled());
}

TEST_F(CanvasTest, ControlListDrivesTheSelection) {
  MainForm->PageControl1->SetActivePage(MainForm->controllist);
  TMyImage* a = Place(0xFE00, 10, 10, 20, 20);
  TMyImage* b = Place(0x5A00, 40, 10, 20, 20);
  TMyImage* c = Place(0xFE00, 70, 10, 20, 20);
  TMyImage* twin = MainForm->NewImage4Form(a->ControlName, 0xFE00, 100, 10, 120, 30, nullptr);
  MainForm->ListPageControls(Page(0));
  TListBox* list = MainForm->ListBox4;
  // One row: that control with its handles.
  vcl::SimSelect(list, 1);
  EXPECT_EQ(EditState, 2);
  EXPECT_EQ(MainForm->SelectedControl, b);
  EXPECT_TRUE(MainForm->tlhandle->Visible());
  // Three rows by Ctrl-click: a group of those three with markers.
  for (int row : {0, 2}) {
    const int y = RowY(list, row);
    vcl::SimMouseDown(list, 5, y, mbLeft, ssCtrl);
    vcl::SimMouseUp(list, 5, y, mbLeft, ssCtrl);
  }
  EXPECT_EQ(EditState, 6);
  EXPECT_EQ(MainForm->SelectionList, (std::vector<TMyImage*>{a, b, c}));
  EXPECT_EQ(Markers(), 12);
  // The twin's row selects the first control of that name.
  vcl::SimSelect(list, 3);
  EXPECT_EQ(MainForm->SelectedControl, a);
  EXPECT_NE(MainForm->SelectedControl, twin);
  // A click below the last row clears the selection.
  vcl::SimClick(list, 5, list->Height() - 3);
  EXPECT_EQ(MainForm->SelectedControl, nullptr);
  EXPECT_EQ(list->SelCount(), 0);
  EXPECT_FALSE(MainForm->tlhandle->Visible());
  MainForm->PageControl1->SetActivePage(MainForm->pagelist);
}

}  // namespace

namespace {

// The splitters resize the page panel and the property panel, and the canvas takes the rest.
TEST(MainWindowLayout, SplittersAndResizeSizeTheThreePanels) {
  editortest::EnsureEditorForms();
  MainForm->Show();
  MainForm->SetBounds(0, 0, 1200, 800);
  vcl::SimProcessEvents();
  EXPECT_EQ(MainForm->ListBox1->ItemHeight(), 14);
  EXPECT_EQ(MainForm->ListBox1->Font()->Name(), "Consolas");
  ASSERT_EQ(MainForm->Splitter2->Left(), MainForm->Panel1->Width());
  const int pageWidth = MainForm->Panel1->Width();
  vcl::SimMouseDown(MainForm->Splitter2, 1, 50);
  vcl::SimMouseMove(MainForm->Splitter2, 41, 50, ssLeft);
  vcl::SimMouseUp(MainForm->Splitter2, 41, 50);
  EXPECT_EQ(MainForm->Panel1->Width(), pageWidth + 40);
  EXPECT_EQ(MainForm->PageControl1->Width(), MainForm->Panel1->Width() - 9);
  EXPECT_EQ(MainForm->ListBox1->Width(), MainForm->PageControl1->Width() - 5);
  EXPECT_EQ(MainForm->Panel3->Left(), MainForm->Splitter2->Left() + MainForm->Splitter2->Width());

  const int propertyWidth = MainForm->Panel2->Width();
  vcl::SimMouseDown(MainForm->Splitter1, 1, 50);
  vcl::SimMouseMove(MainForm->Splitter1, -59, 50, ssLeft);
  vcl::SimMouseUp(MainForm->Splitter1, -59, 50);
  EXPECT_EQ(MainForm->Panel2->Width(), propertyWidth + 60);
  EXPECT_EQ(MainForm->Panel2->Left(), MainForm->Splitter1->Left() + MainForm->Splitter1->Width());
  EXPECT_EQ(MainForm->Panel3->Left() + MainForm->Panel3->Width(), MainForm->Splitter1->Left());

  MainForm->SetBounds(0, 0, 1100, 700);
  vcl::SimProcessEvents();
  EXPECT_EQ(MainForm->ListBox1->Height(), MainForm->ListBox4->Height());
  EXPECT_EQ(MainForm->ListBox1->Height(), MainForm->ClientHeight() - MainForm->Panel1->Top() -
                                              MainForm->PageControl1->Top() -
                                              MainForm->controllist->Top() - 20);
  EXPECT_EQ(MainForm->Panel3->Left() + MainForm->Panel3->Width(), MainForm->Splitter1->Left());
  MainForm->Hide();
}

}  // namespace

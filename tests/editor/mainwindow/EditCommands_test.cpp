// Edit commands: clipboard, delete, select all, arrow keys, alignment, distribution, z-order.
#include <gtest/gtest.h>

#include "tests/editor/mainwindow/CanvasEditingFixture.h"
#include "tests/support/RecordLayout.h"

namespace {

using canvastest::CanvasTest;

// Selects a group of controls as the band does.
void Group(const std::vector<TMyImage*>& controls) {
  // The old selection is cleared first, so the group holds just the given controls in the given
  // order. State 6 is set last and also for an empty list, so Group({}) gives group mode with
  // nothing selected.
  MainForm->ClearSelection();
  for (TMyImage* c : controls) MainForm->AddToSelection(c);
  EditState = 6;
}

std::vector<int> Lefts(const std::vector<TMyImage*>& cs) {
  std::vector<int> v;
  // Left() counts from the panel that holds the controls, so the page picture's own left is taken
  // off to get page coordinates.
  for (TMyImage* c : cs) v.push_back(c->Left() - MainForm->Image1->Left());
  return v;
}

TEST_F(CanvasTest, CopyPasteOneControlLiesOnItsSource) {
  TMyImage* a = Place(0xFE00, 30, 40, 60, 20);
  // The counter is set after the source got its name, so the next name handed out is known: the
  // pasted copy must be VAR_INPUT7.
  ControlNameCounter = 7;
  EditState = 2;
  // The click selects the control and also leaves the focus on Button5, which the key commands
  // below depend on.
  vcl::SimClick(a, 2, 2);
  ASSERT_TRUE(MainForm->Button5->Focused());
  vcl::SimKey(MainForm->Button5, 'C', ssCtrl);
  vcl::SimKey(MainForm->Button5, 'V', ssCtrl);
  ASSERT_EQ(Page(0)->Controls.size(), 2u);
  TMyImage* copy = Page(0)->Controls[1];
  EXPECT_EQ(copy->ControlName, u"VAR_INPUT7");
  // The new name has to be in the control's record as well as in its member.
  EXPECT_EQ(tarn::RecordName(copy->RecordBytes()), "VAR_INPUT7");
  EXPECT_EQ(RecordRect(copy), RecordRect(a));
  EXPECT_EQ(copy->Left(), a->Left());
  // Pasting one control leaves the source selected in state 2, while the group paste in the next
  // test selects the pasted controls.
  EXPECT_EQ(MainForm->SelectedControl, a);
  EXPECT_EQ(EditState, 2);
  EXPECT_EQ(MainForm->ListBox4->Items()->Count(), 2);
  // Keys do nothing while another control has the focus.
  MainForm->Edit15->SetFocus();
  vcl::SimKey(MainForm->Edit15, 'V', ssCtrl);
  EXPECT_EQ(Page(0)->Controls.size(), 2u);
}

TEST_F(CanvasTest, CutPasteMovesControlsToTheShownPage) {
  MakePages(2);
  TMyImage* a = Place(0xFE00, 10, 10, 20, 20);
  TMyImage* b = Place(0x5A00, 50, 60, 30, 30);
  TMyImage* slider = Place(0xA502, 100, 100, 80, 40);
  Group({a, b, slider});
  MainForm->CutSelection();
  EXPECT_FALSE(a->Visible());
  EXPECT_FALSE(b->Visible());
  EXPECT_EQ(Markers(), 0);
  // Delete with a group whose markers the cut removed does nothing.
  MainForm->DeleteSelection();
  // A cut only hides the controls. They stay in page 0's list until the paste moves them, so the
  // count is still three here.
  EXPECT_EQ(Page(0)->Controls.size(), 3u);
  ShowPage(1);
  MainForm->PasteSelection();
  EXPECT_TRUE(Page(0)->Controls.empty());
  ASSERT_EQ(Page(1)->Controls.size(), 3u);
  EXPECT_EQ(EditState, 6);
  EXPECT_EQ(MainForm->SelectionList, Page(1)->Controls);
  // Each selected control carries four markers, so three controls give 12.
  EXPECT_EQ(Markers(), 12);
  // Place takes left, top, width and height, but a record's rectangle is left, top, right, bottom:
  // 50, 60, 30, 30 becomes {50, 60, 80, 90}.
  const std::vector<std::vector<int>> rects = {
      {10, 10, 30, 30}, {50, 60, 80, 90}, {100, 100, 180, 140}};
  for (size_t i = 0; i < 3; ++i) {
    TMyImage* c = Page(1)->Controls[i];
    EXPECT_EQ(RecordRect(c), rects[i]);
    EXPECT_EQ(tarn::GetI16(c->RecordBytes(), layout::place::page), 1) << "page number of the pasted record";
  }
  // The slider keeps its data outside the plain record in IconSlider, which has to come along with
  // the paste.
  EXPECT_TRUE(Page(1)->Controls[2]->IconSlider != nullptr);
  // The cut is complete: a second paste does nothing.
  MainForm->PasteSelection();
  EXPECT_EQ(Page(1)->Controls.size(), 3u);
}

TEST_F(CanvasTest, PasteSkipsControlsDestroyedSinceTheCopy) {
  MakePages(2);
  ShowPage(1);
  TMyImage* a = Place(0xFE00, 10, 10, 20, 20);
  EditState = 2;
  MainForm->SelectedControl = a;
  MainForm->CopySelection();
  ASSERT_EQ(MainForm->ClipboardList.size(), 1u);
  // The delete button works on the row chosen in the page list, so the row is set before the
  // handler is called.
  MainForm->ListBox1->SetItemIndex(1);
  MainForm->Button6Click(nullptr);  // deletes page 1 with the copied control
  ASSERT_EQ(MainForm->PageVector.size(), 1u);
  EXPECT_TRUE(MainForm->ClipboardList.empty());
  EXPECT_EQ(MainForm->SelectedControl, nullptr);
  MainForm->PasteSelection();
  EXPECT_TRUE(Page(0)->Controls.empty());

  // A cut group whose controls were deleted one by one, then a paste.
  TMyImage* b = Place(0xFE00, 10, 10, 20, 20);
  TMyImage* c = Place(0xFE00, 40, 10, 20, 20);
  Group({b, c});
  MainForm->CutSelection();
  // Deleting a control must also take it out of the selection list, or the paste below would work
  // on destroyed controls.
  MainForm->DeleteControl(0, b);
  MainForm->DeleteControl(0, c);
  EXPECT_TRUE(MainForm->SelectionList.empty());
  MainForm->PasteSelection();
  EXPECT_TRUE(Page(0)->Controls.empty());
  // And a copy outlived by the project.
  TMyImage* d = Place(0xFE00, 10, 10, 20, 20);
  Group({d, Place(0x5A00, 0, 0, 10, 10)});
  MainForm->CopySelection();
  MainForm->CloseProject();
  EXPECT_TRUE(MainForm->ClipboardList.empty());
  MainForm->PasteSelection();
  EXPECT_TRUE(MainForm->PageVector.empty());
}

TEST_F(CanvasTest, DeleteAndSelectAllByKey) {
  TMyImage* a = Place(0xFE00, 10, 10, 20, 20);
  EditState = 2;
  MainForm->Button5->SetFocus();
  vcl::SimKey(MainForm->Button5, 'A', ssCtrl);
  // With a single control on the page, select all gives the single selection state 2 and not a
  // group, yet it shows the four markers instead of the handle.
  EXPECT_EQ(EditState, 2);
  EXPECT_EQ(MainForm->SelectedControl, a);
  EXPECT_EQ(Markers(), 4);
  EXPECT_FALSE(MainForm->tlhandle->Visible());
  Place(0xFE00, 50, 10, 20, 20);
  vcl::SimKey(MainForm->Button5, 'A', ssCtrl);
  EXPECT_EQ(EditState, 6);
  EXPECT_EQ(MainForm->SelectionList, Page(0)->Controls);
  EXPECT_EQ(Markers(), 8);
  vcl::SimKey(MainForm->Button5, VK_DELETE);
  EXPECT_TRUE(Page(0)->Controls.empty());
  EXPECT_EQ(MainForm->SelectedControl, nullptr);
  EXPECT_EQ(MainForm->ListBox4->Items()->Count(), 0);
}

TEST_F(CanvasTest, ArrowKeysNudgeInsideThePage) {
  struct Case {
    int x, y;
    uint16_t key;
    int wantX, wantY;
  } cases[] = {
      {10, 10, VK_UP, 10, 9},   {10, 0, VK_UP, 10, 0},       {10, 430, VK_DOWN, 10, 430},
      {10, 429, VK_DOWN, 10, 430}, {0, 10, VK_LEFT, 0, 10},  {700, 10, VK_RIGHT, 700, 10},
      {699, 10, VK_RIGHT, 700, 10}, {5, 10, VK_LEFT, 4, 10},
  };
  // The control is 100 x 50 on an 800 x 480 page, so 700 is its greatest left and 430 its greatest
  // top. The cases step onto each of these limits and then try to pass them.
  TMyImage* c = Place(0xFE00, 0, 0, 100, 50);
  EditState = 2;
  for (const Case& k : cases) {
    c->SetBounds(MainForm->Image1->Left() + k.x, MainForm->Image1->Top() + k.y, 100, 50);
    MainForm->SelectedControl = c;
    MainForm->Button5->SetFocus();
    vcl::SimKey(MainForm->Button5, k.key);
    EXPECT_EQ(X(c), k.wantX) << k.x << "," << k.y << " key " << k.key;
    EXPECT_EQ(Y(c), k.wantY) << k.x << "," << k.y << " key " << k.key;
    EXPECT_TRUE(MainForm->tlhandle->Visible());
  }
  // The last case moved the control from 5 to 4, and the edit field for the left must show the new
  // value.
  EXPECT_EQ(MainForm->Edit15->Text(), "4");
  // Without the focus on the page-add button the arrows do nothing here.
  MainForm->Edit16->SetFocus();
  vcl::SimKey(MainForm->Edit16, VK_LEFT);
  EXPECT_EQ(X(c), 4);

  // A group on the right edge: Right moves nothing, Left moves members and markers.
  TMyImage* d = Place(0xFE00, 300, 300, 20, 20);
  c->SetBounds(MainForm->Image1->Left() + 700, MainForm->Image1->Top() + 10, 100, 50);
  Group({c, d});
  // Two controls have eight markers, numbered 0 to 7, so this is the last one.
  auto* marker = static_cast<TControl*>(ListGet(SelectionMarkerList, 7));
  const int markerX = marker->Left();
  MainForm->Button5->SetFocus();
  vcl::SimKey(MainForm->Button5, VK_RIGHT);
  // The first member already ends at 700 + 100 = 800. That stops the whole group, so the second
  // stays at 300 although it has room, and the spacing is kept.
  EXPECT_EQ(Lefts({c, d}), (std::vector<int>{700, 300}));
  vcl::SimKey(MainForm->Button5, VK_LEFT);
  EXPECT_EQ(Lefts({c, d}), (std::vector<int>{699, 299}));
  EXPECT_EQ(marker->Left(), markerX - 1);
}

TEST_F(CanvasTest, AlignToTheReferenceControl) {
  TMyImage* a = Place(0xFE00, 50, 10, 10, 10);
  TMyImage* b = Place(0xFE00, 20, 30, 10, 20);
  TMyImage* c = Place(0xFE00, 20, 50, 10, 30);
  Group({a, b, c});
  // Left 20 is shared by b and c. The first one in the selection wins, so every top becomes b's 30
  // and not c's 50.
  MainForm->AlignTops();  // least left: b, the first of the equals
  EXPECT_EQ((std::vector<int>{Y(a), Y(b), Y(c)}), (std::vector<int>{30, 30, 30}));
  // Bottom 50 less the heights 10, 20 and 30 gives the tops 40, 30 and 20.
  MainForm->AlignBottoms();  // reference b: bottom 50
  EXPECT_EQ((std::vector<int>{Y(a), Y(b), Y(c)}), (std::vector<int>{40, 30, 20}));
  EXPECT_EQ(Markers(), 12);
  // The wider control makes right and left alignment give different results. Its right edge at 30
  // needs left 30 - 40 = -10, and the alignment does not hold it inside the page.
  a->SetWidth(40);
  MainForm->AlignRights();  // least top: c (top 20), right 30
  EXPECT_EQ(Lefts({a, b, c}), (std::vector<int>{-10, 20, 20}));
  MainForm->AlignLefts();
  EXPECT_EQ(Lefts({a, b, c}), (std::vector<int>{20, 20, 20}));
  EXPECT_EQ(RecordRect(a)[0], 20);
}

TEST_F(CanvasTest, DistributeWithGivenWidths) {
  struct Case {
    int width;
    std::vector<int> want;
  } cases[] = {{10, {0, 100, 50}}, {60, {0, 100, 50}}};
  // The outer controls stay and the gaps between become equal, in order of position, not of
  // selection. Width 10: (110 - 30) / 2 = 40, so the middle one goes to 0 + 10 + 40 = 50. Width
  // 60: (160 - 180) / 2 = -10, an overlap, and 0 + 60 - 10 = 50 again.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.width);
    std::vector<TMyImage*> cs;
    for (int left : {0, 100, 40}) cs.push_back(Place(0xFE00, left, 10, k.width, 10));
    Group(cs);
    MainForm->DistributeHorizontally();
    EXPECT_EQ(Lefts(cs), k.want);
    EXPECT_EQ(Markers(), 12);
    for (TMyImage* c : cs) MainForm->DeleteControl(0, c);
  }
  // Vertical: tops 0, 100, 40 of heights 10 as above.
  std::vector<TMyImage*> cs;
  for (int top : {0, 100, 40}) cs.push_back(Place(0xFE00, 10, top, 10, 10));
  Group(cs);
  MainForm->DistributeVertically();
  EXPECT_EQ((std::vector<int>{Y(cs[0]), Y(cs[1]), Y(cs[2])}), (std::vector<int>{0, 100, 50}));
  // One control (or none): nothing to distribute.
  Group({cs[2]});
  cs[2]->SetTop(MainForm->Image1->Top() + 77);
  MainForm->DistributeHorizontally();
  MainForm->DistributeVertically();
  EXPECT_EQ(Y(cs[2]), 77);
  Group({});
  MainForm->DistributeHorizontally();
}

TEST_F(CanvasTest, ZOrderKeepsThePagePictureBehind) {
  TMyImage* a = Place(0xFE00, 10, 10, 20, 20);
  TMyImage* b = Place(0xFE00, 15, 15, 20, 20);
  MainForm->SelectedControl = b;
  // The page picture must stay child 0 of the panel, or it would cover the controls, so the back
  // of the stack for a control is child 1.
  MainForm->MoveControlToBack();
  EXPECT_EQ(MainForm->Panel3->Controls(0), MainForm->Image1);
  EXPECT_EQ(MainForm->Panel3->Controls(1), b);
  // The page's own list follows the stacking order, back to front.
  EXPECT_EQ(Page(0)->Controls, (std::vector<TMyImage*>{b, a}));
  MainForm->MoveControlToFront();
  EXPECT_EQ(MainForm->Panel3->Controls(MainForm->Panel3->ControlCount() - 1), b);
  EXPECT_EQ(Page(0)->Controls, (std::vector<TMyImage*>{a, b}));
}

}  // namespace

// The mouse on the page canvas: placing, rubber band, click selection, dragging, resize handles
// and the position edits, driven by synthesised mouse and key events on the real widgets.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/editor/mainwindow/CanvasEditingFixture.h"
#include "tests/support/RecordLayout.h"

namespace {

using canvastest::CanvasTest;
using vcl::SimMouseDown;
using vcl::SimMouseMove;
using vcl::SimMouseUp;

TEST_F(CanvasTest, PlacingByDragNamesAndPlacesInsideThePage) {
  EditState = 1;
  PendingTypeCode = 0xFE00;
  ControlNameCounter = 12;
  TImage* img = MainForm->Image1;
  // A click on the empty page while placing places nothing and keeps placing.
  vcl::SimClick(img, 300, 300);
  EXPECT_EQ(EditState, 1);
  EXPECT_TRUE(Page(0)->Controls.empty());

  SimMouseDown(img, 10, 20);
  SimMouseMove(img, 5, 10, ssLeft);  // up and left: no preview
  EXPECT_FALSE(MainForm->Image6->Visible());
  SimMouseMove(img, 60, 50, ssLeft);
  EXPECT_TRUE(MainForm->Image6->Visible());
  EXPECT_EQ(MainForm->Label312->Caption(), "(60,50)");
  SimMouseMove(img, 900, 70, ssLeft);  // beyond the right edge: the preview stays
  SimMouseMove(img, 5, 70, ssLeft);    // left of the anchor: the preview stays
  SimMouseUp(img, 5, 70);
  ASSERT_EQ(Page(0)->Controls.size(), 1u);
  TMyImage* a = Page(0)->Controls[0];
  EXPECT_EQ(a->ControlName, u"VAR_INPUT12");
  EXPECT_EQ(RecordRect(a), (std::vector<int>{10, 20, 60, 50}));
  EXPECT_EQ(MainForm->SelectedControl, a);
  EXPECT_EQ(EditState, 2);
  EXPECT_FALSE(MainForm->Image6->Visible());
  EXPECT_FALSE(MainForm->tlhandle->Visible());
  EXPECT_EQ(MainForm->ListBox4->Items()->Count(), 1);

  // The second control of the same type takes the next number; a right press ends placing.
  EditState = 1;
  SimMouseDown(img, 100, 100);
  SimMouseMove(img, 101, 101, ssLeft);
  SimMouseUp(img, 101, 101);
  ASSERT_EQ(Page(0)->Controls.size(), 2u);
  EXPECT_EQ(Page(0)->Controls[1]->ControlName, u"VAR_INPUT13");
  EXPECT_EQ(RecordRect(Page(0)->Controls[1]), (std::vector<int>{100, 100, 101, 101}));
  EXPECT_EQ(ControlNameCounter, 14);
  EditState = 1;
  SimMouseDown(img, 200, 200, mbRight);
  EXPECT_EQ(EditState, 2);
  vcl::SimMouseLeave(img);
  EXPECT_FALSE(MainForm->Label312->Visible());
}

TEST_F(CanvasTest, RubberBandRulesByDirection) {
  TMyImage* edge = Place(0xFE00, 100, 100, 40, 40);   // shares the band's bottom-right corner
  TMyImage* inside = Place(0x5A10, 60, 60, 20, 20);   // top-left corner inside the band
  TMyImage* other = Place(0xFE00, 300, 300, 20, 20);  // outside
  struct Case {
    const char* what;
    int fromX, fromY, toX, toY;
    bool backAbove;  // dragged down-right first, then above the press point
    std::vector<TMyImage*> selected;
  } cases[] = {
      {"right-down: edges count", 50, 50, 100, 100, false, {edge, inside}},
      {"left-up: corner rule", 100, 100, 50, 50, false, {inside}},
      {"down-right then above the anchor", 50, 100, 100, 50, true, {inside}},
  };
  TImage* img = MainForm->Image1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditState = 2;
    SimMouseDown(img, c.fromX, c.fromY);
    if (c.backAbove) SimMouseMove(img, c.toX, c.fromY + 30, ssLeft);
    SimMouseMove(img, c.toX, c.toY, ssLeft);
    EXPECT_TRUE(MainForm->selectRect->Visible());
    EXPECT_EQ(MainForm->selectRect->Pen().Style, c.backAbove || c.toX < c.fromX ? psDot : psDash);
    SimMouseUp(img, c.toX, c.toY);
    std::vector<TMyImage*> got = MainForm->SelectionList;
    std::sort(got.begin(), got.end());
    std::vector<TMyImage*> want = c.selected;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(EditState, 6);
    EXPECT_EQ(Markers(), 4 * static_cast<int>(want.size()));
    EXPECT_FALSE(MainForm->selectRect->Visible());
    for (TMyImage* m : want) {
      const int row = MainForm->ListBox4->Items()->IndexOf(plat::Utf16ToUtf8(m->ControlName));
      EXPECT_TRUE(MainForm->ListBox4->Selected(row));
    }
  }
  // The markers stand on the corners of their control.
  ASSERT_EQ(MainForm->SelectionList.size(), 1u);
  auto* tl = static_cast<TControl*>(ListGet(SelectionMarkerList, 0));
  auto* dr = static_cast<TControl*>(ListGet(SelectionMarkerList, 3));
  EXPECT_EQ(tl->Left(), inside->Left() - 2);
  EXPECT_EQ(tl->Top(), inside->Top() - 2);
  EXPECT_EQ(dr->Left(), inside->Left() + 20 - 3);
  EXPECT_EQ(dr->Top(), inside->Top() + 20 - 3);
  // Hidden controls (other pages, cut controls) are never hit.
  other->Hide();
  EditState = 2;
  SimMouseDown(img, 290, 290);
  SimMouseMove(img, 400, 400, ssLeft);
  SimMouseUp(img, 400, 400);
  EXPECT_TRUE(MainForm->SelectionList.empty());
  EXPECT_EQ(EditState, 2);
}

TEST_F(CanvasTest, ClickSelectsThenDragMovesInsideThePage) {
  TMyImage* a = Place(0xFE00, 10, 20, 100, 50);
  TMyImage* b = Place(0x5A00, 300, 20, 40, 40);
  EditState = 2;
  // With no control selected the first drag does not move; its click selects.
  SimMouseDown(a, 5, 5);
  SimMouseMove(a, 15, 5, ssLeft);
  EXPECT_EQ(X(a), 10);
  SimMouseUp(a, 15, 5);
  EXPECT_EQ(MainForm->SelectedControl, a);
  EXPECT_EQ(PendingTypeCode, 0xFE00);
  EXPECT_TRUE(MainForm->tlhandle->Visible());
  EXPECT_TRUE(MainForm->ListBox4->Selected(0));
  EXPECT_TRUE(MainForm->Button5->Focused());

  struct Step {
    int dx, dy, wantX, wantY;
  } steps[] = {{10, 3, 20, 23}, {-21, 0, 20, 23}, {0, -24, 20, 23}, {-20, -23, 0, 0},
               {700, 430, 700, 430}, {1, 0, 700, 430}};
  for (const Step& s : steps) {
    SimMouseDown(a, 5, 5);
    SimMouseMove(a, 5 + s.dx, 5 + s.dy, ssLeft);
    SimMouseUp(a, 5 + s.dx, 5 + s.dy);
    EXPECT_EQ(X(a), s.wantX) << s.dx << "," << s.dy;
    EXPECT_EQ(Y(a), s.wantY) << s.dx << "," << s.dy;
    EXPECT_EQ(RecordRect(a), (std::vector<int>{s.wantX, s.wantY, s.wantX + 100, s.wantY + 50}));
    EXPECT_EQ(MainForm->Edit15->Text(), std::to_string(s.wantX));
  }

  // A group moves whole and only while its bounds stay on the page; its markers follow.
  MainForm->ClearSelection();
  EditState = 6;
  MainForm->AddToSelection(a);
  MainForm->AddToSelection(b);
  auto* marker = static_cast<TControl*>(ListGet(SelectionMarkerList, 4));
  const int markerX = marker->Left(), markerY = marker->Top();
  SimMouseDown(b, 1, 1);
  SimMouseMove(b, 2, 1, ssLeft);  // a touches the right edge
  EXPECT_EQ(X(a), 700);
  SimMouseMove(b, 1, -9, ssLeft);  // straight up still moves
  SimMouseUp(b, 1, 1);
  EXPECT_EQ(Y(a), 420);
  EXPECT_EQ(Y(b), 10);
  EXPECT_EQ(marker->Left(), markerX);
  EXPECT_EQ(marker->Top(), markerY - 10);
  // A click in a group keeps the group and shows no control.
  EXPECT_EQ(MainForm->SelectedControl, nullptr);
  EXPECT_EQ(EditState, 6);
  EXPECT_EQ(MainForm->SelectionList.size(), 2u);
  // A right press on a control hides the handles and ends the group state.
  SimMouseDown(a, 1, 1, mbRight);
  EXPECT_EQ(EditState, 2);
}

TEST_F(CanvasTest, HandlesSitOnTheControlAndResizeIt) {
  TMyImage* c = Place(0xFE03, 10, 20, 100, 50);
  MainForm->ShowControlHandle(c);
  struct Corner {
    TShape* handle;
    int x, y;
  } corners[] = {{MainForm->tlhandle, 11, 21}, {MainForm->tmhandle, 61, 21},
                 {MainForm->trhandle, 111, 21}, {MainForm->mlhandle, 11, 46},
                 {MainForm->mrhandle, 111, 46}, {MainForm->dlhandle, 11, 71},
                 {MainForm->dmhandle, 61, 71}, {MainForm->drhandle, 111, 71}};
  for (const Corner& k : corners) {
    EXPECT_TRUE(k.handle->Visible()) << k.handle->Name();
    EXPECT_EQ(k.handle->Left(), k.x) << k.handle->Name();
    EXPECT_EQ(k.handle->Top(), k.y) << k.handle->Name();
  }
  // Top-left 3 right and 4 down: 97 x 46, moved by (3, 4); the record and its copy follow.
  SimMouseDown(MainForm->tlhandle, 0, 0);
  SimMouseMove(MainForm->tlhandle, 3, 4, ssLeft);
  EXPECT_EQ(c->Width(), 97);
  EXPECT_EQ(c->Height(), 46);
  EXPECT_EQ(RecordRect(c), (std::vector<int>{13, 24, 110, 70}));
  const uint8_t* r = c->RecordBytes();
  EXPECT_EQ(tarn::GetI16(r, layout::drag_adjust::dragArea), 13);      // x1
  EXPECT_EQ(tarn::GetI16(r, layout::drag_adjust::dragArea + 6), 70);  // y2
  EXPECT_EQ(MainForm->tlhandle->Left(), c->Left() - 2);
  EXPECT_EQ(MainForm->drhandle->Top(), c->Top() + 46 - 2);
  // Heights below 5 are refused; 5 is accepted; no left button, no change.
  SimMouseMove(MainForm->dmhandle, 0, 4 - 46);
  EXPECT_EQ(c->Height(), 46);
  SimMouseMove(MainForm->dmhandle, 0, 4 - 46, ssLeft);
  EXPECT_EQ(c->Height(), 46);
  SimMouseMove(MainForm->trhandle, 0, 46 - 4, ssLeft);
  EXPECT_EQ(c->Height(), 46);
  SimMouseMove(MainForm->dmhandle, 0, 5 - 46, ssLeft);
  EXPECT_EQ(c->Height(), 5);
  // An 11-pixel-wide control: the middle handles are centred on left + 5.
  c->SetWidth(11);
  MainForm->ShowControlHandle(c);
  EXPECT_EQ(MainForm->tmhandle->Left(), c->Left() + 3);
  EXPECT_EQ(MainForm->dmhandle->Left(), c->Left() + 3);
}

TEST_F(CanvasTest, PositionEditsLimitToThePage) {
  TMyImage* c = Place(0xFE00, 10, 20, 100, 50);
  // Typing with no control selected changes nothing.
  MainForm->Edit15->SetText("999");
  EXPECT_EQ(MainForm->Edit15->Text(), "999");
  MainForm->ShowControlHandle(c);
  MainForm->Edit15->SetText("");
  vcl::SimKey(MainForm->Edit15, VK_RETURN);
  EXPECT_EQ(X(c), 10);
  // 999 on an 800-pixel page with a 100-pixel control becomes 700 at once; Enter moves it.
  MainForm->Edit15->SetText("999");
  EXPECT_EQ(MainForm->Edit15->Text(), "700");
  EXPECT_EQ(X(c), 10);
  vcl::SimKey(MainForm->Edit15, VK_RETURN);
  EXPECT_EQ(X(c), 700);
  EXPECT_EQ(RecordRect(c)[0], 700);
  EXPECT_TRUE(MainForm->tlhandle->Visible());

  struct Case {
    TEdit* edit;
    const char* text;
    bool leave;
    int x, y, w, h;
  } cases[] = {
      {MainForm->Edit16, "470", false, 700, 430, 100, 50},  // limited to 480 - 50
      {MainForm->Edit17, "5", false, 700, 430, 100, 50},    // below 6: ignored
      {MainForm->Edit18, "6", true, 700, 430, 100, 6},
      {MainForm->Edit17, "300", true, 700, 430, 100, 6},    // limited to the right edge
      {MainForm->Edit16, "12", true, 700, 12, 100, 6},
      {MainForm->Edit17, "6", false, 700, 12, 6, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.edit->Name()) + " " + k.text);
    k.edit->SetText(k.text);
    if (k.leave) vcl::SimMouseLeave(k.edit);
    else vcl::SimKey(k.edit, VK_RETURN);
    EXPECT_EQ((std::vector<int>{X(c), Y(c), c->Width(), c->Height()}),
              (std::vector<int>{k.x, k.y, k.w, k.h}));
  }
  // A handle takes the control past the right edge; the X edit pulls it back.
  MainForm->Edit17->SetText("100");
  vcl::SimKey(MainForm->Edit17, VK_RETURN);
  SimMouseMove(MainForm->mrhandle, 50, 0, ssLeft);
  EXPECT_EQ(c->Width(), 150);
  EXPECT_EQ(X(c) + c->Width(), 850);
  vcl::SimMouseLeave(MainForm->Edit15);
  EXPECT_EQ(X(c) + c->Width(), kPageW);
  EXPECT_EQ(MainForm->Edit15->Text(), "650");
}

TEST_F(CanvasTest, KeyControlFieldsFollowTheClickedKindAndHexTest) {
  TMyImage* touch = Place(0xFE00, 10, 10, 40, 40);
  TMyImage* display = Place(0x5A00, 100, 10, 40, 40);
  EditState = 2;
  vcl::SimClick(display, 5, 5);
  auto* key = MainForm->GroupBox1->Find<TControl>("CheckBox139");
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE(key->Enabled());
  vcl::SimClick(touch, 5, 5);
  EXPECT_TRUE(key->Enabled());
  // A click shows the clicked control's key and voice fields, and the show changes nothing.
  TMyImage* keyed = Place(0xFE03, 200, 10, 20, 20);
  keyed->KeyControl = 1;
  keyed->KeyCode = 0x1B;
  vcl::SimClick(keyed, 5, 5);
  EXPECT_TRUE(MainForm->CheckBox139->Checked());
  EXPECT_EQ(MainForm->Edit260->Text(), "1B");
  EXPECT_EQ(keyed->KeyControl, 1);
  EXPECT_EQ(keyed->KeyCode, 0x1B);
  vcl::SimClick(display, 5, 5);
  EXPECT_FALSE(MainForm->CheckBox139->Checked());
  EXPECT_EQ(MainForm->Edit260->Text(), "0");
  EXPECT_EQ(keyed->KeyControl, 1);
  for (auto [text, want] : {std::pair{"1F", true}, {"a", true}, {"1G", false}, {"", false}})
    EXPECT_EQ(TMainForm::IsHexDigitText(text), want) << text;
}

}  // namespace

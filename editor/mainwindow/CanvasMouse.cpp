// The mouse on the page canvas: placing by drag, the rubber band, click selection, dragging one
// control or a group, and the selection markers of a group.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/panels/touch/TouchGroups.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/project/Placeholder.h"
#include "platform/text/Text.h"

namespace {

// First row of the list whose text is `text`; -1 when none.
int RowOf(TListBox* list, const std::string& text) {
  TStrings* items = list->Items();
  for (int i = 0; i < items->Count(); ++i)
    if (items->Strings(i) == text) return i;
  return -1;
}

void DeselectAll(TListBox* list) {
  for (int i = 0; i < list->Items()->Count(); ++i) list->SetSelected(i, false);
}

}  // namespace

// Connects the mouse, key and button events to the window's methods and creates the eight resize
// handles. Image1, Panel3, the buttons and the lists must exist before this runs.
void TMainForm::BuildCanvasEditing() {
  Image1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Image1MouseDown(s, b, sh, x, y);
  };
  Image1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
    Image1MouseMove(s, sh, x, y);
  };
  Image1->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Image1MouseUp(s, b, sh, x, y);
  };
  Image1->OnMouseLeave = [this](TObject* s) { Image1MouseLeave(s); };

  // Each row gives the member that receives the new shape, its name, its cursor and its move
  // method, so one loop can build all eight.
  struct HandleSpec {
    TShape** shape;
    const char* name;
    TCursor cursor;
    void (TMainForm::*move)(TObject*, TShiftState, int, int);
  };
  const HandleSpec handles[] = {
      {&tlhandle, "tlhandle", crSizeNWSE, &TMainForm::tlhandleMouseMove},
      {&tmhandle, "tmhandle", crSizeNS, &TMainForm::tmhandleMouseMove},
      {&trhandle, "trhandle", crSizeNESW, &TMainForm::trhandleMouseMove},
      {&mlhandle, "mlhandle", crSizeWE, &TMainForm::mlhandleMouseMove},
      {&mrhandle, "mrhandle", crSizeWE, &TMainForm::mrhandleMouseMove},
      {&dlhandle, "dlhandle", crSizeNESW, &TMainForm::dlhandleMouseMove},
      {&dmhandle, "dmhandle", crSizeNS, &TMainForm::dmhandleMouseMove},
      {&drhandle, "drhandle", crSizeNWSE, &TMainForm::drhandleMouseMove},
  };
  TBrush grey;
  grey.Color = RGBColor(0xA0, 0xA0, 0xA4);
  for (const HandleSpec& h : handles) {
    auto* shape = new TShape(Panel3, h.name);
    shape->SetBounds(0, 0, 5, 5);
    shape->SetBrush(grey);
    shape->SetCursor(h.cursor);
    shape->Hide();
    // Copied because the handler outlives the local table that `h` refers to.
    auto move = h.move;
    shape->OnMouseMove = [this, move](TObject* s, TShiftState sh, int x, int y) {
      (this->*move)(s, sh, x, y);
    };
    // All eight handles share one press handler; only their move methods differ.
    shape->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      tlhandleMouseDown(s, b, sh, x, y);
    };
    *h.shape = shape;
  }

  BuildPositionFields();

  Button6->OnClick = [this](TObject* s) { Button6Click(s); };
  Button7->OnClick = [this](TObject* s) { Button7Click(s); };
  Button8->OnClick = [this](TObject* s) { Button8Click(s); };
  ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };
  PageControl1->OnChange = [this](TObject* s) { PageControl1Change(s); };
  ListBox4->OnClick = [this](TObject* s) { ListBox4Click(s); };
  ListBox4->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ListBox4MouseUp(s, b, sh, x, y);
  };
  OnKeyDown = [this](TObject* s, uint16_t& key, TShiftState sh) { FormKeyDown(s, key, sh); };
}

// Removes each raw pointer to the control from the selection, the clipboard and the single
// selection. It has to run before the control is destroyed, or those would point at freed memory.
void TMainForm::ForgetControl(TMyImage* control) {
  SelectionList.erase(std::remove(SelectionList.begin(), SelectionList.end(), control),
                      SelectionList.end());
  ClipboardList.erase(std::remove(ClipboardList.begin(), ClipboardList.end(), control),
                      ClipboardList.end());
  if (SelectedControl == control) {
    SelectedControl = nullptr;
    HideControlHandle();
  }
}

// ---- Page picture

void TMainForm::Image1MouseDown(TObject*, TMouseButton, TShiftState shift, int x, int y) {
  Button5->SetFocus();
  Panel2->VertScrollBar()->SetRange(Image1->Height());
  // Tests the buttons held down as given in the shift state, not the button that raised the event.
  if (shift & ssLeft) {
    ClearSelection();
    // In state 1 the drag draws the rectangle of a new control. State 2 is ordinary selection, and
    // state 6 means that a group is selected.
    if (EditState == 1) {
      PressAnchorX = x;
      PressAnchorY = y;
      // The mouse position is relative to the page picture, while the preview is placed in the
      // coordinates of the picture's parent, hence the added offset. It stays hidden until the
      // drag has a size.
      Image6->SetBounds(Image1->Left() + x, Image1->Top() + y, Image6->Width(), Image6->Height());
      Image6->Hide();
    }
    if (EditState == 0) EditState = 2;
    if (EditState == 2 || EditState == 6) {
      DeselectAll(ListBox4);
      PressAnchorX = x;
      PressAnchorY = y;
      selectRect->SetBounds(Image1->Left() + x, Image1->Top() + y, selectRect->Width(),
                            selectRect->Height());
      // A press on the page also ends a group selection: state 6 goes back to 2.
      EditState = 2;
    }
  }
  if (shift & ssRight) {
    ClearSelection();
    DeselectAll(ListBox4);
    EditState = 2;
  }
}

void TMainForm::Image1MouseMove(TObject*, TShiftState shift, int x, int y) {
  Label312->SetLeft(Image1->Left() + x + 10);
  Label312->SetTop(Image1->Top() + y + 10);
  Label312->SetCaption("(" + std::to_string(x) + "," + std::to_string(y) + ")");
  Label312->Show();
  Label312->BringToFront();
  if (!(shift & ssLeft)) return;
  // Past the right or bottom edge the last rectangle stays as it was.
  if (x > Image1->Width() || y > Image1->Height()) return;
  const int dx = x - PressAnchorX, dy = y - PressAnchorY;
  if (EditState == 1) {
    // A new control can only be drawn down and to the right; other directions leave the preview
    // unchanged.
    if (dx > 0 && dy > 0) {
      AssignPng(Image6->Picture(), MakeTintPng(dx, dy, 60, RGBColor(255, 255, 0)));
      Image6->SetBounds(Image6->Left(), Image6->Top(), dx, dy);
      Image6->BringToFront();
      Image6->Show();
    }
    return;
  }
  if (EditState != 2 && EditState != 6) return;
  const int w = std::abs(dx), h = std::abs(dy);
  // The direction of the drag chooses the hit rule used on release. From (100,100) to (150,140)
  // the band is dashed and the direction 1; to (80,140) it is dotted and 0, with its left edge at
  // the pointer.
  BandDirection = 1;
  TPen pen = selectRect->Pen();
  pen.Style = psDash;
  int top = Image1->Top() + PressAnchorY, left = Image1->Left() + PressAnchorX;
  if (dy < 0) {
    top = Image1->Top() + y;
    pen.Style = psDot;
    BandDirection = 0;
  }
  if (dx < 0) {
    left = Image1->Left() + x;
    pen.Style = psDot;
    BandDirection = 0;
  }
  selectRect->SetPen(pen);
  // A band without width or height is only moved, not shown, so a plain click selects no group on
  // release.
  if (w > 0 && h > 0) {
    selectRect->SetBounds(left, top, w, h);
    selectRect->BringToFront();
    selectRect->Show();
  } else {
    selectRect->SetBounds(left, top, selectRect->Width(), selectRect->Height());
  }
}

// The right and bottom edges are outside: with left 10 and right 20, x may be 10 to 19.
int PointInRect(int x, int y, int left, int top, int right, int bottom) {
  return left <= x && x < right && top <= y && y < bottom ? 1 : 0;
}

// Touching edges count as overlap, because only a real gap on one side rules it out.
int RectsOverlap(int left1, int top1, int right1, int bottom1, int left2, int top2, int right2,
                 int bottom2) {
  return right2 < left1 || right1 < left2 || bottom1 < top2 || bottom2 < top1 ? 0 : 1;
}

// With direction 1 a control is hit as soon as it overlaps the band; with 0 its top left corner
// has to lie inside. The band must be in the same coordinates as the controls.
bool TMainForm::ControlHitTest(const TRectI& band, TMyImage* c) const {
  const int left = c->Left(), top = c->Top();
  const int right = left + c->Width(), bottom = top + c->Height();
  if (BandDirection == 1)
    return RectsOverlap(left, top, right, bottom, band.left, band.top, band.right, band.bottom) == 1;
  return PointInRect(left, top, band.left, band.top, band.right, band.bottom) == 1;
}

void TMainForm::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  if (EditState == 2 && selectRect->Visible()) {
    const TRectI band{selectRect->Left(), selectRect->Top(),
                      selectRect->Left() + selectRect->Width(),
                      selectRect->Top() + selectRect->Height()};
    for (int i = 0; i < Panel3->ComponentCount(); ++i) {
      // The panel also holds shapes and other components, so anything that is not a page control
      // is skipped.
      auto* c = dynamic_cast<TMyImage*>(Panel3->Components(i));
      if (!c || !c->Visible() || !ControlHitTest(band, c)) continue;
      AddToSelection(c);
      const int row = RowOf(ListBox4, plat::Utf16ToUtf8(c->ControlName));
      if (row >= 0) ListBox4->SetSelected(row, true);
      // One hit is enough to turn the selection into a group; without a hit the state stays 2.
      EditState = 6;
    }
    selectRect->Hide();
  }
  if (EditState == 6) selectRect->Hide();
  if (Image6->Visible() && EditState == 1) {
    // Back from the parent's coordinates to those of the page, the reverse of the offset added on
    // the press.
    const int left = Image6->Left() - Image1->Left();
    const int top = Image6->Top() - Image1->Top();
    const int right = left + Image6->Width(), bottom = top + Image6->Height();
    Image6->Hide();
    if (CurrentPageIndex < 0 || CurrentPageIndex >= static_cast<int>(PageVector.size())) return;
    const std::u16string name = NextControlName(PendingTypeCode);
    SelectedControl = NewImage4Form(name, PendingTypeCode, left, top, right, bottom, nullptr);
    // Placing ends after one control, so the next drag selects again.
    EditState = 2;
    ShowPropertyList(PendingTypeCode);
    ListPageControls(PageVector[static_cast<size_t>(CurrentPageIndex)]);
  }
}

void TMainForm::Image1MouseLeave(TObject*) { Label312->Hide(); }

// ---- Selection

void TMainForm::AddSelectionMarkers(TMyImage* c) {
  TWinControl* canvas = c->Parent() ? c->Parent() : Panel3;
  const int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
  // Each marker is 5 wide and centred on a corner pixel. For a control at left 10 with width 20
  // the markers start at 8 and 27, with their middles on the pixels 10 and 29.
  const int corners[4][2] = {
      {l - 2, t - 2}, {l + w - 3, t - 2}, {l - 2, t + h - 3}, {l + w - 3, t + h - 3}};
  TBrush black;
  black.Color = clBlack;
  for (const auto& p : corners) {
    auto* marker = new TShape(canvas);
    marker->SetBrush(black);
    marker->SetBounds(p[0], p[1], 5, 5);
    marker->BringToFront();
    // The list lets a group drag move the markers along with their controls.
    ListAppend(&SelectionMarkerList, marker);
  }
}

void TMainForm::AddToSelection(TMyImage* c) {
  // A second entry would draw double markers and move the control twice in a group drag.
  if (std::find(SelectionList.begin(), SelectionList.end(), c) != SelectionList.end()) return;
  AddSelectionMarkers(c);
  SelectionList.push_back(c);
}

TMainForm::TRectI TMainForm::GroupBounds() const {
  // Starts inverted so that the first control sets all four sides; an empty selection returns
  // these start values.
  TRectI r{9999, 9999, 0, 0};
  for (TMyImage* c : SelectionList) {
    r.left = std::min(r.left, c->Left());
    r.top = std::min(r.top, c->Top());
    r.right = std::max(r.right, c->Left() + c->Width());
    r.bottom = std::max(r.bottom, c->Top() + c->Height());
  }
  return r;
}

// ---- Controls

void TMyImage::MyImageMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x,
                                int y) {
  if (EditState == 0) EditState = 2;
  if (button == mbLeft) {
    // Kept relative to the control; the drag measures its steps from this point.
    PressPoint.x = x;
    PressPoint.y = y;
  }
  TMainForm* main = MainForm;
  if (!main) return;
  if (EditState == 1) main->Image1MouseDown(sender, button, shift, x, y);
  if (button == mbRight) {
    EditState = 2;
    main->HideControlHandle();
  }
}

void TMyImage::MyImageClick(TObject*) {
  TMainForm* main = MainForm;
  if (!main) return;
  // A click on one control makes it the selected one, with handles, properties and its row in the
  // list. In a group no single control is selected, so the property list is called with -1 instead
  // of a type.
  if (EditState == 2 || EditState == 1) {
    main->ShowControlHandle(this);
    PendingTypeCode = TypeCode;
    main->SelectedControl = this;
    main->ShowPropertyList(TypeCode);
    const int row = RowOf(main->ListBox4, plat::Utf16ToUtf8(ControlName));
    if (row >= 0) {
      // Clears the other rows first, so that only the clicked control stays marked.
      DeselectAll(main->ListBox4);
      main->ListBox4->SetItemIndex(row);
      main->ListBox4->SetSelected(row, true);
      EditState = 2;
    }
  } else if (EditState == 6) {
    main->SelectedControl = nullptr;
    main->ShowPropertyList(-1);
  }
  main->Button5->SetFocus();
  main->EnableKeyControlGroup(this);
  TSheetShowGuard guard;  // showing the fields stores nothing back
  tsheet::ShowTouchCommonFields();
}

void TMyImage::MyImageDblClick(TObject*) {}

void TMyImage::MyImageMouseMove(TObject*, TShiftState shift, int x, int y) {
  TMainForm* main = MainForm;
  if (!main || !(shift & ssLeft)) return;
  // The position is relative to the control, which moves along with the pointer. Pressed at 5 and
  // moved to 8, the control shifts by 3 and the pointer is at 5 in it again, so the press point
  // needs no update.
  const int dx = x - PressPoint.x, dy = y - PressPoint.y;
  if (dx == 0 && dy == 0) return;
  const TImage* p = main->Image1;
  const int pl = p->Left(), pt = p->Top(), pr = pl + p->Width(), pb = pt + p->Height();
  if (EditState == 2) {
    // The handles do not follow the drag, so they are hidden.
    main->HideControlHandle();
    TMyImage* s = main->SelectedControl;
    if (!s) return;
    if (s->Left() + s->Width() + dx > pr || s->Left() + dx < pl ||
        s->Top() + s->Height() + dy > pb || s->Top() + dy < pt)
      return;
    SetBounds(Left() + dx, Top() + dy, Width(), Height());
  } else if (EditState == 6) {
    const TMainForm::TRectI g = main->GroupBounds();
    // A step that would take the group over a page edge is dropped whole, not shortened, and the
    // controls keep their distances.
    if (g.right + dx > pr || g.left + dx < pl || g.bottom + dy > pb || g.top + dy < pt) return;
    for (TMyImage* c : main->SelectionList)
      c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    // The markers are separate shapes and need the same shift to stay on the corners.
    for (ListNode* n = SelectionMarkerList; n; n = n->next) {
      auto* m = static_cast<TControl*>(n->data);
      m->SetBounds(m->Left() + dx, m->Top() + dy, m->Width(), m->Height());
    }
  }
}

void TMyImage::MyImageMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  // Shows the bounds in the position edits and writes the record rectangle.
  MyImageResize(this);
}

// Edit commands on the selected control or the group: clipboard, delete, select all, arrow-key
// nudge, alignment, distribution and z-order.
#include <algorithm>
#include <memory>
#include <string>

#include "editor/dialogs/AboutBox.h"
#include "editor/dialogs/FmtJpgConver.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/resources/ImageLib.h"
#include "editor/project/LibraryEntry.h"
#include "editor/resources/LoadLibra.h"
#include "platform/text/Text.h"

namespace {

// Turns an index outside the vector, such as the -1 that CompleteCut may pass on, into null, so
// callers need a single test.
CMyPageManage* PageAt(const std::vector<CMyPageManage*>& pages, int i) {
  return i >= 0 && i < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(i)] : nullptr;
}

int16_t I16(const uint8_t* r, size_t off) { return tarn::GetI16(r, off); }

}  // namespace

// ---- Clipboard

void TMainForm::CopySelection() {
  // Clearing the flag makes a copy that follows a cut an ordinary copy, so the next paste deletes
  // nothing.
  CutPending = 0;
  ClipboardList.clear();
  ClipboardPresent = false;
  FreeSelectionMarkers();
  if (EditState == 6 && !SelectionList.empty()) {
    // The clipboard holds pointers to the live controls, not snapshots: a change made to a source
    // between copy and paste shows up in the pasted control. EditState 6 means a group in
    // SelectionList, 2 a single SelectedControl.
    ClipboardList = SelectionList;
    ClipboardPresent = true;
  } else if (EditState == 2 && SelectedControl) {
    ClipboardList.push_back(SelectedControl);
    ClipboardPresent = true;
  }
}

// A cut only hides the controls, because the paste still has to read their records; CompleteCut
// destroys them afterwards.
void TMainForm::CutSelection() {
  CopySelection();
  // Must follow CopySelection, which resets this flag to 0.
  CutPending = 1;
  if (!ClipboardPresent || !PageAt(PageVector, CurrentPageIndex)) return;
  if (EditState == 6) {
    for (TMyImage* c : SelectionList) c->Hide();
  } else if (EditState == 2) {
    SelectedControl->Hide();
    HideControlHandle();
    ShowPropertyList(-1);
  }
}

// Gives a pasted touch or special control the picture its record names in an image library. There
// are three outcomes: the picture is shown and remembered in the Preview fields, the record is
// left alone because it names no usable library, or the reference is removed because the entry
// yields no picture.
void TMainForm::ShowPastedLibraryPicture(TMyImage* copy) {
  tarn::ControlRecord* rec = copy->TouchRecord ? copy->TouchRecord.get() : copy->SpecialRecord.get();
  // A record too short to reach typeCode is left alone, since the fields below are read at fixed
  // offsets.
  if (!rec || rec->bytes.size() < offsetof(tarn::TouchHead, typeCode)) return;
  // The library fields of the touch head; the special head keeps them at the same bytes.
  uint8_t* rb = rec->bytes.data();
  const int flag = I16(rb, offsetof(tarn::TouchHead, effectFromLibrary));
  const int library = I16(rb, offsetof(tarn::TouchHead, effectLibrary));
  const int icon = I16(rb, offsetof(tarn::TouchHead, pressEffect));
  if (flag != 1 || !ImageLibraryList || library < 0 || library >= ListCount(ImageLibraryList)) return;
  // The library's own file: one added since the last save is not in Tarn_Res yet.
  auto* lib = static_cast<CMyImageLib*>(ListGet(ImageLibraryList, library));
  // A null list entry gives an empty path, which then takes the same way out as an entry without a
  // picture.
  const std::string path = lib ? plat::Utf16ToUtf8(lib->FullPath) : std::string();
  std::unique_ptr<TPicture> pic = path.empty() ? nullptr : LibraryEntryToPicture(path, icon);
  if (pic && !pic->Empty()) {  // an entry the library does not hold gives an empty picture
    copy->ShowBitmap(*pic);
    copy->PreviewFromLib = flag;
    copy->PreviewLibFile = path;
    copy->PreviewIcon = icon;
    return;
  }
  // A picture that cannot be made is given up by the copy alone; the source keeps its record.
  tarn::PutU16(rb, offsetof(tarn::TouchHead, effectFromLibrary), 0);
  // Both fields change together, so the copy neither claims a library nor names an icon from it.
  tarn::PutU16(rb, offsetof(tarn::TouchHead, pressEffect), tarn::kNone);
}

// Builds new controls from the records of the clipboard's controls, on the current page and at the
// same coordinates. One source leaves EditState at 2, several make the copies a new group. The
// clipboard is used up: CompleteCut empties it, so a second paste stops at the empty test until
// something is copied again.
void TMainForm::PasteSelection() {
  // Controls destroyed since the copy left the list when they died.
  CMyPageManage* page = PageAt(PageVector, CurrentPageIndex);
  if (!ClipboardPresent || ClipboardList.empty() || !page) return;
  SelectionList.clear();
  FreeSelectionMarkers();
  const std::vector<TMyImage*> clip = ClipboardList;
  if (clip.size() > 1) {
    EditState = 6;
  } else {
    EditState = 2;
    // This is the source, not the copy. After a cut CompleteCut destroys it and therefore resets
    // SelectedControl.
    SelectedControl = clip.front();
  }
  for (TMyImage* c : clip) {
    TMyImage* copy = nullptr;
    bool withLibrary = false;
    if (c->TouchRecord || c->SpecialRecord) {
      const tarn::ControlRecord* r = c->TouchRecord ? c->TouchRecord.get() : c->SpecialRecord.get();
      const uint8_t* b = r->bytes.data();
      const int group = c->TouchRecord ? 0xFE00 : 0xA500;
      // The high byte comes from the kind of record and the low byte from the stored code: a touch
      // record whose code ends in 05 gives 0xFE05, a special one 0xA505.
      const int code = group | (tarn::GetU16(b, offsetof(tarn::TouchHead, typeCode)) & 0xFF);
      static_assert(offsetof(tarn::TouchHead, typeCode) == offsetof(tarn::SpecialHead, typeCode));
      const tarn::ControlPlace at = tarn::PlaceOf(b);
      copy = NewImage4Form(NextControlName(code), code, at.x1, at.y1, at.x2, at.y2, r);
      withLibrary = true;
    } else if (c->DisplayRecord) {
      const tarn::ControlRecord* r = c->DisplayRecord.get();
      const uint8_t* b = r->bytes.data();
      const int code = 0x5A00 | (tarn::GetU16(b, offsetof(tarn::DisplayHead, typeCode)) & 0xFF);
      const tarn::ControlPlace at = tarn::PlaceOf(b);
      copy = NewImage4Form(NextControlName(code), code, at.x1, at.y1, at.x2, at.y2, r);
    } else if (c->IconSlider) {
      const tarn::SpecialHead& h = c->IconSlider->head.head;
      const int code = 0xA500 | (h.typeCode & 0xFF);
      // An icon slider hands over only its type code and its place; no source record is passed.
      copy = NewImage4Form(NextControlName(code), code, h.x1, h.y1, h.x2, h.y2, nullptr);
    }
    // A source with none of these records is skipped.
    if (!copy) continue;
    // The record came from the source and may still name the source's page, which differs when the
    // paste is made on another page.
    if (uint8_t* nb = copy->RecordBytes(); nb && tarn::PlaceOf(nb).page != CurrentPageIndex)
      tarn::PutU16(nb, offsetof(tarn::ControlPlace, page), static_cast<uint16_t>(CurrentPageIndex));
    // The copy keeps its targets by page name, as the source does, so they follow their pages
    // when pages are moved or deleted.
    copy->TargetPageName = c->TargetPageName;
    copy->EffectPageName = c->EffectPageName;
    copy->KeyboardPageName = c->KeyboardPageName;
    copy->ButtonPageNames = c->ButtonPageNames;  // the music player's button pages
    if (withLibrary) ShowPastedLibraryPicture(copy);
    if (EditState == 6) AddToSelection(copy);
  }
  // Runs after the loop because the loop reads the sources that a pending cut destroys here.
  CompleteCut();
  ShowPropertyList(-1);
  ListPageControls(page);
}

void TMainForm::CompleteCut() {
  if (CutPending == 1 && ClipboardPresent) {
    // Works on its own list, because a destroyed control also leaves ClipboardList and would upset
    // a loop over it.
    const std::vector<TMyImage*> clip = ClipboardList;
    for (TMyImage* c : clip) {
      int holder = -1;
      // The user may have changed pages between cut and paste, so the holder is looked up rather
      // than taken from CurrentPageIndex. If no page lists the control, holder stays -1.
      for (size_t p = 0; p < PageVector.size() && holder < 0; ++p) {
        const auto& v = PageVector[p]->Controls;
        if (std::find(v.begin(), v.end(), c) != v.end()) holder = static_cast<int>(p);
      }
      DeleteControl(holder, c);
    }
    if (EditState == 2) {
      SelectedControl = nullptr;
      ShowPropertyList(-1);
    }
  }
  ClipboardList.clear();
  CutPending = 0;
}

// Takes the control out of its page's list and destroys it. Null is ignored. A control that no
// page lists is destroyed all the same, so the caller must not use the pointer afterwards.
void TMainForm::DeleteControl(int pageIndex, TMyImage* control) {
  if (!control) return;
  auto takeFrom = [control](CMyPageManage* page) {
    if (!page) return false;
    auto& v = page->Controls;
    auto it = std::find(v.begin(), v.end(), control);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
  };
  // A control outside the given page is taken from the page that holds it, so that no page
  // keeps a pointer to a destroyed control.
  if (!takeFrom(PageAt(PageVector, pageIndex)))
    for (CMyPageManage* page : PageVector)
      if (takeFrom(page)) break;
  delete control;
}

void TMainForm::DeleteSelection() {
  if (EditState == 6 && SelectionMarkerList) {
    FreeSelectionMarkers();
    // The copy keeps the loop steady while the controls are being destroyed.
    const std::vector<TMyImage*> group = SelectionList;
    for (TMyImage* c : group) DeleteControl(CurrentPageIndex, c);
    SelectionList.clear();
  } else if (EditState == 2 && SelectedControl) {
    DeleteControl(CurrentPageIndex, SelectedControl);
    // The pointer is dangling once DeleteControl returns, so it is cleared before the panels are
    // refreshed.
    SelectedControl = nullptr;
    HideControlHandle();
  }
  ShowPropertyList(-1);
  if (CMyPageManage* page = PageAt(PageVector, CurrentPageIndex)) ListPageControls(page);
}

void TMainForm::SelectAllControls() {
  // The key handlers act only while Button5 has the focus; taking it here lets Delete, Ctrl+C and
  // the arrow keys work on the new selection.
  Button5->SetFocus();
  FreeSelectionMarkers();
  CMyPageManage* page = PageAt(PageVector, CurrentPageIndex);
  if (!page) return;
  SelectionList.clear();
  // A lone control becomes a single selection, not a group of one. On an empty page the old group
  // is dropped and EditState stays as it was.
  if (page->Controls.size() >= 2) {
    for (TMyImage* c : page->Controls) {
      AddSelectionMarkers(c);
      SelectionList.push_back(c);
    }
    EditState = 6;
  } else if (page->Controls.size() == 1) {
    AddSelectionMarkers(page->Controls.front());
    SelectedControl = page->Controls.front();
    EditState = 2;
  }
}

// ---- Keyboard

void TMainForm::FormKeyDown(TObject*, uint16_t& key, TShiftState shift) {
  // Keys pressed while another control has the focus, such as an edit box, must not delete or
  // paste canvas controls.
  if (!Button5->Focused()) return;
  if (key == VK_DELETE) {
    DeleteSelection();
    return;
  }
  // Delete is dealt with above, so it works with or without Ctrl; the letters below need Ctrl.
  if (!(shift & ssCtrl)) return;
  switch (key) {
    case 'C': CopySelection(); break;
    case 'V': PasteSelection(); break;
    case 'X': CutSelection(); break;
    case 'A': SelectAllControls(); break;
    default: break;
  }
}

// Takes arrow keys out of the message stream before normal dispatch. The range test relies on the
// four arrow codes being consecutive: left, up, right, down. Handled is set even when the
// selection is already at the edge and does not move.
void TMainForm::MoveSelectionByKey(TMsg& msg, bool& handled) {
  handled = false;
  if (msg.message != WM_KEYDOWN || msg.key < VK_LEFT || msg.key > VK_DOWN) return;
  if (!msg.control || msg.control != Button5) return;
  handled = true;
  switch (msg.key) {
    case VK_LEFT: NudgeLeft(); break;
    case VK_UP: NudgeUp(); break;
    case VK_RIGHT: NudgeRight(); break;
    default: NudgeDown(); break;
  }
}

namespace {
enum Direction { kLeft, kUp, kRight, kDown };
}  // namespace

// Moves the selection by one pixel and keeps it within the area of Image1. A single control also
// refreshes its coordinate box and its handle; a group moves together with its markers.
static void Nudge(TMainForm* f, int direction) {
  const int pl = f->Image1->Left(), pt = f->Image1->Top();
  const int pr = pl + f->Image1->Width(), pb = pt + f->Image1->Height();
  if (EditState == 2 && f->SelectedControl) {
    TMyImage* s = f->SelectedControl;
    int left = s->Left(), top = s->Top();
    switch (direction) {
      // With the page top at 50, a control at 51 goes to 50 and one at 50 stays. A control above
      // the edge is brought back to it; left works the same way.
      case kUp: top = top > pt ? top - 1 : pt; break;
      case kDown: if (top + s->Height() < pb) ++top; break;
      case kRight: if (left + s->Width() < pr) ++left; break;
      default: left = left > pl ? left - 1 : pl; break;
    }
    s->SetBounds(left, top, s->Width(), s->Height());
    if (direction == kUp || direction == kDown) {
      f->Edit16->SetText(std::to_string(s->Top() - pt));
    } else if (const uint8_t* r = s->RecordBytes()) {
      // The left value is read back from the record after the move; a control without a record
      // leaves the box unchanged.
      f->Edit15->SetText(std::to_string(tarn::PlaceOf(r).x1));
    }
    f->ShowControlHandle(s);
    return;
  }
  if (EditState != 6) return;
  // The limit is tested on the bounds of the whole group. If one member touches the edge none
  // moves, which keeps the distances between them.
  const TMainForm::TRectI g = f->GroupBounds();
  int dx = 0, dy = 0;
  switch (direction) {
    case kDown: if (g.bottom >= pb) return; dy = 1; break;
    case kUp: if (g.top <= pt) return; dy = -1; break;
    case kRight: if (g.right >= pr) return; dx = 1; break;
    default: if (g.left <= pl) return; dx = -1; break;
  }
  for (TMyImage* c : f->SelectionList) c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
  // The markers are shifted by the same step, so they need not be freed and made again at each key
  // press.
  for (ListNode* n = SelectionMarkerList; n; n = n->next) {
    auto* m = static_cast<TControl*>(n->data);
    m->SetBounds(m->Left() + dx, m->Top() + dy, m->Width(), m->Height());
  }
}

void TMainForm::NudgeLeft() { Nudge(this, kLeft); }
void TMainForm::NudgeUp() { Nudge(this, kUp); }
void TMainForm::NudgeRight() { Nudge(this, kRight); }
void TMainForm::NudgeDown() { Nudge(this, kDown); }

// ---- Alignment and distribution

namespace {

// The first control (list order) with the least left (byLeft) or top below `start`; null when none.
TMyImage* Reference(const std::vector<TMyImage*>& list, bool byLeft, int start) {
  TMyImage* ref = nullptr;
  int least = start;
  for (TMyImage* c : list) {
    const int v = byLeft ? c->Left() : c->Top();
    // Strictly less keeps the earlier control on a tie: lefts 40, 20, 20 give the second. The
    // callers start from the page's far edge, so a control at or beyond it cannot be the
    // reference.
    if (v < least) {
      least = v;
      ref = c;
    }
  }
  return ref;
}

}  // namespace

// The leftmost control sets the line, not the highest one. Without a reference nothing moves and
// the markers stay.
void TMainForm::AlignTops() {
  TMyImage* ref = Reference(SelectionList, true, Image1->Left() + Image1->Width());
  if (!ref) return;
  const int top = ref->Top();
  FreeSelectionMarkers();
  for (TMyImage* c : SelectionList) {
    c->SetBounds(c->Left(), top, c->Width(), c->Height());
    AddSelectionMarkers(c);
  }
}

// The leftmost control gives the bottom edge: top 30 and height 40 make 70, so a control 25 high
// goes to 45.
void TMainForm::AlignBottoms() {
  TMyImage* ref = Reference(SelectionList, true, Image1->Left() + Image1->Width());
  if (!ref) return;
  const int bottom = ref->Top() + ref->Height();
  FreeSelectionMarkers();
  for (TMyImage* c : SelectionList) {
    c->SetBounds(c->Left(), bottom - c->Height(), c->Width(), c->Height());
    AddSelectionMarkers(c);
  }
}

// Here the topmost control is the reference and lends its left edge.
void TMainForm::AlignLefts() {
  TMyImage* ref = Reference(SelectionList, false, Image1->Top() + Image1->Height());
  if (!ref) return;
  const int left = ref->Left();
  FreeSelectionMarkers();
  for (TMyImage* c : SelectionList) {
    c->SetBounds(left, c->Top(), c->Width(), c->Height());
    AddSelectionMarkers(c);
  }
}

// The topmost control gives the right edge: left 10 and width 100 make 110, so a control 30 wide
// goes to 80.
void TMainForm::AlignRights() {
  TMyImage* ref = Reference(SelectionList, false, Image1->Top() + Image1->Height());
  if (!ref) return;
  const int right = ref->Left() + ref->Width();
  FreeSelectionMarkers();
  for (TMyImage* c : SelectionList) {
    c->SetBounds(right - c->Width(), c->Top(), c->Width(), c->Height());
    AddSelectionMarkers(c);
  }
}

// Spaces the controls between the least and the greatest position, where the last one stays. Lefts
// 0, 100, 300 with widths 50, 60, 40 give a sum of 110 and a gap of (300 - 110) / 2 = 95, so they
// land at 0, 145 and 300. Places are handed out in list order.
static void Distribute(TMainForm* f, bool horizontal) {
  const std::vector<TMyImage*>& list = f->SelectionList;
  // The gap divides by n - 1: fewer than two controls leave nothing to distribute.
  if (list.size() < 2) return;
  auto pos = [horizontal](TMyImage* c) { return horizontal ? c->Left() : c->Top(); };
  auto extent = [horizontal](TMyImage* c) { return horizontal ? c->Width() : c->Height(); };
  int least = 99999, most = -1;
  for (TMyImage* c : list) {
    least = std::min(least, pos(c));
    most = std::max(most, pos(c));
  }
  // The span ends where the last control starts, so that control's own size does not count.
  int sum = 0;
  for (TMyImage* c : list)
    if (pos(c) != most) sum += extent(c);
  // When the controls do not fit side by side, their starts are spaced evenly instead: a span of
  // 100 with three controls gives 0, 50, 100. This also keeps the subtraction below from going
  // negative.
  if (most - least < sum) sum = 0;
  // Whole pixels only: a remainder, such as 1 from 100 / 3, ends up before the last control.
  const unsigned gap = static_cast<unsigned>(most - least - sum) / static_cast<unsigned>(list.size() - 1);
  f->FreeSelectionMarkers();
  int at = least;
  for (TMyImage* c : list) {
    if (pos(c) != most) {
      if (horizontal) c->SetBounds(at, c->Top(), c->Width(), c->Height());
      else c->SetBounds(c->Left(), at, c->Width(), c->Height());
      at += static_cast<int>(gap) + (sum != 0 ? extent(c) : 0);
    }
    f->AddSelectionMarkers(c);
  }
}

void TMainForm::DistributeHorizontally() { Distribute(this, true); }
void TMainForm::DistributeVertically() { Distribute(this, false); }

// ---- Z-order

void TMainForm::MoveControlToBack() {
  TMyImage* s = SelectedControl;
  if (!s) return;
  s->SendToBack();
  // The page picture goes back last, otherwise the control would lie hidden behind it.
  Image1->SendToBack();
  if (CMyPageManage* page = PageAt(PageVector, CurrentPageIndex)) {
    auto& v = page->Controls;
    auto it = std::find(v.begin(), v.end(), s);
    // Moves s to the start and keeps the order of the others: a, b, s, c becomes s, a, b, c. The
    // list thus matches the order on screen.
    if (it != v.end()) std::rotate(v.begin(), it, it + 1);
  }
}

void TMainForm::MoveControlToFront() {
  TMyImage* s = SelectedControl;
  if (!s) return;
  s->BringToFront();
  if (CMyPageManage* page = PageAt(PageVector, CurrentPageIndex)) {
    auto& v = page->Controls;
    auto it = std::find(v.begin(), v.end(), s);
    // The mirror case: a, s, b, c becomes a, b, c, s.
    if (it != v.end()) std::rotate(it, it + 1, v.end());
  }
}

// ---- Tool buttons

void TMainForm::ToolButton31Click(TObject*) { CopySelection(); }
void TMainForm::ToolButton32Click(TObject*) { PasteSelection(); }
void TMainForm::ToolButton33Click(TObject*) { CutSelection(); }
void TMainForm::ToolButton34Click(TObject*) { AlignTops(); }
void TMainForm::ToolButton35Click(TObject*) { AlignBottoms(); }
void TMainForm::ToolButton36Click(TObject*) { AlignLefts(); }
void TMainForm::ToolButton37Click(TObject*) { AlignRights(); }
void TMainForm::ToolButton38Click(TObject*) { DistributeHorizontally(); }
void TMainForm::ToolButton39Click(TObject*) { DistributeVertically(); }
void TMainForm::ToolButton52Click(TObject*) { MoveControlToBack(); }
void TMainForm::ToolButton53Click(TObject*) { MoveControlToFront(); }
void TMainForm::ToolButton40Click(TObject*) {
  // The dialog is made by CreateEditorForms; until then the button does nothing.
  if (FmtJpgConver) FmtJpgConver->ShowModal();
}
void TMainForm::ToolButton91Click(TObject*) {
  if (AboutBox) AboutBox->ShowModal();
}

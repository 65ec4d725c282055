// The eight resize handles of the selected control, the four position edits of the area group
// and the key-control and voice fields beside them.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/mainwindow/MainForm.h"
#include "editor/project/MyImage.h"

namespace {

// The values index kRules, so both must keep the same order; the mouse handlers below pass them to
// HandleMouseMove.
enum Handle { kTL, kTM, kTR, kML, kMR, kDL, kDM, kDR };

// Width, height, left and top steps of each handle per unit of the pointer's x and y.
struct HandleRule {
  // Factors of -1, 0 or 1: the first two change width and height, the last two left and top; the
  // suffix names the pointer axis that each is multiplied by.
  int dw_x, dh_y, dl_x, dt_y;
};
// A handle on the left or top edge moves that edge and takes the same amount off the size, so the
// opposite edge stays put. Moving tl by x 3 and y 2 adds 3 to left and 2 to top, and makes the
// control 3 narrower and 2 lower.
constexpr HandleRule kRules[8] = {
    {-1, -1, 1, 1},  // tl
    {0, -1, 0, 1},   // tm
    {1, -1, 0, 1},   // tr
    {-1, 0, 1, 0},   // ml
    {1, 0, 0, 0},    // mr
    {-1, 1, 1, 0},   // dl
    {0, 1, 0, 0},    // dm
    {1, 1, 0, 0},    // dr
};

// Text that does not start with a number gives 0.
int ValueOf(const std::string& text) { return std::atoi(text.c_str()); }

}  // namespace

void TMainForm::BuildPositionFields() {
  for (TEdit* e : {Edit15, Edit16, Edit17, Edit18}) {
    e->SetMaxLength(4);
    e->SetText("0");
    e->OnKeyPress = [](TObject*, char& key) {
      // Setting the key to 0 drops the character, which leaves digits and backspace; a minus sign
      // cannot be typed.
      if (key != '\b' && (key < '0' || key > '9')) key = 0;
    };
  }
  Edit15->OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { Edit15KeyDown(s, k, sh); };
  Edit16->OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { Edit16KeyDown(s, k, sh); };
  Edit17->OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { Edit17KeyDown(s, k, sh); };
  Edit18->OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { Edit18KeyDown(s, k, sh); };
  Edit15->OnMouseLeave = [this](TObject* s) { Edit15MouseLeave(s); };
  Edit16->OnMouseLeave = [this](TObject* s) { Edit16MouseLeave(s); };
  Edit17->OnMouseLeave = [this](TObject* s) { Edit17MouseLeave(s); };
  Edit18->OnMouseLeave = [this](TObject* s) { Edit18MouseLeave(s); };
  // Only the left edit is also limited while its text changes; the other three wait for Enter or
  // for the mouse to leave.
  Edit15->OnChange = [this](TObject* s) { Edit15Change(s); };
}

bool TMainForm::IsHexDigitText(const std::string& text) {
  if (text.empty()) return false;
  // Only the last character is judged: "1G" fails and "G1" passes. The empty test above is needed
  // because back() requires a character.
  const char c = text.back();
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void TMainForm::EnableKeyControlGroup(TMyImage* control) {
  // A null control, or one without a touch record, disables the whole group.
  const bool on = control && control->TouchRecord;
  // The key-control and voice fields of the area group.
  for (const char* name : {"CheckBox139", "Label453", "Edit261", "Label464", "Edit273",
                           "CheckBox140", "Edit260"})
    if (auto* c = GroupBox1->Find<TControl>(name)) c->SetEnabled(on);
}

// ---- Handles

void TMainForm::ShowControlHandle(TMyImage* control) {
  // The selection is stored before the null test, so passing null clears it but leaves the handles
  // as they are; HideControlHandle takes them away.
  SelectedControl = control;
  if (!control) return;
  const int l = control->Left(), t = control->Top(), w = control->Width(), h = control->Height();
  // Left, middle and right, then top, middle and bottom. A control at left 10 with width 41 gives
  // 10, 30 and 51, the half being rounded down.
  const int xs[3] = {l, l + w / 2, l + w}, ys[3] = {t, t + h / 2, t + h};
  const struct {
    TShape* shape;
    int xi, yi;
  } placed[8] = {{tlhandle, 0, 0}, {tmhandle, 1, 0}, {trhandle, 2, 0}, {mlhandle, 0, 1},
                 {mrhandle, 2, 1}, {dlhandle, 0, 2}, {dmhandle, 1, 2}, {drhandle, 2, 2}};
  for (const auto& p : placed) {
    // A 5 by 5 square reaching two pixels to either side of its point.
    p.shape->SetBounds(xs[p.xi] - 2, ys[p.yi] - 2, 5, 5);
    p.shape->BringToFront();
  }
  // Shown in a second pass, once all eight are placed, so that none appears at the previous
  // control's position.
  for (const auto& p : placed) p.shape->Show();
}

void TMainForm::HideControlHandle() {
  for (TShape* h : {tlhandle, tmhandle, trhandle, mlhandle, mrhandle, dlhandle, dmhandle, drhandle})
    if (h) h->Hide();
}

void TMainForm::HandleMouseMove(int handle, TShiftState shift, int x, int y) {
  TMyImage* s = SelectedControl;
  // Moves without the left button held, or without a selection, do nothing; the range test
  // protects the index into kRules.
  if (!(shift & ssLeft) || !s || handle < 0 || handle > 7) return;
  const HandleRule& r = kRules[handle];
  const int w = s->Width() + r.dw_x * x, h = s->Height() + r.dh_y * y;
  // The whole move is refused, not just the size change; otherwise a left or top handle would push
  // the control along once it reached its smallest size.
  if (w < 5 || h < 5) return;
  s->SetBounds(s->Left() + r.dl_x * x, s->Top() + r.dt_y * y, w, h);
  // ShowControlHandle makes the handles visible, so the earlier state is read from tlhandle first
  // and hidden handles are hidden again afterwards.
  const bool shown = tlhandle->Visible();
  ShowControlHandle(s);
  if (!shown) HideControlHandle();
}

void TMainForm::tlhandleMouseMove(TObject*, TShiftState s, int x, int y) { HandleMouseMove(kTL, s, x, y); }
void TMainForm::tmhandleMouseMove(TObject*, TShiftState s, int x, int y) { HandleMouseMove(kTM, s, x, y); }
void TMainForm::trhandleMouseMove(TObject*, TShiftState s, int x, int y) { HandleMouseMove(kTR, s, x, y); }
void TMainForm::mlhandleMouseMove(TObject*, TShiftState s, int x, int y) { HandleMouseMove(kML, s, x, y); }
void TMainForm::mrhandleMouseMove(TObject*, TShiftState s, int x, int y) { HandleMouseMove(kMR, s, x, y); }
void TMainForm::dlhandleMouseMove(TObject*, TShiftState s, int x, int y) { HandleMouseMove(kDL, s, x, y); }
void TMainForm::dmhandleMouseMove(TObject*, TShiftState s, int x, int y) { HandleMouseMove(kDM, s, x, y); }
void TMainForm::drhandleMouseMove(TObject*, TShiftState s, int x, int y) { HandleMouseMove(kDR, s, x, y); }

// The press only starts the capture of the pointer by the handle.
void TMainForm::tlhandleMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}

// ---- Position edits

void TMainForm::CommitPositionEdit(int which, bool fromLeave) {
  // The index picks the value edited: 0 left, 1 top, 2 width, 3 height.
  TEdit* edits[4] = {Edit15, Edit16, Edit17, Edit18};
  TMyImage* s = SelectedControl;
  if (!s || which < 0 || which > 3) return;
  TEdit* edit = edits[which];
  const std::string text = edit->Text();
  if (text.empty()) return;
  int v = ValueOf(text);
  bool limited = false;
  const int pl = Image1->Left(), pt = Image1->Top();
  const int pw = Image1->Width(), ph = Image1->Height();
  switch (which) {
    case 0:
      // Left and top are typed relative to Image1. With Image1 800 wide and a control 100 wide,
      // 750 is limited to 700.
      if (v + s->Width() > pw) v = pw - s->Width(), limited = true;
      break;
    case 1:
      if (v + s->Height() > ph) v = ph - s->Height(), limited = true;
      break;
    case 2:
      // A size below 6, such as the first digit of a longer number, is ignored and leaves both
      // control and text alone.
      if (v < 6) return;
      // The control's own left already includes Image1's offset, so the limit does too: with
      // Image1 at 100 and 800 wide, a control at 300 can be at most 600 wide.
      if (s->Left() + v > pl + pw) v = pl + pw - s->Left(), limited = true;
      break;
    default:
      if (v < 6) return;
      if (s->Top() + v > pt + ph) v = pt + ph - s->Top(), limited = true;
      break;
  }
  // The limited value is written back only when the mouse leaves; after Enter the control takes
  // the limited value while the edit keeps what was typed.
  if (fromLeave && limited) edit->SetText(std::to_string(static_cast<int16_t>(v)));
  switch (which) {
    // Adds Image1's corner to turn the typed position into the control's own coordinates.
    case 0: s->SetLeft(pl + v); break;
    case 1: s->SetTop(pt + v); break;
    case 2: s->SetWidth(v); break;
    default: s->SetHeight(v); break;
  }
  // Moves the handles to the new bounds and makes them visible.
  ShowControlHandle(s);
}

void TMainForm::Edit15KeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key == VK_RETURN) CommitPositionEdit(0, false);
}
void TMainForm::Edit16KeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key == VK_RETURN) CommitPositionEdit(1, false);
}
void TMainForm::Edit17KeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key == VK_RETURN) CommitPositionEdit(2, false);
}
void TMainForm::Edit18KeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key == VK_RETURN) CommitPositionEdit(3, false);
}
void TMainForm::Edit15MouseLeave(TObject*) { CommitPositionEdit(0, true); }
void TMainForm::Edit16MouseLeave(TObject*) { CommitPositionEdit(1, true); }
void TMainForm::Edit17MouseLeave(TObject*) { CommitPositionEdit(2, true); }
void TMainForm::Edit18MouseLeave(TObject*) { CommitPositionEdit(3, true); }

void TMainForm::Edit15Change(TObject*) {
  TMyImage* s = SelectedControl;
  const std::string text = Edit15->Text();
  if (text.empty() || !s) return;
  // Only the text is corrected here; the control moves on commit. The corrected value fits
  // exactly, so a change event raised by SetText finds nothing more to limit.
  if (ValueOf(text) + s->Width() > Image1->Width())
    Edit15->SetText(std::to_string(Image1->Width() - s->Width()));
}

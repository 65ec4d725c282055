/*
 * Lets the user mark a rectangle or a point on a page picture, and can lay the keyboard area of
 * another page over it. Mode selects the marker: Shape1 is the rectangle of modes 0 and 3, Shape2
 * the point of modes 1 and 2. FormShow clears Accepted, loads and sizes the picture; the mouse
 * handlers then move the markers, and Button1Click stores the result and sets Accepted. Markers
 * are placed in scroll box coordinates but results count from the picture, so Image1's offset is
 * added on the way in and subtracted on the way out.
 */
#include "editor/dialogs/AreaDraw.h"

#include <algorithm>
#include <cstdio>

#include "editor/help/ImageSelect.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/VApplication.h"
#include "platform/fs/Fs.h"

TAreaDraw* AreaDraw = nullptr;

namespace {

// Bits per pixel of a BMP file; 0 for anything else.
int BmpBitsPerPixel(const std::string& path) {
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) return 0;
  // Thirty bytes reach just past the bit count, which a BMP header holds at offsets 28 and 29. A
  // shorter file gives 0.
  unsigned char head[30] = {};
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  if (n < sizeof head || head[0] != 'B' || head[1] != 'M') return 0;
  // The low byte comes first: 0x10 0x00 gives 16.
  return head[28] | (head[29] << 8);
}

TRgbaImage ToRgba(const TPicture& p) {
  return {p.Width(), p.Height(), p.Rgba()};
}

}  // namespace

// x2 and y2 lie just outside the area, so its width is x2 - x1. Parts that fall outside either
// image are cut away, and nothing is drawn when an image has no pixels or its buffer is too small
// for its size.
void CopyKeyboardArea(const TRgbaImage& source, int x1, int y1, int x2, int y2, TRgbaImage& target,
                      int dx, int dy, bool rgb565) {
  const auto fits = [](const TRgbaImage& img) {
    return img.width > 0 && img.height > 0 &&
           img.rgba.size() >= static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4;
  };
  if (!fits(source) || !fits(target)) return;
  // Cut the area to the source, then its placement to the target.
  int sx = x1, sy = y1, w = x2 - x1, h = y2 - y1;
  int tx = dx, ty = dy;
  // Works on one axis. Source and target starts shift together, so the remaining pixels keep their
  // places. With s -5, t 10, len 20 and both limits 100, s becomes 0, t 15 and len 15, and the min
  // leaves 15.
  auto cut = [](int& s, int& t, int& len, int sourceLimit, int targetLimit) {
    if (s < 0) { t -= s; len += s; s = 0; }
    if (t < 0) { s -= t; len += t; t = 0; }
    len = std::min({len, sourceLimit - s, targetLimit - t});
  };
  cut(sx, tx, w, source.width, target.width);
  cut(sy, ty, h, source.height, target.height);
  // An area wholly outside, or with its corners swapped, ends here with a length of zero or less.
  if (w <= 0 || h <= 0) return;
  for (int n = 0; n < h; ++n) {
    // The cast comes before the multiplication, so the offset is computed in size_t and a large
    // picture does not overflow int.
    const uint8_t* from = &source.rgba[(static_cast<size_t>(sy + n) * source.width + sx) * 4];
    uint8_t* to = &target.rgba[(static_cast<size_t>(ty + n) * target.width + tx) * 4];
    for (int i = 0; i < w; ++i, from += 4, to += 4) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      to[3] = from[3];
      // Keeps the top 5, 6 and 5 bits, the levels a 16-bit picture can hold: white FF FF FF
      // becomes F8 FC F8. Alpha stays as copied.
      if (rgb565) {
        to[0] &= 0xF8;
        to[1] &= 0xFC;
        to[2] &= 0xF8;
      }
    }
  }
}

void SetAreaDrawPicture(TAreaDraw* dialog, const std::string& picturePath) {
  dialog->PicturePath = picturePath;
}

void SetAreaDrawKeyboard(TAreaDraw* dialog, int keyboardPage, int x1, int y1, int x2, int y2,
                         int keyboardX, int keyboardY) {
  dialog->KeyboardPage = keyboardPage;
  dialog->KeyboardX1 = x1;
  dialog->KeyboardY1 = y1;
  dialog->KeyboardX2 = x2;
  dialog->KeyboardY2 = y2;
  dialog->KeyboardX = keyboardX;
  dialog->KeyboardY = keyboardY;
  // Needs a page and a width of at least 2: x from 10 to 12 passes, 10 to 11 does not. Height is
  // not tested here; CopyKeyboardArea draws nothing when it is zero or negative.
  dialog->KeyboardValid = keyboardPage >= 0 && x2 - x1 >= 2 ? 1 : 0;
}

TAreaDraw::TAreaDraw(TComponent* owner) : TForm(owner, "AreaDraw") {
  SetCaption("范围选择");
  SetClientWidth(600);
  SetClientHeight(560);
  ScrollBox1 = new TScrollBox(this, "ScrollBox1");
  ScrollBox1->SetBounds(0, 0, 600, 500);
  Image1 = new TImage(ScrollBox1, "Image1");
  Image1->SetBounds(3, 3, 480, 272);
  Image1->SetStretch(true);
  Shape1 = new TShape(ScrollBox1, "Shape1");
  // A clear brush leaves the picture visible inside the markers.
  TBrush clear;
  clear.Style = bsClear;
  Shape1->SetBrush(clear);
  Shape1->SetBounds(3, 3, 65, 65);
  Shape1->Hide();
  Shape2 = new TShape(ScrollBox1, "Shape2");
  TPen red;
  red.Color = clRed;
  red.Width = 2;
  Shape2->SetPen(red);
  Shape2->SetBrush(clear);
  Shape2->SetBounds(0, 0, 7, 7);
  Shape2->Hide();
  // All the handles share one press handler, while the move handler is told which handle is
  // dragged.
  band::MakeHandles(
      ScrollBox1, handles_,
      [this](TMouseButton b, int x, int y) { tlhandleMouseDown(nullptr, b, TShiftState(), x, y); },
      [this](band::Handle h, TShiftState sh, int x, int y) { HandleMouseMove(h, sh, x, y); });
  // These name the entries of handles_, so hiding or showing the array changes them too.
  tlhandle = handles_[band::kTL];
  tmhandle = handles_[band::kTM];
  trhandle = handles_[band::kTR];
  mlhandle = handles_[band::kML];
  mrhandle = handles_[band::kMR];
  dlhandle = handles_[band::kDL];
  dmhandle = handles_[band::kDM];
  drhandle = handles_[band::kDR];
  Label1 = new TLabel(this, "Label1");
  Button1 = new TButton(this, "Button1");
  Button1->SetCaption("确认");
  Button1->SetWidth(80);
  CheckBox1 = new TCheckBox(this, "CheckBox1");
  CheckBox1->SetCaption("显示键盘");
  CheckBox1->SetWidth(76);

  Image1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Image1MouseDown(s, b, sh, x, y);
  };
  Image1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
    Image1MouseMove(s, sh, x, y);
  };
  Image1->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Image1MouseUp(s, b, sh, x, y);
  };
  Shape1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Shape1MouseDown(s, b, sh, x, y);
  };
  Shape1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
    Shape1MouseMove(s, sh, x, y);
  };
  Shape1->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Shape1MouseUp(s, b, sh, x, y);
  };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  FormResize(this);
}

std::string TAreaDraw::Prefix() const {
  return EditorHost() && EditorHost()->LanguageFlag() == 1 ? "Get to：" : "获取到的：坐标值:";
}

// The displayed size, which can differ from the file's because Image1 stretches its picture. The
// limits for moving Shape1 use it.
int TAreaDraw::PictureWidth() const { return Image1->Width(); }
int TAreaDraw::PictureHeight() const { return Image1->Height(); }

void TAreaDraw::LoadInto(const std::string& path) {
  if (!Image1->Picture()->LoadFromFile(path) && EditorHost()) EditorHost()->ShowUnreadablePicture(path);
}

void TAreaDraw::FormShow(TObject*) {
  switch (EditorHost() ? EditorHost()->LanguageFlag() : 0) {
    case 0:
      SetCaption("范围选择");
      Button1->SetCaption("确认");
      CheckBox1->SetCaption("显示键盘");
      Label1->SetCaption("获取到的：");
      break;
    case 1:
      SetCaption("Scope selection");
      Button1->SetCaption("confirm");
      CheckBox1->SetCaption("keyboard");
      Label1->SetCaption("Get to:");
      break;
    default: break;
  }
  // Cleared at each showing, so closing the window without Button1 leaves it 0.
  Accepted = 0;
  TImage* mainPicture = EditorHost() ? EditorHost()->PagePicture() : nullptr;
  const int mainW = mainPicture ? mainPicture->Width() : Image1->Width();
  const int mainH = mainPicture ? mainPicture->Height() : Image1->Height();
  // With 0 the window follows the main page's picture; otherwise it follows the size the caller
  // gave.
  if (CallerSized == 0) {
    if (EditorHost()) {
      SetLeft(EditorHost()->Window()->Left() + EditorHost()->CanvasBox()->Left() + mainPicture->Left());
      SetTop(EditorHost()->Window()->Top() + EditorHost()->CanvasBox()->Top() + mainPicture->Top());
    }
    Image1->SetBounds(Image1->Left(), Image1->Top(), mainW, mainH);
    // A picture 480 wide gets the standard width of 600; one 800 wide gets a scroll box of 830 in
    // a window of 860.
    if (mainW > 499) {
      SetWidth(mainW + 60);
      ScrollBox1->SetWidth(mainW + 30);
    } else {
      SetWidth(600);
      ScrollBox1->SetWidth(Width());
    }
    // A picture 600 high gets a scroll box of 660 and a window of 760; the 100 between them holds
    // the label and buttons.
    if (mainH > 499) {
      SetHeight(mainH + 160);
      ScrollBox1->SetHeight(mainH + 60);
    } else {
      SetHeight(600);
      ScrollBox1->SetHeight(500);
    }
    Shape2->Hide();
    if (Mode == 2 || Mode == 3) {
      // Clearing first makes the tick a real change, so CheckBox1Click runs and draws the overlay
      // even if the box was ticked before.
      CheckBox1->SetChecked(false);
      CheckBox1->SetChecked(true);
    } else {
      CheckBox1->SetChecked(false);
      // Loaded after the box is cleared, because that click can load another page's picture, which
      // this one has to replace.
      LoadInto(PicturePath);
    }
    ScrollBox1->HorzScrollBar()->SetRange(Image1->Width());
    ScrollBox1->VertScrollBar()->SetRange(Image1->Height());
  } else {
    // 2: the caller sized the picture too (a slider icon's picture, at the icon's size).
    const int w = CallerSized == 2 || Image1->Picture()->Empty() ? Image1->Width() : Image1->Picture()->Width();
    const int h = CallerSized == 2 ? Image1->Height() : mainH;
    Image1->SetBounds(Image1->Left(), Image1->Top(), w, h);
    ScrollBox1->SetBounds(ScrollBox1->Left(), ScrollBox1->Top(), w + 50, h + 50);
    ScrollBox1->HorzScrollBar()->SetRange(w);
    ScrollBox1->VertScrollBar()->SetRange(h);
    if (EditorHost()) {
      SetLeft(EditorHost()->Window()->Left() + EditorHost()->CanvasBox()->Left() + mainPicture->Left());
      SetTop(EditorHost()->Window()->Top() + EditorHost()->CanvasBox()->Top() + mainPicture->Top());
    }
    SetWidth(ScrollBox1->Width() + 100);
    SetHeight(ScrollBox1->Height() + 100);
    // The caller's size holds for one showing; the next follows the main picture unless it is set
    // again.
    CallerSized = 0;
  }
  // Comes last because the label and buttons are placed by the scroll box's final height.
  FormResize(this);
}

void TAreaDraw::FormResize(TObject*) {
  Image1->SetLeft(3);
  Image1->SetTop(3);
  Label1->SetLeft(10);
  // A scroll box 500 high puts the label at 515 and the button at 510.
  Label1->SetTop(ScrollBox1->Height() + 15);
  Button1->SetLeft(Label1->Left() + 460);
  Button1->SetTop(ScrollBox1->Height() + 10);
  CheckBox1->SetLeft(Label1->Left() + 380);
  CheckBox1->SetTop(Label1->Top());
}

void TAreaDraw::FormClose(TObject*, TCloseAction&) {
  // Image1MouseDown starts a new rectangle in mode 0 only while Shape1 is hidden, so hiding it
  // here lets the next showing begin afresh.
  Shape1->Hide();
  Image1->SetLeft(3);
  Image1->SetTop(3);
  Label1->SetCaption("");
  HideHandles();
}

void TAreaDraw::Image1MouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
  PressX = x;
  PressY = y;
  // Shapes live in the scroll box, the mouse on the picture: place them by the picture's offset.
  const int ox = Image1->Left(), oy = Image1->Top();
  // In mode 0 a left press starts a rectangle only when none is shown. In mode 3 each press moves
  // Shape1 there and keeps its size.
  if ((Mode == 0 && button == mbLeft && !Shape1->Visible()) || Mode == 3) {
    Shape1->SetLeft(ox + x);
    Shape1->SetTop(oy + y);
    Shape1->Show();
    Shape1->BringToFront();
    if (Mode == 0) CheckBox1->SetEnabled(false);
  }
  if (Mode == 1 || Mode == 2) {
    // The chosen point lies 2 pixels inside the marker; UpdateText and Button1Click add the 2
    // back. With the picture at 3, a press at 50 puts the marker at 51, and 51 + 2 - 3 gives 50
    // again.
    Shape2->SetLeft(ox + x - 2);
    Shape2->SetTop(oy + y - 2);
    Shape2->Show();
    Shape2->BringToFront();
  }
}

void TAreaDraw::Image1MouseMove(TObject*, TShiftState, int x, int y) {
  if (Mode == 2) CheckBox1->SetEnabled(true);
  // Stretching goes on only until the handles appear; from then on the rectangle changes through
  // them or by dragging Shape1.
  if (Mode != 0 || !Shape1->Visible() || tlhandle->Visible()) return;
  const int ox = Image1->Left(), oy = Image1->Top();
  // Spans from the press point to the pointer, both shifted into scroll box coordinates.
  const band::Rect r = band::Span(band::Of(Shape1), ox + PressX, oy + PressY, ox + x, oy + y);
  band::Put(Shape1, r);
  if (r.width != 0 && r.height != 0 && r.left != 0 && r.top != 0) ClampShape1();
}

void TAreaDraw::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  // Showing the handles is also what ends the stretching in Image1MouseMove.
  if (NoHandles != 1) ShowHandles();
  Dragging = 0;
  UpdateText();
}

void TAreaDraw::ClampShape1() {
  band::Put(Shape1, band::Clamp(band::Of(Shape1), Image1->Left(), Image1->Top(), PictureWidth(), PictureHeight()));
}

void TAreaDraw::Shape1MouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
  if (button != mbLeft) return;
  PressX = x;
  PressY = y;
  if (NoHandles != 1) ShowHandles();
  Dragging = 1;
}

// Mouse positions count from Shape1, which moves along, so the press point is not updated during
// the drag: pressed at 10 and now at 14, the shape moves by 4 and the pointer is at 10 again.
void TAreaDraw::Shape1MouseMove(TObject*, TShiftState, int x, int y) {
  if (!Dragging) return;
  // The handles would stay behind during the drag, so they are hidden until Shape1MouseUp places
  // them anew.
  HideHandles();
  // A move past an edge is taken back to it.
  band::Put(Shape1, band::Move(band::Of(Shape1), x - PressX, y - PressY, Image1->Left(), Image1->Top(),
                               PictureWidth(), PictureHeight()));
}

void TAreaDraw::Shape1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Dragging = 0;
  if (NoHandles != 1) ShowHandles();
  UpdateText();
}

// Serves every handle, not just the top left one. The point counts from the pressed handle and is
// the base for the distance in HandleMouseMove.
void TAreaDraw::tlhandleMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
  if (button != mbLeft) return;
  HandlePressX = x;
  HandlePressY = y;
}

void TAreaDraw::HandleMouseMove(band::Handle handle, TShiftState shift, int x, int y) {
  if (!(shift & ssLeft)) return;
  band::Rect r = band::Of(Shape1);
  // On false the shape, handles and text all stay as they are.
  if (!band::Resize(&r, handle, x - HandlePressX, y - HandlePressY)) return;
  band::Put(Shape1, r);
  // The clamp comes before the handles and the text, so both show the rectangle after it was cut
  // to the picture.
  ClampShape1();
  ShowHandles();
  UpdateText();
}

void TAreaDraw::ShowHandles() { band::ShowHandles(handles_, Shape1); }

void TAreaDraw::HideHandles() { band::HideHandles(handles_); }

void TAreaDraw::UpdateText() {
  const int ox = Image1->Left(), oy = Image1->Top();
  int x1 = Shape1->Left() - ox, y1 = Shape1->Top() - oy;
  // In the point modes the first corner comes from the marker and the second adds Shape1's size: a
  // point at 50 with Shape1 65 wide shows x2:115.
  if (Mode == 1 || Mode == 2) {
    x1 = Shape2->Left() + 2 - ox;
    y1 = Shape2->Top() + 2 - oy;
  }
  Label1->SetCaption(Prefix() + " x1:" + std::to_string(x1) + " y1:" + std::to_string(y1) +
                     " x2:" + std::to_string(x1 + Shape1->Width()) +
                     " y2:" + std::to_string(y1 + Shape1->Height()));
}

void TAreaDraw::Button1Click(TObject*) {
  const int ox = Image1->Left(), oy = Image1->Top();
  // In the point modes only the first corner is written; ResultX2 and ResultY2 keep their earlier
  // values.
  if (Mode == 1 || Mode == 2) {
    ResultX1 = Shape2->Left() + 2 - ox;
    ResultY1 = Shape2->Top() + 2 - oy;
  } else {
    ResultX1 = Shape1->Left() - ox;
    ResultY1 = Shape1->Top() - oy;
    // The far corner lies just outside the rectangle, as CopyKeyboardArea expects: 10 plus a width
    // of 65 gives 75.
    ResultX2 = ResultX1 + Shape1->Width();
    ResultY2 = ResultY1 + Shape1->Height();
  }
  // Set before Close, so code that runs on closing already sees the choice as confirmed.
  Accepted = 1;
  Close();
  // Cleared on confirming, so a caller that wants no handles has to set it again.
  NoHandles = 0;
}

void TAreaDraw::CheckBox1Click(TObject*) {
  if (NoHandles == 1) return;
  ShowHideKeyPad();
}

void TAreaDraw::ShowHideKeyPad() {
  auto loadPage = [this](int page) {
    // Negative pages are ruled out before the cast, which would turn -1 into a huge index. For a
    // page that is not valid the present picture stays.
    if (EditorHost() && page >= 0 && EditorHost()->IsPageIndexValid(static_cast<unsigned>(page)))
      LoadInto(EditorHost()->GetPagePicturePath(page));
  };
  const int currentPage = EditorHost() ? EditorHost()->CurrentPageIndex : -1;
  if (!CheckBox1->Checked()) {
    // Without the overlay, mode 0 shows the page chosen in ImageSelect, when that exists, and the
    // other modes the current page.
    loadPage(Mode == 0 && ImageSelect ? ImageSelect->PageIndex : currentPage);
  } else if (KeyboardOff) {
    LoadInto(PicturePath);  // the overlay is off: the page alone
  } else if (KeyboardValid) {
    // Starts from the file again, so ticking repeatedly does not lay one overlay over another.
    LoadInto(PicturePath);
    TPicture keyboard;
    if (EditorHost() && EditorHost()->IsPageIndexValid(static_cast<unsigned>(KeyboardPage)) &&
        keyboard.LoadFromFile(EditorHost()->GetPagePicturePath(KeyboardPage)) &&
        !Image1->Picture()->Empty()) {
      // The keyboard page as the panel shows it: stretched to the screen.
      int sw = keyboard.Width(), sh = keyboard.Height();
      if (ProjectRootRecord && ProjectRootRecord->record.screenWidth > 0 &&
          ProjectRootRecord->record.screenHeight > 0) {
        // The keyboard's corners are then taken in screen pixels: on an 800 by 480 screen a page
        // of 480 by 272 is stretched to 800 by 480 before the area is cut out. Without a known
        // screen size the page keeps its own.
        sw = ProjectRootRecord->record.screenWidth;
        sh = ProjectRootRecord->record.screenHeight;
      }
      TPicture work;
      work.SetSize(sw, sh, clBlack);
      TCanvas(&work).StretchDraw(0, 0, sw, sh, keyboard);
      TRgbaImage target = ToRgba(*Image1->Picture());
      // Colours are reduced only when the page file itself has 16 bits per pixel, so the overlay
      // matches the picture around it.
      CopyKeyboardArea(ToRgba(work), KeyboardX1, KeyboardY1, KeyboardX2, KeyboardY2, target,
                       KeyboardX, KeyboardY, BmpBitsPerPixel(PicturePath) == 16);
      // The overlay was drawn into a separate pixel buffer, so it shows only after being set back.
      // The page's file is not changed.
      Image1->Picture()->SetRgba(target.width, target.height, target.rgba.data());
    }
  } else {
    const bool english = EditorHost() && EditorHost()->LanguageFlag() == 1;
    VApplication->ShowMsg(english ? "Please set the keyboard area or the parameters of the keyboard "
                                    "area correctly first."
                                  : "请先正确设置键盘区域或键盘区域参数不正确。",
                          english ? "Tips" : "键盘设置提醒", 0);
    // After the message the current page is shown without a keyboard.
    loadPage(currentPage);
  }
  Image1->Repaint();
}

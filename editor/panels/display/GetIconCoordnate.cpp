/*
 * Lets the user pick one pixel of an icon and hands it back through public fields. A caller loads
 * an icon, shows the form, then reads Accepted and the picked point. A click on the image stores
 * the point and moves the marker, pointer movement updates a floating label, and either button
 * ends the showing. Image1 has to stay at the form's origin, because image coordinates are used
 * unchanged as form positions.
 */
#include "editor/panels/display/GetIconCoordnate.h"

#include <string>

#include "editor/project/EditorHost.h"
#include "editor/resources/ImageLib.h"
#include "editor/project/LibraryEntry.h"
#include "platform/text/Text.h"
#include "shared/core/GenericList.h"

TGetIconCoordnate* GetIconCoordnate = nullptr;

TGetIconCoordnate::TGetIconCoordnate(TComponent* owner) : TForm(owner, "GetIconCoordnate") {
  SetCaption("中心坐标确认");
  SetClientWidth(580);
  SetClientHeight(396);
  SetPosition(poScreenCenter);
  Image1 = new TImage(this, "Image1");
  Image1->SetBounds(0, 0, 100, 100);
  Image1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ImageMouseDown(s, b, sh, x, y);
  };
  Image1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { ImageMouseMove(s, sh, x, y); };
  Image1->OnMouseLeave = [this](TObject* s) { ImageMouseLeave(s); };
  Shape2 = new TShape(this, "Shape2");
  Shape2->SetBounds(0, 0, 9, 7);
  TPen pen;
  pen.Color = clRed;
  pen.Width = 2;
  Shape2->SetPen(pen);
  Shape2->SetVisible(false);
  Label1 = new TLabel(this, "Label1");
  Label1->Font()->SetSize(16);
  Label1->SetBounds(8, 340, 400, 24);
  Label1->SetCaption("获取到的坐标:");
  Label2 = new TLabel(this, "Label2");
  Label2->SetVisible(false);
  Button1 = new TButton(this, "Button1");
  Button1->SetCaption("确定");
  Button1->SetBounds(380, 360, 90, 28);
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2 = new TButton(this, "Button2");
  Button2->SetCaption("取消");
  Button2->SetBounds(480, 360, 90, 28);
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TGetIconCoordnate::LoadIcon(int library, int icon) {
  if (library < 0 || icon < 0 || !EditorHost() || !EditorHost()->ImageLibraryList) return;
  // Library numbers start at 0, so with 3 libraries in the list 2 is the last one accepted and 3
  // returns here.
  if (library >= ListCount(EditorHost()->ImageLibraryList)) return;
  auto* lib = static_cast<CMyImageLib*>(ListGet(EditorHost()->ImageLibraryList, library));
  if (!lib) return;
  std::unique_ptr<TPicture> picture = LibraryEntryToPicture(plat::Utf16ToUtf8(lib->FullPath), icon);
  if (!picture || picture->Empty()) return;
  // Runs only after the picture is known to be usable, so a failed load leaves the old picture and
  // its bounds matched. Sizing the image to the picture makes mouse positions equal icon pixels:
  // in a 40x30 icon the last pixel is (39,29).
  Image1->SetBounds(0, 0, picture->Width(), picture->Height());
  Image1->Picture()->Assign(*picture);
}

// Captions are set again at each showing because the form is reused. Label1 loses the old
// coordinates, but PickedX and PickedY keep them. A language flag other than 0 or 1 leaves the
// captions as they are.
void TGetIconCoordnate::FormShow(TObject*) {
  const int flag = EditorHost() ? EditorHost()->LanguageFlag() : 0;
  if (flag == 0) {
    SetCaption("中心坐标确认");
    Button1->SetCaption("确认");
    Button2->SetCaption("取消");
    Label1->SetCaption("获取到的坐标:");
  } else if (flag == 1) {
    SetCaption("Central coordinate confirmation");
    Button1->SetCaption("confirm");
    Button2->SetCaption("cancel");
    Label1->SetCaption("Get to:");
  }
}

void TGetIconCoordnate::ImageMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  PickedX = static_cast<uint16_t>(x);
  PickedY = static_cast<uint16_t>(y);
  Shape2->SetLeft(x);
  Shape2->SetTop(y);
  Shape2->SetVisible(true);
  // For a click at (12,5) this is "12 y1:5", which the caption prefix completes to "x1:12 y1:5".
  const std::string at = std::to_string(x) + " y1:" + std::to_string(y);
  if (EditorHost() && EditorHost()->LanguageFlag() == 1) Label1->SetCaption("Get to: x1:" + at);
  else Label1->SetCaption("获取到的：坐标值: x1:" + at);
}

void TGetIconCoordnate::ImageMouseMove(TObject*, TShiftState, int x, int y) {
  Label2->SetLeft(x + 10);
  Label2->SetTop(y + 10);
  Label2->SetCaption("(" + std::to_string(x) + "," + std::to_string(y) + ")");
  Label2->SetVisible(true);
}

void TGetIconCoordnate::ImageMouseLeave(TObject*) { Label2->SetVisible(false); }

void TGetIconCoordnate::Button1Click(TObject*) {
  // Confirming does not require a click in this showing: the point is then the earlier one, or
  // (0,0) if none was ever picked.
  Accepted = 1;
  if (Modal()) SetModalResult(mrOk);
  else Close();
}

void TGetIconCoordnate::Button2Click(TObject*) {
  if (Modal()) SetModalResult(mrCancel);
  else Close();
}

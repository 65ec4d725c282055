// Making canvas controls and switching their pictures.
#include "editor/mainwindow/MainForm.h"
#include "editor/project/BuildControlRecord.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/project/Placeholder.h"
#include "editor/resources/ImageLib.h"
#include "editor/project/LibraryEntry.h"
#include "platform/text/Text.h"
#include "shared/project/TypeCodes.h"

// Each handler captures the raw pointer of the control that stores it, so the pointer cannot
// outlive its target. Call it once per control, before the user can reach it.
void WireCanvasMouse(TMyImage* control) {
  control->OnMouseDown = [control](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    control->MyImageMouseDown(s, b, sh, x, y);
  };
  control->OnMouseMove = [control](TObject* s, TShiftState sh, int x, int y) {
    control->MyImageMouseMove(s, sh, x, y);
  };
  control->OnMouseUp = [control](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    control->MyImageMouseUp(s, b, sh, x, y);
  };
  control->OnClick = [control](TObject* s) { control->MyImageClick(s); };
  control->OnDblClick = [control](TObject* s) { control->MyImageDblClick(s); };
}

// The corners are page coordinates, and Image1's position is added only when the control is
// placed. Width is right minus left, so 10 and 110 give 100, while equal or reversed edges give 1.
// The caller gets a pointer that the page's list also holds; DeleteControl is the way to destroy
// it.
TMyImage* TMainForm::NewImage4Form(const std::u16string& name, int typeCode, int left, int top,
                                   int right, int bottom, const tarn::ControlRecord* record,
                                   bool shown) {
  auto* control = new TMyImage(Panel3, shown);
  WireCanvasMouse(control);
  control->ControlName = name;
  BuildControlRecord(control, plat::Utf16ToUtf8(name), typeCode,
                     static_cast<int16_t>(CurrentPageIndex), left, top, right, bottom, record);
  control->TypeCode = typeCode;
  // Appending matches the BringToFront below: a page's list runs from the back control to the
  // front one. Without a valid current page the control is still made, but no page lists it.
  if (CurrentPageIndex >= 0 && CurrentPageIndex < static_cast<int>(PageVector.size()))
    PageVector[static_cast<size_t>(CurrentPageIndex)]->Controls.push_back(control);
  // The placeholder is painted once, at the final size, by the resize that SetBounds runs (a
  // hidden control paints it when it is first shown).
  control->SetBounds(left + Image1->Left(), top + Image1->Top(), right - left > 0 ? right - left : 1,
                     bottom - top > 0 ? bottom - top : 1);
  // Covers a control that the resize left without a picture, unless its placeholder is still
  // waiting for the first show.
  if (control->Picture()->Empty() && !control->PlaceholderPending()) control->ShowPlaceholder();
  control->BringToFront();
  return control;
}

// One counter serves all type codes, so a number is not used again for another type: 7 ends this
// name and 8 the next.
std::u16string TMainForm::NextControlName(int typeCode) {
  std::u16string name = tarn::TypeCodeToTag(static_cast<uint16_t>(typeCode)) +
                        plat::Utf8ToUtf16(std::to_string(ControlNameCounter));
  ++ControlNameCounter;
  return name;
}

void TMainForm::UpdateControlPreview(int show, int library, int entry) {
  TMyImage* c = SelectedControl;
  if (!c) return;
  if (show) {
    // A library index out of range, like an entry that gives no picture, leaves the present
    // picture as it is.
    if (!ImageLibraryList || library < 0 || library >= ListCount(ImageLibraryList)) return;
    auto* lib = static_cast<CMyImageLib*>(ListGet(ImageLibraryList, library));
    if (!lib) return;
    std::unique_ptr<TPicture> pic = LibraryEntryToPicture(plat::Utf16ToUtf8(lib->FullPath), entry);
    if (!pic) return;
    c->ShowBitmap(*pic);
    return;
  }
  TColor colour;
  // A control for which no colour is found gets an empty PNG instead of a placeholder.
  if (!RecordColour(*c, &colour)) {
    c->ShowPng({});
    return;
  }
  c->ShowPng(MakePlaceholderPng(c->Width(), c->Height(), kPlaceholderAlphaPercent, colour));
}

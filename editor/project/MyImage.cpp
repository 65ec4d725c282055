/*
 * Keeps a canvas control's picture, its record's rectangle and the position edits in step. Moves
 * and size changes end in MyImageResize, which refreshes the picture and then stores page
 * coordinates in the record. ShowPng and ShowBitmap set PictureIsBitmap, which tells a later
 * resize or rename whether a placeholder is showing. Hidden controls put off painting it until
 * SetVisible.
 */
#include "editor/project/MyImage.h"

#include <string>

#include "editor/project/EditorHost.h"
#include "editor/project/Placeholder.h"
#include "editor/project/TypeGeometry.h"
#include "editor/project/LibraryEntry.h"

TMyImage::TMyImage(TWinControl* parent, bool shown) : TImage(parent, {}, shown) {
  OnResize = [this](TObject* s) { MyImageResize(s); };
  PreviewFromLib = 0;
  FirstResize = 1;
  PreviewMode = 0;
  PreviewMode2 = 0;
}

TMyImage::~TMyImage() {
  // The handler captures this, so it is detached before the base class is torn down; the host then
  // drops its references while the object still exists.
  OnResize = nullptr;
  if (EditorHost()) EditorHost()->ForgetControl(this);
}

void TMyImage::SetBounds(int left, int top, int width, int height) {
  const int oldLeft = Left(), oldTop = Top(), oldWidth = Width(), oldHeight = Height();
  TImage::SetBounds(left, top, width, height);
  // A change of size ran the resize event already.
  if (Width() == oldWidth && Height() == oldHeight && (Left() != oldLeft || Top() != oldTop))
    MyImageResize(this);
}

uint8_t* TMyImage::RecordBytes() {
  if (TouchRecord) return TouchRecord->bytes.data();
  if (DisplayRecord) return DisplayRecord->bytes.data();
  if (SpecialRecord) return SpecialRecord->bytes.data();
  if (IconSlider) return reinterpret_cast<uint8_t*>(&IconSlider->head);
  return nullptr;
}

void TMyImage::SetVisible(bool visible) {
  TImage::SetVisible(visible);
  if (visible && placeholderPending_) ShowPlaceholder();
}

void TMyImage::ShowPng(const PngPicture& png) {
  AssignPng(Picture(), png);
  PictureIsBitmap = false;
  placeholderPending_ = false;
}

void TMyImage::ShowBitmap(const TPicture& picture) {
  Picture()->Assign(picture);
  PictureIsBitmap = !picture.Empty();
  placeholderPending_ = false;
}

void TMyImage::ShowPlaceholder() {
  if (!Visible()) {
    PictureIsBitmap = false;
    placeholderPending_ = true;
    return;
  }
  // This aqua stands when the control has no record, as RecordColour then leaves the value
  // untouched.
  TColor colour = RGBColor(0, 255, 255);
  RecordColour(*this, &colour);
  ShowPng(MakeNamedPlaceholderPng(ControlName, Width(), Height(), kPlaceholderAlphaPercent, colour));
}

bool RecordColour(const TMyImage& c, TColor* colour) {
  if (c.TouchRecord) *colour = RGBColor(255, 255, 0);
  else if (c.DisplayRecord) *colour = RGBColor(0, 255, 255);
  else if (c.SpecialRecord || c.IconSlider) *colour = RGBColor(0, 0, 255);
  else return false;
  return true;
}

namespace {

// The 16-bit library-picture flag of a touch or special record.
bool LibraryFlagClear(const std::unique_ptr<tarn::ControlRecord>& r) {
  // One offset serves both record kinds, which the assert guarantees. A missing record, or one too
  // short to hold the flag, counts as not clear.
  constexpr size_t flag = offsetof(tarn::TouchHead, effectFromLibrary);
  static_assert(flag == offsetof(tarn::SpecialHead, effectFromLibrary));
  return r && r->bytes.size() >= flag + 2 && tarn::GetU16(r->bytes.data(), flag) == 0;
}

// Right and bottom are origin plus size: x1 10 with width 100 stores x2 110. Negative values keep
// their low 16 bits, so -1 becomes 0xFFFF.
void StoreRect(uint8_t* record, int x1, int y1, int width, int height) {
  using P = tarn::ControlPlace;
  tarn::PutU16(record, offsetof(P, x1), static_cast<uint16_t>(x1));
  tarn::PutU16(record, offsetof(P, y1), static_cast<uint16_t>(y1));
  tarn::PutU16(record, offsetof(P, x2), static_cast<uint16_t>(x1 + width));
  tarn::PutU16(record, offsetof(P, y2), static_cast<uint16_t>(y1 + height));
}

}  // namespace

void TMyImage::Rename(const std::u16string& name) {
  if (name == ControlName) return;
  ControlName = name;
  if (PictureIsBitmap) return;
  ShowPlaceholder();
}

void TMyImage::MyImageResize(TObject*) {
  TColor colour;
  const bool hasRecord = RecordColour(*this, &colour);
  // A record flag of 0 replaces even a library bitmap with the placeholder; the PreviewFromLib
  // step below can put a bitmap back.
  if (!PictureIsBitmap || Picture()->Empty() || LibraryFlagClear(TouchRecord) ||
      LibraryFlagClear(SpecialRecord)) {
    ShowPlaceholder();
  }
  if (PreviewFromLib == 1) {
    std::unique_ptr<TPicture> pic = LibraryEntryToPicture(PreviewLibFile, PreviewIcon);
    // Until a read succeeds, a null picture turns the library preview off; after that, a failed
    // read leaves the setting alone. An empty picture is not null, so it also clears FirstResize.
    if (FirstResize == 1) {
      if (pic) {
        ShowBitmap(*pic);
        FirstResize = 0;
      } else {
        PreviewFromLib = 0;
        PreviewIcon = -1;
      }
    } else if (pic) {
      ShowBitmap(*pic);
    }
  }
  TEditorHost* main = EditorHost();
  if (!main) return;
  // Page coordinates are measured from the page picture: a control at 150 with the picture at 20
  // gives 130.
  const int x1 = Left() - main->PagePicture()->Left();
  const int y1 = Top() - main->PagePicture()->Top();
  // The position edits follow the controls on the canvas; the hidden controls an open places on
  // the other pages leave them alone.
  if (Visible()) {
    main->PositionEdit(0)->SetText(std::to_string(x1));
    main->PositionEdit(1)->SetText(std::to_string(y1));
    main->PositionEdit(2)->SetText(std::to_string(Width()));
    main->PositionEdit(3)->SetText(std::to_string(Height()));
  }
  if (!hasRecord) return;
  if (TouchRecord) StoreRect(TouchRecord->bytes.data(), x1, y1, Width(), Height());
  if (DisplayRecord) StoreRect(DisplayRecord->bytes.data(), x1, y1, Width(), Height());
  if (SpecialRecord) StoreRect(SpecialRecord->bytes.data(), x1, y1, Width(), Height());
  if (IconSlider) StoreRect(reinterpret_cast<uint8_t*>(&IconSlider->head), x1, y1, Width(), Height());
  CopyTypeGeometry(this);
}

// One control on the page canvas: its type code, its record (or multi-icon slider) and the
// picture it shows (placeholder or library picture).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/vcl/Vcl.h"
#include "shared/project/ControlRecord.h"
#include "shared/image/Picture.h"
#include "shared/project/IconSlider.h"

class TMyImage : public TImage {
 public:
  // `parent` is the canvas scroll box, which also owns the control; a control of a page that is
  // not on the canvas is made hidden (`shown` false).
  explicit TMyImage(TWinControl* parent, bool shown = true);
  ~TMyImage() override;

  // Every change of position or size runs MyImageResize, not only a change of size.
  void SetBounds(int left, int top, int width, int height) override;
  // Showing a control paints the placeholder it was given while hidden.
  void SetVisible(bool visible) override;

  // Keeps the placeholder at the control's size and writes the canvas rectangle into the record.
  void MyImageResize(TObject* sender);
  // Canvas mouse: press, drag, release, click (selection and dragging on the page canvas). The
  // canvas's editing code (mainwindow/CanvasMouse.cpp) defines them and wires them to the mouse
  // events when it makes the control (WireCanvasMouse).
  void MyImageMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void MyImageMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void MyImageMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void MyImageClick(TObject* sender);
  void MyImageDblClick(TObject* sender);

  // The record of the control's group, or the slider's head; null when it has none.
  uint8_t* RecordBytes();

  int TypeCode = 0;
  // Exactly one of these four is set once the factory built the control.
  std::unique_ptr<tarn::ControlRecord> TouchRecord;
  std::unique_ptr<tarn::ControlRecord> DisplayRecord;
  std::unique_ptr<tarn::ControlRecord> SpecialRecord;
  std::unique_ptr<tarn::TD_MultiIconSlider> IconSlider;
  std::u16string ControlName;
  std::string EffectPageName;
  std::string TargetPageName;
  std::string KeyboardPageName;
  // The music player's button IDs that are pages (play, pause, stop, other function), by name.
  std::array<std::string, 4> ButtonPageNames;
  int RecordSize = 0;
  std::string PreviewLibFile;  // full path of the preview's image library
  int PreviewFromLib = 0;      // 1: shows entry PreviewIcon of PreviewLibFile
  int PreviewIcon = -1;
  int FirstResize = 1;  // until the first resize that applied the library preview
  int PreviewMode = 0;  // which preview box of a sheet shows a library picture
  int PreviewMode2 = 0;  // second preview switch of some display sheets
  int KeyControl = 0;
  int KeyCode = 0;
  int VoiceControl = 0;
  uint8_t VoiceId = 0;
  uint8_t VoiceSegments = 0;
  struct { int x = 0, y = 0; } PressPoint;  // last left press, control coordinates
  // The shown picture is a library bitmap (not a placeholder PNG).
  bool PictureIsBitmap = false;

  // Shows a placeholder or another PNG picture.
  void ShowPng(const PngPicture& png);
  // A new name: the placeholder picture (not a library picture) shows it at once.
  void Rename(const std::u16string& name);
  // Shows a library picture (a bitmap); an empty picture shows nothing.
  void ShowBitmap(const TPicture& picture);
  // The named placeholder at the control's size. A hidden control paints it when it is shown:
  // opening a project places every page's controls, and only the shown page needs pictures.
  void ShowPlaceholder();
  bool PlaceholderPending() const { return placeholderPending_; }

 private:
  bool placeholderPending_ = false;
};

// Colour of the placeholder by the records present: touch yellow, display aqua, special or
// slider blue; false when the control has none.
bool RecordColour(const TMyImage& control, TColor* colour);

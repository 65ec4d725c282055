// The area-select dialog: a rectangle or a point picked by mouse on a page picture, optionally
// with the keyboard of an input control's keyboard page laid over it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/dialogs/RectBand.h"
#include "platform/vcl/Vcl.h"

class TAreaDraw : public TForm {
 public:
  explicit TAreaDraw(TComponent* owner);

  TScrollBox* ScrollBox1;
  TImage* Image1;
  TShape* Shape1;  // rubber band
  TShape* Shape2;  // point marker
  TShape *tlhandle, *tmhandle, *trhandle, *mlhandle, *mrhandle, *dlhandle, *dmhandle, *drhandle;
  TLabel* Label1;
  TButton* Button1;
  TCheckBox* CheckBox1;

  std::string PicturePath;
  int PressX = 0, PressY = 0;
  int HandlePressX = 0, HandlePressY = 0;
  int ResultX1 = 0, ResultY1 = 0, ResultX2 = 0, ResultY2 = 0;
  int Accepted = 0;
  int Dragging = 0;
  int KeyboardValid = 0;
  int KeyboardPage = -1;
  int KeyboardX1 = 0, KeyboardY1 = 0, KeyboardX2 = 0, KeyboardY2 = 0;
  int KeyboardX = 0, KeyboardY = 0;
  int Mode = 0;  // 0 rectangle, 1 point, 2 point with keyboard, 3 rectangle with keyboard
  int NoHandles = 0;
  int KeyboardOff = 0;  // 1: the keyboard overlay is switched off ("显示键盘" shows nothing)
  int CallerSized = 0;  // 1 the caller loaded the picture, 2 and sized Image1 as well

  void FormShow(TObject* sender);
  void FormResize(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void Image1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void Image1MouseMove(TObject* sender, TShiftState shift, int x, int y);
  void Image1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void Shape1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void Shape1MouseMove(TObject* sender, TShiftState shift, int x, int y);
  void Shape1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void tlhandleMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void Button1Click(TObject* sender);
  void CheckBox1Click(TObject* sender);
  void ShowHideKeyPad();

 private:
  void HandleMouseMove(band::Handle h, TShiftState shift, int x, int y);
  void ShowHandles();
  void HideHandles();
  // Keeps Shape1 inside the picture; false when it had to be taken back (a move).
  void ClampShape1();
  void UpdateText();
  int PictureWidth() const;
  int PictureHeight() const;
  void LoadInto(const std::string& path);
  std::string Prefix() const;
  TShape* handles_[band::kHandleCount];
};

void SetAreaDrawPicture(TAreaDraw* dialog, const std::string& picturePath);
void SetAreaDrawKeyboard(TAreaDraw* dialog, int keyboardPage, int x1, int y1, int x2, int y2,
                         int keyboardX, int keyboardY);

// RGBA rows of a picture, top-down.
struct TRgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};
// Copies the rectangle (x1, y1)-(x2, y2) of `source` to (dx, dy) of `target`, cut to both
// pictures; rgb565 keeps only the colour precision of a 16-bit picture.
void CopyKeyboardArea(const TRgbaImage& source, int x1, int y1, int x2, int y2, TRgbaImage& target,
                      int dx, int dy, bool rgb565);

extern TAreaDraw* AreaDraw;

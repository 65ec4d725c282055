// The centre point dialog: an icon at its natural size with its top-left corner at the origin,
// so the clicked position is a pixel of the icon (the turning point of a rotating icon or a
// clock hand). Made once at start-up and reused; it keeps its last point between uses.
#pragma once
#include <cstdint>

#include "platform/vcl/Vcl.h"

class TGetIconCoordnate : public TForm {
 public:
  explicit TGetIconCoordnate(TComponent* owner);

  // Shows icon `icon` of the project's image library number `library`; a negative number, a
  // library beyond the list or an icon that cannot be read keeps the previous picture.
  void LoadIcon(int library, int icon);

  void FormShow(TObject* sender);
  void ImageMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void ImageMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void ImageMouseLeave(TObject* sender);
  void Button1Click(TObject* sender);  // "确定"
  void Button2Click(TObject* sender);  // "取消"

  // The last clicked point; callers read it after an accepted showing and reset Accepted.
  uint16_t PickedX = 0, PickedY = 0;
  int Accepted = 0;

  TImage* Image1;
  TShape* Shape2;  // marker at the picked point
  TLabel* Label1;  // the picked point
  TLabel* Label2;  // the point under the pointer
  TButton *Button1, *Button2;
};

extern TGetIconCoordnate* GetIconCoordnate;

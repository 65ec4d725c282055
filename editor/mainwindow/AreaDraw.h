// The dialog form AreaDraw, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TAreaDraw : public TForm {
 public:
  explicit TAreaDraw(TComponent* owner);
};

extern TAreaDraw* AreaDraw;

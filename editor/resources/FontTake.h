// The dialog form FontTake, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TFontTake : public TForm {
 public:
  explicit TFontTake(TComponent* owner);
};

extern TFontTake* FontTake;

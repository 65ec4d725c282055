// The dialog form ImageSelect, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TImageSelect : public TForm {
 public:
  explicit TImageSelect(TComponent* owner);
};

extern TImageSelect* ImageSelect;

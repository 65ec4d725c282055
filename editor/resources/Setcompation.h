// The dialog form Setcompation, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TSetcompation : public TForm {
 public:
  explicit TSetcompation(TComponent* owner);
};

extern TSetcompation* Setcompation;

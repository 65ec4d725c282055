// The dialog form import, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class Timport : public TForm {
 public:
  explicit Timport(TComponent* owner);
};

extern Timport* ImportForm;

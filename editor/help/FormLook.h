// The dialog form FormLook, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TFormLook : public TForm {
 public:
  explicit TFormLook(TComponent* owner);
};

extern TFormLook* FormLook;

// The dialog form SetLang, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TSetLang : public TForm {
 public:
  explicit TSetLang(TComponent* owner);
};

extern TSetLang* SetLang;

// The dialog form PassWordSet, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TPassWordSet : public TForm {
 public:
  explicit TPassWordSet(TComponent* owner);
};

extern TPassWordSet* PassWordSet;

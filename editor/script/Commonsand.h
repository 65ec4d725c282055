// The dialog form Commonsand, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TCommonsand : public TForm {
 public:
  explicit TCommonsand(TComponent* owner);
};

extern TCommonsand* Commonsand;

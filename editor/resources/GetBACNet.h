// The dialog form GetBACNet, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TGetBACNet : public TForm {
 public:
  explicit TGetBACNet(TComponent* owner);
};

extern TGetBACNet* GetBACNet;

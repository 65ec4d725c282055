// The dialog form ProtocolCon, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TProtocolCon : public TForm {
 public:
  explicit TProtocolCon(TComponent* owner);
};

extern TProtocolCon* ProtocolCon;

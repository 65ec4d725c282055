// The dialog form ProtocolSW, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TProtocolSW : public TForm {
 public:
  explicit TProtocolSW(TComponent* owner);
};

extern TProtocolSW* ProtocolSW;

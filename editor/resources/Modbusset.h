// The dialog form Modbusset, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TModbusset : public TForm {
 public:
  explicit TModbusset(TComponent* owner);
};

extern TModbusset* Modbusset;

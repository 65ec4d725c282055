// The dialog form SetModbusControl, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TSetModbusControl : public TForm {
 public:
  explicit TSetModbusControl(TComponent* owner);
};

extern TSetModbusControl* SetModbusControl;

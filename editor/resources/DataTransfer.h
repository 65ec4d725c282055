// The dialog form DataTransfer, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TDataTransfer : public TForm {
 public:
  explicit TDataTransfer(TComponent* owner);
};

extern TDataTransfer* DataTransfer;

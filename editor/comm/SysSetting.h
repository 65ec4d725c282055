// The dialog form SysSetting, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TSysSetting : public TForm {
 public:
  explicit TSysSetting(TComponent* owner);
};

extern TSysSetting* SysSetting;

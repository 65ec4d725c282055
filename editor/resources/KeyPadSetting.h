// The dialog form KeyPadSetting, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TKeyPadSetting : public TForm {
 public:
  explicit TKeyPadSetting(TComponent* owner);
};

extern TKeyPadSetting* KeyPadSetting;

// The dialog form FmtJpgConver, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TFmtJpgConver : public TForm {
 public:
  explicit TFmtJpgConver(TComponent* owner);
};

extern TFmtJpgConver* FmtJpgConver;

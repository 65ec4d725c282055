// The dialog form SendDecData, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TSendDecData : public TForm {
 public:
  explicit TSendDecData(TComponent* owner);
};

extern TSendDecData* SendDecData;

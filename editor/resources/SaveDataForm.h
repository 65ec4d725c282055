// The dialog form SaveDataForm, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TSaveDataForm : public TForm {
 public:
  explicit TSaveDataForm(TComponent* owner);
};

extern TSaveDataForm* SaveDataForm;

// The dialog form bitselectpanel, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class Tbitselectpanel : public TForm {
 public:
  explicit Tbitselectpanel(TComponent* owner);
};

extern Tbitselectpanel* bitselectpanel;

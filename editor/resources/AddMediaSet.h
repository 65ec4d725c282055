// The dialog form AddMediaSet, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TAddMediaSet : public TForm {
 public:
  explicit TAddMediaSet(TComponent* owner);
};

extern TAddMediaSet* AddMediaSet;

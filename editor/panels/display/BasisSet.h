// The dialog form BasisSet, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TBasisSet : public TForm {
 public:
  explicit TBasisSet(TComponent* owner);
};

extern TBasisSet* BasisSet;

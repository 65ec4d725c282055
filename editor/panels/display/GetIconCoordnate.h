// The dialog form GetIconCoordnate, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TGetIconCoordnate : public TForm {
 public:
  explicit TGetIconCoordnate(TComponent* owner);
};

extern TGetIconCoordnate* GetIconCoordnate;

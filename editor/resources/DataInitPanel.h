// The dialog form DataInitPanel, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TDataInitPanel : public TForm {
 public:
  explicit TDataInitPanel(TComponent* owner);
};

extern TDataInitPanel* DataInitPanel;

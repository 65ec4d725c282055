// The dialog form ImageSelect, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TImageSelect : public TForm {
 public:
  explicit TImageSelect(TComponent* owner);

  int Selected = 0;    // 1 when a page was clicked
  int PageIndex = -1;  // position of the clicked page
};

extern TImageSelect* ImageSelect;

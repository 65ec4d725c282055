// The dialog form getFontFile, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TgetFontFile : public TForm {
 public:
  explicit TgetFontFile(TComponent* owner);
};

extern TgetFontFile* getFontFile;

// The dialog form SetTmemoFile, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TSetTmemoFile : public TForm {
 public:
  explicit TSetTmemoFile(TComponent* owner);
};

extern TSetTmemoFile* SetTmemoFile;

// The dialog form Document, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TDocument : public TForm {
 public:
  explicit TDocument(TComponent* owner);
};

extern TDocument* Document;

// The dialog form Document, made once at start-up.
#pragma once
#include <string>

#include "platform/vcl/Vcl.h"

class TDocument : public TForm {
 public:
  explicit TDocument(TComponent* owner);

  // The help page the viewer shows.
  std::string PagePath;
};

extern TDocument* Document;

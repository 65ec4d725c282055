// The dialog form ImageRepository, made once at start-up.
#pragma once
#include "platform/vcl/Vcl.h"

class TImageRepository : public TForm {
 public:
  explicit TImageRepository(TComponent* owner);
};

extern TImageRepository* ImageRepository;

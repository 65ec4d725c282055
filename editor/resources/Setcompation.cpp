#include "editor/resources/Setcompation.h"

TSetcompation* Setcompation = nullptr;

TSetcompation::TSetcompation(TComponent* owner) : TForm(owner, "Setcompation") { SetCaption("兼容性配置"); }

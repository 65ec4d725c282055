#include "editor/panels/display/BitSelectPanel.h"

Tbitselectpanel* bitselectpanel = nullptr;

Tbitselectpanel::Tbitselectpanel(TComponent* owner) : TForm(owner, "bitselectpanel") { SetCaption("bitselectpanel"); }

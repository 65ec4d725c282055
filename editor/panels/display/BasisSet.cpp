#include "editor/panels/display/BasisSet.h"

TBasisSet* BasisSet = nullptr;

TBasisSet::TBasisSet(TComponent* owner) : TForm(owner, "BasisSet") { SetCaption("BasisPicSet"); }

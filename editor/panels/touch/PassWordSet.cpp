#include "editor/panels/touch/PassWordSet.h"

TPassWordSet* PassWordSet = nullptr;

TPassWordSet::TPassWordSet(TComponent* owner) : TForm(owner, "PassWordSet") { SetCaption("密码设定面板"); }

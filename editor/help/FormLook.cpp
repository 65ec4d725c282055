#include "editor/help/FormLook.h"

TFormLook* FormLook = nullptr;

TFormLook::TFormLook(TComponent* owner) : TForm(owner, "FormLook") { SetCaption("查看控件"); }

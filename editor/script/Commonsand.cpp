#include "editor/script/Commonsand.h"

TCommonsand* Commonsand = nullptr;

TCommonsand::TCommonsand(TComponent* owner) : TForm(owner, "Commonsand") { SetCaption("指令定义"); }

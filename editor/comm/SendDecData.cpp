#include "editor/comm/SendDecData.h"

TSendDecData* SendDecData = nullptr;

TSendDecData::TSendDecData(TComponent* owner) : TForm(owner, "SendDecData") { SetCaption("SendDecData"); }

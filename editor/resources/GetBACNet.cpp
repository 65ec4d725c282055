#include "editor/resources/GetBACNet.h"

TGetBACNet* GetBACNet = nullptr;

TGetBACNet::TGetBACNet(TComponent* owner) : TForm(owner, "GetBACNet") { SetCaption("BACNet"); }

#include "editor/resources/DataTransfer.h"

TDataTransfer* DataTransfer = nullptr;

TDataTransfer::TDataTransfer(TComponent* owner) : TForm(owner, "DataTransfer") { SetCaption("总传数据设定面板"); }

#include "editor/resources/Modbusset.h"

TModbusset* Modbusset = nullptr;

TModbusset::TModbusset(TComponent* owner) : TForm(owner, "Modbusset") { SetCaption("Modbus配置面板"); }

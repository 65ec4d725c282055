/*
 * Builds an empty dialog form whose caption equals its component name.
 */
#include "editor/dialogs/SetModbusControl.h"

TSetModbusControl* SetModbusControl = nullptr;

TSetModbusControl::TSetModbusControl(TComponent* owner) : TForm(owner, "SetModbusControl") { SetCaption("SetModbusControl"); }

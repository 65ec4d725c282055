/*
 * Defines the global form pointer, null at start, and a constructor setting the caption.
 */
#include "editor/mainwindow/SetModbusControl.h"

TSetModbusControl* SetModbusControl = nullptr;

TSetModbusControl::TSetModbusControl(TComponent* owner) : TForm(owner, "SetModbusControl") { SetCaption("SetModbusControl"); }

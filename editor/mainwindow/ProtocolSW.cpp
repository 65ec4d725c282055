/*
 * Defines the dialog's global pointer, null until assigned, and the constructor that captions it.
 */
#include "editor/mainwindow/ProtocolSW.h"

TProtocolSW* ProtocolSW = nullptr;

TProtocolSW::TProtocolSW(TComponent* owner) : TForm(owner, "ProtocolSW") { SetCaption("协议转换"); }

/*
 * Defines the ProtocolCon form's constructor and global pointer, initially null.
 */
#include "editor/script/ProtocolCon.h"

TProtocolCon* ProtocolCon = nullptr;

TProtocolCon::TProtocolCon(TComponent* owner) : TForm(owner, "ProtocolCon") { SetCaption("ProtocolCon"); }

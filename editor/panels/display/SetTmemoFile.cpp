#include "editor/panels/display/SetTmemoFile.h"

TSetTmemoFile* SetTmemoFile = nullptr;

TSetTmemoFile::TSetTmemoFile(TComponent* owner) : TForm(owner, "SetTmemoFile") { SetCaption("SetTmemoFile"); }

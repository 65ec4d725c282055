#include "editor/resources/GetFontFile.h"

TgetFontFile* getFontFile = nullptr;

TgetFontFile::TgetFontFile(TComponent* owner) : TForm(owner, "getFontFile") { SetCaption("字体添加面板"); }

#include "editor/resources/AddMediaSet.h"

TAddMediaSet* AddMediaSet = nullptr;

TAddMediaSet::TAddMediaSet(TComponent* owner) : TForm(owner, "AddMediaSet") { SetCaption("播放器设置面板"); }

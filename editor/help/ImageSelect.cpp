#include "editor/help/ImageSelect.h"

TImageSelect* ImageSelect = nullptr;

TImageSelect::TImageSelect(TComponent* owner) : TForm(owner, "ImageSelect") { SetCaption("页面选择"); }

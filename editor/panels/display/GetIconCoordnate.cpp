#include "editor/panels/display/GetIconCoordnate.h"

TGetIconCoordnate* GetIconCoordnate = nullptr;

TGetIconCoordnate::TGetIconCoordnate(TComponent* owner) : TForm(owner, "GetIconCoordnate") { SetCaption("中心坐标确认"); }

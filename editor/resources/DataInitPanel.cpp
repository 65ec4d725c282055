#include "editor/resources/DataInitPanel.h"

TDataInitPanel* DataInitPanel = nullptr;

TDataInitPanel::TDataInitPanel(TComponent* owner) : TForm(owner, "DataInitPanel") { SetCaption("Tarnus数据初始化工具"); }

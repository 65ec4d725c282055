#include "editor/comm/SysSetting.h"

TSysSetting* SysSetting = nullptr;

TSysSetting::TSysSetting(TComponent* owner) : TForm(owner, "SysSetting") { SetCaption("通信测试设置"); }

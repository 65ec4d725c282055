#include "editor/resources/KeyPadSetting.h"

TKeyPadSetting* KeyPadSetting = nullptr;

TKeyPadSetting::TKeyPadSetting(TComponent* owner) : TForm(owner, "KeyPadSetting") { SetCaption("代码指令设置"); }

#include "editor/resources/SaveDataForm.h"

TSaveDataForm* SaveDataForm = nullptr;

TSaveDataForm::TSaveDataForm(TComponent* owner) : TForm(owner, "SaveDataForm") { SetCaption("Tarnus数据保存至文件设置"); }

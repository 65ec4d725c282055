/*
 * Looks up each text under a key built from the control's own name, so renaming a control also
 * changes its key.
 */
#include "editor/comm/SysSettingTexts.h"

#include "editor/comm/SysSetting.h"
#include "editor/lang/LangFiles.h"

void ApplySysSettingTexts(TSysSetting* f) {
  SetLangCaption(f, "SysSetting-Caption");
  TControl* const controls[] = {
      f->GroupBox1, f->GroupBox2, f->GroupBox4,  f->GroupBox5,    f->GroupBox6,   f->Label1,
      f->Label2,    f->Label3,    f->Label4,     f->Label11,      f->Label12,     f->Button1,
      f->Button2,   f->Button3,   f->Button5,    f->Button6,      f->Button7,     f->CheckBox2,
      f->CheckBox3, f->CheckBox4, f->CheckBox5,  f->RadioButton6, f->RadioButton7};
  // Label1, for example, takes the text stored under "SysSetting-Label1".
  for (TControl* c : controls) SetLangCaption(c, "SysSetting-" + c->Name());
}

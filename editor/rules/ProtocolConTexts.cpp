/*
 * Puts the language table's captions on the rule dialog's tabs, labels, buttons, check boxes and
 * radio buttons, in one pass over a fixed list of controls.
 */
#include "editor/rules/ProtocolConTexts.h"

#include "editor/lang/LangFiles.h"
#include "editor/rules/ProtocolCon.h"

void ApplyProtocolConTexts(TProtocolCon* f) {
  if (!f) return;
  TControl* const controls[] = {
      f->TabSheet1,    f->TabSheet2,     f->TabSheet3,     f->TabSheet4,     f->TabSheet5,
      f->Label1,       f->Label2,        f->Label3,        f->Label4,        f->Label5,
      f->Label6,       f->Label7,        f->Label8,        f->Label9,        f->Button1,
      f->Button2,      f->Button3,       f->Button4,       f->Button5,       f->Button6,
      f->Button7,      f->CheckBox1,     f->CheckBox2,     f->CheckBox3,     f->CheckBox4,
      f->CheckBox5,    f->RadioButton1,  f->RadioButton2,  f->RadioButton3,  f->RadioButton4,
      f->RadioButton5, f->RadioButton6,  f->RadioButton7,  f->RadioButton8,  f->RadioButton9,
      f->RadioButton10, f->RadioButton11, f->RadioButton12, f->RadioButton13, f->RadioButton14,
      // The send tab's notes and the rule list's label, beyond the table's own steps.
      f->Label13,      f->Label14,       f->Label15,       f->Label16,       f->Label17};
  // The table key is built from the control's runtime name, so Button1 looks up
  // "ProtocolCon-Button1" and renaming a control loses its text. Null entries are skipped, so a
  // form may leave some controls uncreated.
  for (TControl* c : controls)
    if (c) SetLangCaption(c, "ProtocolCon-" + c->Name());
}

/*
 * Builds each language key from "NewProj-" and the component's own name, as in NewProj-Button2, so
 * renaming a component in the dialog's constructor cuts it off from its text.
 */
#include "editor/dialogs/NewProjTexts.h"

#include "editor/dialogs/NewProjectDialog.h"
#include "editor/lang/LangFiles.h"

void ApplyNewProjTexts(TNewProj* f) {
  SetLangCaption(f, "NewProj-Caption");
  TControl* const controls[] = {f->GroupBox1,    f->RadioButton1, f->RadioButton2, f->Label1,
                                f->Label2,       f->GroupBox3,    f->RadioButton3, f->RadioButton4,
                                f->RadioButton5, f->RadioButton6, f->GroupBox2,    f->Button2,
                                f->Button3,      f->Label3};
  for (TControl* c : controls) SetLangCaption(c, "NewProj-" + c->Name());
}

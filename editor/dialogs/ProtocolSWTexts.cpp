/*
 * Finds each text under "ProtocolSW-" plus the component's name, such as ProtocolSW-Button1, so
 * those names have to match the table's keys.
 */
#include "editor/dialogs/ProtocolSWTexts.h"

#include "editor/dialogs/ProtocolSW.h"
#include "editor/lang/LangFiles.h"

void ApplyProtocolSWTexts(TProtocolSW* f) {
  SetLangCaption(f, "ProtocolSW-Caption");
  TControl* const controls[] = {f->RadioButton1, f->RadioButton2, f->RadioButton3, f->RadioButton4,
                                f->Button1};
  for (TControl* c : controls)
    SetLangCaption(c, "ProtocolSW-" + c->Name());
}

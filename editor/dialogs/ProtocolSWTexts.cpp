#include "editor/dialogs/ProtocolSWTexts.h"

#include "editor/lang/LangTable.h"
#include "editor/dialogs/ProtocolSW.h"

void ApplyProtocolSWTexts(TProtocolSW* f) {
  // A text missing from the table keeps the designed one.
  if (const std::string& t = LangText("ProtocolSW-Caption"); !t.empty()) f->SetCaption(t);
  TControl* const controls[] = {f->RadioButton1, f->RadioButton2, f->RadioButton3, f->RadioButton4,
                                f->Button1};
  for (TControl* c : controls)
    if (const std::string& t = LangText("ProtocolSW-" + c->Name()); !t.empty()) c->SetCaption(t);
}

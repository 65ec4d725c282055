/*
 * Captions the password form and has its texts applied again at each show.
 */
#include "editor/panels/touch/PassWordSet.h"

#include "editor/lang/DialogTexts.h"

TPassWordSet* PassWordSet = nullptr;

TPassWordSet::TPassWordSet(TComponent* owner) : TForm(owner, "PassWordSet") {
  SetCaption("密码设定面板");
  OnShow = [this](TObject*) { ApplyPassWordSetTexts(this); };
}

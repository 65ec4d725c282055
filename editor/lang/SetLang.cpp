/*
 * Gives the dialog its title; the global pointer starts null.
 */
#include "editor/lang/SetLang.h"

TSetLang* SetLang = nullptr;

TSetLang::TSetLang(TComponent* owner) : TForm(owner, "SetLang") { SetCaption("SetLang"); }

/*
 * Defines a form that sets nothing but its caption.
 */
#include "editor/dialogs/Import.h"

Timport* ImportForm = nullptr;

Timport::Timport(TComponent* owner) : TForm(owner, "import") { SetCaption("import"); }

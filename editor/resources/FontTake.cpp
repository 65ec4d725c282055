/*
 * Builds an otherwise empty form that only sets its own caption.
 */
#include "editor/resources/FontTake.h"

TFontTake* FontTake = nullptr;

TFontTake::TFontTake(TComponent* owner) : TForm(owner, "FontTake") { SetCaption("FontTake"); }

/*
 * Gives the dialog its title; the global pointer starts null.
 */
#include "editor/mainwindow/AreaDraw.h"

TAreaDraw* AreaDraw = nullptr;

TAreaDraw::TAreaDraw(TComponent* owner) : TForm(owner, "AreaDraw") { SetCaption("范围选择"); }

/*
 * Holds the form's global pointer, null until assigned, and captions the form.
 */
#include "editor/mainwindow/FmtJpgConver.h"

TFmtJpgConver* FmtJpgConver = nullptr;

TFmtJpgConver::TFmtJpgConver(TComponent* owner) : TForm(owner, "FmtJpgConver") { SetCaption("格式转换"); }

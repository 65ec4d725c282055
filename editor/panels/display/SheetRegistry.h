// The table of property sheets: one row per control kind that has a sheet, naming the function
// (in the sheet's own file) that builds its widgets and bindings on a binder of that kind.
#pragma once

class TMainForm;

namespace dsheet {

class SheetBinder;
using SheetBuild = void (*)(SheetBinder&);

struct SheetRow {
  int kind;          // type code
  SheetBuild build;  // lays out the sheet and binds it
};

// Builds every sheet of the table on its tab and gives the main window its show function.
void BuildSheets(TMainForm* form);
// The binder of a built sheet; null for a kind without one.
SheetBinder* BinderOf(int kind);
// The kinds of the built sheets, in table order.
const SheetRow* SheetRows(int* count);

}  // namespace dsheet

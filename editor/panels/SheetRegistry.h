// The table of property sheets: one row per control kind that has a sheet, naming the function
// (in the sheet's own file) that builds its widgets and bindings on a binder of that kind.
#pragma once
#include <functional>

class TTabSheet;

namespace dsheet {

class SheetBinder;
using SheetBuild = void (*)(SheetBinder&);

struct SheetRow {
  int kind;          // type code
  SheetBuild build;  // lays out the sheet and binds it
};

// Builds every sheet of the table on its tab (`sheetOf` the kind's tab sheet of the main window,
// null for none) and hands each kind's show function to `giveShow`.
void BuildSheets(const std::function<TTabSheet*(int kind)>& sheetOf,
                 const std::function<void(int kind, std::function<void()> show)>& giveShow);
// The binder of a built sheet; null for a kind without one.
SheetBinder* BinderOf(int kind);
// The kinds of the built sheets, in table order.
const SheetRow* SheetRows(int* count);

}  // namespace dsheet

/*
 * Builds one row that edits a pivot point: two number edits capped by the page picture's size, and
 * a button that opens a shared modal picker. PivotSpec supplies the limits, PivotRow the widgets
 * and the click handler. The handler loads the icon first, then shows the dialog and copies the
 * picked point into the edits if it was accepted.
 */
#include "editor/panels/display/CentrePoint.h"

#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/panels/display/GetIconCoordnate.h"

namespace dsheet {

NumberSpec PivotSpec(Field f, bool horizontal, Empty empty) {
  NumberSpec s = Number(f, 4, empty);
  if (horizontal) s.dynamicHigh = [] { return static_cast<long>(EditorHost()->PagePicture()->Width()); };
  else s.dynamicHigh = [] { return static_cast<long>(EditorHost()->PagePicture()->Height()); };
  s.clampOnShow = true;
  return s;
}

PivotEdits PivotRow(SheetBinder& b, const std::string& label, const PivotNames& n, Field fx, Field fy, Empty empty,
                    TComboBox* library, TEdit* icon) {
  PivotEdits p;
  p.x = b.NumberEdit(n.x, label, PivotSpec(fx, true, empty));
  p.y = b.NumberEdit(n.y, "", PivotSpec(fy, false, empty));
  // Both coordinates on one row, the button after them.
  b.Skip(-28);
  p.x->SetWidth(44);
  p.y->SetBounds(p.x->Left() + 48, p.x->Top(), 44, 22);
  p.pick = new TButton(p.x->Parent(), n.button);
  p.pick->SetCaption("指定");
  p.pick->SetBounds(p.y->Left() + 48, p.x->Top(), 40, 22);
  TEdit *x = p.x, *y = p.y;
  p.pick->OnClick = [library, icon, x, y](TObject*) {
    if (!GetIconCoordnate) return;
    int number = -1;
    if (!ParseDecimalText(icon->Text(), &number)) number = -1;
    // The icon text is read at click time; without a library combo, or with text that is not
    // decimal, -1 is passed instead.
    GetIconCoordnate->LoadIcon(library ? library->ItemIndex() : -1, number);
    GetIconCoordnate->ShowModal();
    if (GetIconCoordnate->Accepted) {
      SheetBinder::PutText(x, std::to_string(GetIconCoordnate->PickedX));
      SheetBinder::PutText(y, std::to_string(GetIconCoordnate->PickedY));
    }
    GetIconCoordnate->Accepted = 0;
  };
  return p;
}

}  // namespace dsheet

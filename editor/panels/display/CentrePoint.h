// The centre point of an icon that turns (a rotating icon, a clock hand): a row of two pivot
// edits bounded by the page canvas and the "指定" button that picks the point in the centre point
// dialog.
#pragma once
#include <string>

#include "editor/panels/display/SheetBinding.h"

namespace dsheet {

// A pivot coordinate: decimal, 4 digits, at most the page canvas's width (`horizontal`) or
// height. A stored value beyond the canvas is stored back clamped when shown.
NumberSpec PivotSpec(Field f, bool horizontal, Empty empty = Empty::Keep);

struct PivotEdits {
  TEdit *x, *y;
  TButton* pick;
};

// One row: `label`, the x and y edits of the fields `fx`, `fy` and the "指定" button,
// which shows the icon numbered in `icon` of the library chosen in `library` in the centre point
// dialog; an accepted point goes into the two edits (whose handlers store it). The dialog's
// accepted flag is reset either way.
struct PivotNames {
  std::string x, y, button;  // the x and y edits and the "指定" button
};
PivotEdits PivotRow(SheetBinder& b, const std::string& label, const PivotNames& n, Field fx, Field fy, Empty empty,
                    TComboBox* library, TEdit* icon);

}  // namespace dsheet

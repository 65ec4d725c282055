// A key value edit with its "指定" button: the key code picker shown modally, and its current code
// written into the edit as 4 hex digits, whose change stores it (however the picker was closed).
#pragma once
#include <string>

#include "editor/panels/touch/TouchGroups.h"

namespace tsheet {

// The widget names of a key value group: the group box, the hex edit, the "指定" button and the
// "相对地址" check (empty: none).
struct KeyValueNames {
  std::string group, edit, button, relative;
};

// A group box captioned `caption` holding the hex edit of `field` (an emptied edit stores 0), the
// "指定" button and, when a relative check is named, the "相对地址" check of the 16-bit flag
// `relativeField`.
TEdit* KeyValueEdit(SheetBinder& b, const KeyValueNames& n, const std::string& caption, dsheet::Field field,
                    dsheet::Field relativeField = {});
// What the "指定" buttons do: the picker, then its code into `edit`.
void PickKeyCode(TEdit* edit);
// The "指定" button beside `edit` (on its row, at the right).
TButton* KeyPickButton(SheetBinder& b, TEdit* edit, const std::string& button);

}  // namespace tsheet

// A key value edit with its "指定" button: the key code picker shown modally, and its current code
// written into the edit as 4 hex digits, whose change stores it (however the picker was closed).
#pragma once
#include <string>

#include "editor/panels/touch/TouchGroups.h"

namespace tsheet {

// A group box `group` captioned `caption` holding the hex edit of `field` (an emptied edit stores
// 0), the "指定" button and, when `relative` is given, the "相对地址" check of that 16-bit flag.
TEdit* KeyValueEdit(SheetBinder& b, const std::string& group, const std::string& caption, const std::string& edit,
                    const std::string& button, dsheet::Field field, const std::string& relative = {},
                    dsheet::Field relativeField = {});
// What the "指定" buttons do: the picker, then its code into `edit`.
void PickKeyCode(TEdit* edit);
// The "指定" button beside `edit` (on its row, at the right).
TButton* KeyPickButton(SheetBinder& b, TEdit* edit, const std::string& button);

}  // namespace tsheet

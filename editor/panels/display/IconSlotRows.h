// A series of icon slots that differ only in their widgets, label and field: the icon rows of
// the animated icon and bit icon sheets, previewed through one selector numbered 1, 2, ...
#pragma once
#include <initializer_list>

#include "editor/panels/display/SheetBinding.h"

namespace dsheet {

struct IconSlotRow {
  const char *edit, *pick, *preview, *disable, *label;
  Field field;
};

// Adds one slot per row from `common`, the selector value counting up from common's; each icon
// edit takes at most `maxChars` characters.
void AddIconSlotRows(IconSlots& slots, const IconSlotSpec& common, std::initializer_list<IconSlotRow> rows,
                     int maxChars);

}  // namespace dsheet

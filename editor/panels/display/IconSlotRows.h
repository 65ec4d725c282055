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

// Adds one slot per row: previewed through TMyImage::PreviewMode = 1, 2, ... (an icon number of
// 0 or more only), an emptied edit keeping the record; each icon edit takes at most `maxChars`
// characters.
void AddIconSlotRows(IconSlots& slots, std::initializer_list<IconSlotRow> rows, int maxChars);

}  // namespace dsheet

/*
 * Fills one slot spec and reuses it for each row, which works because Add copies it; the selector
 * value starts at 1 and rises after each slot.
 */
#include "editor/panels/display/IconSlotRows.h"

#include "editor/project/MyImage.h"

namespace dsheet {

void AddIconSlotRows(IconSlots& slots, std::initializer_list<IconSlotRow> rows, int maxChars) {
  IconSlotSpec s;
  s.selector = &TMyImage::PreviewMode;
  s.selectorValue = 1;
  s.previewNeedsIcon = true;
  s.empty = Empty::Keep;
  for (const IconSlotRow& row : rows) {
    s.edit = row.edit;
    s.pick = row.pick;
    s.preview = row.preview;
    s.disable = row.disable;
    s.label = row.label;
    s.field = row.field;
    slots.Add(s).edit->SetMaxLength(maxChars);
    ++s.selectorValue;
  }
}

}  // namespace dsheet

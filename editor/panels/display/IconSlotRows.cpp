#include "editor/panels/display/IconSlotRows.h"

namespace dsheet {

void AddIconSlotRows(IconSlots& slots, const IconSlotSpec& common, std::initializer_list<IconSlotRow> rows,
                     int maxChars) {
  IconSlotSpec s = common;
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

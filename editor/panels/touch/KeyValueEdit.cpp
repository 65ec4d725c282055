/*
 * Builds a key value box and fills it from the modal key code picker. A picked code goes to the
 * edit as text, so typing and picking share one way into the record.
 */
#include "editor/panels/touch/KeyValueEdit.h"

#include "editor/resources/KeyPadSetting.h"

namespace tsheet {

void PickKeyCode(TEdit* edit) {
  if (!KeyPadSetting) return;
  KeyPadSetting->ShowModal();
  // The mask keeps the low 16 bits so the text fits four digits: 0x10012 becomes 0012.
  edit->SetText(dsheet::HexText(static_cast<unsigned long>(KeyPadSetting->KeyCode) & 0xFFFF, 4));
}

TButton* KeyPickButton(SheetBinder& b, TEdit* edit, const std::string& button) {
  auto* pick = new TButton(b.Container(), button);
  pick->SetCaption("指定");
  pick->SetBounds(220, edit->Top(), 48, 24);
  // Whichever way the picker closed, the edit takes its code; the edit's handler stores it.
  pick->OnClick = [edit](TObject*) { PickKeyCode(edit); };
  return pick;
}

TEdit* KeyValueEdit(SheetBinder& b, const KeyValueNames& n, const std::string& caption, dsheet::Field field,
                    dsheet::Field relativeField) {
  // The box is one row taller when the relative check is named.
  b.Group(n.group, caption, n.relative.empty() ? kRow + 24 : 2 * kRow + 24);
  TEdit* e = b.HexEdit(n.edit, "", dsheet::Hex(field, dsheet::Empty::SetZero));
  e->SetText("00");
  KeyPickButton(b, e, n.button);
  if (!n.relative.empty()) b.FieldCheck(n.relative, "相对地址", relativeField);
  b.EndGroup();
  return e;
}

}  // namespace tsheet

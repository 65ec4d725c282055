#include "editor/panels/touch/KeyValueEdit.h"

#include "editor/resources/KeyPadSetting.h"

namespace tsheet {

void PickKeyCode(TEdit* edit) {
  if (!KeyPadSetting) return;
  KeyPadSetting->ShowModal();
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

TEdit* KeyValueEdit(SheetBinder& b, const std::string& group, const std::string& caption, const std::string& edit,
                    const std::string& button, dsheet::Field field, const std::string& relative,
                    dsheet::Field relativeField) {
  b.Group(group, caption, relative.empty() ? kRow + 24 : 2 * kRow + 24);
  TEdit* e = b.HexEdit(edit, "", dsheet::Hex(field, dsheet::Empty::SetZero));
  e->SetText("00");
  KeyPickButton(b, e, button);
  if (!relative.empty()) b.FieldCheck(relative, "相对地址", relativeField);
  b.EndGroup();
  return e;
}

}  // namespace tsheet

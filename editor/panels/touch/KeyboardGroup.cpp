/*
 * Builds the keyboard box of a text input sheet and runs the pickers that fill it. Picked numbers
 * go into the edits as text, and the edits' change handlers write the record; show steps bring the
 * stored values back. The page edit's handler also keeps the keyboard position combo in line with
 * the page.
 */
#include "editor/panels/touch/KeyboardGroup.h"

#include "editor/help/ImageSelect.h"
#include "editor/dialogs/AreaDraw.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/project/MyImage.h"

namespace tsheet {

using dsheet::ConversionError;
using dsheet::Field;
using dsheet::GetField;
using dsheet::SetField;

TEdit* KeyboardPageEdit(SheetBinder& b, const std::string& name, const std::string& label, Field field,
                        TComboBox* where) {
  const int kind = b.Kind();
  b.Label(name + "Label", label);
  TEdit* e = Edit(b, name, kFieldLeft, 60, "-1", false);
  e->SetReadOnly(true);
  b.Skip(kRow);
  e->OnChange = [e, field, where, kind](TObject*) {
    if (!dsheet::SelectedRecord(kind, field.End())) return;
    const std::string text = e->Text();
    int v = 0;
    if (!ParseDecimalText(text, &v)) return ConversionError(text);
    // Typing -5 sets the text to -1, which runs this handler again; the comparison stops it there,
    // and the record keeps its earlier page.
    if (v < 0) {
      if (text != "-1") e->SetText("-1");
      return;
    }
    // An unknown page must be stored as -1 here, before the text is reset below: the handler run
    // by that reset takes the negative branch, which stores nothing.
    if (!EditorHost()->IsPageIndexValid(static_cast<unsigned>(v))) v = -1;
    if (uint8_t* r = dsheet::WritableRecord(kind, field.End())) SetField(r, field, v);
    where->SetItemIndex(v == EditorHost()->PageNumberOfRow(EditorHost()->CurrentPageIndex) ? 0 : 1);
    if (v < 0) e->SetText("-1");
  };
  b.AddShowStep([e, field, kind] {
    if (const uint8_t* r = dsheet::SelectedRecord(kind, field.End())) SheetBinder::PutText(e, std::to_string(GetField(r, field)));
  });
  return e;
}

void AddKeyboardPreview(SheetBinder& b, TImage* preview, Field field) {
  const int kind = b.Kind();
  b.AddShowStep([preview, field, kind] {
    const uint8_t* r = dsheet::SelectedRecord(kind, field.End());
    if (!r) return;
    PreviewPage(preview, static_cast<int>(GetField(r, field)));
  });
}

void PickKeyboardPage(const Keyboard& k) { PickKeyboardArea(k.page, k.area, false); }

void PickOnCurrentPage(const Keyboard* k, int mode, const std::vector<TEdit*>& out) {
  if (!AreaDraw) return;
  if (k) {
    TEdit* const edits[] = {k->area[0], k->area[1], k->area[2], k->area[3], k->show[0], k->show[1]};
    if (!SetKeyboardOverlay(k->page, edits)) return;
    AreaDraw->CheckBox1->SetEnabled(true);
  }
  if (!RunAreaPicker(EditorHost()->CurrentPageIndex, mode)) return;
  const int values[] = {AreaDraw->ResultX1, AreaDraw->ResultY1, AreaDraw->ResultX2, AreaDraw->ResultY2};
  // The size of `out` decides how much of the result is used: with 10, 20, 110, 60 a point's two
  // edits get 10 and 20.
  for (size_t i = 0; i < out.size() && i < 4; ++i) out[i]->SetText(std::to_string(values[i]));
}

Keyboard KeyboardGroup(SheetBinder& b, const KeyboardNames& n, Field page, int area, int show, TComboBox* where) {
  Keyboard k;
  k.where = where;
  b.Group(n.group, "", 10 * kRow + 60);
  auto* set = Button(b, n.set, "键盘设置", 8);
  set->SetWidth(80);
  k.preview = Widget<TImage>(b, n.preview, 150, 60, 40);
  k.preview->SetStretch(true);
  b.Skip(48);
  k.page = KeyboardPageEdit(b, n.page, "所在页面", page, where);
  // The words alternate x and y, two bytes apart: from offset `area`, x2 is at `area` + 4.
  for (int i = 0; i < 4; ++i) {
    k.area[i] = b.NumberEdit(n.area[i], i == 0 ? "键盘区域" : i == 2 ? "--" : "",
                             CanvasPosition(Field{area + 2 * i, dsheet::Width::I16}, i % 2 == 0));
    k.area[i]->SetText("0");
  }
  for (int i = 0; i < 2; ++i) {
    k.show[i] = b.NumberEdit(n.show[i], i == 0 ? "显示位置" : "", CanvasPosition(Field{show + 2 * i, dsheet::Width::I16}, i == 0));
    k.show[i]->SetText("0");
  }
  auto* pickShow = Button(b, n.showButton, "设置", kFieldLeft);
  b.Skip(kRow + 4);
  b.EndGroup();
  AddKeyboardPreview(b, k.preview, page);
  // The handlers copy `k`, a local, so they are set only once its edits exist; an earlier copy
  // would hold null pointers.
  set->OnClick = [k](TObject*) { PickKeyboardPage(k); };
  pickShow->OnClick = [k](TObject*) { PickOnCurrentPage(nullptr, 1, {k.show[0], k.show[1]}); };
  return k;
}

}  // namespace tsheet

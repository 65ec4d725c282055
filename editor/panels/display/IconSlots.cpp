// The icon slot family: a read-only icon number edit with its "指定" picker, its "预览" check
// (which icon the canvas shows) and its "禁用" check, on the sheet's library combo, or on pages
// while the sheet is in page-picture mode.
#include <string>

#include "editor/help/ImageSelect.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/panels/display/SheetBinding.h"
#include "editor/project/MyImage.h"
#include "editor/resources/LoadLibra.h"

namespace dsheet {
namespace {

int EditNumber(const TEdit* e) {
  int v = 0;
  return ParseDecimalText(e->Text(), &v) ? v : -1;
}

}  // namespace

IconSlots::IconSlots(SheetBinder& b, TComboBox* library, std::function<bool()> pageMode, bool exclusive)
    : b_(b), library_(library), pageMode_(std::move(pageMode)), exclusive_(exclusive) {}

IconSlots::Slot& IconSlots::Add(const IconSlotSpec& spec) {
  auto slot = std::make_unique<Slot>();
  Slot& s = *slot;
  s.spec = spec;
  NumberSpec number = Number(spec.field, 0, spec.empty);
  number.input = Input::Any;
  s.edit = b_.NumberEdit(spec.edit, spec.label, number);
  s.edit->SetReadOnly(true);
  const int y = s.edit->Top();
  TWinControl* parent = s.edit->Parent();
  s.pick = new TButton(parent, spec.pick);
  s.pick->SetCaption("指定");
  s.pick->SetBounds(s.edit->Left() + s.edit->Width() + 4, y, 40, 22);
  if (!spec.preview.empty() || !spec.disable.empty()) {
    if (!spec.preview.empty()) {
      s.preview = new TCheckBox(parent, spec.preview);
      s.preview->SetCaption("预览");
      s.preview->SetBounds(130, y + 26, 60, 20);
      s.preview->OnClick = [this, &s](TObject*) { PreviewClicked(s); };
    }
    if (!spec.disable.empty()) {
      s.disable = new TCheckBox(parent, spec.disable);
      s.disable->SetCaption("禁用");
      s.disable->SetBounds(200, y + 26, 60, 20);
      s.disable->OnClick = [this, &s](TObject*) { DisableClicked(s); };
    }
    b_.Skip(28);
  }
  const size_t index = slots_.size();
  s.pick->OnClick = [this, index](TObject*) { Pick(index); };
  slots_.push_back(std::move(slot));
  return s;
}

void IconSlots::Pick(size_t i) {
  Slot& s = *slots_.at(i);
  auto cancel = [&s] {
    switch (s.spec.cancel) {
      case PickCancel::StoreMinusOne: SheetBinder::PutText(s.edit, "-1"); break;
      case PickCancel::StoreZero: SheetBinder::PutText(s.edit, "0"); break;
      case PickCancel::ShowMinusOne: {
        // Shown only: the edit's echo is kept from the record for this one text.
        auto handler = s.edit->OnChange;
        s.edit->OnChange = nullptr;
        s.edit->SetText("-1");
        s.edit->OnChange = handler;
        break;
      }
      case PickCancel::Keep: break;
    }
  };
  if (pageMode_ && pageMode_()) {
    if (!ImageSelect) return;
    ImageSelect->Selected = 0;
    ImageSelect->ShowModal();
    if (ImageSelect->Selected) SheetBinder::PutText(s.edit, std::to_string(EditorHost()->PageNumberOfRow(ImageSelect->PageIndex)));
    else cancel();
    return;
  }
  if (!LoadLibra) return;
  const TLoadLibra::TIconPick pick = LoadLibra->PickIcon(library_ ? library_->ItemIndex() : -1, true);
  if (pick.library < 0) return;  // no project, or no library at that row
  if (!pick.picked) return cancel();
  if (WidthBytes(s.spec.field.width) == 1 && pick.icon > 254) {
    // 255 means "none" in an 8-bit icon field: the picked icon cannot be stored there.
    MessageBox("图标序号超出范围(0~254): " + std::to_string(pick.icon), "Error", mbOK);
    return;
  }
  SheetBinder::PutText(s.edit, std::to_string(pick.icon));
}

void IconSlots::PreviewClicked(Slot& s) {
  if (Showing()) return;  // the show restores the previews itself
  TMyImage* c = b_.Control();
  if (!c || !s.spec.selector) return;
  const int library = library_ ? library_->ItemIndex() : -1;
  const int icon = EditNumber(s.edit);
  if (s.preview->Checked() && library >= 0 && (!s.spec.previewNeedsIcon || icon >= 0)) {
    // The canvas shows one icon: exclusive slots uncheck the other previews, the others keep
    // their boxes but give up their selectors.
    for (auto& other : slots_) {
      if (other.get() == &s) continue;
      if (exclusive_ && other->preview) other->preview->SetChecked(false);
      else if (!exclusive_ && other->spec.selector && other->spec.selector != s.spec.selector) c->*other->spec.selector = 0;
    }
    c->*s.spec.selector = s.spec.selectorValue;
    EditorHost()->UpdateControlPreview(1, library, icon);
  } else {
    if (c->*s.spec.selector == s.spec.selectorValue) c->*s.spec.selector = 0;
    EditorHost()->UpdateControlPreview(0, library, icon);
  }
}

void IconSlots::DisableClicked(Slot& s) {
  const bool on = s.disable->Checked();
  if (s.preview) s.preview->SetEnabled(!on);
  s.pick->SetEnabled(!on);
  if (!on || Showing()) return;
  auto handler = s.edit->OnChange;
  s.edit->OnChange = nullptr;
  s.edit->SetText("-1");
  s.edit->OnChange = handler;
  if (uint8_t* r = b_.Writable(s.spec.field.End())) SetField(r, s.spec.field, s.spec.disableValue);
  EditorHost()->UpdateControlPreview(0, library_ ? library_->ItemIndex() : -1, -1);
}

void IconSlots::AddDisableReset() {
  b_.AddShowStep([this] {
    for (auto& s : slots_)
      if (s->disable) s->disable->SetChecked(false);
  });
}

void IconSlots::AddPreviewRestore() {
  b_.AddShowStep([this] {
    TMyImage* c = b_.Control();
    if (!c) return;
    for (auto& s : slots_) {
      if (!s->preview || !s->spec.selector) continue;
      const bool on = c->*s->spec.selector == s->spec.selectorValue;
      s->preview->SetChecked(on);
      if (on) EditorHost()->UpdateControlPreview(1, library_ ? library_->ItemIndex() : -1, EditNumber(s->edit));
    }
  });
}

void IconSlots::EnableLibraryWidgets(bool on) {
  for (auto& s : slots_) {
    if (s->preview) s->preview->SetEnabled(on);
    if (s->disable) s->disable->SetEnabled(on);
  }
}

}  // namespace dsheet

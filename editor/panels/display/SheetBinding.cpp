/*
 * Builds property sheets row by row and ties their controls to bytes in the selected control's
 * record. A field method creates the control, moves top_ down, installs a handler that writes the
 * record and adds a closure to steps_ that reads it back. Show runs those closures under a
 * TSheetShowGuard; while it is active WritableRecord returns null, so handlers set off by a show
 * do not store through it. Handlers and closures look the record up by kind and size each time
 * instead of keeping a pointer, so they do nothing once another kind of control is selected. An
 * input is corrected by setting the text again, which re-enters the handler, and that inner call
 * does the storing.
 */
#include "editor/panels/display/SheetBinding.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "editor/help/HelpButtons.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/project/MyImage.h"
#include "editor/resources/LoadLibra.h"
#include "platform/text/Text.h"
#include "shared/core/GenericList.h"
#include "shared/project/ControlRecord.h"
#include "shared/project/MemoFileName.h"

namespace dsheet {
namespace {

constexpr int kLabelLeft = 8;
constexpr int kFieldLeft = 130;
constexpr int kRow = 28;

bool ParseHex(const std::string& text, unsigned long* out) {
  unsigned v = 0;
  if (!ParseHexText(text, &v)) return false;
  *out = v;
  return true;
}

// The low bits of a value that a field of this width keeps.
unsigned long Masked(unsigned long v, Width w) {
  // Masking also undoes sign extension: an I8 byte 0xFF is read as -1 and becomes 0xFF again here
  // instead of a long run of F digits.
  switch (WidthBytes(w)) {
    case 1: return v & 0xFFu;
    case 2: return v & 0xFFFFu;
    default: return v & 0xFFFFFFFFu;
  }
}

// The largest value a field of this width holds.
long FieldMax(Width w) {
  switch (w) {
    case Width::U8: return 0xFF;
    case Width::I8: return 0x7F;
    case Width::U16: return 0xFFFF;
    case Width::I16: return 0x7FFF;
    case Width::I32: return 0x7FFFFFFF;
    // Where long has 32 bits, 0xFFFFFFFF would turn into -1 and every positive value would exceed
    // it, so the signed maximum is the limit.
    case Width::U32: return 0x7FFFFFFF;
  }
  return 0x7FFFFFFF;
}

// A dynamic bound is asked for at each use, so it follows the state it depends on, and it is cut
// to what the field can hold: 300 for a U8 field becomes 255. A fixed bound is returned as it
// stands.
long HighOf(const NumberSpec& spec) {
  return spec.dynamicHigh ? std::min(spec.dynamicHigh(), FieldMax(spec.width)) : spec.high;
}

}  // namespace

// ---- Record access

TMyImage* SelectedOfKind(int kind) {
  if (!EditorHost() || !EditorHost()->SelectedControl) return nullptr;
  TMyImage* c = EditorHost()->SelectedControl;
  // The kind check keeps a sheet's handlers off records that have another layout.
  return c->TypeCode == kind ? c : nullptr;
}

const uint8_t* SelectedRecord(int kind, size_t need) {
  TMyImage* c = SelectedOfKind(kind);
  if (!c) return nullptr;
  // The first record that exists is used, in the order display, touch, special. If it is shorter
  // than needed the result is null; the next one is not tried.
  const auto& rec = c->DisplayRecord ? c->DisplayRecord : c->TouchRecord ? c->TouchRecord : c->SpecialRecord;
  if (rec) return rec->bytes.size() < need ? nullptr : rec->bytes.data();
  // A multi-icon slider: its settings, laid out as its record.
  if (c->IconSlider && need <= sizeof(tarn::SliderSettings))
    return reinterpret_cast<const uint8_t*>(static_cast<const tarn::SliderSettings*>(c->IconSlider.get()));
  return nullptr;
}

// Null during a show as well as for a missing, short or differently typed record, so one null
// check in a handler covers all of these. The pointer leads into the control's own bytes, and
// writes take effect at once.
uint8_t* WritableRecord(int kind, size_t need) {
  if (Showing()) return nullptr;
  return const_cast<uint8_t*>(SelectedRecord(kind, need));
}

bool Showing() { return TSheetShowGuard::Active(); }

void ConversionError(const std::string& text) {
  MessageBox("'" + text + "' is not a valid integer value.", "Error", mbOK);
}

bool DropNonGbk(TEdit* edit) {
  const std::string text = edit->Text();
  const std::string kept = plat::KeepGbkChars(text);
  if (kept == text) return false;
  // Setting the text re-enters the change handler with only GBK characters left. That inner call
  // finds nothing to drop and goes on to store, so a caller that gets true must simply return.
  edit->SetText(kept);
  return true;
}

std::string HexText(unsigned long v, int digits) {
  char buf[24];
  // The digit count is a minimum, not a limit: with 4 digits 0x1F gives "001F" and 0x12345 gives
  // "12345".
  std::snprintf(buf, sizeof buf, "%0*lX", digits, v);
  return buf;
}

// Digit-only edits refuse other typed characters; control keys pass.
void RefuseNonDigits(TEdit* edit, std::function<bool()> active) {
  // Without a condition the filter is always on; with one, it is asked at every key. Only key
  // presses come through here, so pasted text is left to the change handler.
  edit->OnKeyPress = [active](TObject*, char& key) {
    if (active && !active()) return;
    if (static_cast<unsigned char>(key) >= 0x20 && (key < '0' || key > '9')) key = 0;
  };
}

// Deletes the character at the 1-based byte position; true when one was deleted.
bool DropChar(TEdit* edit, int position) {
  if (position <= 0) return false;
  std::string t = edit->Text();
  if (static_cast<size_t>(position) > t.size()) return false;
  // With "1é2" and position 2, this removes the first byte of "é"; the loop then removes its
  // continuation byte and stops at "2".
  t.erase(static_cast<size_t>(position - 1), 1);
  // A multi-byte character loses all its bytes, not one.
  while (static_cast<size_t>(position - 1) < t.size() &&
         (static_cast<unsigned char>(t[static_cast<size_t>(position - 1)]) & 0xC0) == 0x80)
    t.erase(static_cast<size_t>(position - 1), 1);
  // The handler runs again on the new text and can drop the next wrong character, so a pasted
  // "1x2y" shrinks to "12" in two rounds.
  edit->SetText(t);
  return true;
}

int ProjectProtocol() {
  // -1 stands for no open project record.
  return ProjectRootRecord ? static_cast<int>(ProjectRootRecord->record.protocol) : -1;
}

// ---- Fields

size_t WidthBytes(Width w) {
  switch (w) {
    case Width::U8:
    case Width::I8: return 1;
    case Width::U16:
    case Width::I16: return 2;
    case Width::I32:
    case Width::U32: return 4;
  }
  return 1;
}

long GetField(const uint8_t* r, int offset, Width width) {
  const auto* p = r + offset;
  // The record is little-endian and is put together byte by byte, so an offset needs no alignment:
  // 34 12 is read as 0x1234. The upper bytes are touched only when the width covers them, which
  // keeps a one-byte field at the record's end in bounds.
  const uint32_t u32 = static_cast<uint32_t>(p[0]) | (WidthBytes(width) > 1 ? static_cast<uint32_t>(p[1]) << 8 : 0) |
                       (WidthBytes(width) > 2 ? (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24) : 0);
  switch (width) {
    case Width::U8: return p[0];
    case Width::I8: return static_cast<int8_t>(p[0]);
    case Width::U16: return static_cast<long>(u32);
    case Width::I16: return static_cast<int16_t>(u32);
    case Width::I32: return static_cast<int32_t>(u32);
    // Where long has 32 bits, values above 0x7FFFFFFF come back negative; HexEdit masks them
    // before display.
    case Width::U32: return static_cast<long>(u32);
  }
  return 0;
}

void SetField(uint8_t* r, int offset, Width width, long value) {
  const auto v = static_cast<uint32_t>(value);
  // Low byte first, and bits above the width are dropped: 0x1234 in a U8 field stores 34, and -1
  // fills every byte of the field with FF.
  for (size_t i = 0; i < WidthBytes(width); ++i) r[offset + static_cast<int>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

HexSpec Hex(Field f, Empty empty) {
  HexSpec s;
  s.offset = f.offset;
  s.width = f.width;
  s.empty = empty;
  return s;
}

HexSpec Hex32(Field f, Empty empty) {
  HexSpec s = Hex(f, empty);
  // Eight characters may be typed and eight digits are shown, so 0x1F appears as 0000001F.
  s.maxChars = 8;
  s.digits = 8;
  return s;
}

// The spec comes in by value and goes back changed, so these helpers can be nested around Hex. An
// empty overText makes the edit put the bound itself, in hexadecimal.
HexSpec HexBounded(HexSpec s, unsigned long high, std::string overText) {
  s.hasHigh = true;
  s.high = high;
  s.overText = std::move(overText);
  return s;
}

HexSpec HexAtLeast(HexSpec s, unsigned long low, std::string underText) {
  s.hasLow = true;
  s.low = low;
  s.underText = std::move(underText);
  return s;
}

NumberSpec Number(Field f, int maxChars, Empty empty) {
  NumberSpec s;
  s.offset = f.offset;
  s.width = f.width;
  s.maxChars = maxChars;
  s.empty = empty;
  return s;
}

NumberSpec Bounded(NumberSpec s, long high, std::string overText) {
  // A separate flag marks the bound as present, so that 0 can serve as a real bound.
  s.hasHigh = true;
  s.high = high;
  s.overText = std::move(overText);
  return s;
}

NumberSpec AtLeast(NumberSpec s, long low) {
  s.hasLow = true;
  s.low = low;
  return s;
}

uint16_t ToRgb565(TColor colour) {
  // Resolves system colour constants to real channel values first; their raw bits are not a
  // colour.
  const auto rgb = static_cast<uint32_t>(ColorToRGB(colour));
  const uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  // TColor has red in its low byte, while RGB565 has it in the top five bits. Red 255, green 128,
  // blue 0 give 31, 32 and 0, which pack to 0xFC00.
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

TColor FromRgb565(uint16_t v) {
  // The missing low bits become zero, so full white 0xFFFF gives 248, 252, 248. Converting that
  // again gives 0xFFFF, so repeated round trips do not drift.
  return RGBColor(((v >> 11) & 31) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3);
}

// ---- The binder

SheetBinder::SheetBinder(TWinControl* sheet, int kind) : sheet_(sheet), kind_(kind), container_(sheet) {}

// Does not remember the place it leaves. Group keeps that in outer_ and RadioPanel in its own
// locals.
void SheetBinder::Into(TWinControl* container, int top) {
  container_ = container;
  top_ = top;
}

TGroupBox* SheetBinder::Group(const std::string& name, const std::string& caption, int height) {
  auto* box = new TGroupBox(container_, name);
  box->SetCaption(caption);
  box->SetBounds(4, top_, 282, height);
  // Saves where the outer layout goes on: a box at 40 with height 100 continues at 148. The height
  // is fixed by the caller and does not grow with the rows put inside.
  outer_.emplace_back(container_, top_ + height + 8);
  Into(box, 20);
  return box;
}

void SheetBinder::EndGroup() {
  // Boxes close from the innermost outwards; a call with no open box leaves the layout as it is.
  if (outer_.empty()) return;
  const auto [container, top] = outer_.back();
  outer_.pop_back();
  Into(container, top);
}

TLabel* SheetBinder::Label(const std::string& name, const std::string& caption) {
  auto* l = new TLabel(container_, name);
  l->SetCaption(caption);
  l->SetLeft(kLabelLeft);
  // top_ stays put, so the field created next shares this row. The offset of 4 lines the text up
  // with the edit's.
  l->SetTop(top_ + 4);
  return l;
}

TLabel* SheetBinder::Note(const std::string& name, const std::string& text) {
  auto* l = new TLabel(container_, name);
  l->SetWordWrap(true);
  l->SetBounds(kLabelLeft, top_, 270, 20);
  l->SetCaption(text);
  // Width, wrapping and text have to be set before this, because the wrapped height depends on
  // them. top_ then moves by the real height, so a note 54 high takes 58.
  l->SetAutoSize(true);
  top_ += std::max(20, l->Height()) + 4;
  return l;
}

TLabel* SheetBinder::Unit(TEdit* edit, const std::string& name, const std::string& text) {
  // Uses the edit's own parent and position, so it also works after the layout has moved to
  // another container.
  auto* l = new TLabel(edit->Parent(), name);
  l->SetCaption(text);
  l->SetLeft(edit->Left() + edit->Width() + 4);
  l->SetTop(edit->Top() + 4);
  return l;
}

void SheetBinder::PutText(TEdit* edit, const std::string& text) {
  if (edit->Text() == text) {
    // Setting equal text raises no change event, so the handler is called by hand. It therefore
    // runs on every show, which NameEdit relies on to replace an empty stored name even when the
    // box is empty already.
    if (edit->OnChange) edit->OnChange(edit);
  } else {
    edit->SetText(text);
  }
}

void SheetBinder::PutCheck(TCheckBox* box, bool checked) {
  if (box->Checked() == checked) {
    if (box->OnClick) box->OnClick(box);
  } else {
    box->SetChecked(checked);
  }
}

void SheetBinder::LimitTyping(TEdit* edit, int n) {
  edit->OnKeyPress = [edit, n](TObject*, char& key) {
    // Control keys pass, and so does a character typed over a selection, since it replaces text
    // instead of adding to it.
    if (static_cast<unsigned char>(key) < 0x20 || edit->SelLength() > 0) return;
    // Counts UTF-16 units, not bytes: "名称" is 2 here but 6 bytes in UTF-8. The filter takes the
    // single OnKeyPress slot, so it replaces one set earlier by RefuseNonDigits.
    if (static_cast<int>(plat::Utf8ToUtf16(edit->Text()).size()) >= n) key = 0;
  };
}

namespace {
std::vector<TComboBox*>& PendingCombos() {
  static std::vector<TComboBox*> combos;
  return combos;
}
}  // namespace

void RegisterLibraryCombo(TComboBox* combo) {
  PendingCombos().push_back(combo);
  FlushLibraryCombos();
}

void FlushLibraryCombos() {
  // Combos created before LoadLibra exists wait in the list until a later call, from Show or from
  // the next registration.
  if (!LoadLibra || PendingCombos().empty()) return;
  for (TComboBox* c : PendingCombos()) LoadLibra->LibraryCombos.push_back(c);
  // Emptied after the handover so that no combo is registered a second time.
  PendingCombos().clear();
  LoadLibra->UpdateLibraryCombos();
}

void SheetBinder::Show() {
  // Comes before the steps so that waiting library combos are registered and updated before a step
  // picks an item in them.
  FlushLibraryCombos();
  TSheetShowGuard guard;
  for (auto& step : steps_) step();
}

TButton* HelpButton(SheetBinder& b, const std::string& name) {
  // Sits on the sheet itself, not in the current container, and takes up no row, so it may be
  // added at any point of the build.
  auto* button = new TButton(b.Sheet(), name);
  button->SetCaption("?");
  button->SetBounds(262, 6, 24, 24);
  const std::string page = HelpPageOfButton(name);
  button->OnClick = [page](TObject*) { OpenHelpPage(page); };
  return button;
}

namespace {
// The canvas and the control list show a control's new name as it is typed.
void RenameSelectedControl(const std::string& name) {
  TMyImage* c = EditorHost() ? EditorHost()->SelectedControl : nullptr;
  if (!c) return;
  const std::u16string wide = plat::Utf8ToUtf16(name);
  if (wide == c->ControlName) return;
  // Read before the rename, because the row in the control list is found by the old name.
  const std::string old = plat::Utf16ToUtf8(c->ControlName);
  c->Rename(wide);
  TStrings* rows = EditorHost()->ControlList()->Items();
  for (int i = 0; i < rows->Count(); ++i)
    if (rows->Strings(i) == old) {
      rows->SetStrings(i, name);
      break;
    }
}
}  // namespace

TEdit* SheetBinder::NameEdit(const std::string& name, const std::string& label,
                             const std::string& chinese, const std::string& english, int maxChars,
                             size_t nameBytes) {
  if (!label.empty()) Label(name + "Label", label);
  auto* e = new TEdit(container_, name);
  e->SetBounds(kFieldLeft, top_, 124, 22);  // clear of the "?" button at the top right
  if (maxChars > 0) e->SetMaxLength(maxChars);
  top_ += kRow;
  const size_t need = tarn::kNameOffset + nameBytes;
  const int kind = kind_;
  e->OnChange = [e, chinese, english, need, nameBytes, kind](TObject*) {
    // SelectedRecord is used instead of WritableRecord because this handler may also store during
    // a show, when the other returns null.
    if (!SelectedRecord(kind, need)) return;
    const std::string text = e->Text();
    if (text.empty()) {
      e->SetText(chinese);
      if (EditorHost()->LanguageFlag() == 1) e->SetText(english);
      return;
    }
    // The default name is the one store a show makes: an empty or undecodable name is replaced.
    auto* r = const_cast<uint8_t*>(SelectedRecord(kind, need));
    if (dsheet::Showing()) {
      const char* p = reinterpret_cast<const char*>(r + tarn::kNameOffset);
      const std::string stored(p, strnlen(p, nameBytes));
      if (!stored.empty() && plat::IsUtf8(stored)) return;
    }
    // The text, then zeros to the end of the field: no tail of an older name stays behind.
    const std::string cut = plat::CutUtf8(text, nameBytes - 1);
    std::memset(r + tarn::kNameOffset, 0, nameBytes);
    std::memcpy(r + tarn::kNameOffset, cut.data(), cut.size());
    // The cut name is passed on, not the typed one, so the canvas and the list agree with the
    // record.
    RenameSelectedControl(cut);
  };
  steps_.push_back([e, need, nameBytes, kind] {
    const uint8_t* r = SelectedRecord(kind, need);
    if (!r) return;
    const char* p = reinterpret_cast<const char*>(r + tarn::kNameOffset);
    std::string text(p, strnlen(p, nameBytes));
    // Undecodable bytes are shown as empty text, which leads the handler to put a default name in
    // their place.
    if (!plat::IsUtf8(text)) text.clear();
    PutText(e, text);
  });
  return e;
}

TEdit* SheetBinder::HexEdit(const std::string& name, const std::string& label, const HexSpec& spec) {
  if (!label.empty()) Label(name + "Label", label);
  auto* e = new TEdit(container_, name);
  e->SetBounds(kFieldLeft, top_, spec.digits > 4 ? 100 : 80, 22);
  if (spec.maxChars > 0) e->SetMaxLength(spec.maxChars);
  top_ += kRow;
  const Field f{spec.offset, spec.width};
  const int kind = kind_;
  // The spec is captured by copy because the handler outlives the caller's temporary. The checks
  // run in a fixed order: filter, storeIf, empty text, parsing, bounds, then the store.
  e->OnChange = [e, spec, f, kind](TObject*) {
    if (!SelectedRecord(kind, f.End())) return;
    const std::string text = e->Text();
    if (spec.filter && DropChar(e, FirstNonHexChar(text))) return;
    // Asks the current record whether the field may be stored now. If not, the typed text stays in
    // the box and the record is unchanged.
    if (spec.storeIf && !spec.storeIf(SelectedRecord(kind, f.End()))) return;
    // PutZero and PutOneEcho set a text, and the inner call stores it. SetZero writes 0 but leaves
    // the box empty. Refuse reports an error except during a show, and the other choices change
    // nothing.
    if (text.empty()) {
      if (spec.empty == Empty::PutZero) e->SetText(spec.emptyText);
      else if (spec.empty == Empty::PutOneEcho) e->SetText("1");
      else if (spec.empty == Empty::SetZero) {
        if (uint8_t* r = WritableRecord(kind, f.End())) SetField(r, f, 0);
      } else if (spec.empty == Empty::Refuse && !dsheet::Showing()) {
        ConversionError(text);
      }
      return;
    }
    unsigned long v = 0;
    if (!ParseHex(text, &v)) return ConversionError(text);
    if (spec.hasHigh && v > spec.high) {
      if (dsheet::Showing()) return;  // a show puts the stored value and leaves it as it is
      const std::string put = spec.overText.empty() ? HexText(spec.high, 1) : spec.overText;
      // With a bound of 7F, "FF" is replaced by "7F" and the inner call stores it. If overText
      // itself exceeds the bound, the second round finds it already in the box; setting it again
      // would raise no event, so the bound is stored directly.
      if (put != text) {
        e->SetText(put);
        return;
      }
      v = spec.high;
    }
    if (spec.hasLow && v < spec.low) {
      if (dsheet::Showing()) return;
      const std::string put = spec.underText.empty() ? HexText(spec.low, 1) : spec.underText;
      if (put != text) {
        e->SetText(put);
        return;
      }
      v = spec.low;
    }
    if (uint8_t* r = WritableRecord(kind, f.End())) SetField(r, f, static_cast<long>(Masked(v, f.width)));
  };
  steps_.push_back([e, spec, f, kind] {
    const uint8_t* r = SelectedRecord(kind, f.End());
    if (!r) return;
    // The number is padded to spec.digits, so a stored 0x1F appears as "001F" with 4 digits.
    PutText(e, HexText(Masked(static_cast<unsigned long>(GetField(r, f)), f.width), spec.digits));
  });
  return e;
}

TEdit* SheetBinder::NumberEdit(const std::string& name, const std::string& label,
                               const NumberSpec& spec) {
  if (!label.empty()) Label(name + "Label", label);
  auto* e = new TEdit(container_, name);
  e->SetBounds(kFieldLeft, top_, 80, 22);
  if (spec.maxChars > 0) e->SetMaxLength(spec.maxChars);
  if (spec.input == Input::DigitsOnly) RefuseNonDigits(e);
  top_ += kRow;
  const Field f{spec.offset, spec.width};
  const int kind = kind_;
  e->OnChange = [e, spec, f, kind](TObject*) {
    if (!SelectedRecord(kind, f.End())) return;
    const std::string text = e->Text();
    if (spec.input == Input::Filtered && DropChar(e, FirstNonDigitChar(text))) return;
    if (text.empty()) {
      switch (spec.empty) {
        case Empty::Keep: break;
        case Empty::PutZero: e->SetText(spec.emptyText); break;
        case Empty::SetZero:
          if (uint8_t* r = WritableRecord(kind, f.End())) SetField(r, f, 0);
          break;
        case Empty::PutOneEcho: e->SetText("1"); break;
        case Empty::PutZeroMinusOne:
          // The order matters: this call re-enters the handler and stores 0, and only then does
          // the next line write -1. The box shows 0 while the record holds -1.
          e->SetText("0");
          if (uint8_t* r = WritableRecord(kind, f.End())) SetField(r, f, -1);
          break;
        case Empty::Refuse:
          if (!dsheet::Showing()) ConversionError(text);
          break;
      }
      return;
    }
    int v = 0;
    if (!ParseDecimalText(text, &v)) return ConversionError(text);
    const long high = HighOf(spec);
    // Only the bounds test uses the converted value; v itself is what gets stored.
    const long compared = spec.compareAs ? spec.compareAs(v) : v;
    const bool over = (spec.hasHigh || spec.dynamicHigh) && compared > high,
               under = spec.hasLow && compared < spec.low;
    if ((over || under) && dsheet::Showing()) return;  // a show puts the stored value and leaves it as it is
    if (over) {
      const std::string put = spec.overText.empty() ? std::to_string(high) : spec.overText;
      // With a bound of 127, "200" becomes "127" and the inner call stores it. An overText above
      // the bound is let through on its second round and stored as it parses, unlike in HexEdit,
      // which stores the bound.
      if (put != text) {
        e->SetText(put);
        return;
      }
    }
    if (under) {
      const std::string put = std::to_string(spec.low);
      if (put != text) {
        e->SetText(put);
        return;
      }
    }
    if (uint8_t* r = WritableRecord(kind, f.End())) SetField(r, f, v);
  };
  steps_.push_back([e, spec, f, kind] {
    const uint8_t* r = SelectedRecord(kind, f.End());
    if (!r) return;
    long v = GetField(r, f);
    if (spec.clampOnShow) {
      // The documented normalisation: a stored value outside the bounds is stored back clamped.
      const long high = HighOf(spec);
      long clamped = v;
      if ((spec.hasHigh || spec.dynamicHigh) && clamped > high) clamped = high;
      if (spec.hasLow && clamped < spec.low) clamped = spec.low;
      if (clamped != v) {
        // Writes through the cast because WritableRecord returns null during a show. The value is
        // read back so that the box shows what the field really holds.
        SetField(const_cast<uint8_t*>(r), f, clamped);
        v = GetField(r, f);
      }
    }
    PutText(e, std::to_string(v));
  });
  return e;
}

TEdit* SheetBinder::CodePageEdit(const std::string& name, const std::string& label, int offset,
                                 int textBytes, int maxChars, std::optional<Field> length) {
  if (!label.empty()) Label(name + "Label", label);
  auto* e = new TEdit(container_, name);
  e->SetBounds(kFieldLeft, top_, 150, 22);
  if (maxChars > 0) e->SetMaxLength(maxChars);
  top_ += kRow;
  // One byte more than the text for its closing zero: 15 text bytes need 16. The length field may
  // lie further on, so the larger end counts.
  size_t need = static_cast<size_t>(offset + textBytes + 1);
  if (length) need = std::max(need, length->End());
  const int kind = kind_;
  e->OnChange = [e, offset, textBytes, need, length, kind](TObject*) {
    if (DropNonGbk(e)) return;  // the echo stores the rest
    uint8_t* r = WritableRecord(kind, need);
    // Emptying the box stores nothing, and the record keeps its last text.
    if (!r || e->Text().empty()) return;
    // The limit is in GBK bytes, and a Chinese character takes two, so 15 bytes hold seven of them
    // and one ASCII character.
    const std::string local = plat::CutGbk(plat::Utf8ToGbk(e->Text()), static_cast<size_t>(textBytes));
    // Copies the closing zero too; bytes beyond it keep their old content. The length stored next
    // does not count that zero.
    std::memcpy(r + offset, local.c_str(), local.size() + 1);
    if (length) SetField(r, *length, static_cast<long>(local.size()));
  };
  steps_.push_back([e, offset, textBytes, need, kind] {
    const uint8_t* r = SelectedRecord(kind, need);
    if (!r) return;
    const char* p = reinterpret_cast<const char*>(r + offset);
    PutText(e, plat::GbkToUtf8(std::string(p, strnlen(p, static_cast<size_t>(textBytes + 1)))));
  });
  return e;
}

TEdit* SheetBinder::FileNameEdit(const std::string& name, const std::string& label, int offset, int fieldBytes) {
  if (!label.empty()) Label(name + "Label", label);
  auto* e = new TEdit(container_, name);
  e->SetBounds(kFieldLeft, top_, 150, 22);
  top_ += kRow;
  const size_t need = static_cast<size_t>(offset + fieldBytes);
  const int kind = kind_;
  e->OnKeyPress = [](TObject*, char& key) {
    const unsigned char k = static_cast<unsigned char>(key);
    // Compared as unsigned, so bytes of characters outside ASCII are not mistaken for control
    // keys. Backspace is the one control key let through.
    if (key == '/' || key == '\\' || (k < 0x20 && key != '\b') || k == 0x7F) key = 0;
  };
  e->OnChange = [e, offset, fieldBytes, need, kind](TObject*) {
    uint8_t* r = WritableRecord(kind, need);
    const std::string text = plat::CutUtf8(e->Text(), static_cast<size_t>(fieldBytes - 1));
    // Pasted text does not pass the key filter, so the name is tested again here. A name that
    // fails stays in the box while the record keeps the previous one.
    if (!r || !tarn::IsPlainFileName(text)) return;
    tarn::StoreFieldText(reinterpret_cast<char*>(r + offset), static_cast<size_t>(fieldBytes), text,
                         tarn::TextCoding::Utf8);
  };
  steps_.push_back([e, offset, fieldBytes, need, kind] {
    const uint8_t* r = SelectedRecord(kind, need);
    if (!r) return;
    const std::string stored = tarn::FieldText(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(fieldBytes));
    // Names are stored as UTF-8, but a field that is not valid UTF-8 is read as GBK.
    PutText(e, plat::IsUtf8(stored) ? stored : plat::GbkToUtf8(stored));
  });
  return e;
}

namespace {
int LowestBit(uint8_t mask) {
  int shift = 0;
  while (shift < 8 && !(mask & (1u << shift))) ++shift;
  return shift;
}
}  // namespace

TComboBox* SheetBinder::IndexCombo(const std::string& name, const std::string& label, int offset,
                                   const std::vector<std::string>& items, uint8_t mask) {
  if (!label.empty()) Label(name + "Label", label);
  auto* c = new TComboBox(container_, name);
  c->SetStyle(csDropDownList);
  c->SetBounds(kFieldLeft, top_, 150, 22);
  for (const std::string& item : items) c->Items()->Add(item);
  top_ += kRow;
  const size_t need = static_cast<size_t>(offset) + 1;
  const int shift = LowestBit(mask);
  const int kind = kind_;
  c->OnChange = [c, offset, mask, shift, need, kind](TObject*) {
    uint8_t* r = WritableRecord(kind, need);
    if (!r || c->ItemIndex() < 0) return;
    // Only the bits under the mask change: with mask 0x30, byte 0xC5 and item 2, the result is
    // 0xE5, and the show reads 2 from it again.
    r[offset] = static_cast<uint8_t>((r[offset] & ~mask) | ((c->ItemIndex() << shift) & mask));
  };
  steps_.push_back([c, offset, mask, shift, need, kind] {
    const uint8_t* r = SelectedRecord(kind, need);
    if (!r) return;
    const int i = (r[offset] & mask) >> shift;
    // A value with no matching item shows as no selection. The record is kept, since the handler
    // ignores a negative index.
    c->SetItemIndex(i < c->Items()->Count() ? i : -1);
  });
  return c;
}

TComboBox* SheetBinder::FieldCombo(const std::string& name, const std::string& label, Field f,
                                   const std::vector<std::string>& items) {
  if (!label.empty()) Label(name + "Label", label);
  auto* c = new TComboBox(container_, name);
  c->SetStyle(csDropDownList);
  c->SetBounds(kFieldLeft, top_, 150, 22);
  for (const std::string& item : items) c->Items()->Add(item);
  top_ += kRow;
  const int kind = kind_;
  c->OnChange = [c, f, kind](TObject*) {
    uint8_t* r = WritableRecord(kind, f.End());
    if (r && c->ItemIndex() >= 0) SetField(r, f, c->ItemIndex());
  };
  steps_.push_back([c, f, kind] {
    const uint8_t* r = SelectedRecord(kind, f.End());
    if (!r) return;
    const long i = GetField(r, f);
    // Signed fields can hold negative values, so both ends are tested before the value is used as
    // an index.
    c->SetItemIndex(i >= 0 && i < c->Items()->Count() ? static_cast<int>(i) : -1);
  });
  return c;
}

TComboBox* SheetBinder::LibraryCombo(const std::string& name, const std::string& label, int offset, Width width) {
  if (!label.empty()) Label(name + "Label", label);
  auto* c = new TComboBox(container_, name);
  c->SetStyle(csDropDownList);
  c->SetBounds(kFieldLeft, top_, 150, 22);
  top_ += kRow;
  RegisterLibraryCombo(c);
  const size_t need = static_cast<size_t>(offset) + WidthBytes(width);
  const int kind = kind_;
  c->OnChange = [c, offset, width, need, kind](TObject*) {
    uint8_t* r = WritableRecord(kind, need);
    if (r && c->ItemIndex() >= 0) SetField(r, offset, width, c->ItemIndex());
  };
  steps_.push_back([c, offset, width, need, kind] {
    const uint8_t* r = SelectedRecord(kind, need);
    if (!r) return;
    // EditorHost is not null here, because SelectedRecord has just returned a record through it.
    const long count = EditorHost()->ImageLibraryList ? ListCount(EditorHost()->ImageLibraryList) : 0;
    const long v = GetField(r, offset, width);
    // Checked against the library as well as the combo's items, as the two counts can differ while
    // the combo is not filled.
    c->SetItemIndex(v >= 0 && v < count && v < c->Items()->Count() ? static_cast<int>(v) : -1);
  });
  return c;
}

TCheckBox* SheetBinder::FlagCheck(const std::string& name, const std::string& caption, int offset,
                                  uint8_t bit, bool inverted) {
  auto* b = new TCheckBox(container_, name);
  b->SetCaption(caption);
  b->SetBounds(kLabelLeft, top_, 220, 20);
  top_ += kRow;
  const size_t need = static_cast<size_t>(offset) + 1;
  const int kind = kind_;
  b->OnClick = [b, offset, bit, inverted, need, kind](TObject*) {
    uint8_t* r = WritableRecord(kind, need);
    if (!r) return;
    // The comparison flips the state when inverted is set: with bit 0x04 and a checked box, the
    // bit is then cleared.
    const bool on = b->Checked() != inverted;
    // A bit of 0 means the whole byte: any nonzero value shows as on, and a click stores exactly 0
    // or 1.
    if (bit == 0) r[offset] = on ? 1 : 0;
    else r[offset] = static_cast<uint8_t>(on ? (r[offset] | bit) : (r[offset] & ~bit));
  };
  steps_.push_back([b, offset, bit, inverted, need, kind] {
    const uint8_t* r = SelectedRecord(kind, need);
    if (!r) return;
    const bool on = bit == 0 ? r[offset] != 0 : (r[offset] & bit) != 0;
    PutCheck(b, on != inverted);
  });
  return b;
}

TCheckBox* SheetBinder::FieldCheck(const std::string& name, const std::string& caption, Field f) {
  auto* b = new TCheckBox(container_, name);
  b->SetCaption(caption);
  b->SetBounds(kLabelLeft, top_, 220, 20);
  top_ += kRow;
  const int kind = kind_;
  b->OnClick = [b, f, kind](TObject*) {
    // Any nonzero value shows as checked, but a 5 becomes 1 only when the user clicks, not through
    // the show.
    if (uint8_t* r = WritableRecord(kind, f.End())) SetField(r, f, b->Checked() ? 1 : 0);
  };
  steps_.push_back([b, f, kind] {
    if (const uint8_t* r = SelectedRecord(kind, f.End())) PutCheck(b, GetField(r, f) != 0);
  });
  return b;
}

std::vector<TRadioButton*> SheetBinder::RadioGroup(const std::vector<std::string>& names,
                                                   const std::vector<std::string>& captions, Field f,
                                                   const std::vector<long>& values, int fallback) {
  std::vector<TRadioButton*> buttons;
  const int kind = kind_;
  for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
    auto* rb = new TRadioButton(container_, names[i]);
    rb->SetCaption(i < captions.size() ? captions[i] : std::string());
    rb->SetBounds(kLabelLeft + static_cast<int>(i % 2) * 136, top_, 130, 20);
    // Two buttons share a row, at left 8 and 144, and top_ moves after the right one or the last
    // one. Five buttons take three rows.
    if (i % 2 == 1 || i + 1 == names.size()) top_ += 24;
    const long value = values[i];
    // The click comes only when the button becomes checked; the one it unchecks stays silent.
    rb->OnClick = [rb, f, value, kind](TObject*) {
      if (!rb->Checked()) return;
      if (uint8_t* r = WritableRecord(kind, f.End())) SetField(r, f, value);
    };
    buttons.push_back(rb);
  }
  top_ += 4;
  steps_.push_back([buttons, f, values, kind, fallback] {
    const uint8_t* r = SelectedRecord(kind, f.End());
    if (!r) return;
    const long v = GetField(r, f);
    // The search covers only as many values as there are buttons; a result equal to that count
    // means no match.
    size_t on = std::find(values.begin(), values.begin() + long(buttons.size()), v) - values.begin();
    // The fallback changes what is shown, not the record, because writes are off during a show.
    if (on == buttons.size() && fallback >= 0 && size_t(fallback) < buttons.size()) on = size_t(fallback);
    // The others are cleared first, so with neither a match nor a fallback no button keeps the
    // mark of the previous record.
    for (size_t i = 0; i < buttons.size(); ++i)
      if (i != on) buttons[i]->SetChecked(false);
    if (on < buttons.size()) buttons[on]->SetChecked(true);
  });
  return buttons;
}

std::vector<TRadioButton*> SheetBinder::RadioPanel(const std::string& panel, const std::vector<std::string>& names,
                                                   const std::vector<std::string>& captions, Field f,
                                                   const std::vector<long>& values, int fallback) {
  TWinControl* outer = container_;
  const int top = top_;
  // Radio buttons exclude each other within one parent, so a panel of its own keeps this set
  // independent of others on the sheet.
  auto* p = new TPanel(outer, panel);
  p->SetBevelOuter(bvNone);
  // Matches the rows RadioGroup will use: five names make three rows of 24 plus 4, which is 76.
  p->SetBounds(0, top, 290, 24 * static_cast<int>((names.size() + 1) / 2) + 4);
  Into(p, 0);
  std::vector<TRadioButton*> set = RadioGroup(names, captions, f, values, fallback);
  Into(outer, top + p->Height());
  return set;
}

TShape* SheetBinder::Swatch(const std::string& name, TEdit* colourEdit, int offset, bool paintOnShow) {
  auto* s = new TShape(colourEdit->Parent(), name);
  s->SetBounds(colourEdit->Left() + colourEdit->Width() + 8, colourEdit->Top(), 22, 22);
  auto paint = [s](TColor c) {
    TBrush brush = s->Brush();
    brush.Color = c;
    s->SetBrush(brush);
  };
  s->OnMouseDown = [colourEdit, paint](TObject*, TMouseButton, TShiftState, int, int) {
    TColorDialog dialog;
    if (!dialog.Execute()) return;
    // Stored through the edit, so its handler applies the same checks as to typed text. Painting
    // afterwards shows the picked colour itself instead of its RGB565 rounding.
    colourEdit->SetText(HexText(ToRgb565(dialog.Color), 4));
    paint(dialog.Color);
  };
  // A colour typed into the edit shows at once, whatever else the edit's handler does.
  colourEdit->OnChange = [previous = colourEdit->OnChange, colourEdit, paint,
                          paintOnShow](TObject* sender) {
    // The earlier handler still does the storing, so the edit's own handler has to be in place
    // before the swatch is added. Assigning OnChange later would drop both this call and the
    // painting.
    if (previous) previous(sender);
    if (!paintOnShow && dsheet::Showing()) return;
    const std::string text = colourEdit->Text();
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The whole text must be one to four hex digits: "F800" paints red, while "F8G" stops the
    // parser early and leaves the swatch as it was.
    if (!text.empty() && text.size() <= 4 && error == std::errc() && end == text.data() + text.size())
      paint(FromRgb565(static_cast<uint16_t>(value)));
  };
  if (paintOnShow) {
    const int kind = kind_;
    steps_.push_back([paint, offset, kind] {
      const uint8_t* r = SelectedRecord(kind, static_cast<size_t>(offset) + 2);
      if (r) paint(FromRgb565(static_cast<uint16_t>(GetField(r, offset, Width::U16))));
    });
  }
  return s;
}

TShape* SheetBinder::ColourShape(const std::string& name, const std::string& label, int offset) {
  if (!label.empty()) Label(name + "Label", label);
  auto* s = new TShape(container_, name);
  s->SetBounds(kFieldLeft, top_, 22, 22);
  top_ += kRow;
  auto paint = [s](TColor c) {
    TBrush brush = s->Brush();
    brush.Color = c;
    s->SetBrush(brush);
  };
  const int kind = kind_;
  const size_t need = static_cast<size_t>(offset) + 2;
  s->OnMouseDown = [paint, offset, need, kind](TObject*, TMouseButton, TShiftState, int, int) {
    // Tested before the dialog opens, so no colour is asked for without a record to take it. The
    // record is then looked up again for the write.
    if (!SelectedRecord(kind, need)) return;
    TColorDialog dialog;
    if (!dialog.Execute()) return;
    if (uint8_t* r = WritableRecord(kind, need)) SetField(r, offset, Width::U16, ToRgb565(dialog.Color));
    // Shows the picked colour exactly; the next show paints it from the stored RGB565 value, which
    // may differ slightly.
    paint(dialog.Color);
  };
  steps_.push_back([paint, offset, need, kind] {
    const uint8_t* r = SelectedRecord(kind, need);
    if (r) paint(FromRgb565(static_cast<uint16_t>(GetField(r, offset, Width::U16))));
  });
  return s;
}

}  // namespace dsheet

/*
 * Builds the groups of widgets that the touch sheets share and moves values between them and the
 * selected control's record. A builder creates the widgets, attaches their handlers and returns a
 * small struct of widget pointers and the record kind, which the matching Show function later
 * takes to load the widgets. Handlers get the record through Readable and Writable, where null
 * means there is nothing to read or store. Setting an edit's text can start its change handler
 * again, so many handlers only correct the text and leave the storing to that nested run. The page
 * and area pickers are shared dialogs: their result flag is reset before each modal call and
 * tested after it.
 */
#include "editor/panels/touch/TouchGroups.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "editor/help/ImageSelect.h"
#include "editor/dialogs/AreaDraw.h"
#include "editor/project/EditorHost.h"
#include "editor/panels/touch/KeyValueEdit.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/resources/ImageLib.h"
#include "editor/project/LibraryEntry.h"
#include "editor/resources/KeyPadSetting.h"
#include "editor/resources/LoadLibra.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/core/GenericList.h"

namespace tsheet {

using dsheet::ConversionError;
using dsheet::DropChar;
using dsheet::GetField;
using dsheet::RefuseNonDigits;
using dsheet::SetField;
using dsheet::Width;

// `need` is the number of bytes the caller relies on, that is, the end of the last field it
// touches: kEffect + 2 for a 16-bit field at kEffect. A field added to a handler further back in
// the record needs a larger `need`.
const uint8_t* Readable(int kind, int need) { return dsheet::SelectedRecord(kind, static_cast<size_t>(need)); }
uint8_t* Writable(int kind, int need) { return dsheet::WritableRecord(kind, static_cast<size_t>(need)); }


// Sets an upper limit only; whatever is not assigned here keeps the default of NumberSpec.
dsheet::NumberSpec BoundedNumber(int offset, Width width, dsheet::Empty empty, long high, std::string over) {
  dsheet::NumberSpec n;
  n.offset = offset;
  n.width = width;
  n.empty = empty;
  n.hasHigh = true;
  n.high = high;
  n.overText = std::move(over);
  return n;
}

// Callers that pass -1 as the fallback treat unreadable text like a typed negative number, so both
// take the same "nothing chosen" path.
int EditNumber(const TEdit* e, int fallback) {
  int v = 0;
  return ParseDecimalText(e->Text(), &v) ? v : fallback;
}



// The mask keeps the low 16 bits, so -1 gives "FFFF" and not a longer string. `n` is a minimum
// width and never cuts: 0x1F with n = 1 still gives "1F", and 5 with n = 2 gives "05".
std::string HexDigits(long v, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*lX", n, v & 0xFFFF);
  return buf;
}


// The box goes on the binder's current row and the caller moves on with Skip, which lets several
// widgets share one row.
TCheckBox* Check(SheetBinder& b, const std::string& name, const std::string& caption, int left,
                 int width) {
  auto* c = Widget<TCheckBox>(b, name, left, width, 20);
  c->SetCaption(caption);
  return c;
}

TEdit* Edit(SheetBinder& b, const std::string& name, int left, int width, const std::string& text,
            bool digits) {
  auto* e = Widget<TEdit>(b, name, left, width);
  e->SetText(text);
  if (digits) RefuseNonDigits(e);
  return e;
}

TButton* Button(SheetBinder& b, const std::string& name, const std::string& caption, int left) {
  auto* button = Widget<TButton>(b, name, left, 48, 24);
  button->SetCaption(caption);
  return button;
}

// Page picture of page n into a preview, stretched, when the page and its file exist.
void PreviewPage(TImage* preview, int n) {
  // Clearing first means that a page without a picture file, or no page at all, leaves the preview
  // empty instead of showing the picture of the page before.
  preview->Picture()->Clear();
  if (n < 0 || !EditorHost()->IsPageIndexValid(static_cast<unsigned>(n))) return;
  const std::string path = EditorHost()->GetPagePicturePath(n);
  if (plat::FileExists(path)) preview->Picture()->LoadFromFile(path);
}

// `index` is a position in PageVector, as the page picker returns it, not the page number shown in
// the edits; PageNumberOfRow makes that conversion. A position out of range gives an empty name.
std::string PageNameOf(int index) {
  if (index < 0 || static_cast<size_t>(index) >= EditorHost()->PageVector.size()) return {};
  return EditorHost()->PageVector[static_cast<size_t>(index)]->PictureFileName;
}

// The name edit of a touch record: 119 bytes of UTF-8 and the NUL; an emptied edit takes the
// type's default name.

TEdit* NameEdit(SheetBinder& b, const std::string& name, const std::string& design,
                const std::string& chinese, const std::string& english, Step* show, const std::string& caption) {
  TEdit* e = b.NameEdit(name, caption, chinese, english, 100, kNameField);
  e->SetText(design);
  *show = [] {};  // the binder shows the name in its own step
  return e;
}

// A check box storing 1 or 0 into a 16-bit field.
TCheckBox* FlagCheck16(SheetBinder& b, const std::string& name, const std::string& caption, int offset,
                       bool design, Step* show) {
  TCheckBox* c = b.FieldCheck(name, caption, {offset, Width::U16});
  c->SetChecked(design);
  *show = [] {};  // the binder shows the flag in its own step
  return c;
}

TCheckBox* UploadCheckOfOne(SheetBinder& b, const std::string& name) {
  TCheckBox* c = b.FieldCheck(name, "数据自动上传", {kUpload, Width::U16});
  const int kind = b.Kind();
  // The box is ticked for a stored 1 only: a stored 2 is put as unticked, although it is not zero.
  b.AddShowStep([c, kind] {
    if (const uint8_t* r = Readable(kind, kUpload + 2)) SheetBinder::PutCheck(c, GetField(r, kUpload, Width::U16) == 1);
  });
  return c;
}

TEdit* HexField(SheetBinder& b, const std::string& name, const std::string& label, int offset,
                const std::string& design) {
  dsheet::HexSpec spec;
  spec.offset = offset;
  spec.empty = dsheet::Empty::SetZero;
  TEdit* e = b.HexEdit(name, label, spec);
  e->SetText(design);
  return e;
}

// ---- Button effect and page switch


// The picture picker on the library of the sheet's combo; the icon goes into the index edit and
// becomes the control's canvas picture.
void PickLibraryIcon(const Effect& fx) {
  // The record must reach to the end of kEffect, the last of the fields written below.
  if (!LoadLibra || !Readable(fx.kind, kEffect + 2)) return;
  // The library of the sheet's combo row; a row that holds no library picks nothing.
  const TLoadLibra::TIconPick pick = LoadLibra->PickIcon(fx.libCombo->ItemIndex(), false);
  if (!pick.picked) return;
  fx.index->SetText(std::to_string(pick.icon));
  // The icon and the library flag are stored even when the edit already showed that number (its
  // handler then did not run): an index left from a page effect would keep the flag 0.
  if (uint8_t* w = Writable(fx.kind, kEffect + 2)) {
    SetField(w, kEffect, Width::I16, pick.icon);
    SetField(w, kEffectLib, Width::I16, 1);
  }
  ForgetPage(fx.kind, &TMyImage::EffectPageName);
  std::unique_ptr<TPicture> picture = LibraryEntryToPicture(pick.path, pick.icon);
  // From here on only the canvas is concerned. The record already holds the icon, so a picture
  // that can't be loaded leaves the new index stored and the canvas picture as it was.
  TMyImage* c = dsheet::SelectedOfKind(fx.kind);
  const uint8_t* r = Readable(fx.kind, kEffect + 2);
  if (!picture || !c || !r) return;
  // The control takes the picture's size, then shows it as its canvas picture.
  c->PreviewLibFile = pick.path;
  c->PreviewFromLib = static_cast<int>(GetField(r, kEffectLib, Width::I16));
  c->PreviewIcon = pick.icon;
  c->SetBounds(c->Left(), c->Top(), picture->Width(), picture->Height());
  c->ShowBitmap(*picture);
}

// The selected control no longer refers to a page through `pageName` (its field was cleared or
// holds a library icon), so that no page move or delete writes a page position into it again.
void ForgetPage(int kind, std::string TMyImage::*pageName) {
  // During a show the handlers run on values being loaded, not on a choice of the user. Clearing
  // the name then would cut the page link of a control that was merely selected.
  if (dsheet::Showing()) return;
  if (TMyImage* c = dsheet::SelectedOfKind(kind)) (c->*pageName).clear();
}

// The page picker: the picked page's name into the control, its number into the index edit.
bool PickPage(TEdit* index, std::string TMyImage::*pageName) {
  if (!ImageSelect) return false;
  // The dialog object is reused, so a choice left from the last call must be wiped; otherwise
  // cancelling would look like picking that page again.
  ImageSelect->Selected = 0;
  ImageSelect->ShowModal();
  if (!ImageSelect->Selected || !EditorHost()->SelectedControl) return false;
  // The name goes in before the number: setting the text can start the index handler, which may
  // clear the name again when the number is negative. A null `pageName` means the caller keeps no
  // page name.
  if (pageName) EditorHost()->SelectedControl->*pageName = PageNameOf(ImageSelect->PageIndex);
  index->SetText(std::to_string(EditorHost()->PageNumberOfRow(ImageSelect->PageIndex)));
  return true;
}

// The first row of the effect and switch groups: the page's preview, its read-only number (names
// n[1], n[2]) and the "指定" button (n[3]).
template <class Names>
static void PageRow(SheetBinder& b, const Names& n, bool basic, TImage** preview, TEdit** index, TButton** pick) {
  *preview = Widget<TImage>(b, n.preview, 8, 60, 60);
  (*preview)->SetStretch(true);
  *index = Edit(b, n.index, 76, 60, basic ? "-1" : "0", true);
  (*index)->SetReadOnly(true);
  *pick = Button(b, n.pick, "指定", 144);
  // Moves on by one row, not by the height of the picture: the rows that follow start at x = 76,
  // to the right of the preview, which ends at 68.
  b.Skip(kRow);
}

// `basic`: the basic touch key's variant (negative indexes put "-1" back, unchecking the
// library box stores -1 itself, unchecking "no effect" also enables the switch's pick button).
Effect EffectGroup(SheetBinder& b, const EffectNames& n, bool basic, TButton** switchPick, bool emptyKeeps) {
  const int kind = b.Kind();
  TGroupBox* box = b.Group(n.group, "按钮效果", 150);
  Effect fx;
  fx.kind = kind;
  fx.box = box;
  PageRow(b, n, basic, &fx.preview, &fx.index, &fx.pick);
  fx.none = Check(b, n.none, "无按钮效果", 76, 100);
  b.Skip(kRow);
  fx.lib = Check(b, n.lib, "使用图库", 76, 80);
  fx.libCombo = Widget<TComboBox>(b, n.libCombo, 160, 110);
  fx.libCombo->SetStyle(csDropDownList);
  fx.libCombo->SetEnabled(false);
  dsheet::RegisterLibraryCombo(fx.libCombo);
  b.EndGroup();

  // Each handler copies `fx`, so all its pointers must be set before this point; a widget added to
  // the struct later would be null inside the handlers.
  fx.index->OnChange = [fx, basic, emptyKeeps, kind](TObject*) {
    if (!Readable(kind, kEffect + 2)) return;
    if (emptyKeeps && !fx.lib->Checked() && fx.index->Text().empty()) return;
    const int v = EditNumber(fx.index, -1);
    // With the library box ticked the number is an icon, not a page, so the page name is dropped
    // and no page picture is shown.
    if (fx.lib->Checked()) {
      ForgetPage(kind, &TMyImage::EffectPageName);
      if (v < 0) {
        if (uint8_t* r = Writable(kind, kEffect + 2)) SetField(r, kEffectLib, Width::I16, 0);
        // The comparison ends the recursion: the nested run finds "-1" in place and doesn't set it
        // again.
        if (fx.index->Text() != "-1") fx.index->SetText("-1");
      } else if (uint8_t* r = Writable(kind, kEffect + 2)) {
        SetField(r, kEffect, Width::I16, v);
        SetField(r, kEffectLib, Width::I16, 1);
      }
      fx.preview->Picture()->Clear();
      return;
    }
    // Nothing is stored on this path. In the ordinary variant the nested run arrives with "-1",
    // passes this test and stores it below. In the basic variant it stops here again, so the click
    // handlers of the two boxes write -1 themselves.
    if (fx.index->Text().empty() || (basic && v < 0)) {
      if (fx.index->Text() != "-1") fx.index->SetText("-1");
      return;
    }
    if (uint8_t* r = Writable(kind, kEffect + 2)) SetField(r, kEffect, Width::I16, v);
    if (v < 0) ForgetPage(kind, &TMyImage::EffectPageName);
    PreviewPage(fx.preview, v);
  };
  fx.none->OnClick = [fx, basic, switchPick, kind](TObject*) {
    if (!Readable(kind, kEffect + 2)) return;
    if (fx.none->Checked()) {
      // This text change may store nothing: the handler doesn't run if "-1" is already there, and
      // with the library box ticked it leaves the effect field alone. That is why both fields are
      // written explicitly below.
      fx.index->SetText("-1");
      fx.index->SetEnabled(false);
      fx.pick->SetEnabled(false);
      if (uint8_t* r = Writable(kind, kEffect + 2)) {
        SetField(r, kEffect, Width::I16, -1);
        SetField(r, kEffectLib, Width::I16, 0);
        EditorHost()->SelectedControl->PreviewFromLib = 0;
        EditorHost()->SelectedControl->PreviewIcon = -1;
      }
      ForgetPage(kind, &TMyImage::EffectPageName);
    } else {
      fx.index->SetEnabled(true);
      fx.pick->SetEnabled(true);
      // `switchPick` points to the caller's button variable and is read at click time, so that
      // button may be created after this group. With `basic` set it must not be null, and the
      // variable has to live as long as the handler.
      if (basic && *switchPick) (*switchPick)->SetEnabled(true);
    }
  };
  fx.lib->OnClick = [fx, basic, kind](TObject*) {
    if (!Readable(kind, kEffect + 2)) return;
    // Either way the index no longer names the page picked before.
    ForgetPage(kind, &TMyImage::EffectPageName);
    if (fx.lib->Checked()) {
      fx.libCombo->SetEnabled(true);
      return;
    }
    fx.libCombo->SetEnabled(false);
    if (uint8_t* r = Writable(kind, kEffect + 2)) {
      SetField(r, kEffectLib, Width::I16, 0);
      // The basic index handler stores nothing for a negative number, so -1 is written here. In
      // the other variant the "-1" put into the edit below reaches the handler, which stores it.
      if (basic) SetField(r, kEffect, Width::I16, -1);
      EditorHost()->SelectedControl->PreviewFromLib = 0;
    }
    fx.index->SetText("-1");
    fx.preview->Picture()->Clear();
  };
  fx.libCombo->OnChange = [fx, kind](TObject*) {
    if (uint8_t* r = Writable(kind, kEffectLibRow + 2)) SetField(r, kEffectLibRow, Width::I16, fx.libCombo->ItemIndex());
  };
  fx.pick->OnClick = [fx, kind](TObject*) {
    if (fx.lib->Checked()) PickLibraryIcon(fx);
    else PickPage(fx.index, &TMyImage::EffectPageName);
  };
  return fx;
}

Switch SwitchGroup(SheetBinder& b, const SwitchNames& n, bool basic, bool emptyStays) {
  const int kind = b.Kind();
  TGroupBox* box = b.Group(n.group, "页面切换", 96);
  Switch sw;
  sw.kind = kind;
  sw.box = box;
  PageRow(b, n, basic, &sw.preview, &sw.index, &sw.pick);
  sw.none = Check(b, n.none, "不进行页面切换", 76, 130);
  b.EndGroup();

  // Unlike the effect group, this handler stores -1 before it touches the text, so the record is
  // right even where the edit stays empty. In the ordinary variant a typed negative number passes
  // the first test, is stored as it is and clears the preview through PreviewPage.
  sw.index->OnChange = [sw, basic, emptyStays, kind](TObject*) {
    if (!Readable(kind, kSwitch + 2)) return;
    const int v = EditNumber(sw.index, -1);
    if (sw.index->Text().empty() || (basic && v < 0)) {
      if (uint8_t* r = Writable(kind, kSwitch + 2)) SetField(r, kSwitch, Width::I16, -1);
      ForgetPage(kind, &TMyImage::TargetPageName);
      // With `emptyStays` the text isn't replaced, so no nested run follows and the preview has to
      // be cleared here.
      if (emptyStays) {
        sw.preview->Picture()->Clear();
        return;
      }
      if (sw.index->Text() != "-1") sw.index->SetText("-1");
      return;
    }
    if (uint8_t* r = Writable(kind, kSwitch + 2)) SetField(r, kSwitch, Width::I16, v);
    if (v < 0) ForgetPage(kind, &TMyImage::TargetPageName);
    PreviewPage(sw.preview, v);
  };
  sw.none->OnClick = [sw, basic, emptyStays, kind](TObject*) {
    if (!Readable(kind, kSwitch + 2)) return;
    const bool on = sw.none->Checked();
    if (on) {
      ForgetPage(kind, &TMyImage::TargetPageName);
      sw.index->SetText(emptyStays ? "" : "-1");
      // The basic variant can't rely on the index handler: it doesn't run when the text is
      // unchanged, and for "-1" it may return before the preview is cleared. Both jobs are
      // therefore repeated here.
      if (basic) {
        sw.preview->Picture()->Clear();
        if (uint8_t* r = Writable(kind, kSwitch + 2)) SetField(r, kSwitch, Width::I16, -1);
      }
    }
    // Unticking only enables the edit and the button again; the stored switch stays at "no page"
    // until a page is picked.
    sw.index->SetEnabled(!on);
    sw.pick->SetEnabled(!on);
  };
  sw.pick->OnClick = [sw, basic, kind](TObject*) {
    PickPage(sw.index, &TMyImage::TargetPageName);
    if (basic && ImageSelect) ImageSelect->Selected = 0;
  };
  return sw;
}

void ShowEffectLib(const Effect& fx) {
  const int kind = fx.kind;
  if (const uint8_t* r = Readable(kind, kEffect + 2)) SheetBinder::PutCheck(fx.lib, GetField(r, kEffectLib, Width::I16) != 0);
}
void ShowEffectIndex(const Effect& fx) {
  const int kind = fx.kind;
  if (const uint8_t* r = Readable(kind, kEffect + 2)) SheetBinder::PutText(fx.index, std::to_string(GetField(r, kEffect, Width::I16)));
}
void ShowSwitchIndex(const Switch& sw) {
  const int kind = sw.kind;
  if (const uint8_t* r = Readable(kind, kSwitch + 2)) SheetBinder::PutText(sw.index, std::to_string(GetField(r, kSwitch, Width::I16)));
}
void ShowLibRow(const Effect& fx) {
  const int kind = fx.kind;
  const uint8_t* r = Readable(kind, kEffectLibRow + 2);
  if (!r) return;
  const long row = GetField(r, kEffectLibRow, Width::I16);
  // A stored row that the combo doesn't have, such as 5 in a list of three libraries, is shown as
  // no selection and not clamped to another library.
  fx.libCombo->SetItemIndex(row >= 0 && row < fx.libCombo->Items()->Count() ? static_cast<int>(row) : -1);
}
// Pass the group to be updated and null for the other. One length check on kEffect + 2 covers both
// reads, so kSwitch must not lie behind kEffect. The tests differ: any negative value ticks the
// switch box, but only -1 ticks the effect box, so an effect of -2 leaves it unticked.
void ShowNoneBoxes(const Effect* fx, const Switch* sw) {
  const int kind = fx ? fx->kind : sw ? sw->kind : 0;
  const uint8_t* r = Readable(kind, kEffect + 2);
  if (!r) return;
  if (sw) SheetBinder::PutCheck(sw->none, GetField(r, kSwitch, Width::I16) < 0);
  if (fx) SheetBinder::PutCheck(fx->none, GetField(r, kEffect, Width::I16) == -1);
}
void ShowPreviews(const Effect& fx, const Switch& sw) {
  const int kind = fx.kind;
  const uint8_t* r = Readable(kind, kEffect + 2);
  if (!r) return;
  fx.preview->Picture()->Clear();
  sw.preview->Picture()->Clear();
  const long effect = GetField(r, kEffect, Width::I16);
  // The library box decides whether the number is a page, so ShowEffectLib must have run before.
  // The switch needs no such test, since PreviewPage leaves the picture empty for a negative
  // number.
  if (effect >= 0 && !fx.lib->Checked()) PreviewPage(fx.preview, static_cast<int>(effect));
  PreviewPage(sw.preview, static_cast<int>(GetField(r, kSwitch, Width::I16)));
}

// For sheets with an effect group and no page switch. The library box is loaded first because the
// preview at the end asks the box, not the record, whether the index is a page.
void ShowEffect(const Effect& fx) {
  ShowEffectLib(fx);
  ShowEffectIndex(fx);
  fx.preview->Picture()->Clear();
  ShowLibRow(fx);
  ShowNoneBoxes(&fx, nullptr);
  if (const uint8_t* r = Readable(fx.kind, kEffect + 2)) {
    const long effect = GetField(r, kEffect, Width::I16);
    if (effect >= 0 && !fx.lib->Checked()) PreviewPage(fx.preview, static_cast<int>(effect));
  }
}

// `withNoEffect` is for sheets whose "no effect" box should follow the record too; without it that
// box is left as it stands.
void ShowEffectAndSwitch(const Effect& fx, const Switch& sw, bool withNoEffect) {
  // The library box first: unticking it puts "-1" into the index edit.
  ShowEffectLib(fx);
  ShowEffectIndex(fx);
  ShowSwitchIndex(sw);
  fx.preview->Picture()->Clear();
  sw.preview->Picture()->Clear();
  ShowLibRow(fx);
  ShowNoneBoxes(nullptr, &sw);
  ShowPreviews(fx, sw);
  if (withNoEffect) ShowNoneBoxes(&fx, nullptr);
}

// ---- Voice id, write mode, function row, key control


// zeroOnClick: 0 never, 1 on every click, 2 when unticked.
Voice VoiceGroup(SheetBinder& b, const std::string& check, const std::string& edit, int zeroOnClick) {
  const int kind = b.Kind();
  Voice v;
  v.kind = kind;
  v.check = Check(b, check, "语音设置ID", 8, 100);
  v.id = Edit(b, edit, kFieldLeft, 60, "0", true);
  v.id->SetEnabled(false);
  b.Skip(kRow);
  v.check->OnClick = [v, zeroOnClick, kind](TObject*) {
    if (!Readable(kind, kVoiceId + 1)) return;
    if (uint8_t* r = Writable(kind, kVoiceId + 1)) r[kVoiceFlag] = v.check->Checked() ? 1 : 0;
    v.id->SetEnabled(v.check->Checked());
    // The "0" reaches the record through the edit's own handler. In mode 0 a click changes just
    // the flag and leaves the id alone.
    if (zeroOnClick == 1 || (zeroOnClick == 2 && !v.check->Checked())) v.id->SetText("0");
  };
  v.id->OnChange = [v, kind](TObject*) {
    if (!Readable(kind, kVoiceId + 1)) return;
    if (v.id->Text().empty()) {
      if (uint8_t* r = Writable(kind, kVoiceId + 1)) r[kVoiceId] = 0;
      return;
    }
    int n = EditNumber(v.id, -1);
    // Text that isn't a number, or is negative, is ignored and the stored id stays.
    if (n < 0) return;
    // The id is one byte. "300" is replaced by "255"; the nested run then finds that text, skips
    // the replacement and stores 255.
    if (n > 254) {
      if (v.id->Text() != "255") {
        v.id->SetText("255");
        return;
      }
      n = 255;
    }
    if (uint8_t* r = Writable(kind, kVoiceId + 1)) r[kVoiceId] = static_cast<uint8_t>(n);
  };
  return v;
}

void ShowVoice(const Voice& v) {
  const int kind = v.kind;
  const uint8_t* r = Readable(kind, kVoiceId + 1);
  if (!r) return;
  const bool on = r[kVoiceFlag] == 1;
  // The box comes before the edit: changing it can start the click handler, which may put "0" into
  // the edit and would wipe an id shown earlier.
  SheetBinder::PutCheck(v.check, on);
  v.id->SetEnabled(on);
  SheetBinder::PutText(v.id, on ? std::to_string(r[kVoiceId]) : "0");
}


// `free`: the bit edit takes any text, an emptied edit stays empty and stores 0, and choosing
// "位控制" reads the edit at once.
WriteMode WriteModeGroup(SheetBinder& b, const WriteModeNames& n, bool free) {
  WriteModeOptions options;
  options.free = free;
  return WriteModeGroup(b, n, options);
}

// One 16-bit word holds both choices. 0, 1 and 2 are the first three radio buttons; in bit control
// the word is the bit edit's hex number, where 0x10 + n stands for bit n, so bit 3 is 0x13. The
// three variants differ in how that edit is read and what an empty one stores.
WriteMode WriteModeGroup(SheetBinder& b, const WriteModeNames& n, const WriteModeOptions& options) {
  const int kind = b.Kind();
  const bool free = options.free;
  const int at = options.offset;
  const bool echoTen = options.emptyStoresShownText;
  const bool single = options.singleDigit;
  static const char* captions[] = {"按字节写变量", "写入高字节", "写入低字节", "位控制"};
  WriteMode w;
  w.kind = kind;
  w.offset = at;
  const std::string* radios[] = {&n.word, &n.high, &n.low, &n.bit};
  // Two buttons to a row, at x = 8 and 138; the binder moves down after each odd one.
  for (int i = 0; i < 4; ++i) {
    w.radio[i] = Widget<TRadioButton>(b, *radios[i], 8 + (i % 2) * 130, 120, 20);
    w.radio[i]->SetCaption(captions[i]);
    if (i % 2) b.Skip(24);
  }
  w.radio[0]->SetChecked(true);
  w.bitLabel = b.Label(n.bitLabel.empty() ? n.bitEdit + "Label" : n.bitLabel, "写入位(0x)");
  w.bit = Widget<TEdit>(b, n.bitEdit, kFieldLeft, 40);
  // ShowWriteMode recognises the single-digit variant by a maximum length of 1, so this length is
  // more than an input limit.
  if (!free) w.bit->SetMaxLength(single ? 1 : 2);
  w.bitDesign = free || single ? "0" : "10";
  w.bit->SetText(w.bitDesign);
  w.bit->Hide();
  w.bitLabel->Hide();
  b.Skip(kRow);
  for (int i = 0; i < 3; ++i)
    w.radio[i]->OnClick = [w, i, kind, at](TObject*) {
      if (!w.radio[i]->Checked()) return;
      // The button's own index is the stored mode.
      if (uint8_t* r = Writable(kind, at + 2)) SetField(r, at, Width::U16, i);
      w.bit->Hide();
      w.bitLabel->Hide();
    };
  w.radio[3]->OnClick = [w, free, single, kind](TObject*) {
    if (!w.radio[3]->Checked()) return;
    w.bit->Show();
    w.bitLabel->Show();
    // Showing the edit doesn't change its text, so its handler wouldn't run by itself. Calling it
    // directly stores the bit mode at once. The handler is looked up at click time, which is why
    // it can be assigned further down.
    if ((free || single) && !w.bit->Text().empty() && w.bit->OnChange) w.bit->OnChange(w.bit);
  };
  if (single) {
    // One hex digit: the bit number; the mode is 0x10 + bit.
    w.bit->OnChange = [w, kind, at](TObject*) {
      if (!Readable(kind, at + 2)) return;
      const std::string text = w.bit->Text();
      // An emptied edit stores nothing here, so the last bit stays in the record.
      if (DropChar(w.bit, FirstNonHexChar(text)) || text.empty()) return;
      unsigned v = 0;
      if (!ParseHexText(text, &v)) return;
      // "A" stores 0x1A. The mask keeps the result within 0x10 to 0x1F.
      if (uint8_t* r = Writable(kind, at + 2)) SetField(r, at, Width::U16, 0x10 + (v & 0xF));
    };
    return w;
  }
  if (free) {
    w.bit->OnChange = [w, kind, at](TObject*) {
      if (!Readable(kind, at + 2)) return;
      const std::string text = w.bit->Text();
      unsigned v = 0;
      if (text.empty()) {
        v = 0;
      } else if (!ParseHexText(text, &v)) {
        MessageBox("'0x" + text + "' is not a valid integer value.", "Error", mbOK);
        return;
      } else if (v >= 0x20) {
        // Larger numbers are held at 0x1F: "3F" becomes "1F" in the edit. Execution goes on after
        // the text change, so the value is set here as well and both runs store the same number.
        v = 0x1F;
        if (text != "1F") w.bit->SetText("1F");
      }
      if (uint8_t* r = Writable(kind, at + 2)) SetField(r, at, Width::U16, v);
    };
    return w;
  }
  w.bit->OnChange = [w, kind, at, echoTen](TObject*) {
    if (!Readable(kind, at + 2)) return;
    const std::string text = w.bit->Text();
    if (DropChar(w.bit, FirstNonHexChar(text))) return;
    if (text.empty()) {
      w.bit->SetText("10");  // its echo stores 0x10
      // The order matters, since the nested run has already stored 0x10. With `echoTen` the record
      // keeps that value, matching the text shown; without it, 0 is written over it while the edit
      // still shows "10".
      if (echoTen) return;
      if (uint8_t* r = Writable(kind, at + 2)) SetField(r, at, Width::U16, 0);
      return;
    }
    unsigned v = 0;
    if (!ParseHexText(text, &v)) return;
    // "2A" becomes "1f", and the nested run stores 0x1F.
    if (v > 0x1F) {
      w.bit->SetText("1f");
      return;
    }
    if (uint8_t* r = Writable(kind, at + 2)) SetField(r, at, Width::U16, v);
  };
  return w;
}

void ShowWriteMode(const WriteMode& w) {
  const int kind = w.kind;
  const bool single = w.bit->MaxLength() == 1;
  const uint8_t* r = Readable(kind, w.offset + 2);
  if (!r) return;
  const long mode = GetField(r, w.offset, Width::U16);
  // Only 0 to 2 index a radio button directly; any other value counts as bit control, so the array
  // access stays in range.
  if (mode >= 0 && mode <= 2) {
    w.radio[mode]->SetChecked(true);
    w.bit->Hide();
    w.bitLabel->Hide();
    // The hidden edit loses the bit of the control shown before: choosing "位控制" later takes
    // the design bit, never another control's.
    SheetBinder::PutText(w.bit, w.bitDesign);
    return;
  }
  w.radio[3]->SetChecked(true);
  w.bit->Show();
  w.bitLabel->Show();
  // In the single-digit variant the 0x10 is taken off again: 0x13 shows as "3", while the other
  // variants show "13".
  if (single && mode >= 0x10 && mode <= 0x1F) SheetBinder::PutText(w.bit, HexDigits(mode & 0xF, 1));
  else SheetBinder::PutText(w.bit, HexDigits(mode, 2));
}


// The function group box: "函数名称：" with its combo and "使用". A hidden group takes no room.
static Function16 FunctionBox(SheetBinder& b, const FunctionNames& n, const std::string& caption, bool hidden) {
  TGroupBox* box = b.Group(n.group, caption, 52);
  b.Label(n.combo + "Label", "函数名称：");
  Function16 f;
  f.kind = b.Kind();
  f.combo = Widget<TComboBox>(b, n.combo, 80, 120);
  f.combo->SetStyle(csDropDownList);
  f.combo->SetEnabled(false);
  f.use = Check(b, n.use, "使用", 210, 60);
  b.EndGroup();
  if (hidden) {
    box->Hide();
    // Puts the binder back to the top of the hidden box, so the next group is laid out in its
    // place and leaves no gap.
    b.Into(b.Container(), box->Top());
  }
  return f;
}

// The 16-bit function row: the row itself, 0 none.
Function16 FunctionGroup(SheetBinder& b, const FunctionNames& n, const std::string& caption, int offset, bool hidden,
                         Step* show) {
  const int kind = b.Kind();
  const Function16 f = FunctionBox(b, n, caption, hidden);
  // The row is stored as it is and 0 means no function, so a combo without a selection (-1) is
  // stored as 0, and list row 0 can't be told from "none".
  f.combo->OnChange = [f, offset, kind](TObject*) {
    if (uint8_t* r = Writable(kind, offset + 2))
      SetField(r, offset, Width::U16, f.use->Checked() ? std::max(0, f.combo->ItemIndex()) : 0);
  };
  f.use->OnClick = [f, offset, kind](TObject*) {
    if (!Readable(kind, offset + 2)) return;
    f.combo->SetEnabled(f.use->Checked());
    // Ticking stores nothing yet; the record changes once a row is chosen. Unticking clears the
    // field and the selection at once.
    if (f.use->Checked()) return;
    if (uint8_t* r = Writable(kind, offset + 2)) SetField(r, offset, Width::U16, 0);
    f.combo->SetItemIndex(-1);
  };
  *show = [f, offset, kind] {
    const uint8_t* r = Readable(kind, offset + 2);
    if (!r) return;
    const long row = GetField(r, offset, Width::U16);
    // The box goes first because unticking can start the click handler, which resets the combo;
    // the row set afterwards is what remains.
    SheetBinder::PutCheck(f.use, row != 0);
    f.combo->SetItemIndex(row != 0 && row < f.combo->Items()->Count() ? static_cast<int>(row) : -1);
  };
  return f;
}

// The 32-bit function word: bit 24 the use flag, the low 16 bits the row.
Function16 FunctionGroup32(SheetBinder& b, const FunctionNames& n, int offset, Step* show,
                           const std::string& caption) {
  const int kind = b.Kind();
  const Function16 f = FunctionBox(b, n, caption, false);
  // Row 3 is stored as 0x01000003. As the use flag has its own bit, row 0 can be a real choice
  // here, unlike in the 16-bit form.
  f.combo->OnChange = [f, offset, kind](TObject*) {
    if (uint8_t* r = Writable(kind, offset + 4))
      SetField(r, offset, Width::I32, f.use->Checked() ? (std::max(0, f.combo->ItemIndex()) | 0x01000000) : 0);
  };
  f.use->OnClick = [f, offset, kind](TObject*) {
    if (!Readable(kind, offset + 4)) return;
    f.combo->SetEnabled(f.use->Checked());
    uint8_t* r = Writable(kind, offset + 4);
    if (f.use->Checked()) {
      // Ticking adds the flag and keeps the row bits already stored, so the word counts as used
      // even before a row is chosen.
      if (r) SetField(r, offset, Width::I32, GetField(r, offset, Width::I32) | 0x01000000);
      return;
    }
    if (r) SetField(r, offset, Width::I32, 0);
    f.combo->SetItemIndex(-1);
  };
  *show = [f, offset, kind] {
    const uint8_t* r = Readable(kind, offset + 4);
    if (!r) return;
    // Made unsigned so that the shift brings in zeros. The whole top byte must equal 1: 0x01000005
    // shows row 5, while 0x03000005 shows as not in use.
    const auto word = static_cast<uint32_t>(GetField(r, offset, Width::I32));
    const bool on = (word >> 24) == 1;
    SheetBinder::PutCheck(f.use, on);
    const int row = static_cast<int>(word & 0xFFFF);
    f.combo->SetItemIndex(on && row < f.combo->Items()->Count() ? row : -1);
  };
  return f;
}

// ---- Modbus write group and BACnet binding of the touch records

Protocol ProtocolPanel(SheetBinder& b, const ProtocolNames& n, const ProtocolRules& rules,
                       const std::string& pointLabel, bool addressEmptyPutsZero) {
  dsheet::WriteModbusNames m{.group = n.modbus, .use = n.use, .fromAddr = n.fromAddr, .hexLabel = n.hexLabel,
                             .station = n.station, .reg = n.reg, .function = n.function,
                             .lengthLabel = n.lengthLabel, .length = n.length, .useFloat = n.useFloat};
  dsheet::BacnetNames bn{.group = n.bacnet, .use = n.bUse, .autoRefresh = n.bAuto, .refresh = n.bTime,
                         .tmpl = n.bTemplate, .point = n.bPoint, .address = n.bAddress, .network = n.bNetwork,
                         .device = n.bDevice, .type = n.bType, .id = n.bId, .pointLabel = pointLabel};
  bn.addressEmptyPutsZero = addressEmptyPutsZero;
  // The groups object creates the widgets and the struct below only holds plain pointers into it,
  // so a Protocol can be copied freely but must not be used once the groups object is gone.
  auto& g = b.Make<dsheet::ProtocolGroups>(b, n.panel, m, rules, bn);
  Protocol p;
  p.kind = b.Kind();
  p.groups = &g;
  p.panel = g.Panel();
  p.modbus = g.ModbusGroup();
  p.bacnet = g.BacnetGroup();
  p.use = g.use;
  p.fromAddr = g.stationVar;
  p.useFloat = g.useFloat;
  p.hexLabel = g.hexLabel;
  p.lengthLabel = g.lengthLabel;
  p.station = g.station;
  p.reg = g.reg;
  p.length = g.length;
  p.function = g.function;
  p.bUse = g.bUse;
  p.bAuto = g.bAuto;
  p.bTime = g.bRefresh;
  p.bAddress = g.bAddress;
  p.bNetwork = g.bNetwork;
  p.bDevice = g.bDevice;
  p.bType = g.bType;
  p.bId = g.bId;
  p.bTemplate = g.bTemplate;
  p.bPoint = g.bPoint;
  return p;
}

void ShowModbusGroup(const Protocol& p) {
  if (p.groups) p.groups->ShowModbus();
}

// An empty `showFunction` is skipped, so sheets without a function group can share this step.
void ShowProtocolFunctionAndKeys(dsheet::ProtocolGroups& groups, const Step& showFunction) {
  groups.ShowModbus();
  groups.ApplyVisibility();
  if (showFunction) showFunction();
  ShowTouchCommonFields();
}

void ShowProtocolVisibility(const Protocol& p) {
  if (p.groups) p.groups->ApplyVisibility();
}

// The key-control and voice fields of the area group, from the selected control.
void ShowTouchCommonFields() {
  TMyImage* c = EditorHost()->SelectedControl;
  TWinControl* g = EditorHost()->AreaGroup();
  if (!c || !g) return;
  auto check = [g](const char* name, bool on) {
    // The widgets are looked up by name and skipped when absent, so renaming one in the area group
    // silently stops it from being filled.
    if (auto* box = g->Find<TCheckBox>(name)) box->SetChecked(on);
  };
  auto text = [g](const char* name, const std::string& t) {
    if (auto* e = g->Find<TEdit>(name)) e->SetText(t);
  };
  check("CheckBox139", c->KeyControl != 0);
  // Only the low byte is shown, as two digits: 0x0D gives "0D". With the control switched off the
  // edit shows "0" whatever code is still held.
  text("Edit260", c->KeyControl ? HexDigits(c->KeyCode & 0xFF, 2) : "0");
  check("CheckBox140", c->VoiceControl != 0);
  text("Edit261", c->VoiceControl ? HexDigits(c->VoiceId, 2) : "0");
  // Just the low four bits are shown, so a value of 0x1A gives "A".
  text("Edit273", c->VoiceControl ? HexDigits(c->VoiceSegments & 0xF, 1) : "0");
}


// ---- Relative value edits, canvas positions and the area pickers

RelativeValue RelativeValueEdit(SheetBinder& b, const std::string& edit, const std::string& label,
                                const std::string& check, int valueOffset, int flagOffset) {
  RelativeValue v;
  v.kind = b.Kind();
  v.value = valueOffset;
  v.flag = flagOffset;
  b.Label(edit + "Label", label);
  v.edit = Edit(b, edit, kFieldLeft, 70, "0", false);
  v.edit->SetMaxLength(5);
  v.relative = Check(b, check, "相对地址", 206, 80);
  b.Skip(kRow);
  // The value and the flag may come in either order in the record, so the length needed is the end
  // of whichever lies further back.
  const int need = std::max(valueOffset + 2, flagOffset + 1);
  const RelativeValue w = v;
  // The digit filter asks the box on each use: digits only for a plain number, while a relative
  // address is typed in hex and needs A to F.
  RefuseNonDigits(v.edit, [w] { return !w.relative->Checked(); });
  v.edit->OnChange = [w, need](TObject*) {
    if (!Readable(w.kind, need)) return;
    const std::string text = w.edit->Text();
    if (text.empty()) {
      if (uint8_t* r = Writable(w.kind, need)) SetField(r, w.value, Width::U16, 0);
      return;
    }
    long value = 0;
    if (w.relative->Checked()) {
      if (DropChar(w.edit, FirstNonHexChar(text))) return;
      unsigned u = 0;
      if (!ParseHexText(text, &u)) return ConversionError(text);
      value = static_cast<long>(u);
    } else {
      int d = 0;
      if (!ParseDecimalText(text, &d)) return ConversionError(text);
      // The field is 16 bits wide and can hold more than this limit. Typing 40000 turns the text
      // into "32767", which the nested run stores.
      if (d > 32767) {
        if (dsheet::Showing()) return;  // a show leaves the stored value as it is
        if (text != "32767") {
          w.edit->SetText("32767");
          return;
        }
      }
      value = d;
    }
    if (uint8_t* r = Writable(w.kind, need)) SetField(r, w.value, Width::U16, value & 0xFFFF);
  };
  v.relative->OnClick = [w, need](TObject*) {
    if (!Readable(w.kind, need)) return;
    const bool on = w.relative->Checked();
    if (uint8_t* r = Writable(w.kind, need)) r[w.flag] = on ? 1 : 0;
    // The same digits mean different numbers in the two forms ("10" is 16 in hex), so the edit
    // starts again from "0" and isn't converted. Four hex digits reach 0xFFFF; the decimal form
    // needs five for 32767.
    w.edit->SetMaxLength(on ? 4 : 5);
    w.edit->SetText("0");
  };
  return v;
}

// Call this before ShowRelativeValue: changing the box can start its click handler, which puts "0"
// into the edit.
void ShowRelativeFlag(const RelativeValue& v) {
  if (const uint8_t* r = Readable(v.kind, v.flag + 1)) SheetBinder::PutCheck(v.relative, r[v.flag] != 0);
}

void ShowRelativeValue(const RelativeValue& v) {
  const uint8_t* r = Readable(v.kind, std::max(v.value + 2, v.flag + 1));
  if (!r) return;
  const bool on = r[v.flag] != 0;
  const long value = GetField(r, v.value, Width::U16);
  // Taken from the record like the text below, so the length fits the form shown. A stored 5
  // appears as "05" when relative and as "5" when not.
  v.edit->SetMaxLength(on ? 4 : 5);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02lX", value);
  SheetBinder::PutText(v.edit, on ? std::string(buf) : std::to_string(value));
}

// The text lies in the record as GBK in a field of fixed size, padded with zeros. A text that
// fills all `bytes` has no closing NUL, so reading is bounded by `readBytes`, which may differ
// from the size written. The length asked for covers the larger of the two.
TEdit* PaddedTextEdit(SheetBinder& b, const std::string& edit, const std::string& label, int offset, int bytes,
                      int readBytes) {
  const int kind = b.Kind();
  b.Label(edit + "Label", label);
  TEdit* e = Edit(b, edit, kFieldLeft, 150, "", false);
  // This limits characters, not bytes. A Chinese character takes two bytes in GBK, so the byte
  // limit is applied again after the conversion.
  e->SetMaxLength(bytes);
  b.Skip(kRow);
  const int need = offset + std::max(bytes, readBytes);
  e->OnChange = [e, offset, bytes, need, kind](TObject*) {
    uint8_t* r = Writable(kind, need);
    if (!r) return;
    // The whole field is zeroed first; otherwise a shorter text would leave the tail of the longer
    // one behind it.
    std::memset(r + offset, 0, static_cast<size_t>(bytes));
    const std::string local = plat::CutGbk(plat::Utf8ToGbk(e->Text()), static_cast<size_t>(bytes));
    std::memcpy(r + offset, local.data(), local.size());
  };
  b.AddShowStep([e, offset, readBytes, need, kind] {
    const uint8_t* r = Readable(kind, need);
    if (!r) return;
    const char* p = reinterpret_cast<const char*>(r + offset);
    SheetBinder::PutText(e, plat::GbkToUtf8(std::string(p, strnlen(p, static_cast<size_t>(readBytes)))));
  });
  return e;
}

dsheet::NumberSpec CanvasNumber(int offset, bool x, dsheet::Empty empty, int maxChars) {
  dsheet::NumberSpec n;
  n.offset = offset;
  n.width = Width::I16;
  n.empty = empty;
  n.maxChars = maxChars;
  // The limit is asked for when it is needed and not fixed at build time, so it follows the
  // picture of the page being edited.
  n.dynamicHigh = [x]() -> long { return x ? EditorHost()->PagePicture()->Width() : EditorHost()->PagePicture()->Height(); };
  return n;
}

// True means the user accepted, and only then do the results in AreaDraw belong to this call; read
// them before the next pick. Mode 0 is used here for a rectangle with two corners; callers that
// pass 1 or 2 take just the first point.
bool RunAreaPicker(int page, int mode) {
  if (!AreaDraw) return false;
  SetAreaDrawPicture(AreaDraw, EditorHost()->GetPagePicturePath(page));
  AreaDraw->Mode = mode;
  AreaDraw->Accepted = 0;
  AreaDraw->ShowModal();
  return AreaDraw->Accepted != 0;
}

void PickKeyboardArea(TEdit* page, TEdit* const area[4], bool cancelEmpties) {
  if (!ImageSelect || !EditorHost()->SelectedControl) return;
  ImageSelect->Selected = 0;
  ImageSelect->ShowModal();
  if (!ImageSelect->Selected) {
    // Emptying the text starts the page edit's own handler, which decides what an empty page
    // stores.
    if (cancelEmpties) page->SetText("");
    return;
  }
  const int picked = ImageSelect->PageIndex;
  EditorHost()->SelectedControl->KeyboardPageName = PageNameOf(picked);
  page->SetText(std::to_string(EditorHost()->PageNumberOfRow(picked)));
  // Cancelling the area keeps the page chosen a moment ago; just the four corners stay as they
  // were.
  if (!RunAreaPicker(picked, 0)) return;
  area[0]->SetText(std::to_string(AreaDraw->ResultX1));
  area[1]->SetText(std::to_string(AreaDraw->ResultY1));
  area[2]->SetText(std::to_string(AreaDraw->ResultX2));
  area[3]->SetText(std::to_string(AreaDraw->ResultY2));
}

// All seven texts are parsed before anything is handed on, so the overlay never gets a partly read
// set. The first bad one is reported and ends the call. `area` must hold six edits: the corners
// x1, y1, x2, y2, then the display position.
bool SetKeyboardOverlay(TEdit* page, TEdit* const area[6]) {
  int v[7];
  TEdit* const edits[7] = {page, area[0], area[1], area[2], area[3], area[4], area[5]};
  for (int i = 0; i < 7; ++i)
    if (!ParseDecimalText(edits[i]->Text(), &v[i])) {
      ConversionError(edits[i]->Text());
      return false;
    }
  if (AreaDraw) SetAreaDrawKeyboard(AreaDraw, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  return true;
}

// The key value group: the hex edit and its "指定" button (the key code picker).
TEdit* KeyValueGroup(SheetBinder& b, const std::string& edit, const std::string& button) {
  // The edit has to exist before the button, which is given it as its target.
  TEdit* e = HexField(b, edit, "键值(0x)", kKeyValue, "00");
  KeyPickButton(b, e, button);
  return e;
}

}  // namespace tsheet

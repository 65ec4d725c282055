/*
 * Builds the property sheets for four kinds of touch record and ties their widgets to byte offsets
 * in the selected control's record. BuildTouchSheets makes the widgets through a SheetBinder per
 * sheet, and their handlers write edits into the record as they happen. In the other direction a
 * show function runs the binder's show steps, which read the record back into the widgets. Both
 * directions share g_showing: while it is above zero Writable returns null, so handlers set off by
 * a show still adjust other widgets but store nothing. The group builders return small structs of
 * widget pointers that handlers and show steps copy, so a group has to be complete before its
 * handlers are attached.
 */
#include "editor/panels/touch/TouchSheets.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "editor/help/Document.h"
#include "editor/help/ImageSelect.h"
#include "editor/mainwindow/AreaDraw.h"
#include "editor/mainwindow/EditorPaths.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/SheetHelpers.h"
#include "editor/panels/display/SheetBinding.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/resources/ImageLib.h"
#include "editor/resources/KeyPadSetting.h"
#include "editor/resources/LoadLibra.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/core/GenericList.h"

namespace tsheet {
namespace {

using dsheet::DropChar;
using dsheet::RefuseNonDigits;

using dsheet::GetField;
using dsheet::SetField;
using dsheet::SheetBinder;
using dsheet::Width;

// These are byte positions in a stored record, so moving one makes existing data read differently.
// The shared head ends at 178; from there the bytes depend on the record kind. Offset 178 is the
// key value on the key sheets, the adjust direction on the increment sheet and the integer digit
// count on the data input sheet.
constexpr int kName = 10, kNameField = 120;  // bytes 10..129: name and its NUL
// Bytes 132 to 161, between the voice id and the effect library flag, belong to the Modbus and
// BACnet groups, whose offsets are defined with those groups.
constexpr int kVoiceFlag = 130, kVoiceId = 131;
constexpr int kEffectLib = 162, kEffectLibRow = 164, kSwitch = 166, kEffect = 168;
constexpr int kUpload = 172, kVarAddr = 174, kWriteMode = 176, kKeyValue = 178;
constexpr int kFieldLeft = 130, kRow = 28;

// Show functions run with record writes off: handlers set off by filling widgets update
// widgets only.
int g_showing = 0;

// Gives the record for storing, or null while a show is running, so each caller has to test the
// result. `need` is one past the last byte touched: a 16-bit field at 176 asks for 178.
uint8_t* Writable(int need) {
  return g_showing ? nullptr : dsheet::SelectedRecord(static_cast<size_t>(need));
}
// Unlike Writable this ignores g_showing. Handlers call it first to give up when there is no
// usable record, then go on to update widgets even during a show, when Writable refuses the store.
const uint8_t* Readable(int need) { return dsheet::SelectedRecord(static_cast<size_t>(need)); }

// Owns the binders. g_base, g_retu, g_inc and g_input are plain pointers into this list; holding
// the binders by unique_ptr keeps those addresses valid when the vector grows.
std::vector<std::unique_ptr<SheetBinder>>& Binders() {
  static std::vector<std::unique_ptr<SheetBinder>> binders;
  return binders;
}

// Text that does not parse gives `fallback`. The index and voice edits pass -1, so unreadable text
// falls into the same branch as a negative number.
int EditNumber(const TEdit* e, int fallback) {
  int v = 0;
  return ParseDecimalText(e->Text(), &v) ? v : fallback;
}



// `n` is a minimum width, not a cut: 0x1A with n = 4 gives "001A", while 0x123 with n = 2 still
// gives "123". The mask keeps negative values to four digits, so -1 gives "FFFF".
std::string HexDigits(long v, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*lX", n, v & 0xFFFF);
  return buf;
}

// Places the widget at the binder's next top without moving that position on. Calls in a row
// therefore share one line of the sheet until the caller ends the line with Skip.
template <class T>
T* Widget(SheetBinder& b, const std::string& name, int left, int width, int height = 22) {
  auto* w = new T(b.Container(), name);
  w->SetBounds(left, b.NextTop(), width, height);
  return w;
}

TCheckBox* Check(SheetBinder& b, const std::string& name, const std::string& caption, int left = 8,
                 int width = 150) {
  auto* c = Widget<TCheckBox>(b, name, left, width, 20);
  c->SetCaption(caption);
  return c;
}

// OnChange is left to the caller, so the design text put in here reaches no record.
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
  // Clearing first means that a negative number, an unknown page or a missing picture file leaves
  // an empty preview instead of the previous page's picture.
  preview->Picture()->Clear();
  // The sign has to be tested before the cast: -1, which the index edits use for "no page", would
  // otherwise become a huge unsigned index.
  if (n < 0 || !MainForm->IsPageIndexValid(static_cast<unsigned>(n))) return;
  const std::string path = MainForm->GetPagePicturePath(n);
  if (plat::FileExists(path)) preview->Picture()->LoadFromFile(path);
}

// `index` is a row of PageVector, not the page number that the index edits hold. PickPage converts
// between the two with PageNumberOfRow.
std::string PageNameOf(int index) {
  if (index < 0 || static_cast<size_t>(index) >= MainForm->PageVector.size()) return {};
  return MainForm->PageVector[static_cast<size_t>(index)]->PictureFileName;
}

// The name edit of a touch record: 119 bytes of UTF-8 and the NUL; an emptied edit takes the
// type's default name.
using Step = std::function<void()>;

TEdit* NameEdit(SheetBinder& b, const std::string& name, const std::string& design,
                const std::string& chinese, const std::string& english, Step* show) {
  b.Label(name + "Label", "名称定义");
  auto* e = Widget<TEdit>(b, name, kFieldLeft, 150);
  e->SetMaxLength(100);
  e->SetText(design);
  b.Skip(kRow);
  e->OnChange = [e, chinese, english](TObject*) {
    const std::string text = e->Text();
    // This branch stores nothing itself. Putting the default text back raises the change event
    // again, and that second pass, with text that is not empty, writes the name. With language
    // flag 1 the English default replaces the Chinese one.
    if (text.empty()) {
      if (!Readable(kName + kNameField)) return;
      e->SetText(chinese);
      if (MainForm->LanguageFlag() == 1) e->SetText(english);
      return;
    }
    uint8_t* r = Writable(kName + kNameField);
    if (!r) return;
    // At most 119 bytes are kept so that the copied NUL still lands inside the field, at byte 129
    // at the latest; byte 130 is the voice flag. Forty three-byte characters make 120 bytes and so
    // have to be cut. Bytes after the NUL keep their old content, so readers must stop at the NUL.
    const std::string cut = plat::CutUtf8(text, kNameField - 1);
    std::memcpy(r + kName, cut.c_str(), cut.size() + 1);
  };
  *show = [e] {
    const uint8_t* r = Readable(kName + kNameField);
    if (!r) return;
    const char* p = reinterpret_cast<const char*>(r + kName);
    // strnlen bounds the read to the 120-byte field even when it holds no NUL. Bytes that are not
    // valid UTF-8 are shown as empty text, and as shows do not store, the record keeps them.
    std::string text(p, strnlen(p, kNameField));
    if (!plat::IsUtf8(text)) text.clear();
    SheetBinder::PutText(e, text);
  };
  return e;
}

// A check box storing 1 or 0 into a 16-bit field.
TCheckBox* FlagCheck16(SheetBinder& b, const std::string& name, const std::string& caption, int offset,
                       bool design, Step* show) {
  auto* c = Check(b, name, caption);
  // The design state only holds until the first show replaces it with the record's value. It is
  // set before OnClick is attached, so it is not stored.
  c->SetChecked(design);
  b.Skip(kRow);
  c->OnClick = [c, offset](TObject*) {
    if (uint8_t* r = Writable(offset + 2)) SetField(r, offset, Width::U16, c->Checked() ? 1 : 0);
  };
  *show = [c, offset] {
    // Any nonzero value ticks the box, whereas a click writes exactly 1 or 0. A field holding 5
    // shows as ticked and becomes 1 only once the user clicks it off and on again.
    if (const uint8_t* r = Readable(offset + 2)) SheetBinder::PutCheck(c, GetField(r, offset, Width::U16) != 0);
  };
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

struct Effect {
  TImage* preview;
  TEdit* index;
  TButton* pick;
  TCheckBox *none, *lib;
  TComboBox* libCombo;
};
struct Switch {
  TImage* preview;
  TEdit* index;
  TButton* pick;
  TCheckBox* none;
};

// The picture picker on the library of the sheet's combo; the icon goes into the index edit and
// becomes the control's canvas picture.
void PickLibraryIcon(const Effect& fx) {
  if (!LoadLibra) return;
  const int row = fx.libCombo->ItemIndex();
  // Carries the sheet's library choice over to the dialog's list. If the combo has no valid row
  // the list keeps its own selection, and that selection, read back below, decides which library
  // is opened.
  if (row >= 0 && row < LoadLibra->ListBox1->Items()->Count()) LoadLibra->ListBox1->SetItemIndex(row);
  if (!MainForm->ImageLibraryList) return;
  const int selected = LoadLibra->ListBox1->ItemIndex();
  auto* lib = static_cast<CMyImageLib*>(ListGet(MainForm->ImageLibraryList, selected));
  if (!lib) return;
  const std::string path = plat::Utf16ToUtf8(lib->FullPath);
  LoadLibra->LoadImageLibrary(path);
  std::vector<TButton*> locked;
  // The buttons are found by their captions, so these strings have to match the dialog's. With
  // them and the list disabled the user cannot switch or reorder libraries, which keeps `selected`
  // pointing at the library whose path was loaded until the dialog closes.
  for (const char* caption : {"加载", "删除", "上移", "下移"})
    for (int i = 0; i < LoadLibra->ControlCount(); ++i)
      if (auto* button = dynamic_cast<TButton*>(LoadLibra->Controls(i)); button && button->Caption() == caption)
        locked.push_back(button);
  LoadLibra->ListBox1->SetEnabled(false);
  for (TButton* button : locked) button->SetEnabled(false);
  // Reset before the dialog opens, otherwise a cancelled dialog would look like a pick left over
  // from an earlier use.
  LoadLibra->Picked = 0;
  LoadLibra->ShowModal();
  LoadLibra->ListBox1->SetEnabled(true);
  for (TButton* button : locked) button->SetEnabled(true);
  if (!LoadLibra->Picked) return;
  const int icon = LoadLibra->PickedIcon;
  // This has to come before the record is read below. The index edit's change handler, running
  // with the library box ticked, stores the icon number and sets the library flag to 1, and that
  // flag is then copied into PreviewFromLib.
  fx.index->SetText(std::to_string(icon));
  TMyImage* c = MainForm->SelectedControl;
  const uint8_t* r = Readable(kEffectLib + 2);
  if (!c || !r) return;
  MainForm->UpdateControlPreview(1, selected, icon);
  c->PreviewLibFile = path;
  c->PreviewFromLib = static_cast<int>(GetField(r, kEffectLib, Width::I16));
  c->PreviewIcon = icon;
}

// The page picker: the picked page's name into the control, its number into the index edit.
bool PickPage(TEdit* index, std::string TMyImage::*pageName) {
  if (!ImageSelect) return false;
  // Selected is cleared before the dialog and tested after it, so closing it without a choice
  // returns false and leaves both the control and the edit untouched.
  ImageSelect->Selected = 0;
  ImageSelect->ShowModal();
  if (!ImageSelect->Selected || !MainForm->SelectedControl) return false;
  MainForm->SelectedControl->*pageName = PageNameOf(ImageSelect->PageIndex);
  // The dialog reports a row; the edit takes the page number of that row. Setting the text also
  // raises the edit's change event, which is what stores the number, so nothing is written to the
  // record here.
  index->SetText(std::to_string(MainForm->PageNumberOfRow(ImageSelect->PageIndex)));
  return true;
}

// `basic`: the basic touch key's variant (negative indexes put "-1" back, unchecking the
// library box stores -1 itself, unchecking "no effect" also enables the switch's pick button).
Effect EffectGroup(SheetBinder& b, const std::vector<std::string>& n, bool basic, TButton** switchPick) {
  auto* box = Widget<TGroupBox>(b, n[0], 8, 280, 150);
  box->SetCaption("按钮效果");
  TWinControl* outer = b.Container();
  // Taken before Into switches the binder to the inside of the box, where tops count from the box
  // itself. It is the box height of 150 plus a gap of 8: a group starting at 64 lets the outer
  // sheet go on at 222.
  const int after = b.NextTop() + 158;
  b.Into(box, 18);
  Effect fx;
  fx.preview = Widget<TImage>(b, n[1], 8, 60, 60);
  fx.preview->SetStretch(true);
  fx.index = Edit(b, n[2], 76, 60, basic ? "-1" : "0", true);
  fx.index->SetReadOnly(true);
  fx.pick = Button(b, n[3], "指定", 144);
  b.Skip(kRow);
  fx.none = Check(b, n[4], "无按钮效果", 76, 100);
  b.Skip(kRow);
  fx.lib = Check(b, n[5], "使用图库", 76, 80);
  fx.libCombo = Widget<TComboBox>(b, n[6], 160, 110);
  fx.libCombo->SetStyle(csDropDownList);
  fx.libCombo->SetEnabled(false);
  dsheet::RegisterLibraryCombo(fx.libCombo);
  b.Into(outer, after);

  // The number means two things. With the library box ticked it is an icon: "7" stores 7 as the
  // effect and 1 as the library flag. With the box clear it is a page number, whose picture is
  // previewed. `fx` is copied into the handler, so its pointers must be set before this line.
  fx.index->OnChange = [fx, basic](TObject*) {
    if (!Readable(kEffect + 2)) return;
    const int v = EditNumber(fx.index, -1);
    if (fx.lib->Checked()) {
      // A negative icon number clears the library flag but leaves the stored effect as it is. The
      // handlers of the two check boxes write -1 themselves where the effect has to go as well.
      if (v < 0) {
        if (uint8_t* r = Writable(kEffect + 2)) SetField(r, kEffectLib, Width::I16, 0);
        if (fx.index->Text() != "-1") fx.index->SetText("-1");
      } else if (uint8_t* r = Writable(kEffect + 2)) {
        SetField(r, kEffect, Width::I16, v);
        SetField(r, kEffectLib, Width::I16, 1);
      }
      fx.preview->Picture()->Clear();
      return;
    }
    // On the basic sheet negative numbers stop here unstored, and the check box handlers store -1
    // instead. On the other sheets an emptied edit gets "-1", and the change this raises passes
    // the test and stores -1 below. Comparing with "-1" first ends the recursion.
    if (fx.index->Text().empty() || (basic && v < 0)) {
      if (fx.index->Text() != "-1") fx.index->SetText("-1");
      return;
    }
    if (uint8_t* r = Writable(kEffect + 2)) SetField(r, kEffect, Width::I16, v);
    PreviewPage(fx.preview, v);
  };
  fx.none->OnClick = [fx, basic, switchPick](TObject*) {
    if (!Readable(kEffect + 2)) return;
    if (fx.none->Checked()) {
      fx.index->SetText("-1");
      fx.index->SetEnabled(false);
      fx.pick->SetEnabled(false);
      if (uint8_t* r = Writable(kEffect + 2)) {
        // Written explicitly because the index handler, set off by the "-1" above, stores no
        // effect when the library box is ticked or on the basic sheet.
        SetField(r, kEffect, Width::I16, -1);
        SetField(r, kEffectLib, Width::I16, 0);
        MainForm->SelectedControl->PreviewFromLib = 0;
        MainForm->SelectedControl->PreviewIcon = -1;
      }
    } else {
      fx.index->SetEnabled(true);
      fx.pick->SetEnabled(true);
      // switchPick points at a pointer because the switch group is built after this one; the
      // button is looked up at click time. The sheets that pass a null switchPick also pass basic
      // = false, so the test order keeps it from being dereferenced.
      if (basic && *switchPick) (*switchPick)->SetEnabled(true);
    }
  };
  fx.lib->OnClick = [fx, basic](TObject*) {
    if (!Readable(kEffect + 2)) return;
    // Ticking stores nothing: the library flag is written once an icon number reaches the index
    // edit. Unticking clears the flag right away and resets the number and the preview.
    if (fx.lib->Checked()) {
      fx.libCombo->SetEnabled(true);
      return;
    }
    fx.libCombo->SetEnabled(false);
    if (uint8_t* r = Writable(kEffect + 2)) {
      SetField(r, kEffectLib, Width::I16, 0);
      // Needed on the basic sheet alone. Elsewhere the "-1" put into the index edit below is
      // stored by its change handler, since the library box is clear by then.
      if (basic) SetField(r, kEffect, Width::I16, -1);
      MainForm->SelectedControl->PreviewFromLib = 0;
    }
    fx.index->SetText("-1");
    fx.preview->Picture()->Clear();
  };
  fx.libCombo->OnChange = [fx](TObject*) {
    if (uint8_t* r = Writable(kEffectLibRow + 2)) SetField(r, kEffectLibRow, Width::I16, fx.libCombo->ItemIndex());
  };
  fx.pick->OnClick = [fx](TObject*) {
    // The same button opens the icon picker or the page picker depending on the library box,
    // matching the two meanings of the number in the index edit.
    if (fx.lib->Checked()) PickLibraryIcon(fx);
    else PickPage(fx.index, &TMyImage::EffectPageName);
  };
  return fx;
}

Switch SwitchGroup(SheetBinder& b, const std::vector<std::string>& n, bool basic) {
  auto* box = Widget<TGroupBox>(b, n[0], 8, 280, 96);
  box->SetCaption("页面切换");
  TWinControl* outer = b.Container();
  // Box height 96 plus a gap of 8, taken while tops still count on the outer sheet, as in
  // EffectGroup.
  const int after = b.NextTop() + 104;
  b.Into(box, 18);
  Switch sw;
  sw.preview = Widget<TImage>(b, n[1], 8, 60, 60);
  sw.preview->SetStretch(true);
  sw.index = Edit(b, n[2], 76, 60, basic ? "-1" : "0", true);
  sw.index->SetReadOnly(true);
  sw.pick = Button(b, n[3], "指定", 144);
  b.Skip(kRow);
  sw.none = Check(b, n[4], "不进行页面切换", 76, 130);
  b.Into(outer, after);

  sw.index->OnChange = [sw, basic](TObject*) {
    if (!Readable(kSwitch + 2)) return;
    const int v = EditNumber(sw.index, -1);
    // An emptied edit stores -1 here and then shows "-1". On the sheets that are not basic the
    // text "-1" itself goes on to the store below, where PreviewPage also clears the picture.
    if (sw.index->Text().empty() || (basic && v < 0)) {
      if (uint8_t* r = Writable(kSwitch + 2)) SetField(r, kSwitch, Width::I16, -1);
      if (sw.index->Text() != "-1") sw.index->SetText("-1");
      return;
    }
    if (uint8_t* r = Writable(kSwitch + 2)) SetField(r, kSwitch, Width::I16, v);
    PreviewPage(sw.preview, v);
  };
  sw.none->OnClick = [sw, basic](TObject*) {
    if (!Readable(kSwitch + 2)) return;
    const bool on = sw.none->Checked();
    if (on) {
      sw.index->SetText("-1");
      // The basic variant's index handler returns for negative numbers before it reaches
      // PreviewPage, so the old picture has to be cleared here.
      if (basic) {
        sw.preview->Picture()->Clear();
        if (uint8_t* r = Writable(kSwitch + 2)) SetField(r, kSwitch, Width::I16, -1);
      }
    }
    sw.index->SetEnabled(!on);
    sw.pick->SetEnabled(!on);
  };
  sw.pick->OnClick = [sw, basic](TObject*) {
    PickPage(sw.index, &TMyImage::TargetPageName);
    if (basic && ImageSelect) ImageSelect->Selected = 0;
  };
  return sw;
}

void ShowEffectLib(const Effect& fx) {
  if (const uint8_t* r = Readable(kEffect + 2)) SheetBinder::PutCheck(fx.lib, GetField(r, kEffectLib, Width::I16) != 0);
}
void ShowEffectIndex(const Effect& fx) {
  if (const uint8_t* r = Readable(kEffect + 2)) SheetBinder::PutText(fx.index, std::to_string(GetField(r, kEffect, Width::I16)));
}
void ShowSwitchIndex(const Switch& sw) {
  if (const uint8_t* r = Readable(kSwitch + 2)) SheetBinder::PutText(sw.index, std::to_string(GetField(r, kSwitch, Width::I16)));
}
// Stored rows outside the combo's present list, negative ones included, select nothing. The record
// keeps its value, so the row shows again if the list grows to include it.
void ShowLibRow(const Effect& fx) {
  const uint8_t* r = Readable(kEffectLibRow + 2);
  if (!r) return;
  const long row = GetField(r, kEffectLibRow, Width::I16);
  fx.libCombo->SetItemIndex(row >= 0 && row < fx.libCombo->Items()->Count() ? static_cast<int>(row) : -1);
}
// The two tests differ: a negative target page of whatever size ticks the switch box, while the
// effect box needs exactly -1. With -2 in both fields only the switch box is ticked. A null
// pointer skips its group, which lets a sheet fill the boxes at different points of its show.
void ShowNoneBoxes(const Effect* fx, const Switch* sw) {
  const uint8_t* r = Readable(kEffect + 2);
  if (!r) return;
  if (sw) SheetBinder::PutCheck(sw->none, GetField(r, kSwitch, Width::I16) < 0);
  if (fx) SheetBinder::PutCheck(fx->none, GetField(r, kEffect, Width::I16) == -1);
}
// Call this after ShowEffectLib: the effect number is treated as a page only when the library box
// is clear, and that is read from the widget, not from the record.
void ShowPreviews(const Effect& fx, const Switch& sw) {
  const uint8_t* r = Readable(kEffect + 2);
  if (!r) return;
  fx.preview->Picture()->Clear();
  sw.preview->Picture()->Clear();
  const long effect = GetField(r, kEffect, Width::I16);
  if (effect >= 0 && !fx.lib->Checked()) PreviewPage(fx.preview, static_cast<int>(effect));
  PreviewPage(sw.preview, static_cast<int>(GetField(r, kSwitch, Width::I16)));
}

// ---- Voice id, write mode, function row, key control

struct Voice {
  TCheckBox* check;
  TEdit* id;
};

// zeroOnClick: 0 never, 1 on every click, 2 when unticked.
Voice VoiceGroup(SheetBinder& b, const std::string& check, const std::string& edit, int zeroOnClick) {
  Voice v;
  v.check = Check(b, check, "语音设置ID", 8, 100);
  v.id = Edit(b, edit, kFieldLeft, 60, "0", true);
  v.id->SetEnabled(false);
  b.Skip(kRow);
  v.check->OnClick = [v, zeroOnClick](TObject*) {
    if (!Readable(kVoiceId + 1)) return;
    if (uint8_t* r = Writable(kVoiceId + 1)) r[kVoiceFlag] = v.check->Checked() ? 1 : 0;
    v.id->SetEnabled(v.check->Checked());
    // The "0" goes through the edit's change handler, which stores it. In mode 0, and when ticking
    // in mode 2, the id is left alone, so an id of 12 survives.
    if (zeroOnClick == 1 || (zeroOnClick == 2 && !v.check->Checked())) v.id->SetText("0");
  };
  v.id->OnChange = [v](TObject*) {
    if (!Readable(kVoiceId + 1)) return;
    // An emptied edit stores 0 but is left empty, so the user can go on typing. Text that does not
    // parse, in contrast, leaves the stored id unchanged.
    if (v.id->Text().empty()) {
      if (uint8_t* r = Writable(kVoiceId + 1)) r[kVoiceId] = 0;
      return;
    }
    int n = EditNumber(v.id, -1);
    if (n < 0) return;
    // Keeps the id within one byte. Typing "300" replaces the text with "255"; the change event
    // this raises arrives with n = 255 and matching text, falls through and stores 255. The text
    // comparison is what stops the second pass from replacing it again.
    if (n > 254) {
      if (v.id->Text() != "255") {
        v.id->SetText("255");
        return;
      }
      n = 255;
    }
    if (uint8_t* r = Writable(kVoiceId + 1)) r[kVoiceId] = static_cast<uint8_t>(n);
  };
  return v;
}

void ShowVoice(const Voice& v) {
  const uint8_t* r = Readable(kVoiceId + 1);
  if (!r) return;
  // Only a flag of exactly 1 counts as on. Otherwise the edit is disabled and shows "0", although
  // the record may still hold another id.
  const bool on = r[kVoiceFlag] == 1;
  SheetBinder::PutCheck(v.check, on);
  v.id->SetEnabled(on);
  SheetBinder::PutText(v.id, on ? std::to_string(r[kVoiceId]) : "0");
}

// One 16-bit field serves all four buttons: 0, 1 and 2 are the first three, and the fourth stores
// the hex value of the bit edit, such as 0x1A. ShowWriteMode takes every value above 2 as bit
// control.
struct WriteMode {
  TRadioButton* radio[4];
  TEdit* bit;
  TLabel* bitLabel;
};

// `free`: the bit edit takes any text, an emptied edit stays empty and stores 0, and choosing
// "位控制" reads the edit at once.
WriteMode WriteModeGroup(SheetBinder& b, const std::vector<std::string>& n, bool free = false) {
  static const char* captions[] = {"按字节写变量", "写入高字节", "写入低字节", "位控制"};
  WriteMode w;
  for (int i = 0; i < 4; ++i) {
    // Two buttons per line, at left 8 and 138; the line is ended after the odd ones. The position
    // in `radio` is also the stored mode, so the captions and the names passed in must keep this
    // order.
    w.radio[i] = Widget<TRadioButton>(b, n[static_cast<size_t>(i)], 8 + (i % 2) * 130, 120, 20);
    w.radio[i]->SetCaption(captions[i]);
    if (i % 2) b.Skip(24);
  }
  w.radio[0]->SetChecked(true);
  w.bitLabel = b.Label(n[4] + "Label", "写入位(0x)");
  w.bit = Widget<TEdit>(b, n[4], kFieldLeft, 40);
  if (!free) w.bit->SetMaxLength(2);
  w.bit->SetText(free ? "0" : "10");
  w.bit->Hide();
  w.bitLabel->Hide();
  b.Skip(kRow);
  for (int i = 0; i < 3; ++i)
    w.radio[i]->OnClick = [w, i](TObject*) {
      // Acts only for the button that is now on, so a click event on a button being switched off
      // cannot overwrite the new mode.
      if (!w.radio[i]->Checked()) return;
      if (uint8_t* r = Writable(kWriteMode + 2)) SetField(r, kWriteMode, Width::U16, i);
      w.bit->Hide();
      w.bitLabel->Hide();
    };
  w.radio[3]->OnClick = [w, free](TObject*) {
    if (!w.radio[3]->Checked()) return;
    w.bit->Show();
    w.bitLabel->Show();
    // The text has not changed when the button is chosen, so no change event comes by itself and
    // the handler is called directly to store the value. In the other variant the field keeps its
    // previous mode until the bit edit changes.
    if (free && !w.bit->Text().empty() && w.bit->OnChange) w.bit->OnChange(w.bit);
  };
  if (free) {
    w.bit->OnChange = [w](TObject*) {
      if (!Readable(kWriteMode + 2)) return;
      const std::string text = w.bit->Text();
      unsigned v = 0;
      if (text.empty()) {
        v = 0;
      } else if (!ParseHexText(text, &v)) {
        MessageBox("'0x" + text + "' is not a valid integer value.", "Error", mbOK);
        // Unreadable text is reported and the field keeps its last good value; the text stays in
        // the edit for the user to correct.
        return;
      } else if (v >= 0x20) {
        // Values from 0x20 up are held to 0x1F: "25" becomes "1F". The replaced text runs this
        // handler again, and both passes store the same 0x1F.
        v = 0x1F;
        if (text != "1F") w.bit->SetText("1F");
      }
      if (uint8_t* r = Writable(kWriteMode + 2)) SetField(r, kWriteMode, Width::U16, v);
    };
    return w;
  }
  w.bit->OnChange = [w](TObject*) {
    if (!Readable(kWriteMode + 2)) return;
    const std::string text = w.bit->Text();
    // When a character had to be removed, the shortened text raises its own change event and is
    // handled there, so this pass stops.
    if (DropChar(w.bit, FirstNonHexChar(text))) return;
    if (text.empty()) {
      // The order decides the stored value. Putting "10" back runs this handler again and stores
      // 0x10; the write after it then leaves 0 in the field while the edit shows "10". Swapped,
      // the field would end with 0x10.
      w.bit->SetText("10");
      if (uint8_t* r = Writable(kWriteMode + 2)) SetField(r, kWriteMode, Width::U16, 0);
      return;
    }
    unsigned v = 0;
    if (!ParseHexText(text, &v)) return;
    // Too large a value is replaced, not stored: "20" becomes "1f", and the change this raises
    // stores 0x1F.
    if (v > 0x1F) {
      w.bit->SetText("1f");
      return;
    }
    if (uint8_t* r = Writable(kWriteMode + 2)) SetField(r, kWriteMode, Width::U16, v);
  };
  return w;
}

void ShowWriteMode(const WriteMode& w) {
  const uint8_t* r = Readable(kWriteMode + 2);
  if (!r) return;
  const long mode = GetField(r, kWriteMode, Width::U16);
  // Also guards the array index: modes 0 to 2 pick their radio button directly. Another value,
  // such as 0x1A, selects the fourth button and appears as "1A" in the bit edit.
  if (mode >= 0 && mode <= 2) {
    w.radio[mode]->SetChecked(true);
    w.bit->Hide();
    w.bitLabel->Hide();
    return;
  }
  w.radio[3]->SetChecked(true);
  w.bit->Show();
  w.bitLabel->Show();
  SheetBinder::PutText(w.bit, HexDigits(mode, 2));
}

// Shared by the 16-bit and the 32-bit binding. The width of the stored field lives in the
// handlers, not here.
struct Function16 {
  TComboBox* combo;
  TCheckBox* use;
};

// The 16-bit function row: the row itself, 0 none.
Function16 FunctionGroup(SheetBinder& b, const std::string& group, const std::string& caption,
                         const std::string& combo, const std::string& use, int offset, bool hidden,
                         Step* show) {
  auto* box = Widget<TGroupBox>(b, group, 8, 280, 52);
  box->SetCaption(caption);
  if (hidden) box->Hide();
  TWinControl* outer = b.Container();
  // A hidden group takes up no height, so the next widget moves into its place. Its widgets still
  // exist and its show step still fills them.
  const int after = b.NextTop() + (hidden ? 0 : 60);
  b.Into(box, 20);
  b.Label(combo + "Label", "函数名称：");
  Function16 f;
  f.combo = Widget<TComboBox>(b, combo, 80, 120);
  f.combo->SetStyle(csDropDownList);
  f.combo->SetEnabled(false);
  f.use = Check(b, use, "使用", 210, 60);
  b.Into(outer, after);
  f.combo->OnChange = [f, offset](TObject*) {
    if (uint8_t* r = Writable(offset + 2))
      SetField(r, offset, Width::U16, f.use->Checked() ? std::max(0, f.combo->ItemIndex()) : 0);
  };
  // Ticking only enables the combo: in this form 0 means no function, so there is nothing to store
  // until a row is chosen. Unticking stores 0 and clears the choice.
  f.use->OnClick = [f, offset](TObject*) {
    if (!Readable(offset + 2)) return;
    f.combo->SetEnabled(f.use->Checked());
    if (f.use->Checked()) return;
    if (uint8_t* r = Writable(offset + 2)) SetField(r, offset, Width::U16, 0);
    f.combo->SetItemIndex(-1);
  };
  *show = [f, offset] {
    const uint8_t* r = Readable(offset + 2);
    if (!r) return;
    // Row 0 cannot be told from "none" in this form, so it shows as unticked. A nonzero row past
    // the end of the list keeps the box ticked but selects no item.
    const long row = GetField(r, offset, Width::U16);
    SheetBinder::PutCheck(f.use, row != 0);
    f.combo->SetItemIndex(row != 0 && row < f.combo->Items()->Count() ? static_cast<int>(row) : -1);
  };
  return f;
}

// The 32-bit function word: bit 24 the use flag, the low 16 bits the row.
Function16 FunctionGroup32(SheetBinder& b, const std::string& group, const std::string& combo,
                           const std::string& use, int offset, Step* show) {
  auto* box = Widget<TGroupBox>(b, group, 8, 280, 52);
  box->SetCaption("二次开发功能函数");
  TWinControl* outer = b.Container();
  const int after = b.NextTop() + 60;
  b.Into(box, 20);
  b.Label(combo + "Label", "函数名称：");
  Function16 f;
  f.combo = Widget<TComboBox>(b, combo, 80, 120);
  f.combo->SetStyle(csDropDownList);
  f.combo->SetEnabled(false);
  f.use = Check(b, use, "使用", 210, 60);
  b.Into(outer, after);
  f.combo->OnChange = [f, offset](TObject*) {
    // Row 5 is stored as 0x01000005. With the flag apart from the row, row 0 can be bound here
    // too, as 0x01000000; a combo without a choice is also stored as row 0.
    if (uint8_t* r = Writable(offset + 4))
      SetField(r, offset, Width::I32, f.use->Checked() ? (std::max(0, f.combo->ItemIndex()) | 0x01000000) : 0);
  };
  f.use->OnClick = [f, offset](TObject*) {
    if (!Readable(offset + 4)) return;
    f.combo->SetEnabled(f.use->Checked());
    uint8_t* r = Writable(offset + 4);
    if (f.use->Checked()) {
      // Unlike the 16-bit form, ticking stores at once: the flag is added and the row already in
      // the low bits is kept. Unticking clears the whole word.
      if (r) SetField(r, offset, Width::I32, GetField(r, offset, Width::I32) | 0x01000000);
      return;
    }
    if (r) SetField(r, offset, Width::I32, 0);
    f.combo->SetItemIndex(-1);
  };
  *show = [f, offset] {
    const uint8_t* r = Readable(offset + 4);
    if (!r) return;
    // Made unsigned so that the shift brings in zeros. The box is ticked only when the top byte is
    // exactly 1, and without it the combo shows no row whatever the low bits hold.
    const auto word = static_cast<uint32_t>(GetField(r, offset, Width::I32));
    const bool on = (word >> 24) == 1;
    SheetBinder::PutCheck(f.use, on);
    const int row = static_cast<int>(word & 0xFFFF);
    f.combo->SetItemIndex(on && row < f.combo->Items()->Count() ? row : -1);
  };
  return f;
}

// ---- Modbus write group and BACnet binding of the touch records

constexpr int kLength = 132, kTemplate = 134, kBAddress = 136, kBNetwork = 140, kInstance = 148;
constexpr int kStation = 152, kAuto = 154, kFunction = 155, kUse = 156, kFromAddr = 157;
// The Modbus register and the BACnet refresh time share the field at 158, as both use boxes share
// the byte at 156. ShowProtocolVisibility shows one group at a time, according to the project
// protocol. kGroupsEnd is one past the last field and is the length the handlers ask for.
constexpr int kRegOrTime = 158, kObjType = 160, kGroupsEnd = 162;

// The points where the sheets' write groups differ. ProtocolPanel copies the rules into its
// handlers, so changing the caller's object after the call has no effect. floatOffset is read only
// when the name list supplies a float box.
struct ProtocolRules {
  int stationChars = 4;
  bool stationEmptyPutsZero = false;  // else an emptied station stores nothing
  bool stationBound = false;          // a decimal station of 256 or more becomes "255"
  bool fromAddrPutsZero = false;      // the from-address click also puts "0" into the station
  bool regEmptyStoresZero = true;
  bool stationFilter = true;          // non-hex characters are deleted from the station as typed
  int floatOffset = 0;                // 0: no float box in the group
};

struct Protocol {
  TPanel* panel;
  TGroupBox *modbus, *bacnet;
  TCheckBox *use, *fromAddr, *useFloat = nullptr;
  TLabel *hexLabel, *lengthLabel;
  TEdit *station, *reg, *length;
  TComboBox* function;
  TCheckBox *bUse, *bAuto;
  TEdit *bTime, *bAddress, *bNetwork, *bDevice, *bType, *bId;
  TComboBox *bTemplate, *bPoint;
};

// Places its widgets at fixed positions inside the parent and leaves the binder alone. The label
// is named after the edit plus "Label", which ProtocolPanel relies on to find the length label
// again. A `chars` of 0 sets no length limit.
TEdit* GroupEdit(TWinControl* parent, const std::string& name, const std::string& label, int y, int chars) {
  auto* l = new TLabel(parent, name + "Label");
  l->SetCaption(label);
  l->SetLeft(8);
  l->SetTop(y + 4);
  auto* e = new TEdit(parent, name);
  e->SetBounds(100, y, 90, 22);
  if (chars > 0) e->SetMaxLength(chars);
  return e;
}
TCheckBox* GroupCheck(TWinControl* parent, const std::string& name, const std::string& caption, int x, int y) {
  auto* c = new TCheckBox(parent, name);
  c->SetCaption(caption);
  c->SetBounds(x, y, 180, 20);
  return c;
}
TComboBox* GroupCombo(TWinControl* parent, const std::string& name, const std::string& label, int y) {
  auto* l = new TLabel(parent, name + "Label");
  l->SetCaption(label);
  l->SetLeft(8);
  l->SetTop(y + 4);
  auto* c = new TComboBox(parent, name);
  c->SetStyle(csDropDownList);
  c->SetBounds(100, y, 170, 22);
  return c;
}

void ConversionError(const std::string& text) {
  MessageBox("'" + text + "' is not a valid integer value.", "Error", mbOK);
}

// Reads the object back from the record, so a point pick has to store the id and type before
// calling it. Types 0 to 5 index the name table; another value shows an empty type name.
void ShowBacnetObject(const Protocol& p) {
  const uint8_t* r = Readable(kGroupsEnd);
  if (!r) return;
  const long id = GetField(r, kInstance, Width::I32), type = GetField(r, kObjType, Width::I16);
  p.bType->SetText(type >= 0 && type < 6 ? MainForm->BacnetObjectTypeNames[type] : std::string());
  p.bId->SetText(std::to_string(id));
}

// n: panel, Modbus group, use, from-address, "0x" label, station, register, function, length
// label, length, float box (may be empty), BACnet group, use, auto refresh, time, template,
// point, address, network, device, type, id.
Protocol ProtocolPanel(SheetBinder& b, const std::vector<std::string>& n, const ProtocolRules& rules) {
  Protocol p;
  p.panel = new TPanel(b.Container(), n[0]);
  p.panel->SetBevelOuter(bvNone);
  // The panel starts with no height and the binder is moved on by 8 only. Its real height comes
  // later from ShowProtocolVisibility, and widgets below it would not move along, so the sheets
  // here build it last.
  p.panel->SetBounds(0, b.NextTop(), 290, 0);
  b.Skip(8);
  p.modbus = new TGroupBox(p.panel, n[1]);
  p.modbus->SetCaption("Modbus功能扩展");
  p.modbus->SetBounds(4, 0, 282, 176);
  p.use = GroupCheck(p.modbus, n[2], "使用ModBus读写信息", 8, 18);
  p.fromAddr = GroupCheck(p.modbus, n[3], "", 200, 44);
  p.fromAddr->SetHint("选中表示从地址中读取");
  p.station = GroupEdit(p.modbus, n[5], "从机号：", 44, rules.stationChars);
  p.hexLabel = new TLabel(p.modbus, n[4]);
  p.hexLabel->SetCaption("0x");
  p.hexLabel->SetLeft(84);
  p.hexLabel->SetTop(48);
  p.hexLabel->Hide();
  p.reg = GroupEdit(p.modbus, n[6], "地址：", 72, 4);
  p.function = GroupCombo(p.modbus, n[7], "操作指令：", 100);
  // The row order has to agree with ModbusWriteCodeOfIndex and ModbusWriteIndexOfCode, which turn
  // rows into the stored function code and back. The last entry, row 3, is the one that brings up
  // the length edit.
  for (const char* item : {"强制单个线圈(0x5)", "强制单个寄存器(0x6)", "强制多个线圈(0xf)", "强制多个寄存器(0x10)"})
    p.function->Items()->Add(item);
  p.length = GroupEdit(p.modbus, n[9], "长度", 128, 4);
  p.lengthLabel = p.modbus->Find<TLabel>(n[9] + "Label");
  RefuseNonDigits(p.length);
  p.length->Hide();
  p.lengthLabel->Hide();
  if (!n[10].empty()) p.useFloat = GroupCheck(p.modbus, n[10], "是否使用浮点数", 8, 152);

  p.bacnet = new TGroupBox(p.panel, n[11]);
  p.bacnet->SetCaption("BacNet协议");
  p.bacnet->SetBounds(4, 180, 282, 330);
  p.bUse = GroupCheck(p.bacnet, n[12], "是否使用BacNet协议", 8, 18);
  p.bAuto = GroupCheck(p.bacnet, n[13], "自动刷新", 8, 42);
  p.bTime = GroupEdit(p.bacnet, n[14], "时间", 66, 4);
  p.bTime->SetText("0");
  RefuseNonDigits(p.bTime);
  p.bTemplate = GroupCombo(p.bacnet, n[15], "文件名字", 94);
  p.bAddress = GroupEdit(p.bacnet, n[17], "地址(0x):", 122, 6);
  RefuseNonDigits(p.bAddress);
  p.bNetwork = GroupEdit(p.bacnet, n[18], "网络", 150, 5);
  RefuseNonDigits(p.bNetwork);
  p.bDevice = GroupEdit(p.bacnet, n[19], "设备号", 178, 0);
  p.bPoint = GroupCombo(p.bacnet, n[16], "对象名称：", 206);
  p.bType = GroupEdit(p.bacnet, n[20], "对象类型:", 234, 0);
  p.bType->SetReadOnly(true);
  p.bId = GroupEdit(p.bacnet, n[21], "对象ID:", 262, 0);
  p.bId->SetReadOnly(true);

  auto flag = [](TCheckBox* c, int offset) {
    c->OnClick = [c, offset](TObject*) {
      if (uint8_t* r = Writable(kGroupsEnd)) r[offset] = c->Checked() ? 1 : 0;
    };
  };
  // Both use boxes write the same byte, so the record has one use flag whichever protocol the
  // project has.
  flag(p.use, kUse);
  flag(p.bUse, kUse);
  flag(p.bAuto, kAuto);
  if (p.useFloat) {
    const int offset = rules.floatOffset;
    TCheckBox* c = p.useFloat;
    c->OnClick = [c, offset](TObject*) {
      if (uint8_t* r = Writable(offset + 2)) SetField(r, offset, Width::U16, c->Checked() ? 1 : 0);
    };
  }
  p.fromAddr->OnClick = [p, rules](TObject*) {
    if (!Readable(kGroupsEnd)) return;
    // The box state is stored before the station text is reset, and the station handler then reads
    // that "0" by the box's new state, as hex when ticked and as decimal when clear.
    if (uint8_t* r = Writable(kGroupsEnd)) r[kFromAddr] = p.fromAddr->Checked() ? 1 : 0;
    if (rules.fromAddrPutsZero) p.station->SetText("0");
  };
  if (!rules.stationFilter) {
    // Digits only while the station is a number; free text while it is a variable address.
    TCheckBox* fromAddr = p.fromAddr;
    p.station->OnKeyPress = [fromAddr](TObject*, char& key) {
      // Codes below 0x20 pass so that keys such as Backspace go on working; setting key to 0
      // swallows the character. The cast keeps bytes of 0x80 and above from counting as negative
      // and slipping through as control keys.
      if (!fromAddr->Checked() && static_cast<unsigned char>(key) >= 0x20 && (key < '0' || key > '9')) key = 0;
    };
  }
  p.station->OnChange = [p, rules](TObject*) {
    if (!Readable(kGroupsEnd)) return;
    const std::string text = p.station->Text();
    if (rules.stationFilter && DropChar(p.station, FirstNonHexChar(text))) return;
    if (text.empty()) {
      // The "0" is stored by the change event it raises. Without this rule an emptied station
      // leaves the record's value as it was.
      if (rules.stationEmptyPutsZero) p.station->SetText("0");
      return;
    }
    long v = 0;
    // The box decides how the same digits are read: "10" is stored as 16 when the station is a
    // variable address and as 10 when it is a station number.
    if (p.fromAddr->Checked()) {
      unsigned h = 0;
      if (!ParseHexText(text, &h)) return ConversionError(text);
      v = static_cast<long>(h);
    } else {
      int d = 0;
      if (!ParseDecimalText(text, &d)) return ConversionError(text);
      // With the bound on, "300" is replaced by "255" and the following change event stores 255,
      // so this pass returns without storing. The bound does not apply to hex addresses.
      if (rules.stationBound && d >= 256) {
        if (text != "255") p.station->SetText("255");
        return;
      }
      v = d;
    }
    if (uint8_t* r = Writable(kGroupsEnd)) SetField(r, kStation, Width::U16, v & 0xFFFF);
  };
  p.reg->OnChange = [p, rules](TObject*) {
    if (!Readable(kGroupsEnd)) return;
    const std::string text = p.reg->Text();
    if (DropChar(p.reg, FirstNonHexChar(text))) return;
    uint8_t* r = Writable(kGroupsEnd);
    if (text.empty()) {
      // An emptied register edit stays empty. Whether the record then gets 0 or keeps its address
      // depends on the sheet's rules.
      if (r && rules.regEmptyStoresZero) SetField(r, kRegOrTime, Width::U16, 0);
      return;
    }
    unsigned v = 0;
    if (!ParseHexText(text, &v)) return ConversionError(text);
    if (r) SetField(r, kRegOrTime, Width::U16, v & 0xFFFF);
  };
  p.function->OnChange = [p](TObject*) {
    if (!Readable(kGroupsEnd)) return;
    const int row = p.function->ItemIndex();
    uint8_t* r = Writable(kGroupsEnd);
    if (r) r[kFunction] = static_cast<uint8_t>(TMainForm::ModbusWriteCodeOfIndex(row));
    p.length->SetVisible(row == 3);
    p.lengthLabel->SetVisible(row == 3);
    // The length belongs to row 3 alone, so choosing another function zeroes it and no old count
    // stays in the record behind the hidden edit.
    if (row != 3 && r) SetField(r, kLength, Width::I16, 0);
  };
  p.length->OnChange = [p](TObject*) {
    // An emptied length is simply ignored; the stored length stays until a number is typed.
    if (!Readable(kGroupsEnd) || p.length->Text().empty()) return;
    int v = 0;
    if (!ParseDecimalText(p.length->Text(), &v)) return ConversionError(p.length->Text());
    if (uint8_t* r = Writable(kGroupsEnd)) SetField(r, kLength, Width::I16, v);
  };
  p.bTime->OnChange = [p](TObject*) {
    if (!Readable(kGroupsEnd)) return;
    // The edit is given "0" and the change event this raises does the storing, into the field that
    // a Modbus project uses for the register.
    if (p.bTime->Text().empty()) {
      p.bTime->SetText("0");
      return;
    }
    int v = 0;
    if (!ParseDecimalText(p.bTime->Text(), &v)) return ConversionError(p.bTime->Text());
    if (uint8_t* r = Writable(kGroupsEnd)) SetField(r, kRegOrTime, Width::U16, v & 0xFFFF);
  };
  auto addressLike = [](TEdit* e, int offset) {
    e->OnChange = [e, offset](TObject*) {
      if (!Readable(kGroupsEnd)) return;
      uint8_t* r = Writable(kGroupsEnd);
      if (e->Text().empty()) {
        if (r) SetField(r, offset, Width::I32, 0);
        return;
      }
      int v = 0;
      if (!ParseDecimalText(e->Text(), &v)) return ConversionError(e->Text());
      // The field is 32 bits wide but takes the low 16 bits with their sign: 32767 is the largest
      // number stored unchanged, and 40000 is stored as -25536. An emptied edit stores 0.
      if (r) SetField(r, offset, Width::I32, static_cast<int16_t>(v & 0xFFFF));
    };
  };
  addressLike(p.bAddress, kBAddress);
  addressLike(p.bNetwork, kBNetwork);
  p.bTemplate->OnChange = [p](TObject*) {
    const int row = p.bTemplate->ItemIndex();
    if (row < 0 || row > p.bTemplate->Items()->Count()) return;
    if (uint8_t* r = Writable(kGroupsEnd)) SetField(r, kTemplate, Width::I16, row);
    // The point list is rebuilt from the names in column 0 of the point table, which drops the
    // previous choice. The object id and type in the record do not change until a point is picked.
    p.bPoint->Items()->Clear();
    for (const std::string& name : MainForm->BacnetPointTable[0]) p.bPoint->Items()->Add(name);
  };
  p.bPoint->OnChange = [p](TObject*) {
    const int row = p.bPoint->ItemIndex();
    // Columns 1 and 2 hold the id and type for the name in the same row of column 0, so the row
    // must be inside both. Both texts are parsed before either is written; a bad one leaves the
    // record's old pair whole.
    const auto& ids = MainForm->BacnetPointTable[1];
    const auto& types = MainForm->BacnetPointTable[2];
    if (row < 0 || static_cast<size_t>(row) >= ids.size() || static_cast<size_t>(row) >= types.size()) return;
    int id = 0, type = 0;
    if (!ParseDecimalText(ids[static_cast<size_t>(row)], &id)) return ConversionError(ids[static_cast<size_t>(row)]);
    if (!ParseDecimalText(types[static_cast<size_t>(row)], &type)) return ConversionError(types[static_cast<size_t>(row)]);
    if (uint8_t* r = Writable(kGroupsEnd)) {
      SetField(r, kInstance, Width::I32, id);
      SetField(r, kObjType, Width::I16, type);
    }
    ShowBacnetObject(p);
  };
  return p;
}

void ShowModbusGroup(const Protocol& p) {
  const uint8_t* r = Readable(kGroupsEnd);
  if (!r) return;
  const std::vector<uint8_t> rec(r, r + kGroupsEnd);  // fields read before any widget echoes
  const int row = TMainForm::ModbusWriteIndexOfCode(rec[kFunction]);
  SheetBinder::PutText(p.reg, HexDigits(GetField(rec.data(), kRegOrTime, Width::U16), 4));
  p.function->SetItemIndex(row);
  p.length->SetVisible(row == 3);
  p.lengthLabel->SetVisible(row == 3);
  // The length is filled in only for row 3; for other functions the edit is hidden and keeps
  // whatever text it had.
  if (row == 3) SheetBinder::PutText(p.length, std::to_string(GetField(rec.data(), kLength, Width::I16)));
  SheetBinder::PutCheck(p.fromAddr, rec[kFromAddr] != 0);
  SheetBinder::PutCheck(p.use, rec[kUse] != 0);
  const long station = GetField(rec.data(), kStation, Width::U16);
  p.hexLabel->SetVisible(rec[kFromAddr] != 0);
  // The station goes in after the from-address box, because its handler reads the text by that box
  // and a click on the box can put "0" here. A stored 16 shows as "0010" when it is an address and
  // as "16" when it is a station.
  SheetBinder::PutText(p.station, rec[kFromAddr] ? HexDigits(station, 4) : std::to_string(station));
}

// Protocols 0 and 3 hide both groups and fold the panel to height 0; a value outside 0 to 3
// changes nothing. The BACnet widgets are also filled here, while the Modbus ones are filled by
// ShowModbusGroup whatever the protocol.
void ShowProtocolVisibility(const Protocol& p) {
  const int protocol = dsheet::ProjectProtocol();
  if (protocol == 0 || protocol == 3) {
    p.modbus->Hide();
    p.bacnet->Hide();
    p.panel->SetHeight(0);
  } else if (protocol == 1) {
    p.modbus->Show();
    p.bacnet->Hide();
    p.panel->SetHeight(p.modbus->Top() + p.modbus->Height());
  } else if (protocol == 2) {
    p.modbus->Hide();
    p.bacnet->Show();
    // The panel ends at the bottom of the visible group: 180 + 330 = 510 here, against 0 + 176 for
    // Modbus.
    p.panel->SetHeight(p.bacnet->Top() + p.bacnet->Height());
    const uint8_t* r = Readable(kGroupsEnd);
    if (!r) return;
    const std::vector<uint8_t> rec(r, r + kGroupsEnd);
    const long tmpl = GetField(rec.data(), kTemplate, Width::I16);
    // The points have to be listed before the selection below can be set. The record holds no
    // point row, so the row is found again from the stored object id and type.
    p.bPoint->Items()->Clear();
    for (const std::string& name : MainForm->BacnetPointTable[0]) p.bPoint->Items()->Add(name);
    p.bTemplate->SetItemIndex(tmpl >= 0 && tmpl < p.bTemplate->Items()->Count() ? static_cast<int>(tmpl) : -1);
    p.bPoint->SetItemIndex(MainForm->FindBacnetPointIndex(static_cast<int>(GetField(rec.data(), kInstance, Width::I32)),
                                                          static_cast<int>(GetField(rec.data(), kObjType, Width::I16))));
    SheetBinder::PutCheck(p.bUse, rec[kUse] != 0);
    SheetBinder::PutCheck(p.bAuto, rec[kAuto] != 0);
    SheetBinder::PutText(p.bTime, std::to_string(GetField(rec.data(), kRegOrTime, Width::I16)));
    ShowBacnetObject(p);
    SheetBinder::PutText(p.bAddress, std::to_string(GetField(rec.data(), kBAddress, Width::I32)));
    SheetBinder::PutText(p.bNetwork, std::to_string(GetField(rec.data(), kBNetwork, Width::I32)));
  }
}

// The key-control and voice fields of the area group, from the selected control.
void ShowTouchCommonFields() {
  // These values come from the control object itself, not from its record. The widgets are looked
  // up by name in the area group, and a name that is not found is skipped.
  TMyImage* c = MainForm->SelectedControl;
  TWinControl* g = MainForm->GroupBox1;
  if (!c || !g) return;
  auto check = [g](const char* name, bool on) {
    if (auto* box = g->Find<TCheckBox>(name)) box->SetChecked(on);
  };
  auto text = [g](const char* name, const std::string& t) {
    if (auto* e = g->Find<TEdit>(name)) e->SetText(t);
  };
  check("CheckBox139", c->KeyControl != 0);
  // Shown as the low byte in two hex digits, so 0x11B appears as "1B". A control with key control
  // off shows "0" whatever code it holds.
  text("Edit260", c->KeyControl ? HexDigits(c->KeyCode & 0xFF, 2) : "0");
  check("CheckBox140", c->VoiceControl != 0);
  text("Edit261", c->VoiceControl ? HexDigits(c->VoiceId, 2) : "0");
  // Only the low four bits are shown, as one hex digit: 0x12 appears as "2".
  text("Edit273", c->VoiceControl ? HexDigits(c->VoiceSegments & 0xF, 1) : "0");
}

TButton* HelpButton(SheetBinder& b, const std::string& name, const std::string& page) {
  auto* button = new TButton(b.Container(), name);
  button->SetCaption("?");
  button->SetBounds(260, 8, 24, 24);
  button->OnClick = [page](TObject*) {
    if (!Document) return;
    // The path is put together at click time from the current directory, with no separator added
    // before "Doc".
    Document->PagePath = EditorPaths().currentDirectory + "Doc/cn_help/" + page + ".html";
    Document->ShowModal();
  };
  return button;
}

// The key value group: the hex edit and its "指定" button (the key code picker).
TEdit* KeyValueGroup(SheetBinder& b, const std::string& edit, const std::string& button) {
  TEdit* e = HexField(b, edit, "键值(0x)", kKeyValue, "00");
  auto* pick = new TButton(b.Container(), button);
  pick->SetCaption("指定");
  // Lined up with the hex edit through its top, since HexEdit has already moved the binder on by
  // now.
  pick->SetBounds(220, e->Top(), 48, 24);
  pick->OnClick = [](TObject*) {
    if (KeyPadSetting) KeyPadSetting->ShowModal();
  };
  return e;
}

// Returns null when the form has no sheet for the code. The builders then stop early, their global
// binder stays null, and RunShow ignores the sheet.
SheetBinder* NewBinder(TMainForm* form, int code) {
  TTabSheet* sheet = form->PropertySheet(code);
  if (!sheet) return nullptr;
  Binders().push_back(std::make_unique<SheetBinder>(sheet));
  return Binders().back().get();
}

SheetBinder* g_base = nullptr;
SheetBinder* g_retu = nullptr;

// Raises g_showing around the binder's show so that Writable refuses stores. It is a counter, not
// a flag, so a show started from within another does not turn storing back on when it ends.
void RunShow(SheetBinder* b) {
  if (!b) return;
  ++g_showing;
  b->Show();
  --g_showing;
}

// ---- Basic touch

void BuildBaseTouch(TMainForm* form) {
  SheetBinder* b = NewBinder(form, 0xFE0F);
  if (!b) return;
  g_base = b;
  // Static because the click handler made in EffectGroup keeps this variable's address and reads
  // it long after the builder has returned. It is filled once the switch group exists.
  static TButton* switchPick = nullptr;
  HelpButton(*b, "Button114", "TabSheet2");
  // Widgets start at 36, below the help button, which covers 8 to 32.
  b->Into(b->Container(), 36);
  Step showName, showFn;
  NameEdit(*b, "Edit2", "基本触控", "基本触控", "BaseTouch", &showName);
  const Effect fx = EffectGroup(*b, {"GroupBox2", "Image2", "Edit19", "Button1", "CheckBox1", "CheckBox61", "ComboBox46"},
                                true, &switchPick);
  const Switch sw = SwitchGroup(*b, {"GroupBox3", "Image3", "Edit20", "Button2", "CheckBox2"}, true);
  switchPick = sw.pick;
  // The steps copy showName, so NameEdit has to have filled it by now. Inside, the library box is
  // set before the previews because ShowPreviews looks at that box to tell an icon from a page.
  b->AddShowStep([fx, sw, showName] {
    ShowEffectLib(fx);
    ShowEffectIndex(fx);
    ShowSwitchIndex(sw);
    showName();
    fx.preview->Picture()->Clear();
    sw.preview->Picture()->Clear();
    ShowLibRow(fx);
    ShowNoneBoxes(nullptr, &sw);
    ShowPreviews(fx, sw);
    ShowNoneBoxes(&fx, nullptr);
  });
  {
    auto* keyBox = Widget<TGroupBox>(*b, "GroupBox37", 8, 280, 56);
    keyBox->SetCaption("键值(0x)");
    TWinControl* outer = b->Container();
    const int after = b->NextTop() + 64;
    b->Into(keyBox, 20);
    KeyValueGroup(*b, "Edit3", "Button3");  // its show step follows the boxes
    b->Into(outer, after);
  }
  // Built hidden, so it leaves no gap on the sheet, but its row at 182 is still loaded by showFn
  // below.
  FunctionGroup(*b, "GroupBox81", "执行函数", "ComboBox81", "CheckBox128", 182, true, &showFn);
  const Voice voice = VoiceGroup(*b, "CheckBox232", "Edit580", 1);
  b->AddShowStep([voice, showFn] {
    showFn();
    const uint8_t* r = Readable(kVoiceId + 1);
    if (!r) return;
    // Differs from ShowVoice in showing the stored id even when the flag is off. The id goes in
    // last because a click on the box puts "0" into the edit on this sheet.
    SheetBinder::PutCheck(voice.check, r[kVoiceFlag] == 1);
    voice.id->SetEnabled(r[kVoiceFlag] == 1);
    SheetBinder::PutText(voice.id, std::to_string(r[kVoiceId]));
    ShowTouchCommonFields();
  });
}

// ---- Key value return

void BuildButtonRetu(TMainForm* form) {
  SheetBinder* b = NewBinder(form, 0xFE05);
  if (!b) return;
  g_retu = b;
  HelpButton(*b, "Button136", "TabSheet21");
  b->Into(b->Container(), 36);
  Step showName, showUpload, showRelative, showFn, showBack, showFloat, showLong;
  NameEdit(*b, "Edit193", "按键值返回", "按键返回", "BtntRetu", &showName);
  FlagCheck16(*b, "CheckBox20", "数据自动上传", kUpload, true, &showUpload);
  const Effect fx = EffectGroup(*b, {"GroupBox22", "Image8", "Edit194", "Button39", "CheckBox21", "CheckBox66", "ComboBox50"},
                                false, nullptr);
  const Switch sw = SwitchGroup(*b, {"GroupBox23", "Image9", "Edit195", "Button40", "CheckBox22"}, false);
  sw.index->SetEnabled(false);
  FlagCheck16(*b, "CheckBox90", "相对地址", 180, false, &showRelative);
  FunctionGroup(*b, "GroupBox84", "二次开发功能函数", "ComboBox84", "CheckBox127", 182, false, &showFn);
  FlagCheck16(*b, "CheckBox221", "是否设置返回上一页", 186, false, &showBack);
  FlagCheck16(*b, "CheckBox222", "是否浮动", 188, false, &showFloat);
  FlagCheck16(*b, "CheckBox188", "长按秒数：", 190, false, &showLong);
  dsheet::NumberSpec seconds;
  seconds.offset = 192;
  seconds.width = Width::I16;
  const Voice voice = VoiceGroup(*b, "CheckBox233", "Edit581", 0);
  b->AddShowStep([fx, sw, showName, showUpload, showRelative, showFn, showBack] {
    ShowEffectLib(fx);
    showName();
    showUpload();
    ShowEffectIndex(fx);
    ShowSwitchIndex(sw);
    fx.preview->Picture()->Clear();
    sw.preview->Picture()->Clear();
    ShowLibRow(fx);
    showRelative();
    showFn();
    ShowNoneBoxes(&fx, &sw);
    showBack();
    ShowPreviews(fx, sw);
  });
  // The protocol panel sits at the bottom of the sheet; its show step comes here.
  auto proto = std::make_shared<Protocol>();
  // This step is registered before the panel exists, to hold its place in the show order. It
  // therefore keeps a shared pointer to the struct filled further down; a copy taken here would
  // hold null widgets.
  b->AddShowStep([proto] {
    ShowModbusGroup(*proto);
    ShowProtocolVisibility(*proto);
  });
  KeyValueGroup(*b, "Edit196", "Button41");
  HexField(*b, "Edit197", "变量地址(0x)", kVarAddr, "");
  const WriteMode wm = WriteModeGroup(*b, {"RadioButton9", "RadioButton10", "RadioButton11", "RadioButton12", "Edit198"});
  (void)seconds;
  // Long press seconds: any text is read as a number, the empty one too (reported, field kept).
  b->Label("Edit613Label", "小于100秒");
  TEdit* longPress = Edit(*b, "Edit613", kFieldLeft, 60, "", true);
  b->Skip(kRow);
  longPress->OnChange = [longPress](TObject*) {
    if (!Readable(194)) return;
    int v = 0;
    if (!ParseDecimalText(longPress->Text(), &v)) return ConversionError(longPress->Text());
    if (uint8_t* r = Writable(194)) SetField(r, 192, Width::I16, v);
  };
  ProtocolRules retuRules;
  // The float flag is the 16-bit field at 184. ShowModbusGroup does not fill that box, so this
  // sheet's last show step does it.
  retuRules.floatOffset = 184;
  *proto = ProtocolPanel(
      *b, {"Panel4", "GroupBox51", "CheckBox88", "CheckBox53", "Label331", "Edit284", "Edit277", "ComboBox70",
           "Label768", "Edit561", "CheckBox220", "GroupBox72", "CheckBox143", "CheckBox141", "Edit281", "ComboBox115",
           "ComboBox95", "Edit455", "Edit456", "Edit457", "Edit357", "Edit358"},
      retuRules);
  b->AddShowStep([wm, voice, showFloat, showLong, proto, longPress] {
    ShowWriteMode(wm);
    ShowTouchCommonFields();
    if (const uint8_t* r = Readable(194)) SheetBinder::PutCheck(proto->useFloat, GetField(r, 184, Width::U16) != 0);
    showFloat();
    ShowVoice(voice);
    showLong();
    if (const uint8_t* r = Readable(194)) SheetBinder::PutText(longPress, std::to_string(GetField(r, 192, Width::I16)));
  });
}

// ---- Increment adjust

SheetBinder* g_inc = nullptr;

// Sets an upper limit in the spec. The 16-bit fields pass 65535, the largest value they can hold.
dsheet::NumberSpec Number(int offset, Width width, dsheet::Empty empty, long high, std::string over = {}) {
  dsheet::NumberSpec n;
  n.offset = offset;
  n.width = width;
  n.empty = empty;
  n.hasHigh = true;
  n.high = high;
  n.overText = std::move(over);
  return n;
}

void BuildAdjustInc(TMainForm* form) {
  SheetBinder* b = NewBinder(form, 0xFE02);
  if (!b) return;
  g_inc = b;
  HelpButton(*b, "Button133", "TabSheet18");
  b->Into(b->Container(), 36);
  Step showName, showUpload, showFn;
  NameEdit(*b, "Edit168", "增量调节", "增量调节", "AdjustInc", &showName);
  FlagCheck16(*b, "CheckBox15", "数据自动上传", kUpload, true, &showUpload);
  const Effect fx = EffectGroup(*b, {"GroupBox20", "Image19", "Edit169", "Button34", "CheckBox16", "CheckBox64", "ComboBox48"},
                                false, nullptr);
  fx.index->SetText("-1");
  TComboBox* held = nullptr;
  b->AddShowStep([fx, showName, showUpload] {
    ShowEffectLib(fx);
    showName();
    showUpload();
    ShowEffectIndex(fx);
    fx.preview->Picture()->Clear();
    ShowLibRow(fx);
    ShowNoneBoxes(&fx, nullptr);
  });
  held = b->IndexCombo("ComboBox78", "按键效果:", 186, {"按住时连续调节", "按住时只调节一次"});
  held->SetItemIndex(0);
  b->AddShowStep([fx] {
    if (const uint8_t* r = Readable(kEffect + 2)) {
      // The effect half of ShowPreviews, repeated because this sheet has no switch group to pass.
      // It too needs the library box to have been set by the earlier step.
      const long effect = GetField(r, kEffect, Width::I16);
      if (effect >= 0 && !fx.lib->Checked()) PreviewPage(fx.preview, static_cast<int>(effect));
    }
  });
  dsheet::HexSpec addr;
  addr.offset = kVarAddr;
  addr.empty = dsheet::Empty::PutZero;
  b->HexEdit("Edit170", "变量地址(0x)", addr);
  b->IndexCombo("ComboBox31", "调节方式", 178, {"--", "++"})->SetItemIndex(0);
  b->IndexCombo("ComboBox32", "逾限处理方式", 179, {"停止(等于门限)", "循环调节"})->SetItemIndex(1);
  b->NumberEdit("Edit172", "调节步长", Number(180, Width::U16, dsheet::Empty::SetZero, 65535))->SetText("0");
  b->NumberEdit("Edit173", "最小值:", Number(182, Width::U16, dsheet::Empty::SetZero, 65535))->SetText("0");
  b->NumberEdit("Edit174", "最大值:", Number(184, Width::U16, dsheet::Empty::SetZero, 65535))->SetText("0");
  FunctionGroup32(*b, "GroupBox86", "ComboBox86", "CheckBox130", 188, &showFn);
  const WriteMode wm =
      WriteModeGroup(*b, {"RadioButton5", "RadioButton6", "RadioButton7", "RadioButton8", "Edit171"}, true);
  const Voice voice = VoiceGroup(*b, "CheckBox235", "Edit583", 2);
  auto* longPress = Check(*b, "CheckBox258", "使用长按功能", 8, 110);
  TEdit* longEdit = Edit(*b, "Edit625", kFieldLeft, 60, "0", true);
  b->Skip(kRow);
  // This sheet's last bytes are a float flag at 192, a number at 193, the long press flag at 194
  // and its value at 195, which is why these handlers ask for 196 bytes.
  longEdit->OnChange = [longEdit](TObject*) {
    if (!Readable(196)) return;
    int v = 0;
    if (!ParseDecimalText(longEdit->Text(), &v)) {
      MessageBox("'" + longEdit->Text() + "' is not a valid integer value.", "Error", mbOK);
      return;
    }
    // Larger values are held to 10: "25" turns into "10", and both this pass and the one raised by
    // the new text store 10.
    if (v > 10) {
      v = 10;
      if (longEdit->Text() != "10") longEdit->SetText("10");
    }
    if (uint8_t* r = Writable(196)) r[195] = static_cast<uint8_t>(v);
  };
  longEdit->SetEnabled(false);
  longPress->OnClick = [longPress, longEdit](TObject*) {
    if (!Readable(196)) return;
    const bool on = longPress->Checked();
    if (uint8_t* r = Writable(196)) r[194] = on ? 1 : 0;
    longEdit->SetEnabled(on);
    // Switching long press off also zeroes byte 195, through the edit's own change handler.
    // Switching it on leaves the value for the user to type.
    if (!on) longEdit->SetText("0");
  };
  auto* useFloat = Check(*b, "CheckBox237", "是否使用浮点数", 8, 110);
  useFloat->OnClick = [useFloat](TObject*) {
    if (uint8_t* r = Writable(196)) r[192] = useFloat->Checked() ? 1 : 0;
  };
  dsheet::NumberSpec floatSpec = Number(193, Width::U8, dsheet::Empty::Keep, 254, "255");
  floatSpec.maxChars = 4;
  // The float box was placed without ending its line, so the edit belongs on the same row; its top
  // is noted first and set again after NumberEdit has laid it out.
  const int floatTop = b->NextTop();
  TEdit* floatEdit = b->NumberEdit("Edit585", "", floatSpec);
  floatEdit->SetTop(floatTop);
  // On this sheet an emptied station becomes "0", a decimal one of 256 or more becomes "255", and
  // clicking the from-address box resets it to "0". An emptied register leaves the stored address
  // alone.
  ProtocolRules incRules;
  incRules.stationChars = 3;
  incRules.stationEmptyPutsZero = true;
  incRules.stationBound = true;
  incRules.fromAddrPutsZero = true;
  incRules.regEmptyStoresZero = false;
  incRules.stationFilter = false;
  auto proto = std::make_shared<Protocol>(ProtocolPanel(
      *b, {"Panel6", "GroupBox49", "CheckBox102", "CheckBox86", "Label786", "Edit280", "Edit267", "ComboBox68",
           "Label782", "Edit575", "", "GroupBox73", "CheckBox144", "CheckBox142", "Edit279", "ComboBox117",
           "ComboBox96", "Edit461", "Edit462", "Edit463", "Edit361", "Edit362"},
      incRules));
  b->AddShowStep([showFn, wm, voice, longPress, longEdit, useFloat, proto] {
    ShowModbusGroup(*proto);
    showFn();
    ShowProtocolVisibility(*proto);
    ShowWriteMode(wm);
    ShowTouchCommonFields();
    ShowVoice(voice);
    const uint8_t* r = Readable(196);
    if (!r) return;
    const bool on = r[194] != 0;
    SheetBinder::PutCheck(longPress, on);
    longEdit->SetEnabled(on);
    // With long press off the edit is disabled and shows "0", even if byte 195 holds something
    // else.
    SheetBinder::PutText(longEdit, on ? std::to_string(r[195]) : "0");
    SheetBinder::PutCheck(useFloat, r[192] == 1);
  });
}

// ---- Numeric data input

SheetBinder* g_input = nullptr;

dsheet::NumberSpec Position(int offset, bool x) {
  dsheet::NumberSpec n;
  n.offset = offset;
  n.width = Width::I16;
  // The limit is a function, so it follows the size Image1 has when it is asked, not the size it
  // had when the sheet was built.
  n.dynamicHigh = [x]() -> long { return x ? MainForm->Image1->Width() : MainForm->Image1->Height(); };
  return n;
}

// Only ever clears *ok, so several calls can share one flag that the caller sets to true
// beforehand. A failed parse is reported to the user here.
int EditValue(TEdit* e, bool* ok) {
  int v = 0;
  if (!ParseDecimalText(e->Text(), &v)) {
    ConversionError(e->Text());
    *ok = false;
  }
  return v;
}

void BuildDataInput(TMainForm* form) {
  SheetBinder* b = NewBinder(form, 0xFE00);
  if (!b) return;
  g_input = b;
  HelpButton(*b, "Button116", "TabSheet3");
  b->Into(b->Container(), 36);
  Step showName, showUpload, showFn;
  NameEdit(*b, "Edit4", "数据录入", "变量录入", "DateInput", &showName);
  FlagCheck16(*b, "CheckBox34", "数据自动上传", kUpload, true, &showUpload);
  const Effect fx = EffectGroup(*b, {"GroupBox4", "Image4", "Edit21", "Button9", "CheckBox3", "CheckBox59", "ComboBox45"},
                                false, nullptr);
  fx.index->SetText("-1");
  const Switch sw = SwitchGroup(*b, {"GroupBox5", "Image5", "Edit22", "Button10", "CheckBox4"}, false);
  sw.index->SetText("-1");
  // make_shared zeroes the struct, so its widget pointers are null until the panel is built at the
  // end. The step below tests one of them before use, then hides the length edit, which
  // ShowModbusGroup brings back for function row 3.
  auto proto = std::make_shared<Protocol>();
  b->AddShowStep([fx, sw, showName, showUpload, proto] {
    if (proto->length) {
      proto->length->Hide();
      proto->lengthLabel->Hide();
    }
    showName();
    showUpload();
    ShowEffectIndex(fx);
    ShowSwitchIndex(sw);
    fx.preview->Picture()->Clear();
    sw.preview->Picture()->Clear();
    ShowEffectLib(fx);
    ShowLibRow(fx);
    ShowNoneBoxes(&fx, &sw);
    ShowPreviews(fx, sw);
  });
  dsheet::HexSpec addr;
  addr.offset = kVarAddr;
  b->HexEdit("Edit5", "变量地址(0x)", addr);
  // The variable type row is a 16-bit field.
  b->Label("ComboBox1Label", "变量类型");
  auto* type = Widget<TComboBox>(*b, "ComboBox1", kFieldLeft, 150);
  type->SetStyle(csDropDownList);
  for (const char* item : {"0X00 = 整数(字)", "0X01 = 长整数(双字)", "0X02 = 变量指针高字节", "0X03 = 变量指针低字节",
                           "0X04 = 超长整数(8字节)"})
    type->Items()->Add(item);
  type->SetItemIndex(2);
  b->Skip(kRow);
  type->OnChange = [type](TObject*) {
    // A combo without a selection stores nothing. Offset 176, the write mode on the key return and
    // increment sheets, holds the variable type here.
    if (uint8_t* r = Writable(178); r && type->ItemIndex() >= 0) SetField(r, 176, Width::U16, type->ItemIndex());
  };
  b->AddShowStep([type] {
    if (const uint8_t* r = Readable(178)) {
      const long row = GetField(r, 176, Width::U16);
      type->SetItemIndex(row < type->Items()->Count() ? static_cast<int>(row) : -1);
    }
  });
  dsheet::NumberSpec digits;
  digits.offset = 178;
  digits.width = Width::U8;
  digits.maxChars = 2;
  b->NumberEdit("Edit23", "整数位数", digits)->SetText("8");
  digits.offset = 179;
  digits.maxChars = 1;
  b->NumberEdit("Edit24", "小数位数", digits)->SetText("0");
  b->NumberEdit("Edit6", "显示位置:", Position(180, true))->SetText("0");
  TEdit* displayY = b->NumberEdit("Edit7", "", Position(182, false));
  displayY->SetText("0");
  // The edit was created in a chained call that kept no pointer, so it is fetched by name for the
  // position picker below.
  TEdit* displayX = b->Container()->Find<TEdit>("Edit6");
  dsheet::HexSpec colour;
  colour.offset = 184;
  colour.filter = false;
  TEdit* colourEdit = b->HexEdit("Edit8", "显示颜色", colour);
  colourEdit->SetText("0000");
  b->Swatch("Shape2", colourEdit, 184);
  b->Skip(kRow);
  b->NumberEdit("Edit25", "字库位置", Number(186, Width::U8, dsheet::Empty::Keep, 127))->SetText("0");
  b->NumberEdit("Edit26", "字体大小", Number(187, Width::U8, dsheet::Empty::Keep, 255))->SetText("16");
  b->IndexCombo("ComboBox2", "光标颜色", 188, {"黑色", "白色"});
  b->IndexCombo("ComboBox3", "输出显示方式", 189, {"输出显示为*", "输出正常显示"});
  TComboBox* where = b->IndexCombo("ComboBox4", "键盘位置", 191, {"当前页", "其他页"});
  // Keyboard page: "-1" or a page of the project.
  b->Label("Edit27Label", "键盘所在页面");
  TEdit* kbPage = Edit(*b, "Edit27", kFieldLeft, 60, "-1", false);
  kbPage->SetReadOnly(true);
  b->Skip(kRow);
  // Besides storing the page this handler keeps the keyboard position combo in step: row 0 when
  // the number is that of the current page, row 1 otherwise.
  kbPage->OnChange = [kbPage, where](TObject*) {
    if (!Readable(194)) return;
    const std::string text = kbPage->Text();
    // "-1" stands for no page and has to be let through before the digit filter, which would strip
    // its minus sign.
    if (text != "-1" && DropChar(kbPage, FirstNonDigitChar(text))) return;
    if (text.empty()) {
      kbPage->SetText("-1");
      return;
    }
    int v = 0;
    if (!ParseDecimalText(text, &v)) return ConversionError(text);
    // A page the project does not have turns the text into "-1" and stores nothing, so the field
    // keeps its last valid page.
    if (v < 0 || !MainForm->IsPageIndexValid(static_cast<unsigned>(v))) {
      if (text != "-1") kbPage->SetText("-1");
    } else if (uint8_t* r = Writable(194)) {
      SetField(r, 192, Width::I16, v);
    }
    where->SetItemIndex(v == MainForm->PageNumberOfRow(MainForm->CurrentPageIndex) ? 0 : 1);
  };
  TEdit* area[6];
  const char* areaNames[] = {"Edit9", "Edit10", "Edit11", "Edit12", "Edit13", "Edit14"};
  for (int i = 0; i < 6; ++i) {
    // Six 16-bit fields from 194 to 205, alternating x and y: two corners of the keyboard area,
    // then the point where it is displayed. Even entries are limited by the canvas width and odd
    // ones by its height.
    area[i] = b->NumberEdit(areaNames[i], i == 0 ? "键盘区域" : i == 4 ? "显示位置" : "", Position(194 + 2 * i, i % 2 == 0));
    area[i]->SetText("0");
  }
  auto* keyboard = Button(*b, "Button12", "键盘设置", 8);
  keyboard->SetWidth(80);
  auto* pickDisplay = Button(*b, "Button11", "指定", 100);
  auto* pickKeyboardAt = Button(*b, "Button13", "设置", 160);
  b->Skip(kRow + 4);
  // The lambda copies the whole `area` array, so its pointers outlive this builder. The page is
  // taken over before the area dialog opens; cancelling that second dialog keeps the new page
  // together with the old rectangle.
  keyboard->OnClick = [kbPage, area](TObject*) {
    if (!ImageSelect || !MainForm->SelectedControl) return;
    ImageSelect->Selected = 0;
    ImageSelect->ShowModal();
    if (!ImageSelect->Selected) return;
    const int page = ImageSelect->PageIndex;
    MainForm->SelectedControl->KeyboardPageName = PageNameOf(page);
    kbPage->SetText(std::to_string(MainForm->PageNumberOfRow(page)));
    if (!AreaDraw) return;
    SetAreaDrawPicture(AreaDraw, MainForm->GetPagePicturePath(page));
    AreaDraw->Mode = 0;
    AreaDraw->Accepted = 0;
    AreaDraw->ShowModal();
    if (!AreaDraw->Accepted) return;
    area[0]->SetText(std::to_string(AreaDraw->ResultX1));
    area[1]->SetText(std::to_string(AreaDraw->ResultY1));
    area[2]->SetText(std::to_string(AreaDraw->ResultX2));
    area[3]->SetText(std::to_string(AreaDraw->ResultY2));
  };
  pickDisplay->OnClick = [kbPage, area, displayX, displayY](TObject*) {
    if (!AreaDraw) return;
    bool ok = true;
    int v[7];
    v[0] = EditValue(kbPage, &ok);
    // Fills v[1] to v[4] with the area and v[5] and v[6] with the position, after the page in
    // v[0]. The loop stops at the first edit that is not a number, so one message appears and the
    // picker does not open.
    for (int i = 0; i < 6 && ok; ++i) v[i + 1] = EditValue(area[i], &ok);
    if (!ok) return;
    SetAreaDrawPicture(AreaDraw, MainForm->GetPagePicturePath(MainForm->CurrentPageIndex));
    SetAreaDrawKeyboard(AreaDraw, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    // Mode 2 picks a point with the keyboard drawn over the page, so the overlay is set first and
    // only the first result pair is used.
    AreaDraw->Mode = 2;
    AreaDraw->Accepted = 0;
    AreaDraw->ShowModal();
    if (!AreaDraw->Accepted) return;
    displayX->SetText(std::to_string(AreaDraw->ResultX1));
    displayY->SetText(std::to_string(AreaDraw->ResultY1));
  };
  pickKeyboardAt->OnClick = [area](TObject*) {
    if (!AreaDraw) return;
    SetAreaDrawPicture(AreaDraw, MainForm->GetPagePicturePath(MainForm->CurrentPageIndex));
    AreaDraw->Mode = 1;
    AreaDraw->Accepted = 0;
    AreaDraw->ShowModal();
    if (!AreaDraw->Accepted) return;
    area[4]->SetText(std::to_string(AreaDraw->ResultX1));
    area[5]->SetText(std::to_string(AreaDraw->ResultY1));
  };
  b->FlagCheck("CheckBox5", "启用范围设置", 207);
  // Range bounds: the low 16 bits of the number, sign-extended; emptied stores 0.
  TEdit* bound[2];
  const char* boundNames[] = {"Edit28", "Edit29"};
  // The minimum lies after the maximum in the record: entry 0 is at 212 and entry 1 at 208. The
  // show step below pairs bound[0] and bound[1] with the same fields.
  const int boundOffsets[] = {212, 208};
  for (int i = 0; i < 2; ++i) {
    b->Label(std::string(boundNames[i]) + "Label", i == 0 ? "最小值" : "最大值");
    TEdit* e = bound[i] = Edit(*b, boundNames[i], kFieldLeft, 80, "-1", true);
    e->SetMaxLength(6);
    b->Skip(kRow);
    const int offset = boundOffsets[i];
    e->OnChange = [e, offset](TObject*) {
      if (!Readable(216)) return;
      if (e->Text().empty()) {
        if (uint8_t* r = Writable(216)) SetField(r, offset, Width::I32, 0);
        return;
      }
      int v = 0;
      if (!ParseDecimalText(e->Text(), &v)) return ConversionError(e->Text());
      // The range that survives unchanged is -32768 to 32767. For example 100000 keeps 34464 in
      // its low 16 bits, which is stored as -31072.
      if (uint8_t* r = Writable(216)) SetField(r, offset, Width::I32, static_cast<int16_t>(v & 0xFFFF));
    };
  }
  b->AddShowStep([kbPage, bound] {
    const uint8_t* r = Readable(216);
    if (!r) return;
    // All three fields are read before an edit is touched, so nothing a change handler does can
    // affect the values still to be shown.
    const long page = GetField(r, 192, Width::I16), high = GetField(r, 208, Width::I32),
               low = GetField(r, 212, Width::I32);
    SheetBinder::PutText(kbPage, std::to_string(page));
    SheetBinder::PutText(bound[1], std::to_string(high));
    SheetBinder::PutText(bound[0], std::to_string(low));
  });
  b->FlagCheck("CheckBox35", "自带显示属性", 224);
  b->IndexCombo("ComboBox44", "", 223, {"从左到右输入", "从右到左输入"});
  FunctionGroup32(*b, "GroupBox88", "ComboBox88", "CheckBox132", 228, &showFn);
  b->AddShowStep([proto, showFn] {
    ShowModbusGroup(*proto);
    ShowProtocolVisibility(*proto);
    showFn();
    ShowTouchCommonFields();
  });
  // The station takes up to four characters by default here, with decimal values of 256 or more
  // turned into "255". An emptied station or register edit leaves its stored value alone.
  ProtocolRules rules;
  rules.stationBound = true;
  rules.regEmptyStoresZero = false;
  rules.stationFilter = false;
  *proto = ProtocolPanel(
      *b, {"Panel8", "GroupBox41", "CheckBox41", "CheckBox47", "Label785", "Edit250", "Edit42", "ComboBox54",
           "Label784", "Edit577", "", "GroupBox75", "CheckBox150", "CheckBox149", "Edit287", "ComboBox119",
           "ComboBox99", "Edit467", "Edit468", "Edit469", "Edit365", "Edit366"},
      rules);
}

}  // namespace

void ShowBaseTouchProperty() { RunShow(g_base); }
void ShowButtonRetuProperty() { RunShow(g_retu); }
void ShowAdjustIncProperty() { RunShow(g_inc); }
void ShowDataInputProperty() { RunShow(g_input); }

// The show functions take no arguments, so they reach their sheets through the global binders that
// the builders set first. The codes given here must match those passed to NewBinder. A second call
// would add new binders and point the globals at those.
void BuildTouchSheets(TMainForm* form) {
  BuildBaseTouch(form);
  BuildButtonRetu(form);
  BuildAdjustInc(form);
  BuildDataInput(form);
  form->SetSheetShowFunction(0xFE00, ShowDataInputProperty);
  form->SetSheetShowFunction(0xFE02, ShowAdjustIncProperty);
  form->SetSheetShowFunction(0xFE0F, ShowBaseTouchProperty);
  form->SetSheetShowFunction(0xFE05, ShowButtonRetuProperty);
}

}  // namespace tsheet

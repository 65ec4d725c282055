#include "editor/panels/touch/TouchGroups.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/help/ImageSelect.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/SheetHelpers.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/resources/ImageLib.h"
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

const uint8_t* Readable(int kind, int need) { return dsheet::SelectedRecord(kind, static_cast<size_t>(need)); }
uint8_t* Writable(int kind, int need) { return dsheet::WritableRecord(kind, static_cast<size_t>(need)); }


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

int EditNumber(const TEdit* e, int fallback) {
  int v = 0;
  return ParseDecimalText(e->Text(), &v) ? v : fallback;
}



std::string HexDigits(long v, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*lX", n, v & 0xFFFF);
  return buf;
}


TCheckBox* Check(SheetBinder& b, const std::string& name, const std::string& caption, int left,
                 int width) {
  const int kind = b.Kind();
  auto* c = Widget<TCheckBox>(b, name, left, width, 20);
  c->SetCaption(caption);
  return c;
}

TEdit* Edit(SheetBinder& b, const std::string& name, int left, int width, const std::string& text,
            bool digits) {
  const int kind = b.Kind();
  auto* e = Widget<TEdit>(b, name, left, width);
  e->SetText(text);
  if (digits) RefuseNonDigits(e);
  return e;
}

TButton* Button(SheetBinder& b, const std::string& name, const std::string& caption, int left) {
  const int kind = b.Kind();
  auto* button = Widget<TButton>(b, name, left, 48, 24);
  button->SetCaption(caption);
  return button;
}

// Page picture of page n into a preview, stretched, when the page and its file exist.
void PreviewPage(TImage* preview, int n) {
  preview->Picture()->Clear();
  if (n < 0 || !MainForm->IsPageIndexValid(static_cast<unsigned>(n))) return;
  const std::string path = MainForm->GetPagePicturePath(n);
  if (plat::FileExists(path)) preview->Picture()->LoadFromFile(path);
}

std::string PageNameOf(int index) {
  if (index < 0 || static_cast<size_t>(index) >= MainForm->PageVector.size()) return {};
  return MainForm->PageVector[static_cast<size_t>(index)]->PictureFileName;
}

// The name edit of a touch record: 119 bytes of UTF-8 and the NUL; an emptied edit takes the
// type's default name.

TEdit* NameEdit(SheetBinder& b, const std::string& name, const std::string& design,
                const std::string& chinese, const std::string& english, Step* show) {
  TEdit* e = b.NameEdit(name, "名称定义", chinese, english, 100, kNameField);
  e->SetText(design);
  *show = [] {};  // the binder shows the name in its own step
  return e;
}

// A check box storing 1 or 0 into a 16-bit field.
TCheckBox* FlagCheck16(SheetBinder& b, const std::string& name, const std::string& caption, int offset,
                       bool design, Step* show) {
  const int kind = b.Kind();
  auto* c = Check(b, name, caption);
  c->SetChecked(design);
  b.Skip(kRow);
  c->OnClick = [c, offset, kind](TObject*) {
    if (uint8_t* r = Writable(kind, offset + 2)) SetField(r, offset, Width::U16, c->Checked() ? 1 : 0);
  };
  *show = [c, offset, kind] {
    if (const uint8_t* r = Readable(kind, offset + 2)) SheetBinder::PutCheck(c, GetField(r, offset, Width::U16) != 0);
  };
  return c;
}

TEdit* HexField(SheetBinder& b, const std::string& name, const std::string& label, int offset,
                const std::string& design) {
  const int kind = b.Kind();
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
  const int kind = fx.kind;
  if (!LoadLibra) return;
  const int row = fx.libCombo->ItemIndex();
  if (row >= 0 && row < LoadLibra->ListBox1->Items()->Count()) LoadLibra->ListBox1->SetItemIndex(row);
  if (!MainForm->ImageLibraryList) return;
  const int selected = LoadLibra->ListBox1->ItemIndex();
  auto* lib = static_cast<CMyImageLib*>(ListGet(MainForm->ImageLibraryList, selected));
  if (!lib) return;
  const std::string path = plat::Utf16ToUtf8(lib->FullPath);
  LoadLibra->LoadImageLibrary(path);
  std::vector<TButton*> locked;
  for (const char* caption : {"加载", "删除", "上移", "下移"})
    for (int i = 0; i < LoadLibra->ControlCount(); ++i)
      if (auto* button = dynamic_cast<TButton*>(LoadLibra->Controls(i)); button && button->Caption() == caption)
        locked.push_back(button);
  LoadLibra->ListBox1->SetEnabled(false);
  for (TButton* button : locked) button->SetEnabled(false);
  LoadLibra->Picked = 0;
  LoadLibra->ShowModal();
  LoadLibra->ListBox1->SetEnabled(true);
  for (TButton* button : locked) button->SetEnabled(true);
  if (!LoadLibra->Picked) return;
  const int icon = LoadLibra->PickedIcon;
  fx.index->SetText(std::to_string(icon));
  TMyImage* c = MainForm->SelectedControl;
  const uint8_t* r = Readable(kind, kEffectLib + 2);
  if (!c || !r) return;
  MainForm->UpdateControlPreview(1, selected, icon);
  c->PreviewLibFile = path;
  c->PreviewFromLib = static_cast<int>(GetField(r, kEffectLib, Width::I16));
  c->PreviewIcon = icon;
}

// The page picker: the picked page's name into the control, its number into the index edit.
bool PickPage(TEdit* index, std::string TMyImage::*pageName) {
  if (!ImageSelect) return false;
  ImageSelect->Selected = 0;
  ImageSelect->ShowModal();
  if (!ImageSelect->Selected || !MainForm->SelectedControl) return false;
  MainForm->SelectedControl->*pageName = PageNameOf(ImageSelect->PageIndex);
  index->SetText(std::to_string(MainForm->PageNumberOfRow(ImageSelect->PageIndex)));
  return true;
}

// `basic`: the basic touch key's variant (negative indexes put "-1" back, unchecking the
// library box stores -1 itself, unchecking "no effect" also enables the switch's pick button).
Effect EffectGroup(SheetBinder& b, const std::vector<std::string>& n, bool basic, TButton** switchPick) {
  const int kind = b.Kind();
  auto* box = Widget<TGroupBox>(b, n[0], 8, 280, 150);
  box->SetCaption("按钮效果");
  TWinControl* outer = b.Container();
  const int after = b.NextTop() + 158;
  b.Into(box, 18);
  Effect fx;
  fx.kind = kind;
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

  fx.index->OnChange = [fx, basic, kind](TObject*) {
    if (!Readable(kind, kEffect + 2)) return;
    const int v = EditNumber(fx.index, -1);
    if (fx.lib->Checked()) {
      if (v < 0) {
        if (uint8_t* r = Writable(kind, kEffect + 2)) SetField(r, kEffectLib, Width::I16, 0);
        if (fx.index->Text() != "-1") fx.index->SetText("-1");
      } else if (uint8_t* r = Writable(kind, kEffect + 2)) {
        SetField(r, kEffect, Width::I16, v);
        SetField(r, kEffectLib, Width::I16, 1);
      }
      fx.preview->Picture()->Clear();
      return;
    }
    if (fx.index->Text().empty() || (basic && v < 0)) {
      if (fx.index->Text() != "-1") fx.index->SetText("-1");
      return;
    }
    if (uint8_t* r = Writable(kind, kEffect + 2)) SetField(r, kEffect, Width::I16, v);
    PreviewPage(fx.preview, v);
  };
  fx.none->OnClick = [fx, basic, switchPick, kind](TObject*) {
    if (!Readable(kind, kEffect + 2)) return;
    if (fx.none->Checked()) {
      fx.index->SetText("-1");
      fx.index->SetEnabled(false);
      fx.pick->SetEnabled(false);
      if (uint8_t* r = Writable(kind, kEffect + 2)) {
        SetField(r, kEffect, Width::I16, -1);
        SetField(r, kEffectLib, Width::I16, 0);
        MainForm->SelectedControl->PreviewFromLib = 0;
        MainForm->SelectedControl->PreviewIcon = -1;
      }
    } else {
      fx.index->SetEnabled(true);
      fx.pick->SetEnabled(true);
      if (basic && *switchPick) (*switchPick)->SetEnabled(true);
    }
  };
  fx.lib->OnClick = [fx, basic, kind](TObject*) {
    if (!Readable(kind, kEffect + 2)) return;
    if (fx.lib->Checked()) {
      fx.libCombo->SetEnabled(true);
      return;
    }
    fx.libCombo->SetEnabled(false);
    if (uint8_t* r = Writable(kind, kEffect + 2)) {
      SetField(r, kEffectLib, Width::I16, 0);
      if (basic) SetField(r, kEffect, Width::I16, -1);
      MainForm->SelectedControl->PreviewFromLib = 0;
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

Switch SwitchGroup(SheetBinder& b, const std::vector<std::string>& n, bool basic) {
  const int kind = b.Kind();
  auto* box = Widget<TGroupBox>(b, n[0], 8, 280, 96);
  box->SetCaption("页面切换");
  TWinControl* outer = b.Container();
  const int after = b.NextTop() + 104;
  b.Into(box, 18);
  Switch sw;
  sw.kind = kind;
  sw.preview = Widget<TImage>(b, n[1], 8, 60, 60);
  sw.preview->SetStretch(true);
  sw.index = Edit(b, n[2], 76, 60, basic ? "-1" : "0", true);
  sw.index->SetReadOnly(true);
  sw.pick = Button(b, n[3], "指定", 144);
  b.Skip(kRow);
  sw.none = Check(b, n[4], "不进行页面切换", 76, 130);
  b.Into(outer, after);

  sw.index->OnChange = [sw, basic, kind](TObject*) {
    if (!Readable(kind, kSwitch + 2)) return;
    const int v = EditNumber(sw.index, -1);
    if (sw.index->Text().empty() || (basic && v < 0)) {
      if (uint8_t* r = Writable(kind, kSwitch + 2)) SetField(r, kSwitch, Width::I16, -1);
      if (sw.index->Text() != "-1") sw.index->SetText("-1");
      return;
    }
    if (uint8_t* r = Writable(kind, kSwitch + 2)) SetField(r, kSwitch, Width::I16, v);
    PreviewPage(sw.preview, v);
  };
  sw.none->OnClick = [sw, basic, kind](TObject*) {
    if (!Readable(kind, kSwitch + 2)) return;
    const bool on = sw.none->Checked();
    if (on) {
      sw.index->SetText("-1");
      if (basic) {
        sw.preview->Picture()->Clear();
        if (uint8_t* r = Writable(kind, kSwitch + 2)) SetField(r, kSwitch, Width::I16, -1);
      }
    }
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
  fx.libCombo->SetItemIndex(row >= 0 && row < fx.libCombo->Items()->Count() ? static_cast<int>(row) : -1);
}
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
  if (effect >= 0 && !fx.lib->Checked()) PreviewPage(fx.preview, static_cast<int>(effect));
  PreviewPage(sw.preview, static_cast<int>(GetField(r, kSwitch, Width::I16)));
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
    if (zeroOnClick == 1 || (zeroOnClick == 2 && !v.check->Checked())) v.id->SetText("0");
  };
  v.id->OnChange = [v, kind](TObject*) {
    if (!Readable(kind, kVoiceId + 1)) return;
    if (v.id->Text().empty()) {
      if (uint8_t* r = Writable(kind, kVoiceId + 1)) r[kVoiceId] = 0;
      return;
    }
    int n = EditNumber(v.id, -1);
    if (n < 0) return;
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
  SheetBinder::PutCheck(v.check, on);
  v.id->SetEnabled(on);
  SheetBinder::PutText(v.id, on ? std::to_string(r[kVoiceId]) : "0");
}


// `free`: the bit edit takes any text, an emptied edit stays empty and stores 0, and choosing
// "位控制" reads the edit at once.
WriteMode WriteModeGroup(SheetBinder& b, const std::vector<std::string>& n, bool free) {
  const int kind = b.Kind();
  static const char* captions[] = {"按字节写变量", "写入高字节", "写入低字节", "位控制"};
  WriteMode w;
  w.kind = kind;
  for (int i = 0; i < 4; ++i) {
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
    w.radio[i]->OnClick = [w, i, kind](TObject*) {
      if (!w.radio[i]->Checked()) return;
      if (uint8_t* r = Writable(kind, kWriteMode + 2)) SetField(r, kWriteMode, Width::U16, i);
      w.bit->Hide();
      w.bitLabel->Hide();
    };
  w.radio[3]->OnClick = [w, free, kind](TObject*) {
    if (!w.radio[3]->Checked()) return;
    w.bit->Show();
    w.bitLabel->Show();
    if (free && !w.bit->Text().empty() && w.bit->OnChange) w.bit->OnChange(w.bit);
  };
  if (free) {
    w.bit->OnChange = [w, kind](TObject*) {
      if (!Readable(kind, kWriteMode + 2)) return;
      const std::string text = w.bit->Text();
      unsigned v = 0;
      if (text.empty()) {
        v = 0;
      } else if (!ParseHexText(text, &v)) {
        MessageBox("'0x" + text + "' is not a valid integer value.", "Error", mbOK);
        return;
      } else if (v >= 0x20) {
        v = 0x1F;
        if (text != "1F") w.bit->SetText("1F");
      }
      if (uint8_t* r = Writable(kind, kWriteMode + 2)) SetField(r, kWriteMode, Width::U16, v);
    };
    return w;
  }
  w.bit->OnChange = [w, kind](TObject*) {
    if (!Readable(kind, kWriteMode + 2)) return;
    const std::string text = w.bit->Text();
    if (DropChar(w.bit, FirstNonHexChar(text))) return;
    if (text.empty()) {
      w.bit->SetText("10");
      if (uint8_t* r = Writable(kind, kWriteMode + 2)) SetField(r, kWriteMode, Width::U16, 0);
      return;
    }
    unsigned v = 0;
    if (!ParseHexText(text, &v)) return;
    if (v > 0x1F) {
      w.bit->SetText("1f");
      return;
    }
    if (uint8_t* r = Writable(kind, kWriteMode + 2)) SetField(r, kWriteMode, Width::U16, v);
  };
  return w;
}

void ShowWriteMode(const WriteMode& w) {
  const int kind = w.kind;
  const uint8_t* r = Readable(kind, kWriteMode + 2);
  if (!r) return;
  const long mode = GetField(r, kWriteMode, Width::U16);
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


// The 16-bit function row: the row itself, 0 none.
Function16 FunctionGroup(SheetBinder& b, const std::string& group, const std::string& caption,
                         const std::string& combo, const std::string& use, int offset, bool hidden,
                         Step* show) {
  const int kind = b.Kind();
  auto* box = Widget<TGroupBox>(b, group, 8, 280, 52);
  box->SetCaption(caption);
  if (hidden) box->Hide();
  TWinControl* outer = b.Container();
  const int after = b.NextTop() + (hidden ? 0 : 60);
  b.Into(box, 20);
  b.Label(combo + "Label", "函数名称：");
  Function16 f;
  f.kind = kind;
  f.combo = Widget<TComboBox>(b, combo, 80, 120);
  f.combo->SetStyle(csDropDownList);
  f.combo->SetEnabled(false);
  f.use = Check(b, use, "使用", 210, 60);
  b.Into(outer, after);
  f.combo->OnChange = [f, offset, kind](TObject*) {
    if (uint8_t* r = Writable(kind, offset + 2))
      SetField(r, offset, Width::U16, f.use->Checked() ? std::max(0, f.combo->ItemIndex()) : 0);
  };
  f.use->OnClick = [f, offset, kind](TObject*) {
    if (!Readable(kind, offset + 2)) return;
    f.combo->SetEnabled(f.use->Checked());
    if (f.use->Checked()) return;
    if (uint8_t* r = Writable(kind, offset + 2)) SetField(r, offset, Width::U16, 0);
    f.combo->SetItemIndex(-1);
  };
  *show = [f, offset, kind] {
    const uint8_t* r = Readable(kind, offset + 2);
    if (!r) return;
    const long row = GetField(r, offset, Width::U16);
    SheetBinder::PutCheck(f.use, row != 0);
    f.combo->SetItemIndex(row != 0 && row < f.combo->Items()->Count() ? static_cast<int>(row) : -1);
  };
  return f;
}

// The 32-bit function word: bit 24 the use flag, the low 16 bits the row.
Function16 FunctionGroup32(SheetBinder& b, const std::string& group, const std::string& combo,
                           const std::string& use, int offset, Step* show) {
  const int kind = b.Kind();
  auto* box = Widget<TGroupBox>(b, group, 8, 280, 52);
  box->SetCaption("二次开发功能函数");
  TWinControl* outer = b.Container();
  const int after = b.NextTop() + 60;
  b.Into(box, 20);
  b.Label(combo + "Label", "函数名称：");
  Function16 f;
  f.kind = kind;
  f.combo = Widget<TComboBox>(b, combo, 80, 120);
  f.combo->SetStyle(csDropDownList);
  f.combo->SetEnabled(false);
  f.use = Check(b, use, "使用", 210, 60);
  b.Into(outer, after);
  f.combo->OnChange = [f, offset, kind](TObject*) {
    if (uint8_t* r = Writable(kind, offset + 4))
      SetField(r, offset, Width::I32, f.use->Checked() ? (std::max(0, f.combo->ItemIndex()) | 0x01000000) : 0);
  };
  f.use->OnClick = [f, offset, kind](TObject*) {
    if (!Readable(kind, offset + 4)) return;
    f.combo->SetEnabled(f.use->Checked());
    uint8_t* r = Writable(kind, offset + 4);
    if (f.use->Checked()) {
      if (r) SetField(r, offset, Width::I32, GetField(r, offset, Width::I32) | 0x01000000);
      return;
    }
    if (r) SetField(r, offset, Width::I32, 0);
    f.combo->SetItemIndex(-1);
  };
  *show = [f, offset, kind] {
    const uint8_t* r = Readable(kind, offset + 4);
    if (!r) return;
    const auto word = static_cast<uint32_t>(GetField(r, offset, Width::I32));
    const bool on = (word >> 24) == 1;
    SheetBinder::PutCheck(f.use, on);
    const int row = static_cast<int>(word & 0xFFFF);
    f.combo->SetItemIndex(on && row < f.combo->Items()->Count() ? row : -1);
  };
  return f;
}

// ---- Modbus write group and BACnet binding of the touch records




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
  c->SetBounds(x, y, caption.empty() ? 20 : 180, 20);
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


void ShowBacnetObject(const Protocol& p) {
  const int kind = p.kind;
  const uint8_t* r = Readable(kind, kGroupsEnd);
  if (!r) return;
  const long id = GetField(r, kInstance, Width::I32), type = GetField(r, kObjType, Width::I16);
  p.bType->SetText(type >= 0 && type < 6 ? MainForm->BacnetObjectTypeNames[type] : std::string());
  p.bId->SetText(std::to_string(id));
}

// n: panel, Modbus group, use, from-address, "0x" label, station, register, function, length
// label, length, float box (may be empty), BACnet group, use, auto refresh, time, template,
// point, address, network, device, type, id.
Protocol ProtocolPanel(SheetBinder& b, const std::vector<std::string>& n, const ProtocolRules& rules) {
  const int kind = b.Kind();
  Protocol p;
  p.kind = kind;
  p.panel = new TPanel(b.Container(), n[0]);
  p.panel->SetBevelOuter(bvNone);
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

  auto flag = [kind](TCheckBox* c, int offset) {
    c->OnClick = [c, offset, kind](TObject*) {
      if (uint8_t* r = Writable(kind, kGroupsEnd)) r[offset] = c->Checked() ? 1 : 0;
    };
  };
  flag(p.use, kUse);
  flag(p.bUse, kUse);
  flag(p.bAuto, kAuto);
  if (p.useFloat) {
    const int offset = rules.floatOffset;
    TCheckBox* c = p.useFloat;
    c->OnClick = [c, offset, kind](TObject*) {
      if (uint8_t* r = Writable(kind, offset + 2)) SetField(r, offset, Width::U16, c->Checked() ? 1 : 0);
    };
  }
  p.fromAddr->OnClick = [p, rules, kind](TObject*) {
    if (!Readable(kind, kGroupsEnd)) return;
    if (uint8_t* r = Writable(kind, kGroupsEnd)) r[kFromAddr] = p.fromAddr->Checked() ? 1 : 0;
    if (rules.fromAddrPutsZero) p.station->SetText("0");
  };
  if (!rules.stationFilter) {
    // Digits only while the station is a number; free text while it is a variable address.
    TCheckBox* fromAddr = p.fromAddr;
    p.station->OnKeyPress = [fromAddr, kind](TObject*, char& key) {
      if (!fromAddr->Checked() && static_cast<unsigned char>(key) >= 0x20 && (key < '0' || key > '9')) key = 0;
    };
  }
  p.station->OnChange = [p, rules, kind](TObject*) {
    if (!Readable(kind, kGroupsEnd)) return;
    const std::string text = p.station->Text();
    if (rules.stationFilter && DropChar(p.station, FirstNonHexChar(text))) return;
    if (text.empty()) {
      if (rules.stationEmptyPutsZero) p.station->SetText("0");
      return;
    }
    long v = 0;
    if (p.fromAddr->Checked()) {
      unsigned h = 0;
      if (!ParseHexText(text, &h)) return ConversionError(text);
      v = static_cast<long>(h);
    } else {
      int d = 0;
      if (!ParseDecimalText(text, &d)) return ConversionError(text);
      if (rules.stationBound && d >= 256) {
        if (text != "255") p.station->SetText("255");
        return;
      }
      v = d;
    }
    if (uint8_t* r = Writable(kind, kGroupsEnd)) SetField(r, kStation, Width::U16, v & 0xFFFF);
  };
  p.reg->OnChange = [p, rules, kind](TObject*) {
    if (!Readable(kind, kGroupsEnd)) return;
    const std::string text = p.reg->Text();
    if (DropChar(p.reg, FirstNonHexChar(text))) return;
    uint8_t* r = Writable(kind, kGroupsEnd);
    if (text.empty()) {
      if (r && rules.regEmptyStoresZero) SetField(r, kRegOrTime, Width::U16, 0);
      return;
    }
    unsigned v = 0;
    if (!ParseHexText(text, &v)) return ConversionError(text);
    if (r) SetField(r, kRegOrTime, Width::U16, v & 0xFFFF);
  };
  p.function->OnChange = [p, kind](TObject*) {
    if (!Readable(kind, kGroupsEnd)) return;
    const int row = p.function->ItemIndex();
    uint8_t* r = Writable(kind, kGroupsEnd);
    if (r) r[kFunction] = static_cast<uint8_t>(TMainForm::ModbusWriteCodeOfIndex(row));
    p.length->SetVisible(row == 3);
    p.lengthLabel->SetVisible(row == 3);
    if (row != 3 && r) SetField(r, kLength, Width::I16, 0);
  };
  p.length->OnChange = [p, kind](TObject*) {
    if (!Readable(kind, kGroupsEnd) || p.length->Text().empty()) return;
    int v = 0;
    if (!ParseDecimalText(p.length->Text(), &v)) return ConversionError(p.length->Text());
    if (uint8_t* r = Writable(kind, kGroupsEnd)) SetField(r, kLength, Width::I16, v);
  };
  p.bTime->OnChange = [p, kind](TObject*) {
    if (!Readable(kind, kGroupsEnd)) return;
    if (p.bTime->Text().empty()) {
      p.bTime->SetText("0");
      return;
    }
    int v = 0;
    if (!ParseDecimalText(p.bTime->Text(), &v)) return ConversionError(p.bTime->Text());
    if (uint8_t* r = Writable(kind, kGroupsEnd)) SetField(r, kRegOrTime, Width::U16, v & 0xFFFF);
  };
  auto addressLike = [kind](TEdit* e, int offset) {
    e->OnChange = [e, offset, kind](TObject*) {
      if (!Readable(kind, kGroupsEnd)) return;
      uint8_t* r = Writable(kind, kGroupsEnd);
      if (e->Text().empty()) {
        if (r) SetField(r, offset, Width::I32, 0);
        return;
      }
      int v = 0;
      if (!ParseDecimalText(e->Text(), &v)) return ConversionError(e->Text());
      if (r) SetField(r, offset, Width::I32, static_cast<int16_t>(v & 0xFFFF));
    };
  };
  addressLike(p.bAddress, kBAddress);
  addressLike(p.bNetwork, kBNetwork);
  p.bTemplate->OnChange = [p, kind](TObject*) {
    const int row = p.bTemplate->ItemIndex();
    if (row < 0 || row > p.bTemplate->Items()->Count()) return;
    if (uint8_t* r = Writable(kind, kGroupsEnd)) SetField(r, kTemplate, Width::I16, row);
    p.bPoint->Items()->Clear();
    for (const std::string& name : MainForm->BacnetPointTable[0]) p.bPoint->Items()->Add(name);
  };
  p.bPoint->OnChange = [p, kind](TObject*) {
    const int row = p.bPoint->ItemIndex();
    const auto& ids = MainForm->BacnetPointTable[1];
    const auto& types = MainForm->BacnetPointTable[2];
    if (row < 0 || static_cast<size_t>(row) >= ids.size() || static_cast<size_t>(row) >= types.size()) return;
    int id = 0, type = 0;
    if (!ParseDecimalText(ids[static_cast<size_t>(row)], &id)) return ConversionError(ids[static_cast<size_t>(row)]);
    if (!ParseDecimalText(types[static_cast<size_t>(row)], &type)) return ConversionError(types[static_cast<size_t>(row)]);
    if (uint8_t* r = Writable(kind, kGroupsEnd)) {
      SetField(r, kInstance, Width::I32, id);
      SetField(r, kObjType, Width::I16, type);
    }
    ShowBacnetObject(p);
  };
  return p;
}

void ShowModbusGroup(const Protocol& p) {
  const int kind = p.kind;
  const uint8_t* r = Readable(kind, kGroupsEnd);
  if (!r) return;
  const std::vector<uint8_t> rec(r, r + kGroupsEnd);  // fields read before any widget echoes
  const int row = TMainForm::ModbusWriteIndexOfCode(rec[kFunction]);
  SheetBinder::PutText(p.reg, HexDigits(GetField(rec.data(), kRegOrTime, Width::U16), 4));
  p.function->SetItemIndex(row);
  p.length->SetVisible(row == 3);
  p.lengthLabel->SetVisible(row == 3);
  if (row == 3) SheetBinder::PutText(p.length, std::to_string(GetField(rec.data(), kLength, Width::I16)));
  SheetBinder::PutCheck(p.fromAddr, rec[kFromAddr] != 0);
  SheetBinder::PutCheck(p.use, rec[kUse] != 0);
  const long station = GetField(rec.data(), kStation, Width::U16);
  p.hexLabel->SetVisible(rec[kFromAddr] != 0);
  SheetBinder::PutText(p.station, rec[kFromAddr] ? HexDigits(station, 4) : std::to_string(station));
}

void ShowProtocolVisibility(const Protocol& p) {
  const int kind = p.kind;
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
    p.panel->SetHeight(p.bacnet->Top() + p.bacnet->Height());
    const uint8_t* r = Readable(kind, kGroupsEnd);
    if (!r) return;
    const std::vector<uint8_t> rec(r, r + kGroupsEnd);
    const long tmpl = GetField(rec.data(), kTemplate, Width::I16);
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
  text("Edit260", c->KeyControl ? HexDigits(c->KeyCode & 0xFF, 2) : "0");
  check("CheckBox140", c->VoiceControl != 0);
  text("Edit261", c->VoiceControl ? HexDigits(c->VoiceId, 2) : "0");
  text("Edit273", c->VoiceControl ? HexDigits(c->VoiceSegments & 0xF, 1) : "0");
}


// The key value group: the hex edit and its "指定" button (the key code picker).
TEdit* KeyValueGroup(SheetBinder& b, const std::string& edit, const std::string& button) {
  const int kind = b.Kind();
  TEdit* e = HexField(b, edit, "键值(0x)", kKeyValue, "00");
  auto* pick = new TButton(b.Container(), button);
  pick->SetCaption("指定");
  pick->SetBounds(220, e->Top(), 48, 24);
  pick->OnClick = [kind](TObject*) {
    if (KeyPadSetting) KeyPadSetting->ShowModal();
  };
  return e;
}

}  // namespace tsheet

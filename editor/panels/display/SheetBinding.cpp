#include "editor/panels/display/SheetBinding.h"

#include <cstring>

#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/SheetHelpers.h"
#include "editor/project/MyImage.h"
#include "editor/resources/LoadLibra.h"
#include "platform/text/Text.h"
#include "shared/core/GenericList.h"

namespace dsheet {
namespace {

constexpr int kLabelLeft = 8;
constexpr int kFieldLeft = 130;
constexpr int kRow = 28;
constexpr size_t kNameOffset = 10;
constexpr size_t kNameSize = 128;

void ConversionError(const std::string& text) {
  MessageBox("'" + text + "' is not a valid integer value.", "Error", mbOK);
}

std::string Hex4(long v) {
  static const char* digits = "0123456789ABCDEF";
  std::string s(4, '0');
  for (int i = 3; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = digits[v & 15];
  return s;
}

size_t WidthBytes(Width w) {
  switch (w) {
    case Width::U8: return 1;
    case Width::U16:
    case Width::I16: return 2;
    case Width::I32: return 4;
  }
  return 1;
}



bool ParseHex(const std::string& text, long* out) {
  unsigned v = 0;
  if (!ParseHexText(text, &v)) return false;
  *out = static_cast<long>(v);
  return true;
}

}  // namespace

// Digit-only edits refuse other typed characters; control keys pass.
void RefuseNonDigits(TEdit* edit, std::function<bool()> active) {
  edit->OnKeyPress = [active](TObject*, char& key) {
    if (active && !active()) return;
    if (static_cast<unsigned char>(key) >= 0x20 && (key < '0' || key > '9')) key = 0;
  };
}

// Deletes the character at the 1-based byte position; true when one was deleted.
bool DropChar(TEdit* edit, int position) {
  if (position <= 0) return false;
  std::string t = edit->Text();
  t.erase(static_cast<size_t>(position - 1), 1);
  // A multi-byte character loses all its bytes, not one.
  while (static_cast<size_t>(position - 1) < t.size() &&
         (static_cast<unsigned char>(t[static_cast<size_t>(position - 1)]) & 0xC0) == 0x80)
    t.erase(static_cast<size_t>(position - 1), 1);
  edit->SetText(t);
  return true;
}

uint8_t* SelectedRecord(size_t need) {
  if (!MainForm || !MainForm->SelectedControl) return nullptr;
  TMyImage* c = MainForm->SelectedControl;
  auto& rec = c->DisplayRecord ? c->DisplayRecord : c->TouchRecord;
  if (!rec || rec->bytes.size() < need) return nullptr;
  return rec->bytes.data();
}

int ProjectProtocol() {
  return ProjectRootRecord ? static_cast<int>(ProjectRootRecord->record.protocol) : -1;
}

long GetField(const uint8_t* r, int offset, Width width) {
  const auto* p = r + offset;
  switch (width) {
    case Width::U8: return p[0];
    case Width::U16: return p[0] | (p[1] << 8);
    case Width::I16: return static_cast<int16_t>(p[0] | (p[1] << 8));
    case Width::I32:
      return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                  (static_cast<uint32_t>(p[2]) << 16) |
                                  (static_cast<uint32_t>(p[3]) << 24));
  }
  return 0;
}

void SetField(uint8_t* r, int offset, Width width, long value) {
  const auto v = static_cast<uint32_t>(value);
  for (size_t i = 0; i < WidthBytes(width); ++i) r[offset + static_cast<int>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t ToRgb565(TColor colour) {
  const auto rgb = static_cast<uint32_t>(ColorToRGB(colour));
  const uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

TColor FromRgb565(uint16_t v) {
  return RGBColor(((v >> 11) & 31) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3);
}

SheetBinder::SheetBinder(TWinControl* sheet) : sheet_(sheet), container_(sheet) {}

void SheetBinder::Into(TWinControl* container, int top) {
  container_ = container;
  top_ = top;
}

TLabel* SheetBinder::Label(const std::string& name, const std::string& caption) {
  auto* l = new TLabel(container_, name);
  l->SetCaption(caption);
  l->SetLeft(kLabelLeft);
  l->SetTop(top_ + 4);
  return l;
}

void SheetBinder::PutText(TEdit* edit, const std::string& text) {
  if (edit->Text() == text) {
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
    if (static_cast<unsigned char>(key) < 0x20 || edit->SelLength() > 0) return;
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
  if (!LoadLibra || PendingCombos().empty()) return;
  for (TComboBox* c : PendingCombos()) LoadLibra->LibraryCombos.push_back(c);
  PendingCombos().clear();
  LoadLibra->UpdateLibraryCombos();
}

void SheetBinder::Show() {
  FlushLibraryCombos();
  ++showing_;
  for (auto& step : steps_) step();
  --showing_;
}

TEdit* SheetBinder::NameEdit(const std::string& name, const std::string& label,
                             const std::string& chinese, const std::string& english, int maxChars) {
  if (!label.empty()) Label(name + "Label", label);
  auto* e = new TEdit(container_, name);
  e->SetBounds(kFieldLeft, top_, 150, 22);
  if (maxChars > 0) e->SetMaxLength(maxChars);
  top_ += kRow;
  e->OnChange = [e, chinese, english](TObject*) {
    uint8_t* r = SelectedRecord(kNameOffset + kNameSize);
    if (!r) return;
    const std::string text = e->Text();
    if (text.empty()) {
      e->SetText(chinese);
      if (MainForm->LanguageFlag() == 1) e->SetText(english);
      return;
    }
    // The text and its NUL; bytes after the NUL stay as they were.
    const std::string cut = plat::CutUtf8(text, kNameSize - 1);
    std::memcpy(r + kNameOffset, cut.c_str(), cut.size() + 1);
  };
  steps_.push_back([e] {
    const uint8_t* r = SelectedRecord(kNameOffset + kNameSize);
    if (!r) return;
    const char* p = reinterpret_cast<const char*>(r + kNameOffset);
    std::string text(p, strnlen(p, kNameSize));
    if (!plat::IsUtf8(text)) text.clear();
    PutText(e, text);
  });
  return e;
}

TEdit* SheetBinder::HexEdit(const std::string& name, const std::string& label, const HexSpec& spec) {
  if (!label.empty()) Label(name + "Label", label);
  auto* e = new TEdit(container_, name);
  e->SetBounds(kFieldLeft, top_, 80, 22);
  if (spec.maxChars > 0) e->SetMaxLength(spec.maxChars);
  top_ += kRow;
  const size_t need = static_cast<size_t>(spec.offset) + WidthBytes(spec.width);
  e->OnChange = [e, spec, need](TObject*) {
    uint8_t* r = SelectedRecord(need);
    if (!r) return;
    const std::string text = e->Text();
    if (spec.filter && DropChar(e, FirstNonHexChar(text))) return;
    if (text.empty()) {
      if (spec.empty == Empty::PutZero) e->SetText("0");
      else if (spec.empty == Empty::SetZero) SetField(r, spec.offset, spec.width, 0);
      return;
    }
    long v = 0;
    if (!ParseHex(text, &v)) {
      ConversionError(text);
      return;
    }
    SetField(r, spec.offset, spec.width, v & 0xFFFF);
  };
  steps_.push_back([e, spec, need] {
    const uint8_t* r = SelectedRecord(need);
    if (!r) return;
    PutText(e, Hex4(GetField(r, spec.offset, spec.width) & 0xFFFF));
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
  const size_t need = static_cast<size_t>(spec.offset) + WidthBytes(spec.width);
  e->OnChange = [e, spec, need](TObject*) {
    uint8_t* r = SelectedRecord(need);
    if (!r) return;
    const std::string text = e->Text();
    if (spec.input == Input::Filtered && DropChar(e, FirstNonDigitChar(text))) return;
    if (text.empty()) {
      switch (spec.empty) {
        case Empty::Keep: break;
        case Empty::PutZero: e->SetText("0"); break;
        case Empty::SetZero: SetField(r, spec.offset, spec.width, 0); break;
        case Empty::PutOneEcho: e->SetText("1"); break;
        case Empty::PutZeroMinusOne:
          e->SetText("0");
          if ((r = SelectedRecord(need))) SetField(r, spec.offset, spec.width, -1);
          break;
      }
      return;
    }
    int v = 0;
    if (!ParseDecimalText(text, &v)) {
      ConversionError(text);
      return;
    }
    const long high = spec.dynamicHigh ? spec.dynamicHigh() : spec.high;
    if ((spec.hasHigh || spec.dynamicHigh) && v > high) {
      const std::string put = spec.overText.empty() ? std::to_string(high) : spec.overText;
      if (put != text) {
        e->SetText(put);
        return;
      }
    }
    if (spec.hasLow && v < spec.low) {
      const std::string put = std::to_string(spec.low);
      if (put != text) {
        e->SetText(put);
        return;
      }
    }
    SetField(r, spec.offset, spec.width, v);
  };
  steps_.push_back([e, spec, need] {
    const uint8_t* r = SelectedRecord(need);
    if (!r) return;
    PutText(e, std::to_string(GetField(r, spec.offset, spec.width)));
  });
  return e;
}

TEdit* SheetBinder::CodePageEdit(const std::string& name, const std::string& label, int offset,
                                 int textBytes, int maxChars) {
  if (!label.empty()) Label(name + "Label", label);
  auto* e = new TEdit(container_, name);
  e->SetBounds(kFieldLeft, top_, 150, 22);
  if (maxChars > 0) e->SetMaxLength(maxChars);
  top_ += kRow;
  const size_t need = static_cast<size_t>(offset + textBytes + 1);
  e->OnChange = [e, offset, textBytes, need](TObject*) {
    uint8_t* r = SelectedRecord(need);
    if (!r || e->Text().empty()) return;
    const std::string local = plat::CutGbk(plat::Utf8ToGbk(e->Text()), static_cast<size_t>(textBytes));
    std::memcpy(r + offset, local.c_str(), local.size() + 1);
  };
  steps_.push_back([e, offset, textBytes, need] {
    const uint8_t* r = SelectedRecord(need);
    if (!r) return;
    const char* p = reinterpret_cast<const char*>(r + offset);
    PutText(e, plat::GbkToUtf8(std::string(p, strnlen(p, static_cast<size_t>(textBytes + 1)))));
  });
  return e;
}

TComboBox* SheetBinder::IndexCombo(const std::string& name, const std::string& label, int offset,
                                   const std::vector<std::string>& items, uint8_t mask) {
  if (!label.empty()) Label(name + "Label", label);
  auto* c = new TComboBox(container_, name);
  c->SetStyle(csDropDownList);
  c->SetBounds(kFieldLeft, top_, 150, 22);
  for (const std::string& item : items) c->Items()->Add(item);
  top_ += kRow;
  const size_t need = static_cast<size_t>(offset) + 1;
  c->OnChange = [c, offset, mask, need](TObject*) {
    uint8_t* r = SelectedRecord(need);
    if (!r || c->ItemIndex() < 0) return;
    r[offset] = static_cast<uint8_t>((r[offset] & ~mask) | (c->ItemIndex() & mask));
  };
  steps_.push_back([c, offset, mask, need] {
    const uint8_t* r = SelectedRecord(need);
    if (!r) return;
    const int i = r[offset] & mask;
    c->SetItemIndex(i < c->Items()->Count() ? i : -1);
  });
  return c;
}

TComboBox* SheetBinder::LibraryCombo(const std::string& name, const std::string& label, int offset) {
  if (!label.empty()) Label(name + "Label", label);
  auto* c = new TComboBox(container_, name);
  c->SetStyle(csDropDownList);
  c->SetBounds(kFieldLeft, top_, 150, 22);
  top_ += kRow;
  RegisterLibraryCombo(c);
  const size_t need = static_cast<size_t>(offset) + 1;
  c->OnChange = [c, offset, need](TObject*) {
    uint8_t* r = SelectedRecord(need);
    if (r && c->ItemIndex() >= 0) r[offset] = static_cast<uint8_t>(c->ItemIndex());
  };
  steps_.push_back([c, offset, need] {
    const uint8_t* r = SelectedRecord(need);
    if (!r) return;
    const int count = MainForm->ImageLibraryList ? ListCount(MainForm->ImageLibraryList) : 0;
    c->SetItemIndex(r[offset] < count && r[offset] < c->Items()->Count() ? r[offset] : -1);
  });
  return c;
}

TCheckBox* SheetBinder::FlagCheck(const std::string& name, const std::string& caption, int offset,
                                  uint8_t bit) {
  auto* b = new TCheckBox(container_, name);
  b->SetCaption(caption);
  b->SetBounds(kLabelLeft, top_, 220, 20);
  top_ += kRow;
  const size_t need = static_cast<size_t>(offset) + 1;
  b->OnClick = [b, offset, bit, need](TObject*) {
    uint8_t* r = SelectedRecord(need);
    if (!r) return;
    if (bit == 0) r[offset] = b->Checked() ? 1 : 0;
    else r[offset] = static_cast<uint8_t>(b->Checked() ? (r[offset] | bit) : (r[offset] & ~bit));
  };
  steps_.push_back([b, offset, bit, need] {
    const uint8_t* r = SelectedRecord(need);
    if (!r) return;
    PutCheck(b, bit == 0 ? r[offset] != 0 : (r[offset] & bit) != 0);
  });
  return b;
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
    colourEdit->SetText(Hex4(ToRgb565(dialog.Color)));
    paint(dialog.Color);
  };
  if (paintOnShow) {
    steps_.push_back([paint, offset] {
      const uint8_t* r = SelectedRecord(static_cast<size_t>(offset) + 2);
      if (r) paint(FromRgb565(static_cast<uint16_t>(GetField(r, offset, Width::U16))));
    });
  }
  return s;
}

// ---- Protocol groups

namespace {
constexpr int kBacnetTemplate = 138, kBacnetAddress = 140, kBacnetNetwork = 144;
constexpr int kRefreshOrObjectId = 152, kStation = 156, kAutoRefresh = 158, kFunction = 159;
constexpr int kUse = 160, kStationFromVar = 161, kRegisterOrRefresh = 162, kSpareOrType = 164;
constexpr size_t kOverlayEnd = 166;

const std::vector<std::string>& ReadFunctionItems() {
  static const std::vector<std::string> items = {
      "读输入线圈状态(0x1)", "读输入位状态(0x2)", "读保存寄存器数据(0x3)",
      "读输入寄存器数据(0x4)", "读取异常状态(0x7)", "读取从机标示(0x11)"};
  return items;
}

bool ModbusInUse() { return ProjectProtocol() == 1; }
bool BacnetInUse() { return ProjectProtocol() == 2; }

uint8_t* Overlay() { return SelectedRecord(kOverlayEnd); }

TEdit* GroupEdit(TWinControl* parent, const std::string& name, const std::string& label, int y,
                 int maxChars) {
  auto* l = new TLabel(parent, name + "Label");
  l->SetCaption(label);
  l->SetLeft(8);
  l->SetTop(y + 4);
  auto* e = new TEdit(parent, name);
  e->SetBounds(110, y, 80, 22);
  if (maxChars > 0) e->SetMaxLength(maxChars);
  return e;
}

TCheckBox* GroupCheck(TWinControl* parent, const std::string& name, const std::string& caption,
                      int x, int y) {
  auto* b = new TCheckBox(parent, name);
  b->SetCaption(caption);
  b->SetBounds(x, y, caption.empty() ? 20 : 200, 20);
  return b;
}

TComboBox* GroupCombo(TWinControl* parent, const std::string& name, const std::string& label, int y) {
  auto* l = new TLabel(parent, name + "Label");
  l->SetCaption(label);
  l->SetLeft(8);
  l->SetTop(y + 4);
  auto* c = new TComboBox(parent, name);
  c->SetStyle(csDropDownList);
  c->SetBounds(110, y, 160, 22);
  return c;
}
}  // namespace

ProtocolGroups::ProtocolGroups(SheetBinder& binder, const std::string& panel,
                               const ModbusNames& m, const ModbusRules& rules, const BacnetNames& b)
    : rules_(rules) {
  TWinControl* parent = binder.Container();
  panel_ = new TPanel(parent, panel);
  panel_->SetBevelOuter(bvNone);
  panel_->SetBounds(0, binder.NextTop(), 290, 0);
  binder.Skip(8);

  modbusGroup_ = new TGroupBox(panel_, m.group);
  modbusGroup_->SetCaption("Modbus功能扩展");
  modbusGroup_->SetBounds(4, 0, 282, 230);
  use_ = GroupCheck(modbusGroup_, m.use, "使用ModBus读写信息", 8, 18);
  int y = 44;
  if (rules.stationVarSwitch) stationVar_ = GroupCheck(modbusGroup_, m.stationVar, "", 200, y);
  station_ = GroupEdit(modbusGroup_, m.station, rules.stationVarSwitch ? "站号：" : "从站号:", y,
                       rules.stationChars);
  if (!m.hexLabel.empty()) {
    hexLabel_ = new TLabel(modbusGroup_, m.hexLabel);
    hexLabel_->SetCaption("0x");
    hexLabel_->SetLeft(92);
    hexLabel_->SetTop(y + 4);
    hexLabel_->SetVisible(false);
  }
  y += 28;
  reg_ = GroupEdit(modbusGroup_, m.reg, "地址：", y, 4);
  y += 28;
  refresh_ = GroupEdit(modbusGroup_, m.refresh, "自动刷新时间", y, 4);
  RefuseNonDigits(refresh_);
  autoRefresh_ = GroupCheck(modbusGroup_, m.autoRefresh, "", 200, y);
  y += 28;
  spare_ = GroupEdit(modbusGroup_, m.spare, "", y, 4);
  y += 28;
  function_ = GroupCombo(modbusGroup_, m.function, "操作指令：", y);
  for (const std::string& s : ReadFunctionItems()) function_->Items()->Add(s);
  auto* tips = new TButton(modbusGroup_, m.group + "Tips");
  tips->SetCaption("Tips");
  tips->SetBounds(8, y + 30, 60, 24);

  bacnetGroup_ = new TGroupBox(panel_, b.group);
  bacnetGroup_->SetCaption("BacNet协议");
  bacnetGroup_->SetBounds(4, 236, 282, 330);
  bUse_ = GroupCheck(bacnetGroup_, b.use, "是否使用BacNet协议", 8, 18);
  bAuto_ = GroupCheck(bacnetGroup_, b.autoRefresh, "自动刷新", 8, 42);
  bRefresh_ = GroupEdit(bacnetGroup_, b.refresh, "时间", 66, 4);
  RefuseNonDigits(bRefresh_);
  bTemplate_ = GroupCombo(bacnetGroup_, b.tmpl, "文件名字", 94);
  bAddress_ = GroupEdit(bacnetGroup_, b.address, "地址(0x):", 122, 6);
  RefuseNonDigits(bAddress_);
  bNetwork_ = GroupEdit(bacnetGroup_, b.network, "网络", 150, 5);
  RefuseNonDigits(bNetwork_);
  bDevice_ = GroupEdit(bacnetGroup_, b.device, "设备号", 178, 0);
  bPoint_ = GroupCombo(bacnetGroup_, b.point, "操作指令：", 206);
  bType_ = GroupEdit(bacnetGroup_, b.type, "对象类型:", 234, 0);
  bType_->SetReadOnly(true);
  bId_ = GroupEdit(bacnetGroup_, b.id, "对象ID:", 262, 0);
  bId_->SetReadOnly(true);

  // Modbus handlers: they write only while the Modbus group is the one in use.
  if (rules.linkCheck) {
    use_->OnClick = [this](TObject*) {
      if (uint8_t* r = Overlay(); r && ModbusInUse()) r[kUse] = use_->Checked() ? 1 : 0;
    };
  } else if (!m.stationVar.empty()) {
    GroupCheck(modbusGroup_, m.stationVar, "", 200, 44);  // present, without a handler
  }
  if (stationVar_) {
    RefuseNonDigits(station_, [this] { return !stationVar_->Checked(); });
    stationVar_->OnClick = [this](TObject*) {
      if (hexLabel_) hexLabel_->SetVisible(stationVar_->Checked());
      uint8_t* r = Overlay();
      if (!r || !ModbusInUse()) return;
      r[kStationFromVar] = stationVar_->Checked() ? 1 : 0;
      station_->SetText("0");
    };
  } else {
    RefuseNonDigits(station_);
  }
  station_->OnChange = [this](TObject*) {
    uint8_t* r = Overlay();
    if (!r || !ModbusInUse()) return;
    const std::string text = station_->Text();
    if (text.empty()) {
      if (rules_.stationEmpty == Empty::PutZero) station_->SetText("0");
      return;
    }
    if (stationVar_ && stationVar_->Checked()) {
      long v = 0;
      if (!ParseHex(text, &v)) return ConversionError(text);
      SetField(r, kStation, Width::U16, v & 0xFFFF);
      return;
    }
    int v = 0;
    if (!ParseDecimalText(text, &v)) return ConversionError(text);
    if (rules_.stationBound && v > 255) {
      station_->SetText("255");
      return;
    }
    SetField(r, kStation, Width::U16, v & 0xFFFF);
  };
  reg_->OnChange = [this](TObject*) {
    uint8_t* r = Overlay();
    if (!r || !ModbusInUse()) return;
    const std::string text = reg_->Text();
    if (DropChar(reg_, FirstNonHexChar(text)) || text.empty()) return;
    long v = 0;
    if (ParseHex(text, &v)) SetField(r, kRegisterOrRefresh, Width::U16, v & 0xFFFF);
  };
  refresh_->OnChange = [this](TObject*) {
    uint8_t* r = Overlay();
    if (!r || !ModbusInUse() || refresh_->Text().empty()) return;
    int v = 0;
    if (!ParseDecimalText(refresh_->Text(), &v)) return ConversionError(refresh_->Text());
    SetField(r, kRefreshOrObjectId, Width::I32, static_cast<int16_t>(v & 0xFFFF));
  };
  autoRefresh_->OnClick = [this](TObject*) {
    if (rules_.autoDisablesSpare) spare_->SetEnabled(!autoRefresh_->Checked());
    if (uint8_t* r = Overlay(); r && ModbusInUse()) r[kAutoRefresh] = autoRefresh_->Checked() ? 1 : 0;
  };
  spare_->OnChange = [this](TObject*) {
    uint8_t* r = Overlay();
    if (!r || !ModbusInUse()) return;
    const std::string text = spare_->Text();
    if (rules_.spareFiltered && DropChar(spare_, FirstNonHexChar(text))) return;
    if (text.empty()) return;
    long v = 0;
    if (!ParseHex(text, &v)) return ConversionError(text);
    SetField(r, kSpareOrType, Width::U16, v & 0xFFFF);
  };
  function_->OnChange = [this](TObject*) {
    if (uint8_t* r = Overlay(); r && ModbusInUse())
      r[kFunction] = static_cast<uint8_t>(TMainForm::ModbusReadCodeOfIndex(function_->ItemIndex()));
  };

  // BACnet handlers.
  bUse_->OnClick = [this](TObject*) {
    if (uint8_t* r = Overlay(); r && BacnetInUse()) r[kUse] = bUse_->Checked() ? 1 : 0;
  };
  bAuto_->OnClick = [this](TObject*) {
    if (uint8_t* r = Overlay(); r && BacnetInUse()) r[kAutoRefresh] = bAuto_->Checked() ? 1 : 0;
  };
  bRefresh_->OnChange = [this](TObject*) {
    uint8_t* r = Overlay();
    if (!r || !BacnetInUse()) return;
    if (bRefresh_->Text().empty()) {
      bRefresh_->SetText("0");
      return;
    }
    int v = 0;
    if (!ParseDecimalText(bRefresh_->Text(), &v)) return ConversionError(bRefresh_->Text());
    SetField(r, kRegisterOrRefresh, Width::U16, v & 0xFFFF);
  };
  auto addressLike = [this](TEdit* e, int offset) {
    e->OnChange = [e, offset](TObject*) {
      uint8_t* r = Overlay();
      if (!r || !BacnetInUse()) return;
      if (e->Text().empty()) {
        e->SetText("0");
        if ((r = Overlay())) SetField(r, offset, Width::I32, -1);
        return;
      }
      int v = 0;
      if (!ParseDecimalText(e->Text(), &v)) return ConversionError(e->Text());
      SetField(r, offset, Width::I32, static_cast<int16_t>(v & 0xFFFF));
    };
  };
  addressLike(bAddress_, kBacnetAddress);
  addressLike(bNetwork_, kBacnetNetwork);
  bTemplate_->OnChange = [this](TObject*) {
    uint8_t* r = Overlay();
    const int i = bTemplate_->ItemIndex();
    if (!r || !BacnetInUse() || i < 0 || i >= bTemplate_->Items()->Count()) return;
    SetField(r, kBacnetTemplate, Width::I16, i);
    FillPointCombo();
  };
  bPoint_->OnChange = [this](TObject*) {
    uint8_t* r = Overlay();
    const int row = bPoint_->ItemIndex();
    if (!r || !BacnetInUse() || row < 0) return;
    const auto& ids = MainForm->BacnetPointTable[1];
    const auto& types = MainForm->BacnetPointTable[2];
    if (static_cast<size_t>(row) >= ids.size() || static_cast<size_t>(row) >= types.size()) return;
    int id = 0, type = 0;
    if (!ParseDecimalText(ids[static_cast<size_t>(row)], &id)) return ConversionError(ids[static_cast<size_t>(row)]);
    if (!ParseDecimalText(types[static_cast<size_t>(row)], &type))
      return ConversionError(types[static_cast<size_t>(row)]);
    SetField(r, kRefreshOrObjectId, Width::I32, id);
    SetField(r, kSpareOrType, Width::I16, type);
    ShowBacnet();
  };

  binder.AddShowStep([this] { ShowModbus(); });
  binder.AddShowStep([this] { ApplyVisibility(); });
}

void ProtocolGroups::ShowModbus() {
  const uint8_t* r = Overlay();
  if (!r) return;
  // Copies first: the echo of one widget may write a field that a later one shows.
  const bool fromVar = r[kStationFromVar] != 0;
  const long station = GetField(r, kStation, Width::U16);
  const long refresh = GetField(r, kRefreshOrObjectId, Width::I32) & 0xFFFF;
  const bool autoRefresh = r[kAutoRefresh] != 0, use = r[kUse] != 0;
  const int function = r[kFunction];
  const long reg = GetField(r, kRegisterOrRefresh, Width::U16);
  const bool stationFields = !rules_.stationOnlyUnderModbus || ProjectProtocol() == 1;
  if (stationFields) {
    if (stationVar_) SheetBinder::PutCheck(stationVar_, fromVar);
    SheetBinder::PutText(station_, stationVar_ && fromVar ? Hex4(station) : std::to_string(station));
  }
  SheetBinder::PutText(refresh_, std::to_string(static_cast<int16_t>(refresh)));
  SheetBinder::PutCheck(autoRefresh_, autoRefresh);
  if (rules_.linkCheck) SheetBinder::PutCheck(use_, use);
  function_->SetItemIndex(TMainForm::ModbusReadIndexOfCode(function));
  SheetBinder::PutText(reg_, Hex4(reg));
}

void ProtocolGroups::FillPointCombo() {
  // The point combo lists the display names of the loaded point table in row order.
  bPoint_->Items()->Clear();
  for (const std::string& name : MainForm->BacnetPointTable[0]) bPoint_->Items()->Add(name);
}

void ProtocolGroups::ShowBacnet() {
  const uint8_t* r = Overlay();
  if (!r) return;
  const long objectId = GetField(r, kRefreshOrObjectId, Width::I32);
  const long objectType = GetField(r, kSpareOrType, Width::I16);
  bPoint_->SetItemIndex(MainForm->FindBacnetPointIndex(static_cast<int>(objectId), static_cast<int>(objectType)));
  const std::string typeName = objectType >= 0 && objectType < 6
                                   ? MainForm->BacnetObjectTypeNames[objectType]
                                   : std::string();
  bType_->SetText(typeName);
  bId_->SetText(std::to_string(objectId));
}

void ProtocolGroups::ApplyVisibility() {
  const int protocol = ProjectProtocol();
  if (protocol == 0 || protocol == 3) {
    modbusGroup_->SetVisible(false);
    bacnetGroup_->SetVisible(false);
    panel_->SetHeight(0);
  } else if (protocol == 1) {
    modbusGroup_->SetVisible(true);
    bacnetGroup_->SetVisible(false);
    if (const uint8_t* r = Overlay()) SheetBinder::PutText(spare_, Hex4(GetField(r, kSpareOrType, Width::U16)));
    panel_->SetHeight(modbusGroup_->Top() + modbusGroup_->Height());
  } else if (protocol == 2) {
    modbusGroup_->SetVisible(false);
    bacnetGroup_->SetVisible(true);
    const uint8_t* r = Overlay();
    if (r) {
      FillPointCombo();
      const long tmpl = GetField(r, kBacnetTemplate, Width::I16);
      bTemplate_->SetItemIndex(tmpl >= 0 && tmpl < bTemplate_->Items()->Count() ? static_cast<int>(tmpl) : -1);
      const long address = GetField(r, kBacnetAddress, Width::I32);
      const long network = GetField(r, kBacnetNetwork, Width::I32);
      const bool use = r[kUse] != 0, autoRefresh = r[kAutoRefresh] != 0;
      const long refresh = GetField(r, kRegisterOrRefresh, Width::U16);
      SheetBinder::PutText(bAddress_, std::to_string(address));
      SheetBinder::PutText(bNetwork_, std::to_string(network));
      ShowBacnet();
      SheetBinder::PutCheck(bUse_, use);
      SheetBinder::PutCheck(bAuto_, autoRefresh);
      SheetBinder::PutText(bRefresh_, std::to_string(refresh));
    }
    panel_->SetHeight(bacnetGroup_->Top() + bacnetGroup_->Height());
  }
}

}  // namespace dsheet

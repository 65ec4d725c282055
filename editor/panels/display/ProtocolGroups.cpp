// The two protocol groups of the display sheets: the Modbus extension and the BACnet binding,
// sharing the overlay bytes 138..165 of the display record, shown by the project's protocol.
#include <algorithm>

#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/SheetHelpers.h"
#include "editor/panels/display/SheetBinding.h"

namespace dsheet {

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

bool ParseHex(const std::string& text, long* out) {
  unsigned v = 0;
  if (!ParseHexText(text, &v)) return false;
  *out = static_cast<long>(v);
  return true;
}

std::string Hex4(long v) { return HexText(static_cast<unsigned long>(v) & 0xFFFF, 4); }

bool ModbusInUse() { return ProjectProtocol() == 1; }
bool BacnetInUse() { return ProjectProtocol() == 2; }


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

uint8_t* ProtocolGroups::Writable() const { return binder_.Writable(kOverlayEnd); }
const uint8_t* ProtocolGroups::Readable() const { return binder_.Record(kOverlayEnd); }

ProtocolGroups::ProtocolGroups(SheetBinder& binder, const std::string& panel,
                               const ModbusNames& m, const ModbusRules& rules, const BacnetNames& b)
    : binder_(binder), rules_(rules) {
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
  if (rules.stationVarSwitch) stationVar_ = GroupCheck(modbusGroup_, m.stationVar, "", 220, y);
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
  SheetBinder::Unit(refresh_, m.refresh + "Unit", "ms");
  autoRefresh_ = GroupCheck(modbusGroup_, m.autoRefresh, "", 220, y);
  y += 28;
  spare_ = GroupEdit(modbusGroup_, m.spare, "", y, 4);
  y += 28;
  function_ = GroupCombo(modbusGroup_, m.function, "操作指令：", y);
  for (const std::string& s : ReadFunctionItems()) function_->Items()->Add(s);
  auto* tips = new TButton(modbusGroup_, m.tips.empty() ? m.group + "Tips" : m.tips);
  tips->SetCaption("Tips");
  tips->SetBounds(8, y + 30, 60, 24);

  bacnetGroup_ = new TGroupBox(panel_, b.group);
  bacnetGroup_->SetCaption("BacNet协议");
  bacnetGroup_->SetBounds(4, 236, 282, 330);
  bUse_ = GroupCheck(bacnetGroup_, b.use, "是否使用BacNet协议", 8, 18);
  bAuto_ = GroupCheck(bacnetGroup_, b.autoRefresh, "自动刷新", 8, 42);
  bRefresh_ = GroupEdit(bacnetGroup_, b.refresh, "时间", 66, 4);
  RefuseNonDigits(bRefresh_);
  SheetBinder::Unit(bRefresh_, b.refresh + "Unit", "ms");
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
      if (uint8_t* r = Writable(); r && ModbusInUse()) r[kUse] = use_->Checked() ? 1 : 0;
    };
  } else if (!m.stationVar.empty()) {
    GroupCheck(modbusGroup_, m.stationVar, "", 220, 44);  // present, without a handler
  }
  if (stationVar_) {
    RefuseNonDigits(station_, [this] { return !stationVar_->Checked(); });
    stationVar_->OnClick = [this](TObject*) {
      if (hexLabel_) hexLabel_->SetVisible(stationVar_->Checked());
      uint8_t* r = Writable();
      if (!r || !ModbusInUse()) return;
      r[kStationFromVar] = stationVar_->Checked() ? 1 : 0;
      station_->SetText("0");
    };
  } else {
    RefuseNonDigits(station_);
  }
  station_->OnChange = [this](TObject*) {
    uint8_t* r = Writable();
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
    uint8_t* r = Writable();
    if (!r || !ModbusInUse()) return;
    const std::string text = reg_->Text();
    if (DropChar(reg_, FirstNonHexChar(text)) || text.empty()) return;
    long v = 0;
    if (ParseHex(text, &v)) SetField(r, kRegisterOrRefresh, Width::U16, v & 0xFFFF);
  };
  refresh_->OnChange = [this](TObject*) {
    uint8_t* r = Writable();
    if (!r || !ModbusInUse() || refresh_->Text().empty()) return;
    int v = 0;
    if (!ParseDecimalText(refresh_->Text(), &v)) return ConversionError(refresh_->Text());
    SetField(r, kRefreshOrObjectId, Width::I32, static_cast<int16_t>(v & 0xFFFF));
  };
  autoRefresh_->OnClick = [this](TObject*) {
    if (rules_.autoDisablesSpare) spare_->SetEnabled(!autoRefresh_->Checked());
    if (uint8_t* r = Writable(); r && ModbusInUse()) r[kAutoRefresh] = autoRefresh_->Checked() ? 1 : 0;
  };
  spare_->OnChange = [this](TObject*) {
    uint8_t* r = Writable();
    if (!r || !ModbusInUse()) return;
    const std::string text = spare_->Text();
    if (rules_.spareFiltered && DropChar(spare_, FirstNonHexChar(text))) return;
    if (text.empty()) return;
    long v = 0;
    if (!ParseHex(text, &v)) return ConversionError(text);
    SetField(r, kSpareOrType, Width::U16, v & 0xFFFF);
  };
  function_->OnChange = [this](TObject*) {
    if (uint8_t* r = Writable(); r && ModbusInUse())
      r[kFunction] = static_cast<uint8_t>(TMainForm::ModbusReadCodeOfIndex(function_->ItemIndex()));
  };

  // BACnet handlers.
  bUse_->OnClick = [this](TObject*) {
    if (uint8_t* r = Writable(); r && BacnetInUse()) r[kUse] = bUse_->Checked() ? 1 : 0;
  };
  bAuto_->OnClick = [this](TObject*) {
    if (uint8_t* r = Writable(); r && BacnetInUse()) r[kAutoRefresh] = bAuto_->Checked() ? 1 : 0;
  };
  bRefresh_->OnChange = [this](TObject*) {
    uint8_t* r = Writable();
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
    e->OnChange = [this, e, offset](TObject*) {
      uint8_t* r = Writable();
      if (!r || !BacnetInUse()) return;
      if (e->Text().empty()) {
        e->SetText("0");
        if ((r = Writable())) SetField(r, offset, Width::I32, -1);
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
    uint8_t* r = Writable();
    const int i = bTemplate_->ItemIndex();
    if (!r || !BacnetInUse() || i < 0 || i >= bTemplate_->Items()->Count()) return;
    SetField(r, kBacnetTemplate, Width::I16, i);
    FillPointCombo();
  };
  bPoint_->OnChange = [this](TObject*) {
    uint8_t* r = Writable();
    const int row = bPoint_->ItemIndex();
    if (!r || !BacnetInUse() || row < 0) return;
    const auto& ids = MainForm->BacnetPointTable[1];
    const auto& types = MainForm->BacnetPointTable[2];
    if (row >= MainForm->BacnetPointRows || static_cast<size_t>(row) >= ids.size() ||
        static_cast<size_t>(row) >= types.size())
      return;
    // A row of the workbook with an empty or non-numeric cell binds nothing.
    int id = 0, type = 0;
    if (!ParseDecimalText(ids[static_cast<size_t>(row)], &id) ||
        !ParseDecimalText(types[static_cast<size_t>(row)], &type))
      return;
    SetField(r, kRefreshOrObjectId, Width::I32, id);
    SetField(r, kSpareOrType, Width::I16, type);
    ShowBacnet();
  };

  binder.AddShowStep([this] { ShowModbus(); });
  binder.AddShowStep([this] { ApplyVisibility(); });
}

void ProtocolGroups::ShowModbus() {
  const uint8_t* r = Readable();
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
  const auto& names = MainForm->BacnetPointTable[0];
  const size_t rows = std::min(names.size(), static_cast<size_t>(std::max(0, MainForm->BacnetPointRows)));
  for (size_t i = 0; i < rows; ++i) bPoint_->Items()->Add(names[i]);
}

void ProtocolGroups::ShowBacnet() {
  const uint8_t* r = Readable();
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
    if (const uint8_t* r = Readable()) SheetBinder::PutText(spare_, Hex4(GetField(r, kSpareOrType, Width::U16)));
    panel_->SetHeight(modbusGroup_->Top() + modbusGroup_->Height());
  } else if (protocol == 2) {
    modbusGroup_->SetVisible(false);
    bacnetGroup_->SetVisible(true);
    const uint8_t* r = Readable();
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

// The two protocol groups of the sheets: the Modbus extension (read kind on the display sheets,
// write kind on the touch sheets) and the BACnet binding, sharing their record bytes, shown by
// the project's protocol.
#include <algorithm>
#include <cstddef>

#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/panels/display/SheetBinding.h"
#include "editor/resources/GetBACNet.h"
#include "shared/project/Records.h"

namespace dsheet {
namespace {

// Builds the edits, boxes and combos for a control's protocol settings and ties them straight to
// bytes of its record. A layout table turns each setting into a byte offset, so the same code
// serves several record kinds. The constructor makes the controls and attaches their handlers;
// after that a show pass copies the record into the controls, and the handlers copy edits back.
// Because both groups use the same bytes, display sheet handlers first test which protocol the
// project has. The spare field and the BACnet controls are filled by the visibility step, not by
// the general Modbus show.
bool ParseHex(const std::string& text, long* out) {
  unsigned v = 0;
  if (!ParseHexText(text, &v)) return false;
  *out = static_cast<long>(v);
  return true;
}

// The mask keeps a negative or wide value within four digits: -1 is passed on as 0xFFFF, and
// 0x12345 as 0x2345.
std::string Hex4(long v) { return HexText(static_cast<unsigned long>(v) & 0xFFFF, 4); }

// The row number is what gets translated to and from a function code, so the order here must agree
// with ModbusReadCodeOfIndex and ModbusReadIndexOfCode. Reordering or inserting a row changes
// which code is stored for it.
const std::vector<std::string>& ReadFunctionItems() {
  static const std::vector<std::string> items = {
      "读输入线圈状态(0x1)", "读输入位状态(0x2)", "读保存寄存器数据(0x3)",
      "读输入寄存器数据(0x4)", "读取异常状态(0x7)", "读取从机标示(0x11)"};
  return items;
}

// The order must agree with ModbusWriteCodeOfIndex and ModbusWriteIndexOfCode. Row 3, the 0x10
// command, is also tested by number in the write kind, where it alone brings up the length edit.
const std::vector<std::string>& WriteFunctionItems() {
  static const std::vector<std::string> items = {"强制单个线圈(0x5)", "强制单个寄存器(0x6)", "强制多个线圈(0xf)",
                                                 "强制多个寄存器(0x10)"};
  return items;
}

// Adds one row, the label at the left and the edit at x 110. The label is found later by name, so
// the default of the edit's name plus "Label" matters to callers. A maxChars of 0 sets no limit.
TEdit* GroupEdit(TWinControl* parent, const std::string& name, const std::string& label, int y, int maxChars,
                 const std::string& labelName = {}) {
  auto* l = new TLabel(parent, labelName.empty() ? name + "Label" : labelName);
  l->SetCaption(label);
  l->SetLeft(8);
  l->SetTop(y + 4);
  auto* e = new TEdit(parent, name);
  e->SetBounds(110, y, 80, 22);
  if (maxChars > 0) e->SetMaxLength(maxChars);
  return e;
}

// A box without a caption is made 20 wide, so that it fits at x 220 beside an edit, which ends at
// 190.
TCheckBox* GroupCheck(TWinControl* parent, const std::string& name, const std::string& caption, int x, int y) {
  auto* b = new TCheckBox(parent, name);
  b->SetCaption(caption);
  b->SetBounds(x, y, caption.empty() ? 20 : 200, 20);
  return b;
}

// The combo is a pure drop-down list, so a choice is identified by its row. The caller adds the
// items and must do so in code order.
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

// The values are positional and must follow the member order of ProtocolLayout. The -1 says that
// these records have no Modbus length field. The last value is the end of the last 16-bit field,
// two bytes past its start, and is the record size the group asks for.
const ProtocolLayout& DisplayProtocolLayout() {
  using H = tarn::DisplayHead;
  static const ProtocolLayout layout = {
      static_cast<int>(offsetof(H, bacnetTemplate)), static_cast<int>(offsetof(H, bacnetAddress)),
      static_cast<int>(offsetof(H, bacnetNetwork)),  static_cast<int>(offsetof(H, refreshTime)),
      static_cast<int>(offsetof(H, modbusStation)),  static_cast<int>(offsetof(H, autoRefresh)),
      static_cast<int>(offsetof(H, modbusReadCode)), static_cast<int>(offsetof(H, useFlag)),
      static_cast<int>(offsetof(H, stationFromVar)), static_cast<int>(offsetof(H, modbusAddress)),
      static_cast<int>(offsetof(H, refreshEnableAddress)), -1,
      static_cast<int>(offsetof(H, refreshEnableAddress) + 2)};
  return layout;
}

// Unlike the display layout, this one has a real offset for the Modbus length, which lets the
// write kind build its length edit. It also serves as the default when the write constructor gets
// no layout.
const ProtocolLayout& TouchProtocolLayout() {
  using H = tarn::TouchHead;
  static const ProtocolLayout layout = {
      static_cast<int>(offsetof(H, bacnetTemplate)),    static_cast<int>(offsetof(H, bacnetAddress)),
      static_cast<int>(offsetof(H, bacnetNetwork)),     static_cast<int>(offsetof(H, bacnetInstance)),
      static_cast<int>(offsetof(H, modbusStation)),     static_cast<int>(offsetof(H, bacnetAutoRefresh)),
      static_cast<int>(offsetof(H, modbusWriteCode)),   static_cast<int>(offsetof(H, useFlag)),
      static_cast<int>(offsetof(H, stationFromVar)),    static_cast<int>(offsetof(H, modbusAddress)),
      static_cast<int>(offsetof(H, bacnetObjectType)),  static_cast<int>(offsetof(H, modbusLength)),
      static_cast<int>(offsetof(H, bacnetObjectType) + 2)};
  return layout;
}

// This record has separate switches and function codes for reading and writing. The ordinary use
// offset points at the write switch and the ordinary function offset at the read code; the other
// two are added by name below.
const ProtocolLayout& SpecialProtocolLayout() {
  using H = tarn::SpecialHead;
  // The lambda runs once, on the first call, so the two extra offsets are in place before the
  // constant is handed out.
  static const ProtocolLayout layout = [] {
    ProtocolLayout l{static_cast<int>(offsetof(H, bacnetTemplate)), static_cast<int>(offsetof(H, bacnetAddress)),
                     static_cast<int>(offsetof(H, bacnetNetwork)),  static_cast<int>(offsetof(H, refreshTime)),
                     static_cast<int>(offsetof(H, modbusStation)),  static_cast<int>(offsetof(H, autoRefresh)),
                     static_cast<int>(offsetof(H, modbusReadCode)), static_cast<int>(offsetof(H, modbusWriteOn)),
                     static_cast<int>(offsetof(H, stationFromVar)), static_cast<int>(offsetof(H, modbusAddress)),
                     static_cast<int>(offsetof(H, secondAddress)),  -1,
                     static_cast<int>(offsetof(H, secondAddress) + 2)};
    // Together with writeFunction this turns on the combined read and write form, provided the
    // sheet also names a control for the read switch.
    l.readUse = static_cast<int>(offsetof(H, modbusReadOn));
    l.writeFunction = static_cast<int>(offsetof(H, modbusWriteCode));
    return l;
  }();
  return layout;
}

// Asks for the record up to the layout's end, so the layout's offsets are covered by one request.
// The result can be null, and callers test it before each store.
uint8_t* ProtocolGroups::Writable() const { return binder_.Writable(static_cast<size_t>(at_.end)); }
// Handlers also use this as a test that a record is present before they alter the text of an edit.
const uint8_t* ProtocolGroups::Readable() const { return binder_.Record(static_cast<size_t>(at_.end)); }
// On the display sheets a Modbus handler may store only under protocol 1. Under protocol 2 the
// same bytes hold the BACnet binding, and a late change event would overwrite it. The write kind
// stores under any protocol.
bool ProtocolGroups::ModbusWrites() const { return write_ || ProjectProtocol() == 1; }
// The counterpart for the BACnet handlers, with protocol 2 as the one that permits display sheets
// to store.
bool ProtocolGroups::BacnetWrites() const { return write_ || ProjectProtocol() == 2; }

// Creates the Modbus group either directly in the sheet or inside a panel of its own. In the first
// case panel_ is not set, which ApplyVisibility takes as the sign that the sheet sizes its own
// panel.
void ProtocolGroups::MakePanel(const std::string& panel, const std::string& group, int modbusHeight) {
  if (panel.empty()) {  // into the sheet's own panel, one group below the other
    modbusGroup_ = new TGroupBox(binder_.Container(), group);
    modbusGroup_->SetCaption("Modbus功能扩展");
    modbusGroup_->SetBounds(4, binder_.NextTop(), 282, modbusHeight);
    // The full height is reserved here because the group sits among the sheet's other rows: a
    // height of 176 moves the next row down by 180.
    binder_.Skip(modbusHeight + 4);
    return;
  }
  panel_ = new TPanel(binder_.Container(), panel);
  panel_->SetBevelOuter(bvNone);
  // The height starts at 0 and is set by ApplyVisibility once the protocol is known.
  panel_->SetBounds(0, binder_.NextTop(), 290, 0);
  binder_.Skip(8);
  modbusGroup_ = new TGroupBox(panel_, group);
  modbusGroup_->SetCaption("Modbus功能扩展");
  modbusGroup_->SetBounds(4, 0, 282, modbusHeight);
}

// Builds the read kind and registers its own show steps. The steps and the handlers capture this
// object's address, so it must stay alive and unmoved for as long as the binder or the controls
// can call them.
ProtocolGroups::ProtocolGroups(SheetBinder& binder, const std::string& panel, const ModbusNames& m,
                               const ModbusRules& rules, const BacnetNames& b, const ProtocolLayout& layout)
    : binder_(binder), at_(layout), write_(false), rules_(rules) {
  const bool readWrite = !m.readUse.empty() && layout.readUse >= 0 && layout.writeFunction >= 0;
  // The combined form has one more row of 28, the write command, hence 258 instead of 230.
  MakePanel(panel, m.group, readWrite ? 258 : 230);
  BuildReadModbus(m);
  if (!b.group.empty()) BuildBacnet(b);
  binder.AddShowStep([this] { ShowModbus(); });
  // Runs after the Modbus fields are shown; this step also fills the spare edit or the BACnet
  // controls, depending on the protocol.
  binder.AddShowStep([this] { ApplyVisibility(); });
}

// Builds the write kind. A null layout selects the touch layout. No show steps are registered
// here, in contrast to the read kind, so ShowModbus and ApplyVisibility have to be called from
// elsewhere.
ProtocolGroups::ProtocolGroups(SheetBinder& binder, const std::string& panel, const WriteModbusNames& m,
                               const WriteModbusRules& rules, const BacnetNames& b, const ProtocolLayout* layout)
    : binder_(binder), at_(layout ? *layout : TouchProtocolLayout()), write_(true), writeRules_(rules) {
  MakePanel(panel, m.group, 176);
  BuildWriteModbus(m);
  // The BACnet group is placed inside panel_, so it is left out when the Modbus group was put
  // straight into the sheet.
  if (!b.group.empty() && panel_) BuildBacnet(b);
}

// ---- The read kind (display sheets)

void ProtocolGroups::BuildReadModbus(const ModbusNames& m) {
  // Both offsets and the control name are needed. Without them the second check box and the write
  // combo are not made, and ShowReadModbus tests for each before using it.
  const bool readWrite = !m.readUse.empty() && at_.readUse >= 0 && at_.writeFunction >= 0;
  use = GroupCheck(modbusGroup_, m.use, readWrite ? "ModBus写信息" : "使用ModBus读写信息", 8, 18);
  if (readWrite) {
    use->SetWidth(130);
    readUseCheck = GroupCheck(modbusGroup_, m.readUse, "ModBus读信息", 144, 18);
    readUseCheck->SetWidth(130);
  }
  int y = 44;
  if (rules_.stationVarSwitch) stationVar = GroupCheck(modbusGroup_, m.stationVar, "", 220, y);
  // A label given by the sheet wins; otherwise the wording depends on whether the station can come
  // from a variable.
  const std::string stationLabel = !m.stationLabel.empty() ? m.stationLabel : rules_.stationVarSwitch ? "站号：" : "从站号:";
  station = GroupEdit(modbusGroup_, m.station, stationLabel, y, rules_.stationChars);
  if (!m.hexLabel.empty()) {
    hexLabel = new TLabel(modbusGroup_, m.hexLabel);
    hexLabel->SetCaption("0x");
    hexLabel->SetLeft(92);
    hexLabel->SetTop(y + 4);
    hexLabel->SetVisible(false);
  }
  y += 28;
  // Four characters cover the whole 16-bit range in hex, up to FFFF.
  reg = GroupEdit(modbusGroup_, m.reg, "地址：", y, 4);
  y += 28;
  refresh = GroupEdit(modbusGroup_, m.refresh, m.refreshLabel.empty() ? "自动刷新时间" : m.refreshLabel, y, 4);
  RefuseNonDigits(refresh);
  SheetBinder::Unit(refresh, m.refresh + "Unit", "ms");
  autoRefresh = GroupCheck(modbusGroup_, m.autoRefresh, "", 220, y);
  y += 28;
  // Created without a caption. ShowReadModbus does not fill it; its value is put in by
  // ApplyVisibility when the Modbus group is shown.
  spare = GroupEdit(modbusGroup_, m.spare, "", y, 4);
  y += 28;
  function = GroupCombo(modbusGroup_, m.function, readWrite ? "读指令：" : "操作指令：", y);
  for (const std::string& s : ReadFunctionItems()) function->Items()->Add(s);
  if (readWrite) {
    y += 28;
    writeFunctionCombo = GroupCombo(modbusGroup_, m.writeFunction, "写指令：", y);
    for (const std::string& s : WriteFunctionItems()) writeFunctionCombo->Items()->Add(s);
    // A blank fifth row, index 4, which the write kind's own command combo does not have.
    writeFunctionCombo->Items()->Add("");
  }
  auto* tips = new TButton(modbusGroup_, m.tips.empty() ? m.group + "Tips" : m.tips);
  tips->SetCaption("Tips");
  // The y of the last combo decides the place: 156 + 30 = 186 in the plain form, 184 + 30 = 214 in
  // the combined one, both inside the group's height.
  tips->SetBounds(8, y + 30, 60, 24);

  // The handlers write only while the Modbus group is the one in use.
  if (rules_.linkCheck) {
    // Without linkCheck the box gets no handler, and ShowReadModbus does not load it either, so
    // both sides must stay under the same rule.
    use->OnClick = [this](TObject*) {
      if (uint8_t* r = Writable(); r && ModbusWrites()) r[at_.use] = use->Checked() ? 1 : 0;
    };
  } else if (!stationVar && !m.stationVar.empty()) {
    GroupCheck(modbusGroup_, m.stationVar, "", 220, 44);  // present, without a handler
  }
  if (stationVar) {
    // Digits are enforced while the station is a plain number. With the box ticked the edit holds
    // a hex address, which needs the letters A to F.
    RefuseNonDigits(station, [this] { return !stationVar->Checked(); });
    stationVar->OnClick = [this](TObject*) {
      if (hexLabel) hexLabel->SetVisible(stationVar->Checked());
      uint8_t* r = Writable();
      if (!r || !ModbusWrites()) return;
      r[at_.stationFromVar] = stationVar->Checked() ? 1 : 0;
      // The old text would mean something else in the new mode: "10" is ten as a number but 16 as
      // a hex address. It is therefore reset instead of being carried over.
      station->SetText("0");
    };
  } else {
    RefuseNonDigits(station);
  }
  // The same 16-bit field holds either a decimal station number or a hex variable address, and the
  // box decides how the text is read. Empty text stores nothing by itself.
  station->OnChange = [this](TObject*) {
    uint8_t* r = Writable();
    if (!r || !ModbusWrites()) return;
    const std::string text = station->Text();
    if (text.empty()) {
      if (rules_.stationEmpty == Empty::PutZero) station->SetText("0");
      return;
    }
    if (stationVar && stationVar->Checked()) {
      long v = 0;
      if (!ParseHex(text, &v)) return ConversionError(text);
      SetField(r, at_.station, Width::U16, v & 0xFFFF);
      return;
    }
    int v = 0;
    if (!ParseDecimalText(text, &v)) return ConversionError(text);
    // With the bound on, 300 is replaced by "255" in the edit, and this call returns without
    // storing 300.
    if (rules_.stationBound && v > 255) {
      station->SetText("255");
      return;
    }
    SetField(r, at_.station, Width::U16, v & 0xFFFF);
  };
  reg->OnChange = [this](TObject*) {
    const std::string text = reg->Text();
    // The record is tested first, so with none loaded the text is left alone. When a character is
    // dropped the handler stops, as the text it read is no longer the one in the edit.
    if (!Readable() || DropChar(reg, FirstNonHexChar(text))) return;
    if (text.empty()) {
      // Without this rule, clearing the edit leaves the last stored address in the record.
      if (uint8_t* r = Writable(); r && ModbusWrites() && rules_.regEmptyStoresZero)
        SetField(r, at_.registerOrTime, Width::U16, 0);
      return;
    }
    long v = 0;
    uint8_t* r = Writable();
    // Text that cannot be parsed is passed over without a message here, whereas the station
    // handler reports it.
    if (r && ModbusWrites() && ParseHex(text, &v)) SetField(r, at_.registerOrTime, Width::U16, v & 0xFFFF);
  };
  refresh->OnChange = [this](TObject*) {
    uint8_t* r = Writable();
    if (!r || !ModbusWrites()) return;
    if (refresh->Text().empty()) {
      if (rules_.refreshEmptySetsZero) SetField(r, at_.objectId, Width::I32, 0);
      return;
    }
    int v = 0;
    if (!ParseDecimalText(refresh->Text(), &v)) return ConversionError(refresh->Text());
    // The value goes into the 32-bit field that holds the object id under BACnet. It is cut to 16
    // bits and sign-extended, so 40000 would become -25536; the four-character limit keeps typed
    // values at 9999 or below.
    SetField(r, at_.objectId, Width::I32, static_cast<int16_t>(v & 0xFFFF));
  };
  autoRefresh->OnClick = [this](TObject*) {
    // The sign of the rule picks the direction. With 1, ticking the box disables the spare edit;
    // with -1, ticking enables it; 0 leaves the edit alone.
    if (rules_.autoDisablesSpare) spare->SetEnabled((rules_.autoDisablesSpare < 0) == autoRefresh->Checked());
    if (uint8_t* r = Writable(); r && ModbusWrites()) r[at_.autoRefresh] = autoRefresh->Checked() ? 1 : 0;
  };
  spare->OnChange = [this](TObject*) {
    const std::string text = spare->Text();
    if (!Readable()) return;
    // Filtering comes before the empty test, so text that loses a character is not processed
    // further in this call.
    if (rules_.spareFiltered && DropChar(spare, FirstNonHexChar(text))) return;
    if (text.empty() && rules_.spareEmptyPutsZero) {
      spare->SetText("0");
      return;
    }
    uint8_t* r = Writable();
    // Empty text without the zero rule leaves the stored value as it was.
    if (!r || !ModbusWrites() || text.empty()) return;
    long v = 0;
    if (!ParseHex(text, &v)) return ConversionError(text);
    SetField(r, at_.spareOrType, Width::U16, v & 0xFFFF);
  };
  function->OnChange = [this](TObject*) {
    // The record holds the function code, not the row, so the row is translated before the store.
    if (uint8_t* r = Writable(); r && ModbusWrites())
      r[at_.function] = static_cast<uint8_t>(ModbusReadCodeOfIndex(function->ItemIndex()));
  };
  if (readWrite) {
    readUseCheck->OnClick = [this](TObject*) {
      if (uint8_t* r = Writable(); r && ModbusWrites()) r[at_.readUse] = readUseCheck->Checked() ? 1 : 0;
    };
    writeFunctionCombo->OnChange = [this](TObject*) {
      if (uint8_t* r = Writable(); r && ModbusWrites())
        r[at_.writeFunction] =
            static_cast<uint8_t>(ModbusWriteCodeOfIndex(writeFunctionCombo->ItemIndex()));
    };
  }
}

void ProtocolGroups::ShowReadModbus() {
  const uint8_t* r = Readable();
  if (!r) return;
  const bool fromVar = r[at_.stationFromVar] != 0;
  const long stationValue = GetField(r, at_.station, Width::U16);
  // Under this rule the station controls keep their contents unless the project's protocol is 1,
  // since the shared bytes then need not be a station.
  const bool stationFields = !rules_.stationOnlyUnderModbus || ProjectProtocol() == 1;
  if (stationFields) {
    if (stationVar) SheetBinder::PutCheck(stationVar, fromVar);
    // Without the switch box the station is shown in decimal whatever the flag byte says. A stored
    // 16 appears as "16" as a number and as 0010 in hex as an address.
    SheetBinder::PutText(station, stationVar && fromVar ? Hex4(stationValue) : std::to_string(stationValue));
  }
  // Reads the low 16 bits as signed, matching how the refresh handler stores them: a field of
  // 0xFFFF shows as "-1".
  SheetBinder::PutText(refresh, std::to_string(static_cast<int16_t>(GetField(r, at_.objectId, Width::I32) & 0xFFFF)));
  SheetBinder::PutCheck(autoRefresh, r[at_.autoRefresh] != 0);
  if (rules_.linkCheck) SheetBinder::PutCheck(use, r[at_.use] != 0);
  function->SetItemIndex(ModbusReadIndexOfCode(r[at_.function]));
  if (readUseCheck) SheetBinder::PutCheck(readUseCheck, r[at_.readUse] != 0);
  if (writeFunctionCombo) writeFunctionCombo->SetItemIndex(ModbusWriteIndexOfCode(r[at_.writeFunction]));
  SheetBinder::PutText(reg, Hex4(GetField(r, at_.registerOrTime, Width::U16)));
}

// ---- The write kind (touch sheets)

void ProtocolGroups::BuildWriteModbus(const WriteModbusNames& m) {
  const WriteModbusRules& rules = writeRules_;
  if (!m.use.empty()) use = GroupCheck(modbusGroup_, m.use, "使用ModBus读写信息", 8, 18);
  stationVar = GroupCheck(modbusGroup_, m.fromAddr, "", 220, 44);
  stationVar->SetHint("选中表示从地址中读取");
  station = GroupEdit(modbusGroup_, m.station, rules.stationLabel, 44, rules.stationChars);
  if (!m.hexLabel.empty()) {
    hexLabel = new TLabel(modbusGroup_, m.hexLabel);
    hexLabel->SetCaption("0x");
    hexLabel->SetLeft(92);
    hexLabel->SetTop(48);
    hexLabel->Hide();
  }
  reg = GroupEdit(modbusGroup_, m.reg, rules.regLabel, 72, 4);
  function = GroupCombo(modbusGroup_, m.function, "操作指令：", 100);
  for (const std::string& item : WriteFunctionItems()) function->Items()->Add(item);
  // Needs both a control name and a layout with a length field. Without either, length is not
  // created, and the later steps test for it.
  if (!m.length.empty() && at_.length >= 0) {
    length = GroupEdit(modbusGroup_, m.length, "长度", 128, 4, m.lengthLabel);
    // GroupEdit returns the edit alone, so its label is looked up by name. The fallback must
    // follow the same naming rule as GroupEdit.
    lengthLabel = modbusGroup_->Find<TLabel>(m.lengthLabel.empty() ? m.length + "Label" : m.lengthLabel);
    RefuseNonDigits(length);
    // Hidden until a show or a choice finds row 3 selected.
    length->Hide();
    lengthLabel->Hide();
  }
  if (!m.useFloat.empty()) useFloat = GroupCheck(modbusGroup_, m.useFloat, "是否使用浮点数", 8, 152);

  if (use)
    use->OnClick = [this](TObject*) {
      if (uint8_t* r = Writable()) r[at_.use] = use->Checked() ? 1 : 0;
    };
  if (useFloat) {
    const int offset = rules.floatOffset;
    useFloat->OnClick = [this, offset](TObject*) {
      // The float flag has an offset of its own outside the layout, so the record is requested up
      // to that field's two bytes instead of up to the layout's end.
      if (uint8_t* r = binder_.Writable(static_cast<size_t>(offset) + 2))
        SetField(r, offset, Width::U16, useFloat->Checked() ? 1 : 0);
    };
  }
  stationVar->OnClick = [this](TObject*) {
    if (!Readable()) return;
    if (uint8_t* r = Writable()) r[at_.stationFromVar] = stationVar->Checked() ? 1 : 0;
    if (writeRules_.fromAddrPutsZero) station->SetText("0");
  };
  // Digits are enforced at the keyboard if the hex filter is off, or if the rules ask for it in
  // number mode. The condition is the state of the box, so hex letters get through once the
  // station comes from an address.
  if (!rules.stationFilter || rules.stationDigitsWhileNumber) RefuseNonDigits(station, [this] { return !stationVar->Checked(); });
  station->OnChange = [this](TObject*) {
    if (!Readable()) return;
    const std::string text = station->Text();
    // This filter accepts hex letters in both modes; in number mode the decimal parse below still
    // decides whether the text is valid.
    if (writeRules_.stationFilter && DropChar(station, FirstNonHexChar(text))) return;
    if (text.empty()) {
      if (writeRules_.stationEmptyPutsZero) station->SetText("0");
      return;
    }
    long v = 0;
    if (stationVar->Checked()) {
      if (!ParseHex(text, &v)) return ConversionError(text);
    } else {
      int d = 0;
      if (!ParseDecimalText(text, &d)) return ConversionError(text);
      // From 256 upward the text becomes "255", and the oversized number is not stored by this
      // call.
      if (writeRules_.stationBound && d >= 256) {
        if (text != "255") station->SetText("255");
        return;
      }
      v = d;
    }
    if (uint8_t* r = Writable()) SetField(r, at_.station, Width::U16, v & 0xFFFF);
  };
  reg->OnChange = [this](TObject*) {
    if (!Readable()) return;
    const std::string text = reg->Text();
    if (DropChar(reg, FirstNonHexChar(text))) return;
    uint8_t* r = Writable();
    if (text.empty()) {
      // The empty case is settled before parsing, so a cleared edit raises no conversion error;
      // the old address stays unless the rule stores 0.
      if (r && writeRules_.regEmptyStoresZero) SetField(r, at_.registerOrTime, Width::U16, 0);
      return;
    }
    long v = 0;
    if (!ParseHex(text, &v)) return ConversionError(text);
    if (r) SetField(r, at_.registerOrTime, Width::U16, v & 0xFFFF);
  };
  function->OnChange = [this](TObject*) {
    if (!Readable()) return;
    // A combo that takes typed text has the row whose text it shows; any other text is no row.
    const int row = function->Style() == csDropDownList ? function->ItemIndex()
                                                         : function->Items()->IndexOf(function->Caption());
    uint8_t* r = Writable();
    if (r) r[at_.function] = static_cast<uint8_t>(ModbusWriteCodeOfIndex(row));
    if (!length) return;
    // A length applies to the 0x10 command alone, which is row 3 of WriteFunctionItems.
    length->SetVisible(row == 3);
    lengthLabel->SetVisible(row == 3);
    // Leaving row 3 clears the stored length, so a count entered for 0x10 does not stay in the
    // record behind a hidden edit.
    if (row != 3 && r) SetField(r, at_.length, Width::I16, 0);
  };
  if (length)
    length->OnChange = [this](TObject*) {
      // A cleared edit keeps the stored length, so it is not a way to set 0.
      if (!Readable() || length->Text().empty()) return;
      int v = 0;
      if (!ParseDecimalText(length->Text(), &v)) return ConversionError(length->Text());
      if (uint8_t* r = Writable()) SetField(r, at_.length, Width::I16, v);
    };
}

// Shows the record without depending on the handlers: visibility of the length row is worked out
// here from the stored code as well.
void ProtocolGroups::ShowWriteModbus() {
  const uint8_t* r = Readable();
  if (!r) return;
  const int row = ModbusWriteIndexOfCode(r[at_.function]);
  SheetBinder::PutText(reg, Hex4(GetField(r, at_.registerOrTime, Width::U16)));
  function->SetItemIndex(row);
  if (length) {
    length->SetVisible(row == 3);
    lengthLabel->SetVisible(row == 3);
    if (row == 3) SheetBinder::PutText(length, std::to_string(GetField(r, at_.length, Width::I16)));
  }
  if (use) SheetBinder::PutCheck(use, r[at_.use] != 0);
  // The station part comes last so that this early return skips it and nothing else.
  if (writeRules_.stationOnlyUnderModbus && ProjectProtocol() != 1) return;
  const bool fromVar = r[at_.stationFromVar] != 0;
  SheetBinder::PutCheck(stationVar, fromVar);
  const long stationValue = GetField(r, at_.station, Width::U16);
  if (hexLabel) hexLabel->SetVisible(fromVar);
  SheetBinder::PutText(station, fromVar ? Hex4(stationValue) : std::to_string(stationValue));
}

void ProtocolGroups::ShowModbus() {
  if (write_) ShowWriteModbus();
  else ShowReadModbus();
}

// ---- The BACnet binding

void ProtocolGroups::BuildBacnet(const BacnetNames& b) {
  // Needs panel_ and a finished Modbus group, whose height fixes the position.
  bacnetGroup_ = new TGroupBox(panel_, b.group);
  bacnetGroup_->SetCaption("BacNet协议");
  // The group stays below the Modbus group's place even when that one is hidden. With a Modbus
  // height of 230 it starts at 236, and the panel becomes 236 + 330 = 566 high.
  bacnetGroup_->SetBounds(4, modbusGroup_->Height() + 6, 282, 330);
  bUse = GroupCheck(bacnetGroup_, b.use, "是否使用BacNet协议", 8, 18);
  bAuto = GroupCheck(bacnetGroup_, b.autoRefresh, "自动刷新", 8, 42);
  bRefresh = GroupEdit(bacnetGroup_, b.refresh, "时间", 66, 4);
  // Set before the change handler is attached, so this starting text is not written to a record.
  if (write_) bRefresh->SetText("0");
  RefuseNonDigits(bRefresh);
  SheetBinder::Unit(bRefresh, b.refresh + "Unit", "ms");
  bTemplate = GroupCombo(bacnetGroup_, b.tmpl, "文件名字", 94);
  bAddress = GroupEdit(bacnetGroup_, b.address, "地址(0x):", 122, 6);
  RefuseNonDigits(bAddress);
  bNetwork = GroupEdit(bacnetGroup_, b.network, "网络", 150, 5);
  RefuseNonDigits(bNetwork);
  bDevice = GroupEdit(bacnetGroup_, b.device, "设备号", 178, 0);
  bPoint = GroupCombo(bacnetGroup_, b.point, b.pointLabel, 206);
  bType = GroupEdit(bacnetGroup_, b.type, b.typeLabel, 234, 0);
  // Type and id cannot be typed: they follow from the chosen point and are refreshed by
  // ShowBacnetObject.
  bType->SetReadOnly(true);
  bId = GroupEdit(bacnetGroup_, b.id, b.idLabel, 262, 0);
  bId->SetReadOnly(true);

  bUse->OnClick = [this](TObject*) {
    if (uint8_t* r = Writable(); r && BacnetWrites()) r[at_.use] = bUse->Checked() ? 1 : 0;
  };
  bAuto->OnClick = [this](TObject*) {
    if (uint8_t* r = Writable(); r && BacnetWrites()) r[at_.autoRefresh] = bAuto->Checked() ? 1 : 0;
  };
  bRefresh->OnChange = [this](TObject*) {
    if (!Readable()) return;
    if (bRefresh->Text().empty()) {
      bRefresh->SetText("0");
      return;
    }
    int v = 0;
    if (!ParseDecimalText(bRefresh->Text(), &v)) return ConversionError(bRefresh->Text());
    if (uint8_t* r = Writable(); r && BacnetWrites()) SetField(r, at_.registerOrTime, Width::U16, v & 0xFFFF);
  };
  // Address and network: the decimal value cut to 16 bits, sign-extended. An emptied edit puts
  // "0" and stores -1 on the display sheets, and stores 0 leaving the edit empty on the touch sheets.
  auto addressLike = [this, putZero = b.addressEmptyPutsZero](TEdit* e, int offset) {
    // One handler body serves both edits. The edit, the offset and the zero rule are captured by
    // value because the handler runs long after these locals and the names structure are gone.
    e->OnChange = [this, e, offset, putZero](TObject*) {
      if (!Readable()) return;
      if (e->Text().empty()) {
        if (!write_ || putZero) e->SetText("0");
        // The store follows the text change, so on a display sheet -1 is what remains in the
        // record even if putting "0" is itself handled as a change.
        if (uint8_t* r = Writable(); r && BacnetWrites()) SetField(r, offset, Width::I32, write_ ? 0 : -1);
        return;
      }
      int v = 0;
      if (!ParseDecimalText(e->Text(), &v)) return ConversionError(e->Text());
      // Cutting to 16 bits and extending the sign makes a typed 65535 come out as -1, and 40000 as
      // -25536.
      if (uint8_t* r = Writable(); r && BacnetWrites()) SetField(r, offset, Width::I32, static_cast<int16_t>(v & 0xFFFF));
    };
  };
  addressLike(bAddress, at_.bacnetAddress);
  addressLike(bNetwork, at_.bacnetNetwork);
  bTemplate->OnChange = [this](TObject*) {
    const int i = bTemplate->ItemIndex();
    // The row is used as an index into the template table too, so it must lie within both the
    // combo and the table, and the table must exist.
    if (i < 0 || i >= bTemplate->Items()->Count() || !GetBACNet || i >= static_cast<int>(GetBACNet->Templates.size()))
      return;
    // What is stored is the template's position, not its name, so a record depends on the order of
    // the templates.
    if (uint8_t* r = Writable(); r && BacnetWrites()) SetField(r, at_.bacnetTemplate, Width::I16, i);
    LoadPoints(i);
  };
  bPoint->OnChange = [this](TObject*) {
    const int row = bPoint->ItemIndex();
    // Column 1 supplies the object ids and column 2 the types; a row number in the point combo
    // indexes both.
    const auto& ids = EditorHost()->BacnetPointTable[1];
    const auto& types = EditorHost()->BacnetPointTable[2];
    // The row count and the length of each column are checked separately, because the columns are
    // separate containers and one could be shorter.
    if (row < 0 || row >= EditorHost()->BacnetPointRows || static_cast<size_t>(row) >= ids.size() ||
        static_cast<size_t>(row) >= types.size())
      return;
    // A row of the workbook with an empty or non-numeric cell binds nothing.
    int id = 0, type = 0;
    if (!ParseDecimalText(ids[static_cast<size_t>(row)], &id) ||
        !ParseDecimalText(types[static_cast<size_t>(row)], &type))
      return;
    // Both cells have been parsed by now, so id and type are stored as a pair and a half-read row
    // cannot leave a mixed binding.
    if (uint8_t* r = Writable(); r && BacnetWrites()) {
      SetField(r, at_.objectId, Width::I32, id);
      SetField(r, at_.spareOrType, Width::I16, type);
    }
    // Reads the pair back from the record, so the read-only edits show what is stored even when
    // the store above was skipped.
    ShowBacnetObject();
  };
}

// Used both when a template is picked and when a record is shown. It refills the point combo, so a
// selection made there earlier must be set again afterwards.
void ProtocolGroups::LoadPoints(long templateIndex) {
  // Without a template of the table the control has no point list to choose from.
  if (!GetBACNet || templateIndex < 0 || templateIndex >= static_cast<long>(GetBACNet->Templates.size())) {
    bPoint->Items()->Clear();
    return;
  }
  EditorHost()->LoadBacnetPointList(GetBACNet->Templates[static_cast<size_t>(templateIndex)], bPoint, bDevice);
}

void ProtocolGroups::ShowBacnetObject() {
  const uint8_t* r = Readable();
  if (!r) return;
  const long objectId = GetField(r, at_.objectId, Width::I32);
  const long objectType = GetField(r, at_.spareOrType, Width::I16);
  // Types 0 to 5 have names; any other value shows as empty text instead of indexing past them.
  bType->SetText(objectType >= 0 && objectType < 6 ? EditorHost()->BacnetObjectTypeNames[objectType] : std::string());
  bId->SetText(std::to_string(objectId));
}

void ProtocolGroups::ShowBacnet() {
  const uint8_t* r = Readable();
  if (!r) return;
  const long tmpl = GetField(r, at_.bacnetTemplate, Width::I16);
  // Must come before the point is selected below, since that row number refers to the list of this
  // template.
  LoadPoints(tmpl);
  // A stored index outside the combo selects nothing, and the record is left as it is.
  bTemplate->SetItemIndex(tmpl >= 0 && tmpl < bTemplate->Items()->Count() ? static_cast<int>(tmpl) : -1);
  bPoint->SetItemIndex(EditorHost()->FindBacnetPointIndex(static_cast<int>(GetField(r, at_.objectId, Width::I32)),
                                                      static_cast<int>(GetField(r, at_.spareOrType, Width::I16))));
  SheetBinder::PutCheck(bUse, r[at_.use] != 0);
  SheetBinder::PutCheck(bAuto, r[at_.autoRefresh] != 0);
  // The touch sheets read the time as a signed 16-bit number, the display sheets unsigned.
  const long time = GetField(r, at_.registerOrTime, write_ ? Width::I16 : Width::U16);
  SheetBinder::PutText(bRefresh, std::to_string(time));
  ShowBacnetObject();
  SheetBinder::PutText(bAddress, std::to_string(GetField(r, at_.bacnetAddress, Width::I32)));
  SheetBinder::PutText(bNetwork, std::to_string(GetField(r, at_.bacnetNetwork, Width::I32)));
}

// Uses the project's protocol to show one group or none and to fit the panel to it. A protocol
// outside 0 to 3 changes nothing when both groups exist.
void ProtocolGroups::ApplyVisibility() {
  const int protocol = ProjectProtocol();
  if (!panel_) {
    // A Modbus group in a panel of the sheet's own (the key test's two groups): shown only under
    // the Modbus master, hidden under 0 and 3, left as it was otherwise; the sheet sizes its panel.
    if (protocol == 0 || protocol == 1 || protocol == 3) modbusGroup_->SetVisible(protocol == 1);
    return;
  }
  if (!bacnetGroup_) {  // a Modbus group alone: shown under the Modbus master only
    modbusGroup_->SetVisible(protocol == 1);
    // The spare edit is filled here and not in the general show, because under BACnet the same 16
    // bits are the object type.
    if (protocol == 1 && spare)
      if (const uint8_t* r = Readable()) SheetBinder::PutText(spare, Hex4(GetField(r, at_.spareOrType, Width::U16)));
    panel_->SetHeight(protocol == 1 ? modbusGroup_->Top() + modbusGroup_->Height() : 0);
    return;
  }
  if (protocol == 0 || protocol == 3) {
    modbusGroup_->SetVisible(false);
    bacnetGroup_->SetVisible(false);
    panel_->SetHeight(0);
  } else if (protocol == 1) {
    modbusGroup_->SetVisible(true);
    bacnetGroup_->SetVisible(false);
    if (spare)
      if (const uint8_t* r = Readable()) SheetBinder::PutText(spare, Hex4(GetField(r, at_.spareOrType, Width::U16)));
    panel_->SetHeight(modbusGroup_->Top() + modbusGroup_->Height());
  } else if (protocol == 2) {
    modbusGroup_->SetVisible(false);
    bacnetGroup_->SetVisible(true);
    // Loaded only under protocol 2; under Modbus the shared bytes would appear as a meaningless
    // object id, type and time.
    ShowBacnet();
    panel_->SetHeight(bacnetGroup_->Top() + bacnetGroup_->Height());
  }
}

}  // namespace dsheet

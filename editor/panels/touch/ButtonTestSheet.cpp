// Key test sheet (0xFE18): a key value return key with a second key value and address written on
// the press, and two Modbus write groups, the release one at the top of their panel and the
// press one below it. No BACnet binding, voice id or long press.
#include "editor/panels/touch/KeyValueEdit.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

namespace {

// The press group's fields: station, function, use, from-address and register after the key value.
const ProtocolLayout& PressModbusLayout() {
  using R = tarn::ButtonTestRecord;
  static const ProtocolLayout layout = [] {
    ProtocolLayout l = TouchProtocolLayout();
    l.station = static_cast<int>(offsetof(R, pressStation));
    l.function = static_cast<int>(offsetof(R, pressWriteCode));
    l.use = static_cast<int>(offsetof(R, pressUse));
    l.stationFromVar = static_cast<int>(offsetof(R, pressStationFromVar));
    l.registerOrTime = static_cast<int>(offsetof(R, pressModbusAddress));
    l.length = -1;
    l.end = static_cast<int>(offsetof(R, pressModbusAddress) + 2);
    return l;
  }();
  return layout;
}

}  // namespace

void BuildButtonTestSheet(SheetBinder& b) {
  using R = tarn::ButtonTestRecord;
  using H = tarn::TouchHead;
  HelpButton(b, "Button152");
  b.Into(b.Container(), 36);
  b.NameEdit("Edit534", "名称定义", "ButtonTest", "ButtonTest", 100, kNameField)->SetText("按键测试");
  b.FieldCheck("CheckBox205", "数据自动上传", SHEET_FIELD(H, autoUpload))->SetChecked(true);
  const Effect fx = EffectGroup(b,
      {.group = "GroupBox137", .preview = "Image29", .index = "Edit535", .pick = "Button83",
       .none = "CheckBox206", .lib = "CheckBox207", .libCombo = "ComboBox141"},
      false, nullptr);
  const Switch sw = SwitchGroup(b,
      {.group = "GroupBox138", .preview = "Image30", .index = "Edit536", .pick = "Button84",
       .none = "CheckBox208"},
      false);
  sw.index->SetEnabled(false);
  // The previews and "不进行页面切换" are shown from the record too, so that they never belong
  // to the control shown before.
  b.AddShowStep([fx, sw] { ShowEffectAndSwitch(fx, sw, true); });
  b.HexEdit("Edit538", "变量地址(0x)", Hex(SHEET_FIELD(H, varAddress), Empty::SetZero));
  KeyValueEdit(b, {.group = "GroupBox101", .edit = "Edit537", .button = "Button85", .relative = "CheckBox209"},
               "键值(0x)", SHEET_FIELD(R, releaseKey), SHEET_FIELD(R, releaseKeyIsAddress));
  Step showFn;
  FunctionGroup32(b, {.group = "GroupBox103", .combo = "ComboBox145", .use = "CheckBox210"},
      offsetof(R, userFunction), &showFn);
  const WriteMode wm = WriteModeGroup(b,
      {.word = "RadioButton31", .high = "RadioButton32", .low = "RadioButton33", .bit = "RadioButton34",
       .bitEdit = "Edit539"});
  b.AddShowStep([showFn, wm] {
    showFn();
    ShowWriteMode(wm);
    ShowTouchCommonFields();
  });

  // Both Modbus groups in one panel: release at the top, press below.
  auto* panel = new TPanel(b.Container(), "Panel29");
  panel->SetBevelOuter(bvNone);
  panel->SetBounds(0, b.NextTop(), 290, 0);
  TWinControl* outer = b.Container();
  const int top = b.NextTop();
  b.Into(panel, 0);
  WriteModbusRules release;
  release.stationBound = true;
  release.stationFilter = false;
  release.fromAddrPutsZero = true;
  auto& up = b.Make<ProtocolGroups>(
      b, "", WriteModbusNames{.group = "GroupBox105", .use = "CheckBox214", .fromAddr = "CheckBox213",
                              .hexLabel = "Label745", .station = "Edit542", .reg = "Edit543",
                              .function = "ComboBox147"},
      release, BacnetNames{});
  up.ModbusGroup()->SetCaption("Modbus弹起功能扩展");
  auto& down = b.Make<ProtocolGroups>(
      b, "", WriteModbusNames{.group = "GroupBox104", .use = "CheckBox212", .fromAddr = "CheckBox211",
                              .hexLabel = "Label741", .station = "Edit540", .reg = "Edit541",
                              .function = "ComboBox146"},
      WriteModbusRules{}, BacnetNames{}, &PressModbusLayout());
  down.ModbusGroup()->SetCaption("Modbus按下功能扩展");
  for (ProtocolGroups* g : {&up, &down}) {
    g->station->SetText("0");
    g->reg->SetText("0");
  }
  b.Into(outer, top + 8);

  b.HexEdit("Edit545", "按下地址(0x)", Hex(SHEET_FIELD(R, pressVarAddress), Empty::SetZero));
  KeyValueEdit(b, {.group = "GroupBox106", .edit = "Edit544", .button = "Button86", .relative = "CheckBox215"},
               "按下键值(0x)", SHEET_FIELD(R, pressKey), SHEET_FIELD(R, pressKeyIsAddress));
  // The protocol panel sits below; everything above it stays where it is when it grows.
  const int below = b.NextTop();
  panel->SetTop(below);
  b.AddShowStep([&up, &down, panel] {
    up.ShowModbus();
    down.ShowModbus();
    up.ApplyVisibility();
    down.ApplyVisibility();
    const int protocol = ProjectProtocol();
    if (protocol == 0 || protocol == 3) panel->SetHeight(0);
    if (protocol == 1) panel->SetHeight(down.ModbusGroup()->Top() + down.ModbusGroup()->Height());
  });
}

}  // namespace dsheet

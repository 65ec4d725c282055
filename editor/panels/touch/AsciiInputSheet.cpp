// ASCII input sheet (0xFE06): a text typed on a keyboard cut out of a keyboard page, shown in an
// input area of the current page and written into consecutive variables; with the keyboard
// settings, the text display settings and, by project protocol, a Modbus write or a BACnet binding.
#include "editor/panels/touch/KeyboardGroup.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

void BuildAsciiInputSheet(SheetBinder& b) {
  using R = tarn::AsciiInputRecord;
  using H = tarn::TouchHead;
  HelpButton(b, "Button137");
  b.Into(b.Container(), 36);
  b.NameEdit("Edit199", "名称定义", "ASCII录入", "ASCIIInput", 100, kNameField)->SetText("ASCII录入");
  b.FieldCheck("CheckBox23", "数据自动上传", SHEET_FIELD(H, autoUpload))->SetChecked(true);
  const Effect fx = EffectGroup(b,
      {.group = "GroupBox24", .preview = "Image10", .index = "Edit200", .pick = "Button42",
       .none = "CheckBox24", .lib = "CheckBox68", .libCombo = "ComboBox51"},
      false, nullptr);
  const Switch sw = SwitchGroup(b,
      {.group = "GroupBox25", .preview = "Image11", .index = "Edit201", .pick = "Button43",
       .none = "CheckBox25"},
      false);
  b.AddShowStep([fx, sw] { ShowEffectAndSwitch(fx, sw, true); });

  b.HexEdit("Edit202", "变量地址(0x)", Hex(SHEET_FIELD(H, varAddress), Empty::SetZero));
  b.NumberEdit("Edit203", "文本长度", Bounded(Number(SHEET_FIELD(H, kindWord), 4, Empty::SetZero), 127))->SetText("2");
  b.IndexCombo("ComboBox36", "录入模式", offsetof(R, entryMode), {"重新录入", "修改文本"})->SetItemIndex(0);
  b.NumberEdit("Edit204", "字库位置", Bounded(Number(SHEET_FIELD(R, font), 3, Empty::SetZero), 127))->SetText("0");
  b.Note("Edit204Note", "范围:0  , 23~127");
  b.NumberEdit("Edit205", "X方向点阵数", Bounded(Number(SHEET_FIELD(R, charWidth), 3, Empty::SetZero), 255))->SetText("16");
  b.NumberEdit("Edit206", "Y方向点阵数", Bounded(Number(SHEET_FIELD(R, charHeight), 3, Empty::SetZero), 255))->SetText("16");
  b.Note("Label205", "范围:4~255");
  b.IndexCombo("ComboBox37", "光标颜色", offsetof(R, cursorColor), {"黑色", "白色"})->SetItemIndex(0);
  TEdit* colour = b.HexEdit("Edit207", "文本颜色", Hex(SHEET_FIELD(R, color)));
  colour->SetText("0000");
  b.Swatch("Shape11", colour, offsetof(R, color));
  b.FlagCheck("CheckBox26", "输入状态返回", offsetof(R, reportState))->SetChecked(true);

  // The input area's corners lie around the status byte: x1, y1 at 186, 188 and x2, y2 at 192, 194.
  Keyboard k;
  TEdit* input[4];
  b.Label("Edit208Label", "录入显示区域");
  b.Skip(kRow);
  const Field inputFields[] = {SHEET_FIELD(R, areaX1), SHEET_FIELD(R, areaY1), SHEET_FIELD(R, areaX2),
                               SHEET_FIELD(R, areaY2)};
  const char* inputNames[] = {"Edit208", "Edit209", "Edit210", "Edit211"};
  for (int i = 0; i < 4; ++i) {
    input[i] = b.NumberEdit(inputNames[i], i == 2 ? "--" : "", CanvasPosition(inputFields[i], i % 2 == 0));
    input[i]->SetText("0");
  }
  auto* pickInput = Button(b, "Button44", "指定", kFieldLeft);
  b.Skip(kRow + 4);
  k.where = b.IndexCombo("ComboBox38", "键盘位置", offsetof(R, keyboardPosition), {"当前页", "其他页"});
  k.where->SetItemIndex(1);

  k = KeyboardGroup(b, {.group = "GroupBox26", .set = "Button45", .preview = "Image12", .page = "Edit212",
                        .area = {"Edit213", "Edit214", "Edit215", "Edit216"}, .show = {"Edit217", "Edit218"},
                        .showButton = "Button46"},
                     SHEET_FIELD(R, keyboardPage), offsetof(R, keyboardArea), offsetof(R, keyboardShow), k.where);
  b.IndexCombo("ComboBox39", "输入过程显示方式", offsetof(R, echo), {"正常显示", "显示(*),密码输入"})->SetItemIndex(0);

  pickInput->OnClick = [k, input](TObject*) { PickOnCurrentPage(&k, 3, {input[0], input[1], input[2], input[3]}); };

  Step showFn;
  const Function16 fn = FunctionGroup32(b,
      {.group = "GroupBox184", .combo = "ComboBox89", .use = "CheckBox134"}, offsetof(R, userFunction), &showFn);
  fn.combo->SetStyle(csDropDown);

  // By project protocol, at the bottom: the Modbus write group (it has no use box of its own: byte 156 is the
  // BACnet box's) or the BACnet binding.
  WriteModbusRules rules;
  rules.stationEmptyPutsZero = true;
  rules.stationBound = true;
  rules.stationFilter = false;
  rules.regEmptyStoresZero = false;
  rules.stationOnlyUnderModbus = true;
  auto& proto = b.Make<ProtocolGroups>(
      b, "Panel9",
      WriteModbusNames{.group = "GroupBox52", .fromAddr = "CheckBox87", .hexLabel = "Label783",
                       .station = "Edit254", .reg = "Edit289", .function = "ComboBox71",
                       .lengthLabel = "Label785", .length = "Edit578"},
      rules,
      BacnetNames{.group = "GroupBox78", .use = "CheckBox154", .autoRefresh = "CheckBox153",
                  .refresh = "Edit318", .tmpl = "ComboBox120", .point = "ComboBox101", .address = "Edit470",
                  .network = "Edit471", .device = "Edit472", .type = "Edit367", .id = "Edit368"});
  proto.station->SetText("0");
  proto.reg->SetText("0");
  b.AddShowStep([&proto, showFn] { ShowProtocolFunctionAndKeys(proto, showFn); });
}

}  // namespace dsheet

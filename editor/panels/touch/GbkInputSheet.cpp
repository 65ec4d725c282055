// GBK input sheet (0xFE99): a Chinese text typed with the pinyin input method on a keyboard cut
// out of a keyboard page, written into the variables at the text address; with the text and the
// input-process display settings, the pinyin hint position, the keyboard settings and, by project
// protocol, a Modbus write or a BACnet binding.
#include "editor/panels/touch/KeyboardGroup.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

namespace {

TEdit* HintedNumber(SheetBinder& b, const char* name, const char* label, Field f, int chars, long high,
                    const char* hint, const char* design) {
  TEdit* e = b.NumberEdit(name, label, Bounded(Number(f, chars, Empty::SetZero), high));
  e->SetHint(hint);
  e->SetShowHint(true);
  e->SetText(design);
  return e;
}

}  // namespace

void BuildGbkInputSheet(SheetBinder& b) {
  using R = tarn::GbkInputRecord;
  using H = tarn::TouchHead;
  HelpButton(b, "Button138");
  b.Into(b.Container(), 36);
  b.NameEdit("Edit219", "名称定义", "GBK录入", "GBKInput", 100, kNameField)->SetText("GBK录入");
  b.FieldCheck("CheckBox27", "数据自动上传", SHEET_FIELD(H, autoUpload))->SetChecked(true);
  const Effect fx = EffectGroup(b,
      {.group = "GroupBox27", .preview = "Image13", .index = "Edit220", .pick = "Button47",
       .none = "CheckBox28", .lib = "CheckBox70", .libCombo = "ComboBox52"},
      false, nullptr);
  fx.index->SetText("-1");
  const Switch sw = SwitchGroup(b,
      {.group = "GroupBox28", .preview = "Image14", .index = "Edit221", .pick = "Button48",
       .none = "CheckBox29"},
      false);
  sw.index->SetText("-1");
  b.AddShowStep([fx, sw] { ShowEffectAndSwitch(fx, sw, true); });

  b.HexEdit("Edit222", "变量地址(0x)", Hex(SHEET_FIELD(H, varAddress), Empty::SetZero))->SetText("0000");
  b.NumberEdit("Edit223", "文本长度", Bounded(Number(SHEET_FIELD(H, kindWord), 4, Empty::SetZero), 127))->SetText("1");
  b.IndexCombo("ComboBox40", "录入模式", offsetof(R, entryMode), {"重新录入", "修改文本"})->SetItemIndex(0);
  // The lower bounds of the hints are the panel's to keep; the sheet bounds only from above.
  HintedNumber(b, "Edit224", "显示字库", SHEET_FIELD(R, font), 4, 127, "范围:0  , 23~127", "0");
  HintedNumber(b, "Edit225", "点阵大小", SHEET_FIELD(R, charWidth), 4, 255, "范围:4~255", "16");
  b.IndexCombo("ComboBox42", "光标颜色", offsetof(R, cursorColor), {"黑色", "白色"})->SetItemIndex(0);
  TEdit* colour = b.HexEdit("Edit226", "文本颜色", Hex(SHEET_FIELD(R, color)));
  colour->SetText("0000");
  b.Swatch("Shape12", colour, offsetof(R, color));
  HintedNumber(b, "Edit227", "录入工程显示字库", SHEET_FIELD(R, entryFont), 4, 127, "范围:0  , 23~127", "0");
  HintedNumber(b, "Edit228", "点阵大小", SHEET_FIELD(R, charHeight), 4, 255, "范围:4~255", "16");
  TEdit* entryColour = b.HexEdit("Edit229", "文本颜色", Hex(SHEET_FIELD(R, pinyinColor)));
  entryColour->SetText("0000");
  b.Swatch("Shape13", entryColour, offsetof(R, pinyinColor));
  b.IndexCombo("ComboBox41", "显示方式", offsetof(R, pinyinPlace), {"拼音提示显示在上边", "拼音提示显示在左边"})
      ->SetItemIndex(0);
  b.FlagCheck("CheckBox30", "输入状态返回", offsetof(R, reportState))->SetChecked(true);

  Keyboard k;
  TEdit* input[4];
  TEdit* pinyin[2];
  const char* inputNames[] = {"Edit230", "Edit231", "Edit232", "Edit233"};
  for (int i = 0; i < 4; ++i) {
    input[i] = b.NumberEdit(inputNames[i], i == 0 ? "录入显示区域" : i == 2 ? "--" : "",
                            CanvasPosition(Field{static_cast<int>(offsetof(R, area)) + 2 * i, Width::I16}, i % 2 == 0));
    input[i]->SetText("0");
  }
  auto* pickInput = Button(b, "Button49", "指定", kFieldLeft);
  b.Skip(kRow + 4);
  const char* pinyinNames[] = {"Edit234", "Edit235"};
  for (int i = 0; i < 2; ++i) {
    pinyin[i] = b.NumberEdit(pinyinNames[i], i == 0 ? "拼音显示位置" : "",
                             CanvasPosition(Field{static_cast<int>(offsetof(R, pinyinPos)) + 2 * i, Width::I16}, i == 0));
    pinyin[i]->SetText("0");
  }
  auto* pickPinyin = Button(b, "Button50", "设置", kFieldLeft);
  b.Skip(kRow + 4);
  b.NumberEdit("Edit236", "显示间距", Bounded(Number(SHEET_FIELD(R, spacing), 0, Empty::PutZero), 255))->SetText("0");
  k.where = b.IndexCombo("ComboBox43", "键盘位置", offsetof(R, keyboardPosition), {"当前页", "其他页"});
  k.where->SetItemIndex(0);

  k = KeyboardGroup(b, {.group = "GroupBox29", .set = "Button51", .preview = "Image15", .page = "Edit237",
                        .area = {"Edit238", "Edit239", "Edit240", "Edit241"}, .show = {"Edit242", "Edit243"},
                        .showButton = "Button52"},
                     SHEET_FIELD(R, keyboardPage), offsetof(R, keyboardArea), offsetof(R, keyboardShow), k.where);

  pickInput->OnClick = [k, input](TObject*) { PickOnCurrentPage(&k, 3, {input[0], input[1], input[2], input[3]}); };
  pickPinyin->OnClick = [pinyin](TObject*) { PickOnCurrentPage(nullptr, 1, {pinyin[0], pinyin[1]}); };

  // The function group is created hidden and never shown: the binding is carried and shown only.
  Step showFn;
  const Function16 fn = FunctionGroup32(b,
      {.group = "GroupBox172", .combo = "ComboBox94", .use = "CheckBox135"}, offsetof(R, userFunction), &showFn);
  fn.combo->Parent()->SetCaption("执行函数");
  fn.combo->Parent()->Hide();

  // By project protocol, at the bottom: the Modbus write group (no use box and no "0x" label:
  // byte 156 is the BACnet box's) or the BACnet binding.
  WriteModbusRules rules;
  rules.stationChars = 3;
  rules.stationEmptyPutsZero = true;
  rules.stationBound = true;
  rules.fromAddrPutsZero = true;
  rules.stationFilter = false;
  rules.regEmptyStoresZero = false;
  BacnetNames bacnet{.group = "GroupBox77", .use = "CheckBox152", .autoRefresh = "CheckBox151",
                     .refresh = "Edit316", .tmpl = "ComboBox121", .point = "ComboBox100",
                     .address = "Edit473", .network = "Edit474", .device = "Edit475", .type = "Edit369",
                     .id = "Edit370"};
  bacnet.typeLabel = "类型:";
  bacnet.idLabel = "ID:";
  auto& proto = b.Make<ProtocolGroups>(
      b, "Panel10",
      WriteModbusNames{.group = "GroupBox53", .fromAddr = "CheckBox239", .station = "Edit1", .reg = "Edit296",
                       .function = "ComboBox72", .lengthLabel = "Label786", .length = "Edit579"},
      rules, bacnet);
  proto.ModbusGroup()->SetCaption("Modbos功能扩展");
  proto.station->SetText("0");
  proto.reg->SetText("0");
  b.AddShowStep([&proto, showFn] { ShowProtocolFunctionAndKeys(proto, showFn); });
}

}  // namespace dsheet

// Drag adjust sheet (0xFE03): a drag along the control's rectangle sets a variable between a
// start and an end value.
#include <cstddef>
#include <memory>

#include "editor/project/EditorHost.h"
#include "editor/panels/touch/TouchGroups.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

// Ties the rows to the drag record, with the start and end values each paired with a flag that
// says whether the number is an address. The protocol panel is created last, while the show steps
// that use it are added earlier and reach it through a shared object. The final step refreshes the
// protocol and function groups first, then the value pairs and the voice row.
void BuildDragAdjustSheet(SheetBinder& binder) {
  SheetBinder* b = &binder;
  using R = tarn::DragAdjustRecord;
  HelpButton(*b, "Button134");
  b->Into(b->Container(), 36);
  auto proto = std::make_shared<Protocol>();
  // Runs ahead of the other steps added here and hides the length row, which this sheet doesn't
  // offer. The test covers a panel that has no such row.
  b->AddShowStep([proto] {
    if (proto->length) {
      proto->length->Hide();
      proto->lengthLabel->Hide();
    }
  });
  b->NameEdit("Edit175", "名称定义", "拖动调节", "DragAdjust", 0, kNameField);
  b->FieldCheck("CheckBox17", "数据自动上传", {kUpload, Width::U16})->SetChecked(true);
  b->HexEdit("Edit176", "变量地址(0x)", Hex({kVarAddr, Width::U16}));
  // Two rows share one byte: the format takes the high four bits, the drag direction the low four.
  // Low byte (row 2) with a vertical drag (row 1) makes 0x21, so the masks must not overlap.
  b->IndexCombo("ComboBox33", "数据返回格式", offsetof(R, formatDirection), {"调节字地址", "调节高字节", "调节低字节"}, 0xF0)
      ->SetItemIndex(0);
  b->IndexCombo("ComboBox34", "拖动方式", offsetof(R, formatDirection), {"横向拖动", "纵向拖动"}, 0x0F)->SetItemIndex(0);
  const RelativeValue start =
      RelativeValueEdit(*b, "Edit177", "起始位置返回值", "CheckBox177", offsetof(R, startValue), offsetof(R, startIsAddress));
  const RelativeValue end =
      RelativeValueEdit(*b, "Edit178", "终止位置返回值", "CheckBox178", offsetof(R, endValue), offsetof(R, endIsAddress));
  const Voice voice = VoiceGroup(*b, "CheckBox236", "Edit584", 0);
  Step showFn;
  FunctionGroup32(*b, {.group = "GroupBox182", .combo = "ComboBox87", .use = "CheckBox131"},
      offsetof(R, userFunction), &showFn, "执行函数");
  // Both address flags are shown before either value, so each number is put in place with its flag
  // already up to date.
  b->AddShowStep([proto, showFn, start, end, voice] {
    if (proto->groups) ShowProtocolFunctionAndKeys(*proto->groups, showFn);
    ShowRelativeFlag(start);
    ShowRelativeFlag(end);
    ShowRelativeValue(end);
    ShowRelativeValue(start);
    ShowVoice(voice);
  });
  // These rules must be complete before the ProtocolPanel call, which receives them along with the
  // control names.
  ProtocolRules rules;
  rules.stationBound = true;
  rules.fromAddrPutsZero = true;
  rules.regEmptyStoresZero = false;
  rules.stationDigitsWhileNumber = true;
  rules.stationLabel = "从站号：";
  rules.regLabel = "地址:";
  *proto = ProtocolPanel(*b,
      {.panel = "Panel7", .modbus = "GroupBox50", .use = "CheckBox96", .fromAddr = "CheckBox44",
       .hexLabel = "Label789", .station = "Edit282", .reg = "Edit276", .function = "ComboBox69",
       .lengthLabel = "Label783", .length = "Edit576", .bacnet = "GroupBox75", .bUse = "CheckBox148",
       .bAuto = "CheckBox147", .bTime = "Edit283", .bTemplate = "ComboBox118", .bPoint = "ComboBox98",
       .bAddress = "Edit464", .bNetwork = "Edit465", .bDevice = "Edit466", .bType = "Edit363",
       .bId = "Edit364"},
      rules, "操作指令：");
}

}  // namespace dsheet

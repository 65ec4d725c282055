// Key value return sheet (0xFE05): writes a key value into a variable, with the Modbus write group.
#include <cstddef>
#include <memory>

#include "editor/help/ImageSelect.h"
#include "editor/dialogs/AreaDraw.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/panels/touch/KeyValueEdit.h"
#include "editor/panels/touch/TouchGroups.h"
#include "editor/project/MyImage.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

// Ties the rows to the return record and splits the refresh over several show steps, since some
// groups hand out their show as a Step to be called later. The protocol panel is built last but
// used by earlier steps, so they share one Protocol object that is filled near the end. Edits are
// written by the row handlers, after a check that the record can be read at its full size.
void BuildButtonRetuSheet(SheetBinder& binder) {
  SheetBinder* b = &binder;
  const int kind = b->Kind();
  using R = tarn::ButtonReturnRecord;
  constexpr int kSize = sizeof(R);
  dsheet::HelpButton(*b, "Button136");
  b->Into(b->Container(), 36);
  Step showName, showUpload, showFn, showBack, showFloat, showLong;
  NameEdit(*b, "Edit193", "按键值返回", "按键返回", "BtntRetu", &showName);
  FlagCheck16(*b, "CheckBox20", "数据自动上传", kUpload, true, &showUpload);
  const Effect fx = EffectGroup(*b,
      {.group = "GroupBox22", .preview = "Image8", .index = "Edit194", .pick = "Button39",
       .none = "CheckBox21", .lib = "CheckBox66", .libCombo = "ComboBox50"},
      false, nullptr);
  const Switch sw = SwitchGroup(*b,
      {.group = "GroupBox23", .preview = "Image9", .index = "Edit195", .pick = "Button40",
       .none = "CheckBox22"},
      false);
  // The page number can't be typed here; the group's pick button and its none box remain.
  sw.index->SetEnabled(false);
  FunctionGroup(*b, {.group = "GroupBox183", .combo = "ComboBox84", .use = "CheckBox127"}, "二次开发功能函数",
      offsetof(R, userFunction16), false, &showFn);
  FlagCheck16(*b, "CheckBox221", "是否设置返回上一页", offsetof(R, returnToPrevious), false, &showBack);
  FlagCheck16(*b, "CheckBox222", "是否浮动", offsetof(R, floating), false, &showFloat);
  FlagCheck16(*b, "CheckBox188", "长按秒数：", offsetof(R, longPress), false, &showLong);
  const Voice voice = VoiceGroup(*b, "CheckBox233", "Edit581", 0);
  b->AddShowStep([fx, sw, showFn] {
    ShowEffectAndSwitch(fx, sw);
    showFn();
    ShowNoneBoxes(&fx, nullptr);
  });
  // The protocol panel sits at the bottom of the sheet; its show step comes here.
  auto proto = std::make_shared<Protocol>();
  // The step holds the shared pointer, not a copy of the Protocol, because the object is still
  // empty at this point. It is filled by the ProtocolPanel call below, which must happen before
  // the sheet is first shown.
  b->AddShowStep([proto, kind] {
    ShowModbusGroup(*proto);
    ShowProtocolVisibility(*proto);
  });
  KeyValueEdit(*b, {.group = "GroupBox40", .edit = "Edit196", .button = "Button41", .relative = "CheckBox90"},
               "键值(0x)", SHEET_FIELD(R, keyValue), SHEET_FIELD(R, keyIsAddress));
  HexField(*b, "Edit197", "变量地址(0x)", kVarAddr, "");
  const WriteMode wm = WriteModeGroup(*b,
      {.word = "RadioButton9", .high = "RadioButton10", .low = "RadioButton11", .bit = "RadioButton12",
       .bitEdit = "Edit198"});
  // Long press seconds: any text is read as a number, the empty one too (reported, field kept).
  b->Label("Edit613Label", "小于100秒");
  TEdit* longPress = Edit(*b, "Edit613", kFieldLeft, 60, "", true);
  b->Skip(kRow);
  longPress->OnChange = [longPress, kind](TObject*) {
    // With no readable record of full size the text is ignored, so no conversion error is reported
    // either.
    if (!Readable(kind, kSize)) return;
    int v = 0;
    // Leaving here skips the write: if "5" is stored and the edit is emptied, the error is
    // reported and the field stays 5.
    if (!ParseDecimalText(longPress->Text(), &v)) return ConversionError(longPress->Text());
    if (uint8_t* r = Writable(kind, kSize)) SetField(r, offsetof(R, longPressSeconds), Width::I16, v);
  };
  ProtocolRules retuRules;
  // The float flag has its own place in this record, so the panel must be told the offset for its
  // float box.
  retuRules.floatOffset = offsetof(R, floatFlag);
  *proto = ProtocolPanel(*b,
      {.panel = "Panel4", .modbus = "GroupBox51", .use = "CheckBox88", .fromAddr = "CheckBox53",
       .hexLabel = "Label331", .station = "Edit284", .reg = "Edit277", .function = "ComboBox70",
       .lengthLabel = "Label768", .length = "Edit561", .useFloat = "CheckBox220", .bacnet = "GroupBox72",
       .bUse = "CheckBox143", .bAuto = "CheckBox141", .bTime = "Edit281", .bTemplate = "ComboBox115",
       .bPoint = "ComboBox95", .bAddress = "Edit455", .bNetwork = "Edit456", .bDevice = "Edit457",
       .bType = "Edit357", .bId = "Edit358"},
      retuRules);
  // This step is added after the panel is built, so it runs with the float box in place. It also
  // calls the shows kept back from the flag boxes.
  b->AddShowStep([wm, voice, showFloat, showLong, proto, longPress, kind] {
    ShowWriteMode(wm);
    ShowTouchCommonFields();
    // Any non-zero flag ticks the box. The record is fetched again for each use here, not held
    // across the show calls in between.
    if (const uint8_t* r = Readable(kind, kSize)) SheetBinder::PutCheck(proto->useFloat, GetField(r, SHEET_FIELD(R, floatFlag)) != 0);
    showFloat();
    ShowVoice(voice);
    showLong();
    if (const uint8_t* r = Readable(kind, kSize)) SheetBinder::PutText(longPress, std::to_string(GetField(r, SHEET_FIELD(R, longPressSeconds))));
  });
}

}  // namespace dsheet

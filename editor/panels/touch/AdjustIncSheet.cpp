// Increment adjust sheet (0xFE02): steps a variable between bounds.
#include <cstddef>
#include <memory>

#include "editor/help/ImageSelect.h"
#include "editor/dialogs/AreaDraw.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/panels/touch/TouchGroups.h"
#include "editor/project/MyImage.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

// Builds the sheet in two phases: first the widgets with their starting values and change
// handlers, then show steps that load a control's record into them. The handlers keep only the
// control kind and ask for the record again at each event, because there may be none or a
// different one by then. Simple fields are bound through the binder, while the long-press and
// float checkboxes write their bytes by hand and are therefore also read back by hand in the last
// show step. The effect group has a show step of its own.
void BuildAdjustIncSheet(SheetBinder& binder) {
  SheetBinder* b = &binder;
  const int kind = b->Kind();
  using R = tarn::StepAdjustRecord;
  constexpr int kSize = sizeof(R);
  dsheet::HelpButton(*b, "Button133");
  b->Into(b->Container(), 36);
  Step showName, showUpload, showFn;
  NameEdit(*b, "Edit168", "增量调节", "增量调节", "AdjustInc", &showName);
  FlagCheck16(*b, "CheckBox15", "数据自动上传", kUpload, true, &showUpload);
  const Effect fx = EffectGroup(*b,
      {.group = "GroupBox20", .preview = "Image19", .index = "Edit169", .pick = "Button34",
       .none = "CheckBox16", .lib = "CheckBox64", .libCombo = "ComboBox48"},
      false, nullptr);
  fx.index->SetText("-1");
  fx.box->SetCaption("按钮效果:");
  b->AddShowStep([fx] { ShowEffect(fx); });
  TComboBox* held = b->IndexCombo("ComboBox78", "按键效果:", offsetof(R, keyEffect), {"按住时连续调节", "按住时只调节一次"});
  held->SetItemIndex(0);
  dsheet::HexSpec addr;
  addr.offset = kVarAddr;
  addr.empty = dsheet::Empty::PutZero;
  b->HexEdit("Edit170", "变量地址(0x)", addr);
  b->IndexCombo("ComboBox31", "调节方式", offsetof(R, direction), {"--", "++"})->SetItemIndex(0);
  b->IndexCombo("ComboBox32", "逾限处理方式", offsetof(R, wrap), {"停止(等于门限)", "循环调节"})->SetItemIndex(1);
  // 65535 is the largest value the 16-bit field can hold; the minimum and maximum below have the
  // same limit.
  b->NumberEdit("Edit172", "调节步长", BoundedNumber(offsetof(R, step), Width::U16, dsheet::Empty::SetZero, 65535))->SetText("0");
  b->NumberEdit("Edit173", "最小值:", BoundedNumber(offsetof(R, minimum), Width::U16, dsheet::Empty::SetZero, 65535))->SetText("0");
  b->NumberEdit("Edit174", "最大值:", BoundedNumber(offsetof(R, maximum), Width::U16, dsheet::Empty::SetZero, 65535))->SetText("0");
  FunctionGroup32(*b, {.group = "GroupBox181", .combo = "ComboBox86", .use = "CheckBox130"},
      offsetof(R, userFunction), &showFn);
  const WriteMode wm =
      WriteModeGroup(*b,
          {.word = "RadioButton5", .high = "RadioButton6", .low = "RadioButton7", .bit = "RadioButton8",
           .bitEdit = "Edit171", .bitLabel = "Label227"},
          true);
  const Voice voice = VoiceGroup(*b, "CheckBox235", "Edit583", 2);
  auto* longPress = Check(*b, "CheckBox258", "使用长按功能", 8, 110);
  TEdit* longEdit = Edit(*b, "Edit625", kFieldLeft, 60, "0", true);
  b->Skip(kRow);
  longEdit->OnChange = [longEdit, kind](TObject*) {
    // Leaving before the text is parsed means that no conversion error appears when there is no
    // record to edit.
    if (!Readable(kind, kSize)) return;
    int v = 0;
    if (!ParseDecimalText(longEdit->Text(), &v)) return ConversionError(longEdit->Text());
    if (v > 10) {
      if (dsheet::Showing()) return;  // a stored value above 10 is shown as it is
      v = 10;
      // Typing 12 stores 10 and changes the text to match. Since v is already lowered, this call
      // stores 10 itself and does not depend on SetText running the handler again.
      if (longEdit->Text() != "10") longEdit->SetText("10");
    }
    if (uint8_t* r = Writable(kind, kSize)) r[offsetof(R, longPressValue)] = static_cast<uint8_t>(v);
  };
  longEdit->SetEnabled(false);
  // Only the flag is written here. Unticking resets the value by putting "0" into the edit, whose
  // own handler is the one that writes longPressValue.
  longPress->OnClick = [longPress, longEdit, kind](TObject*) {
    if (!Readable(kind, kSize)) return;
    const bool on = longPress->Checked();
    if (uint8_t* r = Writable(kind, kSize)) r[offsetof(R, longPress)] = on ? 1 : 0;
    longEdit->SetEnabled(on);
    if (!on) longEdit->SetText("0");
  };
  // No skip follows this checkbox, so the next free position is still its row and the float value
  // edit lands beside it.
  auto* useFloat = Check(*b, "CheckBox237", "是否使用浮点数", 8, 110);
  useFloat->OnClick = [useFloat, kind](TObject*) {
    if (uint8_t* r = Writable(kind, kSize)) r[offsetof(R, floatFlag)] = useFloat->Checked() ? 1 : 0;
  };
  dsheet::NumberSpec floatSpec = BoundedNumber(offsetof(R, floatValue), Width::U8, dsheet::Empty::Keep, 254, "255");
  floatSpec.maxChars = 4;
  // Read before NumberEdit moves the position on; taken afterwards, it would be the top of the
  // following row.
  const int floatTop = b->NextTop();
  TEdit* floatEdit = b->NumberEdit("Edit585", "", floatSpec);
  floatEdit->SetTop(floatTop);
  ProtocolRules incRules;
  incRules.stationChars = 3;
  incRules.stationEmptyPutsZero = true;
  incRules.stationBound = true;
  incRules.fromAddrPutsZero = true;
  incRules.regEmptyStoresZero = false;
  incRules.stationFilter = false;
  // Held by a shared pointer so that the show step, which runs long after this function has
  // returned, keeps the protocol widgets' data alive.
  auto proto = std::make_shared<Protocol>(ProtocolPanel(*b,
      {.panel = "Panel6", .modbus = "GroupBox49", .use = "CheckBox102", .fromAddr = "CheckBox86",
       .hexLabel = "Label786", .station = "Edit280", .reg = "Edit267", .function = "ComboBox68",
       .lengthLabel = "Label782", .length = "Edit575", .bacnet = "GroupBox73", .bUse = "CheckBox144",
       .bAuto = "CheckBox142", .bTime = "Edit279", .bTemplate = "ComboBox117", .bPoint = "ComboBox96",
       .bAddress = "Edit461", .bNetwork = "Edit462", .bDevice = "Edit463", .bType = "Edit361",
       .bId = "Edit362"},
      incRules, "操作指令："));
  // Everything is captured by value, since the locals are gone when the step runs. The group
  // helpers run before the record test; only the widgets below it read the bytes directly.
  b->AddShowStep([showFn, wm, voice, longPress, longEdit, useFloat, proto, kind] {
    ShowModbusGroup(*proto);
    showFn();
    ShowProtocolVisibility(*proto);
    ShowWriteMode(wm);
    ShowTouchCommonFields();
    ShowVoice(voice);
    const uint8_t* r = Readable(kind, kSize);
    if (!r) return;
    const bool on = r[offsetof(R, longPress)] != 0;
    SheetBinder::PutCheck(longPress, on);
    longEdit->SetEnabled(on);
    // With the flag off the edit shows "0" whatever the byte holds: a stored 7 appears as 7 only
    // while long press is on.
    SheetBinder::PutText(longEdit, on ? std::to_string(r[offsetof(R, longPressValue)]) : "0");
    // Only exactly 1 ticks this box, while any nonzero byte ticks the long-press box: a stored 2
    // shows long press on but float off.
    SheetBinder::PutCheck(useFloat, r[offsetof(R, floatFlag)] == 1);
  });
}

}  // namespace dsheet

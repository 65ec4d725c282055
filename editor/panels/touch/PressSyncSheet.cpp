// Press return sheet (0xFE08): a press effect, a page switch and three data actions, one on the
// first press, one repeated while the area is held and one on release. Each action has a mode,
// two variable addresses and a length; each mode combo edits the mode byte in front of its own
// addresses, which is the byte the panel reads for that action.
#include "editor/panels/touch/TouchGroups.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

namespace {

struct Action {
  const char *group, *caption, *mode, *source, *sourceLabel, *target, *targetLabel, *length;
  Field modeField, sourceField, targetField, lengthField;
};

}  // namespace

void BuildPressSyncSheet(SheetBinder& b) {
  using R = tarn::PressSyncRecord;
  HelpButton(b, "Button143");
  b.Into(b.Container(), 36);
  b.NameEdit("Edit336", "名称定义", "同步数据返回", "synchDataRet", 100, kNameField)->SetText("按压返回");
  const Effect fx = EffectGroup(b,
      {.group = "GroupBox171", .preview = "Image26", .index = "Edit320", .pick = "Button60",
       .none = "CheckBox75", .lib = "CheckBox76", .libCombo = "ComboBox79"},
      false, nullptr);
  fx.index->SetText("-1");
  const Switch sw = SwitchGroup(b,
      {.group = "GroupBox64", .preview = "Image27", .index = "Edit321", .pick = "Button61",
       .none = "CheckBox77"},
      false);
  b.AddShowStep([fx, sw] { ShowEffectAndSwitch(fx, sw, true); });

  const Action actions[] = {
      {"GroupBox65", "第一次按压", "ComboBox80", "Edit326", "VP1S(0x)", "Edit325", "VP1T(0x)", "Edit322",
       As(SHEET_FIELD(R, pressMode), Width::U8), SHEET_FIELD(R, pressSource), SHEET_FIELD(R, pressTarget),
       SHEET_FIELD(R, pressLength)},
      {"GroupBox187", "持续按压", "ComboBox82", "Edit332", "VP2S(0x)", "Edit331", "VP2T(0x)", "Edit330",
       SHEET_FIELD(R, holdMode), SHEET_FIELD(R, holdSource), SHEET_FIELD(R, holdTarget), SHEET_FIELD(R, holdLength)},
      {"GroupBox67", "松开按压", "ComboBox83", "Edit335", "VP3S(0x)", "Edit334", "VP3T(0x)", "Edit333",
       SHEET_FIELD(R, releaseMode), SHEET_FIELD(R, releaseSource), SHEET_FIELD(R, releaseTarget),
       SHEET_FIELD(R, releaseLength)},
  };
  for (const Action& a : actions) {
    b.Group(a.group, a.caption, 4 * kRow + 24);
    // Addresses and length are shown before the mode, as the sheet always did; the combo's
    // selection sets off no handler.
    HexSpec address = Hex(a.sourceField, Empty::PutZero);
    address.emptyText = "0000";
    b.HexEdit(a.source, a.sourceLabel, address)->SetText("0000");
    address = Hex(a.targetField, Empty::PutZero);
    address.emptyText = "0000";
    b.HexEdit(a.target, a.targetLabel, address)->SetText("0000");
    // A byte: a longer number is held at 255 rather than cut to its low bits.
    NumberSpec length = Bounded(Number(a.lengthField, 4), 255);
    length.input = Input::Filtered;
    b.NumberEdit(a.length, "数据长度", length)->SetText("0000");
    b.IndexCombo(a.mode, "模式", a.modeField.offset, {"0x00", "0x01", "0x02", "0x03"})->SetItemIndex(0);
    b.EndGroup();
  }

  Step showFn;
  const Function16 fn = FunctionGroup32(b,
      {.group = "GroupBox170", .combo = "ComboBox90", .use = "CheckBox137"}, offsetof(R, userFunction), &showFn);
  fn.combo->Parent()->Hide();  // carried and shown, never edited here
  b.AddShowStep([showFn] {
    showFn();
    ShowTouchCommonFields();
  });
}

}  // namespace dsheet

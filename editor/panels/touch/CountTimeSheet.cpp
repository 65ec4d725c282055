// Timer and counter sheet (0xFE10): a count or a timer over a variable, a status variable (1
// start, 0 stop, 2 pause) and an initial-value variable.
#include <cstddef>

#include "editor/project/EditorHost.h"
#include "editor/panels/touch/TouchGroups.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

// Ties the rows to the timer and counter record and sets the design values a fresh sheet starts
// with. Rows made through the binder get their field when they are created; two added show steps
// cover what is left, the effect and page switch boxes and a function byte outside the listed
// values. Those steps refer to widgets made just before them, so each must stay below its group.
void BuildCountTimeSheet(SheetBinder& binder) {
  SheetBinder* b = &binder;
  const int kind = b->Kind();
  using R = tarn::CountTimeRecord;
  HelpButton(*b, "Button144");
  b->Into(b->Container(), 36);
  const Effect fx = EffectGroup(*b,
      {.group = "GroupBox116", .preview = "Image35", .index = "Edit610", .pick = "Button107",
       .none = "CheckBox248", .lib = "CheckBox249", .libCombo = "ComboBox155"},
      false, nullptr);
  // -1 is the design text for no effect chosen; the page switch below starts the same way.
  fx.index->SetText("-1");
  fx.index->Parent()->SetCaption("按钮效果:");
  const Switch sw = SwitchGroup(*b,
      {.group = "GroupBox117", .preview = "Image36", .index = "Edit611", .pick = "Button109",
       .none = "CheckBox250"},
      false);
  sw.index->SetText("-1");
  sw.index->Parent()->SetCaption("页面切换:");
  b->AddShowStep([fx, sw] {
    ShowEffectAndSwitch(fx, sw);
    ShowNoneBoxes(&fx, nullptr);
  });
  // The first address lies in the head shared by touch controls, the other two in this record. A
  // further address row needs only a new entry here.
  const struct {
    const char* edit;
    const char* label;
    Field field;
  } addresses[] = {
      {"Edit268", "变量地址:(0x)", {kVarAddr, Width::U16}},
      {"Edit269", "状态地址:(0x)", SHEET_FIELD(R, statusAddress)},
      {"Edit612", "初值地址:(0x)", SHEET_FIELD(R, initialAddress)},
  };
  for (const auto& a : addresses) b->HexEdit(a.edit, a.label, Hex(a.field, Empty::PutZero));
  // The loop drops the edits it creates, so this one is found by name and the lookup has to follow
  // the loop.
  b->Container()->Find<TEdit>("Edit269")->SetHint("开始为1，停止为0，暂停为2。");
  const std::vector<TRadioButton*> function =
      b->RadioGroup({"RadioButton13", "RadioButton14"}, {"计数", "计时"}, SHEET_FIELD(R, function), {0, 1});
  // Any non-zero byte is the timer.
  b->AddShowStep([function, kind] {
    // The group knows only 0 and 1, so a byte such as 2 matches neither button. This step comes
    // after the group and then checks function[1], the timer; 0 and 1 need no help.
    if (const uint8_t* r = Readable(kind, sizeof(R)); r && r[offsetof(R, function)] > 1) function[1]->SetChecked(true);
  });
  b->IndexCombo("ComboBox114", "计时精度:", offsetof(R, timingStep),
                {"1秒触发", "2秒触发", "5秒触发", "10秒触发", "30秒触发", "45秒触发", "60秒触发"})
      ->SetItemIndex(0);
  b->NameEdit("Edit113", "名称定义", "CountTime", "CountTime", 100, kNameField)->SetText("计时计数");
  b->Group("GroupBox118", "倒计时转换基准", 76);
  // The control numbers are out of order but the stored values are not: seconds 0, minutes 1,
  // hours 2. So base[0] below is the seconds button.
  const std::vector<TRadioButton*> base = b->RadioGroup({"RadioButton49", "RadioButton48", "RadioButton51"},
                                                        {"秒基", "分基", "时基"}, SHEET_FIELD(R, countdownBase), {0, 1, 2});
  base[0]->SetChecked(true);
  b->EndGroup();
}

}  // namespace dsheet

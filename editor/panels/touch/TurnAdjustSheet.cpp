// Rotary adjust sheet (0xFE09): a ring around a centre point; a touch on it sets a variable
// between the values given for the start and end angles.
#include <cstddef>

#include "editor/dialogs/AreaDraw.h"
#include "editor/project/EditorHost.h"
#include "editor/panels/touch/TouchGroups.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

void BuildTurnAdjustSheet(SheetBinder& binder) {
  SheetBinder* b = &binder;
  using R = tarn::TurnAdjustRecord;
  HelpButton(*b, "Button142");
  b->Into(b->Container(), 36);
  b->NameEdit("Edit305", "名称定义", "RollAdjust", "RollAdjust", 100, kNameField);
  const Effect fx = EffectGroup(*b,
      {.group = "GroupBox22", .preview = "Image22", .index = "Edit306", .pick = "Button55",
       .none = "CheckBox62", .lib = "CheckBox67", .libCombo = "ComboBox76"},
      false, nullptr);
  fx.index->SetText("-1");
  fx.index->Parent()->SetCaption("按钮效果:");
  fx.libCombo->SetEnabled(true);
  const Switch sw = SwitchGroup(*b,
      {.group = "GroupBox23", .preview = "Image23", .index = "Edit307", .pick = "Button56",
       .none = "CheckBox69"},
      false);
  sw.index->SetText("-1");
  sw.index->Parent()->SetCaption("页面切换:");
  sw.index->SetEnabled(false);
  b->AddShowStep([fx, sw] {
    ShowEffectAndSwitch(fx, sw);
    ShowNoneBoxes(&fx, nullptr);
  });
  b->HexEdit("Edit308", "变量地址(0x)", Hex({kVarAddr, Width::U16}));
  b->FieldCombo("ComboBox77", "调节数据格式", SHEET_FIELD(R, head.kindWord), {"0x00 (整数)"})->SetItemIndex(0);
  TEdit* centreX = b->NumberEdit("Edit310", "圆心坐标", Number(SHEET_FIELD(R, centerX), 3));
  TEdit* centreY = b->NumberEdit("Edit324", "", Number(SHEET_FIELD(R, centerY), 6));
  centreX->SetText("0");
  centreY->SetText("0");
  auto* centrePick = Button(*b, "Button57", "设置", 8);
  b->Skip(kRow + 4);
  centrePick->OnClick = [centreX, centreY](TObject*) {
    if (!RunAreaPicker(EditorHost()->CurrentPageIndex, 1)) return;
    centreX->SetText(std::to_string(AreaDraw->ResultX1));
    centreY->SetText(std::to_string(AreaDraw->ResultY1));
  };
  // Radii, angles and their values: at most 65535; an emptied edit keeps the field.
  const struct {
    const char* edit;
    const char* label;
    Field field;
    int chars;
    const char* design;
  } ring[] = {
      {"Edit309", "R0(区域内径)", SHEET_FIELD(R, innerRadius), 6, "1"},
      {"Edit311", "R1(区域内径)", SHEET_FIELD(R, outerRadius), 6, "1"},
      {"Edit312", "A0(起始角度)", SHEET_FIELD(R, startAngle), 3, "0"},
      {"Edit313", "对应返回值", SHEET_FIELD(R, startValue), 6, "0"},
      {"Edit314", "A1(起始角度)", SHEET_FIELD(R, endAngle), 3, "0"},
      {"Edit315", "对应返回值", SHEET_FIELD(R, endValue), 6, "0"},
  };
  for (const auto& row : ring)
    b->NumberEdit(row.edit, row.label, Bounded(Number(row.field, row.chars), 65535))->SetText(row.design);
  // The function group is hidden on this sheet: it is filled by the show, not edited here.
  Step showFn;
  const Function16 fn = FunctionGroup32(*b,
      {.group = "GroupBox70", .combo = "ComboBox93", .use = "CheckBox136"}, offsetof(R, userFunction),
      &showFn, "执行函数");
  fn.combo->Parent()->Hide();
  b->AddShowStep(showFn);
}

}  // namespace dsheet

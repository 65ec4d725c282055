// Animated icon sheet (0x5A01): one variable value shows a stop icon, another runs an icon
// animation from a start icon to an end icon.
#include <cstddef>

#include "editor/project/EditorHost.h"
#include "editor/panels/display/DisplayFields.h"
#include "editor/panels/display/IconSlotRows.h"

namespace dsheet {

void BuildPicMotionSheet(SheetBinder& b) {
  using R = tarn::PicMotionRecord;
  HelpButton(b, "Button118");
  b.NameEdit("Edit60", "名称定义", "动画图标显示", "MotionIconDisp", 100);
  b.HexEdit("Edit62", "变量地址(0x)", Hex(kVarAddress));
  b.HexEdit("Edit562", "描叙指针(0x)", Hex(kDescriptionPointer));
  b.NumberEdit("Edit63", "停止值", Number(SHEET_FIELD(R, stopValue), 4));
  b.NumberEdit("Edit64", "开始值", Number(SHEET_FIELD(R, startValue), 4));
  TComboBox* library = b.LibraryCombo("ComboBox14", "图标文件", offsetof(R, library));
  auto& slots = b.Make<IconSlots>(b, library);
  AddIconSlotRows(slots,
                  {
                      {"Edit65", "Button16", "CheckBox74", "CheckBox117", "停止图标ID", SHEET_FIELD(R, stopIcon)},
                      {"Edit66", "Button17", "CheckBox103", "CheckBox118", "开始图标ID", SHEET_FIELD(R, firstIcon)},
                      {"Edit67", "Button18", "CheckBox104", "CheckBox119", "结束图标ID", SHEET_FIELD(R, lastIcon)},
                  },
                  3);
  b.IndexCombo("ComboBox15", "显示模式", offsetof(R, displayMode), {"透明", "显示背景"});
  ModbusRules rules;
  rules.autoDisablesSpare = 1;
  rules.stationOnlyUnderModbus = true;
  rules.stationChars = 3;
  b.Make<ProtocolGroups>(b, "Panel12",
                         ModbusNames{"GroupBox34", "CheckBox92", "CheckBox39", "Edit286", "Edit55", "Edit255",
                                     "CheckBox36", "Edit251", "ComboBox56", "", "Button95"},
                         rules,
                         BacnetNames{"GroupBox80", "CheckBox158", "CheckBox157", "Edit319", "ComboBox123",
                                     "ComboBox103", "Edit479", "Edit480", "Edit481", "Edit373", "Edit374"});
  slots.AddDisableReset();
  slots.AddPreviewRestore();
}

}  // namespace dsheet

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
  // Made through the binder and not as a local, because the slots' click handlers and show steps
  // keep a pointer to this object and run long after this function has returned.
  auto& slots = b.Make<IconSlots>(b, library);
  // Row order decides the preview number: stop icon 1, start icon 2, end icon 3. The show step
  // compares PreviewMode with these, so a value of 2 checks CheckBox103; a row inserted in the
  // middle would renumber those after it. The closing 3 is the character limit of each icon edit,
  // enough for "254" or "-1".
  AddIconSlotRows(slots,
                  {
                      {.edit = "Edit65", .pick = "Button16", .preview = "CheckBox74", .disable = "CheckBox117",
                       .label = "停止图标ID", .field = SHEET_FIELD(R, stopIcon)},
                      {.edit = "Edit66", .pick = "Button17", .preview = "CheckBox103", .disable = "CheckBox118",
                       .label = "开始图标ID", .field = SHEET_FIELD(R, firstIcon)},
                      {.edit = "Edit67", .pick = "Button18", .preview = "CheckBox104", .disable = "CheckBox119",
                       .label = "结束图标ID", .field = SHEET_FIELD(R, lastIcon)},
                  },
                  3);
  // Stores the chosen position: 0 for transparent, 1 for showing the background.
  b.IndexCombo("ComboBox15", "显示模式", offsetof(R, displayMode), {"透明", "显示背景"});
  ModbusRules rules;
  rules.autoDisablesSpare = 1;
  rules.stationOnlyUnderModbus = true;
  rules.stationChars = 3;
  b.Make<ProtocolGroups>(b, "Panel12",
                         ModbusNames{.group = "GroupBox34", .use = "CheckBox92", .stationVar = "CheckBox39",
                                     .station = "Edit286", .reg = "Edit55", .refresh = "Edit255",
                                     .autoRefresh = "CheckBox36", .spare = "Edit251",
                                     .function = "ComboBox56", .tips = "Button95"},
                         rules,
                         BacnetNames{.group = "GroupBox80", .use = "CheckBox158",
                                     .autoRefresh = "CheckBox157", .refresh = "Edit319",
                                     .tmpl = "ComboBox123", .point = "ComboBox103", .address = "Edit479",
                                     .network = "Edit480", .device = "Edit481", .type = "Edit373",
                                     .id = "Edit374"});
  // Both steps walk the slots held when the sheet is shown, not when they are registered here. The
  // first clears the disable checks, which reflect no stored state; the second checks the preview
  // box whose number the control still holds, and redraws that icon.
  slots.AddDisableReset();
  slots.AddPreviewRestore();
}

}  // namespace dsheet

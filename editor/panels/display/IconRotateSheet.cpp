// Icon rotation sheet (0x5A05): an icon turned about its pivot by the control's top-left corner,
// from a start to an end angle as its variable goes from a start to an end value.
#include <cstddef>

#include "editor/project/EditorHost.h"
#include "editor/panels/display/CentrePoint.h"
#include "editor/panels/display/DisplayFields.h"
#include "editor/project/MyImage.h"

namespace dsheet {

// The order of calls matters beyond layout: the library combo must exist before the icon slots and
// the pivot row, which both take it, and the pivot row also needs the edit returned by the first
// slot.
void BuildIconRotateSheet(SheetBinder& b) {
  using R = tarn::IconRotateRecord;
  HelpButton(b, "Button122");
  b.NameEdit("Edit75", "名称定义", "图标旋转显示", "图标旋转显示", 100);
  b.HexEdit("Edit566", "描叙地址(0x)", Hex(kDescriptionPointer));
  b.HexEdit("Edit77", "变量地址(0x)", Hex(kVarAddress));
  TComboBox* library = b.LibraryCombo("ComboBox18", "图标文件", offsetof(R, library));
  // The two previews do not uncheck each other; the canvas shows the last one checked.
  auto& slots = b.Make<IconSlots>(b, library, std::function<bool()>{}, false);
  IconSlotSpec icon;
  icon.edit = "Edit78";
  icon.pick = "Button21";
  icon.preview = "CheckBox107";
  icon.disable = "CheckBox122";
  icon.label = "图标ID";
  icon.field = SHEET_FIELD(R, icon);
  icon.selector = &TMyImage::PreviewMode;
  // With no icon number in the edit, or -1, checking the preview box takes the switch-off path
  // instead of asking the canvas for a missing icon.
  icon.previewNeedsIcon = true;
  icon.empty = Empty::Keep;
  TEdit* iconEdit = slots.Add(icon).edit;
  // Copied from the first spec, so the preview rule and the empty-edit rule carry over; whatever
  // must differ is replaced below.
  IconSlotSpec percent = icon;
  percent.edit = "Edit546";
  percent.pick = "Button87";
  percent.preview = "CheckBox216";
  percent.disable = "CheckBox217";
  percent.label = "百分比背景图标";
  percent.field = SHEET_FIELD(R, percentIcon);
  percent.disableValue = 255;  // an 8-bit field: 255 is "none"
  // A selector of its own lets both boxes stay checked while one icon is shown: previewing this
  // slot sets PreviewMode2 and clears PreviewMode, and the next show then checks only this box.
  percent.selector = &TMyImage::PreviewMode2;
  slots.Add(percent);

  // The pivot belongs to the rotating icon, so the row is given that icon's edit and not the
  // percentage background's.
  PivotRow(b, "图标旋转中心", {.x = "Edit79", .y = "Edit80", .button = "Button65"}, SHEET_FIELD(R, centerX),
      SHEET_FIELD(R, centerY), Empty::Keep, library, iconEdit);
  b.Note("Label_RotateCentre", "屏幕旋转中心,系统自动默认为配置按钮的左上坐标");
  struct Row {
    const char *edit, *label, *check;
    Field field;
    int flag;
  };
  // Each row pairs a number with its own isAddress flag, indexed in the order start value, end
  // value, start angle, end angle. Keep field and index together when moving a row.
  const Row rows[] = {
      {"Edit81", "起始旋转角度变量值", "CheckBox254", SHEET_FIELD(R, startValue), offsetof(R, isAddress[0])},
      {"Edit82", "终止旋转角度变量值", "CheckBox255", SHEET_FIELD(R, endValue), offsetof(R, isAddress[1])},
      {"Edit83", "起始旋转角度", "CheckBox256", SHEET_FIELD(R, startAngle), offsetof(R, isAddress[2])},
      {"Edit84", "终止旋转角度", "CheckBox257", SHEET_FIELD(R, endAngle), offsetof(R, isAddress[3])},
  };
  for (const Row& row : rows) {
    TEdit* e = b.NumberEdit(row.edit, row.label, Number(row.field, 4));
    // Gives 28 units of height back to the layout, since the check is placed by hand beside the
    // edit and needs no row of its own.
    b.Skip(-28);
    TCheckBox* asAddress = b.FlagCheck(row.check, "作地址", row.flag);
    asAddress->SetBounds(e->Left() + e->Width() + 6, e->Top(), 70, 20);
  }
  b.Note("Label_RotateAngles", "旋转角度,0~720(0x00~0x20),单位0.5°");
  b.IndexCombo("ComboBox19", "显示模式", offsetof(R, displayMode), {"透明", "显示背景"});
  b.IndexCombo("ComboBox20", "VP_Mode", offsetof(R, varPart), {"指向整型变量", "指向高字节数据", "指向低字节数据"});
  // The disable checks are not read from the record: ticking one writes the "none" value, and
  // every show starts with them unticked.
  slots.AddDisableReset();
  ModbusRules rules;
  rules.autoDisablesSpare = 1;
  b.Make<ProtocolGroups>(b, "Panel15",
                         ModbusNames{.group = "GroupBox38", .use = "CheckBox95", .stationVar = "CheckBox79",
                                     .station = "Edit262", .reg = "Edit96", .refresh = "Edit263",
                                     .autoRefresh = "CheckBox42", .spare = "Edit347",
                                     .function = "ComboBox60", .tips = "Button99"},
                         rules,
                         BacnetNames{.group = "GroupBox83", .use = "CheckBox164",
                                     .autoRefresh = "CheckBox163", .refresh = "Edit329",
                                     .tmpl = "ComboBox126", .point = "ComboBox106", .address = "Edit488",
                                     .network = "Edit489", .device = "Edit490", .type = "Edit379",
                                     .id = "Edit380"});
  // At show this reads the library combo's row and the edits' text to redraw the preview, so it
  // depends on the widgets built above.
  slots.AddPreviewRestore();
}

}  // namespace dsheet

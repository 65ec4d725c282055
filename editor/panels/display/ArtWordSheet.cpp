// Art text sheet (0x5A03): a number drawn with library icons, the digit d being icon ICON0 + d.
#include <cstddef>

#include "editor/project/EditorHost.h"
#include "editor/panels/display/DisplayFields.h"
#include "editor/project/MyImage.h"

namespace dsheet {

// Ties each widget name to a field of the record by the field's offset, so names and record layout
// have to agree. The library combo comes before the icon slot because the slot object is made with
// it.
void BuildArtWordSheet(SheetBinder& b) {
  using R = tarn::ArtWordRecord;
  HelpButton(b, "Button120");
  b.NameEdit("Edit54", "名称定义", "艺术字显示", "ArtTextDisp", 100);
  b.HexEdit("Edit56", "变量地址(0x)", Hex(kVarAddress));
  b.HexEdit("Edit564", "描述地址(0x)", Hex(kDescriptionPointer));
  TComboBox* library = b.LibraryCombo("ComboBox10", "图标文件", offsetof(R, library));
  // Taken by reference: a copy would collect the slot in an object that ends with this function.
  auto& slots = b.Make<IconSlots>(b, library);
  // One slot is enough for ten digits, since the others follow from it: with 20 stored here, digit
  // 7 is drawn with icon 27.
  IconSlotSpec zero;
  zero.edit = "Edit57";
  zero.pick = "Button15";
  zero.preview = "CheckBox106";
  zero.disable = "CheckBox121";
  zero.label = "ICONO";
  zero.field = SHEET_FIELD(R, icon0);
  zero.selector = &TMyImage::PreviewMode;
  zero.previewNeedsIcon = true;
  zero.empty = Empty::Keep;
  // Three characters allow icon numbers up to 999.
  slots.Add(zero).edit->SetMaxLength(3);
  b.Note("Label_ArtZero", "0对应的ICONO_ID,排列顺序为0123456789");
  b.IndexCombo("ComboBox11", "显示模式", offsetof(R, displayMode), {"透明", "正常显示"});
  // The order of the texts carries meaning, as the combo is bound by index: the first entry is 0
  // and "*VP低字节" is 3. A new type belongs at the end.
  b.IndexCombo("ComboBox12", "变量类型", offsetof(R, varType),
               {"整数(2字节)", "长整数(4字节)", "*VP高字节", "*VP低字节", "超长整数(8字节)", "无符号整数(2字节)",
                "无符号长整数(4字节)"});
  b.NumberEdit("Edit58", "整数位数", Number(SHEET_FIELD(R, intDigits), 1));
  b.NumberEdit("Edit59", "小数位数", Number(SHEET_FIELD(R, decDigits), 1));
  b.IndexCombo("ComboBox13", "对齐方式", offsetof(R, alignment), {"左对齐", "右对齐"});
  slots.AddDisableReset();
  // Members not set here keep the defaults of ModbusRules.
  ModbusRules rules;
  rules.autoDisablesSpare = 1;
  rules.stationOnlyUnderModbus = true;
  // The designated initialisers have to follow the order in which the members are declared, or the
  // code does not compile.
  b.Make<ProtocolGroups>(b, "Panel14",
                         ModbusNames{.group = "GroupBox36", .use = "CheckBox94", .stationVar = "CheckBox54",
                                     .station = "Edit258", .reg = "Edit69", .refresh = "Edit259",
                                     .autoRefresh = "CheckBox40", .spare = "Edit345",
                                     .function = "ComboBox58"},
                         rules,
                         BacnetNames{.group = "GroupBox82", .use = "CheckBox162",
                                     .autoRefresh = "CheckBox161", .refresh = "Edit328",
                                     .tmpl = "ComboBox125", .point = "ComboBox105", .address = "Edit485",
                                     .network = "Edit486", .device = "Edit487", .type = "Edit377",
                                     .id = "Edit378"});
  slots.AddPreviewRestore();
}

}  // namespace dsheet

// Data variable sheet (0x5A10): a number shown with its font, alignment, digits and unit.
#include <cstddef>

#include "editor/panels/display/DisplayFields.h"
#include "editor/project/EditorHost.h"

namespace dsheet {

void BuildVarDataSheet(SheetBinder& b) {
  using R = tarn::ValueDispRecord;
  HelpButton(b, "Button123");
  b.NameEdit("Edit85", "名称定义", "数据变量显示", "VarDataDisp");
  // A new control is placed with these fields zero and draws nothing until they are set.
  TLabel* setNote = b.Note("LabelNewVarDataNote", "新控件须设定：变量地址、显示颜色（深色页面上不用0000）、字体大小和整数位数。");
  b.AddShowStep([setNote] {
    setNote->SetCaption(EditorHost()->LanguageFlag() == 1 ? "A new control needs: its variable address, a colour (not 0000 on a dark page), a font size and the integer digits." : "新控件须设定：变量地址、显示颜色（深色页面上不用0000）、字体大小和整数位数。");
  });
  b.HexEdit("Edit567", "描述地址(0x)", Hex(kDescriptionPointer));
  b.HexEdit("Edit87", "变量地址(0x)", Hex(kVarAddress));
  TEdit* colour = b.HexEdit("Edit88", "显示颜色", Hex(SHEET_FIELD(R, color)));
  b.Swatch("Shape4", colour, offsetof(R, color));
  b.NumberEdit("Edit89", "字库位置", Bounded(Number(SHEET_FIELD(R, font), 3), 10, "0"))->SetHint("范围:0~10");
  b.NumberEdit("Edit90", "字体大小", Bounded(Number(SHEET_FIELD(R, fontSize), 3), 255))->SetHint("范围:4~255");
  b.IndexCombo("ComboBox21", "对齐方式", offsetof(R, alignment), {"左对齐", "右对齐"});
  b.IndexCombo("ComboBox22", "变量类型", offsetof(R, varType),
               {"整数(2字节)", "长整数(4字节)", "*VP高字节", "*VP低字节", "超长整数(8字节)", "无符号整数(2字节)",
                "无符号长整数(4字节)"});
  b.NumberEdit("Edit91", "整数位数", Bounded(Number(SHEET_FIELD(R, intDigits), 2), 15));
  b.NumberEdit("Edit92", "小数位数", Bounded(Number(SHEET_FIELD(R, decDigits), 1), 8));
  b.NumberEdit("Edit93", "变量单位长度", Bounded(Number(SHEET_FIELD(R, unitLength), 1), 5));
  b.CodePageEdit("Edit94", "显示单位", offsetof(R, unit), 10, 10);
  b.Note("Label94Note", "单位字符串,ASCII编码");
  ModbusRules rules;
  rules.spareFiltered = false;
  rules.autoDisablesSpare = 1;
  auto& groups = b.Make<ProtocolGroups>(
      b, "Panel16",
      ModbusNames{.group = "GroupBox39", .use = "CheckBox58", .stationVar = "CheckBox80",
                  .station = "Edit264", .reg = "Edit102", .refresh = "Edit265", .autoRefresh = "CheckBox43",
                  .spare = "Edit348", .function = "ComboBox61", .hexLabel = "Label191"},
      rules,
      BacnetNames{.group = "GroupBox84", .use = "CheckBox166", .autoRefresh = "CheckBox165",
                  .refresh = "Edit337", .tmpl = "ComboBox127", .point = "ComboBox107", .address = "Edit491",
                  .network = "Edit492", .device = "Edit493", .type = "Edit381", .id = "Edit382"});
  // The float flag sits inside the Modbus group; the leading-zero flag just below the group
  // panel, which follows the panel's height as the protocol changes it.
  TWinControl* sheet = b.Container();
  const int after = b.NextTop();
  b.Into(groups.ModbusGroup(), 200);
  TCheckBox* f = b.FlagCheck("CheckBox218", "是否使用浮点数", offsetof(R, floatValue));
  f->SetBounds(90, 188, 180, 20);
  b.Into(sheet, after);
  TCheckBox* zeros = b.FlagCheck("CheckBox179", "前面补零", offsetof(R, leadingZeros));
  TPanel* panel = groups.Panel();
  b.AddShowStep([zeros, panel] { zeros->SetTop(panel->Top() + panel->Height() + 4); });
}

}  // namespace dsheet

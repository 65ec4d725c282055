// Basic graphics sheet (0x5A21): the dash pattern of the drawing commands.
#include <cstddef>

#include "editor/panels/display/DisplayFields.h"

namespace dsheet {

// Lays out the address edits first, then the four dash lengths in a group of their own, the switch
// for dashed lines and last the protocol groups. The widgets are tied to BaseGraphicRecord by
// field offsets.
void BuildBaseGraphicSheet(SheetBinder& b) {
  using R = tarn::BaseGraphicRecord;
  HelpButton(b, "Button128");
  b.NameEdit("Edit134", "名称定义", "基本图形显示", "BaseGraphicDisp", 100);
  b.HexEdit("Edit136", "变量地址(0x)", Hex(kVarAddress));
  b.Group("GroupBox66", "设置虚线(点划线)格式", 150);
  // The four edits cover consecutive bytes of the record: the name at index i belongs to the byte
  // at dash + i, so "Edit343" edits dash + 2. The loop's count has to match this array.
  const char* names[] = {"Edit341", "Edit342", "Edit343", "Edit344"};
  for (int i = 0; i < 4; ++i) {
    // Dash lengths are 1..255: a stored 0 becomes 1 when shown.
    NumberSpec d = AtLeast(Bounded(Number({static_cast<int>(offsetof(R, dash)) + i, Width::U8}, 3, Empty::PutOneEcho), 255), 1);
    d.input = Input::Any;
    d.clampOnShow = true;
    b.NumberEdit(names[i], "(1-255)", d);
  }
  // Ends the group opened above, so that the check box and the note below stand outside it.
  b.EndGroup();
  b.FlagCheck("CheckBox78", "虚线/点划线", offsetof(R, dashed));
  b.Note("Label78Note", "命令0x02,0x03,0x09,0x0A的线段按虚线或点划线绘制");
  // More is set here than on the art text sheet, which leaves the station switch, the station
  // bound and the link check at their defaults.
  ModbusRules rules;
  rules.stationVarSwitch = false;
  rules.stationBound = false;
  rules.stationEmpty = Empty::Keep;
  rules.autoDisablesSpare = 1;
  rules.linkCheck = false;
  b.Make<ProtocolGroups>(b, "Panel21",
                         ModbusNames{.group = "GroupBox44", .use = "CheckBox99", .stationVar = "CheckBox84",
                                     .station = "Edit292", .reg = "Edit141", .refresh = "Edit293",
                                     .autoRefresh = "CheckBox57", .spare = "Edit352",
                                     .function = "ComboBox65"},
                         rules,
                         BacnetNames{.group = "GroupBox89", .use = "CheckBox176",
                                     .autoRefresh = "CheckBox175", .refresh = "Edit356",
                                     .tmpl = "ComboBox132", .point = "ComboBox112", .address = "Edit506",
                                     .network = "Edit507", .device = "Edit508", .type = "Edit391",
                                     .id = "Edit392"});
}

}  // namespace dsheet

// Curve sheet (0x5A20): where the reference line lies, the vertical scale, the sample channel
// and the spacing of a real-time curve, and its protocol groups.
#include <cstddef>

#include "editor/project/EditorHost.h"
#include "editor/panels/display/DisplayFields.h"

namespace dsheet {

void BuildCurveSheet(SheetBinder& b) {
  using R = tarn::CurveRecord;
  HelpButton(b, "Button126");
  b.NameEdit("Edit112", "名称定义", "实时曲线显示", "RealTimeCurve");
  TEdit* colour = b.HexEdit("Edit116", "字体颜色", Hex(SHEET_FIELD(R, color)));
  b.Swatch("Shape6", colour, offsetof(R, color));
  b.NumberEdit("Edit114", "Y_Central", Number(SHEET_FIELD(R, centerY), 5));
  NumberSpec vd = Number(SHEET_FIELD(R, centerValue), 5, Empty::SetZero);
  vd.dynamicHigh = [] { return static_cast<long>(EditorHost()->PagePicture()->Width()); };
  b.NumberEdit("Edit115", "VD_Central", vd);
  b.HexEdit("Edit117", "纵轴放大倍数", HexBounded(Hex(SHEET_FIELD(R, scale), Empty::SetZero), 0x7FFF, "7FFF"));
  b.Note("Label117Note", "单位1/256,取值范围0x0000-0x7FFF");
  // The emulator keeps eight sample rings, numbered from 1: the channel stays within them, and an
  // emptied edit takes the first ring.
  b.NumberEdit("Edit118", "数据源通道", AtLeast(Bounded(Number(SHEET_FIELD(R, channel), 2, Empty::PutOneEcho), 8), 1));
  b.Note("Label118Note", "取值范围0x00-0x7");
  // The renderer steps by this many pixels: never 0.
  HexSpec step = HexAtLeast(HexBounded(Hex(SHEET_FIELD(R, interval), Empty::PutOneEcho), 0xFF, "ff"), 1, "1");
  step.maxChars = 3;
  step.digits = 2;
  b.HexEdit("Edit119", "横轴间隔", step);
  b.Note("Label119Note", "取值范围0x01-0xFF");
  b.HexEdit("Edit533", "变量地址(0x)", Hex(kVarAddress));
  b.HexEdit("Edit572", "描述地址(0x)", Hex(kDescriptionPointer));
  ModbusRules rules;
  rules.autoDisablesSpare = -1;
  rules.refreshEmptySetsZero = true;
  rules.regEmptyStoresZero = true;
  rules.linkCheck = false;
  rules.stationOnlyUnderModbus = true;
  b.Make<ProtocolGroups>(b, "Panel19",
                         ModbusNames{.group = "GroupBox42", .use = "CheckBox101", .stationVar = "CheckBox81",
                                     .station = "Edit290", .reg = "Edit121", .refresh = "Edit291",
                                     .autoRefresh = "CheckBox56", .spare = "Edit350",
                                     .function = "ComboBox63", .tips = "Button101"},
                         rules,
                         BacnetNames{.group = "GroupBox87", .use = "CheckBox172",
                                     .autoRefresh = "CheckBox171", .refresh = "Edit354",
                                     .tmpl = "ComboBox130", .point = "ComboBox110", .address = "Edit500",
                                     .network = "Edit501", .device = "Edit502", .type = "Edit387",
                                     .id = "Edit388"});
}

}  // namespace dsheet

// Countdown display sheet (0x5A16): the time variable, its colour, font and size, which part
// of the time is shown and how the value counts.
#include <cstddef>

#include "editor/panels/display/DisplayFields.h"

namespace dsheet {

void BuildCountDownSheet(SheetBinder& b) {
  using R = tarn::CountDownRecord;
  HelpButton(b, "Button156");
  b.NameEdit("Edit599", "名称定义", "CountDown", "CountDown");
  b.HexEdit("Edit600", "变量地址(0x)", Hex(kVarAddress, Empty::PutZero));
  b.HexEdit("Edit601", "描述地址(0x)", Hex(kDescriptionPointer, Empty::PutZero));
  // The colour is read as typed: a text that is not hex is refused, not cut.
  HexSpec colourSpec = Hex(SHEET_FIELD(R, color));
  colourSpec.filter = false;
  TEdit* colour = b.HexEdit("Edit602", "显示颜色", colourSpec);
  b.Swatch("Shape15", colour, offsetof(R, color), /*paintOnShow*/ false);
  NumberSpec font = Bounded(Number(SHEET_FIELD(R, font), 3, Empty::SetZero), 127);
  font.input = Input::Any;
  b.NumberEdit("Edit603", "字库位置", font)->SetHint("范围:0  , 23~127");
  NumberSpec size = Bounded(Number(SHEET_FIELD(R, fontSize), 3, Empty::SetZero), 255);
  size.input = Input::Any;
  b.NumberEdit("Edit604", "字体大小", size)->SetHint("范围:4~255");
  b.Group("GroupBox119", "倒计时转换基准", 80);
  b.RadioGroup({"RadioButton54", "RadioButton55", "RadioButton56"}, {"秒基", "分基", "时基"}, SHEET_FIELD(R, base),
               {0, 1, 2});
  b.EndGroup();
  b.Group("GroupBox121", "显示时间段", 80);
  b.RadioGroup({"RadioButton46", "RadioButton47", "RadioButton50"}, {"分钟", "秒钟", "小时"}, SHEET_FIELD(R, unit),
               {0, 1, 2});
  b.EndGroup();
}

}  // namespace dsheet

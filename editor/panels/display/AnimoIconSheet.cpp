// Picture animation sheet (0x5A04): a run of page pictures played one after the other at a fixed
// pace.
#include "editor/panels/display/DisplayFields.h"

namespace dsheet {

void BuildAnimoIconSheet(SheetBinder& b) {
  using R = tarn::AnimoIconRecord;
  HelpButton(b, "Button121");
  b.NameEdit("Edit40", "名称定义", "动画显示", "AnimotionDisp");
  b.HexEdit("Edit565", "描述地址(0x)", Hex(kDescriptionPointer));
  b.NumberEdit("Edit43", "起始位置", Number(SHEET_FIELD(R, startPos), 4));
  b.NumberEdit("Edit44", "终止位置", Number(SHEET_FIELD(R, endPos), 4));
  TEdit* period = b.NumberEdit("Edit45", "显示时间", Number(SHEET_FIELD(R, displayTime), 4));
  SheetBinder::Unit(period, "Label_AnimoMs", "(ms)");
}

}  // namespace dsheet

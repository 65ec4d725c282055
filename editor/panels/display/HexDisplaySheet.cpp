// Hex display sheet (0x5A13): bytes of a variable as hex digits with a coding string.
#include <cstddef>

#include "editor/panels/display/DisplayFields.h"

namespace dsheet {

// The colour, font, size, byte count and coding rows find their bytes through the members of R, so
// they follow the record if its layout changes.
void BuildHexDisplaySheet(SheetBinder& b) {
  using R = tarn::HexDisplayRecord;
  HelpButton(b, "Button149");
  SheetBinder::LimitTyping(b.NameEdit("Edit448", "名称定义", "HexDisplay", "HexDisplay"), 4);
  b.HexEdit("Edit449", "变量地址(0x)", Hex(kVarAddress, Empty::PutZero));
  // The spec is adjusted before HexEdit receives it. The swatch then takes the finished edit and
  // the same record offset, so both stand for one stored colour.
  HexSpec col = Hex(SHEET_FIELD(R, color));
  col.filter = false;
  col.maxChars = 6;
  TEdit* colour = b.HexEdit("Edit450", "显示颜色", col);
  b.Swatch("Shape16", colour, offsetof(R, color), false);
  b.NumberEdit("Edit451", "字库位置", Bounded(Number(SHEET_FIELD(R, font), 3, Empty::SetZero), 127))->SetHint("0,23-127");
  b.NumberEdit("Edit452", "字体大小", Bounded(Number(SHEET_FIELD(R, fontSize), 3, Empty::SetZero), 255))->SetHint("4-255");
  b.NumberEdit("Edit453", "byte_Num", Bounded(Number(SHEET_FIELD(R, byteCount), 3, Empty::SetZero), 255));
  b.CodePageEdit("Edit454", "编码字符串", offsetof(R, coding), 14, 16);
}

}  // namespace dsheet

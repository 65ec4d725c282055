// QR code sheet (0x5A25): the module size in pixels, 2 to 100.
#include "editor/panels/display/DisplayFields.h"

namespace dsheet {

void BuildQrCodeSheet(SheetBinder& b) {
  using R = tarn::QrBarRecord;
  HelpButton(b, "Button140");
  b.NameEdit("Edit294", "名称定义", "二维QR码", "二维QR码");
  b.HexEdit("Edit86", "变量地址(0x)", Hex(kVarAddress));
  b.HexEdit("Edit570", "描述地址(0x)", Hex(kDescriptionPointer));
  // A new control's 0 becomes the smallest module on its first show.
  NumberSpec m = AtLeast(Bounded(Number(SHEET_FIELD(R, modulePixels), 3), 100), 2);
  m.clampOnShow = true;
  b.NumberEdit("Edit295", "Unit_Pixels", m);
  b.Note("Label295a", "默认设置的像素点范围为2--100");
  b.Note("Label295b", "例如设置为4，每个像素点的大小为4*4");
}

}  // namespace dsheet

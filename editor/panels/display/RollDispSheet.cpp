// Scrolling text sheet (0x5A14): a text that runs through the control's rectangle in its
// encoding, fonts and glyph sizes.
#include <cstddef>

#include "editor/project/EditorHost.h"
#include "editor/panels/display/DisplayFields.h"

namespace dsheet {

void BuildRollDispSheet(SheetBinder& b) {
  using R = tarn::RollDispRecord;
  HelpButton(b, "Button141");
  b.NameEdit("Edit297", "名称定义", "TextRollDisp", "TextRollDisp");
  b.HexEdit("Edit298", "变量地址(0x)", Hex(kVarAddress));
  b.HexEdit("Edit571", "描述地址(0x)", Hex(kDescriptionPointer));
  TEdit* colour = b.HexEdit("Edit323", "显示颜色(0x)", Hex(SHEET_FIELD(R, color)));
  b.Swatch("Shape1", colour, offsetof(R, color));
  // The step keeps the low 8 bits of what is typed (the field is a byte).
  b.NumberEdit("Edit299", "滚屏间距", Number(As(SHEET_FIELD(R, scrollStep), Width::U8), 4, Empty::PutZero));
  const std::string font0Note = "编码方式位0x01-0x04时ASCII字库位置";
  const std::string font1Note = "编码方式为0x00,0x05,以及0x01~0x04的非ASCII字符使用的字库";
  b.NumberEdit("Edit300", "FONT0_ID", AtLeast(Bounded(Number(SHEET_FIELD(R, font0), 1), 4), 1))->SetHint(font0Note);
  b.Note("Label300Note", font0Note);
  b.NumberEdit("Edit301", "FONT1_ID", Number(SHEET_FIELD(R, font1), 1, Empty::PutZero))->SetHint(font1Note);
  b.Note("Label301Note", font1Note);
  // Glyph sizes are bounded by the page canvas (and by the byte that holds them).
  NumberSpec x = Number(SHEET_FIELD(R, charWidth), 4, Empty::PutZero);
  x.input = Input::Filtered;
  x.dynamicHigh = [] { return static_cast<long>(EditorHost()->PagePicture()->Width()); };
  b.NumberEdit("Edit302", "X方向点阵数", x);
  NumberSpec y = Number(SHEET_FIELD(R, charHeight), 4, Empty::PutZero);
  y.input = Input::Any;
  y.dynamicHigh = [] { return static_cast<long>(EditorHost()->PagePicture()->Height()); };
  b.NumberEdit("Edit303", "Y方向点阵数", y);
  NumberSpec gap = Number(SHEET_FIELD(R, spacing), 2, Empty::PutZero);
  gap.input = Input::Any;
  b.NumberEdit("Edit304", "字符间距", gap);
  b.IndexCombo("ComboBox74", "滚屏模式", offsetof(R, scrollMode), {"0x00=从右向左滚", "0x01=从左向右滚"});
  b.IndexCombo("ComboBox75", "对齐方式", offsetof(R, alignment), {"0x00=左对齐", "0x01=右对齐", "0x02=居中"});
  b.IndexCombo("ComboBox73", "编码方式", offsetof(R, encoding),
               {"0x00=8bit编码", "0x01=GB2321内码", "0x02=GBK", "0x03=BIG5", "0x04=SJIS", "0x05=UNICODE"}, 0x7F);
  b.FlagCheck("CheckBox60", "字符间距不自动调整", offsetof(R, encoding), 0x80);
}

}  // namespace dsheet

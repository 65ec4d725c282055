// File list sheet (0x5A15): the variables a file list reads and fills, its text colour, line
// height, font and position, and which files it lists.
#include <cstddef>
#include <string>

#include "editor/dialogs/AreaDraw.h"
#include "editor/project/EditorHost.h"
#include "editor/panels/display/DisplayFields.h"

namespace dsheet {

void BuildMp3DispSheet(SheetBinder& b) {
  using R = tarn::Mp3DispRecord;
  HelpButton(b, "Button145");
  b.NameEdit("Edit349", "名称定义:", "MP3ListDisPlay", "MP3ListDisPlay");
  b.HexEdit("Edit393", "总音乐数:(0x)", Hex(SHEET_FIELD(R, fileCountAddress), Empty::SetZero));
  b.HexEdit("Edit394", "偏移量:(0x)", Hex(SHEET_FIELD(R, offsetAddress)));
  b.HexEdit("Edit395", "总行数:(0x)", Hex(SHEET_FIELD(R, totalRowsAddress), Empty::SetZero));
  b.NumberEdit("Edit396", "行高:", Number(SHEET_FIELD(R, rowHeight), 5, Empty::SetZero));
  b.HexEdit("Edit400", "当前行数:(0x)", Hex(SHEET_FIELD(R, currentRowAddress), Empty::SetZero));
  b.NumberEdit("Edit397", "字体大小:", Number(SHEET_FIELD(R, fontSize), 3, Empty::SetZero));
  b.HexEdit("Edit401", "滚动条区间:(0x)", Hex(SHEET_FIELD(R, scrollRangeAddress), Empty::SetZero));
  b.ColourShape("Shape14", "颜色:", offsetof(R, color));
  NumberSpec x = Number(SHEET_FIELD(R, x), 5, Empty::PutZero);
  x.dynamicHigh = [] { return static_cast<long>(EditorHost()->PagePicture()->Width()); };
  TEdit* editX = b.NumberEdit("Edit399", "显示位置", x);
  TEdit* editY = b.NumberEdit("Edit398", "", Number(SHEET_FIELD(R, y), 5, Empty::PutZero));
  // The point picker: a click on the current page's picture gives the text position.
  auto* pick = new TButton(b.Container(), "Button4");
  pick->SetCaption("指定");
  pick->SetBounds(editX->Left() + editX->Width() + 8, editX->Top(), 60, 24);
  pick->OnClick = [editX, editY, &b](TObject*) {
    if (!AreaDraw || !b.Record(sizeof(R))) return;
    SetAreaDrawPicture(AreaDraw, EditorHost()->GetPagePicturePath(EditorHost()->CurrentPageIndex));
    AreaDraw->Mode = 1;
    AreaDraw->Accepted = 0;
    AreaDraw->ShowModal();
    if (!AreaDraw->Accepted) return;
    editX->SetText(std::to_string(AreaDraw->ResultX1));
    editY->SetText(std::to_string(AreaDraw->ResultY1));
  };
  b.FieldCombo("ComboBox134", "操作项目：", SHEET_FIELD(R, listedItems), {"MP3文件", "UserData", "TF卡"});
}

}  // namespace dsheet

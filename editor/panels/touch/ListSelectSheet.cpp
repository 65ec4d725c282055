// List selection sheet (0xFE11, TabSheet32 "列表选择"): a touch area over a file list; the three
// variable addresses (list offset, selected row, total rows), the row height and row count, and
// which list it works on.
#include "editor/panels/touch/TouchGroups.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

void BuildListSelectSheet(SheetBinder& b) {
  using R = tarn::ListSelectRecord;
  HelpButton(b, "Button146");
  b.Into(b.Container(), 36);
  // An emptied address stores 0 and stays empty.
  const auto address = [&b](const char* label, const char* caption, const char* edit, Field f) {
    b.Label(label, caption);
    b.HexEdit(edit, "", Hex(f, Empty::SetZero))->SetText("0000");
  };
  // Row height and count: any text; an emptied edit shows "0" and stores it, a text that is no
  // number is reported and stores nothing.
  const auto number = [&b](const char* label, const char* caption, const char* edit, Field f) {
    b.Label(label, caption);
    NumberSpec n = Number(f, 2, Empty::PutZero);
    n.input = Input::Any;
    b.NumberEdit(edit, "", n)->SetText("0");
  };
  address("Label582", "偏移量:(0x)", "Edit404", SHEET_FIELD(R, offsetAddress));
  address("Label583", "当前选择行:(0x)", "Edit405", SHEET_FIELD(R, selectedRowAddress));
  number("Label584", "行高:", "Edit402", SHEET_FIELD(R, rowHeight));
  number("Label585", "行数:", "Edit403", SHEET_FIELD(R, rows));
  address("Label602", "总行数:(0x)", "Edit441", SHEET_FIELD(R, totalRowsAddress));
  b.Label("Label695", "操作项目：");
  b.FieldCombo("ComboBox133", "", SHEET_FIELD(R, listedItems), {"MP3文件", "UserData", "TF卡"});
}

}  // namespace dsheet

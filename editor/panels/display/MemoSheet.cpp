// Memo sheet (0xA503): the variable addresses the memo keeps, the name of its rich-text file in
// Tarn_Res, and the button that opens the rich-text dialog on that file.
#include "editor/panels/display/SetTmemoFile.h"
#include "editor/panels/display/SheetBinding.h"
#include "shared/project/MemoFileName.h"
#include "shared/project/Records.h"

namespace dsheet {

void BuildMemoSheet(SheetBinder& b) {
  using R = tarn::MemoTextRecord;
  HelpButton(b, "Button153");
  b.Into(b.Container(), 36);
  b.HexEdit("Edit547", "变量地址(0x)", Hex(SHEET_FIELD(R, head.varAddress), Empty::SetZero));
  b.NameEdit("Edit548", "名称定义", "TmemoControl", "TmemoControl", 100, 122);
  b.FileNameEdit("Edit554", "文件名字", offsetof(R, fileName), int(tarn::kMemoFileNameSize));
  HexSpec total = Hex32(SHEET_FIELD(R, totalLinesAddress), Empty::SetZero);
  total.digits = 4;
  b.HexEdit("Edit549", "总行数地址(0x)", total);
  HexSpec current = Hex32(SHEET_FIELD(R, currentLineAddress), Empty::SetZero);
  current.digits = 4;
  b.HexEdit("Edit550", "当前行数地址(0x)", current);
  auto* open = new TButton(b.Container(), "Button88");
  open->SetCaption("富文本设置");
  open->SetBounds(130, b.NextTop(), 100, 26);
  b.Skip(34);
  open->OnClick = [](TObject*) {
    if (!SetTmemoFile) return;
    SetTmemoFile->PrepareEditor();
    SetTmemoFile->LoadContent();
    SetTmemoFile->ShowModal();
  };
}

}  // namespace dsheet

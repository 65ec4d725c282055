// File operation sheet (0xFE17, TabSheet36 "文件操作"): a key that copies the current file to the
// card or the internal flash, or deletes it or a folder; the two variables it works with and
// its button effect.
#include "editor/panels/touch/TouchGroups.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

void BuildFileOperateSheet(SheetBinder& b) {
  using R = tarn::FileOperateRecord;
  HelpButton(b, "Button150");
  b.Into(b.Container(), 36);
  b.Label("Label697", "当前文件地址:(0x)");
  b.HexEdit("Edit511", "", Hex(SHEET_FIELD(R, currentFileAddress), Empty::SetZero))->SetText("0000");
  b.Label("Label698", "文件总数地址:(0x)");
  b.HexEdit("Edit512", "", Hex(SHEET_FIELD(R, fileCountAddress), Empty::SetZero))->SetText("0000");

  b.Label("Label699", "按钮效果:");
  b.Skip(20);
  const Effect fx = EffectGroup(b,
      {.group = "GroupBox91", .preview = "Image25", .index = "Edit513", .pick = "Button74",
       .none = "CheckBox194", .lib = "CheckBox195", .libCombo = "ComboBox135"},
      false, nullptr);
  b.AddShowStep([fx] {
    ShowEffectLib(fx);
    ShowNoneBoxes(&fx, nullptr);
    ShowEffectIndex(fx);
    fx.preview->Picture()->Clear();
    ShowLibRow(fx);
  });

  // A stored operation of none (-1) or of no button leaves the buttons as they were.
  b.RadioPanel("Panel23", {"RadioButton17", "RadioButton18", "RadioButton19", "RadioButton20"},
               {"拷贝到卡", "拷贝nand", "删除", "删除UserData目录"}, SHEET_FIELD(R, operation), {0, 1, 2, 3});
  // The panel has no code of its own for deleting the MP3 folder; the button stays disabled
  // rather than store the code of the user-data delete.
  TWinControl* panel = b.Sheet()->Find<TPanel>("Panel23");
  auto* mp3 = new TRadioButton(panel, "RadioButton21");
  mp3->SetCaption("删除MP3目录");
  mp3->SetBounds(8, panel->Height(), 130, 20);
  panel->SetHeight(panel->Height() + 24);
  b.Skip(24);
  mp3->SetEnabled(false);
}

}  // namespace dsheet

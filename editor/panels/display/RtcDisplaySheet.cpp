// RTC display sheet (0x5A12): the clock in a format string of the RTC code table.
#include <cstddef>

#include "editor/panels/display/DisplayFields.h"

namespace dsheet {

// The order of the calls is the order of the rows from top to bottom, since the binder places each
// control below the one before.
void BuildRtcDisplaySheet(SheetBinder& b) {
  using R = tarn::RtcDispRecord;
  HelpButton(b, "Button124");
  b.NameEdit("Edit95", "名称定义", "RTC显示", "RTC显示");
  TEdit* colour = b.HexEdit("Edit97", "字体颜色", Hex(SHEET_FIELD(R, color)));
  // Comes after the hex edit because the swatch wraps the change handler that HexEdit has
  // installed.
  b.Swatch("Shape5", colour, offsetof(R, color));
  b.NumberEdit("Edit98", "字库位置", Bounded(Number(SHEET_FIELD(R, font), 3), 127))->SetHint("范围:0  , 23~127");
  b.NumberEdit("Edit99", "X方向点阵数", Bounded(Number(SHEET_FIELD(R, charWidth), 3), 255))->SetHint("范围:4~255");
  b.Label("Label_DateFormat", "日期格式:");
  // Label does not advance the row, so the skip below makes room for it.
  b.Skip(20);
  b.CodePageEdit("Edit100", "编码字符串:", offsetof(R, format), 15, 0);
  b.Note("Label100Note", "使用RTC编码表和ASCII字符构成");
  b.Label("Memo1Label", "RTC编码表:");
  b.Skip(20);
  auto* memo = new TMemo(b.Container(), "Memo1");
  memo->SetBounds(8, b.NextTop(), 270, 200);
  memo->SetReadOnly(true);
  memo->SetText(
      "RTC编码表:\n公历_年 Y\n公历_月 M\n公历_日 D\n公历_小时 H\n公历_分钟 Q\n公历_秒 S\n公历_星期 W\n\n"
      "假设当时时间是:\n2012-05-02 12:00:00 Wed\nY-M-D H:Q:S W\n显示为: 2012-05-02 12:00:00 Wed");
  // Steps past the memo, 200 high, with a gap of 8.
  b.Skip(208);
}

}  // namespace dsheet

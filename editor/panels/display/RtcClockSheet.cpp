// Dial clock sheet (0x5A92): the image library and the three hand icons of a dial clock with the
// point of each hand about which it turns; the dial's centre is the control's top-left corner.
#include <cstddef>
#include <cstring>
#include <utility>

#include "editor/project/EditorHost.h"
#include "editor/panels/display/CentrePoint.h"
#include "editor/panels/display/DisplayFields.h"
#include "editor/project/MyImage.h"
#include "platform/text/Text.h"

namespace dsheet {

void BuildRtcClockSheet(SheetBinder& b) {
  using R = tarn::RtcClockRecord;
  HelpButton(b, "Button125");
  // The name is shown, not edited here (a dial clock keeps the name it was made with).
  b.Label("Edit101Label", "名称定义");
  auto* name = new TEdit(b.Container(), "Edit101");
  name->SetBounds(130, b.NextTop(), 124, 22);
  name->SetMaxLength(100);
  name->SetReadOnly(true);
  b.Skip(28);
  b.AddShowStep([&b, name] {
    const uint8_t* r = b.Record(sizeof(R));
    if (!r) return;
    const char* p = reinterpret_cast<const char*>(r + offsetof(R, head.name));
    std::string text(p, strnlen(p, sizeof(tarn::DisplayHead::name)));
    name->SetText(plat::IsUtf8(text) ? text : std::string());
  });
  TComboBox* library = b.LibraryCombo("ComboBox23", "图标文件", offsetof(R, library));

  auto& slots = b.Make<IconSlots>(b, library);
  struct Hand {
    const char *edit, *pick, *preview, *label, *pivotLabel, *x, *y, *centre;
    Field icon, px, py;
  };
  const Hand rows[] = {
      {"Edit103", "Button22", "CheckBox112", "时钟图标", "时针中心坐标", "Edit104", "Edit105", "Button62",
       SHEET_FIELD(R, hourIcon), SHEET_FIELD(R, hourCenter[0]), SHEET_FIELD(R, hourCenter[1])},
      {"Edit106", "Button23", "CheckBox113", "分钟图标", "分针中心坐标", "Edit107", "Edit108", "Button63",
       SHEET_FIELD(R, minuteIcon), SHEET_FIELD(R, minuteCenter[0]), SHEET_FIELD(R, minuteCenter[1])},
      {"Edit109", "Button24", "CheckBox114", "秒钟图标", "秒针中心坐标", "Edit110", "Edit111", "Button64",
       SHEET_FIELD(R, secondIcon), SHEET_FIELD(R, secondCenter[0]), SHEET_FIELD(R, secondCenter[1])},
  };
  int selector = 1;
  for (const Hand& h : rows) {
    IconSlotSpec s;
    s.edit = h.edit;
    s.pick = h.pick;
    s.preview = h.preview;
    s.label = h.label;
    s.field = As(h.icon, Width::U16);  // shown unsigned: 0xFFFF is "65535"
    s.selector = &TMyImage::PreviewMode;
    s.selectorValue = selector++;
    s.previewNeedsIcon = true;
    s.cancel = PickCancel::Keep;  // a cancelled pick keeps the hand's icon and its edit
    s.empty = Empty::Keep;
    TEdit* icon = slots.Add(s).edit;
    PivotRow(b, h.pivotLabel, {.x = h.x, .y = h.y, .button = h.centre}, As(h.px, Width::U16),
        As(h.py, Width::U16), Empty::PutZero, library, icon);
  }
  b.Note("Label_ClockCentre", "时钟表盘的中心位置为坐标的左上角");
  // Their states are not stored: the emulator draws all three hands.
  b.Group("GroupBox10", "", 20 + 3 * 24);
  for (auto [check, caption] : {std::pair{"CheckBox7", "不显示时钟"}, std::pair{"CheckBox8", "不显示分钟"},
                                std::pair{"CheckBox9", "不显示秒钟"}}) {
    auto* box = new TCheckBox(b.Container(), check);
    box->SetCaption(caption);
    box->SetBounds(8, b.NextTop(), 200, 20);
    b.Skip(24);
  }
  b.EndGroup();
  slots.AddPreviewRestore();
}

}  // namespace dsheet

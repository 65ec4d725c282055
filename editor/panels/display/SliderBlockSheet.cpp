// Slider scale sheet (0x5A02): a thumb icon moved along the control's rectangle by a variable's
// value, with an optional progress bar picture.
#include <cstddef>

#include "editor/project/EditorHost.h"
#include "editor/panels/display/DisplayFields.h"
#include "editor/project/MyImage.h"

namespace dsheet {

// Lays out the sheet from top to bottom, binding widgets to fields of the slider record and of the
// display head that shares the same bytes. The orientation combo does more than store its own
// choice: it also copies the control's corner coordinates into the start, end and cross positions
// of the scale. One IconSlots object, tied to the library combo, serves both the thumb and the
// progress bar picture, so the combo has to exist first. Its reset and preview steps are added
// last, once both slots are in it.
void BuildSliderBlockSheet(SheetBinder& b) {
  using R = tarn::SliderBlockRecord;
  using H = tarn::DisplayHead;
  HelpButton(b, "Button119");
  b.NameEdit("Edit46", "名称定义", "滑动拖动", "SlideDrag", 100);
  b.HexEdit("Edit563", "描述地址(0x)", Hex(kDescriptionPointer));
  b.HexEdit("Edit48", "变量地址(0x)", Hex(kVarAddress));
  b.NumberEdit("Edit49", "起始变量刻度值", Number(SHEET_FIELD(R, startValue), 6));
  b.NumberEdit("Edit50", "终止变量刻度值", Number(SHEET_FIELD(R, endValue), 6));

  // The orientation also spans the scale over the control's rectangle as it is now.
  TComboBox* orientation = b.IndexCombo("ComboBox6", "刻度模式", offsetof(R, scaleMode), {"横向刻度条", "纵向刻度条"});
  // The handler that IndexCombo installed is copied into store before OnChange is overwritten, so
  // the choice itself is still handled. The binder is captured by reference and must outlive the
  // combo.
  orientation->OnChange = [&b, orientation, store = orientation->OnChange](TObject* s) {
    store(s);
    uint8_t* r = b.Writable(sizeof(R));
    // Index -1 means nothing is selected; without this test it would count as vertical below,
    // since it is not 0.
    if (!r || orientation->ItemIndex() < 0) return;
    const long left = GetField(r, SHEET_FIELD(H, x1)), top = GetField(r, SHEET_FIELD(H, y1));
    const long right = GetField(r, SHEET_FIELD(H, x2)), bottom = GetField(r, SHEET_FIELD(H, y2));
    const bool vertical = orientation->ItemIndex() != 0;
    // For a rectangle from (100, 50) to (400, 90), horizontal gives start 100, end 400 and cross
    // 50; vertical gives start 50, end 90 and cross 100.
    SetField(r, SHEET_FIELD(R, startPos), vertical ? top : left);
    SetField(r, SHEET_FIELD(R, endPos), vertical ? bottom : right);
    SetField(r, SHEET_FIELD(R, crossPos), vertical ? left : top);
  };
  b.Note("Label_SliderSpan", "起始与终止刻度坐标,系统自动默认为配置按钮的区域范围");

  TComboBox* library = b.LibraryCombo("ComboBox7", "图标文件", offsetof(R, library));
  auto& slots = b.Make<IconSlots>(b, library);
  IconSlotSpec thumb;
  thumb.edit = "Edit51";
  thumb.pick = "Button14";
  thumb.preview = "CheckBox105";
  thumb.disable = "CheckBox120";
  thumb.label = "滑动图标";
  thumb.field = SHEET_FIELD(R, sliderIcon);
  thumb.selector = &TMyImage::PreviewMode;
  thumb.empty = Empty::Keep;
  slots.Add(thumb);
  b.IndexCombo("ComboBox8", "显示模式", offsetof(R, displayMode), {"透明", "显示背景"});

  // Shown only: the emulator places the thumb by the control's rectangle.
  b.Label("Edit52Label", "图标显示(Y)坐标值");
  // Made by hand rather than through the binder, so it is tied to no record field and its row has
  // to be skipped explicitly afterwards.
  auto* cross = new TEdit(b.Container(), "Edit52");
  cross->SetBounds(130, b.NextTop(), 80, 22);
  cross->SetText("35");
  cross->SetEnabled(false);
  b.Skip(28);

  // The limit of 255 is repeated in the range label beside the edit; change both together.
  TEdit* offset = b.NumberEdit("Edit53", "图标前移偏移量", Bounded(Number(SHEET_FIELD(R, iconOffset), 3), 255));
  SheetBinder::Unit(offset, "Label_SliderOffsetRange", "(0~255)");
  b.IndexCombo("ComboBox9", "VP模式", offsetof(R, varPart), {"指向一个整型变量", "指向高字节数据", "指向低字节数据"});
  b.FlagCheck("CheckBox192", "不显示滑块", offsetof(R, sliderHidden));
  b.FlagCheck("CheckBox193", "显示进度条", offsetof(R, progressBar));

  // The progress bar picture: a cancelled pick shows "-1" and keeps the stored icon.
  IconSlotSpec bar;
  // Unlike the thumb, this slot names no preview or disable box and no selector, so those keep the
  // defaults of IconSlotSpec.
  bar.edit = "Edit509";
  bar.pick = "Button73";
  bar.label = "图标";
  bar.field = SHEET_FIELD(R, progressIcon);
  bar.cancel = PickCancel::ShowMinusOne;
  bar.empty = Empty::Keep;
  slots.Add(bar);
  NumberSpec pixels = Number(SHEET_FIELD(R, pixelOffset), 2, Empty::PutZeroMinusOne);
  b.NumberEdit("Edit510", "像素点偏移", pixels)->SetReadOnly(true);

  ModbusRules rules;
  rules.autoDisablesSpare = 1;
  b.Make<ProtocolGroups>(b, "Panel13",
                         ModbusNames{.group = "GroupBox35", .use = "CheckBox93", .stationVar = "CheckBox55",
                                     .station = "Edit256", .reg = "Edit61", .refresh = "Edit257",
                                     .autoRefresh = "CheckBox38", .spare = "Edit340",
                                     .function = "ComboBox57", .tips = "Button96"},
                         rules,
                         BacnetNames{.group = "GroupBox81", .use = "CheckBox160",
                                     .autoRefresh = "CheckBox159", .refresh = "Edit327",
                                     .tmpl = "ComboBox124", .point = "ComboBox104", .address = "Edit482",
                                     .network = "Edit483", .device = "Edit484", .type = "Edit375",
                                     .id = "Edit376"});
  slots.AddDisableReset();
  slots.AddPreviewRestore();
}

}  // namespace dsheet

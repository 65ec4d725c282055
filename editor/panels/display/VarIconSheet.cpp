// Variable icon sheet (0x5A00): one icon of a library chosen by a variable's value, or one of two
// pages in page-picture mode.
#include <cstddef>

#include "editor/project/EditorHost.h"
#include "editor/panels/display/DisplayFields.h"
#include "editor/project/MyImage.h"

namespace dsheet {

// Builds two matching rows, one for the minimum and one for the maximum, each pairing a value with
// an icon number, followed by the display mode and the protocol panel. The page-picture checkbox
// and the library combo come first because the icon slots are constructed from both. The slots
// object is shared by the checkbox handler, the rows and the closing steps, so it has to live on
// after this function returns.
void BuildVarIconSheet(SheetBinder& b) {
  using R = tarn::VarIconRecord;
  HelpButton(b, "Button115");
  b.NameEdit("Edit68", "名称定义", "图标变量显示", "IconVarDisp", 100);
  b.HexEdit("Edit70", "变量地址(0x)", Hex(kVarAddress));
  b.HexEdit("Edit76", "描叙指针(0x)", Hex(kDescriptionPointer));
  TCheckBox* pagePicture = b.FlagCheck("CheckBox267", "指定图片", offsetof(R, pagePictures));
  TComboBox* library = b.LibraryCombo("ComboBox16", "图标文件", offsetof(R, library));
  // The click handler below uses this pointer directly, so the name must stay that of the label
  // belonging to ComboBox16.
  TLabel* libraryLabel = b.Sheet()->Find<TLabel>("ComboBox16Label");
  // The slots get a function instead of a fixed flag, so they see the checkbox as it is at the
  // moment they ask.
  auto& slots = b.Make<IconSlots>(b, library, [pagePicture] { return pagePicture->Checked(); });
  // Page-picture mode: the numbers are pages, the library and its previews are out of use.
  pagePicture->OnClick = [&b, pagePicture, library, libraryLabel, &slots, store = pagePicture->OnClick](TObject* s) {
    // The handler set by FlagCheck runs first; replacing it without this call would drop the
    // checkbox's own binding.
    store(s);
    const bool on = pagePicture->Checked();
    library->SetEnabled(!on);
    libraryLabel->SetEnabled(!on);
    slots.EnableLibraryWidgets(!on);
    (void)b;
  };
  // Capturing everything by reference is fine here because row is called only inside this function
  // and is not stored.
  auto row = [&](const char* valueEdit, const char* label, const char* iconEdit, const char* pick,
                 const char* preview, const char* disable, Field value, Field icon, int TMyImage::*selector) {
    b.NumberEdit(valueEdit, label, Number(value, 4));
    IconSlotSpec spec;
    spec.edit = iconEdit;
    spec.pick = pick;
    spec.preview = preview;
    spec.disable = disable;
    spec.label = "对应的图标";
    spec.field = icon;
    spec.selector = selector;
    slots.Add(spec);
  };
  row("Edit71", "最小值:", "Edit72", "Button19", "CheckBox72", "CheckBox115", SHEET_FIELD(R, minimum),
      SHEET_FIELD(R, iconAtMinimum), &TMyImage::PreviewMode);
  // The second row uses PreviewMode2, so its preview state stays apart from that of the minimum
  // row; sharing one selector would tie the two previews together.
  row("Edit73", "最大值:", "Edit74", "Button20", "CheckBox73", "CheckBox116", SHEET_FIELD(R, maximum),
      SHEET_FIELD(R, iconAtMaximum), &TMyImage::PreviewMode2);
  slots.AddDisableReset();
  b.IndexCombo("ComboBox17", "显示模式", offsetof(R, displayMode), {"透明", "显示背景"});
  b.Label("Edit143Label", "初始值");
  // A fixed, disabled "0" with no record field behind it; being made by hand, it also needs its
  // own skip to the next row.
  auto* initial = new TEdit(b.Container(), "Edit143");
  initial->SetBounds(130, b.NextTop(), 80, 22);
  b.Skip(28);
  initial->SetText("0");
  initial->SetEnabled(false);
  b.Make<ProtocolGroups>(b, "Panel11",
                         ModbusNames{.group = "GroupBox31", .use = "CheckBox89", .stationVar = "CheckBox52",
                                     .station = "Edit288", .reg = "Edit31", .refresh = "Edit249",
                                     .autoRefresh = "CheckBox49", .spare = "Edit338",
                                     .function = "ComboBox53", .tips = "Button93"},
                         ModbusRules{},
                         BacnetNames{.group = "GroupBox79", .use = "CheckBox156",
                                     .autoRefresh = "CheckBox155", .refresh = "Edit317",
                                     .tmpl = "ComboBox122", .point = "ComboBox102", .address = "Edit476",
                                     .network = "Edit477", .device = "Edit478", .type = "Edit371",
                                     .id = "Edit372"});
  slots.AddPreviewRestore();
}

}  // namespace dsheet

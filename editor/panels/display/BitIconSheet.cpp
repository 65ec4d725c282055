// Bit icon sheet (0x5A06): one icon (or icon animation) per selected bit of a 16-bit variable,
// with separate icons for 0 bits and 1 bits; the bit mask is chosen in the bit selection dialog.
#include <cstddef>

#include "editor/project/EditorHost.h"
#include "editor/panels/display/BitSelectPanel.h"
#include "editor/panels/display/DisplayFields.h"
#include "editor/panels/display/IconSlotRows.h"

namespace dsheet {

// Builds the sheet from top to bottom: each call on the binder adds a control tied to a field of
// the record, so the order of the calls is the order of creation. Fields are addressed by their
// place in R, through SHEET_FIELD or offsetof, and a change to that struct's layout moves what
// these controls edit.
void BuildBitIconSheet(SheetBinder& b) {
  using R = tarn::BitIconRecord;
  HelpButton(b, "Button130");
  b.NameEdit("Edit140", "名称定义", "位变量图标显示", "BitIconDisp", 100);
  b.HexEdit("Edit142", "变量地址(0x)", Hex(kVarAddress));
  b.HexEdit("Edit569", "描叙地址(0x)", Hex(kDescriptionPointer));

  // "设置": the mask in the bit selection dialog; the text beside it is fixed.
  b.Label("Label_ActBitSet", "Act_Bit_Set");
  // The label and the button are placed by hand on one row: both read NextTop() before Skip(28)
  // moves the position down. Moving the Skip up would put them on different rows.
  auto* bits = new TLabel(b.Container(), "Label_BitRow");
  bits->SetCaption("1111111111111111");
  bits->SetLeft(90);
  bits->SetTop(b.NextTop() + 4);
  auto* set = new TButton(b.Container(), "Button25");
  set->SetCaption("设置");
  set->SetBounds(230, b.NextTop(), 50, 22);
  b.Skip(28);
  // The click handler runs long after this function has returned, so it copies this local field
  // descriptor. The binder is captured by reference and has to outlive the button.
  const Field mask = SHEET_FIELD(R, bitMask);
  set->OnClick = [&b, mask](TObject*) {
    // Without a record that reaches the end of the mask field, or without the dialog, the click
    // does nothing. SetBits has to come before ShowModal so that the boxes show the stored mask.
    // Afterwards Accepted decides whether Mask is written; a cancelled dialog leaves the record
    // untouched. The record is requested again through Writable for the write, and a null result
    // drops the new mask.
    const uint8_t* r = b.Record(mask.End());
    if (!r || !bitselectpanel) return;
    bitselectpanel->SetBits(static_cast<uint16_t>(GetField(r, mask)));
    bitselectpanel->ShowModal();
    if (!bitselectpanel->Accepted) return;
    if (uint8_t* w = b.Writable(mask.End())) SetField(w, mask, bitselectpanel->Mask);
  };

  // The captions are in value order, so an item's position equals its number: position 5 is
  // "0x05". Inserting or reordering items would break that match.
  b.IndexCombo("ComboBox27", "显示模式", offsetof(R, mode),
               {"0x00", "0x01", "0x02", "0x03", "0x04", "0x05", "0x06", "0x07"});
  b.IndexCombo("ComboBox28", "移动模式", offsetof(R, moveMode), {"0x00", "0x01", "0x02", "0x03"});
  b.NumberEdit("Edit144", "移动间隔", Number(SHEET_FIELD(R, moveInterval), 4));
  // Made before the slots because IconSlots takes this combo as the source of its library.
  TComboBox* library = b.LibraryCombo("ComboBox29", "图标文件", offsetof(R, library));
  auto& slots = b.Make<IconSlots>(b, library);
  // The rows come in start and end pairs, first the icons for 0 bits, then those for 1 bits; each
  // ties its edit, pick button and two check boxes to one record field.
  AddIconSlotRows(slots,
                  {
                      {.edit = "Edit145", .pick = "Button26", .preview = "CheckBox108", .disable = "CheckBox123",
                       .label = "ICON0S", .field = SHEET_FIELD(R, icon0Start)},
                      {.edit = "Edit146", .pick = "Button27", .preview = "CheckBox109", .disable = "CheckBox124",
                       .label = "ICON0E", .field = SHEET_FIELD(R, icon0End)},
                      {.edit = "Edit147", .pick = "Button28", .preview = "CheckBox110", .disable = "CheckBox125",
                       .label = "ICON1S", .field = SHEET_FIELD(R, icon1Start)},
                      {.edit = "Edit148", .pick = "Button29", .preview = "CheckBox111", .disable = "CheckBox126",
                       .label = "ICON1E", .field = SHEET_FIELD(R, icon1End)},
                  },
                  4);
  b.IndexCombo("ComboBox30", "ICON Mode", offsetof(R, opaque), {"0x00 = 透明", "0x01 = 不透明"});
  ModbusRules rules;
  rules.autoDisablesSpare = 1;
  rules.stationOnlyUnderModbus = true;
  // The reference is kept because the station label made by the group is renamed below; if Find
  // returns null, the caption simply stays as it was.
  auto& groups = b.Make<ProtocolGroups>(b, "Panel18",
                         ModbusNames{.group = "GroupBox46", .use = "CheckBox98", .stationVar = "CheckBox85",
                                     .station = "Edit274", .reg = "Edit150", .refresh = "Edit275",
                                     .autoRefresh = "CheckBox48", .spare = "Edit272",
                                     .function = "ComboBox66"},
                         rules,
                         BacnetNames{.group = "GroupBox86", .use = "CheckBox170",
                                     .autoRefresh = "CheckBox169", .refresh = "Edit353",
                                     .tmpl = "ComboBox129", .point = "ComboBox109", .address = "Edit497",
                                     .network = "Edit498", .device = "Edit499", .type = "Edit385",
                                     .id = "Edit386"});
  // This sheet names the station "从机号：".
  if (auto* station = groups.ModbusGroup()->Find<TLabel>("Edit274Label")) station->SetCaption("从机号：");
  // Called once all four rows are in the slots object.
  slots.AddDisableReset();
  slots.AddPreviewRestore();
}

}  // namespace dsheet

// Indicator switch sheet (0xA505, TabSheet41 "指示开关"): a variable or one bit of it shown by an
// ON and an OFF icon of an image library; in read-write mode a press writes 0, writes 1 or
// toggles it. Under the Modbus master protocol the value is also read and written over Modbus.
#include <string>

#include "editor/panels/touch/TouchGroups.h"
#include "editor/resources/LoadLibra.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

void BuildPointSwitchSheet(SheetBinder& b) {
  using R = tarn::BitOperatRecord;
  HelpButton(b, "Button155");
  b.Into(b.Container(), 36);
  b.NameEdit("Edit590", "名称定义", "PointSwith", "PointSwith", 100, 122)->SetText("指示开关");
  b.Label("Label788", "变量地址");
  b.HexEdit("Edit597", "", Hex(SHEET_FIELD(R, head.varAddress), Empty::SetZero))->SetText("0000");
  UploadCheckOfOne(b, "CheckBox219")->SetChecked(true);
  b.FlagCheck("CheckBox238", "位操作", offsetof(R, bitOperation));
  // Bit 0..15: an emptied edit stays empty and stores 0; a larger number becomes "15".
  b.Label("Label789", "位号:");
  NumberSpec bit = Bounded(Number(SHEET_FIELD(R, bitNumber), 2, Empty::SetZero), 15);
  bit.input = Input::Any;
  b.NumberEdit("Edit598", "", bit)->SetText("0");

  // The access mode and the press action are two radio sets, each on a panel of its own.
  const std::vector<TRadioButton*> access =
      b.RadioPanel("Panel35", {"RadioButton41", "RadioButton42"}, {"只读操作", "读写操作"}, SHEET_FIELD(R, access), {0, 1});

  b.Group("GroupBox112", "开关显示", 3 * kRow + 28);
  b.Label("Label790", "图标文件");
  TComboBox* library = b.LibraryCombo("ComboBox151", "", offsetof(R, library), Width::U16);
  // The icon numbers: read-only, set by "指定"; an emptied edit shows "-1" and stores it.
  const auto icon = [&b, library](const char* label, const char* caption, const char* edit, const char* button,
                                  Field f) {
    b.Label(label, caption);
    NumberSpec n = Number(f, 0, Empty::PutZero);
    n.input = Input::Any;
    n.emptyText = "-1";
    TEdit* e = b.NumberEdit(edit, "", n);
    e->SetText("0");
    e->SetReadOnly(true);
    auto* pick = new TButton(e->Parent(), button);
    pick->SetCaption("指定");
    pick->SetBounds(e->Left() + e->Width() + 8, e->Top(), 48, 24);
    // A picked icon goes into the edit, which stores it; a cancelled picker keeps the icon.
    pick->OnClick = [&b, library, e](TObject*) {
      if (!LoadLibra || !b.Writable(sizeof(R))) return;
      const TLoadLibra::TIconPick p = LoadLibra->PickIcon(library->ItemIndex(), false);
      if (p.picked) e->SetText(std::to_string(p.icon));
    };
  };
  icon("Label792", "ON图标", "Edit591", "Button97", SHEET_FIELD(R, onIcon));
  icon("Label793", "OFF图标", "Edit592", "Button104", SHEET_FIELD(R, offIcon));
  b.EndGroup();

  const std::vector<TRadioButton*> action = b.RadioPanel("Panel36", {"RadioButton43", "RadioButton44", "RadioButton45"},
                                                  {"写0", "写1", "翻转"}, SHEET_FIELD(R, action), {0, 1, 2});
  // The press actions count in read-write mode only.
  const auto enableActions = [action](bool on) {
    for (TRadioButton* rb : action) rb->SetEnabled(on);
  };
  for (TRadioButton* rb : access) {
    auto stored = rb->OnClick;
    rb->OnClick = [stored, rb, enableActions, readWrite = rb == access[1]](TObject* s) {
      stored(s);
      if (rb->Checked()) enableActions(readWrite);
    };
  }
  enableActions(false);
  // Shown after the icons, as the access mode: any value but 0 is read-write.
  b.AddShowStep([&b, access, enableActions] {
    const uint8_t* r = b.Record(sizeof(R));
    if (!r) return;
    const bool readWrite = r[offsetof(R, access)] != 0;
    access[readWrite ? 1 : 0]->SetChecked(true);
    enableActions(readWrite);
  });

  ModbusNames modbus{.group = "GroupBox114", .use = "CheckBox243", .stationVar = "CheckBox242",
                     .station = "Edit593", .reg = "Edit595", .refresh = "Edit594",
                     .autoRefresh = "CheckBox241", .spare = "Edit596", .function = "ComboBox152",
                     .tips = "Button105"};
  modbus.readUse = "CheckBox244";
  modbus.writeFunction = "ComboBox153";
  modbus.stationLabel = "站号:";
  modbus.refreshLabel = "时间";
  ModbusRules rules;
  rules.stationEmpty = Empty::Keep;
  rules.spareFiltered = false;
  rules.autoDisablesSpare = 1;
  rules.regEmptyStoresZero = true;
  // No BACnet group: the Modbus group shows under the Modbus master only.
  b.Make<ProtocolGroups>(b, "Panel37", modbus, rules, BacnetNames{}, SpecialProtocolLayout());
}

}  // namespace dsheet

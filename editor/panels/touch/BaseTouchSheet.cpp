// Basic touch key sheet (0xFE0F): press effect, page switch, key value, function and voice.
#include <cstddef>
#include <memory>

#include "editor/help/ImageSelect.h"
#include "editor/dialogs/AreaDraw.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/panels/touch/KeyValueEdit.h"
#include "editor/panels/touch/TouchGroups.h"
#include "editor/project/MyImage.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

// Builds the rows from top to bottom and ties each to a field of the selected control's record.
// Edits reach the record through the row handlers; the show steps added here carry the record back
// into the widgets. FunctionGroup hands its show out through showFn, so the last step decides when
// it runs.
void BuildBaseTouchSheet(SheetBinder& binder) {
  SheetBinder* b = &binder;
  const int kind = b->Kind();
  // EffectGroup takes this slot's address before the page switch button exists, so it starts null
  // and is filled after SwitchGroup returns.
  auto& switchPick = b->Make<TButton*>(nullptr);
  dsheet::HelpButton(*b, "Button114");
  b->Into(b->Container(), 36);
  Step showName, showFn;  // the name's show is the binder's own step
  NameEdit(*b, "Edit2", "基本触控", "基本触控", "BaseTouch", &showName);
  const Effect fx = EffectGroup(*b,
      {.group = "GroupBox2", .preview = "Image2", .index = "Edit19", .pick = "Button1", .none = "CheckBox1",
       .lib = "CheckBox61", .libCombo = "ComboBox46"},
      true, &switchPick);
  const Switch sw = SwitchGroup(*b,
      {.group = "GroupBox3", .preview = "Image3", .index = "Edit20", .pick = "Button2", .none = "CheckBox2"},
      true);
  switchPick = sw.pick;
  b->AddShowStep([fx, sw] { ShowEffectAndSwitch(fx, sw, true); });
  KeyValueEdit(*b, {.group = "GroupBox37", .edit = "Edit3", .button = "Button3"}, "键值(0x)",
               {kKeyValue, Width::U16});  // shown after the boxes
  FunctionGroup(*b, {.group = "GroupBox178", .combo = "ComboBox81", .use = "CheckBox128"}, "执行函数",
      offsetof(tarn::BaseTouchRecord, userFunction16), true, &showFn);
  const Voice voice = VoiceGroup(*b, "CheckBox232", "Edit580", 1);
  b->AddShowStep([voice, showFn, kind] {
    showFn();
    // The size asked for reaches just past the voice id byte; without it the step ends, with the
    // function group already shown.
    const uint8_t* r = Readable(kind, kVoiceId + 1);
    if (!r) return;
    // Only flag 1 turns voice on: with 2 the box is clear and the id disabled, but its number
    // still appears.
    SheetBinder::PutCheck(voice.check, r[kVoiceFlag] == 1);
    voice.id->SetEnabled(r[kVoiceFlag] == 1);
    SheetBinder::PutText(voice.id, std::to_string(r[kVoiceId]));
    ShowTouchCommonFields();
  });
}

}  // namespace dsheet

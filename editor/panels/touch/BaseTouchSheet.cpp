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

void BuildBaseTouchSheet(SheetBinder& binder) {
  SheetBinder* b = &binder;
  const int kind = b->Kind();
  auto& switchPick = b->Make<TButton*>(nullptr);
  dsheet::HelpButton(*b, "Button114");
  b->Into(b->Container(), 36);
  Step showName, showFn;  // the name's show is the binder's own step
  NameEdit(*b, "Edit2", "基本触控", "基本触控", "BaseTouch", &showName);
  const Effect fx = EffectGroup(*b, {"GroupBox2", "Image2", "Edit19", "Button1", "CheckBox1", "CheckBox61", "ComboBox46"},
                                true, &switchPick);
  const Switch sw = SwitchGroup(*b, {"GroupBox3", "Image3", "Edit20", "Button2", "CheckBox2"}, true);
  switchPick = sw.pick;
  b->AddShowStep([fx, sw] { ShowEffectAndSwitch(fx, sw, true); });
  KeyValueEdit(*b, "GroupBox37", "键值(0x)", "Edit3", "Button3", {kKeyValue, Width::U16});  // shown after the boxes
  FunctionGroup(*b, "GroupBox178", "执行函数", "ComboBox81", "CheckBox128", offsetof(tarn::BaseTouchRecord, userFunction16), true, &showFn);
  const Voice voice = VoiceGroup(*b, "CheckBox232", "Edit580", 1);
  b->AddShowStep([voice, showFn, kind] {
    showFn();
    const uint8_t* r = Readable(kind, kVoiceId + 1);
    if (!r) return;
    SheetBinder::PutCheck(voice.check, r[kVoiceFlag] == 1);
    voice.id->SetEnabled(r[kVoiceFlag] == 1);
    SheetBinder::PutText(voice.id, std::to_string(r[kVoiceId]));
    ShowTouchCommonFields();
  });
}

}  // namespace dsheet

// MP3 player sheet (0xFE12, TabSheet33 "MP3播放器"): one control over the eight player keys of a
// page; the current-song and song-count variables, the area and use flag of each key (areas
// set through the area picker) and the button effect.
#include <string>

#include "editor/dialogs/AreaDraw.h"
#include "editor/project/EditorHost.h"
#include "editor/panels/touch/TouchGroups.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

namespace {

struct Key {
  const char *caption, *check, *button;
  int firstEdit;
};

// In the record's key order: play, pause, stop, next, previous, first, last, mute.
constexpr Key kKeys[] = {{"播放", "CheckBox180", "Button58", 407},  {"暂停", "CheckBox181", "Button59", 411},
                         {"停止", "CheckBox182", "Button66", 415},  {"下一首", "CheckBox185", "Button67", 419},
                         {"上一首", "CheckBox184", "Button68", 423}, {"最前", "CheckBox183", "Button69", 427},
                         {"最后", "CheckBox186", "Button70", 431},  {"静音", "CheckBox187", "Button71", 435}};

}  // namespace

void BuildMp3SetSheet(SheetBinder& b) {
  using R = tarn::Mp3SetRecord;
  HelpButton(b, "Button147");
  b.Into(b.Container(), 36);
  b.Label("Label586", "当前文件地址:(0x)");
  b.HexEdit("Edit406", "", Hex(SHEET_FIELD(R, currentFileAddress), Empty::SetZero))->SetText("0000");
  b.Label("Label587", "文件总数地址:(0x)");
  b.HexEdit("Edit442", "", Hex(SHEET_FIELD(R, fileCountAddress), Empty::SetZero))->SetText("0000");

  b.Group("GroupBox41", "", 9 * kRow + 24);
  for (int k = 0; k < 8; ++k) {
    const Key& key = kKeys[k];
    TWinControl* in = b.Container();
    const int top = b.NextTop();
    auto* use = new TCheckBox(in, key.check);
    use->SetCaption(key.caption);
    use->SetBounds(8, top, 70, 20);
    const int flag = static_cast<int>(offsetof(R, keyEnabled)) + k;
    use->OnClick = [&b, use, flag](TObject*) {
      if (uint8_t* r = b.Writable(sizeof(R))) r[flag] = use->Checked() ? 1 : 0;
    };
    auto* pick = new TButton(in, key.button);
    pick->SetCaption("指定");
    pick->SetBounds(80, top, 40, 22);
    // The rectangle only shows here; the picker sets it.
    std::vector<TEdit*> edits;
    for (int i = 0; i < 4; ++i) {
      auto* e = new TEdit(in, "Edit" + std::to_string(key.firstEdit + i));
      e->SetBounds(124 + 38 * i, top, 36, 22);
      e->SetMaxLength(4);
      e->SetText("0");
      edits.push_back(e);
    }
    const int area = static_cast<int>(offsetof(R, keyArea)) + 8 * k;
    pick->OnClick = [&b, k, edits, area](TObject*) {
      if (!AreaDraw || !b.Record(sizeof(R))) return;
      if (k > 0) AreaDraw->CheckBox1->SetEnabled(true);
      AreaDraw->KeyboardOff = 1;
      const bool picked = RunAreaPicker(EditorHost()->CurrentPageIndex, 3);
      AreaDraw->KeyboardOff = 0;
      if (!picked) return;
      const int v[4] = {AreaDraw->ResultX1, AreaDraw->ResultY1, AreaDraw->ResultX2, AreaDraw->ResultY2};
      uint8_t* r = b.Writable(sizeof(R));
      for (int i = 0; i < 4; ++i) {
        edits[static_cast<size_t>(i)]->SetText(std::to_string(v[i]));
        if (r) SetField(r, area + 2 * i, Width::I16, v[i]);
      }
    };
    b.AddShowStep([&b, edits, area] {
      const uint8_t* r = b.Record(sizeof(R));
      if (!r) return;
      for (int i = 0; i < 4; ++i)
        edits[static_cast<size_t>(i)]->SetText(std::to_string(GetField(r, area + 2 * i, Width::I16)));
    });
    b.AddShowStep([&b, use, flag] {
      if (const uint8_t* r = b.Record(sizeof(R))) SheetBinder::PutCheck(use, r[flag] != 0);
    });
    b.Skip(kRow);
  }
  // The number of the "静音" row: any text; emptied shows "0" and stores it.
  NumberSpec mute = Number(SHEET_FIELD(R, muteValue), 4, Empty::PutZero);
  mute.input = Input::Any;
  b.NumberEdit("Edit439", "", mute)->SetText("0");
  b.EndGroup();

  const Effect fx = EffectGroup(b,
      {.group = "GroupBox188", .preview = "Image24", .index = "Edit440", .pick = "Button72",
       .none = "CheckBox45", .lib = "CheckBox82", .libCombo = "ComboBox62"},
      false, nullptr);
  b.AddShowStep([fx] {
    ShowEffectLib(fx);
    ShowEffectIndex(fx);
    fx.preview->Picture()->Clear();
    ShowLibRow(fx);
    ShowNoneBoxes(&fx, nullptr);
  });
}

}  // namespace dsheet

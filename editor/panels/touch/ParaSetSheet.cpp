// Parameter configuration sheet (0xFE07): a key carrying a parameter kind, a mode and a data pack
// of up to 14 bytes for the panel.
#include <cstddef>

#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/panels/touch/TouchGroups.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

void BuildParaSetSheet(SheetBinder& binder) {
  SheetBinder* b = &binder;
  const int kind = b->Kind();
  using R = tarn::HardParaRecord;
  constexpr int kMode = offsetof(R, mode);
  HelpButton(*b, "Button139");
  b->Into(b->Container(), 36);
  // Its data auto upload box has no handler and is not filled: the flag stays as made.
  Check(*b, "CheckBox31", "数据自动上传")->SetChecked(true);
  b->Skip(kRow);
  const Effect fx = EffectGroup(*b,
      {.group = "GroupBox185", .preview = "Image16", .index = "Edit245", .pick = "Button53",
       .none = "CheckBox32", .lib = "CheckBox71", .libCombo = "ComboBox59"},
      false, nullptr);
  fx.index->SetText("-1");
  fx.index->Parent()->SetCaption("按钮效果:");
  const Switch sw = SwitchGroup(*b,
      {.group = "GroupBox186", .preview = "Image17", .index = "Edit246", .pick = "Button54",
       .none = "CheckBox33"},
      false, true);
  sw.index->SetText("-1");
  sw.index->Parent()->SetCaption("页面切换:");
  b->AddShowStep([fx, sw] { ShowEffectAndSwitch(fx, sw); });
  // Mode 0..7: typed in decimal, shown as 2 hex digits; an emptied edit stores 0.
  b->Label("Edit247Label", "Mode");
  TEdit* mode = Edit(*b, "Edit247", kFieldLeft, 60, "0", false);
  mode->SetMaxLength(2);
  mode->SetHint("0x00~0x07");
  b->Skip(kRow);
  mode->OnChange = [mode, kind](TObject*) {
    if (!Readable(kind, kMode + 1) || Showing()) return;
    const std::string text = mode->Text();
    int v = 0;
    if (!text.empty() && !ParseDecimalText(text, &v)) return ConversionError(text);
    if (v > 7) {
      mode->SetText("7");
      return;
    }
    if (uint8_t* r = Writable(kind, kMode + 1)) r[kMode] = static_cast<uint8_t>(v);
  };
  b->AddShowStep([mode, kind] {
    if (const uint8_t* r = Readable(kind, kMode + 1)) SheetBinder::PutText(mode, HexDigits(r[kMode], 2));
  });
  // The data pack: the bytes after it (193..195) end a full pack.
  PaddedTextEdit(*b, "Edit248", "DataPack", offsetof(R, data), sizeof(R::data), sizeof(R::data) + sizeof(R::r193));
  Step showFn;
  FunctionGroup32(*b, {.group = "GroupBox68", .combo = "ComboBox91", .use = "CheckBox138"},
      offsetof(R, userFunction), &showFn);
  b->AddShowStep(showFn);
  b->NameEdit("Edit244", "名称定义", "ParaSet", "ParaSet", 100, kNameField)->SetText("参数配置");
  b->FieldCombo("ComboBox142", "参数设置", SHEET_FIELD(R, paramSet), {"硬件参数", "IO参数"})->SetItemIndex(0);
}

}  // namespace dsheet

// Floating control sheet (0xA504): the icon that floats over the screen, whether it can be
// dragged, the key action of its release (variable, key value, write mode, report, script
// function), and the press effect and page switch of the touch delivery.
#include <cstddef>

#include "editor/project/EditorHost.h"
#include "editor/panels/display/SheetBinding.h"
#include "editor/panels/touch/TouchGroups.h"
#include "editor/project/MyImage.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

void BuildFloatControlSheet(SheetBinder& binder) {
  using R = tarn::FloatTextRecord;
  SheetBinder* b = &binder;
  HelpButton(*b, "Button154");
  b->Into(b->Container(), 36);
  b->NameEdit("Edit553", "名称定义", "FloatControl", "FloatControl", 100, 122);
  Step showUpload, showDrag, showRelative, showFn;
  FlagCheck16(*b, "CheckBox223", "数据自动上传", offsetof(R, head.autoUpload), false, &showUpload);
  const Effect fx =
      EffectGroup(*b,
          {.group = "GroupBox109", .preview = "Image31", .index = "Edit555", .pick = "Button89",
           .none = "CheckBox224", .lib = "CheckBox225", .libCombo = "ComboBox148"},
          false, nullptr);
  fx.box->SetCaption("按钮效果:");
  const Switch sw = SwitchGroup(*b,
      {.group = "GroupBox110", .preview = "Image32", .index = "Edit556", .pick = "Button90",
       .none = "CheckBox226"},
      false);
  sw.box->SetCaption("页面切换:");
  b->AddShowStep([fx, sw, showUpload] {
    showUpload();
    ShowLibRow(fx);
    ShowEffectLib(fx);
    ShowEffectIndex(fx);
    ShowSwitchIndex(sw);
    fx.preview->Picture()->Clear();
    sw.preview->Picture()->Clear();
    ShowNoneBoxes(&fx, &sw);
    ShowPreviews(fx, sw);
  });

  TComboBox* library = b->LibraryCombo("ComboBox150", "图标文件", offsetof(R, library), Width::I16);
  auto& slots = b->Make<IconSlots>(*b, library);
  IconSlotSpec icon;
  icon.edit = "Edit560";
  icon.pick = "Button92";
  icon.preview = "CheckBox230";
  icon.disable = "CheckBox231";
  icon.label = "对应的图标";
  icon.field = SHEET_FIELD(R, icon);
  // PreviewIcon belongs to the press effect's preview: the icon's own box has a selector of its own.
  icon.selector = &TMyImage::PreviewMode;
  icon.selectorValue = 1;
  slots.Add(icon);
  slots.AddDisableReset();
  slots.AddPreviewRestore();

  b->HexEdit("Edit557", "变量地址(0x)", Hex(SHEET_FIELD(R, head.varAddress), Empty::SetZero));
  b->FlagCheck("CheckBox229", "是否全屏浮动", offsetof(R, fullScreen));
  FlagCheck16(*b, "CheckBox227", "相对地址", offsetof(R, keyIsAddress), false, &showRelative);
  b->AddShowStep([showRelative] { showRelative(); });
  const Function16 fn = FunctionGroup(*b,
      {.group = "GroupBox111", .combo = "ComboBox149", .use = "CheckBox228"}, "二次开发功能函数",
      offsetof(R, userFunction16), false, &showFn);
  // The panel runs the function at the stored position and takes 0 as none, so the script's first
  // function cannot be run from a floating control: it is listed but cannot be picked.
  TComboBox* functions = fn.combo;
  const auto firstUnpickable = [functions] {
    if (functions->Items()->Count() > 0) functions->SetItemEnabled(0, false);
  };
  functions->OnDropDown = [firstUnpickable](TObject*) { firstUnpickable(); };
  functions->OnChange = [store = functions->OnChange, functions, kind = b->Kind()](TObject* sender) {
    if (functions->ItemIndex() != 0) return store(sender);
    const uint8_t* r = SelectedRecord(kind, offsetof(R, userFunction16) + 2);
    const long stored = r ? GetField(r, SHEET_FIELD(R, userFunction16)) : 0;
    functions->SetItemIndex(stored > 0 && stored < functions->Items()->Count() ? int(stored) : -1);
  };
  b->AddShowStep([showFn, firstUnpickable] {
    showFn();
    firstUnpickable();
  });
  WriteModeOptions mode;
  mode.offset = offsetof(R, head.writeMode);
  mode.emptyStoresShownText = true;
  const WriteMode wm =
      WriteModeGroup(*b,
          {.word = "RadioButton37", .high = "RadioButton38", .low = "RadioButton39", .bit = "RadioButton40",
           .bitEdit = "Edit559", .bitLabel = "Label762"},
          mode);
  b->AddShowStep([wm] { ShowWriteMode(wm); });
  KeyValueGroup(*b, "Edit558", "Button91");  // its show step is the last
}

}  // namespace dsheet

// Math calculation sheet (0xFE19): one arithmetic expression over panel variables, evaluated by
// the panel on a press, with a press effect and a page switch. The expression is stored as typed
// (local code page, at most 511 bytes, cut on a character boundary) and never checked here.
#include <cstring>

#include "editor/panels/touch/TouchGroups.h"
#include "platform/text/Text.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

void BuildExpCalcSheet(SheetBinder& b) {
  using R = tarn::ExprCalcRecord;
  constexpr int kExprBytes = sizeof(R::expr) - 1;
  HelpButton(b, "Button157");
  b.Into(b.Container(), 36);
  b.NameEdit("Edit609", "名称定义:", "ExpCalc", "ExpCalc", 100, kNameField)->SetText("表达式计算");
  HexSpec address = Hex(SHEET_FIELD(tarn::TouchHead, varAddress), Empty::SetZero);
  address.maxChars = 0;  // no designer limit; the low 16 bits are kept
  b.HexEdit("Edit607", "变量地址：", address)->SetText("Edit607");
  b.FieldCheck("CheckBox246", "数据变量自动上传", SHEET_FIELD(tarn::TouchHead, autoUpload));
  const Effect fx = EffectGroup(b,
      {.group = "GroupBox131", .preview = "Image33", .index = "Edit605", .pick = "Button106",
       .none = "CheckBox240", .lib = "CheckBox245", .libCombo = "ComboBox154"},
      false, nullptr);
  fx.index->SetText("-1");
  // Checking "不进行页面切换" stores -1 and clears the preview at once.
  const Switch sw = SwitchGroup(b,
      {.group = "GroupBox132", .preview = "Image34", .index = "Edit608", .pick = "Button108",
       .none = "CheckBox247"},
      true);
  b.AddShowStep([fx, sw] {
    ShowEffectAndSwitch(fx, sw);
    if (const uint8_t* r = Readable(fx.kind, kEffect + 2))
      SheetBinder::PutCheck(fx.none, GetField(r, kEffect, Width::I16) < 0);
  });

  // The memo shows the stored expression; the edit is filled by the show too, so that what it
  // holds is always the selected control's expression.
  auto* memo = new TMemo(b.Container(), "Memo2");
  TEdit* expr = b.CodePageEdit("Edit606", "输入表达式：", offsetof(R, expr), kExprBytes, 0,
                               SHEET_FIELD(R, exprLength));
  memo->SetBounds(8, b.NextTop(), 278, 60);
  memo->SetReadOnly(true);
  memo->SetWordWrap(true);
  memo->Lines()->Add("Memo2");
  b.Skip(68);
  const int kind = b.Kind();
  auto stored = [memo, kind](TObject*) {
    const uint8_t* r = Readable(kind, sizeof(R));
    if (!r) return;
    const char* p = reinterpret_cast<const char*>(r + offsetof(R, expr));
    memo->SetText(plat::GbkToUtf8(std::string(p, strnlen(p, sizeof(R::expr)))));
  };
  const TNotifyEvent store = expr->OnChange;
  expr->OnChange = [store, stored](TObject* sender) {
    store(sender);
    stored(sender);
  };
  b.AddShowStep([stored] { stored(nullptr); });
  b.Note("Label804",
         "说明：本控件主要是触发计算表达式控件。表达式主要是基于四则混合运算。例如：M1201=M1202*100+40-M1203; "
         "其中M表示内存中数据变量地址。");
}

}  // namespace dsheet

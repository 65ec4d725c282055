// Password sheet (0xFE21): how a password is checked, where the verification value is, and a press
// effect. Only the check mode, the verification address, its relative flag and the effect live
// in the record; the user and operation settings and the success actions have no field and are
// laid out disabled.
#include "editor/panels/touch/TouchGroups.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

namespace {

// Labelled widgets without a record field: shown as laid out, not editable.
void Unbound(SheetBinder& b, const std::string& name, const std::string& label, const std::string& text) {
  if (!label.empty()) b.Label(name + "Label", label);
  TEdit* e = Edit(b, name, kFieldLeft, 80, text, false);
  e->SetEnabled(false);
  b.Skip(kRow);
}

TCheckBox* UnboundCheck(SheetBinder& b, const std::string& name, const std::string& caption) {
  TCheckBox* c = Check(b, name, caption);
  c->SetEnabled(false);
  b.Skip(kRow);
  return c;
}

}  // namespace

void BuildPasswordSheet(SheetBinder& b) {
  using R = tarn::PasswordRecord;
  const Field mode = SHEET_FIELD(R, mode);
  b.Into(b.Container(), 8);

  b.Group("GroupBox189", "参数设定", 12 * kRow + 36);
  b.RadioGroup({"RadioButton59"}, {"普通密码"}, mode, {0})[0]->SetChecked(true);
  // The verification address belongs to the ordinary mode: stored only while the mode is 0.
  HexSpec verify = Hex(SHEET_FIELD(tarn::TouchHead, varAddress), Empty::SetZero);
  verify.storeIf = [mode](const uint8_t* r) { return r && GetField(r, mode) == 0; };
  TEdit* address = b.HexEdit("Edit628", "验证地址：0x", verify);
  address->SetText("0");
  b.Label("Edit639Label", "固定值密码：");
  TEdit* fixed = Edit(b, "Edit639", kFieldLeft, 80, "Edit639", false);
  TCheckBox* relative = Check(b, "CheckBox265", "", 220, 24);
  relative->SetHint("转换成相对地址");
  relative->SetShowHint(true);
  b.Skip(kRow);
  const int kind = b.Kind();
  relative->OnClick = [relative, kind](TObject*) {
    if (uint8_t* r = Writable(kind, sizeof(R))) r[offsetof(R, relativeAddress)] = relative->Checked() ? 1 : 0;
  };
  b.AddShowStep([relative, kind] {
    if (const uint8_t* r = Readable(kind, sizeof(R))) SheetBinder::PutCheck(relative, r[offsetof(R, relativeAddress)] != 0);
  });
  // With the relative flag set, a change of the fixed value stores the verification address again.
  fixed->OnChange = [address, kind](TObject*) {
    const uint8_t* r = Readable(kind, sizeof(R));
    if (r && r[offsetof(R, relativeAddress)] != 0 && address->OnChange) address->OnChange(address);
  };
  b.RadioGroup({"RadioButton60"}, {"用户密码"}, mode, {1});
  Unbound(b, "Edit629", "用户名地址：0x", "0");
  Unbound(b, "Edit630", "密码地址：0x", "0");
  b.RadioGroup({"RadioButton62"}, {"密码用户操作"}, mode, {3});
  b.Label("ComboBox158Label", "选择功能");
  auto* operation = Widget<TComboBox>(b, "ComboBox158", kFieldLeft, 120);
  operation->SetStyle(csDropDownList);
  for (const char* item : {"新增用户", "修改密码", "注销用户", "删除用户", "清除密码"}) operation->Items()->Add(item);
  operation->SetEnabled(false);
  b.Skip(kRow);
  Unbound(b, "Edit632", "用户名地址：", "0");
  Unbound(b, "Edit633", "第一次密码：", "0");
  Unbound(b, "Edit634", "第二次密码：", "0");
  Unbound(b, "Edit635", "管理权限设定", "0");
  b.EndGroup();

  b.Group("GroupBox125", "验证成功执行内容：", 6 * kRow + 40);
  UnboundCheck(b, "CheckBox260", "赋值");
  Unbound(b, "Edit636", "地址", "");
  Unbound(b, "Edit637", "值", "");
  UnboundCheck(b, "CheckBox261", "跳转页面");
  auto* image = Widget<TImage>(b, "Image43", 8, 40, 24);
  image->SetStretch(true);
  auto* pagePick = Button(b, "Button163", "指定页面", 56);
  pagePick->SetWidth(70);
  pagePick->SetEnabled(false);
  TEdit* page = Edit(b, "Edit638", kFieldLeft + 4, 80, "", false);
  page->SetEnabled(false);
  b.Skip(kRow);
  TCheckBox* run = Check(b, "CheckBox262", "执行函数", 8, 80);
  run->SetEnabled(false);
  auto* function = Widget<TComboBox>(b, "ComboBox159", kFieldLeft, 120);
  function->SetStyle(csDropDownList);
  function->SetEnabled(false);
  b.Skip(kRow);
  b.EndGroup();

  // The press effect: the basic touch key's variant (a negative index puts "-1" back).
  auto& noSwitch = b.Make<TButton*>(nullptr);
  const Effect fx = EffectGroup(b,
      {.group = "GroupBox126", .preview = "Image44", .index = "Edit640", .pick = "Button164",
       .none = "CheckBox263", .lib = "CheckBox264", .libCombo = "ComboBox160"},
      true, &noSwitch);
  fx.index->Parent()->SetCaption("按钮效果:");
  b.AddShowStep([fx] { ShowEffect(fx); });
}

}  // namespace dsheet

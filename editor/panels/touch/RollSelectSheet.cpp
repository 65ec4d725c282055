// Roll selection sheet (0xA501, TabSheet34 "滚动选择"): the wheel's variable, colour, fonts, rows
// and direction, its data (a number run or a list of texts), the button effect and the project
// protocol's group. The item texts live beside the record (ControlRecord::rollItems).
#include <cstring>
#include <memory>

#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/dialogs/VApplication.h"
#include "editor/panels/touch/TouchGroups.h"
#include "editor/project/MyImage.h"
#include "platform/text/Text.h"
#include "platform/vcl/Make.h"
#include "shared/project/ControlRecord.h"

namespace dsheet {

using namespace tsheet;

namespace {

using R = tarn::RollTextRecord;

// Why a text cannot become one more item; empty when it can.
std::string RefusalOf(const tarn::ControlRecord& rec, const std::string& gbk, bool converts, bool english) {
  const auto& r = rec.As<R>();
  size_t used = 0;
  for (const auto& item : rec.rollItems) used += item.size();
  if (!converts)
    return english ? "The text cannot be written in the local character set." : "该文本不能转换为本地字符集。";
  if (r.itemCount >= tarn::kRollMaxItems)
    return english ? "A roll selection holds at most 65 items." : "滚动选择最多可有 65 个条目。";
  if (gbk.size() > 125) return english ? "An item holds at most 125 bytes." : "一个条目最多 125 个字节。";
  if (used + gbk.size() + 2 > static_cast<size_t>(tarn::kRollTailSpace))
    return english ? "All items together hold at most 396 bytes." : "全部条目合计最多 396 个字节。";
  return {};
}

// The record's items from the working list, and the list box from them.
void RebuildRollItems(tarn::ControlRecord& rec, TListBox* list) {
  auto& r = rec.As<R>();
  r.itemCount = 0;
  std::memset(r.itemLength, 0, sizeof r.itemLength);
  rec.rollItems.clear();
  for (const std::string& gbk : EditorHost()->RollItemTexts) {
    tarn::AddRollItem(rec, gbk);
    list->Items()->Add(plat::GbkToUtf8(gbk));
  }
}

}  // namespace

void BuildRollSelectSheet(SheetBinder& b) {
  const int kind = b.Kind();
  HelpButton(b, "Button148");
  b.Into(b.Container(), 36);
  // The special record's name: 121 bytes and the NUL.
  b.NameEdit("Edit443", "名称定义", "RollSelect", "RollSelect", 100, 122)->SetText("滚动选择");
  UploadCheckOfOne(b, "CheckBox204");
  HexField(b, "Edit444", "变量地址(0x)", offsetof(R, head.varAddress), "0");

  const Effect fx = EffectGroup(b,
      {.group = "GroupBox98", .preview = "Image28", .index = "Edit529", .pick = "Button79",
       .none = "CheckBox202", .lib = "CheckBox203", .libCombo = "ComboBox140"},
      false, nullptr);
  b.AddShowStep([fx] {
    ShowEffectLib(fx);
    ShowEffectIndex(fx);
    fx.preview->Picture()->Clear();
    ShowLibRow(fx);
    ShowNoneBoxes(&fx, nullptr);
  });

  HexSpec colour = Hex(SHEET_FIELD(R, color));
  colour.filter = false;
  TEdit* colourEdit = b.HexEdit("Edit514", "显示颜色", colour);
  b.Swatch("Shape17", colourEdit, offsetof(R, color));
  NumberSpec font = Bounded(Number(SHEET_FIELD(R, font), 3, Empty::SetZero), 127);
  font.width = Width::I8;
  font.input = Input::Any;
  b.NumberEdit("Edit447", "字库位置", font)->SetHint("范围:23~127");
  // A byte each, held at 255; the number is compared on its low 16 bits: signed for the font
  // sizes, unsigned for the interval (so a negative interval becomes "255" too).
  const auto lowSigned = [](long v) -> long { return static_cast<int16_t>(v & 0xFFFF); };
  const auto lowUnsigned = [](long v) -> long { return v & 0xFFFF; };
  const auto size = [&b](const char* edit, const char* label, Field f, std::function<long(long)> compare) {
    NumberSpec s = Bounded(Number(f, 5), 255);
    s.input = Input::Any;
    s.compareAs = std::move(compare);
    return b.NumberEdit(edit, label, s);
  };
  size("Edit515", "中间字体大小", SHEET_FIELD(R, middleFontSize), lowSigned)->SetHint("范围:4~255");
  size("Edit551", "上一格字体大小", SHEET_FIELD(R, nextFontSize), lowSigned);
  size("Edit552", "最上面字体大小", SHEET_FIELD(R, outerFontSize), lowSigned);
  size("Edit589", "显示间隔", SHEET_FIELD(R, interval), lowUnsigned);
  // Direction and item count are two sets: each in a group box of its own.
  b.Group("GroupBox90", "滚动方向", 52);
  b.RadioGroup({"RadioButton15", "RadioButton16"}, {"横向", "垂直"}, SHEET_FIELD(R, direction), {1, 0});
  b.EndGroup();
  b.FlagCheck("CheckBox191", "临界值是否翻转", offsetof(R, wrap));
  b.Group("GroupBox92", "条目数量显示", 76);
  b.RadioGroup({"RadioButton22", "RadioButton23", "RadioButton24"}, {"条目一", "条目三", "条目五"},
               SHEET_FIELD(R, itemsShown), {1, 0, 2});
  b.EndGroup();

  // The data: a number run or the item texts.
  // Tall enough for the text group and the 50 pixels a mode click adds below it.
  TGroupBox* data = b.Group("GroupBox93", "数据显示", 270);
  const std::vector<TRadioButton*> mode =
      b.RadioGroup({"RadioButton25", "RadioButton26"}, {"数字", "文本"}, SHEET_FIELD(R, itemsAreTexts), {0, 1});
  TWinControl* outer = b.Container();
  const int innerTop = b.NextTop();
  TGroupBox* numbers = b.Group("GroupBox94", "连续数据设置", 100);
  NumberSpec run = Number(SHEET_FIELD(R, firstNumber), 11);
  run.input = Input::Any;
  b.NumberEdit("Edit586", "起始数据", run);
  run.offset = offsetof(R, step);
  b.NumberEdit("Edit587", "步长", run);
  run.offset = offsetof(R, thirdValue);
  b.NumberEdit("Edit588", "起始数据", run);
  b.EndGroup();
  numbers->SetBounds(4, innerTop, 272, 100);
  b.Into(outer, innerTop);
  TGroupBox* texts = b.Group("GroupBox95", "文本", 176);
  texts->SetBounds(4, innerTop, 272, 176);
  TWinControl* in = b.Container();
  auto* list = vcl::Make<TListBox>(in, "ListBox3", "", 8, 18, 170, 120);
  auto* itemEdit = vcl::Make<TEdit>(in, "Edit518", "", 8, 144, 170, 22);
  itemEdit->SetMaxLength(64);
  TButton* add = vcl::Make<TButton>(in, "Button75", "添加", 186, 18, 60, 25);
  TButton* remove = vcl::Make<TButton>(in, "Button76", "删除", 186, 48, 60, 25);
  vcl::Make<TButton>(in, "Button77", "上移", 186, 78, 60, 25);
  vcl::Make<TButton>(in, "Button78", "下移", 186, 108, 60, 25);
  b.EndGroup();
  b.EndGroup();
  // Any stored value but 0 is the text mode. "数据显示" fits the visible group with 30 pixels
  // below it after a show and 50 after a click of the mode.
  const auto showMode = [numbers, texts, data, mode, &b](int below) {
    const uint8_t* r = b.Record(sizeof(R));
    if (!r) return;
    const bool textMode = r[offsetof(R, itemsAreTexts)] != 0;
    if (textMode && !mode[1]->Checked()) mode[1]->SetChecked(true);
    numbers->SetVisible(!textMode);
    texts->SetVisible(textMode);
    TGroupBox* shown = textMode ? texts : numbers;
    data->SetHeight(shown->Top() + shown->Height() + below);
  };
  for (TRadioButton* rb : mode) {
    auto stored = rb->OnClick;
    rb->OnClick = [stored, showMode](TObject* s) {
      stored(s);
      if (!dsheet::Showing()) showMode(50);
    };
  }
  b.AddShowStep([showMode] { showMode(30); });

  // The working item list mirrors the selected control's items.
  b.AddShowStep([list, &b] {
    list->Clear();
    EditorHost()->RollItemTexts.clear();
    const TMyImage* c = b.Control();
    if (!c || !c->SpecialRecord || c->SpecialRecord->bytes.size() < sizeof(R)) return;
    for (const auto& item : c->SpecialRecord->rollItems) {
      const std::string text(reinterpret_cast<const char*>(item.data()), strnlen(reinterpret_cast<const char*>(item.data()), item.size()));
      EditorHost()->RollItemTexts.push_back(text);
      list->Items()->Add(plat::GbkToUtf8(text));
    }
  });
  add->OnClick = [itemEdit, list, &b](TObject*) {
    TMyImage* c = b.Control();
    const std::string text = itemEdit->Text();
    if (text.empty() || !c || !c->SpecialRecord || !b.Writable(sizeof(R))) return;
    const std::string gbk = plat::Utf8ToGbk(text);
    const bool english = EditorHost()->LanguageFlag() == 1;
    const std::string refusal = RefusalOf(*c->SpecialRecord, gbk, plat::GbkToUtf8(gbk) == text, english);
    if (!refusal.empty()) {
      VApplication->ShowMsg(refusal, english ? "Tips" : "提醒", 0);
      return;
    }
    if (!tarn::AddRollItem(*c->SpecialRecord, gbk)) return;
    EditorHost()->RollItemTexts.push_back(gbk);
    list->Items()->Add(text);
  };
  remove->OnClick = [list, &b](TObject*) {
    TMyImage* c = b.Control();
    const int i = list->ItemIndex();
    if (!c || !c->SpecialRecord || !b.Writable(sizeof(R))) return;
    if (i < 0 || i >= c->SpecialRecord->As<R>().itemCount || static_cast<size_t>(i) >= EditorHost()->RollItemTexts.size())
      return;
    EditorHost()->RollItemTexts.erase(EditorHost()->RollItemTexts.begin() + i);
    list->Clear();
    RebuildRollItems(*c->SpecialRecord, list);
  };

  ModbusNames modbus{.group = "GroupBox97", .use = "CheckBox200", .stationVar = "CheckBox199",
                     .station = "Edit525", .reg = "Edit527", .refresh = "Edit526",
                     .autoRefresh = "CheckBox198", .spare = "Edit528", .function = "ComboBox138",
                     .tips = "Button103"};
  modbus.readUse = "CheckBox201";
  modbus.writeFunction = "ComboBox139";
  modbus.stationLabel = "站号:";
  modbus.refreshLabel = "时间";
  ModbusRules rules;
  rules.stationEmpty = Empty::Keep;
  rules.spareFiltered = false;
  rules.autoDisablesSpare = 1;
  rules.regEmptyStoresZero = true;
  ProtocolGroups& protocol = b.Make<ProtocolGroups>(b, "Panel26", modbus, rules,
                         BacnetNames{.group = "GroupBox96", .use = "CheckBox197",
                                     .autoRefresh = "CheckBox196", .refresh = "Edit519",
                                     .tmpl = "ComboBox137", .point = "ComboBox136", .address = "Edit522",
                                     .network = "Edit523", .device = "Edit524", .type = "Edit520",
                                     .id = "Edit521"},
                         SpecialProtocolLayout());
  protocol.bAddress->SetMaxLength(4);  // the network number
  (void)kind;
}

}  // namespace dsheet

// Numeric data input sheet (0xFE00): a keyboard page, display settings and range bounds.
#include <cstddef>
#include <memory>

#include "editor/help/ImageSelect.h"
#include "editor/dialogs/AreaDraw.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/panels/touch/TouchGroups.h"
#include "editor/project/MyImage.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

// Builds the numeric input sheet and keeps its widgets and the selected control's record in step.
// Simple rows are tied to a field by the binder, while the variable type, keyboard page and range
// bounds have handlers and show steps of their own. The three area buttons open pickers and put
// the result into the edits, whose change handlers then do the storing. The protocol panel comes
// last, so steps added before it reach it through a shared Protocol object.
void BuildDataInputSheet(SheetBinder& binder) {
  SheetBinder* b = &binder;
  const int kind = b->Kind();
  using R = tarn::VarInputRecord;
  constexpr int kSize = sizeof(R);
  // Static, so the handlers below can use it without capturing it.
  static constexpr dsheet::Field kVarType = SHEET_FIELD(R, head.kindWord);
  dsheet::HelpButton(*b, "Button116");
  b->Into(b->Container(), 36);
  Step showName, showUpload, showFn;
  NameEdit(*b, "Edit4", "数据录入", "变量录入", "DateInput", &showName, "名称定义:");
  FlagCheck16(*b, "CheckBox34", "数据自动上传", kUpload, true, &showUpload);
  const Effect fx = EffectGroup(*b,
      {.group = "GroupBox173", .preview = "Image4", .index = "Edit21", .pick = "Button9", .none = "CheckBox3",
       .lib = "CheckBox59", .libCombo = "ComboBox45"},
      false, nullptr);
  fx.box->SetCaption("按钮效果:");
  fx.index->SetText("-1");
  const Switch sw = SwitchGroup(*b,
      {.group = "GroupBox5", .preview = "Image5", .index = "Edit22", .pick = "Button10", .none = "CheckBox4"},
      false);
  sw.box->SetCaption("页面切换:");
  sw.index->SetText("-1");
  // Empty until ProtocolPanel fills it at the end. The steps capture the pointer, so they see the
  // finished panel when they run.
  auto proto = std::make_shared<Protocol>();
  b->AddShowStep([fx, sw, proto] {
    // The pointer is null until the panel is built, and the length row is hidden on each show
    // because this sheet doesn't offer it.
    if (proto->length) {
      proto->length->Hide();
      proto->lengthLabel->Hide();
    }
    ShowEffectAndSwitch(fx, sw, true);
  });
  dsheet::HexSpec addr;
  addr.offset = kVarAddr;
  b->HexEdit("Edit5", "变量地址(0x)", addr);
  // The variable type row is a 16-bit field.
  b->Label("ComboBox1Label", "变量类型");
  auto* type = Widget<TComboBox>(*b, "ComboBox1", kFieldLeft, 150);
  type->SetStyle(csDropDownList);
  for (const char* item : {"0X00 = 整数(字)", "0X01 = 长整数(双字)", "0X02 = 变量指针高字节", "0X03 = 变量指针低字节",
                           "0X04 = 超长整数(8字节)"})
    type->Items()->Add(item);
  type->SetItemIndex(2);
  b->Skip(kRow);
  type->OnChange = [type, kind](TObject*) {
    // A combo with no row chosen reports -1, which must not be written over the stored type.
    if (uint8_t* r = Writable(kind, kSize); r && type->ItemIndex() >= 0) SetField(r, kVarType, type->ItemIndex());
  };
  b->AddShowStep([type, kind] {
    if (const uint8_t* r = Readable(kind, kSize)) {
      const long row = GetField(r, kVarType);
      // A type beyond the list shows as no selection: with five items, 4 picks the last row and 7
      // gives -1. The handler above ignores -1, so such a record keeps its value.
      type->SetItemIndex(row < type->Items()->Count() ? static_cast<int>(row) : -1);
    }
  });
  // One spec serves both digit rows. The byte width carries over; only the offset and the text
  // length change, allowing two characters for the integer digits and one for the decimals.
  dsheet::NumberSpec digits;
  digits.offset = offsetof(R, intDigits);
  digits.width = Width::U8;
  digits.maxChars = 2;
  b->NumberEdit("Edit23", "整数位数", digits)->SetText("8");
  digits.offset = offsetof(R, decDigits);
  digits.maxChars = 1;
  b->NumberEdit("Edit24", "小数位数", digits)->SetText("0");
  b->NumberEdit("Edit6", "显示位置:", CanvasNumber(offsetof(R, textX), true, Empty::Keep))->SetText("0");
  TEdit* displayY = b->NumberEdit("Edit7", "", CanvasNumber(offsetof(R, textY), false, Empty::Keep));
  displayY->SetText("0");
  // Looked up by name because the row above was chained and its pointer not kept; the display
  // picker needs both edits.
  TEdit* displayX = b->Container()->Find<TEdit>("Edit6");
  dsheet::HexSpec colour;
  colour.offset = offsetof(R, color);
  colour.filter = false;
  TEdit* colourEdit = b->HexEdit("Edit8", "显示颜色", colour);
  colourEdit->SetText("0000");
  b->Swatch("Shape2", colourEdit, offsetof(R, color));
  b->Skip(kRow);
  TEdit* font = b->NumberEdit("Edit25", "字库位置", BoundedNumber(offsetof(R, font), Width::U8, dsheet::Empty::Keep, 127));
  font->SetText("0");
  SheetBinder::Unit(font, "Edit25Range", "范围:0~127");
  TEdit* size = b->NumberEdit("Edit26", "字体大小", BoundedNumber(offsetof(R, fontSize), Width::U8, dsheet::Empty::Keep, 255));
  size->SetText("16");
  SheetBinder::Unit(size, "Edit26Range", "范围:4~255");
  b->IndexCombo("ComboBox2", "光标颜色", offsetof(R, cursorColor), {"黑色", "白色"});
  b->IndexCombo("ComboBox3", "输出显示方式", offsetof(R, echo), {"输出显示为*", "输出正常显示"});
  TComboBox* where = b->IndexCombo("ComboBox4", "键盘位置", offsetof(R, keyboardPosition), {"当前页", "其他页"});
  // Keyboard page: "-1" or a page of the project.
  b->Label("Edit27Label", "键盘所在页面");
  TEdit* kbPage = Edit(*b, "Edit27", kFieldLeft, 60, "-1", false);
  // Read-only stops typing, not changes from code: the keyboard button passes this edit to its
  // picker, and the handler below still has to check and store the page.
  kbPage->SetReadOnly(true);
  b->Skip(kRow);
  // A page number is stored only if the project has that page. The position combo then follows it:
  // the current page's number selects row 0, another number or -1 selects row 1. The current index
  // is turned into a page number before the comparison, since the two need not be equal.
  kbPage->OnChange = [kbPage, where, kind](TObject*) {
    if (!Readable(kind, kSize)) return;
    const std::string text = kbPage->Text();
    // "-1" is let through before the digit check, which would otherwise object to its minus sign.
    if (text != "-1" && DropChar(kbPage, FirstNonDigitChar(text))) return;
    if (text.empty()) {
      kbPage->SetText("-1");
      return;
    }
    int v = 0;
    if (!ParseDecimalText(text, &v)) return ConversionError(text);
    // For page 7 in a project without it, the text goes back to "-1" and the record is not
    // written. The inner test keeps "-1" from being set over itself.
    if (v < 0 || !EditorHost()->IsPageIndexValid(static_cast<unsigned>(v))) {
      if (text != "-1") kbPage->SetText("-1");
    } else if (uint8_t* r = Writable(kind, kSize)) {
      SetField(r, SHEET_FIELD(R, keyboardPage), v);
    }
    where->SetItemIndex(v == EditorHost()->PageNumberOfRow(EditorHost()->CurrentPageIndex) ? 0 : 1);
  };
  TEdit* area[6];
  const char* areaNames[] = {"Edit9", "Edit10", "Edit11", "Edit12", "Edit13", "Edit14"};
  for (int i = 0; i < 6; ++i) {
    // The six coordinates are consecutive 16-bit fields, x at even i and y at odd: 0 to 3 are the
    // keyboard's two corners, 4 and 5 where it is displayed. For i = 5 the offset is keyboardArea
    // + 10, a y limit.
    area[i] = b->NumberEdit(areaNames[i], i == 0 ? "键盘区域" : i == 2 ? "~" : i == 4 ? "显示位置" : "",
                            CanvasNumber(static_cast<int>(offsetof(R, keyboardArea)) + 2 * i, i % 2 == 0, Empty::Keep));
    area[i]->SetText("0");
  }
  auto* keyboard = Button(*b, "Button12", "键盘设置", 8);
  keyboard->SetWidth(80);
  auto* pickDisplay = Button(*b, "Button11", "指定", 100);
  auto* pickKeyboardAt = Button(*b, "Button13", "设置", 160);
  b->Skip(kRow + 4);
  keyboard->OnClick = [kbPage, area](TObject*) { PickKeyboardArea(kbPage, area, false); };
  // The display position on the current page, with the keyboard laid over it.
  pickDisplay->OnClick = [kbPage, area, displayX, displayY](TObject*) {
    // The order matters: the overlay must be set before the picker opens, and the results are read
    // only if the picker succeeds. A failure at any stage leaves both edits as they were.
    if (!AreaDraw || !SetKeyboardOverlay(kbPage, area) || !RunAreaPicker(EditorHost()->CurrentPageIndex, 2)) return;
    displayX->SetText(std::to_string(AreaDraw->ResultX1));
    displayY->SetText(std::to_string(AreaDraw->ResultY1));
  };
  pickKeyboardAt->OnClick = [area](TObject*) {
    // Only the first corner of the result is used, as the keyboard's size already follows from its
    // area.
    if (!RunAreaPicker(EditorHost()->CurrentPageIndex, 1)) return;
    area[4]->SetText(std::to_string(AreaDraw->ResultX1));
    area[5]->SetText(std::to_string(AreaDraw->ResultY1));
  };
  b->FlagCheck("CheckBox5", "启用范围设置", offsetof(R, rangeCheck));
  // Range bounds: the low 16 bits of the number, sign-extended; emptied stores 0.
  TEdit* bound[2];
  const char* boundNames[] = {"Edit28", "Edit29"};
  const int boundOffsets[] = {offsetof(R, minimum), offsetof(R, maximum)};
  for (int i = 0; i < 2; ++i) {
    b->Label(std::string(boundNames[i]) + "Label", i == 0 ? "最小值" : "最大值");
    TEdit* e = bound[i] = Edit(*b, boundNames[i], kFieldLeft, 80, "-1", true);
    e->SetMaxLength(6);
    b->Skip(kRow);
    // Each handler captures its own copy of the offset, so the minimum and maximum edits write to
    // different fields.
    const int offset = boundOffsets[i];
    e->OnChange = [e, offset, kind](TObject*) {
      if (!Readable(kind, kSize)) return;
      if (e->Text().empty()) {
        if (uint8_t* r = Writable(kind, kSize)) SetField(r, offset, Width::I32, 0);
        return;
      }
      int v = 0;
      if (!ParseDecimalText(e->Text(), &v)) return ConversionError(e->Text());
      // 40000 is stored as -25536 and 70000 as 4464, while -5 stays -5. The field is 32 bits wide,
      // but typed values end up between -32768 and 32767.
      if (uint8_t* r = Writable(kind, kSize)) SetField(r, offset, Width::I32, static_cast<int16_t>(v & 0xFFFF));
    };
  }
  b->AddShowStep([kbPage, bound, kind] {
    const uint8_t* r = Readable(kind, kSize);
    if (!r) return;
    // All three values are read before any text is set, so a change handler can't alter what the
    // later edits show.
    const long page = GetField(r, SHEET_FIELD(R, keyboardPage)), high = GetField(r, SHEET_FIELD(R, maximum)),
               low = GetField(r, SHEET_FIELD(R, minimum));
    SheetBinder::PutText(kbPage, std::to_string(page));
    SheetBinder::PutText(bound[1], std::to_string(high));
    SheetBinder::PutText(bound[0], std::to_string(low));
  });
  b->FlagCheck("CheckBox35", "自带显示属性", offsetof(R, ownAttributes));
  b->IndexCombo("ComboBox44", "", offsetof(R, direction), {"从左到右输入", "从右到左输入"});
  FunctionGroup32(*b, {.group = "GroupBox179", .combo = "ComboBox88", .use = "CheckBox132"},
      offsetof(R, userFunction), &showFn);
  // Added before the panel exists, so the groups pointer is tested when the step runs.
  b->AddShowStep([proto, showFn] {
    if (proto->groups) ShowProtocolFunctionAndKeys(*proto->groups, showFn);
  });
  ProtocolRules rules;
  rules.stationBound = true;
  rules.regEmptyStoresZero = false;
  rules.stationFilter = false;
  rules.stationLabel = "站号：";
  *proto = ProtocolPanel(*b,
      {.panel = "Panel8", .modbus = "GroupBox174", .use = "CheckBox41", .fromAddr = "CheckBox47",
       .hexLabel = "Label785", .station = "Edit250", .reg = "Edit42", .function = "ComboBox54",
       .lengthLabel = "Label784", .length = "Edit577", .bacnet = "GroupBox76", .bUse = "CheckBox150",
       .bAuto = "CheckBox149", .bTime = "Edit287", .bTemplate = "ComboBox119", .bPoint = "ComboBox99",
       .bAddress = "Edit467", .bNetwork = "Edit468", .bDevice = "Edit469", .bType = "Edit365",
       .bId = "Edit366"},
      rules, "操作指令：");
  // These edits exist only once ProtocolPanel has returned.
  proto->station->SetText("0");  // design texts
  proto->reg->SetText("0");
}

}  // namespace dsheet

// Pop-up menu sheet (0xFE01): a rectangle of a menu page shown at a position of the current page;
// the key picked there goes into the variable by the write mode.
#include <cstddef>
#include <memory>

#include "editor/dialogs/AreaDraw.h"
#include "editor/project/EditorHost.h"
#include "editor/panels/touch/TouchGroups.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

// Lays the sheet out from top to bottom while registering show steps that later fill the widgets
// from the record. The protocol panel is built last, yet steps registered earlier already refer to
// its widgets.
void BuildPopMenuSheet(SheetBinder& binder) {
  SheetBinder* b = &binder;
  using R = tarn::PopMenuRecord;
  HelpButton(*b, "Button132");
  b->Into(b->Container(), 36);
  // Shared and still empty here: the show steps below copy the pointer, not the struct, so they
  // see the widgets that the assignment at the end puts in. A captured plain Protocol would stay
  // empty.
  auto proto = std::make_shared<Protocol>();
  b->NameEdit("Edit157", "名称定义", "弹出菜单", "PopMenu", 100, kNameField);
  b->FieldCheck("CheckBox13", "数据自动上传", {kUpload, Width::U16})->SetChecked(true);
  const Effect fx = EffectGroup(*b,
      {.group = "GroupBox19", .preview = "Image18", .index = "Edit158", .pick = "Button31",
       .none = "CheckBox14", .lib = "CheckBox63", .libCombo = "ComboBox47"},
      false, nullptr);
  fx.index->SetText("-1");
  fx.index->Parent()->SetCaption("按钮效果:");
  b->AddShowStep([fx, proto] {
    if (proto->length) {
      proto->length->Hide();
      proto->lengthLabel->Hide();
    }
    ShowEffect(fx);
  });
  HexField(*b, "Edit159", "变量地址(0x)", kVarAddr, "0000");
  WriteModeOptions mode;
  mode.singleDigit = true;
  const WriteMode wm =
      WriteModeGroup(*b,
          {.word = "RadioButton1", .high = "RadioButton2", .low = "RadioButton3", .bit = "RadioButton4",
           .bitEdit = "Edit160", .bitLabel = "Label219"},
          mode);
  NumberSpec page = Number(SHEET_FIELD(R, menuPage));
  TEdit* menuPage = b->NumberEdit("Edit161", "所在页面:", page);
  menuPage->SetReadOnly(true);
  menuPage->SetText("-1");
  TEdit* area[4];
  const char* areaNames[] = {"Edit162", "Edit163", "Edit164", "Edit165"};
  for (int i = 0; i < 4; ++i) {
    // The area is four 16-bit values in a row, horizontal and vertical by turns: i = 0 edits
    // menuArea + 0 as a horizontal value, i = 3 edits menuArea + 6 as a vertical one. Only the
    // first edit carries the label.
    area[i] = b->NumberEdit(areaNames[i], i == 0 ? "菜单区域" : "",
                            CanvasNumber(static_cast<int>(offsetof(R, menuArea)) + 2 * i, i % 2 == 0, Empty::Keep, 4));
    area[i]->SetText("0");
  }
  auto* menuPick = Button(*b, "Button32", "弹出菜单设置", 8);
  menuPick->SetWidth(100);
  b->Skip(kRow + 4);
  TEdit* showX = b->NumberEdit("Edit166", "显示位置", CanvasNumber(offsetof(R, showX), true, Empty::Keep, 4));
  TEdit* showY = b->NumberEdit("Edit167", "", CanvasNumber(offsetof(R, showY), false, Empty::Keep, 4));
  showX->SetText("0");
  showY->SetText("0");
  auto* positionPick = Button(*b, "Button33", "设置", 8);
  b->Skip(kRow + 4);
  // The capture copies the array of four pointers, so the handler doesn't depend on the local
  // array after this function returns.
  menuPick->OnClick = [menuPage, area](TObject*) { PickKeyboardArea(menuPage, area, true); };
  positionPick->OnClick = [showX, showY](TObject*) {
    // The position lies on the page being edited, not on the menu's page. A picker that returns
    // false leaves both edits as they were; otherwise only the first corner is used, since a
    // position is one point.
    if (!RunAreaPicker(EditorHost()->CurrentPageIndex, 1)) return;
    showX->SetText(std::to_string(AreaDraw->ResultX1));
    showY->SetText(std::to_string(AreaDraw->ResultY1));
  };
  const Voice voice = VoiceGroup(*b, "CheckBox234", "Edit582", 0);
  Step showFn;
  // Fills showFn, so it has to run before the step below copies showFn by value.
  FunctionGroup32(*b, {.group = "GroupBox180", .combo = "ComboBox85", .use = "CheckBox129"},
      offsetof(R, userFunction), &showFn);
  b->AddShowStep([proto, wm, showFn, voice] {
    ShowModbusGroup(*proto);
    ShowWriteMode(wm);
    showFn();
    ShowProtocolVisibility(*proto);
    ShowTouchCommonFields();
    ShowVoice(voice);
  });
  // The rules are passed to ProtocolPanel as it builds the widgets, so set them before that call.
  ProtocolRules rules;
  rules.stationChars = 3;
  rules.stationBound = true;
  rules.fromAddrPutsZero = true;
  rules.regEmptyStoresZero = false;
  rules.stationDigitsWhileNumber = true;
  *proto = ProtocolPanel(*b,
      {.panel = "Panel5", .modbus = "GroupBox48", .use = "CheckBox97", .fromAddr = "CheckBox50",
       .hexLabel = "Label790", .station = "Edit278", .reg = "Edit266", .function = "ComboBox67",
       .lengthLabel = "Label781", .length = "Edit574", .bacnet = "GroupBox74", .bUse = "CheckBox146",
       .bAuto = "CheckBox145", .bTime = "Edit285", .bTemplate = "ComboBox116", .bPoint = "ComboBox97",
       .bAddress = "Edit458", .bNetwork = "Edit459", .bDevice = "Edit460", .bType = "Edit360",
       .bId = "Edit359"},
      rules, "操作指令：", true);
  // The function combo also takes typed text: a text that is no row stores 0x5.
  proto->function->SetStyle(csDropDown);
}

}  // namespace dsheet

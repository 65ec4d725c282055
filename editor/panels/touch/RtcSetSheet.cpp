// RTC setting sheet (0xFE04): where the panel draws its clock keyboard and the date and time
// being typed.
#include <cstddef>
#include <memory>

#include "editor/dialogs/AreaDraw.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/panels/touch/TouchGroups.h"
#include "shared/project/Records.h"

namespace dsheet {

using namespace tsheet;

// The handlers run long after this function has returned, so they capture widget pointers and
// `kind` by value; a capture by reference would dangle. Start texts are set here while building,
// and the steps given to AddShowStep load the record later.
void BuildRtcSetSheet(SheetBinder& binder) {
  SheetBinder* b = &binder;
  const int kind = b->Kind();
  using R = tarn::RtcSettingRecord;
  constexpr int kSize = sizeof(R);
  HelpButton(*b, "Button135");
  b->Into(b->Container(), 36);
  b->NameEdit("Edit179", "名称定义", "RTC设置", "RTC设置", 0, kNameField);
  b->FieldCheck("CheckBox18", "数据自动上传", {kUpload, Width::U16})->SetChecked(true);
  // `basic` is false here, so the null `switchPick` is never dereferenced. The last argument makes
  // an emptied index edit leave the stored effect alone while the library box is unticked.
  const Effect fx = EffectGroup(*b,
      {.group = "GroupBox176", .preview = "Image20", .index = "Edit180", .pick = "Button35",
       .none = "CheckBox19", .lib = "CheckBox65", .libCombo = "ComboBox49"},
      false, nullptr, true);
  fx.index->SetText("-1");
  fx.index->Parent()->SetCaption("按钮效果:");
  b->AddShowStep([fx] { ShowEffect(fx); });
  TEdit* textX = b->NumberEdit("Edit181", "显示位置:", CanvasNumber(offsetof(R, textX), true, Empty::Keep));
  TEdit* textY = b->NumberEdit("Edit182", "", CanvasNumber(offsetof(R, textY), false, Empty::Keep));
  textX->SetText("0");
  textY->SetText("0");
  auto* textPick = Button(*b, "Button36", "指定", 8);
  b->Skip(kRow + 4);
  TEdit* colour = b->HexEdit("Edit183", "显示颜色", Hex(SHEET_FIELD(R, color)));
  colour->SetText("0000");
  b->Swatch("Shape10", colour, offsetof(R, color));
  b->Skip(kRow);
  b->NumberEdit("Edit184", "字库位置", BoundedNumber(offsetof(R, font), Width::U8, Empty::PutZero, 127))->SetText("0");
  b->Note("Edit184Note", "范围:0  , 23~127");
  b->NumberEdit("Edit185", "字体大小", BoundedNumber(offsetof(R, fontSize), Width::U8, Empty::PutZero, 255))->SetText("16");
  b->Note("Edit185Note", "范围:4~255");
  b->IndexCombo("ComboBox35", "光标颜色", offsetof(R, cursorColor), {"黑色", "白色"})->SetItemIndex(1);
  auto* keyboardPick = Button(*b, "Button37", "键盘设置", 8);
  keyboardPick->SetWidth(80);
  b->Skip(kRow + 4);
  // Keyboard page: "0" for an emptied edit, "-1" for a number that is no page of the project.
  b->Label("Edit186Label", "所在页面");
  TEdit* kbPage = Edit(*b, "Edit186", kFieldLeft, 60, "-1", false);
  kbPage->SetReadOnly(true);
  kbPage->SetEnabled(false);
  auto* kbPreview = Widget<TImage>(*b, "Image7", 200, 60, 40);
  kbPreview->SetStretch(true);
  b->Skip(48);
  // An emptied edit becomes "0", and the run that this text change starts then checks page 0 like
  // any other number.
  kbPage->OnChange = [kbPage, kind](TObject*) {
    if (!Readable(kind, kSize)) return;
    const std::string text = kbPage->Text();
    if (text.empty()) {
      kbPage->SetText("0");
      return;
    }
    int v = 0;
    if (!ParseDecimalText(text, &v)) return ConversionError(text);
    // The sign is tested before the cast, since -1 as unsigned would be a huge page number.
    // Outside a show, "99" in a project without that page is replaced by "-1"; the nested run
    // finds "-1" already there, goes on and stores -1.
    if (v < 0 || !EditorHost()->IsPageIndexValid(static_cast<unsigned>(v))) {
      if (dsheet::Showing()) return;  // a show leaves the stored page as it is
      if (text != "-1") {
        kbPage->SetText("-1");
        return;
      }
      v = -1;
    }
    if (uint8_t* r = Writable(kind, kSize)) SetField(r, SHEET_FIELD(R, keyboardPage), v);
  };
  // The stored number is shown even if its page is gone; PreviewPage then just leaves the picture
  // empty.
  b->AddShowStep([kbPage, kbPreview, kind] {
    const uint8_t* r = Readable(kind, kSize);
    if (!r) return;
    const long page = GetField(r, SHEET_FIELD(R, keyboardPage));
    SheetBinder::PutText(kbPage, std::to_string(page));
    PreviewPage(kbPreview, static_cast<int>(page));
  });
  // Six consecutive 16-bit fields: x1, y1, x2, y2 of the keyboard area, then x and y of the
  // display position. Even entries are limited by the picture's width, odd ones by its height:
  // entry 3 lies at keyboardArea + 6 and is a y, entry 4 at + 8 is an x. The display position must
  // therefore directly follow the area in the record.
  TEdit* area[6];
  const char* areaNames[] = {"Edit187", "Edit188", "Edit189", "Edit190", "Edit191", "Edit192"};
  for (int i = 0; i < 6; ++i) {
    area[i] = b->NumberEdit(areaNames[i], i == 0 ? "键盘区域" : i == 4 ? "显示位置" : "",
                            CanvasNumber(static_cast<int>(offsetof(R, keyboardArea)) + 2 * i, i % 2 == 0, Empty::PutZero));
    area[i]->SetText("0");
  }
  auto* kbPositionPick = Button(*b, "Button38", "设置", 8);
  b->Skip(kRow + 4);
  // Fills the page edit and the first four area edits. With false as the last argument, cancelling
  // the page picker keeps the page already chosen.
  keyboardPick->OnClick = [kbPage, area](TObject*) { PickKeyboardArea(kbPage, area, false); };
  kbPositionPick->OnClick = [area](TObject*) {
    if (!RunAreaPicker(EditorHost()->CurrentPageIndex, 1)) return;
    area[4]->SetText(std::to_string(AreaDraw->ResultX1));
    area[5]->SetText(std::to_string(AreaDraw->ResultY1));
  };
  textPick->OnClick = [kbPage, area, textX, textY](TObject*) {
    // The overlay must be set before the picker opens. If one of the seven keyboard edits holds no
    // number, the picker isn't opened at all.
    if (!AreaDraw || !SetKeyboardOverlay(kbPage, area)) return;
    if (!RunAreaPicker(EditorHost()->CurrentPageIndex, 2)) return;
    textX->SetText(std::to_string(AreaDraw->ResultX1));
    textY->SetText(std::to_string(AreaDraw->ResultY1));
  };
  Step showFn;
  FunctionGroup32(*b, {.group = "GroupBox69", .combo = "ComboBox92", .use = "CheckBox133"},
      offsetof(R, userFunction), &showFn);
  // The lambda copies `showFn`, so it has to be created after FunctionGroup32 has filled it in.
  b->AddShowStep([showFn] {
    showFn();
    ShowTouchCommonFields();
  });
}

}  // namespace dsheet

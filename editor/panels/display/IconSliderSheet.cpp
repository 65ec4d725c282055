// Multi-icon slider sheet (0xA502, TabSheet37 "多图标滑动"): name, variable, icon count and
// geometry, where the pictures come from, orientation and loading mode, and the icon grid whose
// "基础图标" opens the icon settings dialog. The slider's settings are bound as its record
// (tarn::SliderSettings); the icon count also sizes the icon list.
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/panels/display/BasisSet.h"
#include "editor/panels/display/SheetBinding.h"
#include "editor/project/MyImage.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Make.h"
#include "shared/project/Records.h"

namespace dsheet {

namespace {

using R = tarn::IconSliderRecord;

constexpr int kGridWidths[6] = {40, 32, 97, 117, 56, 48};
const char* const kHeaderEnglish[6] = {"index", "Icon/File", "effect", "Dis", "page", "vaule"};
const char* const kHeaderChinese[6] = {"序号", "资源", "效果", "显示", "切换", "键值"};

tarn::TD_MultiIconSlider* SliderOf(TMyImage* c) { return c ? c->IconSlider.get() : nullptr; }

std::string OrNone(const std::string& name) { return name.empty() ? "-1" : name; }

void SetIconSliderGridHeader(TStringGrid* grid) {
  const bool english = EditorHost()->LanguageFlag() == 1;
  for (int col = 0; col < 6; ++col) grid->SetCells(col, 0, english ? kHeaderEnglish[col] : kHeaderChinese[col]);
}

void ClearIconSliderGrid(TStringGrid* grid) {
  for (int row = 1; row < grid->RowCount(); ++row)
    for (int col = 0; col < 6; ++col) grid->SetCells(col, row, "");
}

// One row per icon: in file mode the list position, the picture names, page and key; in library
// mode the icon numbers the dialog stores (IconIndex, PressIndex, DisplayIcon).
void FillIconSliderGrid(TStringGrid* grid, const tarn::TD_MultiIconSlider& s) {
  grid->SetRowCount(static_cast<int>(s.icons.size()) + 1);
  for (size_t i = 0; i < s.icons.size(); ++i) {
    const tarn::TD_IconProp& icon = s.icons[i];
    const int row = static_cast<int>(i) + 1;
    grid->SetCells(0, row, std::to_string(row));
    if (s.LoadSource != 0) {
      grid->SetCells(1, row, std::to_string(icon.DisplayIndex));
      grid->SetCells(2, row, OrNone(icon.PressName));
      grid->SetCells(3, row, OrNone(icon.DisplayName));
    } else {
      grid->SetCells(1, row, std::to_string(icon.IconIndex));
      grid->SetCells(2, row, std::to_string(icon.PressIndex));
      grid->SetCells(3, row, std::to_string(icon.DisplayIcon));
    }
    grid->SetCells(4, row, std::to_string(icon.TargetPage));
    grid->SetCells(5, row, HexText(icon.KeyValue, 4));
  }
}

// The icon list follows a stored icon count: icons dropped from the end, new ones appended with
// their defaults.
void ResizeIcons(tarn::TD_MultiIconSlider& s, int n) {
  s.icons.resize(static_cast<size_t>(n));
}

}  // namespace

void BuildIconSliderSheet(SheetBinder& b) {
  HelpButton(b, "Button151");
  b.NameEdit("Edit445", "名称定义", "FileSlider", "FileSlider", 100, 122);
  b.HexEdit("Edit446", "变量地址(0x)", Hex(SHEET_FIELD(R, head.varAddress), Empty::SetZero));

  TEdit* count = b.NumberEdit("Edit516", "图标个数", Number(SHEET_FIELD(R, iconCount), 4));
  b.NumberEdit("Edit517", "图标宽", Number(SHEET_FIELD(R, iconWidth), 4));
  b.NumberEdit("Edit532", "图标高", Number(SHEET_FIELD(R, iconHeight), 4));
  b.NumberEdit("Edit530", "顶距离", Number(SHEET_FIELD(R, topDistance), 4));
  b.NumberEdit("Edit531", "图标间隔", Number(SHEET_FIELD(R, iconSpacing), 4));

  const std::vector<TRadioButton*> source =
      b.RadioGroup({"RadioButton27", "RadioButton28"}, {"文件加载", "图标库"}, SHEET_FIELD(R, loadSource), {1, 0},
                   /*fallback: any source but 0 is files*/ 0);
  TGroupBox* panel27 = b.Group("Panel27", "资源文件", 52);
  b.LibraryCombo("ComboBox143", "图标库", offsetof(R, head.library), Width::I16);
  b.EndGroup();
  b.LibraryCombo("ComboBox144", "区域图标库", offsetof(R, areaLibrary), Width::I8);
  // The library combo shows only while the icons come from a library.
  const auto libraryPanel = [panel27, &b] {
    const uint8_t* r = b.Record(sizeof(R));
    panel27->SetVisible(r && r[offsetof(R, loadSource)] == 0);
  };
  for (TRadioButton* rb : source) {
    auto stored = rb->OnClick;
    rb->OnClick = [stored, libraryPanel](TObject* s) {
      stored(s);
      libraryPanel();
    };
  }
  b.AddShowStep(libraryPanel);

  b.Group("Panel28", "方向", 48);
  b.RadioGroup({"RadioButton29", "RadioButton30"}, {"竖屏", "横屏"}, SHEET_FIELD(R, slideVertical), {1, 0},
               /*fallback: any value but 1 is horizontal*/ 1);
  b.EndGroup();
  b.Group("Panel30", "加载方式", 48);
  b.RadioGroup({"RadioButton35", "RadioButton36"}, {"静态加载", "动态加载"}, SHEET_FIELD(R, dynamicLoad), {0, 1},
               /*fallback: any value but 1 is static*/ 0);
  b.EndGroup();

  TWinControl* in = b.Container();
  const int top = b.NextTop();
  TButton* basic = vcl::Make<TButton>(in, "Button80", "基础图标", 8, top, 88, 25);
  vcl::Make<TButton>(in, "Button81", "自定义图标", 100, top, 88, 25)->SetEnabled(false);
  vcl::Make<TButton>(in, "Button82", "指定", 192, top, 60, 25)->SetEnabled(false);
  b.Skip(32);
  auto* grid = vcl::Make<TStringGrid>(in, "StringGrid1", "", 8, b.NextTop(), 280, 200);
  grid->SetColCount(6);
  grid->SetFixed(1, 1);
  grid->SetDefaultRowHeight(20);
  for (int col = 0; col < 6; ++col) grid->SetColWidth(col, kGridWidths[col]);
  grid->SetRowCount(1);
  b.Skip(208);

  // A stored count resizes the icon list; the grid always has a row per counted icon.
  auto storeCount = count->OnChange;
  count->OnChange = [storeCount, count, grid, &b](TObject* s) {
    int n = 0;
    const bool number = ParseDecimalText(count->Text(), &n);
    // Typed keys are digits only, but a pasted "-3" is a number too: a negative count stores
    // nothing, so that the count and the icon list never disagree.
    if (number && n < 0) return;
    storeCount(s);
    if (count->Text().empty() || !number) return;
    grid->SetRowCount(n + 1);
    tarn::TD_MultiIconSlider* slider = SliderOf(b.Control());
    if (slider && b.Writable(sizeof(R)) && slider->head.iconCount == n) ResizeIcons(*slider, n);
  };

  b.AddShowStep([grid, &b] {
    const tarn::TD_MultiIconSlider* s = SliderOf(b.Control());
    if (!s) return;
    SetIconSliderGridHeader(grid);
    if (s->icons.empty()) ClearIconSliderGrid(grid);
    else FillIconSliderGrid(grid, *s);
  });

  basic->OnClick = [grid, &b](TObject*) {
    TMyImage* c = b.Control();
    const tarn::TD_MultiIconSlider* s = SliderOf(c);
    const int row = grid->Row();
    if (!s || !BasisSet || row <= 0 || static_cast<size_t>(row) > s->icons.size()) return;
    BasisSet->Grid = grid;
    TBasisSet::LoadIconSettings(BasisSet, c, row);
    BasisSet->ShowModal();
  };
}

}  // namespace dsheet

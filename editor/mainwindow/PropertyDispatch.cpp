// The property sheets of the right-hand panel and the switch that shows the selected control's.
#include <algorithm>
#include <utility>

#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/panels/SheetRegistry.h"
#include "shared/project/TypeCodes.h"

namespace {

// When the sheet's show function runs relative to showing the tab and measuring the range.
enum TSheetOrder { kShowThenFill, kFillThenShow, kRangeFirst };

// One line of the table that ShowPropertyList works from. The type code is the key; the rest says
// how to measure the sheet and in which order to bring it up.
struct TSheetRow {
  uint16_t code;
  // Looked up by name among the sheet's controls. When no control has that name, its bottom counts
  // as 0 and the range is the margin alone.
  const char* rangeControl;  // the sheet's control whose bottom gives the panel's scroll range
  // Pixels added below that control's bottom: a control at top 300 with height 50 and margin 157
  // gives a range of 507.
  int margin;
  TSheetOrder order;
};

// A type code without a row here shows no sheet, even when PropertySheet could find one, because
// ShowPropertyList asks for the row first.
constexpr TSheetRow kSheets[] = {
    {0x5A00, "Panel11", 157, kShowThenFill},     {0x5A01, "Panel12", 167, kShowThenFill},
    {0x5A02, "Panel13", 157, kShowThenFill},     {0x5A03, "Panel14", 157, kShowThenFill},
    {0x5A04, "Edit45", 157, kShowThenFill},      {0x5A05, "Panel15", 157, kShowThenFill},
    {0x5A06, "Panel18", 157, kShowThenFill},     {0x5A10, "Panel16", 157, kShowThenFill},
    {0x5A11, "Panel17", 157, kShowThenFill},     {0x5A12, "Memo1", 157, kShowThenFill},
    {0x5A13, "Edit454", 157, kShowThenFill},     {0x5A14, "Edit304", 157, kShowThenFill},
    {0x5A15, "Panel22", 157, kShowThenFill},     {0x5A16, "GroupBox121", 157, kShowThenFill},
    {0x5A17, "GroupBox123", 157, kShowThenFill}, {0x5A20, "Panel19", 157, kShowThenFill},
    {0x5A21, "Panel21", 157, kRangeFirst},       {0x5A22, "Panel20", 157, kShowThenFill},
    {0x5A25, "Edit295", 157, kFillThenShow},     {0x5A92, "GroupBox10", 157, kShowThenFill},
    {0xFE00, "Panel8", 157, kShowThenFill},      {0xFE01, "Panel5", 157, kShowThenFill},
    {0xFE02, "Panel6", 157, kShowThenFill},      {0xFE03, "GroupBox50", 157, kShowThenFill},
    {0xFE04, "GroupBox69", 157, kShowThenFill},  {0xFE05, "Panel4", 157, kShowThenFill},
    {0xFE06, "Panel9", 157, kShowThenFill},      {0xFE07, "GroupBox68", 157, kShowThenFill},
    {0xFE08, "GroupBox67", 157, kShowThenFill},  {0xFE09, "GroupBox70", 157, kShowThenFill},
    {0xFE0F, "GroupBox37", 157, kShowThenFill},  {0xFE10, "GroupBox118", 157, kShowThenFill},
    {0xFE11, "Label402", 40, kShowThenFill},     {0xFE12, "Edit437", 157, kShowThenFill},
    {0xFE17, "Panel23", 40, kShowThenFill},      {0xFE18, "Panel29", 157, kShowThenFill},
    {0xFE19, "Label804", 157, kShowThenFill},    {0xFE20, "GroupBox120", 157, kShowThenFill},
    {0xFE21, "GroupBox126", 157, kShowThenFill}, {0xFE99, "Panel10", 157, kShowThenFill},
    {0xA501, "Panel26", 157, kShowThenFill},     {0xA502, "StringGrid1", 157, kShowThenFill},
    {0xA503, "Button88", 157, kShowThenFill},    {0xA504, "GroupBox111", 157, kFillThenShow},
    {0xA505, "GroupBox114", 157, kFillThenShow},
};

// Takes an int so that a code outside 16 bits, such as -1, matches no row instead of being cut
// down to one that does.
const TSheetRow* FindSheetRow(int code) {
  for (const TSheetRow& r : kSheets)
    if (r.code == code) return &r;
  return nullptr;
}

}  // namespace

void TMainForm::BuildPropertySheets() {
  // TabSheet1 to TabSheet45, CountTab, calculat, PageProp, in this order.
  auto captionOf = [](const std::string& sheet) -> std::string {
    // The first type code that names the sheet gives the caption; a sheet that no type code names
    // gets an empty one.
    for (const tarn::TypeCodeInfo& t : tarn::AllTypeCodes())
      if (sheet == t.sheet) return t.sheetCaption;
    return {};
  };
  for (int n = 1; n <= 45; ++n) {
    const std::string name = "TabSheet" + std::to_string(n);
    auto* sheet = new TTabSheet(pageControl, name);
    // Sheets 16 and 18 have fixed captions and do not consult the type codes.
    sheet->SetCaption(n == 16 ? "特殊行业应用" : n == 18 ? "时间变量显示" : captionOf(name));
    // Sheets start hidden; ShowPropertyList later makes the one it needs visible.
    sheet->SetTabVisible(false);
    if (n == 16) TabSheet16 = sheet;
    if (n == 18) TabSheet18 = sheet;
  }
  for (const char* name : {"CountTab", "calculat"}) {
    auto* sheet = new TTabSheet(pageControl, name);
    sheet->SetCaption(captionOf(name));
    sheet->SetTabVisible(false);
  }
  PageProp = new TTabSheet(pageControl, "PageProp");
  PageProp->SetCaption("页面属性");
  PageProp->SetTabVisible(false);
  BuildPagePropSheet();
  BuildAreaKeyFields();
  // Comes after the sheets are made, because the lookup handed over here searches pageControl by
  // name and gives null for a sheet that does not exist yet.
  dsheet::BuildSheets([this](int kind) { return PropertySheet(kind); },
                      [this](int kind, std::function<void()> show) {
                        SetSheetShowFunction(kind, std::move(show));
                      });
}

TTabSheet* TMainForm::PropertySheet(int typeCode) const {
  // Checked before the cast, which would otherwise cut 0x15A00 down to 0x5A00 and return the sheet
  // of another type.
  if (typeCode < 0 || typeCode > 0xFFFF) return nullptr;
  const tarn::TypeCodeInfo* t = tarn::FindTypeCode(static_cast<uint16_t>(typeCode));
  return t ? pageControl->Find<TTabSheet>(t->sheet) : nullptr;
}

void TMainForm::SetSheetShowFunction(int typeCode, std::function<void()> show) {
  // An empty function removes the entry instead of being stored, so whatever ShowPropertyList
  // finds in the map can be called.
  if (show) sheetShowFunctions_[typeCode] = std::move(show);
  else sheetShowFunctions_.erase(typeCode);
}

void TMainForm::ShowPropertyList(int typeCode) {
  // Hiding every tab first means that each early return below leaves no sheet of the previous
  // selection on view.
  for (int i = 0; i < pageControl->PageCount(); ++i) pageControl->Pages(i)->SetTabVisible(false);
  if (typeCode == -1 || !SelectedControl) {
    // A negative range marks that no control's sheet is measured, so the fallback further down
    // does not set the scroll bar from it.
    PropertyPanelRange = -1;
    if (!PageVector.empty() && ToolbarOpenFlag == 0) {
      ShowPageProperty();
      PageProp->SetTabVisible(true);
      pageControl->SetActivePage(PageProp);
    }
    return;
  }
  // The high byte is the group: 0x5A21 gives 0x5A. A code of another group leaves all tabs hidden
  // and the scroll range as it was.
  const int group = typeCode >> 8;
  if (group != tarn::kDisplayGroup && group != tarn::kTouchGroup && group != tarn::kSpecialGroup)
    return;
  const TSheetRow* row = FindSheetRow(typeCode);
  TTabSheet* sheet = row ? PropertySheet(typeCode) : nullptr;
  if (!sheet) {
    // Without a sheet to measure, the scroll bar goes back to the range of the last measured one,
    // if there is one.
    if (PropertyPanelRange >= 0) Panel2->VertScrollBar()->SetRange(PropertyPanelRange);
    return;
  }
  auto fill = [&] {
    TSheetShowGuard guard;  // whatever the show function sets off, it changes no record
    auto f = sheetShowFunctions_.find(typeCode);
    if (f != sheetShowFunctions_.end()) f->second();
  };
  auto range = [&] {
    const TControl* c = sheet->Find<TControl>(row->rangeControl);
    PropertyPanelRange = (c ? c->Top() + c->Height() : 0) + row->margin;
  };
  auto show = [&] {
    sheet->SetTabVisible(true);
    pageControl->SetActivePage(sheet);
  };
  // The order decides what is measured. With kRangeFirst the control's bottom is read before the
  // show function can move or resize it; in the other two orders the measurement includes such
  // changes.
  switch (row->order) {
    case kFillThenShow: fill(); show(); range(); break;
    case kRangeFirst: show(); range(); fill(); break;
    default: show(); fill(); range(); break;
  }
  // Must run between the measurement and SetRange, since it may raise PropertyPanelRange.
  FitPropertyPage(sheet);
  Panel2->VertScrollBar()->SetRange(PropertyPanelRange);
}

void TMainForm::FitPropertyPage(TTabSheet* sheet) {
  // The page control grows with the sheet's content (never below its designed 600 px), and the
  // panel's range reaches the page control's bottom, so every visible widget can be scrolled to.
  int bottom = 0;
  for (int i = 0; i < sheet->ControlCount(); ++i) {
    const TControl* c = sheet->Controls(i);
    // Hidden controls do not count, so the page's height follows what the show function left
    // visible.
    if (c->Visible()) bottom = std::max(bottom, c->Top() + c->Height());
  }
  // With a bottom of 700 and a tab height of 24 the page control becomes 732 high; a bottom of 300
  // leaves it at the designed height.
  pageControl->SetHeight(std::max(kPropertyPageHeight, bottom + pageControl->TabHeight() + 8));
  PropertyPanelRange = std::max(PropertyPanelRange, pageControl->Top() + pageControl->Height() + 8);
}

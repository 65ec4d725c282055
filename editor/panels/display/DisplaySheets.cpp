/*
 * Builds seven property sheets and gives the form a show function for each type code. A builder
 * makes a SheetBinder on the tab of its code, then lays out rows from top to bottom, binding them
 * to byte offsets in the selected control's record; the show function later calls Show on that
 * binder. Binders and protocol groups stay in static lists until the program ends, and the g_
 * pointers refer into the binder list. The icon sheet also has widgets of its own, kept in g_vi,
 * whose handlers write the record and drive the preview on the main form.
 */
#include "editor/panels/display/DisplaySheets.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "editor/help/Document.h"
#include "editor/help/ImageSelect.h"
#include "editor/mainwindow/EditorPaths.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/SheetHelpers.h"
#include "editor/panels/display/SheetBinding.h"
#include "editor/project/MyImage.h"
#include "editor/resources/ImageLib.h"
#include "editor/resources/LoadLibra.h"
#include "platform/text/Text.h"
#include "shared/core/GenericList.h"
#include "shared/project/Records.h"

namespace dsheet {
namespace {

// Byte offsets from the start of the record, used by several sheets, so the record types behind
// those sheets must agree on this part of their layout.
constexpr int kSpAddr = 168;
constexpr int kVarAddr = 172;

// Owns the binders. Holding them by unique_ptr keeps each address fixed while the vector grows,
// which the g_ pointers and the widget handlers depend on.
std::vector<std::unique_ptr<SheetBinder>>& Binders() {
  static std::vector<std::unique_ptr<SheetBinder>> binders;
  return binders;
}
// Owns the protocol groups. This list is first touched after Binders(), because a group needs a
// binder, so at exit it is destroyed first and no group outlives its binder.
std::vector<std::unique_ptr<ProtocolGroups>>& Groups() {
  static std::vector<std::unique_ptr<ProtocolGroups>> groups;
  return groups;
}

// Non-owning pointers into Binders(). One stays null when the form has no tab for its type code,
// and the matching show function then does nothing.
SheetBinder* g_varIcon = nullptr;
SheetBinder* g_varData = nullptr;
SheetBinder* g_textDisp = nullptr;
SheetBinder* g_rtc = nullptr;
SheetBinder* g_hex = nullptr;
SheetBinder* g_qr = nullptr;
SheetBinder* g_graphic = nullptr;

// Null when the form has no tab for `typeCode`; a builder must test for this before it adds a row.
SheetBinder* NewBinder(TMainForm* form, int typeCode) {
  TTabSheet* sheet = form->PropertySheet(typeCode);
  if (!sheet) return nullptr;
  Binders().push_back(std::make_unique<SheetBinder>(sheet));
  return Binders().back().get();
}

// The list keeps ownership. The result matters to a sheet that places more widgets relative to the
// panel, as the data variable sheet does.
ProtocolGroups* NewGroups(SheetBinder& b, const std::string& panel, const ModbusNames& m,
                          const ModbusRules& rules, const BacnetNames& n) {
  Groups().push_back(std::make_unique<ProtocolGroups>(b, panel, m, rules, n));
  return Groups().back().get();
}

// Everything but the offset keeps the HexSpec defaults; callers that need other input rules change
// the returned copy.
HexSpec Hex16(int offset) {
  HexSpec s;
  s.offset = offset;
  return s;
}

// `width` must match the size of the record field at `offset`: U8 for a byte, U16 or I16 for two
// bytes, I16 where -1 has to be stored.
NumberSpec Number(int offset, Width width, int maxChars, Empty empty = Empty::Keep) {
  NumberSpec s;
  s.offset = offset;
  s.width = width;
  s.maxChars = maxChars;
  s.empty = empty;
  return s;
}

// Works on a copy and returns it, so it wraps Number directly: Bounded(Number(off, Width::U8, 3),
// 255) is a one-byte field of three characters with 255 as its upper limit. A lower limit has to
// be set separately.
NumberSpec Bounded(NumberSpec s, long high, std::string overText = {}) {
  s.hasHigh = true;
  s.high = high;
  s.overText = std::move(overText);
  return s;
}

// The "?" button: the sheet's help page of the current directory in the help viewer.
TButton* HelpButton(SheetBinder& b, const std::string& name, int page) {
  auto* button = new TButton(b.Container(), name);
  button->SetCaption("?");
  button->SetBounds(260, 8, 24, 24);
  button->OnClick = [page](TObject*) {
    if (!Document) return;
    // The path is joined without a separator, so currentDirectory must end in one. Page 34, for
    // example, gives Doc/cn_help/TabSheet34.html below it.
    Document->PagePath = EditorPaths().currentDirectory + "Doc/cn_help/TabSheet" + std::to_string(page) + ".html";
    Document->ShowModal();
  };
  return button;
}

// Text that does not parse as a decimal yields -1, the same number the icon edits use for no icon,
// so callers need no separate error case.
int EditNumber(TEdit* e) {
  int v = 0;
  return ParseDecimalText(e->Text(), &v) ? v : -1;
}

// The order is part of the data format: the combo works by index, so inserting or moving an entry
// would change what existing records mean.
const std::vector<std::string> kValueTypes = {"整数(2字节)", "长整数(4字节)", "*VP高字节", "*VP低字节",
                                              "超长整数(8字节)", "无符号整数(2字节)",
                                              "无符号长整数(4字节)"};

// ---- Variable icon

struct VarIconWidgets {
  // Filled in by BuildVarIcon and used by the handlers and show steps without null checks, so the
  // whole set must be assigned before the sheet is used. The min and max members are chosen by an
  // `isMin` flag.
  TComboBox* library;
  TLabel* libraryLabel;
  TCheckBox* pagePicture;
  TEdit *minIcon, *maxIcon;
  TButton *pickMin, *pickMax;
  TCheckBox *previewMin, *previewMax, *disableMin, *disableMax;
} g_vi;

// Picture picker of an icon edit: a page in page-picture mode, else an icon of the chosen
// library; -1 when the picker was closed without a choice.
void PickPicture(TEdit* iconEdit, bool pageMode, TComboBox* library) {
  // Lines the picker's list up with the sheet's combo. A combo with nothing chosen (-1) passes the
  // test too and leaves no row selected; the icon branch below then falls back to library 0.
  if (LoadLibra && library->ItemIndex() < LoadLibra->ListBox1->Items()->Count())
    LoadLibra->ListBox1->SetItemIndex(library->ItemIndex());
  if (pageMode) {
    if (!ImageSelect) return;
    // Cleared before the dialog opens, so a choice left from an earlier showing is not taken for a
    // new one.
    ImageSelect->Selected = 0;
    ImageSelect->ShowModal();
    // The dialog reports a row of the page list, which is converted to a page number before it
    // goes into the edit.
    iconEdit->SetText(ImageSelect->Selected ? std::to_string(MainForm->PageNumberOfRow(ImageSelect->PageIndex))
                                            : "-1");
    return;
  }
  if (!MainForm->ImageLibraryList || !LoadLibra) return;
  int index = LoadLibra->ListBox1->ItemIndex();
  if (index < 0) index = 0;
  auto* lib = static_cast<CMyImageLib*>(ListGet(MainForm->ImageLibraryList, index));
  // Leaving here keeps the number already in the edit, whereas closing the picker without a choice
  // replaces it with -1.
  if (!lib) return;
  LoadLibra->LoadImageLibrary(plat::Utf16ToUtf8(lib->FullPath));
  // The library dialog also manages libraries, so its load, delete and move buttons are locked
  // while it serves as a picker. They are found by caption: these strings must equal the dialog's
  // own. The pointers are kept so that the same buttons can be unlocked afterwards.
  std::vector<TButton*> locked;
  for (const char* caption : {"加载", "删除", "上移", "下移"})
    for (int i = 0; i < LoadLibra->ControlCount(); ++i)
      if (auto* button = dynamic_cast<TButton*>(LoadLibra->Controls(i)); button && button->Caption() == caption)
        locked.push_back(button);
  // The result is a bare icon number. Locking the list keeps the user from moving to another
  // library, where that number would mean a different picture.
  LoadLibra->ListBox1->SetEnabled(false);
  for (TButton* button : locked) button->SetEnabled(false);
  LoadLibra->Picked = 0;
  LoadLibra->ShowModal();
  // ShowModal returns once the dialog is closed, so the list and buttons are unlocked on both
  // outcomes, picked or not.
  LoadLibra->ListBox1->SetEnabled(true);
  for (TButton* button : locked) button->SetEnabled(true);
  iconEdit->SetText(LoadLibra->Picked ? std::to_string(LoadLibra->PickedIcon) : "-1");
}

// Handles a click on either preview box. The minimum and maximum previews exclude each other,
// since the control shows one icon at a time: turning one on clears the other's mode and tick.
void PreviewChanged(bool isMin) {
  TMyImage* c = MainForm->SelectedControl;
  if (!c) return;
  TCheckBox* self = isMin ? g_vi.previewMin : g_vi.previewMax;
  TCheckBox* other = isMin ? g_vi.previewMax : g_vi.previewMin;
  // References into the control, so the assignments below change its stored modes; the show step
  // of the sheet reads them back to restore the ticks.
  int& selector = isMin ? c->PreviewMode : c->PreviewMode2;
  int& otherSelector = isMin ? c->PreviewMode2 : c->PreviewMode;
  const int library = g_vi.library->ItemIndex();
  const int icon = EditNumber(isMin ? g_vi.minIcon : g_vi.maxIcon);
  // A preview needs a library to take the icon from, so a tick with none chosen is handled as off.
  if (self->Checked() && library >= 0) {
    selector = 1;
    otherSelector = 0;
    // Unticking may run the other box's handler, which switches the preview off. The update call
    // has to come after it, so that the last word is on, with this box's icon.
    other->SetChecked(false);
    MainForm->UpdateControlPreview(1, library, icon);
  } else {
    selector = 0;
    MainForm->UpdateControlPreview(0, library, icon);
  }
}

// Ticking discards the icon number for this end of the range. Unticking gives back the preview box
// and the pick button but not the old number, which has to be picked again.
void DisableChanged(bool isMin) {
  TCheckBox* box = isMin ? g_vi.disableMin : g_vi.disableMax;
  TCheckBox* preview = isMin ? g_vi.previewMin : g_vi.previewMax;
  TButton* pick = isMin ? g_vi.pickMin : g_vi.pickMax;
  if (box->Checked()) {
    (isMin ? g_vi.minIcon : g_vi.maxIcon)->SetText("-1");
    // Stores the value straight into the record as well as in the edit. As a 16-bit field, -1
    // becomes the bytes FF FF.
    if (uint8_t* r = SelectedRecord(sizeof(tarn::VarIconRecord)))
      SetField(r, isMin ? offsetof(tarn::VarIconRecord, iconAtMinimum) : offsetof(tarn::VarIconRecord, iconAtMaximum),
               Width::I16, -1);
    preview->SetEnabled(false);
    pick->SetEnabled(false);
    MainForm->UpdateControlPreview(0, g_vi.library->ItemIndex(), -1);
  } else {
    preview->SetEnabled(true);
    pick->SetEnabled(true);
  }
}

// Page pictures do not come from an icon library, so the library choice, previews and disable
// boxes are greyed out in that mode. The two pick buttons are left alone because PickPicture
// handles both modes.
void PagePictureChanged() {
  const bool on = g_vi.pagePicture->Checked();
  if (uint8_t* r = SelectedRecord(sizeof(tarn::VarIconRecord)))
    r[offsetof(tarn::VarIconRecord, pagePictures)] = on ? 1 : 0;
  for (TControl* c : std::vector<TControl*>{g_vi.library, g_vi.libraryLabel, g_vi.disableMin, g_vi.disableMax,
                                            g_vi.previewMin, g_vi.previewMax})
    c->SetEnabled(!on);
}

void BuildVarIcon(TMainForm* form) {
  // Assigned before the null test, so the global also records that the sheet could not be built.
  SheetBinder* b = g_varIcon = NewBinder(form, 0x5A00);
  if (!b) return;
  using R = tarn::VarIconRecord;
  HelpButton(*b, "Button115", 1);
  b->NameEdit("Edit68", "名称定义", "图标变量显示", "IconVarDisp", 100);
  b->HexEdit("Edit70", "变量地址(0x)", Hex16(kVarAddr));
  b->HexEdit("Edit76", "描叙指针(0x)", Hex16(kSpAddr));
  // Page-picture mode and the library: their own show step.
  g_vi.pagePicture = new TCheckBox(b->Container(), "CheckBox267");
  g_vi.pagePicture->SetCaption("指定图片");
  g_vi.pagePicture->SetBounds(8, b->NextTop(), 120, 20);
  // Widgets created directly are unknown to the binder's layout, so the row position has to be
  // moved past them by hand; otherwise the next row would land on top.
  b->Skip(28);
  g_vi.libraryLabel = b->Label("ComboBox16Label", "图标文件");
  g_vi.library = new TComboBox(b->Container(), "ComboBox16");
  g_vi.library->SetStyle(csDropDownList);
  g_vi.library->SetBounds(130, b->NextTop(), 150, 22);
  b->Skip(28);
  RegisterLibraryCombo(g_vi.library);
  g_vi.library->OnChange = [](TObject*) {
    // The library is kept in one byte. An index of -1 is ignored, because the cast would store it
    // as 255 and lose the library saved in the record.
    if (uint8_t* r = SelectedRecord(sizeof(R)); r && g_vi.library->ItemIndex() >= 0)
      r[offsetof(R, library)] = static_cast<uint8_t>(g_vi.library->ItemIndex());
  };
  g_vi.pagePicture->OnClick = [](TObject*) { PagePictureChanged(); };
  b->AddShowStep([] {
    const uint8_t* r = SelectedRecord(sizeof(R));
    if (!r) return;
    if (r[offsetof(R, pagePictures)] == 1) {
      g_vi.pagePicture->SetChecked(true);
      g_vi.library->SetEnabled(false);
      g_vi.libraryLabel->SetEnabled(false);
    } else {
      g_vi.pagePicture->SetChecked(false);
      g_vi.libraryLabel->SetEnabled(true);
      const int count = MainForm->ImageLibraryList ? ListCount(MainForm->ImageLibraryList) : 0;
      const int lib = r[offsetof(R, library)];
      // A stored library that no longer exists is shown as no selection. With three libraries
      // loaded and 5 in the record, the index becomes -1; OnChange ignores -1, so the record keeps
      // its 5.
      g_vi.library->SetItemIndex(lib < count && lib < g_vi.library->Items()->Count() ? lib : -1);
    }
  });
  // Value and icon rows.
  auto iconRow = [&](const char* valueEdit, const char* iconEdit, const char* pick, const char* preview,
                     const char* disable, size_t valueOffset, size_t iconOffset, bool isMin) {
    // One call builds one end of the range: the value, its icon number, then the preview and
    // disable boxes. The `isMin` flag decides which half of g_vi receives the widgets and which
    // half the handlers work on.
    b->NumberEdit(valueEdit, isMin ? "最小值:" : "最大值:",
                  Number(static_cast<int>(valueOffset), Width::U16, 4));
    TEdit* icon = b->NumberEdit(iconEdit, "对应的图标", Number(static_cast<int>(iconOffset), Width::I16, 0, Empty::PutZero));
    // The number comes from the picker or the disable box, so it cannot be typed.
    icon->SetReadOnly(true);
    // Taken from the finished edit, because the binder has already moved its own position to the
    // next row.
    const int y = icon->Top();
    auto* button = new TButton(b->Container(), pick);
    button->SetCaption("指定");
    button->SetBounds(214, y, 40, 22);
    auto* pv = new TCheckBox(b->Container(), preview);
    pv->SetCaption("预览");
    pv->SetBounds(130, y + 26, 60, 20);
    auto* ds = new TCheckBox(b->Container(), disable);
    ds->SetCaption("禁用");
    ds->SetBounds(200, y + 26, 60, 20);
    // Makes room for the two check boxes placed 26 below the icon edit.
    b->Skip(28);
    (isMin ? g_vi.minIcon : g_vi.maxIcon) = icon;
    (isMin ? g_vi.pickMin : g_vi.pickMax) = button;
    (isMin ? g_vi.previewMin : g_vi.previewMax) = pv;
    (isMin ? g_vi.disableMin : g_vi.disableMax) = ds;
    // The icon edit is captured, while page mode and library are read at click time, so the picker
    // follows the sheet's current state.
    button->OnClick = [icon](TObject*) { PickPicture(icon, g_vi.pagePicture->Checked(), g_vi.library); };
    pv->OnClick = [isMin](TObject*) { PreviewChanged(isMin); };
    ds->OnClick = [isMin](TObject*) { DisableChanged(isMin); };
    // The disable tick is not saved in the record, so each showing starts with it cleared.
    b->AddShowStep([ds] { ds->SetChecked(false); });
  };
  iconRow("Edit71", "Edit72", "Button19", "CheckBox72", "CheckBox115", offsetof(R, minimum),
          offsetof(R, iconAtMinimum), true);
  iconRow("Edit73", "Edit74", "Button20", "CheckBox73", "CheckBox116", offsetof(R, maximum),
          offsetof(R, iconAtMaximum), false);
  b->IndexCombo("ComboBox17", "显示模式", offsetof(R, displayMode), {"透明", "显示背景"});
  b->Label("Edit143Label", "初始值");
  auto* initial = new TEdit(b->Container(), "Edit143");
  initial->SetBounds(130, b->NextTop(), 80, 22);
  b->Skip(28);
  // Made without the binder: this disabled 0 stands for no record field, and nothing reads or
  // stores it.
  initial->SetText("0");
  initial->SetEnabled(false);
  // The names are matched by position: group, use, station variable, station, register, refresh,
  // auto refresh, spare, function, tips, and a similar list for BACnet. Swapping two still
  // compiles but wires the wrong widget.
  NewGroups(*b, "Panel11",
            {"GroupBox31", "CheckBox89", "CheckBox52", "Edit288", "Edit31", "Edit249", "CheckBox49", "Edit338",
             "ComboBox53", ""},
            {}, {"GroupBox79", "CheckBox156", "CheckBox155", "Edit317", "ComboBox122", "ComboBox102", "Edit476",
                 "Edit477", "Edit478", "Edit371", "Edit372"});
  // Registered after the other steps because it reads the library index and both icon edits, which
  // must already show the selected control. PreviewChanged leaves at most one mode at 1, so
  // normally one update call runs at most.
  b->AddShowStep([] {
    TMyImage* c = MainForm->SelectedControl;
    if (!c) return;
    const bool minOn = c->PreviewMode == 1, maxOn = c->PreviewMode2 == 1;
    g_vi.previewMin->SetChecked(minOn);
    g_vi.previewMax->SetChecked(maxOn);
    if (minOn) MainForm->UpdateControlPreview(1, g_vi.library->ItemIndex(), EditNumber(g_vi.minIcon));
    if (maxOn) MainForm->UpdateControlPreview(1, g_vi.library->ItemIndex(), EditNumber(g_vi.maxIcon));
  });
}

// ---- Data variable

void BuildVarData(TMainForm* form) {
  SheetBinder* b = g_varData = NewBinder(form, 0x5A10);
  if (!b) return;
  using R = tarn::ValueDispRecord;
  HelpButton(*b, "Button123", 10);
  b->NameEdit("Edit85", "名称定义", "数据变量显示", "VarDataDisp");
  b->HexEdit("Edit567", "描述地址(0x)", Hex16(kSpAddr));
  b->HexEdit("Edit87", "变量地址(0x)", Hex16(kVarAddr));
  TEdit* colour = b->HexEdit("Edit88", "显示颜色", Hex16(offsetof(R, color)));
  b->Swatch("Shape4", colour, offsetof(R, color));
  b->NumberEdit("Edit89", "字库位置", Bounded(Number(offsetof(R, font), Width::U8, 3), 10, "0"))
      ->SetHint("范围:0~10");
  b->NumberEdit("Edit90", "字体大小", Bounded(Number(offsetof(R, fontSize), Width::U8, 3), 255))
      ->SetHint("范围:4~255");
  b->IndexCombo("ComboBox21", "对齐方式", offsetof(R, alignment), {"左对齐", "右对齐"});
  b->IndexCombo("ComboBox22", "变量类型", offsetof(R, varType), kValueTypes);
  b->NumberEdit("Edit91", "整数位数", Bounded(Number(offsetof(R, intDigits), Width::U8, 2), 15));
  b->NumberEdit("Edit92", "小数位数", Bounded(Number(offsetof(R, decDigits), Width::U8, 1), 8));
  b->NumberEdit("Edit93", "变量单位长度", Bounded(Number(offsetof(R, unitLength), Width::U8, 1), 5));
  b->CodePageEdit("Edit94", "显示单位", offsetof(R, unit), 10, 10);
  b->Label("Label94Note", "单位字符串,ASCII编码");
  b->Skip(24);
  ProtocolGroups* g = NewGroups(
      *b, "Panel16",
      {"GroupBox39", "CheckBox58", "CheckBox80", "Edit264", "Edit102", "Edit265", "CheckBox43", "Edit348",
       "ComboBox61", "Label191"},
      [] {
        // Starts from the default rules and changes just what this sheet needs.
        ModbusRules r;
        r.spareFiltered = false;
        r.autoDisablesSpare = 1;
        return r;
      }(),
      {"GroupBox84", "CheckBox166", "CheckBox165", "Edit337", "ComboBox127", "ComboBox107", "Edit491", "Edit492",
       "Edit493", "Edit381", "Edit382"});
  // Two flags of the sheet, shown last; the float flag sits inside the Modbus group.
  b->Into(b->Container(), g->Panel()->Top() + 600);
  // Placed from the protocol panel's top plus 600, so the row moves along when rows are added
  // above the panel.
  b->FlagCheck("CheckBox179", "前面补零", offsetof(R, leadingZeros));
  // Switches the layout to the Modbus group, which makes the next check box a child of it. The 200
  // is provisional, as the box's left and top are set explicitly afterwards.
  b->Into(g->ModbusGroup(), 200);
  TCheckBox* f = b->FlagCheck("CheckBox218", "是否使用浮点数", offsetof(R, floatValue));
  f->SetLeft(90);
  f->SetTop(188);
}

// ---- Text display

void BuildTextDisp(TMainForm* form) {
  SheetBinder* b = g_textDisp = NewBinder(form, 0x5A11);
  if (!b) return;
  using R = tarn::TextDispRecord;
  HelpButton(*b, "Button117", 4);
  b->NameEdit("Edit30", "名称定义", "文本变量显示", "TextVarDisp");
  b->HexEdit("Edit568", "描叙地址(0x)", Hex16(kSpAddr));
  b->HexEdit("Edit32", "变量地址(0x)", Hex16(kVarAddr));
  TEdit* colour = b->HexEdit("Edit33", "显示颜色", Hex16(offsetof(R, color)));
  b->Swatch("Shape3", colour, offsetof(R, color));
  b->NumberEdit("Edit34", "文本长度", Number(offsetof(R, textLength), Width::I16, 4));
  b->NumberEdit("Edit35", "FONT0", Number(offsetof(R, font0), Width::U8, 1))
      ->SetHint("编码方式为0x01~0x04时ASCII字库位置");
  b->NumberEdit("Edit36", "FONT1", Number(offsetof(R, font1), Width::U8, 2))
      ->SetHint("编码方式为0x00,0x05,以及0x01~0x04的非ASCII字符使用的字库");
  b->NumberEdit("Edit37", "X方向点阵数", Bounded(Number(offsetof(R, charWidth), Width::U8, 4), 255))
      ->SetHint("范围:4~255");
  TEdit* dotsY = b->NumberEdit("Edit38", "Y方向点阵数", Bounded(Number(offsetof(R, charHeight), Width::U8, 4), 255));
  dotsY->SetHint("范围:4~255");
  // The height edit stays bound to its field but is hidden together with its label. The label is
  // looked up by the edit's name plus "Label", so renaming the edit must keep that pairing.
  dotsY->SetVisible(false);
  if (auto* l = b->Container()->Find<TLabel>("Edit38Label")) l->SetVisible(false);
  NumberSpec h = Number(offsetof(R, hGap), Width::U8, 4, Empty::SetZero);
  // A function rather than a fixed number, so the limit follows the size of the page picture at
  // the time it is asked for.
  h.dynamicHigh = [] { return static_cast<long>(MainForm->Image1->Width()); };
  b->NumberEdit("Edit39", "水平间隔", h);
  NumberSpec v = Number(offsetof(R, vGap), Width::U8, 4);
  v.dynamicHigh = [] { return static_cast<long>(MainForm->Image1->Height()); };
  b->NumberEdit("Edit41", "垂直间隔", v);
  // This flag and the encoding combo below share one byte: bit 7 is the flag, the low seven bits
  // the encoding. 0x82 therefore means the flag is set and entry 2, GBK. The masks 0x80 and 0x7F
  // must not overlap, or one widget would overwrite the other.
  b->FlagCheck("CheckBox6", "字符间距不自动调整", offsetof(R, encoding), 0x80);
  b->IndexCombo("ComboBox5", "编码方式", offsetof(R, encoding),
                {"0x00 = 8bit编码", "0x01 = GB2312内码", "0x02 = GBK", "0x03 = BIG5", "0x04 = SJIS",
                 "0x05 = UNICODE"},
                0x7F);
  NewGroups(*b, "Panel17",
            {"GroupBox33", "CheckBox91", "CheckBox51", "Edit252", "Edit47", "Edit253", "CheckBox37", "Edit339",
             "ComboBox55", ""},
            [] {
              ModbusRules r;
              r.autoDisablesSpare = 1;
              r.stationOnlyUnderModbus = true;
              return r;
            }(),
            {"GroupBox85", "CheckBox168", "CheckBox167", "Edit346", "ComboBox128", "ComboBox108", "Edit494",
             "Edit495", "Edit496", "Edit383", "Edit384"});
}

// ---- RTC display

void BuildRtc(TMainForm* form) {
  // This sheet binds no variable address and has no protocol groups: its rows cover appearance and
  // the format string.
  SheetBinder* b = g_rtc = NewBinder(form, 0x5A12);
  if (!b) return;
  using R = tarn::RtcDispRecord;
  HelpButton(*b, "Button124", 11);
  b->NameEdit("Edit95", "名称定义", "RTC显示", "RTC显示");
  TEdit* colour = b->HexEdit("Edit97", "字体颜色", Hex16(offsetof(R, color)));
  b->Swatch("Shape5", colour, offsetof(R, color));
  b->NumberEdit("Edit98", "字库位置", Bounded(Number(offsetof(R, font), Width::U8, 3), 127))
      ->SetHint("范围:0  , 23~127");
  b->NumberEdit("Edit99", "X方向点阵数", Bounded(Number(offsetof(R, charWidth), Width::U8, 3), 255))
      ->SetHint("范围:4~255");
  b->Label("Label100", "日期格式:");
  b->Skip(20);
  b->CodePageEdit("Edit100", "编码字符串:", offsetof(R, format), 15, 0);
  b->Label("Label100Note", "使用RTC编码表和ASCII字符构成");
  b->Skip(24);
  b->Label("Memo1Label", "RTC编码表:");
  b->Skip(20);
  auto* memo = new TMemo(b->Container(), "Memo1");
  memo->SetBounds(8, b->NextTop(), 270, 200);
  // A reference text for the format string above it. Minutes are written Q, because M is already
  // the month.
  memo->SetReadOnly(true);
  memo->SetText(
      "RTC编码表:\n公历_年 Y\n公历_月 M\n公历_日 D\n公历_小时 H\n公历_分钟 Q\n公历_秒 S\n公历_星期 W\n\n"
      "假设当时时间是:\n2012-05-02 12:00:00 Wed\nY-M-D H:Q:S W\n显示为: 2012-05-02 12:00:00 Wed");
}

// ---- Hex display

void BuildHex(TMainForm* form) {
  SheetBinder* b = g_hex = NewBinder(form, 0x5A13);
  if (!b) return;
  using R = tarn::HexDisplayRecord;
  HelpButton(*b, "Button149", 34);
  SheetBinder::LimitTyping(b->NameEdit("Edit448", "名称定义", "HexDisplay", "HexDisplay"), 4);
  HexSpec addr = Hex16(kVarAddr);
  addr.empty = Empty::PutZero;
  b->HexEdit("Edit449", "变量地址(0x)", addr);
  HexSpec col = Hex16(offsetof(R, color));
  // Typed text is not filtered for this colour, as on the countdown sheet, and may be six
  // characters long.
  col.filter = false;
  col.maxChars = 6;
  TEdit* colour = b->HexEdit("Edit450", "显示颜色", col);
  // The final false is paintOnShow: showing the sheet does not repaint the swatch.
  b->Swatch("Shape16", colour, offsetof(R, color), false);
  b->NumberEdit("Edit451", "字库位置", Bounded(Number(offsetof(R, font), Width::U8, 3, Empty::SetZero), 127))
      ->SetHint("0,23-127");
  b->NumberEdit("Edit452", "字体大小", Bounded(Number(offsetof(R, fontSize), Width::U8, 3, Empty::SetZero), 255))
      ->SetHint("4-255");
  b->NumberEdit("Edit453", "byte_Num", Bounded(Number(offsetof(R, byteCount), Width::U8, 3, Empty::SetZero), 255));
  b->CodePageEdit("Edit454", "编码字符串", offsetof(R, coding), 14, 16);
}

// ---- QR code

void BuildQr(TMainForm* form) {
  SheetBinder* b = g_qr = NewBinder(form, 0x5A25);
  if (!b) return;
  using R = tarn::QrBarRecord;
  HelpButton(*b, "Button140", 25);
  b->NameEdit("Edit294", "名称定义", "二维QR码", "二维QR码");
  b->HexEdit("Edit86", "变量地址(0x)", Hex16(kVarAddr));
  b->HexEdit("Edit570", "描述地址(0x)", Hex16(kSpAddr));
  NumberSpec m = Bounded(Number(offsetof(R, modulePixels), Width::I16, 3), 100);
  // Bounded sets the upper limit alone, so the lower one is added here, giving the range 2 to 100
  // that the label below promises.
  m.hasLow = true;
  m.low = 2;
  b->NumberEdit("Edit295", "Unit_Pixels", m);
  b->Label("Label295a", "默认设置的像素点范围为2--100");
  b->Skip(20);
  b->Label("Label295b", "例如设置为4，每个像素点的大小为4*4");
}

// ---- Basic graphics

void BuildGraphic(TMainForm* form) {
  SheetBinder* b = g_graphic = NewBinder(form, 0x5A21);
  if (!b) return;
  using R = tarn::BaseGraphicRecord;
  HelpButton(*b, "Button128", 14);
  TWinControl* sheet = b->Container();
  b->NameEdit("Edit134", "名称定义", "基本图形显示", "BaseGraphicDisp", 100);
  b->HexEdit("Edit136", "变量地址(0x)", Hex16(kVarAddr));
  auto* box = new TGroupBox(b->Container(), "GroupBox66");
  box->SetCaption("设置虚线(点划线)格式");
  box->SetBounds(4, b->NextTop(), 282, 150);
  // The box is 150 high, and 6 more separate it from the next row.
  b->Skip(156);
  // Remembers where the sheet continues, because moving into the box gives the binder a new parent
  // and position. The matching Into(sheet, after) below must follow the loop, or later rows would
  // end up inside the box.
  const int after = b->NextTop();
  b->Into(box, 20);
  const char* names[] = {"Edit341", "Edit342", "Edit343", "Edit344"};
  for (int i = 0; i < 4; ++i) {
    // The dash pattern is four consecutive bytes, one per edit: i = 2 binds Edit343 to the third
    // byte. The limits are 1 to 255.
    NumberSpec d = Bounded(Number(static_cast<int>(offsetof(R, dash)) + i, Width::U8, 3, Empty::PutOneEcho), 255);
    d.hasLow = true;
    d.low = 1;
    d.input = Input::Any;
    b->NumberEdit(names[i], "(1-255)", d);
  }
  b->Into(sheet, after);
  b->FlagCheck("CheckBox78", "虚线/点划线", offsetof(R, dashed));
  b->Label("Label78Note", "命令0x02,0x03,0x09,0x0A的线段按虚线或点划线绘制");
  b->Skip(24);
  NewGroups(*b, "Panel21",
            {"GroupBox44", "CheckBox99", "CheckBox84", "Edit292", "Edit141", "Edit293", "CheckBox57", "Edit352",
             "ComboBox65", ""},
            [] {
              ModbusRules r;
              r.stationVarSwitch = false;
              r.stationBound = false;
              r.stationEmpty = Empty::Keep;
              r.autoDisablesSpare = 1;
              r.linkCheck = false;
              return r;
            }(),
            {"GroupBox89", "CheckBox176", "CheckBox175", "Edit356", "ComboBox132", "ComboBox112", "Edit506",
             "Edit507", "Edit508", "Edit391", "Edit392"});
}

}  // namespace

// The show functions tolerate a sheet that was not built, so they can be registered without
// checking for its tab.
void ShowIconVarProperty() { if (g_varIcon) g_varIcon->Show(); }
void ShowVarDataProperty() { if (g_varData) g_varData->Show(); }
void ShowTextDispProperty() { if (g_textDisp) g_textDisp->Show(); }
void ShowRtcDisplayProperty() { if (g_rtc) g_rtc->Show(); }
void ShowHexDisplayProperty() { if (g_hex) g_hex->Show(); }
void ShowQrCodeProperty() { if (g_qr) g_qr->Show(); }
void ShowBaseGraphicProperty() { if (g_graphic) g_graphic->Show(); }

// Builds first, registers after. Each code below must equal the one its builder passed to
// NewBinder, or selecting a control would fill a different sheet. The lambdas capture nothing and
// reach the binders through the globals when called.
void BuildDisplaySheets(TMainForm* form) {
  BuildVarIcon(form);
  BuildVarData(form);
  BuildTextDisp(form);
  BuildRtc(form);
  BuildHex(form);
  BuildQr(form);
  BuildGraphic(form);
  form->SetSheetShowFunction(0x5A00, [] { ShowIconVarProperty(); });
  form->SetSheetShowFunction(0x5A10, [] { ShowVarDataProperty(); });
  form->SetSheetShowFunction(0x5A11, [] { ShowTextDispProperty(); });
  form->SetSheetShowFunction(0x5A12, [] { ShowRtcDisplayProperty(); });
  form->SetSheetShowFunction(0x5A13, [] { ShowHexDisplayProperty(); });
  form->SetSheetShowFunction(0x5A25, [] { ShowQrCodeProperty(); });
  form->SetSheetShowFunction(0x5A21, [] { ShowBaseGraphicProperty(); });
}

}  // namespace dsheet

// The tool-bar tabs below the canvas and the control palette (tool bars and the control menu).
#include <iterator>

#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/Palette.h"

namespace {

// Touch palette (ToolBar1) and display palette (ToolBar3), in their button order.
constexpr TPaletteEntry kPalette[] = {
    {1, "ToolButton13", "基本触控", "", "N41", "基本触控", 0xFE0F},
    {1, "ToolButton14", "按键返回", "", "N42", "按键返回", 0xFE05},
    {1, "ToolButton15", "弹出菜单", "", "N43", "弹出面板", 0xFE01},
    {1, "ToolButton41", "增量调节", "", "N44", "增量调节", 0xFE02},
    {1, "ToolButton16", "拖动调节", "", "N45", "拖动调节", 0xFE03},
    {1, "ToolButton10", "数据录入", "", "N46", "数据录入", 0xFE00},
    {1, "ToolButton11", "RTC设置", "", "RTC1", "RTC设置", 0xFE04},
    {1, "ToolButton12", "ASCII录入", "", "N47", "英文输入", 0xFE06},
    {1, "ToolButton17", "GBK录入", "", "N48", "汉字输入", 0xFE99},
    {1, "ToolButton45", "转动调节", "", "N49", "转动调节", 0xFE09},
    {1, "ToolButton46", "按压返回", "", "N50", "按压同步", 0xFE08},
    {1, "ToolButton58", "硬件参数设置", "", "N51", "硬件参数", 0xFE07},
    {1, "ToolButton61", "计时计数器", "", nullptr, nullptr, 0xFE10},
    {1, "ToolButton63", "文件列表", "", nullptr, nullptr, 0xFE11},
    {1, "ToolButton64", "播放器", "", nullptr, nullptr, 0xFE12},
    {1, "ToolButton68", "文件操作", "", nullptr, nullptr, 0xFE17},
    {1, "ToolButton72", "按键分解", "按键分解", nullptr, nullptr, 0xFE18},
    {1, "ToolButton70", "滚动选择", "", nullptr, nullptr, 0xA501},
    {1, "ToolButton74", "浮动控件 ", "", nullptr, nullptr, 0xA504},
    {1, "ToolButton71", "滑动图标", "", nullptr, nullptr, 0xA502},
    {1, "ToolButton73", "富文本", "", nullptr, nullptr, 0xA503},
    {1, "ToolButton76", "指示开关", "", nullptr, nullptr, 0xA505},
    {1, "ToolButton80", "", "数学计算", nullptr, nullptr, 0xFE19},
    {1, "ToolButton82", "", "音乐播放", nullptr, nullptr, 0xFE20},
    {3, "ToolButton6", "变量图标", "", "N53", "变量图标", 0x5A00},
    {3, "ToolButton7", "动画图标", "", "N54", "动画图标", 0x5A01},
    {3, "ToolButton20", "滑动进度", "", "N55", "滑动显示", 0x5A02},
    {3, "ToolButton21", "艺术字", "", "N56", "艺术数字", 0x5A03},
    {3, "ToolButton22", "图片动画", "", "N57", "图片动画", 0x5A04},
    {3, "ToolButton23", "图片旋转", "", "N58", "旋转图标 ", 0x5A05},
    {3, "ToolButton24", "数据变量", "", "N59", "数据变量", 0x5A10},
    {3, "ToolButton25", "文本显示", "", "N60", "文本显示", 0x5A11},
    {3, "ToolButton26", "位变量", "", "N61", "位图标", 0x5A06},
    {3, "ToolButton42", "RTC显示", "", "RTC2", "RTC显示 ", 0x5A12},
    {3, "ToolButton43", "二维码", "", "N62", "二维条码", 0x5A25},
    {3, "ToolButton47", "滚动文本", "", "N63", "滚动文字", 0x5A14},
    {3, "ToolButton48", "实时曲线", "", "N64", "曲线功能", 0x5A20},
    {3, "ToolButton49", "列表显示", "", "N65", "列表显示", 0x5A22},
    {3, "ToolButton50", "基本图形", "", "N66", "基本图形", 0x5A21},
    {3, "ToolButton56", "时钟", "", "N67", "时钟表盘", 0x5A92},
    {3, "ToolButton62", "MP3显示", "", nullptr, nullptr, 0x5A15},
    {3, "ToolButton65", "十六进制", "十六进制", nullptr, nullptr, 0x5A13},
    {3, "ToolButton79", "", "倒计时", nullptr, nullptr, 0x5A16},
    {3, "ToolButton83", "", "静态文本", nullptr, nullptr, 0x5A17},
};

// The system tool bar (ToolBar5), ToolButton86 to ToolButton111 in order.
struct TSystemButton {
  // Name given to the new button, and the key by which BuildToolBars finds some buttons again
  // through Find, so a renamed row needs the lookup changed with it.
  const char* name;
  const char* caption;
  // Member function run on a click; null leaves the button without an action, as in the
  // ToolButton92 and ToolButton94 rows. The edit bar's table uses this same struct.
  void (TMainForm::*handler)(TObject*);
};

}  // namespace

// The span views the static table itself, so it stays valid for the whole run and keeps the order
// in which the buttons are built.
std::span<const TPaletteEntry> PaletteEntries() { return kPalette; }

// Common end of the palette buttons and the control menu items: it creates no control, it only
// records that one is pending and of which type. A second click before the pending type is used
// replaces the first, so the last choice wins.
void TMainForm::PaletteClick(int typeCode) {
  EditState = 1;
  PendingTypeCode = typeCode;
}

// Builds from the outside in, because each level is the parent of the next: page control, tabs,
// tool bars, buttons. The system and edit bars are filled from local tables of member functions,
// the touch and display bars from kPalette, whose buttons all end in PaletteClick.
void TMainForm::BuildToolBars() {
  PageControl2 = new TPageControl(this, "PageControl2");
  PageControl2->SetAlign(alBottom);
  PageControl2->SetHeight(64);
  // Tabs are created in call order: system, touch, display, edit.
  auto tab = [this](const char* name, const char* caption) {
    auto* t = new TTabSheet(PageControl2, name);
    t->SetCaption(caption);
    return t;
  };
  // Each bar is the client-aligned child of its tab and so fills it; the height comes from the
  // page control.
  auto bar = [](TTabSheet* parent, const char* name) {
    auto* b = new TToolBar(parent, name);
    b->SetAlign(alClient);
    return b;
  };
  SystemToolTab = tab("TabSheet46", "系统类");
  TouchToolTab = tab("TabSheet47", "触控类");
  DisplayToolTab = tab("TabSheet48", "显示类");
  EditToolTab = tab("TabSheet49", "编辑类");
  ToolBar5 = bar(SystemToolTab, "ToolBar5");
  ToolBar1 = bar(TouchToolTab, "ToolBar1");
  ToolBar3 = bar(DisplayToolTab, "ToolBar3");
  ToolBar4 = bar(EditToolTab, "ToolBar4");
  PageControl2->SetActivePage(SystemToolTab);

  // The table lives only until this function returns, so whatever a button needs later must be
  // copied out of it.
  const TSystemButton system[] = {
      {"ToolButton86", "新建", &TMainForm::FileNew1Execute},
      {"ToolButton87", "打开", &TMainForm::ToolButton87Click},
      {"ToolButton88", "保存", &TMainForm::FileSaveItemClick},
      {"ToolButton89", "另存为", &TMainForm::ToolButton89Click},
      {"ToolButton90", "关闭", &TMainForm::ToolButton90Click},
      {"ToolButton91", "关于", &TMainForm::ToolButton91Click},
      {"ToolButton92", "", nullptr},
      {"ToolButton93", "查看控件", &TMainForm::ToolButton93Click},
      {"ToolButton94", "", nullptr},
      {"ToolButton95", "运行", &TMainForm::ToolButton95Click},
      {"ToolButton96", "创建图库", &TMainForm::ToolButton96Click},
      {"ToolButton97", "加载图库", &TMainForm::ToolButton97Click},
      {"ToolButton98", "Modbus", &TMainForm::ToolButton98Click},
      {"ToolButton99", "数据预置", &TMainForm::ToolButton99Click},
      {"ToolButton100", "数据保存", &TMainForm::ToolButton100Click},
      {"ToolButton101", "配置文件", &TMainForm::ToolButton101Click},
      {"ToolButton102", "TarnOS", &TMainForm::ToolButton102Click},
      {"ToolButton103", "字库配置", &TMainForm::ToolButton103Click},
      {"ToolButton104", "字模提取", &TMainForm::ToolButton104Click},
      {"ToolButton105", "BACnet", &TMainForm::ToolButton105Click},
      {"ToolButton106", "通信测试", &TMainForm::ToolButton106Click},
      {"ToolButton107", "媒体", &TMainForm::ToolButton107Click},
      {"ToolButton108", "协议", &TMainForm::ToolButton108Click},
      {"ToolButton109", "规则", &TMainForm::ToolButton109Click},
      {"ToolButton110", "数据传输", &TMainForm::ToolButton110Click},
      {"ToolButton111", "下载", &TMainForm::ToolButton111Click},
  };
  // Buttons of a tool bar in table order; the edit bar's captions are also their hints.
  auto addButtons = [this](TToolBar* bar, std::span<const TSystemButton> table, bool captionHints) {
    for (const TSystemButton& b : table) {
      auto* button = new TToolButton(bar, b.name);
      button->SetCaption(b.caption);
      if (captionHints) {
        button->SetHint(b.caption);
        button->SetShowHint(true);
      }
      // The handler is copied into the closure as h. Capturing b by reference would leave the
      // click with a reference into a table that no longer exists. A null handler must be skipped
      // here, since calling through a null member pointer is undefined.
      if (b.handler) button->OnClick = [this, h = b.handler](TObject* s) { (this->*h)(s); };
    }
  };
  addButtons(ToolBar5, system, false);
  // The edit tool bar: the Edit menu's commands; the format conversion button stays hidden.
  const TSystemButton edit[] = {
      {"ToolButton31", "复制", &TMainForm::ToolButton31Click},
      {"ToolButton32", "粘贴", &TMainForm::ToolButton32Click},
      {"ToolButton33", "剪切", &TMainForm::ToolButton33Click},
      {"ToolButton34", "上对齐", &TMainForm::ToolButton34Click},
      {"ToolButton35", "下对齐", &TMainForm::ToolButton35Click},
      {"ToolButton36", "左对齐", &TMainForm::ToolButton36Click},
      {"ToolButton37", "右对齐", &TMainForm::ToolButton37Click},
      {"ToolButton38", "水平分布", &TMainForm::ToolButton38Click},
      {"ToolButton39", "垂直分布", &TMainForm::ToolButton39Click},
      {"ToolButton52", "移到最后", &TMainForm::ToolButton52Click},
      {"ToolButton53", "移动最前", &TMainForm::ToolButton53Click},
      {"ToolButton40", "转换格式", &TMainForm::ToolButton40Click},
  };
  addButtons(ToolBar4, edit, true);
  // Find works only after addButtons has created the button, and its result is used without a null
  // check, so this name must match a row of the edit table.
  ToolBar4->Find<TToolButton>("ToolButton40")->SetVisible(false);
  // These two members are set here, after the system bar is filled, and stay unusable until then.
  ToolButton86 = ToolBar5->Find<TToolButton>("ToolButton86");
  ToolButton87 = ToolBar5->Find<TToolButton>("ToolButton87");
  ToolButton86->SetHint("新建工程");
  ToolButton87->SetHint("打开工程");

  // One pass fills both palettes; rows of the two bars could be mixed without harm, as only the
  // order within a bar shows. Any toolBar value other than 1 lands on ToolBar3.
  for (const TPaletteEntry& e : kPalette) {
    auto* button = new TToolButton(e.toolBar == 1 ? ToolBar1 : ToolBar3, e.button);
    button->SetHint(e.hint);
    // The first character decides, so a hint must be "" and not null when there is none.
    button->SetShowHint(*e.hint != 0);
    // The caption falls back from caption to hint to button name. ToolButton13 has no caption and
    // shows its hint; ToolButton80 has no hint and shows its caption; a row with neither would
    // show its button name.
    button->SetCaption(*e.caption ? e.caption : (*e.hint ? e.hint : e.button));
    // Only the type code is copied, so the closure does not depend on the table row.
    button->OnClick = [this, code = e.typeCode](TObject*) { PaletteClick(code); };
    // Tied to the type code of the last touch row, not to the end of the table: a touch row added
    // after 0xFE20 would appear behind the separator and ToolButton85.
    if (e.toolBar == 1 && e.typeCode == 0xFE20) {
      // A separator and a button without action close the touch palette.
      (new TToolButton(ToolBar1, "ToolButton84"))->SetStyle(tbsSeparator);
      new TToolButton(ToolBar1, "ToolButton85");
    }
  }
}

// Adds the palette's menu items in table order, touch types before display types, so ControlMenu
// must already exist.
void TMainForm::BuildControlMenu() {
  for (const TPaletteEntry& e : kPalette) {
    // Rows without a menu item have a null caption too, so they must be left out before
    // SetCaption. ToolButton61 is such a row: its type can be armed from the tool bar but not from
    // this menu.
    if (!e.menuItem) continue;
    auto* m = new TMenuItem(this, e.menuItem);
    m->SetCaption(e.menuCaption);
    // Same call as the tool button of the row, so N41 and ToolButton13 both arm 0xFE0F.
    m->OnClick = [this, code = e.typeCode](TObject*) { PaletteClick(code); };
    ControlMenu->Add(m);
  }
  // Not a palette row: it arms no type and shares its handler with ToolButton93 of the system bar.
  // Being added after the loop, it comes last.
  auto* look = new TMenuItem(this, "N39");
  look->SetCaption("查看控件");
  look->OnClick = [this](TObject* s) { ToolButton93Click(s); };
  ControlMenu->Add(look);
}

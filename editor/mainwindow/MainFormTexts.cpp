#include "editor/mainwindow/MainFormTexts.h"

#include "editor/lang/LangFiles.h"
#include "editor/lang/LangTable.h"
#include "editor/mainwindow/MainForm.h"
#include "platform/text/Text.h"

namespace {

enum class Kind { Caption, Hint, Menu };

// A target whose component carries another name in this window than in its key.
struct TAlias {
  const char* key;
  const char* name;
};
constexpr TAlias kAliases[] = {
    {"TabSheet46", "SystemToolTab"}, {"TabSheet47", "TouchToolTab"},
    {"TabSheet48", "DisplayToolTab"}, {"TabSheet49", "EditToolTab"},
    {"N9", "EditMenu"},              {"N21", "ControlMenu"},
    {"N22", "ToolsMenu"},            {"N38", "HelpItem"},
};

TComponent* Target(TMainForm* f, const std::string& key, Kind kind) {
  for (const TAlias& a : kAliases)
    if (key == a.key) return f->FindComponent(a.name);
  TComponent* c = f->FindComponent(key);
  // A menu key only names a menu item; the window's own N9 is another item.
  if (kind == Kind::Menu && !dynamic_cast<TMenuItem*>(c)) return nullptr;
  return c;
}

void SetOne(TMainForm* f, const std::string& name, Kind kind) {
  TComponent* c = Target(f, name, kind);
  if (!c) return;
  const std::string& text = LangText("MainForm-" + name);
  if (auto* m = dynamic_cast<TMenuItem*>(c)) {
    if (kind == Kind::Menu && m->Caption() != "-") m->SetCaption(text);
  } else if (auto* ctl = dynamic_cast<TControl*>(c)) {
    if (kind == Kind::Hint)
      ctl->SetHint(text);
    else if (kind == Kind::Caption && !HoldsUserText(ctl))
      ctl->SetCaption(text);
  }
}

void Steps(TMainForm* f, Kind kind, const char* names) {
  for (const std::string& name : ExpandLangNames(names)) SetOne(f, name, kind);
}

// Property sheets of the controls, each under its own key.
constexpr const char* kPropertySheets =
    "TabSheet1-15,TabSheet17,TabSheet19-44,CountTab,calculat";

// Widgets of the property sheets, each found inside its own sheet: the sheets repeat names.
struct TSheetWidgets {
  const char* sheet;
  const char* names;
};
constexpr TSheetWidgets kSheetWidgets[] = {
    {"TabSheet19",
     "Edit157Label,CheckBox13,GroupBox19,Button31,CheckBox14,CheckBox63,Edit159Label,RadioButton1,RadioButton2,RadioButton3,RadioButton4,Label219,Edit161Label,Edit162Label,Button32,Edit166Label,Button33,CheckBox234,GroupBox85,ComboBox85Label,CheckBox129,GroupBox48,CheckBox97,Edit278Label,Edit266Label,ComboBox67Label,Label781,GroupBox74,CheckBox146,CheckBox145,Edit285Label,ComboBox116Label,Edit458Label,Edit459Label,Edit460Label,ComboBox97Label,Edit360Label,Edit359Label"},
    {"TabSheet21",
     "Edit175Label,CheckBox17,Edit176Label,ComboBox33Label,ComboBox34Label,Edit177Label,CheckBox177,Edit178Label,CheckBox178,CheckBox236,GroupBox87,ComboBox87Label,CheckBox131,GroupBox50,CheckBox96,Edit282Label,Edit276Label,ComboBox69Label,Label783,GroupBox75,CheckBox148,CheckBox147,Edit283Label,ComboBox118Label,Edit464Label,Edit465Label,Edit466Label,ComboBox98Label,Edit363Label,Edit364Label"},
    {"TabSheet22",
     "Edit179Label,CheckBox18,GroupBox21,Button35,CheckBox19,CheckBox65,Edit181Label,Button36,Edit183Label,Edit184Label,Edit184Note,Edit185Label,Edit185Note,ComboBox35Label,Button37,Edit186Label,Edit187Label,Edit191Label,Button38,GroupBox69,ComboBox92Label,CheckBox133"},
    {"TabSheet26",
     "CheckBox31,GroupBox66,Button53,CheckBox32,CheckBox71,GroupBox67,Button54,CheckBox33,Edit247Label,Edit248Label,GroupBox68,ComboBox91Label,CheckBox138,Edit244Label,ComboBox142Label"},
    {"TabSheet29",
     "Edit305Label,GroupBox22,Button55,CheckBox62,CheckBox67,GroupBox23,Button56,CheckBox69,Edit308Label,ComboBox77Label,Edit310Label,Button57,Edit309Label,Edit311Label,Edit312Label,Edit313Label,Edit314Label,Edit315Label,GroupBox70,ComboBox93Label,CheckBox136"},
    {"CountTab",
     "GroupBox116,Button107,CheckBox248,CheckBox249,GroupBox117,Button109,CheckBox250,Edit268Label,Edit269Label,Edit612Label,RadioButton13,RadioButton14,ComboBox114Label,Edit113Label,GroupBox118,RadioButton49,RadioButton48,RadioButton51"},
};

void ApplySheetWidgets(TMainForm* f) {
  for (const TSheetWidgets& s : kSheetWidgets) {
    auto* sheet = f->pageControl ? f->pageControl->Find<TTabSheet>(s.sheet) : nullptr;
    if (!sheet) continue;
    for (const std::string& name : ExpandLangNames(s.names)) {
      auto* c = sheet->Find<TControl>(name);
      const std::string& text = LangText("MainForm-" + name);
      if (c && !HoldsUserText(c) && !text.empty()) c->SetCaption(text);
    }
  }
}

void ApplyTitleAndSystemBar(TMainForm* f) {
  f->TitleText = plat::Utf8ToUtf16(LangText("MainForm-tarnCaption"));
  Steps(f, Kind::Hint, "ToolButton86-91,ToolButton93-111");
  Steps(f, Kind::Caption,
        "TabSheet46-49,GroupBox1,Label1-4,Label453,Label464,CheckBox139,CheckBox140");
}

void ApplyToolBar1(TMainForm* f) {
  Steps(f, Kind::Hint,
        "ToolButton10-17,ToolButton41,ToolButton45,ToolButton46,ToolButton58,ToolButton61,"
        "ToolButton63,ToolButton64,ToolButton68,ToolButton70,ToolButton71,ToolButton73,"
        "ToolButton74");
}

void ApplyToolBar3(TMainForm* f) {
  Steps(f, Kind::Hint,
        "ToolButton6,ToolButton7,ToolButton20-26,ToolButton42,ToolButton43,ToolButton47-50,"
        "ToolButton56,ToolButton62,ToolButton65,ToolButton72,ToolButton76");
}

void ApplyToolBar4AndPageList(TMainForm* f) {
  Steps(f, Kind::Hint, "ToolButton31-40,ToolButton52,ToolButton53");
  Steps(f, Kind::Caption, "Button5-8,pagelist,controllist");
}

void ApplySheetCaptions(TMainForm* f) {
  Steps(f, Kind::Caption, kPropertySheets);
  ApplySheetWidgets(f);
  // The indicator switch's palette button shows its text beside the image.
  Steps(f, Kind::Caption, "ToolButton76");
}

void ApplyPageProp(TMainForm* f) {
  Steps(f, Kind::Caption, "PageProp,GroupBox124,Label817,Label818,CheckBox259,Button161,Button162");
}

void ApplyMenus(TMainForm* f) {
  Steps(f, Kind::Menu, "N1-8");
  Steps(f, Kind::Menu, "N9-20,N69");
  Steps(f, Kind::Menu, "N21,N39,N41-51,N53-67,RTC1,RTC2");
  Steps(f, Kind::Menu, "N22,N24-27,N29-37,N70,N71,Modbus1,TarnOS1");
  Steps(f, Kind::Menu, "N23,A1,N38,UserLang");
}

}  // namespace

void ApplyLanguageTexts(TMainForm* form) {
  ApplyTitleAndSystemBar(form);
  ApplyToolBar1(form);
  ApplyToolBar3(form);
  ApplyToolBar4AndPageList(form);
  ApplySheetCaptions(form);
  ApplyPageProp(form);
  ApplyMenus(form);
}

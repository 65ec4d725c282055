/*
 * Sets the editor's language at start-up and on a click in the language menu. Both paths set the
 * language flag, load the texts of the picked tag and then apply them. The list from
 * LanguageList() is shared: start-up fills it, the menu is built from its names, and a click
 * records its choice in it.
 */
#include "editor/mainwindow/LanguageMenu.h"

#include <cctype>

#include "editor/lang/LangFiles.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/MainFormTexts.h"
#include "editor/rules/ProtocolCon.h"
#include "editor/rules/ProtocolConTexts.h"

void LoadLanguageIni(TMainForm* form) {
  TLanguageList& list = LanguageList();
  int startup = 0;
  if (!ReadLanguageIni(LanguageIniPath(), list, startup)) return;
  form->SetLanguageFlag(startup);
  // A number past the last tag loads no language, though the flag stays set and the texts are
  // still applied.
  if (startup < static_cast<int>(list.tags.size())) LoadLangXml(list.tags[startup]);
  ApplyLanguageTexts(form);
}

void BuildLanguageMenu(TMainForm* form) {
  TMenuItem* menu = form->Find<TMenuItem>("UserLang");
  if (!menu) return;
  menu->Clear();
  const TLanguageList& list = LanguageList();
  for (size_t i = 0; i < list.names.size(); ++i) {
    auto* entry = new TMenuItem(form, "Menu" + std::to_string(i));
    entry->SetCaption(list.names[i]);
    entry->OnClick = [form, entry](TObject*) { LanguageMenuClick(form, entry); };
    menu->Add(entry);
  }
}

void LanguageMenuClick(TMainForm* form, TMenuItem* entry) {
  // The entry's number follows "Menu".
  const std::string& name = entry->Name();
  if (name.size() <= 4 || name.compare(0, 4, "Menu") != 0) return;
  int i = 0;
  for (size_t k = 4; k < name.size(); ++k) {
    // "Menu12" gives 1, then 12. Testing i before it grows keeps it at 10009 or less, so a long
    // digit string cannot overflow.
    if (!std::isdigit(static_cast<unsigned char>(name[k])) || i > 1000) return;
    i = i * 10 + (name[k] - '0');
  }
  TLanguageList& list = LanguageList();
  if (i >= static_cast<int>(list.tags.size())) return;
  list.chosen = i;
  form->SetLanguageFlag(i);
  SaveLanguageIni(LanguageIniSavePath(), list);
  LoadLangXml(list.tags[i]);
  ApplyLanguageTexts(form);
  ApplyProtocolConTexts(ProtocolCon);
}

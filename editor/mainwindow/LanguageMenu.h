// The main window's language menu: the start-up language and the switch to another one.
#pragma once

class TMainForm;
class TMenuItem;

// Start-up: reads Language.ini from LanguageFolder(), sets the language flag, loads the start-up
// language from Lang.xml and applies the main window's texts. Nothing when the file is missing.
void LoadLanguageIni(TMainForm* form);
// Rebuilds the entries "Menu<i>" under the main window's language menu.
void BuildLanguageMenu(TMainForm* form);
// The click on a language entry: flag, Language.ini, texts of the language, main-window and rule
// dialog texts.
void LanguageMenuClick(TMainForm* form, TMenuItem* entry);

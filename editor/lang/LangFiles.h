// The language list (Language.ini beside the program) and the text file Lang.xml.
#pragma once
#include <string>
#include <vector>

class TStrings;
class TComponent;
class TControl;

// The languages listed in Language.ini, in file order.
struct TLanguageList {
  std::vector<std::string> names;  // display names
  std::vector<std::string> tags;   // element names of the texts in Lang.xml
  int chosen = -1;                 // index chosen from the menu; -1 before any choice
};

// The editor's list, read once at start-up.
TLanguageList& LanguageList();

// Folder of Language.ini, ending in '/'; empty (the default): the program's folder.
std::string& LanguageFolder();

// Adds the texts of the language `tag` from the XML file at `path` (empty: Lang.xml in the
// current directory) to the language text table;
// a missing or malformed file, or one without the network/nodes/node path, adds nothing. A node
// without a name attribute, a text for `tag` or a form name is skipped.
void LoadLangXml(const std::string& tag, const std::string& path = {});

// Reads a language list file into `list`; `startup` gets the 0-based start-up language. False
// (list and startup untouched) when the file cannot be opened.
bool ReadLanguageIni(const std::string& path, TLanguageList& list, int& startup);
// Writes the list naming `list.chosen` as the start-up language; false when nothing was written.
bool SaveLanguageIni(const std::string& path, const TLanguageList& list);

// Language.ini in LanguageFolder() (empty: the program's folder).
std::string LanguageIniPath();

// The pieces of a list text cut at each ASCII comma; empty pieces are dropped.
std::vector<std::string> SplitLangItems(const std::string& text);
// Names from a comma-separated list in which "Label8-25" stands for Label8 to Label25.
std::vector<std::string> ExpandLangNames(const char* names);
// Edit fields, memos and lists: a caption step never sets them.
bool HoldsUserText(const TControl* c);
// Sets the caption of each named control of `form` found below it from the key
// "<formName>-<control>"; a control that the form lacks is passed over.
void SetLangCaptions(TComponent* form, const std::string& formName, const char* names);
// Empties every list of the group, then adds each piece of the key's text to all of them.
void FillLangItems(std::initializer_list<TStrings*> lists, const std::string& key);

// The language list (Language.ini beside the program) and the text file Lang.xml.
#pragma once
#include <functional>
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

// Reads the language file at `file` for the language `tag`: each node's key "<Belong>-<name>"
// and its text (UTF-8) go to `add` in file order. A node without a name attribute, a text for
// `tag` or a form name is skipped. False when the file is missing, malformed or lacks the
// network/nodes/node path.
bool ReadLangXml(const std::string& file, const std::string& tag,
                 const std::function<void(const std::string& key, const std::string& text)>& add);
// A text as it comes back from the local code page (GBK): what that page cannot hold is lost.
// The tools keep their UTF-16 tables in this form.
std::u16string ThroughLocalCodePage(const std::string& utf8);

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

// The Language.ini to read: in LanguageFolder() when one is set; else the user's own in the
// settings folder, or the shipped one beside the program while the user has none.
std::string LanguageIniPath();
// Where the choice is saved: the user's settings folder (the language folder when one is set).
std::string LanguageIniSavePath();

// The pieces of a list text cut at each ASCII comma; empty pieces are dropped.
std::vector<std::string> SplitLangItems(const std::string& text);
// Names from a comma-separated list in which "Label8-25" stands for Label8 to Label25.
std::vector<std::string> ExpandLangNames(const char* names);
// Edit fields, memos and lists: a caption step never sets them.
bool HoldsUserText(const TControl* c);
// Sets a caption (a form's title too) from the key's text; a key the table lacks, or holds with an
// empty text, leaves it.
void SetLangCaption(TControl* c, const std::string& key);
// Sets the caption of each named control of `form` found below it from the key
// "<formName>-<control>"; a control that the form lacks, or whose key the table lacks, is
// passed over.
void SetLangCaptions(TComponent* form, const std::string& formName, const char* names);
// Empties every list of the group, then adds each piece of the key's text to all of them. A key
// the table lacks, or whose text gives no piece, leaves the lists as they are: false then.
bool FillLangItems(std::initializer_list<TStrings*> lists, const std::string& key);

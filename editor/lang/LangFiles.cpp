/*
 * Reads and saves the list of languages, loads one language's texts from XML into the language
 * text table, and puts those texts on controls and lists. ReadLanguageIni gives the names, tags
 * and start-up index; a tag then picks the child element that LoadLangXml takes from each node;
 * the setters at the end find the stored texts by key. The folder and the language list are single
 * objects shared by all callers, so the folder has to be set before a path is asked for.
 */
#include "editor/lang/LangFiles.h"

#include <tinyxml2.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/lang/LangTable.h"
#include "editor/context/EditorPaths.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "platform/vcl/Vcl.h"

namespace {

constexpr int kMaxIniLines = 64;
// A longer line is returned by fgets in pieces, and each piece counts as a line of its own.
constexpr int kMaxIniLineBytes = 1023;
constexpr size_t kMaxLanguages = 32;

// Bytes are compared unsigned, so the bytes of non-ASCII characters, 0x80 and up, are not taken
// for blanks.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// `n="name" tag`: the name runs from the second character after the first '=' to the character
// before the first blank, the tag is what follows that blank.
void SplitLanguageLine(const std::string& line, std::string& name, std::string& tag) {
  name.clear();
  tag.clear();
  const size_t eq = line.find('=');
  const size_t blank = line.find(' ');
  if (blank != std::string::npos) tag = Trim(line.substr(blank + 1));
  if (eq == std::string::npos || blank == std::string::npos) return;
  // Skips the '=' and the opening quote. For `1="English" en` the '=' is at 1 and the blank at 11,
  // so the name is the 7 characters from 3 up to the closing quote at 10, and the tag is "en". The
  // name itself must hold no blank.
  const size_t from = eq + 2;
  if (blank >= 1 && blank - 1 > from) name = Trim(line.substr(from, blank - 1 - from));
}

// The language list and texts live beside the program, whatever folder it was started from.
std::string LanguageFilePath(const char* name) {
  const std::string& folder = LanguageFolder();
  // The name is appended without a separator, so either folder has to end in one.
  return (folder.empty() ? EditorPaths().programDirectory : folder) + name;
}

}  // namespace

// The list with the user's choice is the user's own file; the shipped one beside the program is its
// starting value. A language folder set for the process holds both.
std::string LanguageIniPath() {
  if (!LanguageFolder().empty()) return LanguageFilePath("Language.ini");
  return UserFileToRead("Language.ini", EditorPaths().programDirectory);
}

std::string LanguageIniSavePath() {
  if (!LanguageFolder().empty()) return LanguageFilePath("Language.ini");
  return UserFileToWrite("Language.ini");
}

std::string& LanguageFolder() {
  static std::string folder;
  return folder;
}

TLanguageList& LanguageList() {
  static TLanguageList list;
  return list;
}

bool ReadLangXml(const std::string& file, const std::string& tag,
                 const std::function<void(const std::string& key, const std::string& text)>& add) {
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS) return false;
  const tinyxml2::XMLElement* root = doc.FirstChildElement();
  const tinyxml2::XMLElement* network = root ? root->FirstChildElement("network") : nullptr;
  const tinyxml2::XMLElement* nodes = network ? network->FirstChildElement("nodes") : nullptr;
  const tinyxml2::XMLElement* node = nodes ? nodes->FirstChildElement("node") : nullptr;
  if (!node) return false;
  // An empty tag only tests that the file has the expected structure; nothing is added.
  if (tag.empty()) return true;
  for (; node; node = node->NextSiblingElement()) {
    // The first attribute counts, whatever it is called. A node whose first attribute is "Button1"
    // and whose Belong is "Main" gives the key "Main-Button1".
    const tinyxml2::XMLAttribute* name = node->FirstAttribute();
    const tinyxml2::XMLElement* text = node->FirstChildElement(tag.c_str());
    const tinyxml2::XMLElement* belong = node->FirstChildElement("Belong");
    if (!name || !text || !belong) continue;
    const char* t = text->GetText();
    const char* form = belong->GetText();
    // GetText gives null for an element without text; the key is still passed on, with an empty
    // text.
    add(std::string(form ? form : "") + "-" + name->Value(), t ? t : "");
  }
  return true;
}

std::u16string ThroughLocalCodePage(const std::string& utf8) {
  return plat::GbkToUtf16(plat::Utf8ToGbk(utf8));
}

void LoadLangXml(const std::string& tag, const std::string& path) {
  TLangTable& table = LanguageTable();
  // Inserting never replaces: the newest node of a key is found first, so a later duplicate wins.
  // Nothing is cleared before loading, so a key this language lacks keeps a text loaded earlier.
  auto add = [&table](const std::string& key, const std::string& text) { table.insert(key, text); };
  ReadLangXml(path.empty() ? LanguageFilePath("Lang.xml") : path, tag, add);
}

bool ReadLanguageIni(const std::string& path, TLanguageList& list, int& startup) {
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) return false;
  std::vector<std::string> lines;
  char buf[kMaxIniLineBytes + 1];
  while (static_cast<int>(lines.size()) < kMaxIniLines && std::fgets(buf, sizeof buf, f))
    lines.emplace_back(buf);
  std::fclose(f);

  TLanguageList read;
  for (size_t i = 1; i < lines.size() && read.names.size() < kMaxLanguages; ++i) {
    std::string name, tag;
    SplitLanguageLine(lines[i], name, tag);
    read.names.push_back(name);
    read.tags.push_back(tag);
  }
  // One digit after the first '='; anything that names no listed language starts the first.
  int n = 0;
  if (!lines.empty()) {
    const size_t eq = lines[0].find('=');
    if (eq != std::string::npos && eq + 1 < lines[0].size() &&
        std::isdigit(static_cast<unsigned char>(lines[0][eq + 1])))
      n = lines[0][eq + 1] - '0';
  }
  // The file counts from 1, the result from 0: "default=2" with three languages gives 1, while
  // "default=7" gives 0.
  startup = (n >= 1 && n <= static_cast<int>(read.names.size())) ? n - 1 : 0;
  // The file knows nothing of the menu choice, so it is carried over before the list is replaced.
  read.chosen = list.chosen;
  list = std::move(read);
  return true;
}

bool SaveLanguageIni(const std::string& path, const TLanguageList& list) {
  // Before any choice there is nothing to record, and the file stays as it is.
  if (list.chosen < 0) return false;
  std::string out = "default=" + std::to_string(list.chosen + 1);
  for (size_t i = 0; i < list.names.size(); ++i)
    out += "\n" + std::to_string(i + 1) + "=\"" + list.names[i] + "\" " + list.tags[i];
  return plat::WriteFile(path, out.data(), out.size());
}

std::vector<std::string> SplitLangItems(const std::string& text) {
  std::vector<std::string> pieces;
  size_t from = 0;
  // At the last piece the comma is placed at the end of the text, so `from` passes the size and
  // the loop ends. "a,,b" gives "a" and "b".
  while (from <= text.size()) {
    size_t comma = text.find(',', from);
    if (comma == std::string::npos) comma = text.size();
    if (comma > from) pieces.push_back(text.substr(from, comma - from));
    from = comma + 1;
  }
  return pieces;
}

bool FillLangItems(std::initializer_list<TStrings*> lists, const std::string& key) {
  const std::string* text = FindLangText(key);
  if (!text) return false;
  const std::vector<std::string> pieces = SplitLangItems(*text);
  // Tested before any list is cleared, so a useless text cannot empty them.
  if (pieces.empty()) return false;  // a text of commas alone names no item either
  for (TStrings* l : lists)
    if (l) l->Clear();
  for (const std::string& piece : pieces)
    for (TStrings* l : lists)
      if (l) l->Add(piece);
  return true;
}

std::vector<std::string> ExpandLangNames(const char* names) {
  std::vector<std::string> out;
  for (const std::string& item : SplitLangItems(names)) {
    const size_t dash = item.find('-');
    // Walks back from the dash over the digits of the first number. In "Label8-10" the dash is at
    // 6 and the digits start at 5, which leaves the prefix "Label" and the range 8 to 10.
    size_t digits = dash == std::string::npos ? 0 : dash;
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(item[digits - 1]))) --digits;
    // Without a number before the dash or anything after it, the item is a plain name and is kept
    // whole.
    if (dash == std::string::npos || digits == dash || dash + 1 >= item.size()) {
      out.push_back(item);
      continue;
    }
    const std::string prefix = item.substr(0, digits);
    const int first = std::atoi(item.c_str() + digits);
    const int last = std::atoi(item.c_str() + dash + 1);
    // Both ends are included; a range whose end is below its start gives no names.
    for (int n = first; n <= last; ++n) out.push_back(prefix + std::to_string(n));
  }
  return out;
}

bool HoldsUserText(const TControl* c) {
  return dynamic_cast<const TEdit*>(c) || dynamic_cast<const TMemo*>(c) ||
         dynamic_cast<const TSpinEdit*>(c) || dynamic_cast<const TComboBox*>(c);
}

void SetLangCaption(TControl* c, const std::string& key) {
  if (!c) return;
  if (const std::string* text = FindLangText(key)) c->SetCaption(*text);
}

void SetLangCaptions(TComponent* form, const std::string& formName, const char* names) {
  if (!form) return;
  for (const std::string& name : ExpandLangNames(names)) {
    auto* c = form->Find<TControl>(name);
    // Skipping these controls keeps a change of language from overwriting what the user typed or
    // picked.
    if (c && !HoldsUserText(c)) SetLangCaption(c, formName + "-" + name);
  }
}

// The editor's language text table: one map of the chosen language's texts by text key
// ("Form-Control"); a key that is not present yields an empty text.
#pragma once
#include <string>

#include "editor/lang/HashMap.h"

using TLangTable = HashMap<std::string, std::string, StringHash>;

constexpr uint32_t kLangTableBuckets = 100;

// The table in use; built empty on first use, lives for the program.
TLangTable& LanguageTable();
// Puts another table in use (tests); null restores the program's own. Returns the previous one.
TLangTable* UseLanguageTable(TLangTable* table);
// The text of a key in the table in use.
const std::string& LangText(const std::string& key);
// The text of a key, or null when the table lacks the key or holds it with an empty text. Every
// text setter, of the main window and of every dialog alike, leaves its target as designed then
// (a half-translated file keeps the Chinese texts, never blanks).
const std::string* FindLangText(const std::string& key);

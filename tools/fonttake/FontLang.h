// The font tool's language text table (UTF-16 keys and texts) and its loader.
#pragma once
#include <string>

#include "editor/lang/HashMap.h"

namespace fonttake {

using FontTextTable = HashMap<std::u16string, std::u16string, U16StringHash>;

constexpr int kFontTextBuckets = 100;

// The program's one table; created on first use, never cleared.
FontTextTable& FontTexts();

// Adds the texts of the language `tag` from the language file (node key "Belong-name") to the
// table. A missing or malformed file adds nothing.
// An empty path reads the Lang.xml beside the program, whatever folder it was started from.
void LoadLanguageFile(const std::string& tag, const std::string& path = "");

// The controls whose texts the language switch sets, in the order it sets them; the key of
// entry i is "FontTake-" + kFontKeyNames[i].
constexpr int kFontKeyCount = 35;
extern const char* const kFontKeyNames[kFontKeyCount];
extern const char* const kFontKeyControls[kFontKeyCount];

}  // namespace fonttake

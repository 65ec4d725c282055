// The communication tool's own language texts: a table of UTF-16 keys and texts, filled from
// Lang.xml by language tag ("Lang_cn", "Lang_English").
#pragma once
#include <string>

#include "editor/lang/HashMap.h"

using TCommLangTable = HashMap<std::u16string, std::u16string, U16StringHash>;

constexpr uint32_t kCommLangBuckets = 100;

// The tool's table; built empty on first use, lives for the program.
TCommLangTable& CommLangTable();

// Adds the texts of `tag` from the language file at `path` to `table`, in front of earlier
// ones of the same keys. Texts pass through the local code page. A file that cannot be read or
// lacks the network/nodes/node elements adds nothing; false then.
bool LoadCommLangXml(TCommLangTable& table, const std::string& tag,
                     const std::string& path = "Lang.xml");

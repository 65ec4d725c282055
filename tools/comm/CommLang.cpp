/*
 * Keeps a single table for the whole tool and fills it from an XML file, with keys and texts both
 * converted on the way.
 */
#include "tools/comm/CommLang.h"

#include "editor/lang/LangFiles.h"

TCommLangTable& CommLangTable() {
  static TCommLangTable table(kCommLangBuckets);
  return table;
}

bool LoadCommLangXml(TCommLangTable& table, const std::string& tag, const std::string& path) {
  return ReadLangXml(path, tag, [&table](const std::string& key, const std::string& text) {
    table.insert(ThroughLocalCodePage(key), ThroughLocalCodePage(text));
  });
}

/*
 * Holds the language text table and lets another be put in its place; the lookups ask
 * LanguageTable each time, so a swap takes effect with the next lookup.
 */
#include "editor/lang/LangTable.h"

namespace {
TLangTable* g_inUse = nullptr;
}

static TLangTable& OwnTable() {
  static TLangTable table(kLangTableBuckets);
  return table;
}

TLangTable& LanguageTable() { return g_inUse ? *g_inUse : OwnTable(); }

TLangTable* UseLanguageTable(TLangTable* table) {
  TLangTable* prev = g_inUse;
  g_inUse = table;
  return prev;
}

const std::string& LangText(const std::string& key) { return LanguageTable().find(key); }

const std::string* FindLangText(const std::string& key) {
  const std::string* text = LanguageTable().lookup(key);
  return text && !text->empty() ? text : nullptr;
}

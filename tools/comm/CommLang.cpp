#include "tools/comm/CommLang.h"

#include <tinyxml2.h>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

TCommLangTable& CommLangTable() {
  static TCommLangTable table(kCommLangBuckets);
  return table;
}

namespace {

const char* TextOf(const tinyxml2::XMLElement* e) {
  const char* t = e ? e->GetText() : nullptr;
  return t ? t : "";
}

// UTF-8 as the local code page would keep it.
std::u16string ThroughCodePage(const char* utf8) { return plat::GbkToUtf16(plat::Utf8ToGbk(utf8)); }

}  // namespace

bool LoadCommLangXml(TCommLangTable& table, const std::string& tag, const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(path, bytes)) return false;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != tinyxml2::XML_SUCCESS)
    return false;
  const tinyxml2::XMLElement* root = doc.FirstChildElement();
  const tinyxml2::XMLElement* network = root ? root->FirstChildElement("network") : nullptr;
  const tinyxml2::XMLElement* nodes = network ? network->FirstChildElement("nodes") : nullptr;
  const tinyxml2::XMLElement* node = nodes ? nodes->FirstChildElement("node") : nullptr;
  if (!node) return false;
  for (; node; node = node->NextSiblingElement()) {
    const tinyxml2::XMLAttribute* name = node->FirstAttribute();
    if (!name) continue;  // a node without a control name names nothing
    const std::string key = std::string(TextOf(node->FirstChildElement("Belong"))) + "-" + name->Value();
    table.insert(ThroughCodePage(key.c_str()), ThroughCodePage(TextOf(node->FirstChildElement(tag.c_str()))));
  }
  return true;
}

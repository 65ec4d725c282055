#include "tools/fonttake/FontLang.h"

#include <tinyxml2.h>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

namespace fonttake {

FontTextTable& FontTexts() {
  static FontTextTable table(kFontTextBuckets);
  return table;
}

void LoadLanguageFile(const std::string& tag, const std::string& path) {
  if (tag.empty()) return;
  const std::string file =
      path.empty() ? plat::FindDataFile({plat::ProgramDir(), plat::CurrentDir()}, "Lang.xml") : path;
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS) return;
  const tinyxml2::XMLElement* root = doc.FirstChildElement();
  const tinyxml2::XMLElement* network = root ? root->FirstChildElement("network") : nullptr;
  const tinyxml2::XMLElement* nodes = network ? network->FirstChildElement("nodes") : nullptr;
  const tinyxml2::XMLElement* node = nodes ? nodes->FirstChildElement("node") : nullptr;
  FontTextTable& table = FontTexts();
  for (; node; node = node->NextSiblingElement()) {
    const tinyxml2::XMLAttribute* name = node->FirstAttribute();
    const tinyxml2::XMLElement* text = node->FirstChildElement(tag.c_str());
    const tinyxml2::XMLElement* belong = node->FirstChildElement("Belong");
    if (!name || !text || !belong) continue;
    const char* t = text->GetText();
    const char* form = belong->GetText();
    table.insert(plat::Utf8ToUtf16(std::string(form ? form : "") + "-" + name->Value()),
                 plat::Utf8ToUtf16(t ? t : ""));
  }
}

const char* const kFontKeyNames[kFontKeyCount] = {
    "Button1",     "Label3",      "Button3",     "GroupBox3",   "RadioButton1", "RadioButton3",
    "GroupBox5",   "GroupBox4",   "RadioButton7", "RadioButton8", "Label8",      "Button2",
    "Tabsheet",    "GroupBox1",   "Label7",      "Label10",     "BtWrPoint",    "BtErPoint",
    "BtMovUp",     "BtMovDown",   "BtMovLeft",   "BtMovRight",  "BtMovHor",     "BtInsertHor",
    "RadMovUp",    "RadMovDown",  "BtMovVer",    "BtInsertVer", "RadMovLeft",   "RadMovRight",
    "BtClearPt",   "BtCopyTo",    "BtSaveChar",  "BtCancel",    "TabSheet3",
};

const char* const kFontKeyControls[kFontKeyCount] = {
    "Button1",     "Label3",      "Button3",     "GroupBox3",   "RadioButton1", "RadioButton3",
    "GroupBox5",   "GroupBox4",   "RadioButton7", "RadioButton8", "Label8",      "Button2",
    "Tabsheet1",   "GroupBox1",   "Label7",      "Label10",     "BtWrPoint",    "BtErPoint",
    "BtMovUp",     "BtMovDown",   "BtMovLeft",   "BtMovRight",  "BtMovHor",     "BtInsertHor",
    "RadMovUp",    "RadMovDown",  "BtMovVer",    "BtInsertVer", "RadMovLeft",   "RadMovRight",
    "BtClearPt",   "BtCopyTo",    "BtSaveChar",  "BtCancel",    "TabSheet3",
};

}  // namespace fonttake

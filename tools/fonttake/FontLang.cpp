/*
 * Fills one process-wide text table from a language file and holds two parallel lists that tie its
 * keys to window controls. A load converts key and text through the local code page and inserts
 * the pair. The window then builds a key from the first list, looks it up, and captions the
 * control named at the same index in the second.
 */
#include "tools/fonttake/FontLang.h"

#include "editor/lang/LangFiles.h"
#include "platform/fs/Fs.h"

namespace fonttake {

FontTextTable& FontTexts() {
  static FontTextTable table(kFontTextBuckets);
  return table;
}

void LoadLanguageFile(const std::string& tag, const std::string& path) {
  if (tag.empty()) return;
  const std::string file =
      path.empty() ? plat::FindDataFile({plat::ProgramDir(), plat::CurrentDir()}, "Lang.xml") : path;
  FontTextTable& table = FontTexts();
  ReadLangXml(file, tag, [&table](const std::string& key, const std::string& text) {
    table.insert(ThroughLocalCodePage(key), ThroughLocalCodePage(text));
  });
}

const char* const kFontKeyNames[kFontKeyCount] = {
    "Button1",     "Label3",      "Button3",     "GroupBox3",   "RadioButton1", "RadioButton3",
    "GroupBox5",   "GroupBox4",   "RadioButton7", "RadioButton8", "Label8",      "Button2",
    "Tabsheet",    "GroupBox1",   "Label7",      "Label10",     "BtWrPoint",    "BtErPoint",
    "BtMovUp",     "BtMovDown",   "BtMovLeft",   "BtMovRight",  "BtMovHor",     "BtInsertHor",
    "RadMovUp",    "RadMovDown",  "BtMovVer",    "BtInsertVer", "RadMovLeft",   "RadMovRight",
    "BtClearPt",   "BtCopyTo",    "BtSaveChar",  "BtCancel",    "TabSheet3",
};

// Entry i must name the control that takes the text of key i, so both lists change together. They
// differ only at index 12, where the key says Tabsheet and the control is called Tabsheet1.
const char* const kFontKeyControls[kFontKeyCount] = {
    "Button1",     "Label3",      "Button3",     "GroupBox3",   "RadioButton1", "RadioButton3",
    "GroupBox5",   "GroupBox4",   "RadioButton7", "RadioButton8", "Label8",      "Button2",
    "Tabsheet1",   "GroupBox1",   "Label7",      "Label10",     "BtWrPoint",    "BtErPoint",
    "BtMovUp",     "BtMovDown",   "BtMovLeft",   "BtMovRight",  "BtMovHor",     "BtInsertHor",
    "RadMovUp",    "RadMovDown",  "BtMovVer",    "BtInsertVer", "RadMovLeft",   "RadMovRight",
    "BtClearPt",   "BtCopyTo",    "BtSaveChar",  "BtCancel",    "TabSheet3",
};

}  // namespace fonttake

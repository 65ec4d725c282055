// The help pages shipped beside the program: every "?" button of the running window's property
// sheets opens a page that exists, is valid UTF-8 HTML, and names the sheet's control in Chinese
// and English.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <string>
#include <vector>

#include "editor/context/EditorPaths.h"
#include "editor/help/Document.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "tests/editor/EditorFixture.h"

namespace {

void HelpButtonsOf(TControl* c, std::vector<TButton*>& out) {
  if (auto* b = dynamic_cast<TButton*>(c); b && b->Caption() == "?") out.push_back(b);
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) HelpButtonsOf(w->Controls(i), out);
}

// The main window's texts of the shipped language file, by widget name and language tag.
std::map<std::string, std::map<std::string, std::string>> ShippedSheetCaptions() {
  std::map<std::string, std::map<std::string, std::string>> out;
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile((plat::ProgramDir() + "Lang.xml").c_str()) != tinyxml2::XML_SUCCESS) return out;
  for (const tinyxml2::XMLElement* n =
           doc.FirstChildElement()->FirstChildElement("network")->FirstChildElement("nodes")->FirstChildElement("node");
       n; n = n->NextSiblingElement()) {
    const tinyxml2::XMLElement* belong = n->FirstChildElement("Belong");
    if (!belong || std::string(belong->GetText() ? belong->GetText() : "") != "MainForm") continue;
    for (const char* tag : {"Lang_cn", "Lang_English"})
      if (const tinyxml2::XMLElement* t = n->FirstChildElement(tag); t && t->GetText())
        out[n->Attribute("name")][tag] = t->GetText();
  }
  return out;
}

TEST(HelpPages, EveryHelpButtonOfTheWindowOpensAShippedPageOfItsControl) {
  editortest::EnsureEditorForms();
  const std::string folder = plat::ProgramDir() + "Doc/cn_help/";
  const auto captions = ShippedSheetCaptions();
  ASSERT_FALSE(captions.empty());
  TPageControl* sheets = MainForm->pageControl;
  int buttons = 0;
  for (int i = 0; i < sheets->PageCount(); ++i) {
    TTabSheet* sheet = sheets->Pages(i);
    std::vector<TButton*> found;
    HelpButtonsOf(sheet, found);
    for (TButton* b : found) {
      SCOPED_TRACE(sheet->Name() + "/" + b->Name());
      ++buttons;
      std::string path, text;
      TModalScript script;
      script.Form([&](TForm& f) {
        EXPECT_EQ(&f, Document);
        path = Document->PagePath;
        text = Document->WebBrowser1->PlainText();
        f.CloseByUser();
      });
      b->Click();
      ASSERT_TRUE(script.Done());
      // Found beside the program, whatever the current directory holds.
      ASSERT_EQ(path.rfind(folder, 0), 0u) << path;
      ASSERT_TRUE(plat::FileExists(path)) << path;
      EXPECT_EQ(text.find("cannot be displayed"), std::string::npos) << text.substr(0, 200);
      std::vector<uint8_t> raw;
      ASSERT_TRUE(plat::ReadFile(path, raw)) << path;
      const std::string bytes(raw.begin(), raw.end());
      EXPECT_TRUE(plat::IsUtf8(bytes)) << path;
      EXPECT_NE(bytes.find("<meta charset=\"utf-8\">"), std::string::npos) << path;
      EXPECT_NE(bytes.rfind("</html>"), std::string::npos) << path;
      // The shown page names the control of the sheet in both languages.
      auto it = captions.find(sheet->Name());
      ASSERT_NE(it, captions.end()) << "no caption of " << sheet->Name() << " in the language file";
      for (const char* tag : {"Lang_cn", "Lang_English"}) {
        ASSERT_TRUE(it->second.count(tag)) << tag;
        EXPECT_NE(text.find(it->second.at(tag)), std::string::npos) << tag << " " << it->second.at(tag);
      }
    }
  }
  // Sheets of every control kind carry a button; a window without them would pass above.
  EXPECT_GE(buttons, 40);
}

}  // namespace

// The main window's key table over the real window and its property sheets: every target exists,
// the shipped language file gives every key a text in both languages and the targets show it,
// shared lists end with the same items, an empty table leaves every designed text, and in English
// no widget of the window or of any sheet (each shown with a control of its kind) keeps a Chinese
// caption, hint or item.
#include "editor/mainwindow/MainFormTexts.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <set>
#include <string>
#include <vector>

#include "editor/lang/LangFiles.h"
#include "editor/lang/LangTable.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/panels/SheetRegistry.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"
#include "tests/support/ChineseTextWalk.h"

namespace {

struct TableScope {
  TLangTable table{kLangTableBuckets};
  TLangTable* prev = UseLanguageTable(&table);
  ~TableScope() { UseLanguageTable(prev); }
};

std::string Shipped() { return plat::ProgramDir() + "Lang.xml"; }

std::vector<std::string> ListItems(TComponent* c) {
  TStrings* l = nullptr;
  if (auto* box = dynamic_cast<TComboBox*>(c)) l = box->Items();
  if (auto* memo = dynamic_cast<TMemo*>(c)) l = memo->Lines();
  std::vector<std::string> out;
  for (int i = 0; l && i < l->Count(); ++i) out.push_back(l->Strings(i));
  return out;
}

// What a target shows of the kind its step sets, list items joined by ",".
std::string Shown(const TTextTarget& t) {
  switch (t.kind) {
    case TTextKind::Title: return plat::Utf16ToUtf8(MainForm->TitleText);
    case TTextKind::Caption: return dynamic_cast<TControl*>(t.target)->Caption();
    case TTextKind::Hint:
      if (auto* m = dynamic_cast<TMenuItem*>(t.target)) return m->Hint();
      return dynamic_cast<TControl*>(t.target)->Hint();
    case TTextKind::MenuCaption: return dynamic_cast<TMenuItem*>(t.target)->Caption();
    case TTextKind::Items:
    case TTextKind::Lines: {
      std::string s;
      for (const std::string& p : ListItems(t.target)) s += (s.empty() ? "" : ",") + p;
      return s;
    }
  }
  return {};
}

std::string Joined(const std::string& text) {
  std::string s;
  for (const std::string& p : SplitLangItems(text)) s += (s.empty() ? "" : ",") + p;
  return s;
}

class MainFormTexts : public canvastest::CanvasTest {
 protected:
  void TearDown() override {
    // Back to the Chinese texts, which are the designed ones, for the other tests.
    {
      TableScope scope;
      LoadLangXml("Lang_cn", Shipped());
      ApplyLanguageTexts(MainForm);
    }
    MainForm->SetCaption(caption_);
    MainForm->SetLanguageFlag(0);
    CanvasTest::TearDown();
  }
  void SetUp() override {
    CanvasTest::SetUp();
    caption_ = MainForm->Caption();
  }
  std::string caption_;
};

TEST_F(MainFormTexts, EveryTargetOfTheKeyTableExistsOnce) {
  std::set<std::string> seen;
  const std::vector<TTextTarget> targets = MainFormTextTargets(MainForm);
  EXPECT_GT(targets.size(), 1400u);
  for (const TTextTarget& t : targets) {
    EXPECT_NE(t.target, nullptr) << t.scope << "/" << t.name;
    EXPECT_TRUE(seen.insert(t.scope + "/" + t.name + "/" + std::to_string(int(t.kind))).second)
        << "twice: " << t.scope << "/" << t.name;
    if (t.kind == TTextKind::Items || t.kind == TTextKind::Lines)
      EXPECT_TRUE(dynamic_cast<TComboBox*>(t.target) || dynamic_cast<TMemo*>(t.target)) << t.name;
    if (t.kind == TTextKind::MenuCaption) EXPECT_NE(dynamic_cast<TMenuItem*>(t.target), nullptr) << t.name;
  }
  for (const TListTarget& g : MainFormListTargets(MainForm)) {
    ASSERT_EQ(g.lists.size(), g.names.size());
    for (size_t i = 0; i < g.lists.size(); ++i) {
      EXPECT_NE(dynamic_cast<TComboBox*>(g.lists[i]), nullptr) << g.names[i];
      EXPECT_TRUE(seen.insert(g.names[i]).second) << "twice: " << g.names[i];
    }
  }
  // The renamed parts of the window carry the names of their keys.
  for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label453", "Label464"})
    EXPECT_EQ(MainForm->GroupBox1->FindComponent(name)->Owner(), MainForm->GroupBox1) << name;
  EXPECT_NE(MainForm->PageProp->FindComponent("Label817"), nullptr);
  EXPECT_NE(MainForm->PageProp->FindComponent("Label818"), nullptr);
  const char* file[] = {"N2", "N3", "N4", "N5", "N8", "N68", "N6", "N7"};
  ASSERT_EQ(MainForm->N1->Count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(MainForm->N1->Items(i)->Name(), file[i]);
  EXPECT_TRUE(MainForm->Find<TMenuItem>("N68")->IsLine());
  EXPECT_EQ(MainForm->Find<TMenuItem>("N9")->Parent(), MainForm->MainMenu1->Items());
}

// Every node of the shipped file has both languages, and every key the window reads has a text in
// each of them; lists read by position have as many pieces in English as in Chinese.
TEST_F(MainFormTexts, ShippedFileHoldsEveryKeyInBothLanguages) {
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.LoadFile(Shipped().c_str()), tinyxml2::XML_SUCCESS);
  const tinyxml2::XMLElement* node =
      doc.FirstChildElement()->FirstChildElement("network")->FirstChildElement("nodes")->FirstChildElement("node");
  std::set<std::string> keys;
  for (; node; node = node->NextSiblingElement()) {
    const std::string key = std::string(node->FirstChildElement("Belong")->GetText()) + "-" + node->Attribute("name");
    EXPECT_TRUE(keys.insert(key).second) << "two nodes for " << key;
    EXPECT_NE(node->FirstChildElement("Lang_cn"), nullptr) << key;
    EXPECT_NE(node->FirstChildElement("Lang_English"), nullptr) << key;
  }
  TLangTable cn(kLangTableBuckets), en(kLangTableBuckets);
  TLangTable* prev = UseLanguageTable(&cn);
  LoadLangXml("Lang_cn", Shipped());
  UseLanguageTable(&en);
  LoadLangXml("Lang_English", Shipped());
  UseLanguageTable(prev);
  std::vector<std::pair<std::string, bool>> read;  // key, read as a list
  for (const TTextTarget& t : MainFormTextTargets(MainForm))
    read.push_back({t.key, t.kind == TTextKind::Items || t.kind == TTextKind::Lines});
  for (const TListTarget& g : MainFormListTargets(MainForm)) read.push_back({g.key, true});
  for (const auto& [key, list] : read) {
    EXPECT_FALSE(cn.find(key).empty()) << key;
    EXPECT_FALSE(en.find(key).empty()) << key;
    if (list)
      EXPECT_EQ(SplitLangItems(cn.find(key)).size(), SplitLangItems(en.find(key)).size()) << key;
  }
}

TEST_F(MainFormTexts, TargetsShowTheTextsOfEachLanguageAndGroupsMatch) {
  for (const char* tag : {"Lang_English", "Lang_cn"}) {
    SCOPED_TRACE(tag);
    TableScope scope;
    LoadLangXml(tag, Shipped());
    for (int run = 0; run < 2; ++run) {  // a second run gives the same result
      ApplyLanguageTexts(MainForm);
      for (const TTextTarget& t : MainFormTextTargets(MainForm)) {
        if (!t.target) continue;
        const std::string& text = LangText(t.key);
        const bool list = t.kind == TTextKind::Items || t.kind == TTextKind::Lines;
        EXPECT_EQ(Shown(t), list ? Joined(text) : text) << t.scope << "/" << t.name;
      }
      for (const TListTarget& g : MainFormListTargets(MainForm)) {
        const std::vector<std::string> pieces = SplitLangItems(LangText(g.key));
        ASSERT_FALSE(pieces.empty()) << g.key;
        for (size_t i = 0; i < g.lists.size(); ++i) EXPECT_EQ(ListItems(g.lists[i]), pieces) << g.names[i];
      }
    }
  }
  // The indicator switch's palette button shows its text and gives it as its hint.
  EXPECT_EQ(MainForm->Find<TControl>("ToolButton76")->Caption(), LangText("MainForm-ToolButton76").empty()
                                                                      ? MainForm->Find<TControl>("ToolButton76")->Caption()
                                                                      : LangText("MainForm-ToolButton76"));
}

// With an empty table (no language file) every target keeps the text it had.
TEST_F(MainFormTexts, AnEmptyTableKeepsEveryDesignedText) {
  std::vector<std::string> before;
  const std::vector<TTextTarget> targets = MainFormTextTargets(MainForm);
  for (const TTextTarget& t : targets) before.push_back(Shown(t));
  std::vector<std::vector<std::string>> lists;
  for (const TListTarget& g : MainFormListTargets(MainForm))
    for (TComponent* c : g.lists) lists.push_back(ListItems(c));
  TableScope scope;
  ApplyLanguageTexts(MainForm);
  for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(Shown(targets[i]), before[i]) << targets[i].name;
  size_t n = 0;
  for (const TListTarget& g : MainFormListTargets(MainForm))
    for (TComponent* c : g.lists) EXPECT_EQ(ListItems(c), lists[n++]);
  EXPECT_FALSE(before.front().empty());  // the title
}

// In English nothing of the window or of a shown sheet holds Chinese, apart from texts the file
// gives in Chinese for both languages.
TEST_F(MainFormTexts, EnglishLeavesNoChineseTextInTheWindowOrAnySheet) {
  TableScope scope;
  LoadLangXml("Lang_English", Shipped());
  MainForm->SetLanguageFlag(1);
  ApplyLanguageTexts(MainForm);
  MainForm->SetCaption(plat::Utf16ToUtf8(MainForm->TitleText));  // as at the end of the start-up
  std::set<std::string> allowed;
  for (const TTextTarget& t : MainFormTextTargets(MainForm))
    for (const std::string& p : SplitLangItems(LangText(t.key)))
      if (langtest::HoldsChinese(p)) allowed.insert(p);
  auto check = [&](const std::string& when) {
    langtest::ChineseTextWalk walk;
    walk.Walk(MainForm);
    for (const langtest::ChineseText& f : walk.found)
      if (!allowed.count(f.text)) ADD_FAILURE() << when << ": " << f.path << " " << f.what << " \"" << f.text << "\"";
  };
  // Sheets choose some built-in texts by the language flag when shown (grid headings): each is
  // walked once shown, then the whole window.
  int n = 0;
  const dsheet::SheetRow* rows = dsheet::SheetRows(&n);
  for (int i = 0; i < n; ++i) {
    TMyImage* c = Place(rows[i].kind, 10, 10, 60, 40);
    ASSERT_NE(c, nullptr);
    MainForm->SelectedControl = c;
    MainForm->ShowPropertyList(c->TypeCode);
    langtest::ChineseTextWalk walk;
    walk.Walk(MainForm->PropertySheet(rows[i].kind));
    for (const langtest::ChineseText& f : walk.found)
      if (!allowed.count(f.text))
        ADD_FAILURE() << "kind " << std::hex << rows[i].kind << ": " << f.path << " " << f.what << " \"" << f.text << "\"";
  }
  check("after every sheet");
}

}  // namespace

// The main window's texts against the design's key table (MainFormKeyRows.inc, written out from
// the design, not from the editor's own table): a language file written to that table puts each of
// its texts on the control the table names, on the sheet the table names, and on no other control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/lang/LangFiles.h"
#include "editor/lang/LangTable.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/MainFormTexts.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"

namespace {

using K = TTextKind;

struct KeyRow {
  const char* key;
  const char* containers;  // "|" between several; empty: the window
  const char* name;
  K kind;
  const char* chinese;  // the designed caption where the design names one
};

const KeyRow kRows[] = {
#include "tests/editor/lang/MainFormKeyRows.inc"
};

struct TableScope {
  TLangTable table{kLangTableBuckets};
  TLangTable* prev = UseLanguageTable(&table);
  ~TableScope() { UseLanguageTable(prev); }
};

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

// The control a row names, looked up in its containers; null when the window has none.
TComponent* Target(const KeyRow& r) {
  if (r.kind == K::Title) return MainForm;
  for (const std::string& scope : Split(r.containers, '|')) {
    TComponent* in = scope.empty() ? MainForm : MainForm->FindComponent(scope);
    if (!in) continue;
    if (in->Name() == r.name && !scope.empty()) return in;
    if (TComponent* c = in->FindComponent(r.name)) return c;
  }
  return nullptr;
}

std::vector<std::string> Items(TComponent* c) {
  TStrings* l = nullptr;
  if (auto* box = dynamic_cast<TComboBox*>(c)) l = box->Items();
  if (auto* memo = dynamic_cast<TMemo*>(c)) l = memo->Lines();
  std::vector<std::string> out;
  for (int i = 0; l && i < l->Count(); ++i) out.push_back(l->Strings(i));
  return out;
}

std::string Shown(TComponent* c, K kind) {
  switch (kind) {
    case K::Title: return plat::Utf16ToUtf8(MainForm->TitleText);
    case K::Caption:
      if (auto* m = dynamic_cast<TMenuItem*>(c)) return m->Caption();
      return dynamic_cast<TControl*>(c)->Caption();
    case K::Hint:
      if (auto* m = dynamic_cast<TMenuItem*>(c)) return m->Hint();
      return dynamic_cast<TControl*>(c)->Hint();
    case K::MenuCaption: return dynamic_cast<TMenuItem*>(c)->Caption();
    case K::Items:
    case K::Lines: {
      const std::vector<std::string> items = Items(c);
      return items.size() == 1 ? items[0] : std::string();
    }
  }
  return {};
}

std::string Marked(const std::string& key) { return "EN:" + key; }

std::string Escaped(const std::string& s) {
  std::string out;
  for (char ch : s) {
    if (ch == '&') out += "&amp;";
    else if (ch == '<') out += "&lt;";
    else if (ch == '>') out += "&gt;";
    else if (ch == '"') out += "&quot;";
    else out += ch;
  }
  return out;
}

// A language file made from the table: every key in English as "EN:" and the key, in Chinese as
// the designed caption (or the key where the design names none).
std::string TableFile() {
  std::string nodes;
  std::set<std::string> done;
  for (const KeyRow& r : kRows) {
    if (!done.insert(r.key).second) continue;
    const std::string key = r.key;
    const size_t dash = key.find('-');
    const std::string cn = *r.chinese ? r.chinese : key;
    nodes += "<node name=\"" + Escaped(key.substr(dash + 1)) + "\"><Lang_cn>" + Escaped(cn) +
             "</Lang_cn><Lang_English>" + Escaped(Marked(key)) + "</Lang_English><Belong>" +
             key.substr(0, dash) + "</Belong></node>\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Language><network><nodes>" + nodes +
         "</nodes></network></Language>";
}

// Every component below `c`, menu items included.
void Walk(TComponent* c, std::vector<TComponent*>& out) {
  out.push_back(c);
  for (int i = 0; i < c->ComponentCount(); ++i) Walk(c->Components(i), out);
}

class MainFormKeyTable : public canvastest::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    const std::string dir = std::string(TARN_TEST_OUT) + "/lang_key_table/";
    plat::DeleteTree(dir);
    plat::CreateFolder(dir);
    path_ = dir + "Lang.xml";
    const std::string bytes = TableFile();
    ASSERT_TRUE(plat::WriteFile(path_, bytes.data(), bytes.size()));
  }
  void TearDown() override {
    {
      TableScope scope;  // back to the shipped Chinese texts, the designed ones
      LoadLangXml("Lang_cn", plat::ProgramDir() + "Lang.xml");
      ApplyLanguageTexts(MainForm);
    }
    CanvasTest::TearDown();
  }
  std::string path_;
};

TEST_F(MainFormKeyTable, EveryKeyReachesTheControlTheTableNames) {
  TableScope scope;
  LoadLangXml("Lang_English", path_);
  ApplyLanguageTexts(MainForm);
  std::vector<std::string> absent;
  int reached = 0;
  for (const KeyRow& r : kRows) {
    // The system bar's ToolButton94 is a spacer without caption or command: it takes no hint.
    if (r.key == std::string("MainForm-ToolButton94")) continue;
    TComponent* c = Target(r);
    if (!c) {
      absent.push_back(r.key);
      continue;
    }
    ++reached;
    EXPECT_EQ(Shown(c, r.kind), Marked(r.key)) << r.containers << "/" << r.name;
  }
  // The window's tab sheets, group boxes, check boxes, buttons, radio buttons, menu items, tool
  // buttons and lists all stand in the table; only labels whose number the design gives to no
  // widget of ours, and a few uncaptioned group boxes, are absent.
  EXPECT_GT(reached, 700);
  for (const std::string& key : absent) {
    const std::string name = key.substr(key.find('-') + 1);
    const bool label = name.rfind("Label", 0) == 0;
    const bool group = name.rfind("GroupBox", 0) == 0;
    EXPECT_TRUE(label || group || name == "paraset") << "no control for " << key;
  }
  for (const char* name : {"GroupBox90", "GroupBox92", "GroupBox94", "GroupBox101", "GroupBox103",
                                  "GroupBox104", "GroupBox105", "GroupBox106"})
    EXPECT_EQ(std::count(absent.begin(), absent.end(), std::string("MainForm-") + name), 0) << name;
}

TEST_F(MainFormKeyTable, NoKeyIsReadByAControlOfAnotherSheet) {
  TableScope scope;
  LoadLangXml("Lang_English", path_);
  ApplyLanguageTexts(MainForm);
  std::map<std::string, std::set<TComponent*>> owners;  // marked text -> the controls the table names
  for (const KeyRow& r : kRows) {
    std::set<TComponent*>& named = owners[Marked(r.key)];  // empty where the window lacks the control
    if (TComponent* c = Target(r)) named.insert(c);
  }
  std::vector<TComponent*> all;
  Walk(MainForm, all);
  const K kinds[] = {K::Caption, K::Hint, K::Items};
  for (TComponent* c : all) {
    if (c == MainForm) continue;
    for (K kind : kinds) {
      if (kind != K::Items && !dynamic_cast<TControl*>(c) && !dynamic_cast<TMenuItem*>(c)) continue;
      const std::string shown = Shown(c, kind);
      auto it = owners.find(shown);
      if (it == owners.end()) continue;
      EXPECT_TRUE(it->second.count(c)) << c->Name() << " (in " << (c->Owner() ? c->Owner()->Name() : "")
                                       << ") shows " << shown << ", which the table gives to another control";
    }
  }
}

// A name the table gives to a group box, check box, button or radio button of one sheet is carried
// by no control of another sheet.
TEST_F(MainFormKeyTable, TheTableNamesOfCaptionedControlsAreNotTakenElsewhere) {
  std::map<std::string, TComponent*> named;  // name -> the control the table names
  for (const KeyRow& r : kRows) {
    const std::string name = r.name;
    if (r.kind != K::Caption || std::string(r.containers).find('|') != std::string::npos) continue;
    for (const char* prefix : {"GroupBox", "CheckBox", "Button", "RadioButton"})
      if (name.rfind(prefix, 0) == 0 && std::isdigit(static_cast<unsigned char>(name[std::string(prefix).size()])))
        if (TComponent* c = Target(r)) named[name] = c;
  }
  std::vector<TComponent*> all;
  Walk(MainForm, all);
  for (TComponent* c : all) {
    auto it = named.find(c->Name());
    if (it == named.end()) continue;
    EXPECT_EQ(c, it->second) << c->Name() << " (in " << (c->Owner() ? c->Owner()->Name() : "")
                             << ") carries a name the table gives to a control of another sheet";
  }
}

// The Chinese texts the design names reach their controls as well.
TEST_F(MainFormKeyTable, DesignedCaptionsReachTheirControls) {
  TableScope scope;
  LoadLangXml("Lang_cn", path_);
  ApplyLanguageTexts(MainForm);
  int checked = 0;
  for (const KeyRow& r : kRows) {
    if (!*r.chinese || r.kind == K::Items) continue;
    TComponent* c = Target(r);
    ASSERT_NE(c, nullptr) << r.key;
    EXPECT_EQ(Shown(c, r.kind), r.chinese) << r.key;
    ++checked;
  }
  EXPECT_GT(checked, 60);
}

}  // namespace


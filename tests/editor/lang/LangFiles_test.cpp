#include "editor/lang/LangFiles.h"
#include "editor/mainwindow/LanguageMenu.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editor/comm/SysSetting.h"
#include "editor/lang/DialogTexts.h"
#include "editor/lang/LangTable.h"
#include "editor/mainwindow/MainFormTexts.h"
#include "editor/dialogs/NewProjTexts.h"
#include "editor/rules/ProtocolConTexts.h"
#include "editor/dialogs/ProtocolSWTexts.h"
#include "editor/comm/SysSettingTexts.h"
#include "editor/dialogs/NewProjectDialog.h"
#include "editor/dialogs/ProtocolSW.h"
#include "editor/dialogs/VApplication.h"
#include "editor/rules/ProtocolCon.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "tests/editor/EditorFixture.h"

namespace {

std::string Folder(const std::string& name) {
  const std::string dir = std::string(TARN_TEST_OUT) + "/lang_" + name + "/";
  plat::DeleteTree(dir);
  plat::CreateFolder(dir);
  return dir;
}

void Write(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(plat::WriteFile(path, bytes.data(), bytes.size())) << path;
}

std::string Read(const std::string& path) {
  std::vector<uint8_t> bytes;
  plat::ReadFile(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

std::string Node(const std::string& name, const std::string& belong, const std::string& cn,
                 const std::string& en) {
  return "<node name=\"" + name + "\"><Lang_cn>" + cn + "</Lang_cn><Lang_English>" + en +
         "</Lang_English><Belong>" + belong + "</Belong></node>";
}

std::string Doc(const std::string& nodes) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Lang><network><nodes>" + nodes +
         "</nodes></network></Lang>";
}

// A private table in use for the test's lifetime.
struct TableScope {
  TLangTable table{kLangTableBuckets};
  TLangTable* prev = UseLanguageTable(&table);
  ~TableScope() { UseLanguageTable(prev); }
};

TEST(LangXml, LoadsTextsByFormAndControlName) {
  TableScope scope;
  const std::string path = Folder("load") + "Lang.xml";
  Write(path, Doc(Node("Caption", "NewProj", "新建工程属性", "New project") +
                  Node("N1", "MainForm", "文件(&amp;F)", "&amp;File") +
                  Node("Label1", "MainForm", "", "Width") +
                  // Any following sibling counts as a node; one without the tag is passed over.
                  "<other name=\"Button1\"><Lang_English>OK</Lang_English><Belong>Dlg</Belong></other>"
                  "<node name=\"Button2\"><Lang_cn>取消</Lang_cn><Belong>Dlg</Belong></node>"));
  LoadLangXml("Lang_cn", path);
  EXPECT_EQ(LangText("NewProj-Caption"), "新建工程属性");
  EXPECT_EQ(LangText("MainForm-N1"), "文件(&F)");
  EXPECT_EQ(LangText("Dlg-Button2"), "取消");
  EXPECT_EQ(LangText("Dlg-Button1"), "");
  EXPECT_EQ(LangText("mainform-N1"), "");  // keys compare case by case

  // A later load shadows key by key; a key it lacks keeps the earlier text.
  LoadLangXml("Lang_English", path);
  EXPECT_EQ(LangText("NewProj-Caption"), "New project");
  EXPECT_EQ(LangText("MainForm-N1"), "&File");
  EXPECT_EQ(LangText("MainForm-Label1"), "Width");
  EXPECT_EQ(LangText("Dlg-Button1"), "OK");
  EXPECT_EQ(LangText("Dlg-Button2"), "取消");
}

TEST(LangXml, UnreadableFilesAddNothing) {
  const std::string dir = Folder("bad");
  const std::string cases[] = {
      "",                                                         // empty file
      "<Lang><network><nodes>" + Node("A", "F", "x", "x"),        // not well-formed
      "<Lang><nodes>" + Node("A", "F", "x", "x") + "</nodes></Lang>",  // no network
      "<Lang><network><items>" + Node("A", "F", "x", "x") + "</items></network></Lang>",
      Doc("<item name=\"A\"><Lang_cn>x</Lang_cn><Belong>F</Belong></item>"),  // no node
  };
  for (const std::string& c : cases) {
    TableScope scope;
    Write(dir + "Lang.xml", c);
    LoadLangXml("Lang_cn", dir + "Lang.xml");
    EXPECT_EQ(LangText("F-A"), "") << c;
  }
  TableScope scope;
  LoadLangXml("Lang_cn", dir + "missing.xml");
  EXPECT_EQ(LangText("F-A"), "");
}

TEST(LangText, ListTextsAndNameRuns) {
  struct Row {
    std::string text;
    std::vector<std::string> items;
  };
  const Row rows[] = {
      {"a,,b,", {"a", "b"}},   {",", {}},           {"a，b", {"a，b"}},
      {"", {}},                {",a", {"a"}},       {"读数据,写数据", {"读数据", "写数据"}},
  };
  for (const Row& r : rows) EXPECT_EQ(SplitLangItems(r.text), r.items) << r.text;
  EXPECT_EQ(ExpandLangNames("Label8-10,pagelist,RTC1,ToolButton93-93"),
            (std::vector<std::string>{"Label8", "Label9", "Label10", "pagelist", "RTC1",
                                      "ToolButton93"}));
}

TEST(LanguageIni, ReadsListsAndStartLanguage) {
  struct Row {
    const char* what;
    std::string file;
    int startup;
    std::vector<std::string> names, tags;
  };
  const std::vector<std::string> two = {"中文", "English"};
  const std::vector<std::string> twoTags = {"Lang_cn", "Lang_English"};
  const Row rows[] = {
      {"LF", "default=2\n1=\"中文\" Lang_cn\n2=\"English\" Lang_English", 1, two, twoTags},
      {"CR LF", "default=2\r\n1=\"中文\" Lang_cn\r\n2=\"English\" Lang_English\r\n", 1, two,
       twoTags},
      {"final line end", "default=1\n1=\"中文\" Lang_cn\n2=\"English\" Lang_English\n", 0, two,
       twoTags},
      {"one digit read", "default=12\n1=\"中文\" Lang_cn\n2=\"English\" Lang_English", 0, two,
       twoTags},
      {"blank in name", "default=1\n1=\"Simple Chinese\" Lang_cn", 0, {"Simpl"},
       {"Chinese\" Lang_cn"}},
      {"number past the list", "default=7\n1=\"中文\" Lang_cn", 0, {"中文"}, {"Lang_cn"}},
      {"no number", "default=\n1=\"中文\" Lang_cn", 0, {"中文"}, {"Lang_cn"}},
      {"empty file", "", 0, {}, {}},
  };
  const std::string path = Folder("ini") + "Language.ini";
  for (const Row& r : rows) {
    Write(path, r.file);
    TLanguageList list;
    int startup = -5;
    ASSERT_TRUE(ReadLanguageIni(path, list, startup)) << r.what;
    EXPECT_EQ(startup, r.startup) << r.what;
    EXPECT_EQ(list.names, r.names) << r.what;
    EXPECT_EQ(list.tags, r.tags) << r.what;
  }
  TLanguageList list;
  int startup = -5;
  EXPECT_FALSE(ReadLanguageIni(path + ".none", list, startup));
  EXPECT_EQ(startup, -5);
}

TEST(LanguageIni, WritesLfLinesWithoutFinalBreak) {
  const std::string path = Folder("write") + "Language.ini";
  TLanguageList list{{"中文", "English"}, {"Lang_cn", "Lang_English"}, -1};
  EXPECT_FALSE(SaveLanguageIni(path, list));  // nothing chosen yet
  EXPECT_FALSE(plat::FileExists(path));
  list.chosen = 0;
  ASSERT_TRUE(SaveLanguageIni(path, list));
  EXPECT_EQ(Read(path), "default=1\n1=\"中文\" Lang_cn\n2=\"English\" Lang_English");
  // What was written reads back the same.
  TLanguageList back;
  int startup = -1;
  ASSERT_TRUE(ReadLanguageIni(path, back, startup));
  EXPECT_EQ(startup, 0);
  EXPECT_EQ(back.names, list.names);
  EXPECT_EQ(back.tags, list.tags);
  EXPECT_FALSE(SaveLanguageIni(Folder("write") + "no/such/Language.ini", list));
}

// Captions and hints of a form and everything below it, by component name (a repeated name
// counts its occurrences).
using Snapshot = std::map<std::string, std::string>;
void Collect(TComponent* c, Snapshot& out) {
  auto put = [&out](const std::string& name, const std::string& text) {
    std::string key = name;
    for (int n = 2; out.count(key); ++n) key = name + "#" + std::to_string(n);
    out[key] = text;
  };
  for (int i = 0; i < c->ComponentCount(); ++i) {
    TComponent* k = c->Components(i);
    if (auto* m = dynamic_cast<TMenuItem*>(k)) {
      put(m->Name(), m->Caption());
    } else if (auto* ctl = dynamic_cast<TControl*>(k)) {
      if (!HoldsUserText(ctl)) put(ctl->Name(), ctl->Caption());  // a refilled list shows no text
      put(ctl->Name() + " hint", ctl->Hint());
    }
    Collect(k, out);
  }
}
Snapshot Collect(TForm* c) {
  Snapshot out{{"title", plat::Utf16ToUtf8(MainForm->TitleText)}, {"caption", c->Caption()}};
  Collect(c, out);
  return out;
}
// The designed texts, taken before any test of the program changed them (by the environment
// below, which runs before the first test in whatever order the tests run).
const Snapshot& Designed(TForm* form) {
  static std::map<TForm*, Snapshot> designed;
  auto it = designed.find(form);
  if (it == designed.end()) it = designed.emplace(form, Collect(form)).first;
  return it->second;
}

// The forms whose texts the tests here change and read back.
std::vector<TForm*> TextForms() { return {MainForm, ProtocolSW, NewProj, SysSetting, ProtocolCon}; }

class DesignedTexts : public testing::Environment {
 public:
  void SetUp() override {
    editortest::EnsureEditorForms();
    for (TForm* f : TextForms()) Designed(f);
  }
};
[[maybe_unused]] testing::Environment* const kDesignedTexts =
    testing::AddGlobalTestEnvironment(new DesignedTexts);

// Puts the designed texts back below `c`, walking as Collect does.
void Restore(TComponent* c, const Snapshot& texts, std::map<std::string, int>& seen) {
  auto take = [&](const std::string& name, auto set) {
    const int n = ++seen[name];
    const auto it = texts.find(n == 1 ? name : name + "#" + std::to_string(n));
    if (it != texts.end()) set(it->second);
  };
  for (int i = 0; i < c->ComponentCount(); ++i) {
    TComponent* k = c->Components(i);
    if (auto* m = dynamic_cast<TMenuItem*>(k)) {
      take(m->Name(), [m](const std::string& t) { m->SetCaption(t); });
    } else if (auto* ctl = dynamic_cast<TControl*>(k)) {
      if (!HoldsUserText(ctl)) take(ctl->Name(), [ctl](const std::string& t) { ctl->SetCaption(t); });
      take(ctl->Name() + " hint", [ctl](const std::string& t) { ctl->SetHint(t); });
    }
    Restore(k, texts, seen);
  }
}
void RestoreDesigned(TForm* form) {
  const Snapshot& texts = Designed(form);
  if (form == MainForm) MainForm->TitleText = plat::Utf8ToUtf16(texts.at("title"));
  form->SetCaption(texts.at("caption"));
  std::map<std::string, int> seen;
  Restore(form, texts, seen);
}

// Every text the setters reach in the shipped file: no designed text of the main window or of a
// dialog turns empty in either language.
TEST(ShippedLangXml, CoversEveryTextTheSettersSet) {
  editortest::EnsureEditorForms();
  const std::vector<TForm*> forms = TextForms();
  const std::string shipped = plat::ProgramDir() + "Lang.xml";
  ASSERT_TRUE(plat::FileExists(shipped));
  // Chinese last: the forms end with their designed texts for the other tests.
  for (const char* tag : {"Lang_English", "Lang_cn"}) {
    TableScope scope;
    LoadLangXml(tag, shipped);
    ApplyLanguageTexts(MainForm);
    ApplyProtocolSWTexts(ProtocolSW);
    ApplyNewProjTexts(NewProj);
    ApplySysSettingTexts(SysSetting);
    ApplyProtocolConTexts(ProtocolCon);
    for (TForm* f : forms) {
      const Snapshot after = Collect(f);
      for (const auto& [name, text] : Designed(f))
        if (!text.empty() && after.count(name) && (f != MainForm || name != "caption"))
          EXPECT_FALSE(after.at(name).empty()) << tag << " " << f->Name() << " " << name;
    }
    EXPECT_FALSE(LangText("VApplication-AnsiOK").empty()) << tag;
  }
  EXPECT_EQ(LangText("MainForm-N1"), "");  // the private tables are gone
  // The forms go back to their Chinese texts for the tests after this one.
  TableScope scope;
  LoadLangXml("Lang_cn", shipped);
  ApplyLanguageTexts(MainForm);
  ApplyProtocolSWTexts(ProtocolSW);
  ApplyNewProjTexts(NewProj);
  ApplySysSettingTexts(SysSetting);
  ApplyProtocolConTexts(ProtocolCon);
}

// The property sheets' own widgets take their texts from the shipped file, each inside its sheet.
TEST(ShippedLangXml, SheetWidgetsTakeTheirTextsInBothLanguages) {
  editortest::EnsureEditorForms();
  const std::string shipped = plat::ProgramDir() + "Lang.xml";
  struct Row {
    int code;
    const char* name;
    const char* chinese;
    const char* english;
  } rows[] = {
      {0xFE03, "CheckBox177", "相对地址", "Relative address"},
      {0xFE01, "RadioButton4", "位控制", "Bit control"},
      {0xFE04, "Button37", "键盘设置", "Keyboard settings"},
      {0xFE04, "Edit184Note", "范围:0  , 23~127", "Range: 0, 23~127"},
      {0xFE10, "GroupBox118", "倒计时转换基准", "Countdown base"},
      {0xFE09, "Edit311Label", "R1(区域内径)", "R1 (outer radius)"},
      {0xFE07, "Edit248Label", "DataPack", "DataPack"},
  };
  for (const char* tag : {"Lang_English", "Lang_cn"}) {
    TableScope scope;
    LoadLangXml(tag, shipped);
    ApplyLanguageTexts(MainForm);
    for (const Row& r : rows) {
      auto* c = MainForm->PropertySheet(r.code)->Find<TControl>(r.name);
      ASSERT_NE(c, nullptr) << r.name;
      EXPECT_EQ(c->Caption(), std::string(tag) == "Lang_cn" ? r.chinese : r.english) << r.name;
    }
  }
}

// The main window started from a language folder and a current directory of the test's own.
class LanguageSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    editortest::EnsureEditorForms();
    // The window's own texts, whatever language an earlier test applied.
    for (TForm* f : TextForms()) RestoreDesigned(f);
    dir_ = Folder("switch");
    savedFolder_ = LanguageFolder();
    savedCurrent_ = EditorPaths().currentDirectory;
    LanguageFolder() = dir_;
    EditorPaths().currentDirectory = dir_;
    LanguageList() = {};
    MainForm->SetLanguageFlag(0);
  }
  void TearDown() override {
    for (TForm* f : TextForms()) RestoreDesigned(f);
    LanguageFolder() = savedFolder_;
    EditorPaths().currentDirectory = savedCurrent_;
    LanguageList() = {};
    BuildLanguageMenu(MainForm);  // no language entries left in the Help menu
    MainForm->SetLanguageFlag(0);
    TableScope chinese;  // the shipped Chinese texts, the designed ones, for the other tests
    LoadLangXml("Lang_cn", plat::ProgramDir() + "Lang.xml");
    ApplyLanguageTexts(MainForm);
  }
  void WriteIni(int startup) {
    Write(dir_ + "Language.ini", "default=" + std::to_string(startup) +
                                     "\r\n1=\"中文\" Lang_cn\r\n2=\"English\" Lang_English\r\n");
  }
  void WriteXml() {
    Write(dir_ + "Lang.xml",
          Doc(Node("tarnCaption", "MainForm", "欢迎", "Welcome") +
              Node("N1", "MainForm", "文件(&amp;F)", "&amp;File") +
              Node("N9", "MainForm", "编辑(&amp;E)", "&amp;Edit") +
              Node("ToolButton86", "MainForm", "新建工程", "New project") +
              Node("TabSheet47", "MainForm", "触控类", "Touch") +
              Node("TabSheet3", "MainForm", "变量数据录入", "Data entry") +
              Node("Button5", "MainForm", "添加", "Add") +
              Node("Caption", "ProtocolSW", "协议转换", "Protocol switch") +
              Node("RadioButton1", "ProtocolSW", "普通协议", "Standard") +
              "<node name=\"UserLang\"><Lang_English>Language</Lang_English>"
              "<Belong>MainForm</Belong></node>"));
  }
  struct Shown {
    std::string title, file, edit, hint, tab, sheet, button, lang;
    bool operator==(const Shown&) const = default;
  };
  static Shown Texts() {
    auto menu = [](const char* n) { return MainForm->Find<TMenuItem>(n)->Caption(); };
    return {plat::Utf16ToUtf8(MainForm->TitleText),
            menu("N1"),
            menu("N9"),
            MainForm->Find<TControl>("ToolButton86")->Hint(),
            MainForm->Find<TControl>("TabSheet47")->Caption(),
            MainForm->Find<TControl>("TabSheet3")->Caption(),
            MainForm->Find<TControl>("Button5")->Caption(),
            menu("UserLang")};
  }
  TableScope scope_;
  std::string dir_, savedFolder_, savedCurrent_;
};

TEST_F(LanguageSwitch, StartsInTheListedLanguageAndSwitchesFromTheMenu) {
  WriteIni(2);
  WriteXml();
  LoadLanguageIni(MainForm);
  EXPECT_EQ(MainForm->LanguageFlag(), 1);
  EXPECT_EQ(Texts(), (Shown{"Welcome", "&File", "&Edit", "New project", "Touch", "Data entry",
                            "Add", "Language"}));
  // The exit item has no text in this file: it keeps its own.
  EXPECT_EQ(MainForm->N7->Caption(), "退出");

  // Opening the Help menu lists the languages.
  MainForm->N23->Click();
  TMenuItem* lang = MainForm->Find<TMenuItem>("UserLang");
  ASSERT_EQ(lang->Count(), 2);
  EXPECT_EQ(lang->Items(0)->Name(), "Menu0");
  EXPECT_EQ(lang->Items(0)->Caption(), "中文");
  EXPECT_EQ(lang->Items(1)->Name(), "Menu1");
  EXPECT_EQ(lang->Items(1)->Caption(), "English");
  EXPECT_FALSE(lang->Items(0)->Checked());

  lang->Items(0)->Click();
  EXPECT_EQ(MainForm->LanguageFlag(), 0);
  EXPECT_EQ(Read(dir_ + "Language.ini"),
            "default=1\n1=\"中文\" Lang_cn\n2=\"English\" Lang_English");
  // UserLang has no Chinese text: the English one of the earlier load stays.
  EXPECT_EQ(Texts(), (Shown{"欢迎", "文件(&F)", "编辑(&E)", "新建工程", "触控类", "变量数据录入",
                            "添加", "Language"}));
  // A dialog takes the language of the table when it sets its texts.
  ApplyProtocolSWTexts(ProtocolSW);
  EXPECT_EQ(ProtocolSW->Caption(), "协议转换");
  EXPECT_EQ(ProtocolSW->RadioButton1->Caption(), "普通协议");

  // The menu is rebuilt, not added to; English again, then a broken file keeps the texts.
  MainForm->N23->Click();
  ASSERT_EQ(lang->Count(), 2);
  lang->Items(1)->Click();
  EXPECT_EQ(MainForm->LanguageFlag(), 1);
  EXPECT_EQ(Texts().file, "&File");
  ApplyProtocolSWTexts(ProtocolSW);
  EXPECT_EQ(ProtocolSW->Caption(), "Protocol switch");
  Write(dir_ + "Lang.xml", "<Lang><network>");
  MainForm->N23->Click();
  lang->Items(0)->Click();
  EXPECT_EQ(MainForm->LanguageFlag(), 0);
  EXPECT_EQ(Texts().file, "&File");
  EXPECT_EQ(Read(dir_ + "Language.ini").substr(0, 10), "default=1\n");
}

TEST_F(LanguageSwitch, MissingFilesAtStartUp) {
  // No Language.ini: nothing is loaded or applied and the menu stays empty.
  const Shown before = Texts();
  WriteXml();
  LoadLanguageIni(MainForm);
  EXPECT_EQ(MainForm->LanguageFlag(), 0);
  EXPECT_EQ(Texts(), before);
  MainForm->N23->Click();
  EXPECT_EQ(MainForm->Find<TMenuItem>("UserLang")->Count(), 0);

  // Language.ini without Lang.xml: the setters run over the empty table and every target keeps
  // its designed text (a window of blank captions could not be used).
  plat::DeleteTree(dir_ + "Lang.xml");
  WriteIni(1);
  LoadLanguageIni(MainForm);
  EXPECT_EQ(Texts(), before);
}

}  // namespace

namespace {

// Dialog setters find their controls by name below the form they are given.
TEST(DialogTexts, SetCaptionsAndListsByKey) {
  editortest::EnsureEditorForms();
  TableScope scope;
  const std::string path = Folder("dialog") + "Lang.xml";
  Write(path, Doc(Node("Caption", "Modbusset", "Modbus配置面板", "Modbus settings") +
                  Node("Label3", "Modbusset", "地址", "Address") +
                  Node("groupbox1", "Modbusset", "操作", "Operation") +
                  Node("ComboBox1", "Modbusset", "读数据,,写数据,", "Read,Write") +
                  Node("ComboBox4", "Modbusset", ",", ",") +
                  Node("Label1", "SendDecData", "端口", "Port")));
  LoadLangXml("Lang_cn", path);

  TForm modbus(nullptr, "Modbusset");
  modbus.SetCaption("designed");
  auto* group = new TGroupBox(&modbus, "groupbox1");
  auto* label = new TLabel(group, "Label3");
  auto* ops = new TComboBox(&modbus, "ComboBox1");
  auto* scope4 = new TComboBox(&modbus, "ComboBox4");
  auto* edit = new TEdit(&modbus, "Label2");  // an edit field is never set, whatever its name
  auto* other = new TLabel(&modbus, "Label12");
  for (TComboBox* box : {ops, scope4}) {
    box->Items()->Add("old");
    box->SetItemIndex(0);
  }
  edit->SetText("typed");
  other->SetCaption("kept");
  for (int run = 0; run < 2; ++run) {
    ApplyModbussetTexts(&modbus);
    EXPECT_EQ(modbus.Caption(), "Modbus配置面板");
    EXPECT_EQ(group->Caption(), "操作");
    EXPECT_EQ(label->Caption(), "地址");
    ASSERT_EQ(ops->Items()->Count(), 2);
    EXPECT_EQ(ops->Items()->Strings(0), "读数据");
    EXPECT_EQ(ops->Items()->Strings(1), "写数据");
    EXPECT_EQ(ops->ItemIndex(), -1);
    EXPECT_EQ(ops->Caption(), "");
    // A text of commas names no item: the list keeps what it held, as in the main window.
    ASSERT_EQ(scope4->Items()->Count(), 1);
    EXPECT_EQ(scope4->Items()->Strings(0), "old");
    EXPECT_EQ(edit->Text(), "typed");
    EXPECT_EQ(other->Caption(), "kept");  // not a target of this dialog
  }

  // Without a caption step the dialog keeps its title; a key the table lacks keeps the designed
  // text.
  TForm download(nullptr, "SendDecData");
  download.SetCaption("designed");
  auto* port = new TLabel(&download, "Label1");
  auto* rate = new TLabel(&download, "Label2");
  rate->SetCaption("designed");
  ApplySendDecDataTexts(&download);
  EXPECT_EQ(download.Caption(), "designed");
  EXPECT_EQ(port->Caption(), "端口");
  EXPECT_EQ(rate->Caption(), "designed");
}

// A key present with an empty text is one rule everywhere: the main window and every dialog keep
// the designed caption, title, list and message-box button.
TEST(DialogTexts, AnEmptyTextKeepsTheDesignedTextEverywhere) {
  editortest::EnsureEditorForms();
  TableScope scope;
  const std::string path = Folder("empty") + "Lang.xml";
  const char* mainKeys[] = {"TabSheet3", "GroupBox1", "N1", "ToolButton86", "ComboBox5"};
  std::string nodes;
  for (const char* k : mainKeys) nodes += Node(k, "MainForm", "", "");
  for (const char* k : {"Caption", "groupbox1", "ComboBox1"}) nodes += Node(k, "Modbusset", "", "");
  nodes += Node("Caption", "NewProj", "", "") + Node("GroupBox1", "NewProj", "", "") +
           Node("AnsiOK", "VApplication", "", "");
  Write(path, Doc(nodes));
  LoadLangXml("Lang_English", path);
  for (const char* k : mainKeys) ASSERT_NE(LanguageTable().lookup(std::string("MainForm-") + k), nullptr);

  auto* sheet = MainForm->Find<TControl>("TabSheet3");
  auto* area = MainForm->Find<TControl>("GroupBox1");
  auto* file = MainForm->Find<TMenuItem>("N1");
  auto* tool = MainForm->Find<TControl>("ToolButton86");
  auto* align = MainForm->Find<TComboBox>("ComboBox5");
  ASSERT_TRUE(sheet && area && file && tool && align);
  const std::string shown[] = {sheet->Caption(), area->Caption(), file->Caption(), tool->Hint()};
  const int items = align->Items()->Count();
  ASSERT_GT(items, 0);
  ApplyLanguageTexts(MainForm);
  EXPECT_EQ(sheet->Caption(), shown[0]);
  EXPECT_EQ(area->Caption(), shown[1]);
  EXPECT_EQ(file->Caption(), shown[2]);
  EXPECT_EQ(tool->Hint(), shown[3]);
  EXPECT_EQ(align->Items()->Count(), items);
  for (const std::string& s : shown) EXPECT_FALSE(s.empty());

  TForm modbus(nullptr, "Modbusset");
  modbus.SetCaption("designed");
  auto* group = new TGroupBox(&modbus, "groupbox1");
  group->SetCaption("操作");
  auto* ops = new TComboBox(&modbus, "ComboBox1");
  ops->Items()->Add("读数据");
  ApplyModbussetTexts(&modbus);
  EXPECT_EQ(modbus.Caption(), "designed");
  EXPECT_EQ(group->Caption(), "操作");
  ASSERT_EQ(ops->Items()->Count(), 1);
  EXPECT_EQ(ops->Items()->Strings(0), "读数据");

  ASSERT_NE(NewProj, nullptr);
  const std::string title = NewProj->Caption();
  auto* frame = NewProj->Find<TControl>("GroupBox1");
  ASSERT_NE(frame, nullptr);
  const std::string frameText = frame->Caption();
  ApplyNewProjTexts(NewProj);
  EXPECT_EQ(NewProj->Caption(), title);
  EXPECT_EQ(frame->Caption(), frameText);
  EXPECT_FALSE(title.empty());

  TVApplication box(nullptr);
  ApplyVApplicationTexts(&box);
  EXPECT_EQ(box.ButtonText[TVApplication::kOK], "确定");
}

}  // namespace

namespace {

// Started from another folder, the editor still finds its language list and texts beside itself.
TEST(LanguageFiles, AreFoundBesideTheProgramWhateverTheCurrentDirectory) {
  editortest::EnsureEditorForms();
  TableScope scope;
  const std::string savedCurrent = EditorPaths().currentDirectory;
  const std::string savedFolder = LanguageFolder();
  const int savedFlag = MainForm->LanguageFlag();
  EditorPaths().currentDirectory = Folder("started_elsewhere");
  LanguageFolder().clear();
  LanguageList() = {};
  LoadLanguageIni(MainForm);
  EXPECT_EQ(LanguageList().tags.size(), 2u);
  EXPECT_FALSE(LangText("MainForm-Button5").empty());
  EXPECT_FALSE(MainForm->Find<TMenuItem>("N1")->Caption().empty());
  EditorPaths().currentDirectory = savedCurrent;
  LanguageFolder() = savedFolder;
  LanguageList() = {};
  MainForm->SetLanguageFlag(savedFlag);
}

}  // namespace

// The dialogs' texts in the shipped Lang.xml: every text a dialog's setter reaches has a key in
// both languages, and in English no dialog shows a Chinese text the file does not keep Chinese.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/comm/SysSetting.h"
#include "editor/dialogs/VApplication.h"
#include "editor/lang/LangFiles.h"
#include "editor/lang/LangTable.h"
#include "editor/mainwindow/MainForm.h"
#include "platform/fs/Fs.h"
#include "platform/vcl/ListView.h"
#include "shared/project/ProjectFile.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/ChineseTextWalk.h"

namespace {

using Texts = std::map<std::string, std::string>;

Texts ShippedTexts(const char* tag) {
  Texts out;
  const bool read = ReadLangXml(plat::ProgramDir() + "Lang.xml", tag,
                                [&out](const std::string& k, const std::string& t) { out.emplace(k, t); });
  EXPECT_TRUE(read) << tag;
  return out;
}

// A private table in use for the test's lifetime.
struct TableScope {
  TLangTable table{kLangTableBuckets};
  TLangTable* prev = UseLanguageTable(&table);
  ~TableScope() { UseLanguageTable(prev); }
};

// An open bare project, so that the dialogs that need one show fully; English while it lasts.
class DialogTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editortest::EnsureEditorForms();
    const std::string folder = editortest::TempRoot() + "/dialog_texts";
    plat::CreateFolder(folder);
    plat::CreateFolder(folder + "/Tarn_Set");
    ProjectRootRecord = &root_;
    MainForm->SettingsFolderPath = folder + "/Tarn_Set/";
  }
  void TearDown() override {
    ProjectRootRecord = nullptr;
    MainForm->SettingsFolderPath.clear();
    MainForm->SetLanguageFlag(0);
  }

  // The editor's dialogs, in the order they are made.
  static std::vector<TForm*> Dialogs() {
    std::vector<TForm*> out;
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto* f = dynamic_cast<TForm*>(Application->Components(i)); f && f != MainForm) out.push_back(f);
    return out;
  }

  // Shows `form` modally through the scripted driver and runs `look` on it while it is shown.
  static void ShowAndLook(TForm* form, const std::function<void(TForm&)>& look) {
    if (auto* box = dynamic_cast<TVApplication*>(form)) {
      TModalScript script;
      script.Form([&](TForm& f) {
        look(f);
        f.SetModalResult(mrCancel);
      });
      box->ShowMsg("text", "caption", 3);  // all three buttons in use
      return;
    }
    // A message the show raises first (a dialog missing its settings says so) is answered OK.
    TModalScript script;
    std::function<void(TForm&)> step = [&](TForm& f) {
      if (&f != form) {
        f.SetModalResult(mrOk);
        script.Form(step);
        return;
      }
      look(f);
      f.SetModalResult(mrCancel);
    };
    script.Form(step);
    form->ShowModal();
    EXPECT_EQ(script.Pending(), 0u) << form->Name();
  }

  tarn::ProjectRoot root_;
};

// Names below a component: owned components and child controls.
void Names(const TComponent* c, std::set<std::string>& out) {
  for (int i = 0; i < c->ComponentCount(); ++i) {
    out.insert(c->Components(i)->Name());
    Names(c->Components(i), out);
  }
  if (auto* w = dynamic_cast<const TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) {
      out.insert(w->Controls(i)->Name());
      Names(w->Controls(i), out);
    }
}

// The keys whose probe texts ("@key") reached the form: its caption, captions and list items.
void ProbedKeys(const TComponent* c, std::set<std::string>& out) {
  auto take = [&out](const std::string& text) {
    if (text.size() > 1 && text[0] == '@') out.insert(text.substr(1));
  };
  if (auto* ctl = dynamic_cast<const TControl*>(c)) take(ctl->Caption());
  if (auto* box = dynamic_cast<TComboBox*>(const_cast<TComponent*>(c)))
    for (int i = 0; i < box->Items()->Count(); ++i) take(box->Items()->Strings(i));
  for (int i = 0; i < c->ComponentCount(); ++i) ProbedKeys(c->Components(i), out);
  if (auto* w = dynamic_cast<const TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) ProbedKeys(w->Controls(i), out);
}

TEST_F(DialogTextsTest, EveryKeyOfTheDialogsIsInBothLanguages) {
  const Texts chinese = ShippedTexts("Lang_cn"), english = ShippedTexts("Lang_English");
  auto inBoth = [&](const std::string& key) {
    EXPECT_TRUE(chinese.count(key) && !chinese.at(key).empty()) << "Lang_cn lacks " << key;
    EXPECT_TRUE(english.count(key) && !english.at(key).empty()) << "Lang_English lacks " << key;
  };
  // Whatever the file holds for a dialog, it holds in both languages.
  for (const Texts* t : {&chinese, &english})
    for (const auto& [key, text] : *t)
      if (key.compare(0, 9, "MainForm-") != 0) inBoth(key);

  // What each dialog's show asks of the table: every control and the form's own caption answer
  // with their key, so the texts the setter places name the keys it looked up.
  // Dialogs not listed take their few texts by the language flag, or have none.
  std::set<std::string> withTexts = {
      "ProtocolCon",  "NewProj",     "ImageRepository", "LoadLibra",    "SysSetting",
      "Commonsand",   "FormLook",    "AddMediaSet",     "getFontFile",  "Modbusset",
      "DataTransfer", "DataInitPanel", "SaveDataForm",  "Setcompation", "SendDecData",
      "GetBACNet",    "BasisSet",    "VApplication",    "ProtocolSW",   "SetTmemoFile",
      "PassWordSet",  "Document"};
  for (TForm* form : Dialogs()) {
    std::set<std::string> names{"Caption"};
    Names(form, names);
    TableScope scope;
    for (const std::string& n : names) {
      const std::string key = form->Name() + "-" + n;
      scope.table.insert(key, "@" + key);
    }
    for (const char* k : {"AnsiOK", "AnsiYes", "AnsiNo", "AnsiCanc", "AnsiAbort", "AnsiRetry", "AnsiClose"})
      scope.table.insert(std::string("VApplication-") + k, std::string("@VApplication-") + k);
    std::set<std::string> keys;
    ShowAndLook(form, [&keys](TForm& f) { ProbedKeys(&f, keys); });
    if (auto* box = dynamic_cast<TVApplication*>(form))
      for (const std::string& t : box->ButtonText) keys.insert(t.substr(1));
    for (const std::string& key : keys) inBoth(key);
    EXPECT_EQ(!keys.empty(), withTexts.erase(form->Name()) == 1) << form->Name();
  }
  EXPECT_TRUE(withTexts.empty()) << *withTexts.begin();
}

TEST_F(DialogTextsTest, InEnglishNoDialogShowsAChineseText) {
  const Texts chinese = ShippedTexts("Lang_cn"), english = ShippedTexts("Lang_English");
  // Texts the file gives in Chinese for both languages stay Chinese.
  std::set<std::string> keptChinese;
  for (const auto& [key, text] : english)
    if (chinese.count(key) && chinese.at(key) == text && langtest::HoldsChinese(text))
      for (const std::string& piece : SplitLangItems(text)) keptChinese.insert(piece);

  TableScope scope;
  LoadLangXml("Lang_English", plat::ProgramDir() + "Lang.xml");
  MainForm->SetLanguageFlag(1);
  SysSetting->Memo1->Clear();  // lines of earlier sessions were written in their own language
  for (TForm* form : Dialogs()) {
    langtest::ChineseTextWalk walk;
    ShowAndLook(form, [&walk](TForm& f) { walk.Walk(&f); });
    for (const langtest::ChineseText& t : walk.found) {
      if (keptChinese.count(t.text)) continue;
      // The script dialog's command list is the shipped command file, whose declaration names
      // are matched by their Chinese text.
      if (t.path == "Commonsand/ListBox2") continue;
      ADD_FAILURE() << t.path << " " << t.what << ": " << t.text;
    }
  }
}

}  // namespace

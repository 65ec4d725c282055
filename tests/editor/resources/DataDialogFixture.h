// A project folder for the data-file dialogs, the Chinese texts loaded from the source Lang.xml,
// and the editor's message box answered with OK.
#pragma once
#include <string>
#include <vector>

#include "editor/lang/LangFiles.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/VApplication.h"
#include "platform/fs/Fs.h"
#include "shared/project/ProjectFile.h"
#include "tests/editor/EditorFixture.h"

namespace dialogtest {

inline void EnsureFormsAndTexts() {
  editortest::EnsureEditorForms();
  static const bool loaded = [] {
    LoadLangXml("Lang_cn", std::string(TARN_SOURCE_DIR) + "/editor/lang/Lang.xml");
    return true;
  }();
  (void)loaded;
}

// Opens a bare project whose settings folder is <temp>/<name>/Tarn_Set/ and closes it again.
class OpenProject {
 public:
  explicit OpenProject(const std::string& name) {
    plat::CreateFolder(editortest::TempRoot() + "/" + name);
    settings = editortest::TempRoot() + "/" + name + "/Tarn_Set/";
    plat::CreateFolder(settings);
    ProjectRootRecord = &root;
    MainForm->SettingsFolderPath = settings;
  }
  ~OpenProject() {
    ProjectRootRecord = nullptr;
    MainForm->SettingsFolderPath.clear();
  }
  std::vector<uint8_t> Bytes(const std::string& relative) const {
    std::vector<uint8_t> out;
    plat::ReadFile(settings + relative, out);
    return out;
  }
  tarn::ProjectRoot root;
  std::string settings;
};

// Runs `action` and returns the texts of the editor's message boxes it showed, each answered OK.
template <class F>
std::vector<std::string> Messages(F action, int expected = 1) {
  std::vector<std::string> texts;
  TModalScript script;
  for (int i = 0; i < expected; ++i)
    script.Form([&](TForm& box) {
      texts.push_back(dynamic_cast<TVApplication&>(box).Label1->Caption());
      box.SetModalResult(mrOk);
    });
  action();
  return texts;
}

}  // namespace dialogtest

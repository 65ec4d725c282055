// The editor's forms for the GUI tests of the editor, made once per test program with the
// default project folder and the current directory inside a temporary folder.
#pragma once
#include <stdlib.h>

#include <string>

#include "editor/lang/LangFiles.h"
#include "editor/mainwindow/EditorForms.h"
#include "editor/context/EditorPaths.h"
#include "editor/mainwindow/MainForm.h"
#include "platform/fs/Fs.h"
#include "platform/vcl/Sim.h"
#include "platform/vcl/Vcl.h"

namespace editortest {

// A fresh folder for this test program, removed at exit.
inline const std::string& TempRoot() {
  // Kept for the whole run: the exit handler removes the folder after other statics are gone.
  static const std::string* root = [] {
    char pattern[] = "/tmp/tarn-editor-test-XXXXXX";
    auto* dir = new std::string(mkdtemp(pattern) ? pattern : "");
    atexit([] {
      if (!TempRoot().empty()) plat::DeleteTree(TempRoot());
    });
    return dir;
  }();
  return *root;
}

// The main window's caption right after the forms were made.
inline std::string& StartCaption() {
  static std::string caption;
  return caption;
}

// True once this process made the editor's forms (EnsureEditorForms).
inline bool& FormsMade() {
  static bool made = false;
  return made;
}

// The page and control list heights right after the forms were made, and the height the
// window's client height then gave them; later tests resize the window.
struct StartLists {
  int pageList = 0, controlList = 0, expected = 0;
};
inline StartLists& StartListHeights() {
  static StartLists lists;
  return lists;
}

inline void EnsureEditorForms() {
  static const bool made = [] {
    FormsMade() = true;
    EditorPaths().defaultProjectFolder = TempRoot() + "/tarnwork";
    EditorPaths().currentDirectory = TempRoot() + "/";
    EditorPaths().configDirectory = TempRoot() + "/";
    EditorPaths().stagingDirectory = TempRoot() + "/";
    LanguageFolder() = TempRoot() + "/";  // no language settings: the designed texts stay
    vcl::EnsureApplication();
    CreateEditorForms();
    StartCaption() = MainForm->Caption();
    StartListHeights() = {MainForm->ListBox1->Height(), MainForm->ListBox4->Height(),
                          MainForm->ClientHeight() - MainForm->Panel1->Top() - MainForm->PageControl1->Top() -
                              MainForm->controllist->Top() - 30};
    return true;
  }();
  (void)made;
}

// Points the folder of the editor's program elsewhere while it lives, then puts back the one
// before: the next test finds the shipped files (command list, help, fonts) where they were.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& folder) : saved_(EditorPaths().programDirectory) {
    EditorPaths().programDirectory = folder;
  }
  ~ProgramFolder() { EditorPaths().programDirectory = saved_; }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

 private:
  std::string saved_;
};

// The main window at a client size for one test, given back after it.
struct WindowSize {
  WindowSize(int w, int h) : w0(MainForm->ClientWidth()), h0(MainForm->ClientHeight()) {
    MainForm->SetClientWidth(w);
    MainForm->SetClientHeight(h);
    vcl::SimProcessEvents();
  }
  ~WindowSize() {
    MainForm->SetClientWidth(w0);
    MainForm->SetClientHeight(h0);
    vcl::SimProcessEvents();
  }
  int w0, h0;
};

// Drops any open project without questions.
inline void DropProject() {
  MainForm->CloseProject();
  MainForm->ReleaseProject();
  MainForm->ProjectFilePath.clear();
  MainForm->SettingsFolderPath.clear();
}

}  // namespace editortest

// What the parts of the editor read of the editor around them: the language and the open
// project's folder, and its message box. The forms that own them fill the answers in; a tool
// built on an editor dialog leaves them empty and gets the plain answers.
#pragma once
#include <functional>
#include <string>

struct TMainState {
  int languageFlag = 0;  // 0 Chinese, 1 English; other values leave built-in texts as they are
  // The open project's settings folder; empty when no project is open. Set by the main window.
  std::function<std::string()> settingsFolder;
  // Shows a message of `kind` and gives its modal result; below 0 when the editor's message box
  // is not there. Set by the editor's message box.
  std::function<int(const std::string& text, const std::string& caption, unsigned kind)> message;
};

TMainState& MainState();

// The open project's settings folder, or empty.
std::string OpenSettingsFolder();
// A note with an OK button: the editor's message box, else the plain one.
void EditorNote(const std::string& text, const std::string& caption);
// A question with Yes and No buttons, the same way; true for Yes.
bool EditorAskYes(const std::string& text, const std::string& caption);

/*
 * Holds the one state the editor's parts share and routes messages through its callback, with the
 * plain message box as fallback.
 */
#include "editor/context/MainState.h"

#include "platform/vcl/Vcl.h"

TMainState& MainState() {
  static TMainState state;
  return state;
}

std::string OpenSettingsFolder() {
  const TMainState& state = MainState();
  return state.settingsFolder ? state.settingsFolder() : std::string();
}

void EditorNote(const std::string& text, const std::string& caption) {
  const TMainState& state = MainState();
  // A negative result means the message was not shown, so the plain box follows.
  if (state.message && state.message(text, caption, 0) >= 0) return;
  MessageBox(text, caption, mbOK);
}

bool EditorAskYes(const std::string& text, const std::string& caption) {
  const TMainState& state = MainState();
  // A missing callback counts as -1, so both cases share one fallback.
  int answer = state.message ? state.message(text, caption, mbYesNo) : -1;
  if (answer < 0) answer = MessageBox(text, caption, mbYesNo);
  return answer == mrYes;
}

// Main-window state that the dialogs read. The main window will own it; until then one
// instance lives for the program.
#pragma once

struct TMainState {
  int languageFlag = 0;  // 0 Chinese, 1 English; other values leave built-in texts as they are
};

TMainState& MainState();

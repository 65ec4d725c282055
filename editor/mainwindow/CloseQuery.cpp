// The main window's close query: save, discard or stay, then the recent list, the emulator this
// editor started and its staging folder.
#include "editor/context/EditorPaths.h"
#include "editor/mainwindow/EmulatorStaging.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/VApplication.h"
#include "platform/fs/Fs.h"

void TMainForm::FormCloseQuery(TObject*, bool& canClose) {
  std::string text, caption;
  switch (LanguageFlag()) {
    case 0: text = "请确认是否保存已打开文件？"; caption = "文件保存提醒"; break;
    case 1: text = "Make sure you save the open file？"; caption = "Tips"; break;
    default: break;
  }
  if (!ProjectRootRecord) {
    StopStartedEmulator(EmulatorPid);
    EmulatorPid = -1;
    return;
  }
  const int answer = VApplication->ShowMsg(text, caption, 3);
  if (answer == mrYes) {
    SaveRecentList();
    // A save that failed has told the user why; the project stays open so nothing is lost.
    if (!SaveCurrentProject()) {
      canClose = false;
      return;
    }
  } else if (answer == mrNo) {
    SaveRecentList();
    tarn::FreeProjectPages(ProjectRootRecord);
  } else {
    canClose = false;
    return;
  }
  CloseProject();
  canClose = true;
  ReleaseProject();
  // The emulator ends with the editor that started it; then its staging folder goes.
  StopStartedEmulator(EmulatorPid);
  EmulatorPid = -1;
  ClearEmulatorFolder(EmulatorWorkFolder() + "tmpEmu/");
}

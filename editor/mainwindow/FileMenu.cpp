// The File and Help menus and the tool-bar open.
#include "editor/dialogs/AboutBox.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/RotatedCopy.h"
#include "editor/dialogs/VApplication.h"
#include "editor/context/EditorPaths.h"
#include "platform/fs/Fs.h"

namespace {

void ShowSaved(int language) {
  if (language == 1) VApplication->ShowMsg("Successful File Preservation！！", "Tips", 0);
  else VApplication->ShowMsg("文件保存成功！！", "文件保存提醒", 0);
}

}  // namespace

void TMainForm::N2Click(TObject*) { RunNewProject(); }

void TMainForm::N3Click(TObject*) {
  OpenProjectCommand();
  // The record is tested after the command because an open that leaves no project loaded has no
  // protocol to read.
  if (ProjectRootRecord && ProjectRootRecord->record.protocol == 2) CreateExcelAutomationObject();
}

void TMainForm::ToolButton87Click(TObject*) {
  // Set just for the length of this call, so that an open from the menu runs with the flag at 0.
  ToolbarOpenFlag = 1;
  OpenProjectCommand();
  ToolbarOpenFlag = 0;
}

void TMainForm::N4Click(TObject*) {
  if (!ProjectRootRecord) return;
  // A failed save ends here, before the rotated copy and the success message.
  if (!SaveProjectInto(SettingsFolderPath)) return;
  // The record counts quarter turns: 0 writes no copy, 1 passes 90 and 3 passes 270.
  if (ProjectRootRecord->record.rotation != 0)
    WriteRotatedProject(SettingsFolderPath, ProjectRootRecord->record.rotation * 90);
  ShowSaved(LanguageFlag());
}

void TMainForm::N8Click(TObject*) {
  if (!ProjectRootRecord) return;
  const bool english = LanguageFlag() == 1;
  const int answer = VApplication->ShowMsg(
      english ? "Make sure you save the open file？" : "请确认是否保存已打开文件？",
      english ? "Tips" : "文件保存提醒", 3);
  if (answer == mrYes) {
    if (!SaveCurrentProject()) return;  // the failure was shown; the project stays open
    // The pages are freed while ProjectRootRecord still leads to them, ahead of CloseProject and
    // ReleaseProject.
    tarn::FreeProjectPages(ProjectRootRecord);
    CloseProject();
    FreeSelectionMarkers();
  } else if (answer == mrNo) {
    tarn::FreeProjectPages(ProjectRootRecord);
    CloseProject();
  } else {
    // Any answer but yes or no keeps the project open and untouched.
    return;
  }
  ReleaseProject();
}

void TMainForm::N7Click(TObject*) { Close(); }

void TMainForm::A1Click(TObject*) { AboutBox->ShowModal(); }

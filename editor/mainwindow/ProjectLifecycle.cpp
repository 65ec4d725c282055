// Replacing and closing the open project.
#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/NewProjectDialog.h"
#include "editor/dialogs/VApplication.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/resources/GetBACNet.h"
#include "editor/resources/ImageLib.h"
#include "editor/resources/LoadLibra.h"
#include "platform/text/Text.h"

// Frees what belongs to the project as a whole; pages and controls go in CloseProject. The root
// pointer must become null, since JudgeOpenFile takes a non-null one as an open project.
void TMainForm::ReleaseProject() {
  tarn::DeleteProjectRoot(ProjectRootRecord);
  ProjectRootRecord = nullptr;
  if (LoadLibra) LoadLibra->ClearLibraries();
  else FreeImageLibraryList(&ImageLibraryList);
  // The boxes are refilled after the reset so that they show the reset table.
  if (GetBACNet) {
    GetBACNet->ResetTemplateTable();
    FillBacnetTemplateBoxes();
  }
}

// Deletes controls before their pages, then clears the lists and selection that held pointers to
// them. ProjectRootRecord is left to the caller.
void TMainForm::CloseProject() {
  for (CMyPageManage* page : PageVector) {
    for (TMyImage* c : page->Controls) {
      if (SelectedControl == c) SelectedControl = nullptr;
      delete c;
    }
    page->Controls.clear();
    delete page;
  }
  PageVector.clear();
  SelectionList.clear();
  SelectedControl = nullptr;
  // -1 means no current page; handlers such as CheckBox259Click test for it before indexing
  // PageVector.
  CurrentPageIndex = -1;
  Image1->Hide();
  HideControlHandle();
  DisableSomeCtrl();
  ListBox1->Clear();
  for (const char* name : {"ListBox2", "ListBox5"})
    if (auto* list = Find<TListBox>(name)) list->Clear();
  ListBox4->Clear();
  ShowPropertyList(-1);
}

// Returns 1 when no project was open or it was saved and closed, -1 when it was closed unsaved,
// and 0 when the caller must stop.
int TMainForm::JudgeOpenFile(TObject*) {
  if (!ProjectRootRecord) return 1;
  const bool english = LanguageFlag() == 1;
  const int answer = VApplication->ShowMsg(
      english ? "Make sure you save the open file?" : "请确认是否保存已打开文件？",
      english ? "Tips" : "文件保存提醒", 4);
  if (answer == mrYes) {
    // A save that failed has shown why; the project stays open and the caller stops, so the
    // user's work is not dropped.
    if (!SaveCurrentProject()) return 0;
    CloseProject();
    // Needs the root record, so it has to run before ReleaseProject deletes it.
    tarn::FreeProjectPages(ProjectRootRecord);
    // Nothing of the saved project stays open, whether or not a new one follows.
    ReleaseProject();
    return 1;
  }
  if (answer == mrNo) {
    tarn::FreeProjectPages(ProjectRootRecord);
    CloseProject();
    ReleaseProject();
    return -1;
  }
  return 0;
}

void TMainForm::FileNew1Execute(TObject* sender) {
  if (!RunNewProject()) return;
  // Languages other than 0 and 1 keep the title RunNewProject has set.
  switch (LanguageFlag()) {
    case 0: SetCaption("欢迎使用串口屏编辑器--" + ProjectFilePath); break;
    case 1: SetCaption("Welcome to Use Serial port screen editor--" + ProjectFilePath); break;
    default: break;
  }
}

// False means only that JudgeOpenFile stopped the command; a dialog left without accepting still
// returns true.
bool TMainForm::RunNewProject() {
  if (JudgeOpenFile(this) == 0) return false;
  ListBox1->Clear();
  // Centres the dialog: a window at 100, 1000 wide, puts a 400 wide dialog at 100 + 600 / 2 = 400.
  NewProj->SetLeft(Left() + (Width() - NewProj->Width()) / 2);
  NewProj->SetTop(Top() + (Height() - NewProj->Height()) / 2);
  NewProj->ShowModal();
  if (NewProj->AcceptedFlag) {
    SetCaption(plat::Utf16ToUtf8(TitleText) + "--" + ProjectFilePath);
    EnableSomeCtrl();
    ControlNameCounter = 0;
  }
  return true;
}

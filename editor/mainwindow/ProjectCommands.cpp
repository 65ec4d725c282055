// Entry points of the save and open commands that the File menu, the tool bar and the save
// question call.
#include "editor/mainwindow/MainForm.h"

void TMainForm::FileSaveItemClick(TObject*) {}

void TMainForm::OpenProjectCommand() {}

bool TMainForm::SaveProjectInto(const std::string&) { return false; }

bool TMainForm::ExportPagePictures(const std::string&, int) { return false; }
bool TMainForm::SaveIconLibrary(const std::string&) { return false; }
void TMainForm::SyncProjectRecords() {}
void TMainForm::OpenProjectFile(const std::string&) {}
void TMainForm::CopyDefaultFont() {}
void TMainForm::ToolButton95Click(TObject*) {}

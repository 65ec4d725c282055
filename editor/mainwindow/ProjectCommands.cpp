// Entry points of the save and open commands that the File menu, the tool bar and the save
// question call. The picture export, the record rebuild and the project reader behind them are
// not part of this unit yet: until they are, these leave the project and its folder unchanged.
#include "editor/mainwindow/MainForm.h"

void TMainForm::FileSaveItemClick(TObject*) {}

void TMainForm::OpenProjectCommand() {}

void TMainForm::SaveProjectInto(const std::string&) {}

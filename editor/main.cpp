// TarnusEditor: the forms are made once, before the message loop, the main window first.
#include "editor/lang/LangTable.h"
#include "editor/mainwindow/EditorForms.h"
#include "platform/vcl/Vcl.h"

int main(int argc, char** argv) {
  Application->Initialize(argc, argv);
  LanguageTable();
  CreateEditorForms();
  Application->Run();
  return 0;
}

// TarnusEditor: the forms are made once, before the message loop, the main window first.
#include "editor/lang/LangTable.h"
#include "editor/mainwindow/AboutBox.h"
#include "editor/mainwindow/VApplication.h"
#include "platform/vcl/Vcl.h"

int main(int argc, char** argv) {
  Application->Initialize(argc, argv);
  LanguageTable();

  TForm* MainForm = nullptr;
  Application->CreateForm(MainForm);
  MainForm->SetName("MainForm");
  MainForm->SetCaption("欢迎使用串口屏编辑器");
  MainForm->SetClientWidth(1024);
  MainForm->SetClientHeight(700);
  MainForm->SetPosition(poScreenCenter);

  Application->CreateForm(AboutBox);
  Application->CreateForm(VApplication);
  return Application->Run();
}

/*
 * Builds the editor's windows in one pass, so that later code can reach them through their global
 * pointers instead of making them on demand. The main window comes first, the dialogs follow in a
 * fixed sequence, and the help buttons are attached at the end. It has to run before code that
 * uses those pointers, such as the tool buttons that open a dialog or the close query that asks
 * through VApplication.
 */
#include "editor/mainwindow/EditorForms.h"

#include "editor/comm/SendDecData.h"
#include "editor/comm/SysSetting.h"
#include "editor/help/Document.h"
#include "editor/help/FormLook.h"
#include "editor/help/HelpButtons.h"
#include "editor/help/ImageSelect.h"
#include "editor/lang/SetLang.h"
#include "editor/dialogs/AboutBox.h"
#include "editor/dialogs/AreaDraw.h"
#include "editor/dialogs/FmtJpgConver.h"
#include "editor/dialogs/Import.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/NewProjectDialog.h"
#include "editor/dialogs/ProtocolSW.h"
#include "editor/dialogs/SetModbusControl.h"
#include "editor/dialogs/VApplication.h"
#include "editor/panels/display/BasisSet.h"
#include "editor/panels/display/BitSelectPanel.h"
#include "editor/panels/display/GetIconCoordnate.h"
#include "editor/panels/display/SetTmemoFile.h"
#include "editor/panels/touch/PassWordSet.h"
#include "editor/resources/AddMediaSet.h"
#include "editor/resources/DataInitPanel.h"
#include "editor/resources/DataTransfer.h"
#include "editor/resources/FontTake.h"
#include "editor/resources/GetBACNet.h"
#include "editor/resources/GetFontFile.h"
#include "editor/resources/ImageRepository.h"
#include "editor/resources/KeyPadSetting.h"
#include "editor/resources/LoadLibra.h"
#include "editor/resources/Modbusset.h"
#include "editor/resources/SaveDataForm.h"
#include "editor/resources/Setcompation.h"
#include "editor/script/Commonsand.h"
#include "editor/script/ProtocolCon.h"

// Meant to run once. A new dialog needs its own line here, or its pointer is not set by this pass.
void CreateEditorForms() {
  Application->CreateForm(MainForm);
  Application->CreateForm(AboutBox);
  Application->CreateForm(NewProj);
  Application->CreateForm(ImageRepository);
  Application->CreateForm(ImageSelect);
  Application->CreateForm(LoadLibra);
  Application->CreateForm(SysSetting);
  Application->CreateForm(AreaDraw);
  Application->CreateForm(KeyPadSetting);
  Application->CreateForm(FormLook);
  Application->CreateForm(bitselectpanel);
  Application->CreateForm(FmtJpgConver);
  Application->CreateForm(DataInitPanel);
  Application->CreateForm(SaveDataForm);
  Application->CreateForm(ImportForm);
  Application->CreateForm(Modbusset);
  Application->CreateForm(GetIconCoordnate);
  Application->CreateForm(Setcompation);
  Application->CreateForm(Commonsand);
  Application->CreateForm(SetLang);
  Application->CreateForm(GetBACNet);
  Application->CreateForm(SendDecData);
  Application->CreateForm(SetModbusControl);
  Application->CreateForm(SetTmemoFile);
  Application->CreateForm(BasisSet);
  Application->CreateForm(getFontFile);
  Application->CreateForm(FontTake);
  Application->CreateForm(AddMediaSet);
  Application->CreateForm(ProtocolSW);
  Application->CreateForm(DataTransfer);
  Application->CreateForm(Document);
  Application->CreateForm(PassWordSet);
  Application->CreateForm(ProtocolCon);
  // The message dialog is the last form made, so code that runs while the forms above are being
  // built cannot yet ask the user through it.
  Application->CreateForm(VApplication);
  // Comes after the forms because it needs the main window's page control; if there is no main
  // window, null is passed on.
  InstallHelpButtons(MainForm ? MainForm->pageControl : nullptr);
}

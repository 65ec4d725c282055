// Property sheets of the display controls, each a table of bindings on its tab of the main
// window's property pages.
#pragma once

class TMainForm;

namespace dsheet {

// Builds the widgets of every display sheet of this unit and registers their show functions.
void BuildDisplaySheets(TMainForm* form);

// Show functions (the main window's property switch calls them through the registry).
void ShowIconVarProperty();
void ShowVarDataProperty();
void ShowTextDispProperty();
void ShowRtcDisplayProperty();
void ShowHexDisplayProperty();
void ShowQrCodeProperty();
void ShowBaseGraphicProperty();

}  // namespace dsheet

// Property sheets of the touch controls, built on the display sheets' binding tables, with the
// groups only touch controls have: button effect, page switch, write mode, voice id and the
// 16-bit function row.
#pragma once

class TMainForm;

namespace tsheet {

// Builds the widgets of the touch sheets of this unit and registers their show functions.
void BuildTouchSheets(TMainForm* form);

void ShowBaseTouchProperty();
void ShowButtonRetuProperty();
void ShowAdjustIncProperty();
void ShowDataInputProperty();

}  // namespace tsheet

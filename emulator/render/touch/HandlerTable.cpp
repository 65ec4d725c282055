/*
 * Binds each touch kind listed here to the procedure that serves it, then connects the input
 * controls to the runtime thread.
 */
#include "emulator/render/touch/HandlerTable.h"

#include "emulator/render/touch/InputControls.h"
#include "emulator/render/touch/TouchControls.h"
#include "emulator/render/touch/TouchDispatch.h"

void InstallTouchHandlers() {
  // The handlers of the touch kinds are added here as they are built.
  SetTouchHandler(kPopMenu, PopMenuProc);
  SetTouchHandler(kStepAdjust, StepAdjustProc);
  SetTouchHandler(kDragAdjust, DragAdjustProc);
  SetTouchHandler(kRtcSetting, RtcSettingProc);
  SetTouchHandler(kButtonRetu, ButtonRetuProc);
  SetTouchHandler(kPressSync, PressSyncProc);
  SetTouchHandler(kTurnAdjust, TurnAdjustProc);
  SetTouchHandler(kBaseTouch, BaseTouchProc);
  SetTouchHandler(kAccountTime, AccountTimeProc);
  SetTouchHandler(kMp3ListTouch, Mp3ListProc);
  SetTouchHandler(kMp3Set, Mp3SetProc);
  SetTouchHandler(kButtonTest, ButtonTestProc);
  SetTouchHandler(kExpressCalc, ExpressCalcProc);
  SetTouchHandler(kVarInput, VarInputProc);
  SetTouchHandler(kAsciiInput, AsciiInputProc);
  SetTouchHandler(kGbkInput, GbkInputProc);
  // The candidate bar's hit test and the cursor's blink and draw are reached through runtime
  // hooks, not through a touch kind, so the table entries above do not cover them.
  InstallInputHooks();
}

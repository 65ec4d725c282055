// Touch dispatch: the handler of a touch control (group 0xFE, by kind 0..153) or of a touch-like
// special control (group 0xA5, kinds 1..4), the press effect, and the hit tests of the open
// input pop-ups. Runtime thread.
#pragma once
#include "emulator/render/controls/PageDisplay.h"

// Touch kinds (low byte of the type code at byte 170).
enum TouchKind : int {
  kVarInput = 0, kPopMenu = 1, kStepAdjust = 2, kDragAdjust = 3, kRtcSetting = 4, kButtonRetu = 5,
  kAsciiInput = 6, kHardPara = 7, kPressSync = 8, kTurnAdjust = 9, kBaseTouch = 15, kAccountTime = 16,
  kMp3ListTouch = 17, kMp3Set = 18, kButtonTest = 24, kExpressCalc = 25, kGbkInput = 153,
};
constexpr int kTouchKindCount = 154;  // kinds above 153 have no handler

// Handler table of the touch kinds; null ignores the kind's events. Set before the runtime thread
// starts (InstallTouchHandlers of HandlerTable.h puts in every handler that exists).
void SetTouchHandler(int kind, ControlHandler handler);
ControlHandler GetTouchHandler(int kind);

// Where a touch or special control can be pressed: the part of its rectangle (x1, y1, x2, y2,
// signed) at or right of and below the screen's origin, where presses arrive. False for a control
// with no place on the screen (x1 = 0xFFFF: a key answered by its key code) and for one lying
// wholly left of or above the origin.
bool TouchArea(const EmuRecord* record, RectU16* area);

// Hands the event to the record's handler by its type code: group 0xFE through the touch table,
// any other group to the special handler of kinds 1..4. Null record: nothing. The handler's
// result, 0 without one.
int TouchControl(EmuRecord* record, int code, int param1, int param2);
// 1 for touch kinds 3, 8 and 9, the controls that follow the finger.
int IsDragTouchKind(const EmuRecord* record);

// Press effect of a touch (TouchPressEffect) or special (TouchPressEffect2) control: on 522 the
// control's rectangle from the picture of `page` (the pressed look), or with the effect switch
// set its library icon; on 524 the rectangle from the picture of `page` (the control's own page).
// Posts the region. Nothing when the press page field is 0xFF00 or above.
void TouchPressEffect(EmuRecord* record, int code, int page);
void TouchPressEffect2(EmuRecord* record, int code, int page);

// Pop-up hit test of the open input control by its kind (0, 1, 4, 6, 153): 1 when (x, y) lies in
// the pop-up's screen rectangle, with the point moved onto the keyboard page; 0 otherwise (point
// unchanged). The offsets (screen position - source position) are given in both cases. Any other
// kind, or no control: 1, point unchanged, offsets 0.
int PopupHitTest(int* x, int* y, EmuRecord* control, int* ox, int* oy);

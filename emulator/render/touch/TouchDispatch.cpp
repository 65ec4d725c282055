#include "emulator/render/touch/TouchDispatch.h"

#include <atomic>

#include "emulator/core/ProjectLoader.h"
#include "emulator/render/touch/InputControls.h"
#include "emulator/render/draw/ScreenImage.h"
#include "emulator/render/touch/TouchControls.h"
#include "shared/project/Records.h"

namespace {

std::atomic<ControlHandler> g_touchHandlers[kTouchKindCount];

uint16_t U16(const EmuRecord* r, int offset) {
  return r->bytes.size() >= size_t(offset) + 2 ? tarn::GetU16(r->bytes.data(), size_t(offset)) : 0;
}

RectU16 RectOf(const EmuRecord* r) { return {U16(r, 2), U16(r, 4), U16(r, 6), U16(r, 8)}; }

// Where each pop-up kind keeps its keyboard page, source rectangle and screen position.
struct PopupGeometry {
  int kind;
  int page;
  int source;
  int screenX;
  int screenY;
  int movedFlag;  // byte that chooses the screen position over the source position; -1 none
};
constexpr PopupGeometry kPopups[] = {
    {kVarInput, 192, 194, 202, 204, -1}, {kPopMenu, 178, 180, 188, 192, -1},
    {kRtcSetting, 188, 192, 200, 202, -1}, {kAsciiInput, 198, 200, 210, 212, 196},
    {kGbkInput, 208, 210, 218, 220, -1},
};

void PressEffect(EmuRecord* record, int code, int page) {
  if (record == nullptr) return;
  const uint16_t press = U16(record, kTouchPressPage);
  if (press >= 0xFF00 || (code != 522 && code != 524)) return;
  const RectU16 rc = RectOf(record);
  if (code == 522 && int16_t(U16(record, kTouchEffectSwitch)) != 0) {
    int w = 0, h = 0;
    DrawIcon(int16_t(U16(record, kTouchEffectLibrary)), press, 1, rc.left, rc.top, &w, &h, 0);
    PostRegionUpdate(rc.left, rc.top, RectWidth(&rc), RectHeight(&rc));
    PostRegionUpdate(rc.left, rc.top, w, h);
    return;
  }
  DrawPagePictureRect(page, rc.left, rc.top, rc.left, rc.top, RectWidth(&rc), RectHeight(&rc));
  PostRegionUpdate(rc.left, rc.top, RectWidth(&rc), RectHeight(&rc));
}

}  // namespace

void SetTouchHandler(int kind, ControlHandler handler) {
  if (kind >= 0 && kind < kTouchKindCount) g_touchHandlers[kind].store(handler);
}

ControlHandler GetTouchHandler(int kind) {
  return kind >= 0 && kind < kTouchKindCount ? g_touchHandlers[kind].load() : nullptr;
}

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
  InstallInputHooks();
}

int TouchControl(EmuRecord* record, int code, int param1, int param2) {
  if (record == nullptr) return 0;
  const uint16_t type = U16(record, kTouchTypeCode);
  const int kind = type & 0xFF;
  ControlHandler handler = (type >> 8) == 0xFE ? GetTouchHandler(kind) : GetSpecialHandler(kind);
  return handler != nullptr ? handler(record, code, param1, param2) : 0;
}

int IsDragTouchKind(const EmuRecord* record) {
  if (record == nullptr) return 0;
  const int kind = U16(record, kTouchTypeCode) & 0xFF;
  return kind == kDragAdjust || kind == kPressSync || kind == kTurnAdjust;
}

void TouchPressEffect(EmuRecord* record, int code, int page) { PressEffect(record, code, page); }
void TouchPressEffect2(EmuRecord* record, int code, int page) { PressEffect(record, code, page); }

int PopupHitTest(int* x, int* y, EmuRecord* control, int* ox, int* oy) {
  *ox = 0;
  *oy = 0;
  if (control == nullptr) return 1;
  const int kind = U16(control, kTouchTypeCode) & 0xFF;
  for (const PopupGeometry& g : kPopups) {
    if (g.kind != kind) continue;
    const int left = U16(control, g.source), top = U16(control, g.source + 2);
    const int right = U16(control, g.source + 4), bottom = U16(control, g.source + 6);
    int sx = U16(control, g.screenX), sy = U16(control, g.screenY);
    if (g.movedFlag >= 0 && control->bytes.size() > size_t(g.movedFlag) && control->bytes[g.movedFlag] == 0) {
      sx = left;
      sy = top;
    }
    *ox = sx - left;
    *oy = sy - top;
    if (*x < sx || *y < sy || *x >= sx + (right - left) || *y >= sy + (bottom - top)) return 0;
    *x = *x - sx + left;
    *y = *y - sy + top;
    return 1;
  }
  return 1;
}

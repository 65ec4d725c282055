/*
 * Runs an icon that follows the finger and acts as a key when let go. The control's place lives in
 * the record's own rectangle: showing the page fits it to the screen and draws the icon, each
 * effective move shifts it, and a later show starts from where it was left. A press must come
 * first, because moves and the release are measured against the points it stores in the shared
 * drag state. The release then writes the key value, announces the change and calls the script
 * function.
 */
#include "emulator/render/controls/FloatControl.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <cstdio>

#include "emulator/state/EventQueue.h"
#include "emulator/state/RunState.h"
#include "emulator/project/IconLibrary.h"
#include "emulator/render/controls/TouchFields.h"

using namespace touchf;
using tarn::FloatTextRecord;
using tarn::SpecialHead;

namespace {

// One drag at a time: the state is shared by every floating control.
struct FloatDrag {
  // The point from which the next move's distance is measured.
  int originX = 0, originY = 0;
  // Where the finger went down; it stays fixed until the next press, so that the release can tell
  // a click from a drag.
  int pressX = 0, pressY = 0;
  int lastX = 0, lastY = 0;
};
FloatDrag g_drag;

// Splits the packed point, so 0x00640032 gives x = 50 and y = 100. The unsigned cast keeps a set
// top bit from making y negative.
void Point(int point, int* x, int* y) {
  *x = int(unsigned(point) & 0xFFFF);
  *y = int(unsigned(point) >> 16);
}

// The caller owns a non-null result and must hand it to FreeIconImage on every path out.
ImageRecord* Icon(const EmuRecord* r) {
  return GetIconImage(FieldOf(r, &FloatTextRecord::library), FieldOf(r, &FloatTextRecord::icon));
}

int Left(const EmuRecord* r) { return FieldOf(r, &SpecialHead::x1); }
int Top(const EmuRecord* r) { return FieldOf(r, &SpecialHead::y1); }

void SetRect(EmuRecord* r, int left, int top, int w, int h) {
  SetFieldOf(r, &SpecialHead::x1, int16_t(left));
  SetFieldOf(r, &SpecialHead::y1, int16_t(top));
  SetFieldOf(r, &SpecialHead::x2, int16_t(left + w));
  SetFieldOf(r, &SpecialHead::y2, int16_t(top + h));
}

void ShowPage(EmuRecord* r) {
  ImageRecord* icon = Icon(r);
  if (icon == nullptr) return;
  const int w = icon->width, h = icon->height;
  int left = Left(r), top = Top(r);
  // A 100-pixel icon at x = 750 on an 800-pixel screen is pulled back to 700.
  if (left + w > ScreenWidth()) left = ScreenWidth() - w;
  if (top + h > ScreenHeight()) top = ScreenHeight() - h;
  // An icon wider or taller than the screen starts at its edge, where it can still be pressed.
  left = std::max(left, 0);
  top = std::max(top, 0);
  // The touch area is the icon's, so that a control pinned here can still be dragged.
  SetRect(r, left, top, w, h);
  DrawImageToScreen(icon, 0, left, top, 0);  // posts the icon's region
  FreeIconImage(icon);
}

void Move(EmuRecord* r, int x, int y) {
  if (Left(r) < 0 || Top(r) < 0 || FieldOf(r, &SpecialHead::x2) > ScreenWidth() ||
      FieldOf(r, &SpecialHead::y2) > ScreenHeight())
    return;
  if (x == g_drag.lastX && y == g_drag.lastY) {
    g_ClickFlag.store(1);
    return;
  }
  ImageRecord* icon = Icon(r);
  if (icon == nullptr) return;
  // Only a fullScreen value of 1 lets the icon travel; otherwise it stays pinned and the image
  // just fetched has to be released here.
  if (FieldOf(r, &FloatTextRecord::fullScreen) != 1) {
    FreeIconImage(icon);
    return;
  }
  const int w = icon->width, h = icon->height;
  const int oldLeft = Left(r), oldTop = Top(r);
  // The old place is restored before the icon is drawn at the new one; otherwise the drag would
  // leave a trail.
  RestoreBackgroundRect(oldLeft, oldTop, w, h);
  g_drag.lastX = x;
  g_drag.lastY = y;
  // With the icon at 40, a finger going from 100 to 108 puts it at 48. The origin then advances
  // even if an edge stops the icon, so it turns back as soon as the finger does.
  int left = oldLeft + x - g_drag.originX;
  int top = oldTop + y - g_drag.originY;
  g_drag.originX = x;
  g_drag.originY = y;
  if (left <= 0) left = 0;
  if (top <= 0) top = 0;
  if (left + w >= ScreenWidth()) left = ScreenWidth() - w;
  if (top + h >= ScreenHeight()) top = ScreenHeight() - h;
  SetRect(r, left, top, w, h);
  ConsolePrintf(
      "m_PStruFloatControl.xs = %d,ys == %d, xe == %d, ye == %d,mouseDwnX = %d,mouseDwnY = %d, xxx == %d.yyy == %d\n",
      left, top, left + w, top + h, g_drag.originX, g_drag.originY, x, y);
  // The place it left shows the page again.
  PostRegionUpdate(oldLeft, oldTop, w, h);
  DrawImageToScreen(icon, 0, left, top, 0);
  FreeIconImage(icon);
  g_ClickFlag.store(0);
}

void Release(EmuRecord* r, int x, int y) {
  // Compares with the press point, not the last move, so a drag that ends exactly where it began
  // still counts as a click.
  g_ClickFlag.store(x == g_drag.pressX && y == g_drag.pressY ? 1 : 0);
  const uint16_t var = FieldOf(r, &SpecialHead::varAddress);
  if (var != kNoAddress) {
    WriteByMode(var, FieldOf(r, &SpecialHead::writeMode), FieldOf(r, &FloatTextRecord::keyValue),
                FieldOf(r, &FloatTextRecord::keyIsAddress) != 0);
    if (FieldOf(r, &SpecialHead::autoUpload) != 0) {
      // The upload names the variable of this record's layout, not the touch layout's; its Modbus
      // settings are all 0, so a Modbus master writes nothing.
      uint8_t asTouch[offsetof(tarn::TouchHead, varAddress) + 2] = {};
      tarn::PutU16(asTouch, offsetof(tarn::TouchHead, varAddress), var);
      // Read back after the write, high byte first, so the upload carries what the variable now
      // holds rather than the raw key value.
      const uint8_t word[2] = {ReadVarHighByte(var), ReadVarLowByte(var)};
      SendVarChange(asTouch, word, 2);
    }
    PostEBMessage(nullptr, EB_VAR_CHANGED, 0, var);
  }
  // Outside the address test, so a control without a variable still runs its function.
  RunUserFunction(uint16_t(FieldOf(r, &FloatTextRecord::userFunction16)));
}

}  // namespace

int FloatTextProc(EmuRecord* record, int event, int, int point) {
  if (record == nullptr) return 0;
  int x, y;
  Point(point, &x, &y);
  switch (event) {
    case EB_SHOW_PAGE:
      ShowPage(record);
      break;
    case EB_PRESS:
      g_drag.originX = g_drag.pressX = g_drag.lastX = x;
      g_drag.originY = g_drag.pressY = g_drag.lastY = y;
      break;
    case EB_MOVE:
      Move(record, x, y);
      break;
    case EB_RELEASE:
      Release(record, x, y);
      break;
    default:
      break;
  }
  return 0;
}

void FloatControlReset() { g_drag = FloatDrag{}; }

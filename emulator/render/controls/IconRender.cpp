/*
 * Shows icon controls whose picture depends on a word of variable memory: one icon per value, a
 * start/stop animation, and a row or column of icons for single bits. A fourth kind draws nothing
 * itself and only sets up page playback in g_PagePlay. The display functions skip records too
 * short for their fields and poll Modbus when bit 0 of the mode is set. What must survive between
 * calls, such as the last value, the hold flag and the animation frame, is kept in the record's
 * own bytes.
 */
#include "emulator/render/controls/IconRender.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <cstdio>

#include "emulator/project/ProjectLoader.h"
#include "emulator/state/VarMemory.h"
#include "emulator/link/VarUpload.h"
#include "emulator/project/IconLibrary.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/draw/ScreenImage.h"
#include "platform/window/EmuWindow.h"
#include "shared/project/Records.h"

using tarn::AnimoIconRecord;
using tarn::BitIconRecord;
using tarn::DisplayHead;
using tarn::FieldEnd;
using tarn::PicMotionRecord;
using tarn::VarIconRecord;
using tarn::VarIconRuntime;

namespace {

// Limits a coordinate to what a RectU16 can hold: -5 becomes 0 instead of wrapping to 65531.
uint16_t ClampU16(int v) { return uint16_t(std::clamp(v, 0, 0xFFFF)); }

// Callers pass the end of the last field they touch, so a shorter record is skipped instead of
// being read past its end.
bool Fits(const EmuRecord* r, size_t bytes) { return r != nullptr && r->bytes.size() >= bytes; }

}  // namespace

// Finds the size of the first icon that exists between first and last, both included. The size is
// 0 x 0 when there is none.
void FirstIconSize(int library, int first, int last, int* w, int* h) {
  *w = *h = 0;
  first = std::max(first, 0);
  last = std::min(last, kIconSearchLimit);
  for (int n = first; n <= last; ++n) {
    ImageRecord* icon = GetIconImage(library, n);
    if (icon == nullptr) continue;
    *w = icon->width;
    *h = icon->height;
    FreeIconImage(icon);
    return;
  }
}

void VarIconDisp(EmuRecord* record, int mode) {
  if (!Fits(record, FieldEnd(&VarIconRuntime::hold))) return;
  if (mode & 1) ModBusPollVar(record->data(), 0);
  // A held icon ignores its variable from here on, though the poll above still goes out.
  if (FieldOf(record, &VarIconRuntime::hold) != 0) return;

  const uint16_t varAddr = FieldOf(record, &DisplayHead::varAddress);
  const int x = FieldOf(record, &VarIconRecord::x), y = FieldOf(record, &VarIconRecord::y);
  const int minValue = FieldOf(record, &VarIconRecord::minimum);
  const int maxValue = FieldOf(record, &VarIconRecord::maximum);
  const int minIcon = FieldOf(record, &VarIconRecord::iconAtMinimum);
  const int maxIcon = FieldOf(record, &VarIconRecord::iconAtMaximum);
  const int library = FieldOf(record, &VarIconRecord::library);
  const int opaque = FieldOf(record, &VarIconRecord::displayMode);
  const int pagePictures = FieldOf(record, &VarIconRecord::pagePictures);
  // Icons advanced per unit of value: values 0 to 5 on icons 10 to 20 give a step of 2, so value 3
  // shows icon 16. Equal limits give 0, which avoids dividing by zero.
  const int step = maxValue == minValue ? 0 : (maxIcon - minIcon) / (maxValue - minValue);
  auto setLastValue = [record](uint8_t v) { SetFieldOf(record, &VarIconRecord::lastValue, v); };
  auto hold = [record] { SetFieldOf(record, &VarIconRuntime::hold, uint8_t(1)); };

  const int v = ReadVarUInt16(varAddr);
  // The stored byte is read back as signed, so 255 becomes -1. No variable word can equal that,
  // which forces a draw after a page redraw.
  if (g_PageRedraw) setLastValue(255);
  if (v == int8_t(FieldOf(record, &VarIconRecord::lastValue)) && mode != kDispHold) return;
  setLastValue(uint8_t(v));

  // Here the icon fields hold page numbers, and only the two end values choose one. A value in
  // between leaves the picture as it is.
  if (pagePictures == 1) {
    int page;
    if (v == minValue) page = minIcon;
    else if (v == maxValue) page = maxIcon;
    else return;
    const int left = FieldOf(record, &DisplayHead::x1), top = FieldOf(record, &DisplayHead::y1);
    const int w = FieldOf(record, &DisplayHead::x2) - left, h = FieldOf(record, &DisplayHead::y2) - top;
    // The cut is taken from the same coordinates it is drawn to, so the control uncovers its own
    // part of the other page.
    DrawPagePictureRect(page, left, top, left, top, w, h);
    PostRegionUpdate(left, top, w, h);
    return;
  }

  ImageRecord* icon = nullptr;
  // A value outside the limits leaves icon null and falls through to the erasing code at the end.
  if (v >= minValue && v <= maxValue) icon = GetIconImage(library, minIcon + (v - minValue) * step);
  if (icon != nullptr) {
    const int w = icon->width, h = icon->height;
    if (mode == kDispHold) {
      hold();
      DrawImageToScreen(icon, opaque, x, y, 0);
    } else {
      // The background goes back first, so nothing of the previous icon remains where the new one
      // does not cover it.
      RestoreBackgroundRect(x, y, w, h);
      DrawImageToScreen(icon, opaque, x, y, 0);
      const RectU16 rect{ClampU16(x), ClampU16(y), ClampU16(x + w), ClampU16(y + h)};
      // Restoring the background also wiped other controls in this rectangle, so they are drawn
      // again before the region is posted.
      RedrawControlsInRect(varAddr, &rect);
      FreeOverlapList();
      if (g_OverlapRedrawn) {
        g_OverlapRedrawn = 0;
        // 254 reads back as -2, which matches no value, so the next call draws this icon again.
        setLastValue(254);
      }
    }
    PostRegionUpdate(x, y, w, h);
    FreeIconImage(icon);
    return;
  }

  int w, h;
  // Without an icon for the value, the area to erase takes its size from the first icon found in
  // the range.
  FirstIconSize(library, minIcon, maxIcon - 1, &w, &h);
  if (mode == kDispHold) {
    hold();
    return;
  }
  RestoreBackgroundRect(x, y, w, h);
  PostRegionUpdate(x, y, w, h);
}

// Shows a fixed icon at the stop value and moves the animation on by one frame per call at the
// start value. Other values change nothing on screen.
void PicMotionDisp(EmuRecord* record, int mode) {
  if (!Fits(record, FieldEnd(&PicMotionRecord::frame))) return;
  const int v = ReadVarUInt16(FieldOf(record, &DisplayHead::varAddress));
  if (mode & 1) ModBusPollVar(record->data(), 0);

  const int library = FieldOf(record, &PicMotionRecord::library);
  const int startIcon = FieldOf(record, &PicMotionRecord::firstIcon);
  // Fetched only to see that the animation's first icon exists; without it not even the stop icon
  // is drawn.
  ImageRecord* sizeIcon = GetIconImage(library, startIcon);
  if (sizeIcon == nullptr) {
    ConsolePrintf("open image fial %d, %d\n", library, startIcon);
    return;
  }
  FreeIconImage(sizeIcon);

  const int x = FieldOf(record, &PicMotionRecord::x), y = FieldOf(record, &PicMotionRecord::y);
  const int opaque = FieldOf(record, &PicMotionRecord::displayMode);
  auto frame = [record] { return int(FieldOf(record, &PicMotionRecord::frame)); };
  auto setFrame = [record](int f) { SetFieldOf(record, &PicMotionRecord::frame, uint8_t(f)); };
  int w = 0, h = 0;
  // Tested before the start value, so stopping wins if the two are equal.
  if (v == FieldOf(record, &PicMotionRecord::stopValue)) {
    DrawIcon(library, FieldOf(record, &PicMotionRecord::stopIcon), opaque, x, y, &w, &h, 0);
    if (w > 0) PostRegionUpdate(x, y, w, h);
    // With restart at 1 the next run begins at the first icon; otherwise it resumes from the frame
    // it had reached.
    if (FieldOf(record, &PicMotionRecord::restart) == 1) setFrame(startIcon);
    return;
  }
  if (v == uint16_t(FieldOf(record, &PicMotionRecord::startValue))) {
    if (frame() < startIcon) setFrame(startIcon);
    DrawIcon(library, frame(), opaque, x, y, &w, &h, 0);
    if (w > 0) PostRegionUpdate(x, y, w, h);
    // With icons 10 to 12 the calls draw 10, 11 and 12; the frame then becomes 13 and goes back to
    // 10.
    setFrame(frame() + 1);
    // A frame that wrapped past 255 has passed the end as well.
    if (frame() > FieldOf(record, &PicMotionRecord::lastIcon) || frame() == 0) setFrame(startIcon);
  }
}

void AnimoIconDisp(EmuRecord* record, int mode) {
  if (!Fits(record, sizeof(AnimoIconRecord))) return;
  if (mode & 1) ModBusPollVar(record->data(), 0);
  const int first = FieldOf(record, &AnimoIconRecord::startPos);
  g_PagePlay.active.store(1);
  EmuWindowResumeTicks();  // playback counts window ticks
  g_PagePlay.first.store(first);
  // Playback already inside its range keeps its current page, so displaying the control again does
  // not restart it.
  if (!g_PagePlay.inRange.load()) g_PagePlay.current.store(first);
  g_PagePlay.last.store(FieldOf(record, &AnimoIconRecord::endPos));
  g_PagePlay.ticksPerPage.store(FieldOf(record, &AnimoIconRecord::displayTime));
}

// Walks the variable from bit 15 down to bit 0 and gives each bit selected by the mask one place
// in the row or column.
void BitVarIconDisp(EmuRecord* record, int mode) {
  if (!Fits(record, FieldEnd(&BitIconRecord::frame))) return;
  if (mode & 1) ModBusPollVar(record->data(), 0);
  const int v = ReadVarUInt16(FieldOf(record, &DisplayHead::varAddress));
  const int mask = FieldOf(record, &BitIconRecord::bitMask);
  const int iconMode = FieldOf(record, &BitIconRecord::mode), move = FieldOf(record, &BitIconRecord::moveMode);
  const int library = FieldOf(record, &BitIconRecord::library), opaque = FieldOf(record, &BitIconRecord::opaque);
  const int offStart = FieldOf(record, &BitIconRecord::icon0Start), offEnd = FieldOf(record, &BitIconRecord::icon0End);
  const int onStart = FieldOf(record, &BitIconRecord::icon1Start), onEnd = FieldOf(record, &BitIconRecord::icon1End);
  const int x0 = FieldOf(record, &BitIconRecord::x), y0 = FieldOf(record, &BitIconRecord::y);
  const int step = FieldOf(record, &BitIconRecord::moveInterval);

  ImageRecord* sizeIcon = GetIconImage(library, onStart);
  if (sizeIcon == nullptr) {
    ConsolePrintf("open image fial %d, %d\n", library, onStart);
    return;
  }
  const int w = sizeIcon->width, h = sizeIcon->height;
  FreeIconImage(sizeIcon);
  const bool across = move == 0 || move == 2;
  const bool down = move == 1 || move == 3;
  // Room for 16 steps is reserved whatever the mask holds: x0 = 10, a width of 32 and a step of 40
  // give 682.
  int right = x0 + w + (across ? 16 * step : 0);
  int bottom = y0 + h + (down ? 16 * step : 0);
  if (right > ScreenWidth()) right = ScreenWidth() - 1;
  if (bottom > ScreenHeight()) bottom = ScreenHeight() - 1;
  auto frame = [record] { return int(FieldOf(record, &BitIconRecord::frame)); };
  auto setFrame = [record](int f) { SetFieldOf(record, &BitIconRecord::frame, uint8_t(f)); };
  setFrame(0);

  int x = x0, y = y0;
  for (int bit = 15; bit >= 0; --bit) {
    // A masked-out bit takes no place: with mask 0x8001, bit 15 sits at the start and bit 0 one
    // step further.
    if (!(mask >> bit & 1)) continue;
    const bool on = (v >> bit & 1) != 0;
    // What to draw for this bit: 0 nothing, 1 the start icon, 2 the animation.
    static const uint8_t kOff[8] = {1, 1, 1, 0, 0, 2, 2, 2};
    // Both tables are indexed by the icon mode. Mode 2, for example, shows the start icon for a
    // clear bit and the animation for a set one.
    static const uint8_t kOn[8] = {1, 0, 2, 1, 2, 1, 0, 2};
    const int what = iconMode < 8 ? (on ? kOn : kOff)[iconMode] : 0;
    const int first = on ? onStart : offStart, last = on ? onEnd : offEnd;
    if (what == 1) {
      DrawIcon(library, first, opaque, x, y, nullptr, nullptr, 0);
    } else if (what == 2) {
      DrawIcon(library, frame(), opaque, x, y, nullptr, nullptr, 0);
      setFrame(frame() + 1);
      if (frame() > last || frame() == 0) setFrame(first);
    }
    if (across) x += step;
    else if (down) y += step;
  }
  if (right > x0 && bottom > y0) PostRegionUpdate(x0, y0, right - x0, bottom - y0);
}

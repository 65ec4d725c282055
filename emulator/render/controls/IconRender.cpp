#include "emulator/render/controls/IconRender.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <cstdio>

#include "emulator/core/ProjectLoader.h"
#include "emulator/core/VarMemory.h"
#include "emulator/core/VarUpload.h"
#include "emulator/render/draw/IconLibrary.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/draw/ScreenImage.h"
#include "platform/window/EmuWindow.h"
#include "shared/project/Records.h"

namespace {

using tarn::GetI16;
using tarn::GetU16;

// Icon numbers of either library format stay far below this; a range search stops here.
constexpr int kIconSearchLimit = 1024;

uint16_t ClampU16(int v) { return uint16_t(std::clamp(v, 0, 0xFFFF)); }

bool Fits(const EmuRecord* r, size_t bytes) { return r != nullptr && r->bytes.size() >= bytes; }

// Width and height of the first icon of first .. last that exists (0, 0 when none).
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

}  // namespace

void VarIconDisp(EmuRecord* record, int mode) {
  if (!Fits(record, kVarIconHold + 1)) return;
  uint8_t* d = record->data();
  if (mode & 1) ModBusPollVar(d, 0);
  if (d[kVarIconHold] != 0) return;

  const uint16_t varAddr = GetU16(d, 172);
  const int x = GetI16(d, 180), y = GetI16(d, 182);
  const int minValue = GetU16(d, 184), maxValue = GetU16(d, 186);
  const int minIcon = GetI16(d, 188), maxIcon = GetI16(d, 190);
  const int library = d[192], opaque = d[193], pagePictures = d[194];
  const int step = maxValue == minValue ? 0 : (maxIcon - minIcon) / (maxValue - minValue);

  const int v = ReadVarUInt16(varAddr);
  if (g_PageRedraw) d[kVarIconLastValue] = 255;
  if (v == int8_t(d[kVarIconLastValue]) && mode != kDispHold) return;
  d[kVarIconLastValue] = uint8_t(v);

  if (pagePictures == 1) {
    int page;
    if (v == minValue) page = minIcon;
    else if (v == maxValue) page = maxIcon;
    else return;
    const int left = GetI16(d, 2), top = GetI16(d, 4);
    const int w = GetI16(d, 6) - left, h = GetI16(d, 8) - top;
    DrawPagePictureRect(page, left, top, left, top, w, h);
    PostRegionUpdate(left, top, w, h);
    return;
  }

  ImageRecord* icon = nullptr;
  if (v >= minValue && v <= maxValue) icon = GetIconImage(library, minIcon + (v - minValue) * step);
  if (icon != nullptr) {
    const int w = icon->width, h = icon->height;
    if (mode == kDispHold) {
      d[kVarIconHold] = 1;
      DrawImageToScreen(icon, opaque, x, y, 0);
    } else {
      RestoreBackgroundRect(x, y, w, h);
      DrawImageToScreen(icon, opaque, x, y, 0);
      const RectU16 rect{ClampU16(x), ClampU16(y), ClampU16(x + w), ClampU16(y + h)};
      RedrawControlsInRect(varAddr, &rect);
      FreeOverlapList();
      if (g_OverlapRedrawn) {
        g_OverlapRedrawn = 0;
        d[kVarIconLastValue] = 254;
      }
    }
    PostRegionUpdate(x, y, w, h);
    FreeIconImage(icon);
    return;
  }

  int w, h;
  FirstIconSize(library, minIcon, maxIcon - 1, &w, &h);
  if (mode == kDispHold) {
    d[kVarIconHold] = 1;
    return;
  }
  RestoreBackgroundRect(x, y, w, h);
  PostRegionUpdate(x, y, w, h);
}

void PicMotionDisp(EmuRecord* record, int mode) {
  if (!Fits(record, kMotionFrame + 1)) return;
  uint8_t* d = record->data();
  const int v = ReadVarUInt16(GetU16(d, 172));
  if (mode & 1) ModBusPollVar(d, 0);

  const int startIcon = GetI16(d, 192);
  ImageRecord* sizeIcon = GetIconImage(d[196], startIcon);
  if (sizeIcon == nullptr) {
    ConsolePrintf("open image fial %d, %d\n", d[196], startIcon);
    return;
  }
  FreeIconImage(sizeIcon);

  const int x = GetI16(d, 180), y = GetI16(d, 182);
  const int library = d[196], opaque = d[197];
  int w = 0, h = 0;
  if (v == GetU16(d, 186)) {
    DrawIcon(library, GetI16(d, 190), opaque, x, y, &w, &h, 0);
    if (w > 0) PostRegionUpdate(x, y, w, h);
    if (GetI16(d, 184) == 1) d[kMotionFrame] = uint8_t(startIcon);
    return;
  }
  if (v == GetU16(d, 188)) {
    if (d[kMotionFrame] < startIcon) d[kMotionFrame] = uint8_t(startIcon);
    DrawIcon(library, d[kMotionFrame], opaque, x, y, &w, &h, 0);
    if (w > 0) PostRegionUpdate(x, y, w, h);
    d[kMotionFrame] = uint8_t(d[kMotionFrame] + 1);
    // A frame that wrapped past 255 has passed the end as well.
    if (d[kMotionFrame] > GetI16(d, 194) || d[kMotionFrame] == 0) d[kMotionFrame] = uint8_t(startIcon);
  }
}

void AnimoIconDisp(EmuRecord* record, int mode) {
  if (!Fits(record, 188)) return;
  const uint8_t* d = record->data();
  if (mode & 1) ModBusPollVar(d, 0);
  g_PagePlay.active.store(1);
  EmuWindowResumeTicks();  // playback counts window ticks
  g_PagePlay.first.store(GetI16(d, 182));
  if (!g_PagePlay.inRange.load()) g_PagePlay.current.store(GetI16(d, 182));
  g_PagePlay.last.store(GetI16(d, 184));
  g_PagePlay.ticksPerPage.store(GetI16(d, 186));
}

void BitVarIconDisp(EmuRecord* record, int mode) {
  if (!Fits(record, kBitIconFrame + 1)) return;
  uint8_t* d = record->data();
  if (mode & 1) ModBusPollVar(d, 0);
  const int v = ReadVarUInt16(GetU16(d, 172));
  const int mask = GetU16(d, 182);
  const int iconMode = d[184], move = d[185], library = d[186], opaque = d[187];
  const int offStart = GetI16(d, 188), offEnd = GetI16(d, 190);
  const int onStart = GetI16(d, 192), onEnd = GetI16(d, 194);
  const int x0 = GetI16(d, 196), y0 = GetI16(d, 198), step = GetI16(d, 200);

  ImageRecord* sizeIcon = GetIconImage(library, onStart);
  if (sizeIcon == nullptr) {
    ConsolePrintf("open image fial %d, %d\n", library, onStart);
    return;
  }
  const int w = sizeIcon->width, h = sizeIcon->height;
  FreeIconImage(sizeIcon);
  const bool across = move == 0 || move == 2;
  const bool down = move == 1 || move == 3;
  int right = x0 + w + (across ? 16 * step : 0);
  int bottom = y0 + h + (down ? 16 * step : 0);
  if (right > ScreenWidth()) right = ScreenWidth() - 1;
  if (bottom > ScreenHeight()) bottom = ScreenHeight() - 1;
  d[kBitIconFrame] = 0;

  int x = x0, y = y0;
  for (int bit = 15; bit >= 0; --bit) {
    if (!(mask >> bit & 1)) continue;
    const bool on = (v >> bit & 1) != 0;
    // What to draw for this bit: 0 nothing, 1 the start icon, 2 the animation.
    static const uint8_t kOff[8] = {1, 1, 1, 0, 0, 2, 2, 2};
    static const uint8_t kOn[8] = {1, 0, 2, 1, 2, 1, 0, 2};
    const int what = iconMode < 8 ? (on ? kOn : kOff)[iconMode] : 0;
    const int first = on ? onStart : offStart, last = on ? onEnd : offEnd;
    if (what == 1) {
      DrawIcon(library, first, opaque, x, y, nullptr, nullptr, 0);
    } else if (what == 2) {
      DrawIcon(library, d[kBitIconFrame], opaque, x, y, nullptr, nullptr, 0);
      d[kBitIconFrame] = uint8_t(d[kBitIconFrame] + 1);
      if (d[kBitIconFrame] > last || d[kBitIconFrame] == 0) d[kBitIconFrame] = uint8_t(first);
    }
    if (across) x += step;
    else if (down) y += step;
  }
  if (right > x0 && bottom > y0) PostRegionUpdate(x0, y0, right - x0, bottom - y0);
}

#include "emulator/render/controls/SliderRender.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <cstdio>

#include "emulator/core/PanelConfig.h"
#include "emulator/core/ProjectLoader.h"
#include "emulator/core/VarMemory.h"
#include "emulator/core/VarUpload.h"
#include "emulator/render/draw/IconLibrary.h"
#include "emulator/render/draw/ScreenImage.h"
#include "shared/project/Records.h"

void SliderBlockDisp(EmuRecord* record, int mode) {
  if (record == nullptr || record->bytes.size() < 202) return;
  const uint8_t* d = record->data();
  if (mode & 1) ModBusPollVar(d, 0);
  const uint16_t varAddr = tarn::GetU16(d, 172);
  int v;
  switch (d[196]) {
    case 0: v = ReadVarUInt16(varAddr); break;
    case 1: v = ReadVarHighByte(varAddr); break;
    case 2: v = ReadVarLowByte(varAddr); break;
    default: v = 0; break;
  }
  const int minValue = tarn::GetU16(d, 180), maxValue = tarn::GetU16(d, 182);
  if (v < minValue) v = minValue;
  if (v > maxValue) v = maxValue;
  const int library = d[194], thumbIcon = tarn::GetU16(d, 188);
  ImageRecord* thumb = GetIconImage(library, thumbIcon);
  if (thumb == nullptr) {
    ConsolePrintf("open image fial %d, %d\n", library, thumbIcon);
    return;
  }
  if (maxValue == minValue) {
    FreeIconImage(thumb);
    return;
  }
  const float f = float(v - minValue) / float(maxValue - minValue);
  const int start = tarn::GetU16(d, 184), end = tarn::GetU16(d, 186), cross = tarn::GetU16(d, 190);
  const int span = end - start, offset = d[192], opaque = d[195];
  const int tw = thumb->width, th = thumb->height;

  if (d[193] != 0) {
    const int pos = int(f * float(span)) + start;
    int rows = span;
    if (span + th + start > ScreenHeight()) rows = ScreenHeight() - start;
    RestoreBackgroundRect(cross, start, tw, rows);
    DrawImageToScreen(thumb, opaque, cross, pos - offset, 0);
    const int bottom = std::min(end + th, ScreenHeight());
    if (bottom > start) PostRegionUpdate(cross, start, tw, bottom - start);
    FreeIconImage(thumb);
    return;
  }

  int pos = int(f * float(span)) + start;
  if (PanelConfigByte(kCfgSysFlags) & kCfgRotateBit) pos = int(float(end) - f * float(span) - float(tw));
  const int rows = th;
  if (d[198] == 0) {
    RestoreBackgroundRect(start - offset, cross, span + tw, rows);
  } else if (ImageRecord* bar = GetIconImage(library, d[199])) {
    DrawImageTailToScreen(bar, opaque, start, cross, pos - start, 0, 0);
    PostRegionUpdate(start, cross, bar->width, rows);
    FreeIconImage(bar);
  }
  if (d[197] != 1) {
    DrawImageToScreen(thumb, opaque, pos - offset, cross, 0);
    const int left = std::max(start - tw, 0), right = std::min(end + tw, ScreenWidth());
    if (right > left) PostRegionUpdate(left, cross, right - left, rows);
  }
  FreeIconImage(thumb);
}

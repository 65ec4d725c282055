/*
 * Turns a variable's current value into a place between the two ends of a scale and repaints the
 * thumb there. The value is clamped and mapped to a fraction of its range, then a vertical or a
 * horizontal branch draws. The thumb goes on after the background or bar, so it stays on top. Once
 * obtained, its image must be released on each way out.
 */
#include "emulator/render/controls/SliderRender.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <cstdio>

#include "emulator/state/PanelConfig.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/VarMemory.h"
#include "emulator/link/VarUpload.h"
#include "emulator/project/IconLibrary.h"
#include "emulator/render/draw/ScreenImage.h"
#include "shared/project/Records.h"

using tarn::SliderBlockRecord;

void SliderBlockDisp(EmuRecord* record, int mode) {
  if (record == nullptr || record->bytes.size() < sizeof(SliderBlockRecord)) return;
  if (mode & 1) ModBusPollVar(record->data(), 0);
  const uint16_t varAddr = FieldOf(record, &tarn::DisplayHead::varAddress);
  int v;
  switch (FieldOf(record, &SliderBlockRecord::varPart)) {
    case 0: v = ReadVarUInt16(varAddr); break;
    case 1: v = ReadVarHighByte(varAddr); break;
    case 2: v = ReadVarLowByte(varAddr); break;
    default: v = 0; break;
  }
  // The layout's words are read unsigned here: values and screen positions of 0..65535.
  auto word = [record](int16_t SliderBlockRecord::*field) { return int(uint16_t(FieldOf(record, field))); };
  const int minValue = word(&SliderBlockRecord::startValue), maxValue = word(&SliderBlockRecord::endValue);
  // Clamping keeps the fraction below within 0..1: on a scale of 0..200 a value of 230 counts as
  // 200.
  if (v < minValue) v = minValue;
  if (v > maxValue) v = maxValue;
  const int library = FieldOf(record, &SliderBlockRecord::library), thumbIcon = word(&SliderBlockRecord::sliderIcon);
  ImageRecord* thumb = GetIconImage(library, thumbIcon);
  if (thumb == nullptr) {
    ConsolePrintf("open image fial %d, %d\n", library, thumbIcon);
    return;
  }
  // Equal ends would make the division below divide by zero; the thumb is already held here, so it
  // is released first.
  if (maxValue == minValue) {
    FreeIconImage(thumb);
    return;
  }
  // With values 0..200 and positions 100..500, a value of 50 gives f = 0.25 and pos = 200.
  const float f = float(v - minValue) / float(maxValue - minValue);
  const int start = word(&SliderBlockRecord::startPos), end = word(&SliderBlockRecord::endPos);
  const int cross = word(&SliderBlockRecord::crossPos);
  const int span = end - start, offset = FieldOf(record, &SliderBlockRecord::iconOffset);
  const int opaque = FieldOf(record, &SliderBlockRecord::displayMode);
  const int tw = thumb->width, th = thumb->height;

  if (FieldOf(record, &SliderBlockRecord::scaleMode) != 0) {  // vertical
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
  // Rotated, the distance is measured back from the far end, less the thumb's width: positions
  // 100..500, f = 0.25 and a thumb 20 wide give 380.
  if (PanelConfigByte(kCfgSysFlags) & kCfgRotateBit) pos = int(float(end) - f * float(span) - float(tw));
  const int rows = th;
  if (FieldOf(record, &SliderBlockRecord::progressBar) == 0) {
    RestoreBackgroundRect(start - offset, cross, span + tw, rows);
  } else if (ImageRecord* bar = GetIconImage(library, FieldOf(record, &SliderBlockRecord::progressIcon))) {
    DrawImageTailToScreen(bar, opaque, start, cross, pos - start, 0, 0);
    PostRegionUpdate(start, cross, bar->width, rows);
    FreeIconImage(bar);
  }
  // A hidden thumb still had to be loaded, since its height sets the rows posted for the bar.
  if (FieldOf(record, &SliderBlockRecord::sliderHidden) != 1) {
    DrawImageToScreen(thumb, opaque, pos - offset, cross, 0);
    const int left = std::max(start - tw, 0), right = std::min(end + tw, ScreenWidth());
    if (right > left) PostRegionUpdate(left, cross, right - left, rows);
  }
  FreeIconImage(thumb);
}

// Renderers that turn icons: the rotating icon (ICON_ROTATE, angle from a variable) and the dial
// clock (RTC_CLOCK, three hands from the panel clock). Runtime thread only.
#pragma once

#include "shared/image/ImageRecord.h"

struct EmuRecord;

void IconRotateDisp(EmuRecord* record, int mode);
void RtcClockDisp(EmuRecord* record, int mode);

// Draws the image turned counter-clockwise by `angle` degrees (0..360) so that its point
// (px, py) lands on screen point (x, y): bilinear sampling in 1/1024 fixed point, honouring a
// colour key (2 bytes per pixel, kind 2) or the alpha byte (3 bytes per pixel). Draws into the
// render image only; no region update.
void RotateIconToScreen(const ImageRecord* image, float angle, int x, int y, int px, int py);
// The pivot (*px, *py) moved into the bounding box of the image turned by `angle` degrees.
void RotatedPivot(float angle, int w, int h, int* px, int* py);

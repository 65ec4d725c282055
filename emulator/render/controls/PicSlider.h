// The multi-icon slider (special kind 2): its icons laid end to end in one off-screen strip, the
// part of the strip inside the control drawn on the render image, slid with the touch; a click on
// an icon, or on one of its touch areas, writes a key value, reports it and may show a page.
//
// Run-time state in the record: the slide offset (i32 at 196, 0 or negative along the slide axis)
// and the strip's width and height (i16 at 204 and 206); the strip's pixels are the record's
// `strip` (RGB565, StripWidth per row). Runtime thread only.
#pragma once
#include <cstdint>
#include <string>

#include "shared/image/ImageRecord.h"

struct EmuRecord;

// The strip's side along the slide axis fits its 16-bit field; the whole strip is kept below
// kSliderStripMaxPixels. A slider whose strip would pass either limit draws nothing (its clicks
// still act).
constexpr int kSliderStripMaxSide = 32767;
constexpr int64_t kSliderStripMaxPixels = 8 * 1024 * 1024;

// Events 0x8001 (page show), 522, 523 and 524 (p2 = x | y << 16); others are ignored.
int PicSliderProc(EmuRecord* record, int code, int p1, int p2);
// Forgets the press point shared by all sliders (a new run).
void PicSliderReset();

// Decodes the picture and copies it into the strip with its top-left corner at (x, y), clipped to
// the strip. A name ending in ".png" (any case) is a PNG, drawn over the slot by its alpha; else
// BMP when the first of the last three characters is b or B (16-bit pixels as they are, 24-bit
// converted to RGB565, other depths not at all), else JPEG. "decode bitmap file fail!!!" on the
// console when it cannot be decoded.
void LoadPictureIntoStrip(const std::string& path, int x, int y, ImageRecord* strip);

// Draws the window of the record's strip, moved by dx (horizontal) or dy (vertical) within the
// strip's ends, into `image` at (x, y): min(h, IconHeight) rows of at most w pixels.
void SliderBlit(ImageRecord* image, int x, int y, int dx, int dy, int w, int h, EmuRecord* record);

// The press (522) or release (524) on icon i at screen point (x, y): the icon's first touch area
// under the point, or the icon itself.
void SliderIconTouch(EmuRecord* record, int i, int code, int x, int y);

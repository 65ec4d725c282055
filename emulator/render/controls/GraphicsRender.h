// The basic graphics control: a command block in variable memory at the control's variable
// address (command word, item count, items; big-endian words) drawn into the render image each
// time the control is displayed. Runtime thread only.
#pragma once
#include <cstdint>

#include "emulator/state/Rect.h"
#include "shared/image/ImageRecord.h"

struct EmuRecord;

// Runs the block at `VarAddr` over the render image, then reports the control's rectangle.
void BaseGraphicDisp(EmuRecord* record, int mode);
// One block's work budget: the items of the commands that may each cover the whole screen (filled
// rectangles, picture cuts, icons, flood fills, text, inverted rectangles, bit patterns, pixel
// blocks, double-size copies) write at most about this many screens of pixels. The item that
// reaches it is drawn whole; the rest of the block is skipped with one console line.
constexpr int kGraphicBudgetScreens = 4;
long GraphicBlockBudget();  // kGraphicBudgetScreens x the screen's pixels
// Runs `count` items of the command (low byte of `command`) read from word `items` on; items that
// would run past the end of variable memory are not run, nor those past the work budget. `clip`
// is the control's rectangle.
void BaseGraphicRun(uint16_t command, int16_t count, uint32_t items, const RectU16* clip);

// Flood fill of the region of colour `old` through (x, y): an upward then a downward pass of runs
// over a ring of 4095 queued points. Nothing when old == fill or (x, y) lies outside the image.
// Returns the pixels it wrote (a pixel written in both passes counts twice).
long FloodFill(ImageRecord* image, int x, int y, uint16_t old, uint16_t fill);
// The RGB565 pixel (x, y) of a 2-byte image; 0 outside it.
uint16_t ReadRenderPixel(const ImageRecord* image, int x, int y);

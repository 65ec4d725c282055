// Operations on image records for the page display and the renderers: conversion of decoded
// pictures to RGB565, bilinear scaling, blits into the screen images, and the drawing primitives.
// Every routine clips to the bounds of the images it reads and writes; the clip rectangles narrow
// that further.
#pragma once
#include <cstdint>

#include "emulator/state/Rect.h"
#include "shared/image/ImageRecord.h"

// ---- conversions and scaling ----

// 3-byte (blue, green, red) or 4-byte (blue, green, red, alpha) pixels into a 2-byte image of the
// same size: high byte (R & 0xF8) | (G >> 5), low byte ((G >> 2) << 5) | (B >> 3). 1 on success, 0
// with a console message.
int Conver24to16(ImageRecord* dst, const ImageRecord* src);
int Conver32to16(ImageRecord* dst, const ImageRecord* src);

// Fills dst with src scaled to dst's size, 10-bit fixed-point bilinear, byte by byte (the fourth
// byte of 4-byte pixels is left as dst had it). Both must have the same bytes per pixel. Returns
// dst, or null with a console message when the images do not fit together.
ImageRecord* ScaleImageBilinear(ImageRecord* dst, const ImageRecord* src);

// ---- blits into 2-byte screen images (RGB565 low byte first) ----

// Draws the w x h rectangle of src that starts at (sx, sy) with its top-left at (dx, dy) of dst,
// clipped to both images:
//   2 bytes per pixel, kind 2: pixels stored high byte first; a pixel equal to the key leaves dst
//     alone unless `opaque` is non-zero;
//   2 bytes per pixel, other kinds: rows copied (width x 2 bytes, never the row padding);
//   3 bytes per pixel: RGB565 high byte, low byte, alpha, blended by the alpha;
//   4 bytes per pixel: blue, green, red, alpha, blended by the alpha.
// Returns the rectangle of dst that was drawn; right == left or bottom == top when nothing was.
RectU16 BlitImageRect(ImageRecord* dst, int dx, int dy, const ImageRecord* src, int sx, int sy, int w, int h,
                      int opaque);
// The whole of src at (x, y).
RectU16 BlitImage(ImageRecord* dst, const ImageRecord* src, int x, int y, int opaque);
// Plain copy of a w x h rectangle between images of the same bytes per pixel (screen image to
// screen image, window buffer slots), clipped to both. Returns the rectangle of dst written.
RectU16 CopyImageRect(ImageRecord* dst, int dx, int dy, const ImageRecord* src, int sx, int sy, int w, int h);
// The whole of src into dst at (0, 0): one copy when both have the same rows, else CopyImageRect.
void CopyWholeImage(ImageRecord* dst, const ImageRecord* src);

// ---- drawing primitives ----
// Colour of DrawPixelOnImg, DrawROIPt, DrawRectOnImage and DrawCircleOnImage: written with as many
// bytes as the image has per pixel: 1 = bits 0-7; 2 = bits 0-7, 8-15; 3 = bits 16-23, 8-15, 0-7;
// 4 = bits 0-7, 8-15, 16-23, 24-31. The other primitives take a 16-bit RGB565 colour.

// Sets (x, y) when it lies in the image and in the clip (all edges included). 1 when set.
int DrawPixelOnImg(ImageRecord* img, int x, int y, uint32_t colour, const RectU16* clip);
// Line from (x1, y1) to (x2, y2) without its start point; points in column 0 or row 0 are not
// drawn; clip edges included. 0 when both ends are equal or the image is missing, else 1.
// Line, circle and arc walk only the steps whose points fall inside the clip and the image, so
// their cost follows what they draw, not the coordinates or radius they are given.
int DrawROIPt(ImageRecord* img, int x1, int y1, int x2, int y2, uint32_t colour, const RectU16* clip);
// The four sides as lines; stops at the first side that draws nothing and then returns 0 with a
// console message.
int DrawRectOnImage(ImageRecord* img, int x1, int y1, int x2, int y2, uint32_t colour, const RectU16* clip);
// Columns x1 .. x2-1 and rows y1 .. y2-1, narrowed to the clip (edges included) and the image.
void FillRectOnImage(ImageRecord* img, int x1, int y1, int x2, int y2, uint16_t colour, const RectU16* clip);
// Rows y1 .. y2-1 of column x: nothing unless clip.left <= x <= clip.right, y2 >= clip.top and
// y1 <= clip.bottom; y2 is lowered to clip.bottom and y1 raised to clip.top. Returns the number of
// pixels set.
int DrawVLineOnImage(ImageRecord* img, int x, int y1, int y2, uint16_t colour, const RectU16* clip);
// Midpoint circle outline through DrawPixelOnImg. 0 when the image is missing, else 1.
int DrawCircleOnImage(ImageRecord* img, int cx, int cy, int r, uint32_t colour, const RectU16* clip);
// The part of the circle from angle `start` to angle `end` (half degrees), counter-clockwise as seen
// on the screen; clip left and top included, right and bottom excluded. 0 when the image is missing.
int DrawArcOnImage(ImageRecord* img, int cx, int cy, int r, int start, int end, uint16_t colour,
                   const RectU16* clip);

// Text output into the render image with the bitmap fonts: DrawTextInRect by font number (one
// line or wrapped), and DrawTextFlow from two open font files of the font handle table. Both draw
// into a work copy of the target rectangle (from the saved page background, or the screen) and
// copy it back in one pass. Runtime thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "emulator/state/Rect.h"

struct EmuFontEntry;
struct EmuFontFile;

// A w x h buffer of RGB565 pixels, low byte first.
struct WorkBuffer {
  int w = 0;
  int h = 0;
  // The field row that row 0 of px holds: the file-handle drawers leave a turned field's rows past
  // the screen's right edge out of the buffer and draw their text that many rows higher.
  int firstRow = 0;
  std::vector<uint8_t> px;
  uint16_t Get(int x, int y) const {
    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 2;
    return uint16_t(px[i] | px[i + 1] << 8);
  }
  void Set(int x, int y, uint16_t v) {
    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 2;
    px[i] = uint8_t(v & 0xFF);
    px[i + 1] = uint8_t(v >> 8);
  }
};

// rect's Right and Bottom are lowered to the screen. Posts a region update only for an empty text.
void DrawTextInRect(const char* text, RectU16* rect, int fontNumber, int size, uint16_t colour,
                    int fromScreen, int proportional, int singleLine, int align);
void DrawTextLine(const EmuFontEntry* single, const EmuFontEntry* dbl, WorkBuffer* buffer,
                  const char* line, int y, int size, int fontNumber, uint16_t colour, int align,
                  int proportional);
int MeasureTextWidth(const EmuFontEntry* single, const EmuFontEntry* dbl, int size, int fontNumber,
                     const char* line, int proportional);
void DrawMonoGlyph(int x, int y, int glyphWidth, int glyphHeight, WorkBuffer* buffer,
                   const uint8_t* rows, size_t rowsSize, int skip, uint16_t colour);
void BlendGreyGlyph(int x, int y, int glyphWidth, int glyphHeight, WorkBuffer* buffer,
                    const uint8_t* glyph, size_t glyphSize, uint16_t colour);

// Wrapped text from open font files (1-bit headerless glyphs); the end position
// (top of the last line - Top) << 16 | pen x. Turned a quarter when the display-direction bit is set.
int DrawTextFlow(const EmuFontFile* dbl, const EmuFontFile* single, const char* text, int size,
                 int left, int top, int right, int bottom, uint16_t colour, int charGap,
                 int lineGap, int proportional);

// One line of DrawTextFlow (fixed pitch, no line gap) whose left edge stands at screen x, which may
// lie left or right of the box: clipped to the box (left, top) .. (right, bottom), which shows the
// saved background around it. The scrolling text's drawer.
void DrawTextScrolled(const EmuFontFile* dbl, const EmuFontFile* single, const char* text, int size, int x,
                      int left, int top, int right, int bottom, uint16_t colour, int charGap);

// Single-byte text in a field of `cells` cells (size wide, 2 x size high, size raised to 4), fixed
// pitch from the saved background: (x, y)-(x + cells x size, y + 2 x size), or on a turned screen
// (x, y)-(x + 2 x size, y + cells x size) with the text running down. 0 cells or less:
// "maxlen <= 0" on the console, nothing drawn; an empty text restores the field and reports it.
void DrawAsciiText(const EmuFontFile* single, int x, int y, const char* text, int cells, int size,
                   uint16_t colour);
// One line placed by ink (double-byte s x s, single-byte s/2 x s), advance ink width + 1; stops at
// a line feed or the right edge. fill = 1 paints the rectangle in fillColour first.
void DrawTextRun(const EmuFontFile* dbl, const EmuFontFile* single, const char* text, int size,
                 int left, int top, int right, int bottom, uint16_t colour, uint16_t fillColour,
                 int fill);

// One line into the caller's buffer from (x, y): double-byte glyphs read at baseSize and scaled
// to size (grey edges), single-byte glyphs at size/2 x size unscaled; crop = 1 places glyphs by
// their ink. Stops at a line feed or when x reaches the buffer's width; nothing for y outside it.
void DrawScaledText(const EmuFontFile* dbl, const EmuFontFile* single, const char* text, int baseSize,
                    int size, int x, int y, WorkBuffer* buffer, uint16_t colour, int crop);

// Work copies of a screen rectangle: plain, and quarter-turned (work (j, i) = screen
// (x + rows - 1 - i, y + j)).
void ReadWorkRect(WorkBuffer* buffer, int fromScreen, int x, int y, int w, int h);
void WriteWorkRect(const WorkBuffer& buffer, int x, int y);
void ReadWorkRectRotated(WorkBuffer* buffer, int x, int y, int width, int rows);
void WriteWorkRectRotated(const WorkBuffer& buffer, int x, int y, int width, int rows);

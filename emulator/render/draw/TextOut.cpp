/*
 * Draws text into RGB565 pixels. Most of the drawers read a rectangle of the screen or background
 * image into a work buffer, put glyphs into it and write it back to the render image, so the
 * screen edges are handled by the read and the write and the field edges by the glyph routines.
 * 1-bit glyphs end in InkBits, glyphs with a coverage byte per pixel in BlendGreyGlyph. For a
 * turned screen the buffer is read and written a quarter turn round, so the layout loops still run
 * left to right. A byte below 0x80 is one character; any other starts a pair.
 */
#include "emulator/render/draw/TextOut.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "emulator/state/PanelConfig.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/render/draw/ImageOps.h"
#include "emulator/render/draw/ScreenImage.h"
#include "shared/fonts/FontRes.h"

namespace {

constexpr size_t kLineBufferSize = 4096;

const ImageRecord* SourceImage(int fromScreen) { return fromScreen ? g_ScreenImage : g_PageBackImage; }

struct Cell {
  int cw, ch, lineHeight, s;
};
// From font number 10 on, size is the cell height: 16 gives single-byte cells of 8 x 16 and
// double-byte cells 16 wide. Below 10, size is the cell width: 8 gives 8 x 16, and s is 0 because
// double-byte characters are neither measured nor drawn there.
Cell CellOf(int fontNumber, int size) {
  if (fontNumber >= 10) return {size / 2, size, size, size};
  return {size, 2 * size, 2 * size, 0};
}

bool HasFile(const EmuFontEntry* f) { return f != nullptr && f->font.file != nullptr; }

// Gap entry of code c for the single-byte font at cell width cw; false when there is none.
bool GapEntry(const EmuFontEntry* f, int cw, int c, int* b0, int* b1) {
  if (f == nullptr || f->gap.empty() || cw < 4 || cw > 64) return false;
  size_t at;
  if (f->Headerless()) {
    if (c < 0 || c > 127) return false;
    // One 256-byte block for each cell width from 4 up, two bytes for each code from 0: width 8
    // and code 65 give 4 * 256 + 130 = 1154.
    at = size_t(cw - 4) * 256 + 2 * size_t(c);
  } else {
    if (c < 32 || c > 127) return false;
    // These blocks start at code 32 and are 192 bytes long: width 8 and code 65 give 4 * 192 + 66
    // = 834.
    at = size_t(cw - 4) * 192 + 2 * size_t(c - 32);
  }
  if (at + 1 >= f->gap.size()) return false;
  *b0 = static_cast<int8_t>(f->gap[at]);
  *b1 = static_cast<int8_t>(f->gap[at + 1]);
  return true;
}

// Length of the character at p (1 or 2); 0 at the end or for a lead byte without its trail.
int CharLen(const char* p) {
  if (p[0] == 0) return 0;
  if (static_cast<uint8_t>(p[0]) < 0x80) return 1;
  return p[1] == 0 ? 0 : 2;
}

// Columns [j0, j1) and rows [i0, i1) of a w x h rectangle at (x, y) that lie on the image; false
// when none does.
struct Overlap {
  int j0, j1, i0, i1;
};
// A rectangle 20 wide at x = -5 on a 320-wide image keeps columns 5 to 19; at x = 310 it keeps 0
// to 9. When it misses the image the ranges come out empty or reversed, so the callers use them
// only after a true result.
bool OverlapOf(const ImageRecord* img, int64_t x, int64_t y, int w, int h, Overlap* o) {
  if (img == nullptr || img->cptr == nullptr) return false;
  o->j0 = int(std::max<int64_t>(0, -x));
  o->j1 = int(std::min<int64_t>(w, img->width - x));
  o->i0 = int(std::max<int64_t>(0, -y));
  o->i1 = int(std::min<int64_t>(h, img->height - y));
  return o->j0 < o->j1 && o->i0 < o->i1;
}

uint8_t* ImageAt(const ImageRecord* img, int64_t x, int64_t y) {
  return img->cptr + size_t(y) * size_t(img->stride) + size_t(x) * 2;
}
size_t WorkAt(const WorkBuffer& b, int j, int i) { return (size_t(i) * size_t(b.w) + size_t(j)) * 2; }

// Work (j, i) lies at image (x + rows - 1 - i, y + j): the rectangle's rows are image columns.
bool TurnedOverlapOf(const ImageRecord* img, int64_t x, int64_t y, int w, int h, int rows, Overlap* o) {
  if (img == nullptr || img->cptr == nullptr) return false;
  const int64_t last = x + rows - 1;  // image column of work row 0
  // With x = 300, rows = 32 and an image 320 wide, last is 331 and i0 is 12: work rows 0 to 11 lie
  // past the right edge and row 12 lands on column 319.
  o->i0 = int(std::max<int64_t>(0, last - (img->width - 1)));
  o->i1 = int(std::min<int64_t>(h, last + 1));
  o->j0 = int(std::max<int64_t>(0, -y));
  o->j1 = int(std::min<int64_t>(w, img->height - y));
  return o->j0 < o->j1 && o->i0 < o->i1;
}

}  // namespace

void ReadWorkRect(WorkBuffer* buffer, int fromScreen, int x, int y, int w, int h) {
  buffer->w = std::max(w, 0);
  buffer->h = std::max(h, 0);
  // The buffer takes the full size asked for and is zeroed, so positions in it stay relative to
  // (x, y) when the rectangle hangs over an edge, and the pixels off the image are black.
  buffer->px.assign(size_t(buffer->w) * size_t(buffer->h) * 2, 0);
  const ImageRecord* src = SourceImage(fromScreen);
  Overlap o;
  if (!OverlapOf(src, x, y, buffer->w, buffer->h, &o)) return;
  for (int i = o.i0; i < o.i1; ++i)
    std::memcpy(&buffer->px[WorkAt(*buffer, o.j0, i)], ImageAt(src, int64_t(x) + o.j0, int64_t(y) + i), size_t(o.j1 - o.j0) * 2);
}

void WriteWorkRect(const WorkBuffer& buffer, int x, int y) {
  Overlap o;
  if (!OverlapOf(g_ScreenImage, x, y, buffer.w, buffer.h, &o)) return;
  for (int i = o.i0; i < o.i1; ++i)
    std::memcpy(ImageAt(g_ScreenImage, int64_t(x) + o.j0, int64_t(y) + i), &buffer.px[WorkAt(buffer, o.j0, i)], size_t(o.j1 - o.j0) * 2);
}

void ReadWorkRectRotated(WorkBuffer* buffer, int x, int y, int width, int rows) {
  buffer->w = std::max(width, 0);
  buffer->h = std::max(rows, 0);
  buffer->px.assign(size_t(buffer->w) * size_t(buffer->h) * 2, 0);
  Overlap o;
  if (!TurnedOverlapOf(g_PageBackImage, x, y, buffer->w, buffer->h, rows, &o)) return;
  for (int i = o.i0; i < o.i1; ++i) {
    const int64_t sx = int64_t(x) + rows - 1 - i;
    // Neighbours in a work row lie one image row apart, so the pixels are copied one at a time
    // instead of by row.
    for (int j = o.j0; j < o.j1; ++j) std::memcpy(&buffer->px[WorkAt(*buffer, j, i)], ImageAt(g_PageBackImage, sx, int64_t(y) + j), 2);
  }
}

void WriteWorkRectRotated(const WorkBuffer& buffer, int x, int y, int width, int rows) {
  Overlap o;
  // The overlap is held to what the buffer contains, while `rows` alone decides which screen
  // column work row 0 lands on. It has to be the count used for the read, or the text comes back
  // shifted sideways.
  if (!TurnedOverlapOf(g_ScreenImage, x, y, std::min(width, buffer.w), std::min(rows, buffer.h), rows, &o)) return;
  for (int i = o.i0; i < o.i1; ++i) {
    const int64_t sx = int64_t(x) + rows - 1 - i;
    for (int j = o.j0; j < o.j1; ++j) std::memcpy(ImageAt(g_ScreenImage, sx, int64_t(y) + j), &buffer.px[WorkAt(buffer, j, i)], 2);
  }
}

namespace {

// Byte masks of the eight pixels (two bytes each) a glyph byte inks, most significant bit first.
struct InkMasks {
  uint8_t m[256][16];
};
// The table is built once, on first use. Glyph byte 0x81 gives 0xFF in mask bytes 0, 1, 14 and 15,
// which are the first and the last of the eight pixels.
const InkMasks& Masks() {
  static const InkMasks masks = [] {
    InkMasks t{};
    for (int v = 0; v < 256; ++v)
      for (int k = 0; k < 8; ++k)
        if (v & (0x80 >> k)) t.m[v][2 * k] = t.m[v][2 * k + 1] = 0xFF;
    return t;
  }();
  return masks;
}

// `on` becomes a mask of 0xFF or 0x00, so the pixel is replaced or kept without a branch.
inline void InkPixel(uint8_t* p, bool on, uint8_t lo, uint8_t hi) {
  const uint8_t m = uint8_t(0u - unsigned(on));
  p[0] = uint8_t((p[0] & ~m) | (lo & m));
  p[1] = uint8_t((p[1] & ~m) | (hi & m));
}

// Eight pixels at p take the colour where the glyph byte's bits are set, in two 64-bit blends.
inline void InkByte(uint8_t* p, uint8_t bits, const uint8_t* colour16) {
  if (bits == 0) return;
  const uint8_t* mask = Masks().m[bits];
  for (int half = 0; half < 16; half += 8) {
    // Going through memcpy allows any alignment of p. Masks and colours are laid out byte by byte
    // in pixel order, so the blend does not depend on the machine's byte order.
    uint64_t old, m, c;
    std::memcpy(&old, p + half, 8);
    std::memcpy(&m, mask + half, 8);
    std::memcpy(&c, colour16 + half, 8);
    old = (old & ~m) | (c & m);
    std::memcpy(p + half, &old, 8);
  }
}

// Inks the set bits of columns [j0, j1) of nrows rows of 1-bit pixels (rowBytes each, bits from
// the left, within `size` bytes): bit j of row i lands on work (x0 + j, y + i), clipped to the
// buffer once; whole glyph bytes are blended eight pixels at a time.
void InkBits(WorkBuffer* b, int64_t x0, int64_t y, const uint8_t* rows, size_t size, size_t rowBytes,
             int64_t nrows, int64_t j0, int64_t j1, uint16_t colour) {
  if (rows == nullptr || rowBytes == 0) return;
  // With x0 = -3 the first bit drawn is 3, which lands on work column 0. The callers pass j0 of at
  // least 0, which keeps the bit index inside the row.
  j0 = std::max<int64_t>(j0, -x0);
  j1 = std::min<int64_t>({j1, int64_t(b->w) - x0, int64_t(8 * rowBytes)});
  const int64_t i0 = std::max<int64_t>(0, -y);
  // Only rows wholly inside `size` count, so a glyph that was read short loses its lower rows and
  // nothing past its end is touched.
  const int64_t i1 = std::min<int64_t>({nrows, int64_t(b->h) - y, int64_t(size / rowBytes)});
  if (j0 >= j1) return;
  const uint8_t lo = uint8_t(colour & 0xFF), hi = uint8_t(colour >> 8);
  uint8_t colour16[16];
  for (int k = 0; k < 16; k += 2) {
    colour16[k] = lo;
    colour16[k + 1] = hi;
  }
  for (int64_t i = i0; i < i1; ++i) {
    const uint8_t* bits = rows + size_t(i) * rowBytes;
    uint8_t* p = b->px.data() + size_t((y + i) * b->w + x0 + j0) * 2;
    int64_t j = j0;
    // Each row goes in three stretches: single pixels up to a glyph byte boundary, whole bytes,
    // then the remaining pixels. For j0 = 3 and j1 = 20 these are bits 3 to 7, bits 8 to 15 and
    // bits 16 to 19.
    for (; j < j1 && (j & 7) != 0; ++j, p += 2) InkPixel(p, (bits[j >> 3] >> (7 - (j & 7))) & 1, lo, hi);
    for (; j + 8 <= j1; j += 8, p += 16) InkByte(p, bits[j >> 3], colour16);
    for (; j < j1; ++j, p += 2) InkPixel(p, (bits[j >> 3] >> (7 - (j & 7))) & 1, lo, hi);
  }
}

}  // namespace

void DrawMonoGlyph(int x, int y, int glyphWidth, int glyphHeight, WorkBuffer* buffer,
                   const uint8_t* rows, size_t rowsSize, int skip, uint16_t colour) {
  if (glyphWidth <= 0 || glyphHeight <= 0 || rows == nullptr) return;
  // Shifting the origin left by `skip` puts the first drawn column at x: with skip 3, bit 3 of
  // each row lands on x. Rows are padded to whole bytes, so a 12-wide glyph takes two bytes a row.
  InkBits(buffer, int64_t(x) - skip, y, rows, rowsSize, size_t((glyphWidth + 7) / 8), glyphHeight,
          std::max(skip, 0), glyphWidth, colour);
}

// Blends a glyph of one coverage byte per pixel, its rows glyphWidth bytes long without padding. 0
// leaves the pixel, 255 sets the colour, and values between mix the two channel by channel.
void BlendGreyGlyph(int x, int y, int glyphWidth, int glyphHeight, WorkBuffer* buffer,
                    const uint8_t* glyph, size_t glyphSize, uint16_t colour) {
  if (glyphWidth <= 0 || glyphHeight <= 0 || glyph == nullptr) return;
  // The channels are widened to 8 bits with their low bits zero: 0xFFFF gives 248, 252 and 248.
  const int nr = (colour >> 8) & 0xF8, ng = (colour >> 3) & 0xFC, nb = (colour * 8) & 0xFF;
  for (int i = 0; i < glyphHeight; ++i)
    for (int j = 0; j < glyphWidth; ++j) {
      const size_t k = size_t(i) * size_t(glyphWidth) + size_t(j);
      const int tx = x + j, ty = y + i;
      // Pixels beyond the glyph's data or outside the buffer are left as they are.
      if (k >= glyphSize || tx < 0 || ty < 0 || tx >= buffer->w || ty >= buffer->h) continue;
      const int a = glyph[k];
      if (a == 0) continue;
      // Full coverage bypasses the blend, whose shift divides by 256: 248 * 255 >> 8 is 247, and
      // masking with 0xF8 would turn that into 240, a shade too dark.
      if (a == 255) {
        buffer->Set(tx, ty, colour);
        continue;
      }
      const uint16_t old = buffer->Get(tx, ty);
      const int lo = old & 0xFF, hi = old >> 8;
      const int orr = hi & 0xF8, og = ((hi << 5) | (lo >> 3)) & 0xFC, ob = (lo * 8) & 0xFF;
      const int r = (orr * (255 - a) + nr * a) >> 8;
      const int g = (og * (255 - a) + ng * a) >> 8;
      const int b = ((ob * (255 - a) + nb * a) >> 8) >> 3;
      // Green is split over both bytes: g = 252 puts 0xE0 into the low byte and 7 into the high
      // one.
      const int outLo = ((g << 3) & 0xE0) | b, outHi = (r & 0xF8) | (g >> 5);
      buffer->Set(tx, ty, uint16_t(outHi << 8 | outLo));
    }
}

namespace {

int64_t AsciiEntryOffset(const EmuFontEntry* single, const Cell& cell, int c) {
  return single->Headerless() ? fonts::AsciiGlyphOffset(cell.cw, c) : IndexedAsciiEntryOffset(cell.cw, c);
}
// A glyph read whole that inks nothing (one that cannot be read is not blank: it keeps its advance).
bool IsBlank(const std::vector<uint8_t>& glyph) {
  return !glyph.empty() && std::all_of(glyph.begin(), glyph.end(), [](uint8_t b) { return b == 0; });
}
bool BlankAsciiGlyph(const EmuFontEntry* single, const Cell& cell, int c) {
  return IsBlank(ReadAsciiGlyph(single, AsciiEntryOffset(single, cell, c), cell.cw, cell.ch));
}

}  // namespace

// Adds up the advances of a line for alignment and wrapping. Characters whose font has no file add
// nothing, and the walk ends at a lead byte without its trail, as in DrawTextLine; a change to the
// advances in one usually needs the same in the other.
int MeasureTextWidth(const EmuFontEntry* single, const EmuFontEntry* dbl, int size, int fontNumber,
                     const char* line, int proportional) {
  const Cell cell = CellOf(fontNumber, size);
  int width = 0;
  for (const char* p = line; *p != 0;) {
    const int n = CharLen(p);
    if (n == 0) break;
    if (n == 2) {
      if (HasFile(dbl) && fontNumber >= 10) width += cell.s;
    } else if (HasFile(single)) {
      int b0, b1;
      if (proportional && GapEntry(single, cell.cw, static_cast<uint8_t>(*p), &b0, &b1) &&
          !BlankAsciiGlyph(single, cell, static_cast<uint8_t>(*p)))
        width += single->Headerless() ? b0 - b1 + 2 : b1 - b0 + 1;
      else
        width += cell.cw;
    }
    p += n;
  }
  return width;
}

// Draws one line from the pen, which starts at the left edge or where the alignment puts it. The
// pen also moves past glyphs that cannot be read or lie outside the buffer, so the characters
// after them keep their places.
void DrawTextLine(const EmuFontEntry* single, const EmuFontEntry* dbl, WorkBuffer* buffer,
                  const char* line, int y, int size, int fontNumber, uint16_t colour, int align,
                  int proportional) {
  const Cell cell = CellOf(fontNumber, size);
  int x = 0;
  if (align == 1 || align == 2) {
    const int width = MeasureTextWidth(single, dbl, size, fontNumber, line, proportional);
    // The start is negative for a line wider than the buffer: 140 columns centred in 100 start at
    // -20, and the glyph routines cut off what lies left of 0.
    x = align == 1 ? (buffer->w - width) / 2 : buffer->w - width;
  }
  for (const char* p = line; *p != 0;) {
    const int n = CharLen(p);
    if (n == 0) break;
    if (n == 2) {
      if (HasFile(dbl) && fontNumber >= 10) {
        const int code = static_cast<uint8_t>(p[0]) << 8 | static_cast<uint8_t>(p[1]);
        const std::vector<uint8_t> g = ReadDoubleByteGlyph(dbl, code);
        // The height is held to the line height, so a font with taller glyphs does not run into
        // the line below.
        const int gh = std::min(dbl->Height(), cell.lineHeight);
        if (!g.empty() && x + cell.s >= 0 && x <= buffer->w) {
          if (dbl->Headerless())
            DrawMonoGlyph(x, y, dbl->Width(), gh, buffer, g.data(), g.size(), 0, colour);
          else
            BlendGreyGlyph(x, y, dbl->Width(), gh, buffer, g.data(), std::min(g.size(), size_t(dbl->Width()) * size_t(gh)), colour);
        }
        x += cell.s;
      }
    } else if (HasFile(single)) {
      const int c = static_cast<uint8_t>(*p);
      int advance = cell.cw, skip = 0, b0, b1;
      const bool gap = proportional && GapEntry(single, cell.cw, c, &b0, &b1);
      if (gap) {
        if (single->Headerless()) {
          // The positions count from the right end of the glyph's byte-padded row, whose first
          // bit is the cell's left column: the glyph is drawn from its first inked column and
          // advances its inked width (it measures one column more).
          advance = b0 - b1 + 1;
          // A cell 12 wide has rows padded to 16 bits. With b0 = 14 and b1 = 5 the glyph is drawn
          // from bit 2 and advances 10 columns.
          skip = 8 * ((cell.cw + 7) / 8) - b0;
        } else {
          advance = b1 - b0 + 1;
        }
      }
      const std::vector<uint8_t> g = ReadAsciiGlyph(single, AsciiEntryOffset(single, cell, c), cell.cw, cell.ch);
      // A blank glyph placed by ink counts as its cell: a space keeps the words apart.
      if (gap && IsBlank(g)) {
        advance = cell.cw;
        skip = 0;
      }
      if (!g.empty() && !(x + advance < 0 || x > buffer->w)) {
        if (single->Headerless())
          DrawMonoGlyph(x, y, cell.cw, cell.ch, buffer, g.data(), g.size(), skip, colour);
        else
          BlendGreyGlyph(x, y, cell.cw, cell.ch, buffer, g.data(), g.size(), colour);
      }
      x += advance;
    }
    p += n;
  }
}

// Lays text out in a rectangle of the render image, over the background or over what the screen
// shows already. The rectangle is clipped to the screen in the caller's own copy, so the caller
// sees the reduced edges afterwards.
void DrawTextInRect(const char* text, RectU16* rect, int fontNumber, int size, uint16_t colour,
                    int fromScreen, int proportional, int singleLine, int align) {
  if (rect == nullptr || g_ScreenImage == nullptr) return;
  if (rect->right > g_ScreenImage->width) rect->right = uint16_t(g_ScreenImage->width);
  if (rect->bottom > g_ScreenImage->height) rect->bottom = uint16_t(g_ScreenImage->height);
  const int w = int(rect->right) - int(rect->left), h = int(rect->bottom) - int(rect->top);
  if (w <= 0 || h <= 0) return;
  // An empty text erases the field: the background is put back and its region posted.
  if (text == nullptr || text[0] == 0) {
    RestoreBackgroundRect(rect->left, rect->top, w, h);
    PostRegionUpdate(rect->left, rect->top, w, h);
    return;
  }
  const Cell cell = CellOf(fontNumber, size);
  const EmuFontEntry *single, *dbl;
  SelectFontPair(fontNumber, &single, &dbl);
  WorkBuffer buffer;
  ReadWorkRect(&buffer, fromScreen, rect->left, rect->top, w, h);
  if (singleLine) {
    DrawTextLine(single, dbl, &buffer, text, 0, size, fontNumber, colour, align, proportional);
  } else {
    char line[kLineBufferSize];
    size_t len = 0;
    int y = 0;
    line[0] = 0;
    const char* p = text;
    while (*p != 0) {
      const int n = CharLen(p);
      if (n == 0) break;
      // One byte stays free for the terminator, so a line holds at most 4095 bytes and a pair is
      // never split between two lines.
      if (len + size_t(n) >= kLineBufferSize) {  // a full line buffer is drawn and a new one started
        DrawTextLine(single, dbl, &buffer, line, y, size, fontNumber, colour, align, proportional);
        y += cell.lineHeight;
        len = 0;
        line[0] = 0;
        if (y > h) break;
      }
      std::memcpy(line + len, p, size_t(n));
      len += size_t(n);
      line[len] = 0;
      if (*p == '\n') {
        DrawTextLine(single, dbl, &buffer, line, y, size, fontNumber, colour, align, proportional);
        y += cell.lineHeight;
        len = 0;
        // The character is added first and measured with the line. When that is too wide it is
        // taken off again, the line is drawn without it, and it opens the next line.
        line[0] = 0;
      } else if (MeasureTextWidth(single, dbl, size, fontNumber, line, proportional) > w) {
        len -= size_t(n);
        line[len] = 0;
        DrawTextLine(single, dbl, &buffer, line, y, size, fontNumber, colour, align, proportional);
        y += cell.lineHeight;
        len = 0;
        line[0] = 0;
        // A character wider than the rectangle never fits and would be tried again for ever. Each
        // try moves y down a line until it passes h; a line height of 0 or less would not move it,
        // so the loop ends at once.
        if (y > h || cell.lineHeight <= 0) break;
        continue;  // the same character again
      }
      if (y > h) break;
      p += n;
    }
    // The last line usually has no line feed behind it and is still waiting here; it is drawn when
    // its top lies inside the rectangle.
    if (y < h && len > 0) DrawTextLine(single, dbl, &buffer, line, y, size, fontNumber, colour, align, proportional);
  }
  WriteWorkRect(buffer, rect->left, rect->top);
}

namespace {
// Draws `count` columns of a 1-bit glyph starting at bit `from` of each row (bits from the left).
void DrawBits(WorkBuffer* b, int x, int y, const std::vector<uint8_t>& rows, size_t rowBytes,
              int nrows, int from, int count, uint16_t colour) {
  // firstRow counts the field rows missing at the top of the buffer, so taking it off y keeps each
  // glyph row where it belongs in the full field.
  InkBits(b, int64_t(x) - from, int64_t(y) - b->firstRow, rows.data(), rows.size(), rowBytes, nrows,
          std::max(from, 0), int64_t(from) + count, colour);
}

// A quarter-turned field `rows` screen columns wide from screen column `left` keeps its full
// width: the rows past the screen's right edge are counted, not copied. False when none is on it.
bool ReadTurnedField(WorkBuffer* b, int left, int top, int length, int rows) {
  // A field 32 rows wide from column 300 of a 320-wide screen has 12 rows past the edge. The other
  // 20 are read from columns 300 to 319, and firstRow = 12 says that buffer row 0 is field row 12.
  const int64_t past = std::max<int64_t>(0, int64_t(left) + rows - (g_ScreenImage ? g_ScreenImage->width : 0));
  if (past >= rows) return false;
  ReadWorkRectRotated(b, left, top, length, int(rows - past));
  b->firstRow = int(past);
  return true;
}
void WriteTurnedField(const WorkBuffer& b, int left, int top) { WriteWorkRectRotated(b, left, top, b.w, b.h); }
// The right edge of a field for its drawer: lowered to the screen, except on a turned screen,
// where the field keeps its width and ReadTurnedField leaves out the rows past the edge.
int FieldRight(int right) {
  return PanelDisplayRotated() != 0 ? right : std::min(right, int(g_ScreenImage->width));
}
}  // namespace

namespace {
// DrawTextFlow with the pen starting at penX of the rectangle (left of it when negative); without
// `wrap` the text is one line that ends at the rectangle's right edge or a line feed.
int FlowText(const EmuFontFile* dbl, const EmuFontFile* single, const char* text, int size, int left,
             int top, int right, int bottom, uint16_t colour, int charGap, int lineGap, int proportional,
             int penX, bool wrap) {
  if (g_ScreenImage == nullptr || text == nullptr || size <= 0) return 0;
  const bool turned = PanelDisplayRotated() != 0;
  right = FieldRight(right);
  bottom = std::min(bottom, int(g_ScreenImage->height));
  const int sw = right - left, sh = bottom - top;
  if (sw <= 0 || sh <= 0) return 0;
  WorkBuffer buffer;
  if (!turned)
    ReadWorkRect(&buffer, 0, left, top, sw, sh);
  else if (!ReadTurnedField(&buffer, left, top, sh, sw))  // text runs down the screen
    return 0;
  // w runs along the text and h across the lines. On a turned screen h is the whole field width,
  // because y counts the rows past the edge too, which buffer.h leaves out.
  const int w = buffer.w, h = turned ? sw : buffer.h;
  const int s = size, cw = size / 2;
  const size_t dRow = size_t((s + 7) / 8), sRow = size_t((cw + 7) / 8);
  int x = penX, y = 0;
  for (const char* p = text; *p != 0;) {
    const int n = CharLen(p);
    if (n == 0) break;
    const bool feed = *p == '\n';
    if (!wrap && (feed || x >= w)) break;
    // Wrapping looks only at where a character starts: one that starts inside the field and runs
    // over its edge is clipped, not moved to the next line.
    if (feed || x >= w) {
      y += s + lineGap;
      x = 0;
    }
    if (y >= h) break;  // lines below the rectangle are not drawn
    if (n == 2) {
      if (dbl != nullptr && dbl->file != nullptr) {
        const int code = static_cast<uint8_t>(p[0]) << 8 | static_cast<uint8_t>(p[1]);
        const int64_t off = DoubleByteGlyphOffset(s, code);
        const std::vector<uint8_t> g = ReadRawGlyph(dbl, off, size_t(s) * dRow);
        const uint32_t e = off >= 0 ? fonts::GlyphInkExtent(g.data(), g.size(), dRow) : 0;
        // A double-byte glyph without ink, or one that cannot be read, moves the pen by a quarter
        // of the size: 6 columns at size 24, plus the gap.
        int drawn = s / 4;
        if (e != 0) {
          // L and R are the outermost inked columns, counted from the right end of the padded row.
          // At size 24 a row has 24 bits, so L = 22 and R = 3 draw 20 columns from bit 2, and a
          // charGap of 2 moves the pen by 23.
          const int L = int(e & 0xFFFF), R = int(e >> 16);
          drawn = L - R + 1;
          DrawBits(&buffer, x, y, g, dRow, s, int(8 * dRow) - L, drawn, colour);
        }
        x += drawn + charGap + 1;
      }
    } else if (single != nullptr && single->file != nullptr && cw > 0) {
      int drawn = cw;
      // A line feed has no glyph to draw, but it takes a cell on the line it opens.
      if (!feed) {
        const std::vector<uint8_t> g =
            ReadRawGlyph(single, fonts::AsciiGlyphOffset(cw, static_cast<uint8_t>(*p)), size_t(2 * cw) * sRow);
        const uint32_t e = fonts::GlyphInkExtent(g.data(), g.size(), sRow);
        int from = 0;  // placed by cell: the cell is the row's first cw bits
        if (proportional && e != 0) {
          const int L = int(e & 0xFFFF), R = int(e >> 16);
          drawn = L - R + 1;
          from = int(8 * sRow) - L;
        }
        DrawBits(&buffer, x, y, g, sRow, 2 * cw, from, drawn, colour);
      }
      x += drawn + charGap + 1;
    }
    p += n;
  }
  if (turned)
    WriteTurnedField(buffer, left, top);
  else
    WriteWorkRect(buffer, left, top);
  // The result packs the pen's last position, line top in the high half and column in the low
  // half: y = 20 and x = 35 give 0x140023. On a turned screen both are counted in the field, not
  // on the screen.
  return y << 16 | (x & 0xFFFF);
}
}  // namespace

int DrawTextFlow(const EmuFontFile* dbl, const EmuFontFile* single, const char* text, int size,
                 int left, int top, int right, int bottom, uint16_t colour, int charGap,
                 int lineGap, int proportional) {
  return FlowText(dbl, single, text, size, left, top, right, bottom, colour, charGap, lineGap, proportional, 0,
                  true);
}

// Draws a single line placed by cell, with the pen at x - left: x = 10 and left = 50 start it at
// -40, so its first 40 columns are cut off. Holding the start within 2^30 either way keeps it in
// an int with room for the advances added to it.
void DrawTextScrolled(const EmuFontFile* dbl, const EmuFontFile* single, const char* text, int size, int x,
                      int left, int top, int right, int bottom, uint16_t colour, int charGap) {
  // A text far right of the box shows nothing but the background; so does one far left of it
  // once its characters have passed (each is walked once, at most the text's length).
  FlowText(dbl, single, text, size, left, top, right, bottom, colour, charGap, 0, 0,
           int(std::clamp<long long>((long long)x - left, -(1LL << 30), 1LL << 30)), false);
}

namespace {
// Reads the work rectangle (quarter-turned when the display-direction bit is set).
bool OpenWork(WorkBuffer* b, int left, int top, int w, int h, bool* turned) {
  *turned = PanelDisplayRotated() != 0;
  if (w <= 0 || h <= 0) return false;
  // Width and height change places: the text runs down the screen, so the field's height becomes
  // the length of a work row. CloseWork needs the same corner and the same `turned` to put the
  // pixels back where they came from.
  if (*turned) return ReadTurnedField(b, left, top, h, w);
  ReadWorkRect(b, 0, left, top, w, h);
  return true;
}
void CloseWork(const WorkBuffer& b, int left, int top, bool turned) {
  if (turned)
    WriteTurnedField(b, left, top);
  else
    WriteWorkRect(b, left, top);
}
}  // namespace

void DrawAsciiText(const EmuFontFile* single, int x, int y, const char* text, int cells, int size,
                   uint16_t colour) {
  // Here size is the cell width and the glyphs are twice as high, so the smallest cell is 4 x 8.
  if (size < 4) size = 4;
  if (cells <= 0) {
    ConsoleWrite("maxlen <= 0\n");
    return;
  }
  if (g_ScreenImage == nullptr) return;
  // The field runs along the text: across the screen, or down it on a turned screen.
  const bool down = PanelDisplayRotated() != 0;
  // Five cells of size 8 take 40 x 16 across the screen or 16 x 40 down it. The products are
  // 64-bit because a large cell count could overflow an int.
  const int64_t w = down ? 2 * int64_t(size) : int64_t(cells) * size, h = down ? int64_t(cells) * size : 2 * int64_t(size);
  const int shownW = int(std::min<int64_t>(w, int(g_ScreenImage->width) - x));
  const int shownH = int(std::min<int64_t>(h, int(g_ScreenImage->height) - y));
  if (shownW <= 0 || shownH <= 0 || x < 0 || y < 0) return;
  if (text == nullptr || text[0] == 0) {
    RestoreBackgroundRect(x, y, shownW, shownH);
    PostRegionUpdate(x, y, shownW, shownH);
    return;
  }
  WorkBuffer b;
  bool turned;
  // A turned field is passed with its full width, since ReadTurnedField needs that to count the
  // rows past the edge; otherwise the clipped width is enough.
  if (!OpenWork(&b, x, y, down ? int(std::min<int64_t>(w, INT32_MAX)) : shownW, shownH, &turned)) return;
  const size_t rowBytes = size_t((size + 7) / 8);
  for (int k = 0; text[k] != 0 && k * size < b.w; ++k) {
    // Without a font file the loop ends but the field is still written back, which leaves the
    // plain background in it.
    if (single == nullptr || single->file == nullptr) break;
    const std::vector<uint8_t> g =
        ReadRawGlyph(single, fonts::AsciiGlyphOffset(size, static_cast<uint8_t>(text[k])), size_t(2 * size) * rowBytes);
    DrawBits(&b, k * size, 0, g, rowBytes, 2 * size, 0, size, colour);
  }
  CloseWork(b, x, y, turned);
}

// Draws one line, up to a line feed or the field's end, with each character moved to its first
// inked column. The text is laid over the background, or over fillColour when fill is 1.
void DrawTextRun(const EmuFontFile* dbl, const EmuFontFile* single, const char* text, int size,
                 int left, int top, int right, int bottom, uint16_t colour, uint16_t fillColour,
                 int fill) {
  if (g_ScreenImage == nullptr || text == nullptr || size <= 0 || left < 0 || top < 0) return;
  right = FieldRight(right);
  bottom = std::min(bottom, int(g_ScreenImage->height));
  const int sw = right - left, sh = bottom - top;
  WorkBuffer b;
  bool turned;
  if (!OpenWork(&b, left, top, sw, sh, &turned)) return;
  if (fill == 1)
    for (int i = 0; i < b.h; ++i)
      for (int j = 0; j < b.w; ++j) b.Set(j, i, fillColour);
  const int s = size, cw = size / 2;
  const size_t dRow = size_t((s + 7) / 8), sRow = size_t((cw + 7) / 8);
  int x = 0;
  for (const char* p = text; *p != 0 && *p != '\n' && x < b.w;) {
    const int n = CharLen(p);
    if (n == 0) break;
    const EmuFontFile* f = n == 2 ? dbl : single;
    const int cell = n == 2 ? s : cw;
    const size_t rowBytes = n == 2 ? dRow : sRow;
    if (f != nullptr && f->file != nullptr && cell > 0) {
      const int code = n == 2 ? (static_cast<uint8_t>(p[0]) << 8 | static_cast<uint8_t>(p[1])) : static_cast<uint8_t>(*p);
      const int64_t off = n == 2 ? DoubleByteGlyphOffset(s, code) : fonts::AsciiGlyphOffset(cw, code);
      const std::vector<uint8_t> g = ReadRawGlyph(f, off, size_t(s) * rowBytes);
      const uint32_t e = off >= 0 ? fonts::GlyphInkExtent(g.data(), g.size(), rowBytes) : 0;
      // A glyph without ink counts as a full cell: L = cell and R = 1 make `ink` equal to the cell
      // width.
      const int L = e != 0 ? int(e & 0xFFFF) : cell, R = e != 0 ? int(e >> 16) : 1;
      const int ink = L - R + 1;
      // A space only moves the pen and gets no separating column; other characters are followed by
      // one.
      if (*p == ' ') {
        x += ink;
      } else {
        DrawBits(&b, x, 0, g, rowBytes, s, int(8 * rowBytes) - L, ink, colour);
        x += ink + 1;
      }
    }
    p += n;
  }
  CloseWork(b, left, top, turned);
}

void DrawScaledText(const EmuFontFile* dbl, const EmuFontFile* single, const char* text, int baseSize,
                    int size, int x, int y, WorkBuffer* buffer, uint16_t colour, int crop) {
  if (buffer == nullptr || text == nullptr || size <= 0 || y < 0 || y > buffer->h) return;
  const int b = baseSize > 0 ? baseSize : size;
  // Both divisions round down, so the result can be smaller than asked: base 24 and size 20 give
  // 83 percent and a glyph of 19 pixels, while the pen still moves 20.
  const int percent = size == b ? 100 : size * 100 / b;
  const int scaled = std::max(1, b * percent / 100);
  // Single-byte glyphs are not scaled: they are read from the font at half of `size`, and only
  // double-byte glyphs start from baseSize.
  const int cw = size / 2;
  const size_t dRow = size_t((b + 7) / 8), sRow = size_t((cw + 7) / 8);
  for (const char* p = text; *p != 0 && *p != '\n' && x < buffer->w;) {
    const int n = CharLen(p);
    if (n == 0) break;
    if (n == 2) {
      if (dbl != nullptr && dbl->file != nullptr) {
        const int code = static_cast<uint8_t>(p[0]) << 8 | static_cast<uint8_t>(p[1]);
        const int64_t off = DoubleByteGlyphOffset(b, code);
        const std::vector<uint8_t> g = ReadRawGlyph(dbl, off, off >= 0 ? size_t(b) * dRow : 0);
        ImageRecord* src = CreatImage(b, b, 1);
        ImageRecord* dst = CreatImage(scaled, scaled, 1);
        // The bits are spread to bytes of 0 or 255 so that bilinear scaling yields grey edges,
        // which then serve as coverage. When an image or the glyph is not available nothing is
        // drawn, but the pen still moves on.
        if (src != nullptr && dst != nullptr && !g.empty()) {
          for (int i = 0; i < b; ++i)
            for (int j = 0; j < b; ++j)
              src->cptr[size_t(i) * size_t(src->stride) + size_t(j)] =
                  (g[size_t(i) * dRow + size_t(j / 8)] & (0x80 >> (j % 8))) ? 255 : 0;
          if (scaled == b) CopyImageRect(dst, 0, 0, src, 0, 0, b, b);
          else ScaleImageBilinear(dst, src);
          std::vector<uint8_t> cov(size_t(scaled) * size_t(scaled));
          // These starting values leave last below first when no pixel is inked, which keeps a
          // blank glyph out of the crop.
          int first = scaled, last = -1;
          for (int i = 0; i < scaled; ++i)
            for (int j = 0; j < scaled; ++j) {
              const uint8_t v = dst->cptr[size_t(i) * size_t(dst->stride) + size_t(j)];
              cov[size_t(i) * size_t(scaled) + size_t(j)] = v;
              if (v != 0) {
                first = std::min(first, j);
                last = std::max(last, j);
              }
            }
          if (crop == 1 && last >= first) {
            // Only the inked columns, drawn from the pen.
            const int iw = last - first + 1;
            std::vector<uint8_t> part(size_t(iw) * size_t(scaled));
            for (int i = 0; i < scaled; ++i)
              std::memcpy(&part[size_t(i) * size_t(iw)], &cov[size_t(i) * size_t(scaled) + size_t(first)], size_t(iw));
            BlendGreyGlyph(x, y, iw, scaled, buffer, part.data(), part.size(), colour);
          } else {
            BlendGreyGlyph(x, y, scaled, scaled, buffer, cov.data(), cov.size(), colour);
          }
        }
        ReleaseImage(&src);
        ReleaseImage(&dst);
        // The pen moves the full size even when the glyph was cropped, so cropping only shifts the
        // ink to the left of its cell.
        x += size;
      }
    } else if (single != nullptr && single->file != nullptr && cw > 0) {
      const std::vector<uint8_t> g =
          ReadRawGlyph(single, fonts::AsciiGlyphOffset(cw, static_cast<uint8_t>(*p)), size_t(size) * sRow);
      const uint32_t e = fonts::GlyphInkExtent(g.data(), g.size(), sRow);
      int from = 0, drawn = cw;  // placed by cell: the cell is the row's first cw bits
      // Cropped characters advance by their inked width with no gap added. A space, or a glyph
      // without ink, keeps its whole cell.
      if (crop == 1 && *p != ' ' && e != 0) {
        const int L = int(e & 0xFFFF), R = int(e >> 16);
        drawn = L - R + 1;
        from = int(8 * sRow) - L;
      }
      DrawBits(buffer, x, y, g, sRow, size, from, drawn, colour);
      x += drawn;
    }
    p += n;
  }
}

/*
 * Software drawing on image records: conversion to 16-bit colour, scaling, blits with key or
 * alpha, and lines, rectangles, circles and arcs. Usable checks a record's geometry before pixels
 * are addressed, since PixelAt does no checking of its own. The blits then narrow their rectangle
 * with ClipSpan and return the area covered, while the shapes test against the image and a
 * caller's clip rectangle. Destination pixels of 16 bits are stored low byte first, but some
 * source layouts hold the high byte first and are swapped on the way. Nothing is kept between
 * calls.
 */
#include "emulator/render/ImageOps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void Say(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

// A record whose rows can be addressed: pixels present and geometry that holds together.
bool Usable(const ImageRecord* img) {
  if (!img || !img->cptr || img->width < 1 || img->height < 1 || img->nchannels < 1 || img->nchannels > 4)
    return false;
  // The stride may include padding but never less than a full row: 10 pixels of 3 bytes need at
  // least 30. The 64-bit products here and below cannot overflow.
  if (int64_t(img->stride) < int64_t(img->width) * img->nchannels) return false;
  return int64_t(img->size) >= int64_t(img->stride) * img->height;
}

// Callers must have clipped x and y first; a negative value would become a huge offset.
inline uint8_t* PixelAt(ImageRecord* img, int x, int y) {
  return img->cptr + size_t(y) * size_t(img->stride) + size_t(x) * size_t(img->nchannels);
}
inline const uint8_t* PixelAt(const ImageRecord* img, int x, int y) {
  return img->cptr + size_t(y) * size_t(img->stride) + size_t(x) * size_t(img->nchannels);
}

// The byte order depends on the channel count: three channels store the high byte first, the
// others the low byte first. Colour 0x112233 becomes 11 22 33 in three channels and 33 22 11 00 in
// four.
void PutColour(uint8_t* p, int nch, uint32_t c) {
  switch (nch) {
    case 1:
      p[0] = uint8_t(c);
      break;
    case 2:
      p[0] = uint8_t(c);
      p[1] = uint8_t(c >> 8);
      break;
    case 3:
      p[0] = uint8_t(c >> 16);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c);
      break;
    default:
      p[0] = uint8_t(c);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c >> 16);
      p[3] = uint8_t(c >> 24);
      break;
  }
}

// 16-bit colour, low byte first, at the start of the pixel.
inline void Put16(uint8_t* p, uint16_t c) {
  p[0] = uint8_t(c);
  p[1] = uint8_t(c >> 8);
}

// Clip window shared by the blits: the source rectangle narrowed to the source, then placed and
// narrowed to the destination. False when nothing is left.
struct Span {
  int dx, dy, sx, sy, w, h;
};
// Works in 64 bits so that extreme coordinates cannot overflow, and writes the span back only on
// success. A start beyond the image leaves a width or height of zero or less, which is refused.
bool ClipSpan(const ImageRecord* dst, const ImageRecord* src, Span* s) {
  int64_t dx = s->dx, dy = s->dy, sx = s->sx, sy = s->sy, w = s->w, h = s->h;
  // Cutting the source's left edge moves the destination by the same amount, so the pixels stay
  // aligned: sx -3, dx 10, w 8 becomes sx 0, dx 13, w 5.
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  w = std::min<int64_t>(w, src->width - sx);
  h = std::min<int64_t>(h, src->height - sy);
  // The same in the other direction: dx -5 with sx 0 and w 20 starts at source column 5 with 15
  // columns left.
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min<int64_t>(w, dst->width - dx);
  h = std::min<int64_t>(h, dst->height - dy);
  if (w <= 0 || h <= 0) return false;
  *s = Span{int(dx), int(dy), int(sx), int(sy), int(w), int(h)};
  return true;
}

// Right and bottom are one past the last pixel: dx 10 with w 5 gives right 15.
RectU16 Drawn(const Span& s) {
  return RectU16{uint16_t(s.dx), uint16_t(s.dy), uint16_t(s.dx + s.w), uint16_t(s.dy + s.h)};
}

// Screen pixel (low byte d0, high byte d1) widened to 8-bit channels.
inline void Widen(uint8_t hi, uint8_t lo, int* r, int* g, int* b) {
  *r = hi & 0xF8;
  *g = ((hi << 5) | ((lo & 0xE0) >> 3)) & 0xFF;
  *b = (lo << 3) & 0xFF;
}

// Mixes a source colour into a 16-bit pixel, with a as the source's weight out of 255. The shift
// divides by 256, so results come out slightly low: 248 over 248 gives 247, which is stored as
// 240. The blits therefore copy pixels with alpha 255 directly and skip those with alpha 0.
inline void Blend(uint8_t* d, int sr, int sg, int sb, int a) {
  int dr, dg, db;
  Widen(d[1], d[0], &dr, &dg, &db);
  const int r = (dr * (255 - a) + sr * a) >> 8;
  const int g = (dg * (255 - a) + sg * a) >> 8;
  const int b = (db * (255 - a) + sb * a) >> 8;
  // Green is split over both bytes: its top three bits end the high byte, its next three begin the
  // low byte.
  d[1] = uint8_t((r & 0xF8) | (g >> 5));
  d[0] = uint8_t(((g & 0x1C) << 3) | (b >> 3));
}

// Shared body of the two converters. nch is both the channel count demanded of the source and its
// byte step, so a fourth byte is skipped unread. The sizes must match exactly because nothing is
// clipped here.
int ConvertTo16(ImageRecord* dst, const ImageRecord* src, int nch, const char* srcError, const char* dstError,
                const char* sizeError) {
  if (!Usable(src) || src->nchannels != nch) {
    Say(srcError);
    return 0;
  }
  if (!dst || !dst->cptr) {
    Say(dstError);
    return 0;
  }
  if (!Usable(dst) || dst->nchannels != 2 || dst->width != src->width || dst->height != src->height) {
    Say(sizeError);
    return 0;
  }
  for (int y = 0; y < src->height; ++y) {
    const uint8_t* s = PixelAt(src, 0, y);
    uint8_t* d = PixelAt(dst, 0, y);
    const int w = src->width;
    for (int x = 0; x < w; ++x) {
      const uint32_t b = s[x * nch], g = s[x * nch + 1], r = s[x * nch + 2];
      // Five bits of red, six of green, five of blue. Red 255, green 128, blue 0 gives 0xFC00,
      // stored as 00 FC.
      const uint32_t v = ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3);
      d[2 * x] = uint8_t(v);
      d[2 * x + 1] = uint8_t(v >> 8);
    }
  }
  return 1;
}

}  // namespace

int Conver24to16(ImageRecord* dst, const ImageRecord* src) {
  return ConvertTo16(dst, src, 3, "Conver24to16 srcImg is error!!", "Conver24to16 dstImg malloc fail!!",
                     "Conver24to16 dstImg not equa srcImg fail!!");
}

int Conver32to16(ImageRecord* dst, const ImageRecord* src) {
  return ConvertTo16(dst, src, 4, "Conver32to16 srcImg is error!!", "Conver32to16 dstImg malloc fail!!",
                     "Conver32to16 dstImg not equa srcImg fail!!");
}

// Each destination pixel mixes the four source pixels around its position, which is kept in fixed
// point with 10 fraction bits. Returns dst, or null when the records are unusable or differ in
// channel count.
ImageRecord* ScaleImageBilinear(ImageRecord* dst, const ImageRecord* src) {
  if (!Usable(dst) || !Usable(src) || dst->nchannels != src->nchannels) {
    Say("ScaleImageBilinear image error!!\r\n");
    return nullptr;
  }
  const int nch = src->nchannels;
  if (dst->width == src->width && dst->height == src->height) {
    // Copies row by row because the two strides may differ. Unlike the scaling path, this also
    // copies a fourth channel.
    const size_t row = size_t(src->width) * nch;
    for (int y = 0; y < src->height; ++y) std::memcpy(PixelAt(dst, 0, y), PixelAt(src, 0, y), row);
    return dst;
  }
  // Rounding the step down keeps every position inside the source. From 4 columns to 8 the step is
  // 512, so column 3 lies at 1536: source column 1, halfway to column 2.
  const uint32_t stepX = (uint32_t(src->width) << 10) / uint32_t(dst->width);
  const uint32_t stepY = (uint32_t(src->height) << 10) / uint32_t(dst->height);
  // With four channels the fourth byte is not scaled, and the destination keeps what it had there.
  const int bytes = nch == 4 ? 3 : nch;
  // Column positions and weights are the same for every row, so they are worked out once.
  std::vector<int> x0s(dst->width), x1s(dst->width);
  std::vector<uint32_t> wxs(dst->width);
  for (int j = 0; j < dst->width; ++j) {
    const uint32_t fx = uint32_t(j) * stepX;
    const int x0 = int(fx >> 10);
    x0s[j] = x0;
    // The last column is its own right neighbour, so no pixel past the row is read.
    x1s[j] = x0 + 1 < src->width ? x0 + 1 : x0;
    wxs[j] = fx & 1023;
  }
  for (int i = 0; i < dst->height; ++i) {
    const uint32_t fy = uint32_t(i) * stepY;
    const int y0 = int(fy >> 10);
    const int y1 = y0 + 1 < src->height ? y0 + 1 : y0;
    const uint32_t wy = fy & 1023;
    const uint8_t* r0 = PixelAt(src, 0, y0);
    const uint8_t* r1 = PixelAt(src, 0, y1);
    uint8_t* d = PixelAt(dst, 0, i);
    for (int j = 0; j < dst->width; ++j, d += nch) {
      const uint32_t wx = wxs[j];
      // The four weights add up to 1024 x 1024, which the shift by 20 divides out. Even 255 times
      // that sum fits in 32 bits.
      const uint32_t w00 = (1024 - wx) * (1024 - wy), w01 = wx * (1024 - wy);
      const uint32_t w10 = (1024 - wx) * wy, w11 = wx * wy;
      const uint8_t* p00 = r0 + size_t(x0s[j]) * nch;
      const uint8_t* p01 = r0 + size_t(x1s[j]) * nch;
      const uint8_t* p10 = r1 + size_t(x0s[j]) * nch;
      const uint8_t* p11 = r1 + size_t(x1s[j]) * nch;
      for (int k = 0; k < bytes; ++k)
        d[k] = uint8_t((w00 * p00[k] + w01 * p01[k] + w10 * p10[k] + w11 * p11[k]) >> 20);
    }
  }
  return dst;
}

// The source's channel count and kind choose how pixels are read; `opaque` matters only for keyed
// images. The returned rectangle is the clipped area, even if every pixel in it was transparent.
RectU16 BlitImageRect(ImageRecord* dst, int dx, int dy, const ImageRecord* src, int sx, int sy, int w, int h,
                      int opaque) {
  const RectU16 none{0, 0, 0, 0};
  if (!Usable(dst) || !Usable(src) || dst->nchannels != 2) return none;
  Span s{dx, dy, sx, sy, w, h};
  if (!ClipSpan(dst, src, &s)) return none;
  const int nch = src->nchannels;
  for (int r = 0; r < s.h; ++r) {
    const uint8_t* p = PixelAt(src, s.sx, s.sy + r);
    uint8_t* d = PixelAt(dst, s.dx, s.dy + r);
    if (nch == 2 && src->kind == kImageKeyed) {
      // Keyed images hold the high byte first, so the key is compared in that order and the bytes
      // are swapped when stored.
      const uint8_t keyHi = uint8_t(src->key >> 8), keyLo = uint8_t(src->key);
      for (int c = 0; c < s.w; ++c, p += 2, d += 2) {
        if (opaque || p[0] != keyHi || p[1] != keyLo) {
          d[0] = p[1];
          d[1] = p[0];
        }
      }
    } else if (nch == 2) {
      // Already in the destination's byte order. The two rows must not overlap here; CopyImageRect
      // allows that.
      std::memcpy(d, p, size_t(s.w) * 2);
    } else if (nch == 3) {
      for (int c = 0; c < s.w; ++c, p += 3, d += 2) {
        // Three-byte pixels are a 16-bit colour, high byte first, followed by alpha.
        const int a = p[2];
        if (a == 255) {
          d[1] = p[0];
          d[0] = p[1];
        } else if (a != 0) {
          int sr, sg, sb;
          Widen(p[0], p[1], &sr, &sg, &sb);
          Blend(d, sr, sg, sb, a);
        }
      }
    } else if (nch == 4) {
      for (int c = 0; c < s.w; ++c, p += 4, d += 2) {
        // Four-byte pixels are blue, green, red, alpha.
        const int b = p[0], g = p[1], rr = p[2], a = p[3];
        if (a == 255) {
          d[1] = uint8_t((rr & 0xF8) | (g >> 5));
          // The cast drops green's upper bits, which are already in the high byte: green 180
          // leaves 0xA0 here.
          d[0] = uint8_t(((g >> 2) << 5) | (b >> 3));
        } else if (a != 0) {
          Blend(d, rr, g, b, a);
        }
      }
    } else {
      return none;  // 1-byte images are glyph masks, not pictures
    }
  }
  return Drawn(s);
}

RectU16 BlitImage(ImageRecord* dst, const ImageRecord* src, int x, int y, int opaque) {
  // Needed here because the source's size is read before BlitImageRect can check the record.
  if (!src) return RectU16{0, 0, 0, 0};
  return BlitImageRect(dst, x, y, src, 0, 0, src->width, src->height, opaque);
}

// Copies raw bytes between images of equal channel count, ignoring key and alpha. memmove lets
// source and destination overlap within a row.
RectU16 CopyImageRect(ImageRecord* dst, int dx, int dy, const ImageRecord* src, int sx, int sy, int w, int h) {
  const RectU16 none{0, 0, 0, 0};
  if (!Usable(dst) || !Usable(src) || dst->nchannels != src->nchannels) return none;
  Span s{dx, dy, sx, sy, w, h};
  if (!ClipSpan(dst, src, &s)) return none;
  const size_t row = size_t(s.w) * size_t(src->nchannels);
  for (int r = 0; r < s.h; ++r) std::memmove(PixelAt(dst, s.dx, s.dy + r), PixelAt(src, s.sx, s.sy + r), row);
  return Drawn(s);
}

int DrawPixelOnImg(ImageRecord* img, int x, int y, uint32_t colour, const RectU16* clip) {
  if (!img) {
    Say("DrawPixelOnImg src image is NULL\r\n");
    return 0;
  }
  if (!Usable(img) || !clip) return 0;
  if (x < 0 || y < 0 || x >= img->width || y >= img->height) return 0;
  // The clip's right and bottom count as inside here, whereas FillRectOnImage stops before them.
  if (x < clip->left || x > clip->right || y < clip->top || y > clip->bottom) return 0;
  PutColour(PixelAt(img, x, y), img->nchannels, colour);
  return 1;
}

// Steps along the longer axis and derives the other coordinate from a slope with 10 fraction bits.
// The start point is left out and the end point included: (10,10) to (14,12) has slope 512 and
// visits (11,10), (12,11), (13,11), (14,12). Returns 0 only for a zero-length line or a null
// image, not when clipping hides everything.
int DrawROIPt(ImageRecord* img, int x1, int y1, int x2, int y2, uint32_t colour, const RectU16* clip) {
  const int64_t dx = std::llabs(int64_t(x1) - x2), dy = std::llabs(int64_t(y1) - y2);
  if (dx == 0 && dy == 0) return 0;
  if (!img) {
    Say("DrawROIPt src image is NULL\r\n");
    return 0;
  }
  if (!Usable(img) || !clip) return 1;
  const int64_t n = std::max(dx, dy);
  // n cannot be 0, as zero-length lines have already returned.
  const int64_t slope = (std::min(dx, dy) * 1024) / n;
  const bool xMajor = dx >= dy;
  for (int64_t i = 1; i <= n; ++i) {
    const int64_t minor = (slope * i) >> 10;
    const int64_t ox = xMajor ? i : minor, oy = xMajor ? minor : i;
    const int64_t x = x2 < x1 ? x1 - ox : x1 + ox;
    const int64_t y = y2 < y1 ? y1 - oy : y1 + oy;
    if (x <= 0 || y <= 0 || x >= img->width || y >= img->height) continue;
    if (x < clip->left || x > clip->right || y < clip->top || y > clip->bottom) continue;
    PutColour(PixelAt(img, int(x), int(y)), img->nchannels, colour);
  }
  return 1;
}

// The sides run head to tail, so each corner is drawn as the end of one side although DrawROIPt
// omits its start. x1 must differ from x2 and y1 from y2, since a zero-length side returns 0 and
// ends the chain.
int DrawRectOnImage(ImageRecord* img, int x1, int y1, int x2, int y2, uint32_t colour, const RectU16* clip) {
  if (!img || !DrawROIPt(img, x1, y1, x2, y1, colour, clip) || !DrawROIPt(img, x2, y1, x2, y2, colour, clip) ||
      !DrawROIPt(img, x2, y2, x1, y2, colour, clip) || !DrawROIPt(img, x1, y2, x1, y1, colour, clip)) {
    Say("DrawRectOnImage src image is NULL\r\n");
    return 0;
  }
  return 1;
}

// x2 and y2 are exclusive: 10 to 14 fills four columns. In images of three or four channels only
// the first two bytes of a pixel change.
void FillRectOnImage(ImageRecord* img, int x1, int y1, int x2, int y2, uint16_t colour, const RectU16* clip) {
  if (!Usable(img) || img->nchannels < 2 || !clip) return;
  x1 = std::max({x1, int(clip->left), 0});
  y1 = std::max({y1, int(clip->top), 0});
  x2 = std::min({x2, int(clip->right), img->width});
  y2 = std::min({y2, int(clip->bottom), img->height});
  for (int y = y1; y < y2; ++y) {
    uint8_t* p = PixelAt(img, x1, y);
    for (int x = x1; x < x2; ++x, p += img->nchannels) Put16(p, colour);
  }
}

// Returns the number of pixels written, with y2 excluded: 5 to 9 gives 4 when nothing is clipped.
// A reversed pair gives 0.
int DrawVLineOnImage(ImageRecord* img, int x, int y1, int y2, uint16_t colour, const RectU16* clip) {
  if (!Usable(img) || img->nchannels < 2 || !clip) return 0;
  if (x < clip->left || x > clip->right || y2 < clip->top || y1 > clip->bottom) return 0;
  if (x < 0 || x >= img->width) return 0;
  y2 = std::min({y2, int(clip->bottom), img->height});
  y1 = std::max(y1, 0);
  int set = 0;
  for (int y = y1; y < y2; ++y, ++set) Put16(PixelAt(img, x, y), colour);
  return set;
}

// Midpoint circle: one eighth is computed and mirrored into the other seven, with DrawPixelOnImg
// clipping each point. The sign of d tells whether y stays or moves inward. Radius 3 visits the
// offsets (0,3), (1,3), (2,2).
int DrawCircleOnImage(ImageRecord* img, int cx, int cy, int r, uint32_t colour, const RectU16* clip) {
  if (!img) {
    Say("DrawROIPt src image is NULL\r\n");
    return 0;
  }
  double d = 1.0 - r;
  int x = 0, y = r;
  for (;;) {
    DrawPixelOnImg(img, cx + x, cy + y, colour, clip);
    DrawPixelOnImg(img, cx - x, cy + y, colour, clip);
    DrawPixelOnImg(img, cx + x, cy - y, colour, clip);
    DrawPixelOnImg(img, cx - x, cy - y, colour, clip);
    DrawPixelOnImg(img, cx + y, cy + x, colour, clip);
    DrawPixelOnImg(img, cx - y, cy + x, colour, clip);
    DrawPixelOnImg(img, cx + y, cy - x, colour, clip);
    DrawPixelOnImg(img, cx - y, cy - x, colour, clip);
    // Has to be computed before y changes, as the formula uses the old x and y.
    const double next = d < 0 ? d + 2.0 * x + 3 : d + 2.0 * x - 2.0 * y + 5;
    // Tested after plotting, so the point on or next to the diagonal is still drawn.
    if (x >= y) break;
    if (d >= 0) --y;
    d = next;
    ++x;
  }
  return 1;
}

// Collects the circle's points in a ring ordered anticlockwise from three o'clock, finds the
// points nearest the two angles and draws from one to the other. Angles are in half degrees, so
// 180 is the top.
int DrawArcOnImage(ImageRecord* img, int cx, int cy, int r, int start, int end, uint16_t colour,
                   const RectU16* clip) {
  if (!img) {
    Say("DrawROIPt src image is NULL\r\n");
    return 0;
  }
  if (r <= 0 || !Usable(img) || img->nchannels < 2 || !clip) return 1;
  struct Pt {
    int x, y;
  };
  // Eight blocks of r slots, one per eighth of the circle. The loop's steps < r test keeps each
  // block within its slots; slots left over stay (0,0).
  const size_t total = size_t(r) * 8;
  std::vector<Pt> pts(total, Pt{0, 0});
  std::vector<bool> used(total, false);
  double d = 1.0 - r;
  int x = 0, y = r, steps = 0;
  while (x < y && steps < r) {
    const Pt oct[8] = {{cx + y, cy - x}, {cx + x, cy - y}, {cx - x, cy - y}, {cx - y, cy - x},
                       {cx - y, cy + x}, {cx - x, cy + y}, {cx + x, cy + y}, {cx + y, cy + x}};
    for (int b = 0; b < 8; ++b) {
      pts[size_t(b) * r + steps] = oct[b];
      used[size_t(b) * r + steps] = true;
    }
    const double next = d < 0 ? d + 2.0 * x + 3 : d + 2.0 * x - 2.0 * y + 5;
    if (d >= 0) --y;
    d = next;
    ++x;
    ++steps;
  }
  // Odd blocks were filled from an axis back towards the diagonal, against the ring's direction.
  // Only their filled part is reversed, so the gaps stay at the end.
  for (int b = 1; b < 8; b += 2) std::reverse(pts.begin() + ptrdiff_t(b) * r, pts.begin() + ptrdiff_t(b) * r + steps);

  const double kPi = 3.1415926;
  auto nearest = [&](int halfDegrees) {
    // The integer division drops an odd half degree: 91 becomes 45 degrees.
    const double a = (halfDegrees / 2) * kPi / 180.0;
    const int tx = cx + int(std::cos(a) * r), ty = cy - int(std::sin(a) * r);
    int best = -1;
    double bestDist = 0;
    for (size_t i = 0; i < total; ++i) {
      // Only points sharing the target's column or row compete; on equal distance the first one
      // found stays.
      if (!used[i] || (pts[i].x != tx && pts[i].y != ty)) continue;
      const double dist = std::hypot(double(pts[i].x - tx), double(pts[i].y - ty));
      if (best < 0 || dist < bestDist) {
        best = int(i);
        bestDist = dist;
      }
    }
    return (best >= 0 && bestDist < 100) ? best : -1;
  };
  // `used` marks stored points before the reversal; after it blocks 1, 3, 5 and 7 keep their
  // used entries at the same positions, so the marks still hold.
  const int from = nearest(start), to = nearest(end);
  // Without a match for both angles nothing is drawn.
  if (from < 0 || to < 0) return 1;
  const int last = int(total) - 1;
  int i = from;
  // Wraps to the ring's start when the end lies before the beginning, so an arc can cross three
  // o'clock. The end point itself is not drawn, equal ends draw nothing, and the guard limits the
  // walk to one lap.
  for (size_t guard = 0; i != to && guard < total; ++guard) {
    const Pt p = pts[size_t(i)];
    // (0,0) marks an empty slot, so it is passed over. The clip's right and bottom are exclusive
    // here.
    if ((p.x != 0 || p.y != 0) && p.x >= clip->left && p.x < clip->right && p.y >= clip->top &&
        p.y < clip->bottom && p.x >= 0 && p.y >= 0 && p.x < img->width && p.y < img->height)
      Put16(PixelAt(img, p.x, p.y), colour);
    if (++i >= last) i = 0;
  }
  return 1;
}

#include "emulator/render/draw/ImageOps.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "emulator/render/draw/CircleSteps.h"
#include "shared/image/RowConvert.h"

namespace {

// A record whose rows can be addressed: pixels present and geometry that holds together.
bool Usable(const ImageRecord* img) {
  if (!img || !img->cptr || img->width < 1 || img->height < 1 || img->nchannels < 1 || img->nchannels > 4)
    return false;
  if (int64_t(img->stride) < int64_t(img->width) * img->nchannels) return false;
  return int64_t(img->size) >= int64_t(img->stride) * img->height;
}

inline uint8_t* PixelAt(ImageRecord* img, int x, int y) {
  return img->cptr + size_t(y) * size_t(img->stride) + size_t(x) * size_t(img->nchannels);
}
inline const uint8_t* PixelAt(const ImageRecord* img, int x, int y) {
  return img->cptr + size_t(y) * size_t(img->stride) + size_t(x) * size_t(img->nchannels);
}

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
bool ClipSpan(const ImageRecord* dst, const ImageRecord* src, Span* s) {
  int64_t dx = s->dx, dy = s->dy, sx = s->sx, sy = s->sy, w = s->w, h = s->h;
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  w = std::min<int64_t>(w, src->width - sx);
  h = std::min<int64_t>(h, src->height - sy);
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min<int64_t>(w, dst->width - dx);
  h = std::min<int64_t>(h, dst->height - dy);
  if (w <= 0 || h <= 0) return false;
  *s = Span{int(dx), int(dy), int(sx), int(sy), int(w), int(h)};
  return true;
}

RectU16 Drawn(const Span& s) {
  return RectU16{uint16_t(s.dx), uint16_t(s.dy), uint16_t(s.dx + s.w), uint16_t(s.dy + s.h)};
}

// Screen pixel (low byte d0, high byte d1) widened to 8-bit channels.
inline void Widen(uint8_t hi, uint8_t lo, int* r, int* g, int* b) {
  *r = hi & 0xF8;
  *g = ((hi << 5) | ((lo & 0xE0) >> 3)) & 0xFF;
  *b = (lo << 3) & 0xFF;
}

inline void Blend(uint8_t* d, int sr, int sg, int sb, int a) {
  int dr, dg, db;
  Widen(d[1], d[0], &dr, &dg, &db);
  const int r = (dr * (255 - a) + sr * a) >> 8;
  const int g = (dg * (255 - a) + sg * a) >> 8;
  const int b = (db * (255 - a) + sb * a) >> 8;
  d[1] = uint8_t((r & 0xF8) | (g >> 5));
  d[0] = uint8_t(((g & 0x1C) << 3) | (b >> 3));
}

int ConvertTo16(ImageRecord* dst, const ImageRecord* src, int nch, const char* srcError, const char* dstError,
                const char* sizeError) {
  if (!Usable(src) || src->nchannels != nch) {
    ConsoleWrite(srcError);
    return 0;
  }
  if (!dst || !dst->cptr) {
    ConsoleWrite(dstError);
    return 0;
  }
  if (!Usable(dst) || dst->nchannels != 2 || dst->width != src->width || dst->height != src->height) {
    ConsoleWrite(sizeError);
    return 0;
  }
  const RowPixels pixels = nch == 3 ? RowPixels::kBgr24 : RowPixels::kBgrx32;
  for (int y = 0; y < src->height; ++y)
    RowToRgb565(pixels, Rgb565Bytes::kLowFirst, PixelAt(src, 0, y), PixelAt(dst, 0, y), src->width);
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

ImageRecord* ScaleImageBilinear(ImageRecord* dst, const ImageRecord* src) {
  if (!Usable(dst) || !Usable(src) || dst->nchannels != src->nchannels) {
    ConsoleWrite("ScaleImageBilinear image error!!\r\n");
    return nullptr;
  }
  const int nch = src->nchannels;
  if (dst->width == src->width && dst->height == src->height) {
    const size_t row = size_t(src->width) * nch;
    for (int y = 0; y < src->height; ++y) std::memcpy(PixelAt(dst, 0, y), PixelAt(src, 0, y), row);
    return dst;
  }
  const uint32_t stepX = (uint32_t(src->width) << 10) / uint32_t(dst->width);
  const uint32_t stepY = (uint32_t(src->height) << 10) / uint32_t(dst->height);
  const int bytes = nch == 4 ? 3 : nch;
  std::vector<int> x0s(dst->width), x1s(dst->width);
  std::vector<uint32_t> wxs(dst->width);
  for (int j = 0; j < dst->width; ++j) {
    const uint32_t fx = uint32_t(j) * stepX;
    const int x0 = int(fx >> 10);
    x0s[j] = x0;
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
      const uint8_t keyHi = uint8_t(src->key >> 8), keyLo = uint8_t(src->key);
      for (int c = 0; c < s.w; ++c, p += 2, d += 2) {
        if (opaque || p[0] != keyHi || p[1] != keyLo) {
          d[0] = p[1];
          d[1] = p[0];
        }
      }
    } else if (nch == 2) {
      std::memcpy(d, p, size_t(s.w) * 2);
    } else if (nch == 3) {
      for (int c = 0; c < s.w; ++c, p += 3, d += 2) {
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
        const int b = p[0], g = p[1], rr = p[2], a = p[3];
        if (a == 255) {
          d[1] = uint8_t((rr & 0xF8) | (g >> 5));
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
  if (!src) return RectU16{0, 0, 0, 0};
  return BlitImageRect(dst, x, y, src, 0, 0, src->width, src->height, opaque);
}

RectU16 CopyImageRect(ImageRecord* dst, int dx, int dy, const ImageRecord* src, int sx, int sy, int w, int h) {
  const RectU16 none{0, 0, 0, 0};
  if (!Usable(dst) || !Usable(src) || dst->nchannels != src->nchannels) return none;
  Span s{dx, dy, sx, sy, w, h};
  if (!ClipSpan(dst, src, &s)) return none;
  const size_t row = size_t(s.w) * size_t(src->nchannels);
  for (int r = 0; r < s.h; ++r) std::memmove(PixelAt(dst, s.dx, s.dy + r), PixelAt(src, s.sx, s.sy + r), row);
  return Drawn(s);
}

void CopyWholeImage(ImageRecord* dst, const ImageRecord* src) {
  if (Usable(dst) && Usable(src) && dst->nchannels == src->nchannels && dst->stride == src->stride &&
      dst->width == src->width && dst->height == src->height) {
    std::memcpy(dst->cptr, src->cptr, size_t(src->stride) * size_t(src->height));
    return;
  }
  if (src != nullptr) CopyImageRect(dst, 0, 0, src, 0, 0, src->width, src->height);
}

int DrawPixelOnImg(ImageRecord* img, int x, int y, uint32_t colour, const RectU16* clip) {
  if (!img) {
    ConsoleWrite("DrawPixelOnImg src image is NULL\r\n");
    return 0;
  }
  if (!Usable(img) || !clip) return 0;
  if (x < 0 || y < 0 || x >= img->width || y >= img->height) return 0;
  if (x < clip->left || x > clip->right || y < clip->top || y > clip->bottom) return 0;
  PutColour(PixelAt(img, x, y), img->nchannels, colour);
  return 1;
}

namespace {

// Steps i of a walk whose coordinate is c + sign * off(i), off(i) = (slope * i) >> 10 (slope in
// 1/1024, 0..1024), that land in [lo, hi]: the range [*a, *b] narrowed to them.
void NarrowSteps(int64_t c, int sign, int64_t slope, int64_t lo, int64_t hi, int64_t* a, int64_t* b) {
  int64_t olo, ohi;  // wanted offsets
  if (sign > 0) {
    olo = lo - c;
    ohi = hi - c;
  } else {
    olo = c - hi;
    ohi = c - lo;
  }
  if (ohi < 0 || olo > ohi) {
    *b = *a - 1;
    return;
  }
  if (slope == 0) {
    if (olo > 0) *b = *a - 1;
    return;
  }
  if (olo > 0) *a = std::max(*a, (olo * 1024 + slope - 1) / slope);  // off(i) >= olo
  *b = std::min(*b, ((ohi + 1) * 1024 - 1) / slope);                 // off(i) <= ohi
}

}  // namespace

int DrawROIPt(ImageRecord* img, int x1, int y1, int x2, int y2, uint32_t colour, const RectU16* clip) {
  const int64_t dx = std::llabs(int64_t(x1) - x2), dy = std::llabs(int64_t(y1) - y2);
  if (dx == 0 && dy == 0) return 0;
  if (!img) {
    ConsoleWrite("DrawROIPt src image is NULL\r\n");
    return 0;
  }
  if (!Usable(img) || !clip) return 1;
  const int64_t n = std::max(dx, dy);
  const int64_t slope = (std::min(dx, dy) * 1024) / n;
  const bool xMajor = dx >= dy;
  const int sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
  // Column 0 and row 0 are never drawn; the clip's edges are.
  const int64_t left = std::max<int64_t>(clip->left, 1), right = std::min<int64_t>(clip->right, img->width - 1);
  const int64_t top = std::max<int64_t>(clip->top, 1), bottom = std::min<int64_t>(clip->bottom, img->height - 1);
  if (left > right || top > bottom) return 1;
  // Only the steps whose point lies in the box are walked, so a line's cost is its visible part.
  int64_t first = 1, last = n;
  NarrowSteps(x1, sx, xMajor ? 1024 : slope, left, right, &first, &last);
  NarrowSteps(y1, sy, xMajor ? slope : 1024, top, bottom, &first, &last);
  for (int64_t i = first; i <= last; ++i) {
    const int64_t minor = (slope * i) >> 10;
    const int64_t x = x1 + sx * (xMajor ? i : minor);
    const int64_t y = y1 + sy * (xMajor ? minor : i);
    if (x < left || x > right || y < top || y > bottom) continue;
    PutColour(PixelAt(img, int(x), int(y)), img->nchannels, colour);
  }
  return 1;
}

int DrawRectOnImage(ImageRecord* img, int x1, int y1, int x2, int y2, uint32_t colour, const RectU16* clip) {
  if (!img || !DrawROIPt(img, x1, y1, x2, y1, colour, clip) || !DrawROIPt(img, x2, y1, x2, y2, colour, clip) ||
      !DrawROIPt(img, x2, y2, x1, y2, colour, clip) || !DrawROIPt(img, x1, y2, x1, y1, colour, clip)) {
    ConsoleWrite("DrawRectOnImage src image is NULL\r\n");
    return 0;
  }
  return 1;
}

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

int DrawVLineOnImage(ImageRecord* img, int x, int y1, int y2, uint16_t colour, const RectU16* clip) {
  if (!Usable(img) || img->nchannels < 2 || !clip) return 0;
  if (x < clip->left || x > clip->right || y2 < clip->top || y1 > clip->bottom) return 0;
  if (x < 0 || x >= img->width) return 0;
  // The line stays inside the clip at both ends (a host's y1 above the control would paint over
  // whatever lies above it).
  y2 = std::min({y2, int(clip->bottom), img->height});
  y1 = std::max({y1, int(clip->top), 0});
  int set = 0;
  for (int y = y1; y < y2; ++y, ++set) Put16(PixelAt(img, x, y), colour);
  return set;
}

namespace {

// The mirrored families of a whole circle, and the arc's eight octant blocks in their order
// around the circle: block 0 (cx + y, cy - x), 1 (cx + x, cy - y), 2 (cx - x, cy - y),
// 3 (cx - y, cy - x), 4 (cx - y, cy + x), 5 (cx - x, cy + y), 6 (cx + x, cy + y), 7 (cx + y, cy + x).
constexpr CircleFamily kArcBlocks[8] = {{false, 1, -1}, {true, 1, -1},  {true, -1, -1}, {false, -1, -1},
                                        {false, -1, 1}, {true, -1, 1},  {true, 1, 1},   {false, 1, 1}};

struct Pt64 {
  int64_t x, y;
};
Pt64 FamilyPoint(const CircleFamily& f, int64_t cx, int64_t cy, int64_t x, int64_t y) {
  return f.xOnX ? Pt64{cx + f.ax * x, cy + f.ay * y} : Pt64{cx + f.ax * y, cy + f.ay * x};
}

}  // namespace

int DrawCircleOnImage(ImageRecord* img, int cx, int cy, int r, uint32_t colour, const RectU16* clip) {
  if (!img) {
    ConsoleWrite("DrawROIPt src image is NULL\r\n");
    return 0;
  }
  auto plot8 = [&](int64_t x, int64_t y) {
    for (const CircleFamily& f : kArcBlocks) {
      const Pt64 p = FamilyPoint(f, cx, cy, x, y);
      if (p.x >= INT32_MIN && p.x <= INT32_MAX && p.y >= INT32_MIN && p.y <= INT32_MAX)
        DrawPixelOnImg(img, int(p.x), int(p.y), colour, clip);
    }
  };
  const CircleSteps c(r);
  if (c.last > 0 && Usable(img) && clip) {
    // Only the steps whose point of a family lies in the clip and the image are walked.
    const int64_t left = clip->left, top = clip->top;
    const int64_t right = std::min<int64_t>(clip->right, img->width - 1);
    const int64_t bottom = std::min<int64_t>(clip->bottom, img->height - 1);
    for (const CircleFamily& f : kArcBlocks) {
      int64_t a, b;
      if (!VisibleSteps(c, f, cx, cy, left, top, right, bottom, 0, c.last - 1, &a, &b)) continue;
      WalkSteps(c, a, b, [&](int64_t x, int64_t y) {
        const Pt64 p = FamilyPoint(f, cx, cy, x, y);
        DrawPixelOnImg(img, int(p.x), int(p.y), colour, clip);
      });
    }
  }
  plot8(c.last, c.LastY());  // the final step (for r <= 0 the only one: x 0, y r)
  return 1;
}

namespace {

// The arc's array of 8r entries, block b holding r entries: the first `steps` entries of a block
// are its points (in reverse step order for blocks 1, 3, 5 and 7, so that the array runs once
// around the circle counter-clockwise from the point right of the centre), the rest are (0, 0).
// The entries are worked out from their index; nothing is stored.
struct ArcEntries {
  const CircleSteps& c;
  int64_t cx, cy, r, steps;
  int64_t StepOf(int block, int64_t e) const { return block & 1 ? steps - 1 - e : e; }
  int64_t EntryOf(int block, int64_t step) const { return block & 1 ? steps - 1 - step : step; }
  Pt64 Point(int block, int64_t step) const { return FamilyPoint(kArcBlocks[block], cx, cy, step, c.Y(step)); }

  // The entry nearest to the target among those sharing its x or its y, when nearer than 100; -1
  // when none. Ties go to the lower index.
  int64_t Nearest(int64_t tx, int64_t ty) const {
    int64_t best = -1, bestD = 0;
    auto consider = [&](int block, int64_t step) {
      if (step < 0 || step >= steps) return;
      const Pt64 p = Point(block, step);
      if (p.x != tx && p.y != ty) return;
      const int64_t d = (p.x - tx) * (p.x - tx) + (p.y - ty) * (p.y - ty);
      const int64_t index = block * r + EntryOf(block, step);
      if (best < 0 || d < bestD || (d == bestD && index < best)) {
        best = index;
        bestD = d;
      }
    };
    for (int b = 0; b < 8; ++b) {
      const CircleFamily& f = kArcBlocks[b];
      // The axis that carries the step: one entry can match the target there.
      const int64_t sc = f.xOnX ? cx : cy, st = f.xOnX ? tx : ty;
      consider(b, f.xOnX ? f.ax * (st - sc) : f.ay * (st - sc));
      // The axis that carries y: a run of steps shares the target's value; along it the other
      // axis moves one pixel a step, so its nearest entry is the step closest to the target there.
      const int64_t yc = f.xOnX ? cy : cx, yt = f.xOnX ? ty : tx;
      const int64_t v = (f.xOnX ? f.ay : f.ax) * (yt - yc);
      if (v < 1) continue;
      const int64_t lo = c.LastStepWithYAtLeast(v + 1) + 1;
      const int64_t hi = std::min(c.LastStepWithYAtLeast(v), steps - 1);
      if (lo > hi) continue;
      const int64_t want = (f.xOnX ? f.ax : f.ay) * (st - sc);
      consider(b, std::clamp(want, lo, hi));
    }
    return best >= 0 && bestD < 100 * 100 ? best : -1;
  }
};

}  // namespace

int DrawArcOnImage(ImageRecord* img, int cx, int cy, int r, int start, int end, uint16_t colour,
                   const RectU16* clip) {
  if (!img) {
    ConsoleWrite("DrawROIPt src image is NULL\r\n");
    return 0;
  }
  if (r <= 0 || !Usable(img) || img->nchannels < 2 || !clip) return 1;
  const CircleSteps c(r);
  const ArcEntries arc{c, cx, cy, r, std::min<int64_t>(c.last, r)};
  const double kPi = 3.1415926;
  auto target = [&](int halfDegrees) {
    const double a = (halfDegrees / 2) * kPi / 180.0;
    return arc.Nearest(int64_t(cx) + int64_t(std::cos(a) * r), int64_t(cy) - int64_t(std::sin(a) * r));
  };
  const int64_t from = target(start), to = target(end);
  if (from < 0 || to < 0) return 1;
  // Clip left and top included, right and bottom excluded.
  const int64_t left = clip->left, top = clip->top;
  const int64_t right = std::min<int64_t>(int64_t(clip->right) - 1, img->width - 1);
  const int64_t bottom = std::min<int64_t>(int64_t(clip->bottom) - 1, img->height - 1);
  // Entries [ea, eb) drawn: per block, only the steps whose point lies in the box are walked.
  auto drawEntries = [&](int64_t ea, int64_t eb) {
    for (int b = int(ea / r); b < 8 && int64_t(b) * r < eb; ++b) {
      const int64_t e0 = std::max<int64_t>(ea - int64_t(b) * r, 0);
      const int64_t e1 = std::min<int64_t>(eb - int64_t(b) * r, arc.steps);  // unused entries are (0, 0)
      if (e0 >= e1) continue;
      const int64_t s0 = std::min(arc.StepOf(b, e0), arc.StepOf(b, e1 - 1));
      const int64_t s1 = std::max(arc.StepOf(b, e0), arc.StepOf(b, e1 - 1));
      int64_t a, z;
      if (!VisibleSteps(c, kArcBlocks[b], cx, cy, left, top, right, bottom, s0, s1, &a, &z)) continue;
      WalkSteps(c, a, z, [&](int64_t x, int64_t y) {
        const Pt64 p = FamilyPoint(kArcBlocks[b], cx, cy, x, y);
        if (p.x != 0 || p.y != 0) Put16(PixelAt(img, int(p.x), int(p.y)), colour);
      });
    }
  };
  // From the start entry towards the end entry (excluded), wrapping to 0 at the last entry, which
  // is never drawn; at most one round.
  const int64_t total = 8 * int64_t(r), last = total - 1;
  int64_t i = from, left_ = total;
  while (left_ > 0 && i != to) {
    if (i >= last) {  // only the last entry itself: drawn once, then the walk wraps
      drawEntries(i, i + 1);
      --left_;
      i = 0;
      continue;
    }
    const int64_t stop = to > i && to < last ? to : last;
    const int64_t n = std::min(stop - i, left_);
    drawEntries(i, i + n);
    left_ -= n;
    i += n;
    if (i >= last) i = 0;
  }
  return 1;
}

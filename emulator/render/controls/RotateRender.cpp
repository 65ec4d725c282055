/*
 * Draws icons turned about a pivot, at an angle worked out from a variable or from the time. Both
 * controls follow the same path: get the icons, work out a box that holds them at any angle,
 * restore the background there, draw, post the box for update and free the icons. Because the box
 * does not depend on the angle, restoring it also wipes the previous position. RotateIconToScreen
 * does the pixel work and relies on RotatedPivot to find where the pivot lies in the turned image.
 */
#include "emulator/render/controls/RotateRender.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "emulator/state/PanelClock.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/VarMemory.h"
#include "emulator/link/VarUpload.h"
#include "emulator/project/IconLibrary.h"
#include "emulator/render/draw/ScreenImage.h"
#include "shared/project/Records.h"

namespace {

constexpr double kPi = 3.1415926;

// A screen rectangle whose w or h can be zero or negative when its centre lies outside the screen,
// so callers test both before using it.
struct Box {
  int x, y, w, h;
};

// The square of side 2 x diagonal of the largest icon around (cx, cy), kept on the screen.
Box DrawingBox(int cx, int cy, int w, int h) {
  // From a pivot inside the icon no corner is further away than one diagonal, so this square holds
  // the icon at every angle. A 100 x 100 icon gives d = 282 and half = 141.
  const int d = int(2.0 * std::sqrt(double(w) * w + double(h) * h));
  const int half = d / 2;
  auto axis = [&](int c, int limit, int* start, int* size) {
    // A square that starts before 0 loses that part from its size as well: c = 50 with half = 141
    // gives start 0 and size 191, not 282.
    if (c - half < 0) {
      *start = 0;
      *size = std::min(c + half, limit);
    } else {
      *start = c - half;
      *size = *start + d > limit ? limit - *start : d;
    }
  };
  Box b{};
  axis(cx, ScreenWidth(), &b.x, &b.w);
  axis(cy, ScreenHeight(), &b.y, &b.h);
  return b;
}

// An RGB565 value as three 8-bit channels.
inline void Split(unsigned p, int* r, int* g, int* b) {
  *r = (p >> 8) & 0xF8;
  *g = (p >> 3) & 0xFC;
  *b = (p << 3) & 0xF8;
}

}  // namespace

void RotatedPivot(float angle, int w, int h, int* px, int* py) {
  const double r = angle * kPi / 180.0;
  const float s = float(std::sin(r)), c = float(std::cos(r));
  auto tx = [&](int x, int y) { return int(float(x) * c + float(y) * s); };
  auto ty = [&](int x, int y) { return int(float(y) * c - float(x) * s); };
  // The smallest corner coordinates are the turned box's origin, and subtracting them makes the
  // pivot relative to that box. A 100 x 40 icon turned by 90 degrees has minY = -100, so the pivot
  // (0, 0) comes to (0, 100), the lower left corner.
  const int minX = std::min({0, tx(0, h), tx(w, 0), tx(w, h)});
  const int minY = std::min({0, ty(0, h), ty(w, 0), ty(w, h)});
  const int nx = tx(*px, *py), ny = ty(*px, *py);
  *px = std::abs(nx - minX);
  *py = std::abs(ny - minY);
}

void RotateIconToScreen(const ImageRecord* image, float angle, int x, int y, int px, int py) {
  ImageRecord* screen = g_ScreenImage;
  if (image == nullptr || screen == nullptr || image->cptr == nullptr) return;
  const int bpp = image->nchannels;
  if (bpp != 2 && bpp != 3) return;
  // The size formulas below hold for 0..360 degrees only.
  if (!(angle >= 0.0f && angle <= 360.0f)) {
    angle = std::fmod(angle, 360.0f);
    if (angle < 0.0f) angle += 360.0f;
    if (!(angle >= 0.0f && angle <= 360.0f)) return;  // not a number
  }
  const int w = image->width, h = image->height;
  const double r = angle * kPi / 180.0;
  // Sine and cosine in 1/1024 units, so that the pixel loop runs on integers alone.
  const int S = int(std::sin(r) * 1024), C = int(std::cos(r) * 1024);
  int newW, newH;
  // Each quarter turn has its own signs for S and C, and each branch combines them so that the two
  // terms add up to a positive size. The 512 is half a unit, for rounding: a 100 x 40 icon at 90
  // degrees gives a box of 40 x 100.
  if (angle <= 90) {
    newW = (w * C + h * S + 512) >> 10;
    newH = (h * C + w * S + 512) >> 10;
  } else if (angle <= 180) {
    newW = (h * S - w * C + 512) >> 10;
    newH = (w * S - h * C + 512) >> 10;
  } else if (angle <= 270) {
    newW = std::abs(w * C + h * S + 512) >> 10;
    newH = std::abs(h * C + w * S + 512) >> 10;
  } else {
    newW = (w * C - h * S + 512) >> 10;
    newH = (h * C - w * S + 512) >> 10;
  }
  // From here px and py are relative to the turned box, so box pixel (j, i) lands on screen point
  // (x - px + j, y - py + i).
  RotatedPivot(angle, w, h, &px, &py);
  const int hw = w >> 1, hh = h >> 1, hnw = newW >> 1, hnh = newH >> 1;
  // Colour-key records hold their pixels high byte first, the others low byte first.
  const bool bigEndian = image->kind == 2;
  const unsigned key = image->key & 0xFFFF;
  auto at = [&](int sx, int sy) { return image->cptr + size_t(sy) * size_t(image->stride) + size_t(sx) * size_t(bpp); };
  auto value = [&](const uint8_t* p) { return bigEndian ? unsigned(p[0] << 8 | p[1]) : unsigned(p[0] | p[1] << 8); };

  // Only the rows and columns of the turned box that land on the screen are walked.
  const int iFirst = std::max(1, py - y), iEnd = std::min(newH, screen->height + py - y);
  const int jFirst = std::max(1, px - x), jEnd = std::min(newW, screen->width + px - x);
  for (int i = iFirst; i < iEnd; ++i) {
    for (int j = jFirst; j < jEnd; ++j) {
      // The walk goes over the target and turns each pixel back into the icon, which leaves no
      // holes as turning source pixels forward would. u and v count from the centre of the box,
      // and adding hw and hh moves the result to the centre of the icon.
      const int u = j - hnw, v = i - hnh;
      const int tx = u * C - v * S + hw * 1024, ty = u * S + v * C + hh * 1024;
      // The shift rounds down, so a position just outside, such as tx = -1, gives sx = -1 and is
      // skipped below instead of falling on column 0.
      const int sx = tx >> 10, sy = ty >> 10, fx = tx & 1023, fy = ty & 1023;
      // Sampling needs the right and lower neighbours too, so the icon's last column and row serve
      // only as neighbours.
      if (sx < 0 || sy < 0 || sx + 1 >= w || sy + 1 >= h) continue;
      const int dx = x - px + j, dy = y - py + i;
      if (dx < 0 || dy < 0 || dx >= screen->width || dy >= screen->height) continue;
      const uint8_t* n[4] = {at(sx, sy), at(sx + 1, sy), at(sx, sy + 1), at(sx + 1, sy + 1)};
      // The four weights always add up to 1024 * 1024, hence the shifts by 20 later. With fx = 256
      // and fy = 0 the left pixel counts three quarters and the right one a quarter.
      const int64_t wt[4] = {int64_t(1024 - fx) * (1024 - fy), int64_t(fx) * (1024 - fy),
                             int64_t(1024 - fx) * fy, int64_t(fx) * fy};
      uint8_t* t = screen->cptr + size_t(dy) * size_t(screen->stride) + size_t(dx) * 2;
      int64_t cr = 0, cg = 0, cb = 0;
      if (bpp == 2) {
        // A pixel is left as the screen has it only when all four neighbours carry the key.
        if (image->kind == 2 && value(n[0]) == key && value(n[1]) == key && value(n[2]) == key &&
            value(n[3]) == key)
          continue;
        for (int k = 0; k < 4; ++k) {
          int r8, g8, b8;
          Split(value(n[k]), &r8, &g8, &b8);
          cr += r8 * wt[k];
          cg += g8 * wt[k];
          cb += b8 * wt[k];
        }
      } else {
        // Alpha is taken from the upper left neighbour alone, while the colour is mixed from all
        // four.
        const int alpha = n[0][2];
        if (alpha == 0) continue;
        for (int k = 0; k < 4; ++k) {
          int r8, g8, b8;
          Split(unsigned(n[k][0] << 8 | n[k][1]), &r8, &g8, &b8);
          cr += r8 * wt[k];
          cg += g8 * wt[k];
          cb += b8 * wt[k];
        }
        int tr, tg, tb;
        Split(unsigned(t[0] | t[1] << 8), &tr, &tg, &tb);
        // The blend is done on 8-bit channels and then shifted up by 20 again, so that the packing
        // below serves both pixel formats.
        cr = (tr * (255 - alpha) + (cr >> 20) * alpha) >> 8 << 20;
        cg = (tg * (255 - alpha) + (cg >> 20) * alpha) >> 8 << 20;
        cb = (tb * (255 - alpha) + (cb >> 20) * alpha) >> 8 << 20;
      }
      const unsigned out = unsigned(((cr >> 20) & 0xF8) << 8 | ((cg >> 20) & 0xFC) << 3 | ((cb >> 20) & 0xF8) >> 3);
      t[0] = uint8_t(out);
      t[1] = uint8_t(out >> 8);
    }
  }
}

void IconRotateDisp(EmuRecord* record, int mode) {
  using tarn::IconRotateRecord;
  if (record == nullptr || record->bytes.size() < sizeof(IconRotateRecord)) return;
  if (mode != 0) ModBusPollVar(record->data(), 0);
  const uint16_t varAddr = FieldOf(record, &tarn::DisplayHead::varAddress);
  int v;
  switch (FieldOf(record, &IconRotateRecord::varPart)) {
    case 0: v = ReadVarInt16(varAddr); break;
    case 1: v = ReadVarHighByte(varAddr); break;
    case 2: v = ReadVarLowByte(varAddr); break;
    default: return;
  }
  // The layout's words are read unsigned here: a value range and angles of 0..65535.
  auto word = [record](int16_t IconRotateRecord::*field) { return int(uint16_t(FieldOf(record, field))); };
  const int minValue = word(&IconRotateRecord::startValue), maxValue = word(&IconRotateRecord::endValue);
  if (v > maxValue || v < minValue) return;
  ImageRecord* icon = GetIconImage(FieldOf(record, &IconRotateRecord::library), word(&IconRotateRecord::icon));
  if (icon == nullptr) return;
  int start = word(&IconRotateRecord::startAngle), end = word(&IconRotateRecord::endAngle);
  // Angles are in half degrees, so 720 is one full turn: start 600 and end 120 become end 840, a
  // sweep of 120 degrees through zero. The new end is kept in the record, and the next call finds
  // it already above the start.
  if (end < start) {
    end = uint16_t(end + 720);
    SetFieldOf(record, &IconRotateRecord::endAngle, int16_t(end));
  }
  // A one-value range sits at the start angle.
  const float fraction = maxValue == minValue ? 0.0f : float(v - minValue) / float(maxValue - minValue);
  // A start angle above 720 half degrees (the sheet takes four digits) or an end that wrapped
  // past 16 bits gives an angle outside one turn: reduced to 0..360 first.
  float a = std::fmod(fraction * float(end - start) / 2.0f + float(start / 2), 360.0f);
  if (a < 0.0f) a += 360.0f;
  // The layout's angles run clockwise and the drawing turns counter-clockwise. With start 600 and
  // end 840, a value a quarter into its range gives a = 330 and a turn of 30.
  const float angle = 360.0f - a;
  const int cx = FieldOf(record, &tarn::DisplayHead::x1), cy = FieldOf(record, &tarn::DisplayHead::y1);
  const Box box = DrawingBox(cx, cy, icon->width, icon->height);
  if (box.w <= 0 || box.h <= 0) {  // the box lies off the screen: nothing to draw or report
    FreeIconImage(icon);
    return;
  }
  RestoreBackgroundRect(box.x, box.y, box.w, box.h);
  RotateIconToScreen(icon, angle, cx, cy, word(&IconRotateRecord::centerX), word(&IconRotateRecord::centerY));
  PostRegionUpdate(box.x, box.y, box.w, box.h);
  FreeIconImage(icon);
}

void RtcClockDisp(EmuRecord* record, int) {
  using tarn::RtcClockRecord;
  if (record == nullptr || record->bytes.size() < sizeof(RtcClockRecord)) return;
  int h = ClockByte(kClkHour);
  const int m = ClockByte(kClkMinute), s = ClockByte(kClkSecond);
  const int library = FieldOf(record, &RtcClockRecord::library);
  // The hour, minute and second hands: each an icon and the point it turns about.
  struct Hand {
    int16_t RtcClockRecord::*icon;
    int16_t (RtcClockRecord::*center)[2];
  };
  static constexpr Hand kHands[3] = {{&RtcClockRecord::hourIcon, &RtcClockRecord::hourCenter},
                                     {&RtcClockRecord::minuteIcon, &RtcClockRecord::minuteCenter},
                                     {&RtcClockRecord::secondIcon, &RtcClockRecord::secondCenter}};
  ImageRecord* hands[3] = {};
  // All three hands are obtained before anything is drawn; if one is missing, those already held
  // are freed and the dial stays as it was.
  for (int k = 0; k < 3; ++k) {
    hands[k] = GetIconImage(library, uint16_t(FieldOf(record, kHands[k].icon)));
    if (hands[k] == nullptr) {
      for (int j = 0; j < k; ++j) FreeIconImage(hands[j]);
      return;
    }
  }
  int maxW = 0, maxH = 0;
  for (ImageRecord* hand : hands) {
    maxW = std::max(maxW, int(hand->width));
    maxH = std::max(maxH, int(hand->height));
  }
  const int cx = uint16_t(FieldOf(record, &RtcClockRecord::centerX));
  const int cy = uint16_t(FieldOf(record, &RtcClockRecord::centerY));
  const Box box = DrawingBox(cx, cy, maxW, maxH);
  if (box.w <= 0 || box.h <= 0) {  // the box lies off the screen: nothing to draw or report
    for (ImageRecord* hand : hands) FreeIconImage(hand);
    return;
  }
  // Restored once for all three hands, since doing it between them would wipe the hands already
  // drawn.
  RestoreBackgroundRect(box.x, box.y, box.w, box.h);
  if (h >= 12) h -= 12;
  // Counter-clockwise angles, all within 0..360, with the hour hand moving one degree every two
  // minutes. At 3:20 it gets 9 * 30 - 10 = 260, which is 100 degrees clockwise from the top.
  const int angles[3] = {(12 - h) * 30 - m / 2, (60 - m) * 6, (60 - s) * 6};
  // The order sets what lies on top: the second hand covers the minute hand, which covers the hour
  // hand.
  for (int k = 0; k < 3; ++k)
    RotateIconToScreen(hands[k], float(angles[k]), cx, cy, uint16_t(FieldOf(record, kHands[k].center, 0)),
                       uint16_t(FieldOf(record, kHands[k].center, 1)));
  PostRegionUpdate(box.x, box.y, box.w, box.h);
  for (ImageRecord* hand : hands) FreeIconImage(hand);
}

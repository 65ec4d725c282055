#include "emulator/render/controls/RollText.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/render/draw/TextOut.h"
#include "emulator/render/controls/TouchFields.h"

using namespace touchf;
using tarn::RollTextRecord;
using tarn::SpecialHead;

namespace {

constexpr long long kMaxWheelScreens = 4;

constexpr uint16_t kOuterColour = 0x8410;
enum RowsShown { kThreeRows = 0, kOneRow = 1, kFiveRows = 2 };

// The press point, kept from one press to the next.
int g_RollPressX = 0;
int g_RollPressY = 0;

int ItemCount(const EmuRecord* r) {
  return std::min<int>(FieldOf(r, &RollTextRecord::itemCount), int(r->items.size()));
}
// Non-zero: the wheel turns with sideways drags.
bool Horizontal(const EmuRecord* r) { return FieldOf(r, &RollTextRecord::direction) != 0; }

// i reduced into 0 .. count - 1; the wheel turns round from the last item to the first.
int Wrap(int i, int count) { return ((i % count) + count) % count; }

// The text of item k: its bytes up to the first NUL.
std::string ItemText(const EmuRecord* r, int k) {
  const std::vector<uint8_t>& b = r->items[size_t(k)];
  const auto end = std::find(b.begin(), b.end(), uint8_t(0));
  return std::string(b.begin(), end);
}

struct Spacing {
  int d;  // gap between rows
  int p;  // one item's pitch
  int c;  // outer step
};

Spacing SpacingOf(const EmuRecord* r, int h) {
  const int m = FieldOf(r, &RollTextRecord::middleFontSize), n = FieldOf(r, &RollTextRecord::nextFontSize);
  const int f = FieldOf(r, &RollTextRecord::outerFontSize);
  switch (FieldOf(r, &RollTextRecord::itemsShown)) {
    case kOneRow: return {0, n, 0};
    case kFiveRows: {
      const int d = (h - m - 4 * n) / 6;
      return {d, n + d, f + d};
    }
    default: {
      const int d = (h - m - 2 * n) / 4;
      return {d, n + d, n + d};
    }
  }
}

int PointOnAxis(const EmuRecord* r, int p2) {
  const int x = int(uint32_t(p2) & 0xFFFF), y = p2 >> 16;
  return Horizontal(r) ? x - g_RollPressX : y - g_RollPressY;
}

}  // namespace

void RollDrawRow(const EmuRecord* r, int index, int side, int level, int offset, int c, int d,
                 WorkBuffer* buffer, int w, int h, uint16_t colour) {
  const int count = ItemCount(r);
  if (count <= 0) return;
  const std::string text = ItemText(r, Wrap(side == 0 ? index - level : index + level, count));
  const int m = FieldOf(r, &RollTextRecord::middleFontSize), n = FieldOf(r, &RollTextRecord::nextFontSize);
  const int half = h / 2;
  int y;
  if (side == 0)
    y = half + offset - m / 2 - level * c;
  else
    y = level == 1 ? m / 2 + half + d + offset : m / 2 + half + c + d + offset;
  int base = n, size = n;
  if (level == 0) {
    // The middle item shrinks toward the near size as it moves away.
    const int divisor = side == 0 ? c : d + n;
    const int q = divisor != 0 ? offset * 100 / divisor : 0;
    base = m;
    size = m - (m - n) * std::abs(q) / 100;
  }
  const int x = (w - int(text.size()) * size / 2) / 2;
  DrawScaledText(FontHandle(m), FontHandle(0), text.c_str(), base, size, x, y, buffer, colour, 0);
}

int RollDraw(EmuRecord* r, int offset, int code) {
  const int count = ItemCount(r);
  if (count <= 0 || g_ScreenImage == nullptr) return -1;
  // The wheel is laid out on its whole rectangle; the copies to and from the screen keep to the
  // screen. A rectangle of more than kMaxWheelScreens screens is laid out on its visible part.
  int left = FieldOf(r, &SpecialHead::x1), top = FieldOf(r, &SpecialHead::y1);
  int right = FieldOf(r, &SpecialHead::x2), bottom = FieldOf(r, &SpecialHead::y2);
  const long long screen = (long long)g_ScreenImage->width * g_ScreenImage->height;
  if ((long long)std::max(right - left, 0) * std::max(bottom - top, 0) > kMaxWheelScreens * screen) {
    right = std::min<int>(right, g_ScreenImage->width);
    bottom = std::min<int>(bottom, g_ScreenImage->height);
    left = std::max(left, 0);
    top = std::max(top, 0);
  }
  const int w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0) return -1;

  const uint16_t address = FieldOf(r, &SpecialHead::varAddress);
  int index = ReadVarInt16(address);
  WorkBuffer b;
  const bool turned = PanelDisplayRotated() != 0;
  if (turned)
    ReadWorkRectRotated(&b, left, top, h, w);
  else
    ReadWorkRect(&b, 0, left, top, w, h);

  const Spacing s = SpacingOf(r, b.h);
  const int steps = s.p > 0 ? offset / s.p : 0;
  const bool touched = code == EB_MOVE || code == EB_RELEASE;  // not at page shows
  if (touched) ConsolePrintf("posistionStart == %d  startValue == %d\n", offset, steps);
  offset -= steps * s.p;
  if (touched) ConsolePrintf("posistionend == %d\n", offset);
  // Whatever the variable holds, the wheel shows an item of its list.
  index = Wrap(index - steps, count);

  if (code == EB_RELEASE) {
    WriteVarInt16(address, index);
    const uint8_t bytes[2] = {uint8_t(index >> 8), uint8_t(index)};
    SendVarChangeEx(r->bytes.data(), bytes, 2);
    offset = 0;
  }

  const int rows = FieldOf(r, &RollTextRecord::itemsShown);
  if (rows == kFiveRows) {
    RollDrawRow(r, index, 0, 2, offset, s.c, s.d, &b, b.w, b.h, kOuterColour);
    RollDrawRow(r, index, 1, 2, offset, s.c, s.d, &b, b.w, b.h, kOuterColour);
  }
  if (rows != kOneRow) {
    RollDrawRow(r, index, 0, 1, offset, s.c, s.d, &b, b.w, b.h, kOuterColour);
    RollDrawRow(r, index, 1, 1, offset, s.c, s.d, &b, b.w, b.h, kOuterColour);
  }
  RollDrawRow(r, index, 0, 0, offset, s.c, s.d, &b, b.w, b.h, FieldOf(r, &RollTextRecord::color));

  if (turned)
    WriteWorkRectRotated(b, left, top, h, w);
  else
    WriteWorkRect(b, left, top);
  const int vl = std::max(left, 0), vt = std::max(top, 0);
  const int vr = std::min(right, int(g_ScreenImage->width)), vb = std::min(bottom, int(g_ScreenImage->height));
  if (vr > vl && vb > vt) PostRegionUpdate(vl, vt, vr - vl, vb - vt);
  return index;
}

int RollTextProc(EmuRecord* r, int code, int, int p2) {
  if (r == nullptr) return 0;
  switch (code) {
    case EB_SHOW_PAGE:
      // The wheel at rest as soon as its page is shown, not only after the first touch.
      RollDraw(r, 0, EB_SHOW_PAGE);
      break;
    case EB_PRESS:
      g_RollPressX = int(uint32_t(p2) & 0xFFFF);
      g_RollPressY = p2 >> 16;
      break;
    case EB_MOVE: {
      int offset = PointOnAxis(r, p2);
      const int size = Horizontal(r) ? FieldOf(r, &SpecialHead::x2) - FieldOf(r, &SpecialHead::x1)
                                     : FieldOf(r, &SpecialHead::y2) - FieldOf(r, &SpecialHead::y1);
      // A long drag turns the wheel faster.
      if (std::abs(offset) > size / 2) offset = 2 * offset - 2;
      RollDraw(r, offset, EB_MOVE);
      break;
    }
    case EB_RELEASE: RollDraw(r, PointOnAxis(r, p2), EB_RELEASE); break;
    default: break;
  }
  return 0;
}

void RollTextReset() { g_RollPressX = g_RollPressY = 0; }

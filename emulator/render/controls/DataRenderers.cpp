#include "emulator/render/controls/DataRenderers.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "emulator/project/DataFiles.h"
#include "emulator/link/EditorLink.h"
#include "emulator/state/PanelClock.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/project/SpBlock.h"
#include "emulator/state/VarMemory.h"
#include "emulator/link/VarUpload.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/project/IconLibrary.h"
#include "emulator/render/draw/ImageOps.h"
#include "emulator/render/draw/NumberText.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/draw/ScreenImage.h"
#include "emulator/render/draw/TextOut.h"
#include "emulator/render/controls/TextRenderers.h"
#include "platform/text/Text.h"
#include "shared/project/Records.h"

using tarn::ArtWordRecord;
using tarn::CurveRecord;
using tarn::DisplayHead;
using tarn::ListDispRecord;
using tarn::Mp3DispRecord;
using tarn::RtcDispRecord;

namespace {

// The clock shows the first 16 characters of its format field.
constexpr size_t kRtcFormatShown = 16;

constexpr uint16_t kHighlightColour = 0x001F;

// Whether the record holds the fields its renderer reads: the whole layout, or for the clock text
// its format's shown part.
template <class R>
bool Usable(const EmuRecord* r) {
  return r != nullptr && r->bytes.size() >= sizeof(R);
}
bool UsableClock(const EmuRecord* r) {
  return r != nullptr && r->bytes.size() >= offsetof(RtcDispRecord, format) + kRtcFormatShown;
}


// The head's rectangle, its words read unsigned.
RectU16 HeadRect(const EmuRecord* r) {
  return {uint16_t(FieldOf(r, &DisplayHead::x1)), uint16_t(FieldOf(r, &DisplayHead::y1)),
          uint16_t(FieldOf(r, &DisplayHead::x2)), uint16_t(FieldOf(r, &DisplayHead::y2))};
}
// The head's rectangle read signed, cut to the screen.
RectU16 ScreenHeadRect(const EmuRecord* r) {
  auto cut = [](int v, int end) { return uint16_t(std::clamp(v, 0, std::max(end, 0))); };
  return {cut(FieldOf(r, &DisplayHead::x1), ScreenWidth()), cut(FieldOf(r, &DisplayHead::y1), ScreenHeight()),
          cut(FieldOf(r, &DisplayHead::x2), ScreenWidth()), cut(FieldOf(r, &DisplayHead::y2), ScreenHeight())};
}

uint16_t Clamp16(long long v) { return uint16_t(std::clamp<long long>(v, 0, 0xFFFF)); }

void PostRect(const RectU16& r) {
  PostRegionUpdate(r.left, r.top, int(r.right) - int(r.left), int(r.bottom) - int(r.top));
}

// ---- ART_WORD ----

std::string ArtNumberText(const EmuRecord* r) {
  const uint16_t v = FieldOf(r, &DisplayHead::varAddress);
  char buffer[64] = {};
  switch (FieldOf(r, &ArtWordRecord::varType)) {
    case 0:
    case 4: std::snprintf(buffer, sizeof buffer, "%d", int(ReadVarInt16(v))); break;
    case 1:
    case 5: std::snprintf(buffer, sizeof buffer, "%" PRId32, ReadVarInt32(v)); break;
    case 2: std::snprintf(buffer, sizeof buffer, "%u", unsigned(ReadVarHighByte(v))); break;
    case 3: std::snprintf(buffer, sizeof buffer, "%u", unsigned(ReadVarLowByte(v))); break;
    case 6: std::snprintf(buffer, sizeof buffer, "%" PRIu64, uint64_t(ReadVarInt64(v))); break;
    default: break;
  }
  return buffer;
}

// Cell count of the digit row for the text before cutting.
size_t ArtCells(const EmuRecord* r, const std::string& text) {
  const int decimals = FieldOf(r, &ArtWordRecord::decDigits);
  return size_t(FieldOf(r, &ArtWordRecord::intDigits)) + size_t(decimals) + (decimals != 0 ? 1 : 0) +
         (!text.empty() && text[0] == '-' ? 1 : 0);
}

std::string ArtFullText(const EmuRecord* r) {
  std::string text = ArtNumberText(r);
  const size_t decimals = FieldOf(r, &ArtWordRecord::decDigits);
  if (text.empty() || decimals == 0) return text;
  const bool negative = text[0] == '-';
  std::string digits = negative ? text.substr(1) : text;
  // A value with no more digits than decimals gets leading zeros: 5 with two decimals is 0.05.
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  digits.insert(digits.size() - decimals, 1, '.');
  return negative ? "-" + digits : digits;
}

// ---- RTC_DISP ----

void AppendTwo(std::string* out, unsigned v) {
  char b[4];
  std::snprintf(b, sizeof b, "%02u", v % 100);
  out->append(b);
}

// ---- LIST_DISP ----

struct ListLayout {
  int columns = 0;
  std::vector<int> width;  // words
  std::vector<int> start;  // words from the row's start; start[columns] = row length
  long dataStart = 0;      // word of the first row
  int StartOf(int c) const { return start[size_t(std::min(std::max(c, 0), columns))]; }
};

ListLayout MakeListLayout(const EmuRecord* r) {
  ListLayout l;
  l.columns = FieldOf(r, &ListDispRecord::columns);
  const int unit = FieldOf(r, &ListDispRecord::units);
  const uint16_t base = FieldOf(r, &DisplayHead::varAddress);
  l.width.assign(size_t(l.columns), unit);
  l.dataStart = base;
  if (unit == 0) {
    std::vector<uint8_t> head(size_t(l.columns), 0);
    if (l.columns > 0) ReadVarBytes(head.data(), base, head.size());
    for (int c = 0; c < l.columns; ++c) l.width[size_t(c)] = head[size_t(c)];
    l.dataStart = long(base) + (l.columns + 1) / 2;
  }
  l.start.assign(size_t(l.columns) + 1, 0);
  for (int c = 0; c < l.columns; ++c) l.start[size_t(c) + 1] = l.start[size_t(c)] + l.width[size_t(c)];
  return l;
}

std::string CellText(const ListLayout& l, int row, int column) {
  if (row < 0 || column < 0 || column >= l.columns) return {};
  const long words = l.width[size_t(column)];
  const long at = l.dataStart + long(row) * l.start[size_t(l.columns)] + l.start[size_t(column)];
  if (words == 0 || at + words > long(kVarWords)) return {};
  std::string bytes(size_t(words) * 2, '\0');
  ReadVarBytes(bytes.data(), uint16_t(at), bytes.size());
  bytes.resize(std::strlen(bytes.c_str()));
  return bytes;
}

void Line(int x1, int y1, int x2, int y2, uint16_t colour, const RectU16& clip) {
  DrawROIPt(g_ScreenImage, x1, y1, x2, y2, colour, &clip);
}

}  // namespace

void KeepLastChars(std::string* text, size_t n) {
  if (text != nullptr && text->size() > n) text->erase(0, text->size() - n);
}

std::string WordArtText(const EmuRecord* record) {
  if (!Usable<ArtWordRecord>(record) || FieldOf(record, &ArtWordRecord::intDigits) == 0) return {};
  std::string text = ArtFullText(record);
  KeepLastChars(&text, ArtCells(record, ArtNumberText(record)));
  return text;
}

void WordArtDisp(EmuRecord* record, int mode) {
  if (!Usable<ArtWordRecord>(record) || g_ScreenImage == nullptr) return;
  uint8_t* d = record->data();
  if (mode & 1) ModBusPollVar(d, FieldOf(record, &ArtWordRecord::varType));
  const std::string number = ArtNumberText(record);
  if (FieldOf(record, &ArtWordRecord::intDigits) == 0) return;
  std::string text = ArtFullText(record);
  const size_t cells = ArtCells(record, number);
  const int library = FieldOf(record, &ArtWordRecord::library);
  const uint16_t zero = uint16_t(FieldOf(record, &ArtWordRecord::icon0));
  ImageRecord* zeroIcon = GetIconImage(library, zero);
  if (zeroIcon == nullptr) {
    ConsolePrintf("open image fial %d, %d\n", library, unsigned(zero));
    return;
  }
  const int cw = zeroIcon->width, ch = zeroIcon->height;
  FreeIconImage(zeroIcon);
  KeepLastChars(&text, cells);
  const bool turned = PanelDisplayRotated() != 0;
  const bool right = FieldOf(record, &ArtWordRecord::alignment) == 1;
  const int n = int(cells);
  int x = uint16_t(FieldOf(record, &ArtWordRecord::x)), y = uint16_t(FieldOf(record, &ArtWordRecord::y));
  // Right alignment ends the row at the control's right edge (its bottom edge when turned).
  if (right && !turned) x = int(HeadRect(record).right) - cw * n;
  if (right && turned) y = int(HeadRect(record).bottom) - ch * n;
  const int areaW = turned ? cw : cw * n, areaH = turned ? ch * n : ch;
  RestoreBackgroundRect(x, y, areaW, areaH);
  const int opaque = FieldOf(record, &ArtWordRecord::displayMode) == 1 ? 1 : 0;
  int px = x, py = y;
  for (char c : text) {
    int icon = -1;
    if (c >= '0' && c <= '9') icon = zero + (c - '0');
    else if (c == '.') icon = zero + 10;
    else if (c == '-') icon = zero + 11;
    int w = 0, h = 0;
    if (icon >= 0) DrawIcon(library, icon, opaque, px, py, &w, &h, 0);
    if (turned) py += h > 0 ? h : ch;
    else px += w > 0 ? w : cw;
  }
  PostRegionUpdate(x, y, areaW, areaH);
}

std::string RtcFormatText(const char* format, const uint8_t* clock) {
  static const char* const kNames[8] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  std::string out;
  if (format == nullptr || clock == nullptr) return out;
  for (const char* p = format; *p != 0 && out.size() < 120; ++p) {
    switch (*p) {
      case 'Y': case 'y': out += "20"; AppendTwo(&out, clock[kClkYear]); break;
      case 'M': case 'm': AppendTwo(&out, clock[kClkMonth]); break;
      case 'D': case 'd': AppendTwo(&out, clock[kClkDay]); break;
      case 'H': case 'h': AppendTwo(&out, clock[kClkHour]); break;
      case 'Q': case 'q': AppendTwo(&out, clock[kClkMinute]); break;
      case 'S': case 's': AppendTwo(&out, clock[kClkSecond]); break;
      case 'W': case 'w': out += kNames[clock[kClkWeekday] & 7]; break;
      default: out += *p; break;
    }
  }
  return out;
}

void RtcDisp(EmuRecord* record, int) {
  if (!UsableClock(record) || g_ScreenImage == nullptr) return;
  uint8_t* d = record->data();
  uint8_t clock[kClockBytes];
  ClockBytesGet(clock);
  char format[kRtcFormatShown + 1] = {};
  std::memcpy(format, d + offsetof(RtcDispRecord, format), kRtcFormatShown);
  if (format[0] == 0) return;
  const std::string text = RtcFormatText(format, clock);
  if (FieldOf(record, &RtcDispRecord::charWidth) < 4) SetFieldOf(record, &RtcDispRecord::charWidth, 8);
  const int size = FieldOf(record, &RtcDispRecord::charWidth);
  const int x = uint16_t(FieldOf(record, &RtcDispRecord::x)), y = uint16_t(FieldOf(record, &RtcDispRecord::y));
  const long long len = static_cast<long long>(text.size());
  RectU16 rect{uint16_t(x), uint16_t(y), Clamp16(x + (len + 1) * size), Clamp16(y + 2LL * size)};
  DrawTextInRect(text.c_str(), &rect, FieldOf(record, &RtcDispRecord::font), size, FieldOf(record, &RtcDispRecord::color),
                 0, 1, 1, 0);
  PostRegionUpdate(x, y, int(len) * size, 2 * size);
}

void CurveDisp(EmuRecord* record, int) {
  if (!Usable<CurveRecord>(record) || g_ScreenImage == nullptr) return;
  ModBusPollVar(record->data(), 0);
  // The rectangle read signed: segments are placed from its left edge, wherever it lies.
  const int left = FieldOf(record, &DisplayHead::x1), top = FieldOf(record, &DisplayHead::y1);
  const int right = FieldOf(record, &DisplayHead::x2), bottom = FieldOf(record, &DisplayHead::y2);
  // A new control carries step 0 and channel 0: step 0 draws as step 1, channel 0 as channel 1.
  const int step = std::max<int>(FieldOf(record, &CurveRecord::interval), 1);
  const int channel = std::max<int>(FieldOf(record, &CurveRecord::channel), 1);
  // The polyline of the last pass goes: the area on the screen (edges included, as the lines'
  // clip) shows the background again, and the page's other controls over it are drawn again,
  // before the new one is drawn.
  const int areaL = std::max(left, 0), areaT = std::max(top, 0);
  const int areaR = std::min(right, ScreenWidth() - 1), areaB = std::min(bottom, ScreenHeight() - 1);
  if (areaR < areaL || areaB < areaT) return;
  const int areaW = areaR - areaL + 1, areaH = areaB - areaT + 1;
  RestoreBackgroundRect(areaL, areaT, areaW, areaH);
  const RectU16 area{uint16_t(areaL), uint16_t(areaT), uint16_t(areaR + 1), uint16_t(areaB + 1)};
  RedrawControlsOver(record, &area);
  if (channel <= kCurveChannels && right > left) {
    const int n = (right - left) / step;
    // Segments that start right of the screen cannot show.
    const int shown = std::min(n, (areaR - left) / step + 1);
    const int ring = channel - 1;
    const long long w = CurveWriteCount(ring);
    const int start = int(((w - n) % kCurveSamples + kCurveSamples) % kCurveSamples);
    const long long central = uint16_t(FieldOf(record, &CurveRecord::centerValue));
    const long long mul = FieldOf(record, &CurveRecord::scale);
    const long long yCentral = uint16_t(FieldOf(record, &CurveRecord::centerY));
    const uint16_t colour = FieldOf(record, &CurveRecord::color);
    // Scaled samples reach far past the screen; the line primitive walks only their visible part.
    auto yOf = [&](uint16_t v) {
      return int(std::clamp(((central - v) * mul >> 8) + yCentral, -(1LL << 30), 1LL << 30));
    };
    const RectU16 clip{uint16_t(areaL), uint16_t(areaT), uint16_t(std::max(right, 0)), uint16_t(std::max(bottom, 0))};
    for (int i = 0; i < shown; ++i) {
      const int p = (start + i) % kCurveSamples;
      const int q = (p + kCurveSamples - 1) % kCurveSamples;
      const int x1 = left + i * step;
      Line(x1, yOf(CurveSample(ring, q)), x1 + step, yOf(CurveSample(ring, p)), colour, clip);
    }
  }
  PostRegionUpdate(areaL, areaT, areaW, areaH);
}

std::string ListCellText(const EmuRecord* record, int row, int column) {
  if (!Usable<ListDispRecord>(record)) return {};
  return CellText(MakeListLayout(record), row, column);
}

namespace {

// Whether a text holds a byte of a double-byte character.
bool HasDoubleByte(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return uint8_t(c) >= 0x81 && uint8_t(c) <= 0xFE; });
}

// The cell texts of the rows and columns on screen. Screen row k shows data row ListFirstRow + k
// and screen column j data column ListFirstColumn + j; a row ends at its first empty cell. The
// texts of data row 0 and data column 0 are left out unless ListShowFirstRow / ListShowFirstColumn
// is set. Each text is drawn in its cell (inside the grid lines) with ListFont0 for 8-bit text or
// ListFont1 for GB2312/GBK by the encoding bits, glyphs ListDotsY high, from the background. With the
// display-direction bit the rows stand leftwards from ListRight and the texts run down the screen.
void DrawListCells(const EmuRecord* r, const ListLayout& l, const RectU16& k) {
  const int firstColumn = FieldOf(r, &ListDispRecord::firstColumn), firstRow = FieldOf(r, &ListDispRecord::firstRow);
  const int rows = FieldOf(r, &ListDispRecord::rows);
  const int dotsX = FieldOf(r, &ListDispRecord::charWidth), dotsY = FieldOf(r, &ListDispRecord::charHeight);
  const int pitch = dotsY + 2;
  const int listLeft = uint16_t(FieldOf(r, &ListDispRecord::area, 0));
  const int listTop = uint16_t(FieldOf(r, &ListDispRecord::area, 1));
  const int listRight = uint16_t(FieldOf(r, &ListDispRecord::area, 2));
  const uint16_t colour = FieldOf(r, &ListDispRecord::textColor);
  if (dotsX == 0) return;  // every cell is 0 pixels wide
  const uint8_t encodingByte = FieldOf(r, &ListDispRecord::encoding);
  const int proportional = encodingByte & 0x80 ? 0 : 1;
  const int encoding = encodingByte & 0x1F;
  const int font0 = FieldOf(r, &ListDispRecord::font0), font1 = FieldOf(r, &ListDispRecord::font1);
  const bool firstRowShown = FieldOf(r, &ListDispRecord::firstRowShown) != 0;
  const bool firstColumnShown = FieldOf(r, &ListDispRecord::firstColumnShown) != 0;
  const bool turned = PanelDisplayRotated() != 0;
  // The part of K on the screen, edges included.
  const int left = k.left, top = k.top;
  const int right = std::min(int(k.right), ScreenWidth() - 1), bottom = std::min(int(k.bottom), ScreenHeight() - 1);
  // Rows and columns are taken only while they start on screen: the loops are bounded by what
  // can be seen, whatever the counts and sizes.
  for (int line = 0; firstRow + line < rows; ++line) {
    const int across = line * pitch;  // the row's offset from its edge of the table
    if (turned ? listRight - across < left : listTop + across > bottom) break;
    const int row = firstRow + line;
    for (int c = firstColumn; c < l.columns; ++c) {
      const int along = (l.StartOf(c) - l.StartOf(firstColumn)) * dotsX;  // the cell's offset in its row
      if (turned ? listTop + along > bottom : listLeft + along > right) break;
      const std::string text = CellText(l, row, c);
      if (text.empty()) break;
      if (IsDgusProject()) SetGb2312Layout(font1);
      if ((row == 0 && !firstRowShown) || (c == 0 && !firstColumnShown)) continue;
      const int layout = SelectTextLayout(HasDoubleByte(text), encoding);
      if (layout < 0) continue;
      // Inside the lines: one pixel off the cell's corner lines, kept in K and on the screen.
      const int length = l.width[size_t(c)] * dotsX;
      int x0, y0, x1, y1;
      if (turned) {
        x0 = listRight - across - pitch + 1, x1 = listRight - across;
        y0 = listTop + along + 1, y1 = listTop + along + length;
      } else {
        x0 = listLeft + along + 1, x1 = listLeft + along + length;
        y0 = listTop + across + 1, y1 = listTop + across + pitch;
      }
      x0 = std::max(x0, left);
      y0 = std::max(y0, top);
      x1 = std::min(x1, right + 1);
      y1 = std::min(y1, bottom + 1);
      if (x0 >= x1 || y0 >= y1) continue;
      const int font = layout == 1 ? font1 : font0;
      if (turned) {
        DrawTextFlow(FontHandle(font1), FontHandle(font0), text.c_str(), dotsY, x0, y0, x1, y1, colour, 0, 0,
                     proportional);
        continue;
      }
      RectU16 cell{uint16_t(x0), uint16_t(y0), uint16_t(x1), uint16_t(y1)};
      DrawTextInRect(text.c_str(), &cell, font, font >= 10 ? dotsY : dotsY / 2, colour, 0, proportional, 1, 0);
    }
  }
}

}  // namespace

void DataListDisp(EmuRecord* record, int) {
  if (!Usable<ListDispRecord>(record) || g_ScreenImage == nullptr) return;
  uint8_t* d = record->data();
  ModBusPollVar(d, 0);
  const ListLayout l = MakeListLayout(record);
  const int firstColumn = FieldOf(record, &ListDispRecord::firstColumn);
  const int firstRow = FieldOf(record, &ListDispRecord::firstRow), rows = FieldOf(record, &ListDispRecord::rows);
  const int dotsX = FieldOf(record, &ListDispRecord::charWidth), dotsY = FieldOf(record, &ListDispRecord::charHeight);
  const int listLeft = uint16_t(FieldOf(record, &ListDispRecord::area, 0));
  const int listTop = uint16_t(FieldOf(record, &ListDispRecord::area, 1));
  const int listRight = uint16_t(FieldOf(record, &ListDispRecord::area, 2));
  const int listBottom = uint16_t(FieldOf(record, &ListDispRecord::area, 3));
  const int rowLength = l.start[size_t(l.columns)];
  const long long r = listLeft + (long long)(rowLength - l.StartOf(firstColumn)) * dotsX;
  const RectU16 k{uint16_t(listLeft), uint16_t(listTop), Clamp16(std::max<long long>(listRight, r)),
                  uint16_t(listBottom)};
  DrawListCells(record, l, k);
  if (!(FieldOf(record, &ListDispRecord::encoding) & 0x20)) {
    const uint16_t colour = FieldOf(record, &ListDispRecord::frameColor);
    const int h = dotsY + 2, n = rows - firstRow, m = l.columns - firstColumn;
    // Lines past the screen draw nothing; the count of lines is at most 256 a direction and each
    // line walks only its visible part.
    auto columnAt = [&](int j) { return (long long)(l.StartOf(firstColumn + j) - l.StartOf(firstColumn)) * dotsX; };
    auto coord = [](long long v) { return int(std::clamp<long long>(v, -(1LL << 30), 1LL << 30)); };
    if (PanelDisplayRotated() == 0) {
      for (int i = 0; i <= n; ++i) Line(listLeft, listTop + i * h, coord(r), listTop + i * h, colour, k);
      for (int j = 0; j <= m; ++j) {
        const int x = coord(listLeft + columnAt(j));
        Line(x, listTop, x, listTop + std::max(n, 0) * h, colour, k);
      }
    } else {
      for (int i = 0; i <= n; ++i) Line(listRight - i * h, listTop, listRight - i * h, listBottom, colour, k);
      for (int j = 0; j <= m; ++j) {
        const int y = coord(std::min<long long>(listTop + columnAt(j), listBottom));
        Line(listRight, y, listRight - std::max(n, 0) * h, y, colour, k);
      }
    }
  }
  PostRect(k);
}

void Mp3Disp(EmuRecord* record, int) {
  if (!Usable<Mp3DispRecord>(record) || g_ScreenImage == nullptr) return;
  const RectU16 box = ScreenHeadRect(record);
  const int source = uint16_t(FieldOf(record, &Mp3DispRecord::listedItems));
  const std::vector<FolderEntry>* list = source == 0 ? &SongList() : source == 1 ? &UserFileList() : nullptr;
  if (list != nullptr && !list->empty()) {
    const int count = int(list->size());
    WriteVarInt16(FieldOf(record, &Mp3DispRecord::fileCountAddress), count);
    const int first = ReadVarInt16(FieldOf(record, &Mp3DispRecord::offsetAddress));
    const int sel = ReadVarInt16(FieldOf(record, &Mp3DispRecord::currentRowAddress));
    // The panel takes the total rows word as the number of lines shown, not as an address.
    int lines = FieldOf(record, &Mp3DispRecord::totalRowsAddress);
    if (count < lines) {
      lines = count;
      SetFieldOf(record, &Mp3DispRecord::totalRowsAddress, uint16_t(lines));
    }
    WriteVarInt16(FieldOf(record, &Mp3DispRecord::scrollRangeAddress), count - lines);
    const int lineHeight = FieldOf(record, &Mp3DispRecord::rowHeight), size = FieldOf(record, &Mp3DispRecord::fontSize);
    const uint16_t colour = FieldOf(record, &Mp3DispRecord::color);
    for (int i = 0; i < lines; ++i) {
      // Each line shows the name of entry `first` + i (none past the list), in the page's local
      // code page, on the highlight bar or the page background.
      const int top = box.top + i * lineHeight;
      if (top >= ScreenHeight()) break;
      const int bottom = top + lineHeight;
      const long entry = long(first) + i;
      const std::string name =
          entry >= 0 && entry < count ? plat::Utf8ToGbk((*list)[size_t(entry)].name) : std::string();
      const int fill = i == sel ? 1 : 0;
      DrawTextRun(FontHandle(size), FontHandle(0), name.c_str(), size > 0 ? size : 1, box.left, top, box.right,
                  bottom, colour, kHighlightColour, fill);
    }
  }
  PostRect(box);
}

void InstallDataRenderers() {
  SetDisplayRenderer(kArtWord, WordArtDisp);
  SetDisplayRenderer(kRtcDisp, RtcDisp);
  SetDisplayRenderer(kCurveDisp, CurveDisp);
  SetDisplayRenderer(kListDisp, DataListDisp);
  SetDisplayRenderer(kMp3Disp, Mp3Disp);
}

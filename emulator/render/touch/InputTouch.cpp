// Numeric, ASCII and GBK text entry through a keyboard pop-up, the candidate bar and the text cursor.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/state/RunState.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/render/touch/InputControls.h"
#include "emulator/render/touch/Pinyin.h"
#include "emulator/render/draw/TextOut.h"
#include "emulator/render/touch/TouchDispatch.h"
#include "emulator/render/controls/TouchFields.h"

using namespace touchf;
using tarn::AsciiInputRecord;
using tarn::GbkInputRecord;
using tarn::VarInputRecord;

namespace {

constexpr int kKeyCancel = 240, kKeyOk = 241, kKeyBack = 242, kKeyDelete = 243, kKeyShift = 244;
// Keys 247 and 248: the edit cursor one character on or back for the ASCII input, the previous or
// the next page of candidates for the GBK input.
constexpr int kKeyCursorNext = 247, kKeyCursorPrevious = 248;
constexpr int kKeyPagePrevious = 247, kKeyPageNext = 248;

constexpr int kInputBytes = 1024;
constexpr int kGbkBytes = 2048;
constexpr int kPinyinMax = 6;
constexpr int kCursorRows = 65;

// Entry state shared by the three controls.
char g_input[kInputBytes];
int g_inputPos, g_intCount, g_decCount, g_minus, g_point;
int g_shift;
int g_editCursor;

char g_gbk[kGbkBytes];
int g_gbkCursor;
int g_candidateOffset;
struct Bar {
  int left, top, right, bottom;
  int cell, gap, count;
  uint8_t codes[35];
  uint16_t picked;
} g_bar;

struct Cursor {
  int x, y, page, phase, height;
  EmuRecord* owner;
  uint16_t pixels[kCursorRows][2];
} g_cursor;

bool Turned() { return (PanelConfigByte(1) & kCfgRotateBit) != 0; }

// Rectangle (right and bottom exclusive) as the drawers take it; false when it lies off the screen's
// coordinates or is empty.
bool MakeRect(int l, int t, int r, int b, RectU16* out) {
  l = std::max(l, 0);
  t = std::max(t, 0);
  r = std::min(r, 0xFFFF);
  b = std::min(b, 0xFFFF);
  if (r <= l || b <= t) return false;
  *out = {uint16_t(l), uint16_t(t), uint16_t(r), uint16_t(b)};
  return true;
}

void DrawIn(const char* text, int l, int t, int r, int b, int font, int size, uint16_t colour,
            int proportional, int singleLine, int align) {
  RectU16 rc;
  if (!MakeRect(l, t, r, b, &rc)) return;
  DrawTextInRect(text, &rc, font, size, colour, 0, proportional, singleLine, align);
  PostRegionUpdate(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

// Common pop-up opening: the keyboard copied to (x, y), the whole screen kept as background, the
// input state pointing at the record. False (nothing opened) for a page the project lacks or an
// empty keyboard rectangle: either would leave a pop-up open that no tap can close.
// The keyboard's page and its rectangle there come from the record's keyboard fields (each input
// layout names them alike).
template <class T>
bool OpenKeyboard(EmuRecord* r, int x, int y) {
  const int page = FieldOf(r, &T::keyboardPage);
  if (!PageExists(page)) return false;
  const int left = uint16_t(FieldOf(r, &T::keyboardArea, 0)), top = uint16_t(FieldOf(r, &T::keyboardArea, 1));
  const int width = uint16_t(FieldOf(r, &T::keyboardArea, 2)) - left;
  const int height = uint16_t(FieldOf(r, &T::keyboardArea, 3)) - top;
  if (width <= 0 || height <= 0) return false;
  DrawPagePictureRect(page, x, y, left, top, width, height);
  KeepRenderInBackground(0, 0, ScreenWidth(), ScreenHeight());
  g_PreviousPage.store(PageOf(r));
  g_CurrentPage.store(page);
  g_InputControl.store(r);
  g_PopupOpen.store(1);
  return true;
}

void ClosePopup(EmuRecord* r, int p1) { PostEBMessage(nullptr, EB_SHOW_PAGE, p1, PageOf(r)); }

// ---- Numeric input ----

void VarOpen(EmuRecord* r) {
  if (!OpenKeyboard<VarInputRecord>(r, uint16_t(FieldOf(r, &VarInputRecord::keyboardShow, 0)),
                                    uint16_t(FieldOf(r, &VarInputRecord::keyboardShow, 1))))
    return;
  g_point = g_minus = g_intCount = g_decCount = g_inputPos = 0;
  std::memset(g_input, 0, sizeof g_input);
  RunUserFunction(uint32_t(FieldOf(r, &VarInputRecord::userFunction)));
  g_cursor.page = g_CurrentPage.load();
  g_cursor.phase = 0;
  g_cursor.height = std::min(FieldOf(r, &VarInputRecord::fontSize) + 5, kCursorRows);
  g_cursor.x = uint16_t(FieldOf(r, &VarInputRecord::textX));
  g_cursor.y = uint16_t(FieldOf(r, &VarInputRecord::textY));
  g_cursor.owner = r;
  g_TextCursorFlag.store(1);
  SaveCursorPixels();
}

void Append(char c) {
  if (g_inputPos >= kInputBytes - 1) return;
  g_input[g_inputPos++] = c;
  g_input[g_inputPos] = 0;
}

void VarDigit(EmuRecord* r, char c) {
  const int intDigits = FieldOf(r, &VarInputRecord::intDigits), decDigits = FieldOf(r, &VarInputRecord::decDigits);
  if (decDigits == 0) {
    if (g_intCount >= intDigits) return;
    Append(c);
    ++g_intCount;
  } else if (g_point) {
    if (g_decCount < decDigits) {
      Append(c);
      ++g_decCount;
    } else {
      // Full decimals: the digits move one place left and the new one comes last.
      int last = -1;
      for (int i = 0; i < g_inputPos; ++i) {
        if (g_input[i] < '0' || g_input[i] > '9') continue;
        if (last >= 0) g_input[last] = g_input[i];
        last = i;
      }
      if (last >= 0) g_input[last] = c;
    }
  } else if (g_intCount < intDigits) {
    Append(c);
    ++g_intCount;
  } else {
    Append('.');
    g_point = 1;
    VarDigit(r, c);
    return;
  }
  ShowInputText(r);
}

void VarBackspace(EmuRecord* r) {
  if (g_inputPos <= 0) return;
  const char last = g_input[--g_inputPos];
  g_input[g_inputPos] = 0;
  if (g_point) {
    if (last == '.') {
      g_point = 0;
      g_decCount = 0;
    } else if (--g_decCount <= 0) {
      g_decCount = 0;
      if (g_inputPos > 0 && g_input[g_inputPos - 1] == '.') g_input[--g_inputPos] = 0;
      g_point = 0;
    }
  } else if (g_intCount > 0) {
    --g_intCount;
  } else {
    g_minus = 0;
  }
  ShowInputText(r);
}

void VarOk(EmuRecord* r) {
  if (g_inputPos > 0) {
    int64_t digits = 0;
    bool negative = false;
    for (int i = 0; i < g_inputPos; ++i) {
      const char c = g_input[i];
      if (c == '-') negative = true;
      if (c >= '0' && c <= '9') digits = digits * 10 + (c - '0');
      if (digits > INT64_MAX / 100) digits = INT64_MAX / 100;  // more digits than any mode stores
    }
    for (int k = g_decCount; k < FieldOf(r, &VarInputRecord::decDigits) && digits <= INT64_MAX / 100; ++k)
      digits *= 10;
    if (negative) digits = -digits;
    const int32_t value = int32_t(uint32_t(uint64_t(digits)));
    if (FieldOf(r, &VarInputRecord::rangeCheck) != 0 &&
        (value > FieldOf(r, &VarInputRecord::maximum) || value < FieldOf(r, &VarInputRecord::minimum)))
      return;
    const uint16_t a = VarAddr(r);
    uint8_t bytes[8] = {};
    int count = 0;
    switch (KindWord(r)) {
      case 0:
        WriteVarInt16(a, value);
        count = int(ReadVarBytes(bytes, a, 2));
        break;
      case 1:
        WriteVarInt32(a, value);
        count = int(ReadVarBytes(bytes, a, 4));
        break;
      case 2:
        WriteVarHighByte(a, value & 0xFF);
        bytes[0] = ReadVarHighByte(a);
        count = 1;
        break;
      case 3:
        WriteVarLowByte(a, value & 0xFF);
        bytes[0] = ReadVarLowByte(a);
        count = 1;
        break;
      case 4:
        WriteVarInt64(a, digits);
        count = int(ReadVarBytes(bytes, a, 8));
        break;
      default:
        break;
    }
    if (AutoUpload(r)) Upload(r, bytes, count);
  }
  const int page = g_CurrentPage.load();
  ClosePopup(r, FieldOf(r, &VarInputRecord::keyboardPosition) != 0 ? page : page - 1);
}

void VarKey(EmuRecord* r, int key) {
  const int c = key & 0xFF;
  if (c == '-') {
    if (g_minus || g_inputPos >= kInputBytes - 1) return;
    std::memmove(g_input + 1, g_input, size_t(g_inputPos) + 1);
    g_input[0] = '-';
    g_minus = 1;
    ++g_inputPos;
    ShowInputText(r);
  } else if (c == '.') {
    if (g_point || FieldOf(r, &VarInputRecord::decDigits) == 0) return;
    Append('.');
    g_point = 1;
    ShowInputText(r);
  } else if (c >= '0' && c <= '9') {
    VarDigit(r, char(c));
  } else if (c == kKeyCancel) {
    ClosePopup(r, g_CurrentPage.load());
  } else if (c == kKeyOk) {
    VarOk(r);
  } else if (c == kKeyBack) {
    VarBackspace(r);
  }
}

// ---- ASCII input ----

// Characters that can be typed: the text and its two end bytes fill at most the control's
// 2 x TextLength bytes, so the neighbouring variables are never written.
int AsciiArea(const EmuRecord* r) { return std::max(2 * KindWord(r), 0); }
int AsciiCapacity(const EmuRecord* r) { return std::clamp(AsciiArea(r) - 2, 0, kInputBytes - 3); }

void AsciiRedraw(EmuRecord* r) {
  char masked[128];
  const char* shown = g_input;
  if (FieldOf(r, &AsciiInputRecord::echo) != 0) {
    const size_t n = std::min(std::strlen(g_input), sizeof masked - 1);
    std::memset(masked, '*', n);
    masked[n] = 0;
    shown = masked;
  }
  const int l = uint16_t(FieldOf(r, &AsciiInputRecord::areaX1)), t = uint16_t(FieldOf(r, &AsciiInputRecord::areaY1));
  const int rr = uint16_t(FieldOf(r, &AsciiInputRecord::areaX2)), b = uint16_t(FieldOf(r, &AsciiInputRecord::areaY2));
  RectU16 rc;
  if (!MakeRect(std::min(l, rr), std::min(t, b), std::max(l, rr), std::max(t, b), &rc)) return;
  DrawTextInRect(shown, &rc, FieldOf(r, &AsciiInputRecord::font), FieldOf(r, &AsciiInputRecord::charWidth),
                 FieldOf(r, &AsciiInputRecord::color), 0, 1, 0, 0);
  PostRegionUpdate(std::min(l, rr), std::min(t, b), std::abs(rr - l), std::abs(b - t));
}

void AsciiOpen(EmuRecord* r) {
  // Without a position of its own the keyboard shows where it lies on its page.
  const bool moved = FieldOf(r, &AsciiInputRecord::keyboardPosition) != 0;
  const int x = uint16_t(moved ? FieldOf(r, &AsciiInputRecord::keyboardShow, 0) : FieldOf(r, &AsciiInputRecord::keyboardArea, 0));
  const int y = uint16_t(moved ? FieldOf(r, &AsciiInputRecord::keyboardShow, 1) : FieldOf(r, &AsciiInputRecord::keyboardArea, 1));
  if (!OpenKeyboard<AsciiInputRecord>(r, x, y)) return;
  g_shift = 0;
  std::memset(g_input, 0, sizeof g_input);
  RunUserFunction(uint32_t(FieldOf(r, &AsciiInputRecord::userFunction)));
  if (FieldOf(r, &AsciiInputRecord::entryMode) == 1) {
    uint8_t stored[kGbkBytes] = {};
    ReadVarBytes(stored, VarAddr(r), sizeof stored);
    // The text runs to a zero inside the control's words; its end bytes FF FF, when it has them,
    // are not part of it (a text the host wrote without them is kept whole).
    size_t n = strnlen(reinterpret_cast<const char*>(stored), std::min(size_t(AsciiArea(r)), sizeof stored));
    if (n >= 2 && stored[n - 2] == 0xFF && stored[n - 1] == 0xFF) n -= 2;
    n = std::min(n, size_t(AsciiCapacity(r)));
    std::memcpy(g_input, stored, n);
    g_input[n] = 0;
    AsciiRedraw(r);
  }
}

void AsciiKey(EmuRecord* r, int key) {
  int c = key & 0xFF;
  if (g_shift && ((key >> 8) & 0xFF) != 0) c = (key >> 8) & 0xFF;
  const int len = int(std::strlen(g_input));
  if (c < kKeyCancel) {
    if (len >= AsciiCapacity(r)) return;
    if (c > 32) {
      g_input[len] = char(c);
      g_input[len + 1] = 0;
    }
  } else if (c == kKeyCancel) {
    ClosePopup(r, g_CurrentPage.load());
    return;
  } else if (c == kKeyOk) {
    g_input[len] = char(0xFF);
    g_input[len + 1] = char(0xFF);
    g_input[len + 2] = 0;
    // The terminating zero only where the area still has room for it; an area without room for
    // the end bytes stores nothing.
    const int field = std::min(len + 3, AsciiArea(r));
    if (field >= len + 2) {
      StoreTextField(VarAddr(r), g_input, len + 2, field);
      if (AutoUpload(r)) Upload(r, reinterpret_cast<const uint8_t*>(g_input), len + 2);
    }
    ClosePopup(r, g_CurrentPage.load());
    return;
  } else if (c == kKeyBack) {
    if (len > 0) g_input[len - 1] = 0;
  } else if (c == kKeyDelete) {
    if (len == 0) return;
    if (g_editCursor >= 0 && g_editCursor < len) std::memmove(g_input + g_editCursor, g_input + g_editCursor + 1, size_t(len - g_editCursor));
  } else if (c == kKeyShift) {
    g_shift ^= 1;
  } else if (c == kKeyCursorNext) {
    g_editCursor = std::min(g_editCursor + 1, len);
  } else if (c == kKeyCursorPrevious) {
    g_editCursor = std::max(g_editCursor - 1, 0);
  }
  AsciiRedraw(r);
}

// ---- GBK input ----

void SetGbkLayout() { g_DoubleByteLayout = {0x81, 0x40, 190, 1}; }
void SetSizeBases(int size) {
  if (IsDgusProject()) return;
  if (size <= 32)
    g_DoubleByteLayout.leadBase = 0xA1;
  else if (size <= 48)
    g_DoubleByteLayout.leadBase = 0xB0;
  else
    return;
  g_DoubleByteLayout.trailBase = 0xA1;
}

void GbkDrawText(EmuRecord* r, int proportional) {
  const int l = uint16_t(FieldOf(r, &GbkInputRecord::area, 0)), t = uint16_t(FieldOf(r, &GbkInputRecord::area, 1));
  const int rr = uint16_t(FieldOf(r, &GbkInputRecord::area, 2)), b = uint16_t(FieldOf(r, &GbkInputRecord::area, 3));
  RectU16 rc;
  if (!MakeRect(std::min(l, rr), std::min(t, b), std::max(l, rr), std::max(t, b), &rc)) return;
  DrawTextInRect(g_gbk, &rc, FieldOf(r, &GbkInputRecord::entryFont), FieldOf(r, &GbkInputRecord::charWidth),
                 FieldOf(r, &GbkInputRecord::color), 0, proportional, 0, 0);
  PostRegionUpdate(std::min(l, rr), std::min(t, b), std::abs(rr - l), std::abs(b - t));
}

int GbkCapacity(const EmuRecord* r) { return std::clamp(2 * KindWord(r), 0, kGbkBytes - 1); }

// Bytes of the text's first characters that fit in `capacity` bytes: a double-byte character is
// kept whole or not at all.
int FitOnCharacters(const char* text, int length, int capacity) {
  int at = 0;
  while (at < length) {
    const int n = (uint8_t(text[at]) >= 0x81 && at + 1 < length) ? 2 : 1;
    if (at + n > capacity) break;
    at += n;
  }
  return at;
}

void GbkOpen(EmuRecord* r) {
  if (!OpenKeyboard<GbkInputRecord>(r, uint16_t(FieldOf(r, &GbkInputRecord::keyboardShow, 0)),
                                    uint16_t(FieldOf(r, &GbkInputRecord::keyboardShow, 1))))
    return;
  g_shift = 0;
  g_CandidateMenuOpen.store(0);
  g_candidateOffset = 0;
  std::memset(&g_bar, 0, sizeof g_bar);
  std::memset(g_input, 0, sizeof g_input);
  const int x = uint16_t(FieldOf(r, &GbkInputRecord::pinyinPos, 0)), y = uint16_t(FieldOf(r, &GbkInputRecord::pinyinPos, 1));
  const int s = FieldOf(r, &GbkInputRecord::charHeight), g = FieldOf(r, &GbkInputRecord::spacing);
  const bool left = FieldOf(r, &GbkInputRecord::pinyinPlace) != 0;
  // Eight cells of s + g along the bar (CandidateCell).
  const int bars[2][2][4] = {
      {{x, y + s, x + 8 * s + 8 * g, y + 2 * s}, {x - 2 * s, y - s / 2, x - s, y + 16 * s + 8 * g}},
      {{x + 4 * s, y, x + 12 * s + 8 * g, y + s}, {x - 2 * s, y + 8 * s, x, y + 16 * s + 8 * g}},
  };
  const int* bar = bars[left ? 1 : 0][Turned() ? 1 : 0];
  g_bar.left = bar[0];
  g_bar.top = bar[1];
  g_bar.right = bar[2];
  g_bar.bottom = bar[3];
  g_bar.cell = s;
  g_bar.gap = g;
  std::memset(g_gbk, 0, sizeof g_gbk);
  ReadVarBytes(g_gbk, VarAddr(r), sizeof g_gbk - 1);  // the last byte stays the terminator
  g_gbkCursor = 0;
  if (FieldOf(r, &GbkInputRecord::entryMode) == 0) std::memset(g_gbk, 0, sizeof g_gbk);
  // The stored text is the control's own bytes: what lies past its area belongs to other variables.
  const int kept = FitOnCharacters(g_gbk, int(std::strlen(g_gbk)), GbkCapacity(r));
  std::memset(g_gbk + kept, 0, sizeof g_gbk - size_t(kept));
  if (g_gbk[0] == 0) return;
  g_gbkCursor = kept;
  GbkDrawText(r, 1);
}

// The area the candidates take by layout and screen: the candidate drawing rectangle and the bar
// together, restored from the background before a page of candidates is drawn and when the bar goes.
void CandidateArea(const EmuRecord* r, int out[4]) {
  const int x = uint16_t(FieldOf(r, &GbkInputRecord::pinyinPos, 0)), y = uint16_t(FieldOf(r, &GbkInputRecord::pinyinPos, 1));
  const int s = FieldOf(r, &GbkInputRecord::charHeight), g = FieldOf(r, &GbkInputRecord::spacing);
  const int rects[2][2][4] = {
      {{x, y + s, x + 16 * s + 8 * g, y + 2 * s}, {x - 2 * s, y, x - s, y + 16 * s + 8 * g}},
      {{x + 4 * s, y, x + 12 * s + 8 * g, y + 2 * s}, {x - 2 * s, y + 8 * s, x, y + 16 * s + 8 * g}},
  };
  std::memcpy(out, rects[FieldOf(r, &GbkInputRecord::pinyinPlace) != 0 ? 1 : 0][Turned() ? 1 : 0], sizeof(int) * 4);
  out[0] = std::min(out[0], g_bar.left);
  out[1] = std::min(out[1], g_bar.top);
  out[2] = std::max(out[2], g_bar.right);
  out[3] = std::max(out[3], g_bar.bottom);
}

// Cell k of the bar, where candidate k is drawn and where a release picks it: every s + g pixels
// from the bar's left on a normal screen, from its top down a turned one; s pixels along the bar.
void CandidateCell(int k, int out[4]) {
  const int at = k * (g_bar.cell + g_bar.gap);
  if (Turned()) {
    out[0] = g_bar.left, out[1] = g_bar.top + at, out[2] = g_bar.right, out[3] = g_bar.top + at + g_bar.cell;
  } else {
    out[0] = g_bar.left + at, out[1] = g_bar.top, out[2] = g_bar.left + at + g_bar.cell, out[3] = g_bar.bottom;
  }
}

void RestoreCandidateArea(const EmuRecord* r) {
  int rc[4];
  CandidateArea(r, rc);
  RectU16 area;
  if (!MakeRect(rc[0], rc[1], rc[2], rc[3], &area)) return;
  RestoreBackgroundRect(area.left, area.top, area.right - area.left, area.bottom - area.top);
  PostRegionUpdate(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

// The bar leaves the screen and stops taking releases.
void HideCandidates(const EmuRecord* r) {
  if (g_bar.count > 0 || g_CandidateMenuOpen.load()) RestoreCandidateArea(r);
  g_bar.count = 0;
  std::memset(g_bar.codes, 0, sizeof g_bar.codes);
  g_CandidateMenuOpen.store(0);
}

void GbkRedraw(EmuRecord* r) {
  const int x = uint16_t(FieldOf(r, &GbkInputRecord::pinyinPos, 0)), y = uint16_t(FieldOf(r, &GbkInputRecord::pinyinPos, 1));
  const int s = FieldOf(r, &GbkInputRecord::charHeight), g = FieldOf(r, &GbkInputRecord::spacing);
  const bool turned = Turned();
  if (g_input[0] != 0) {
    if (turned)
      DrawIn(g_input, x - s, y, x, y + 4 * s, FieldOf(r, &GbkInputRecord::font), s / 2,
             FieldOf(r, &GbkInputRecord::pinyinColor), 0, 0, 0);
    else
      DrawIn(g_input, x, y, x + 4 * s, y + s, FieldOf(r, &GbkInputRecord::font), s,
             FieldOf(r, &GbkInputRecord::pinyinColor), 0, 0, 0);
    static char list[kPinyinListBytes];
    std::memset(list, 0, sizeof list);
    int n = 0;
    py_ime_cmp(g_input, list, &n);
    if (n > 0) {
      const int total = 2 * n, page = std::min(16, total);
      g_candidateOffset = std::clamp(g_candidateOffset, 0, total - page);
      std::memset(g_bar.codes, 0, sizeof g_bar.codes);
      std::memcpy(g_bar.codes, list + g_candidateOffset, size_t(page));
      g_bar.count = page / 2;
      SetSizeBases(FieldOf(r, &GbkInputRecord::pinyinPlace) != 0 ? FieldOf(r, &GbkInputRecord::charWidth) : s);
      RestoreCandidateArea(r);
      for (int k = 0; k < g_bar.count; ++k) {
        const char text[3] = {char(g_bar.codes[2 * k]), char(g_bar.codes[2 * k + 1]), 0};
        int cell[4];
        CandidateCell(k, cell);
        DrawIn(text, cell[0], cell[1], cell[2], cell[3], FieldOf(r, &GbkInputRecord::entryFont), s,
               FieldOf(r, &GbkInputRecord::color), 0, 1, 0);
      }
      g_CandidateMenuOpen.store(1);
    } else {
      RestoreCandidateArea(r);
      g_bar.count = 0;
      g_CandidateMenuOpen.store(0);
    }
    return;
  }
  // The last letter is gone: so is the bar, its pixels and its cells alike.
  HideCandidates(r);
  if (!turned) {
    DrawIn("", x, y, x + 8 * s, y + 2 * s, 0, s, 0, 0, 0, 0);
    PostRegionUpdate(x, y, 4 * s, s);
  } else {
    PostRegionUpdate(std::max(x - 4 * s, 0), y, 4 * s, 16 * s + 8 * g);
  }
  SetSizeBases(FieldOf(r, &GbkInputRecord::charWidth));
  GbkDrawText(r, 0);
}

void GbkKey(EmuRecord* r, int key) {
  const int c = key & 0xFF;
  const int letters = int(std::strlen(g_input));
  if (c < kKeyCancel) {
    if (letters >= kPinyinMax) return;
    g_input[letters] = char(c);
    g_input[letters + 1] = 0;
    g_candidateOffset = 0;
  } else if (c == kKeyCancel) {
    ClosePopup(r, g_CurrentPage.load());
    return;
  } else if (c == kKeyOk) {
    // The letters still typed go after the text; what passes the capacity is cut on a character
    // boundary, so OK never stores less than fits.
    const size_t len = std::strlen(g_gbk);
    const size_t add = std::min(size_t(letters), sizeof g_gbk - 1 - len);
    std::memcpy(g_gbk + len, g_input, add);
    g_gbk[len + add] = 0;
    const int capacity = GbkCapacity(r);
    const int kept = FitOnCharacters(g_gbk, int(len + add), capacity);
    StoreTextField(VarAddr(r), g_gbk, kept, capacity);
    ClosePopup(r, g_CurrentPage.load());
    if (AutoUpload(r)) Upload(r, reinterpret_cast<const uint8_t*>(g_gbk), kept);
    g_CandidateMenuOpen.store(0);
    return;
  } else if (c == kKeyBack) {
    if (letters > 0) {
      g_input[letters - 1] = 0;
    } else {
      const int len = int(std::strlen(g_gbk));
      const int drop = (len < 2 || uint8_t(g_gbk[len - 1]) < 0x81) ? 1 : 2;
      if (len > 0) g_gbk[std::max(len - drop, 0)] = 0;
      g_gbkCursor = int(std::strlen(g_gbk));
    }
  } else if (c == kKeyDelete) {
    if (letters == 0) return;
    if (g_editCursor >= 0 && g_editCursor < letters)
      std::memmove(g_input + g_editCursor, g_input + g_editCursor + 1, size_t(letters - g_editCursor));
  } else if (c == kKeyShift) {
    g_shift ^= 1;
  } else if (c == kKeyPagePrevious) {
    g_candidateOffset -= 16;
  } else if (c == kKeyPageNext) {
    g_candidateOffset += 16;
  }
  GbkRedraw(r);
}

void GbkPick(EmuRecord* r, int code) {
  // A pick left over from a closed keyboard has no text to go into.
  if (r != g_InputControl.load() || g_PopupOpen.load() == 0) return;
  if (g_gbkCursor + 2 > GbkCapacity(r)) return;  // the character would pass the capacity
  g_gbk[g_gbkCursor] = char((code >> 8) & 0xFF);
  g_gbk[g_gbkCursor + 1] = char(code & 0xFF);
  g_gbkCursor += 2;
  g_gbk[g_gbkCursor] = 0;
  SetSizeBases(FieldOf(r, &GbkInputRecord::charWidth));
  GbkDrawText(r, 1);
  g_CandidateMenuOpen.store(0);
  std::memset(g_input, 0, sizeof g_input);
}

int CandidateHook(int code, int x, int y) { return CandidateHit(code, x, y); }

}  // namespace

int VarInputProc(EmuRecord* record, int code, int, int p2) {
  if (record == nullptr) return 0;
  if (code == EB_RELEASE)
    VarOpen(record);
  else if (code == EB_KEY)
    VarKey(record, p2);
  return 0;
}

int AsciiInputProc(EmuRecord* record, int code, int, int p2) {
  if (record == nullptr) return 0;
  if (code == EB_RELEASE)
    AsciiOpen(record);
  else if (code == EB_KEY)
    AsciiKey(record, p2);
  return 0;
}

int GbkInputProc(EmuRecord* record, int code, int, int p2) {
  if (record == nullptr) return 0;
  SetGbkLayout();
  if (code == EB_RELEASE)
    GbkOpen(record);
  else if (code == EB_KEY)
    GbkKey(record, p2);
  else if (code == EB_MENU_ITEM)
    GbkPick(record, p2);
  return 0;
}

void ShowInputText(EmuRecord* r) {
  if (r == nullptr) return;
  const int decDigits = FieldOf(r, &VarInputRecord::decDigits);
  const int n = FieldOf(r, &VarInputRecord::intDigits) + (decDigits > 0 ? decDigits + 1 : 0) + 1;
  const int s = FieldOf(r, &VarInputRecord::fontSize);
  char masked[32];
  const char* shown = g_input;
  if (FieldOf(r, &VarInputRecord::echo) == 0) {
    const size_t k = std::min(std::strlen(g_input), sizeof masked - 1);
    std::memset(masked, '*', k);
    masked[k] = 0;
    shown = masked;
  }
  const int x = uint16_t(FieldOf(r, &VarInputRecord::textX)), y = uint16_t(FieldOf(r, &VarInputRecord::textY));
  const int font = int8_t(FieldOf(r, &VarInputRecord::font));
  const uint16_t colour = FieldOf(r, &VarInputRecord::color);
  const bool rtl = FieldOf(r, &VarInputRecord::direction) == 1;
  if (!Turned()) {
    DrawIn(shown, x - s * n, y, x, y + 2 * s, font, s, colour, 1, 1, rtl ? 2 : 0);
  } else if (!rtl) {
    DrawIn(shown, x, y, x + 2 * s, y + s * n, font, s, colour, 1, 1, 0);
  } else {
    DrawAsciiText(FontHandle(0), y, x, shown, n, s, colour);
    PostRegionUpdate(y, x, 2 * s, s * n);
  }
}

int CandidateHit(int, int x, int y) {
  const Bar& b = g_bar;
  if (b.count == 0 || b.right <= b.left || b.bottom <= b.top) return 0;
  if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return 0;
  // Cell k as CandidateCell draws it.
  const int step = b.cell + b.gap;
  const int k = step <= 0 ? 0 : (Turned() ? (y - b.top) : (x - b.left)) / step;
  // A pick goes only to an open GBK input; the release is consumed either way.
  EmuRecord* input = g_InputControl.load();
  const bool gbkOpen = input != nullptr && FieldOf(input, &tarn::TouchHead::typeCode) == (0xFE00 | kGbkInput);
  if (k < b.count && gbkOpen) {
    g_bar.picked = uint16_t(b.codes[2 * k] << 8 | b.codes[2 * k + 1]);
    PostEBMessage(input, EB_MENU_ITEM, 0, g_bar.picked);
  }
  return 1;
}

void SaveCursorPixels() {
  const ImageRecord* frame = WindowFrame();
  for (int i = 0; i < g_cursor.height; ++i)
    for (int j = 0; j < 2; ++j) {
      const int px = g_cursor.x + j, py = g_cursor.y + i;
      uint16_t v = 0;
      if (frame != nullptr && px < frame->width && py < frame->height) {
        const uint8_t* p = frame->cptr + size_t(py) * frame->stride + size_t(px) * 2;
        v = uint16_t(p[0] | p[1] << 8);
      }
      g_cursor.pixels[i][j] = v;
    }
}

void CursorBlink() {
  g_cursor.phase ^= 1;
  for (int i = 0; i < g_cursor.height; ++i) {
    g_cursor.pixels[i][0] = uint16_t(~g_cursor.pixels[i][0]);
    g_cursor.pixels[i][1] = uint16_t(~g_cursor.pixels[i][1]);
  }
}

void CursorDraw() {
  ImageRecord* screen = g_ScreenImage;
  if (screen == nullptr) return;
  for (int i = 0; i < g_cursor.height; ++i)
    for (int j = 0; j < 2; ++j) {
      const int px = g_cursor.x + j, py = g_cursor.y + i;
      if (px >= screen->width || py >= screen->height) continue;
      uint8_t* p = screen->cptr + size_t(py) * screen->stride + size_t(px) * 2;
      p[0] = uint8_t(g_cursor.pixels[i][j]);
      p[1] = uint8_t(g_cursor.pixels[i][j] >> 8);
    }
  PostRegionUpdate(g_cursor.x, g_cursor.y, 2, g_cursor.height);
}

void ClearCandidateBar() {
  g_CandidateMenuOpen.store(0);
  std::memset(&g_bar, 0, sizeof g_bar);
}

void InputControlsReset() {
  std::memset(g_input, 0, sizeof g_input);
  g_inputPos = g_intCount = g_decCount = g_minus = g_point = 0;
  g_shift = 0;
  g_editCursor = 0;
  std::memset(g_gbk, 0, sizeof g_gbk);
  g_gbkCursor = 0;
  g_candidateOffset = 0;
  g_cursor = Cursor{};
  ClearCandidateBar();
}

namespace {
// Every page shown clears the candidate bar (the page display calls it without knowing the input
// controls).
struct InstallCandidateBarClear {
  InstallCandidateBarClear() { g_ClearCandidateBar = ClearCandidateBar; }
} g_installCandidateBarClear;
}  // namespace

void InstallInputHooks() { RuntimeSetHooks({nullptr, nullptr, CandidateHook, CursorBlink, CursorDraw}); }

const char* InputBufferText() { return g_input; }
const char* GbkEntryText() { return g_gbk; }
int CandidateCount() { return g_bar.count; }
const uint8_t* CandidateCodes() { return g_bar.codes; }
int CandidateOffsetBytes() { return g_candidateOffset; }

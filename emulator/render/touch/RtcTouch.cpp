// The RTC setting key: a digit keyboard fills "20__-__-__ __:__:__ " and OK sets the panel clock.
#include <cstring>

#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelClock.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/state/RunState.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/render/draw/TextOut.h"
#include "emulator/render/touch/TouchControls.h"
#include "emulator/render/controls/TouchFields.h"

using namespace touchf;
using tarn::RtcSettingRecord;

namespace {

// The space at index 19 has a job: the last seconds digit at 18 then has a separator after it too,
// so typing it moves g_pos to 20, in the same way as the end of the other fields.
constexpr char kTemplate[] = "20__-__-__ __:__:__ ";
constexpr int kTextEnd = 20;   // index after the seconds
constexpr int kEntryCells = int(sizeof kTemplate) - 1;  // one cell per character
constexpr int kFirstDigit = 2;

constexpr int kKeyCancel = 240;
constexpr int kKeyOk = 241;
constexpr int kKeyBackspace = 242;

// One entry exists at a time. The template fills 20 bytes and the zeros behind it end the string.
char g_text[32];
int g_pos = kFirstDigit;

bool Separator(char c) { return c == '-' || c == ':' || c == ' '; }

// The text is 20 cells of s / 2, so it spans 10 * s: with s = 16 and x = 300 the upright box runs
// from 140 to 300. On a turned panel the same length ends at y instead.
void DrawEntry(const EmuRecord* r) {
  const int s = FieldOf(r, &RtcSettingRecord::fontSize);
  // (x, y): the right edge of the text and its top.
  const int x = uint16_t(FieldOf(r, &RtcSettingRecord::textX)), y = uint16_t(FieldOf(r, &RtcSettingRecord::textY));
  const bool turned = (PanelConfigByte(1) & kCfgRotateBit) != 0;
  int left = x - 10 * s, top = y, right = x, bottom = y + s;
  if (turned) {
    left = x;
    top = y - 10 * s;
    right = x + s;
    bottom = y;
  }
  // The corners are narrowed to uint16_t for the rectangle, where a negative one would wrap to a
  // large coordinate. A font size of 0 gives an empty box and ends here too.
  if (left < 0 || top < 0 || right <= left || bottom <= top) return;
  const uint16_t colour = FieldOf(r, &RtcSettingRecord::color);
  if (turned) {
    // Twenty fixed cells of s / 2 from the font of handle slot 0, running down the turned screen.
    DrawAsciiText(FontHandle(0), left, top, g_text, kEntryCells, s / 2, colour);
  } else {
    RectU16 rc = {uint16_t(left), uint16_t(top), uint16_t(right), uint16_t(bottom)};
    DrawTextInRect(g_text, &rc, FieldOf(r, &RtcSettingRecord::font), s / 2, colour, 0, 1, 1, 0);
  }
  PostRegionUpdate(left, top, right - left, bottom - top);
}

// The blank template is written and drawn whether or not a keyboard page opens; only the pop-up
// state depends on the page.
void Open(EmuRecord* r) {
  RunUserFunction(uint32_t(FieldOf(r, &RtcSettingRecord::userFunction)));
  const int page = FieldOf(r, &RtcSettingRecord::keyboardPage);  // -1 none
  const int left = uint16_t(FieldOf(r, &RtcSettingRecord::keyboardArea, 0));
  const int top = uint16_t(FieldOf(r, &RtcSettingRecord::keyboardArea, 1));
  const int width = uint16_t(FieldOf(r, &RtcSettingRecord::keyboardArea, 2)) - left;
  const int height = uint16_t(FieldOf(r, &RtcSettingRecord::keyboardArea, 3)) - top;
  // A keyboard page the project does not have, or an empty keyboard rectangle, counts as none:
  // the pop-up could not be closed.
  if (page != -1 && PageExists(page) && width > 0 && height > 0) {
    const int x = uint16_t(FieldOf(r, &RtcSettingRecord::keyboardShow, 0));
    const int y = uint16_t(FieldOf(r, &RtcSettingRecord::keyboardShow, 1));
    DrawPagePictureRect(page, x, y, left, top, width, height);
    KeepRenderInBackground(x, y, x + width, y + height);
    g_PreviousPage.store(PageOf(r));
    g_CurrentPage.store(page);
    g_InputControl.store(r);
    g_PopupOpen.store(1);
    g_pos = kFirstDigit;
  }
  std::memset(g_text, 0, sizeof g_text);
  std::memcpy(g_text, kTemplate, sizeof kTemplate - 1);
  DrawEntry(r);
}

void Key(EmuRecord* r, int key) {
  key &= 0xFF;
  if (key >= '0' && key <= '9') {
    // Index 18 is the last digit place. Once it is filled g_pos is 20, and further digits change
    // nothing.
    if (g_pos <= kTextEnd - 2) {
      g_text[g_pos] = char(key);
      // Steps over a separator: after the digit at 3 comes '-' at 4, so the next place is 5, while
      // the digit at 2 just leads to 3.
      g_pos += Separator(g_text[g_pos + 1]) ? 2 : 1;
    }
    DrawEntry(r);
  } else if (key == kKeyBackspace) {
    // Keeps the fixed "20" from being erased.
    if (g_pos <= kFirstDigit) {
      g_pos = kFirstDigit;
      return;
    }
    // Mirrors the digit step: from 5 the '-' at 4 is skipped, the digit at 3 becomes '_' again and
    // g_pos returns to 3.
    if (Separator(g_text[g_pos - 1])) {
      g_text[g_pos - 2] = '_';
      g_pos -= 2;
    } else {
      g_text[g_pos - 1] = '_';
      g_pos -= 1;
    }
    DrawEntry(r);
  } else if (key == kKeyCancel) {
    PostEBMessage(nullptr, EB_SHOW_PAGE, g_CurrentPage.load(), PageOf(r));
  } else if (key == kKeyOk) {
    // The return to the control's own page is queued even for an incomplete entry; blanks only
    // keep the clock from being set.
    PostEBMessage(nullptr, EB_SHOW_PAGE, g_CurrentPage.load(), PageOf(r));
    if (!HasBlank(g_text)) ApplyRtcText(g_text);
  }
}

}  // namespace

int HasBlank(const char* text) { return text != nullptr && std::strchr(text, '_') != nullptr; }

// Reads six digit runs from index 2 and calls the clock only after every check has passed, so a
// refused text changes nothing. "2024-02-29 12:30:00 " gives 24, 2, 29, 12, 30, 0. Each of the
// five gaps accepts any separator character, and whatever follows the seconds is ignored.
int ApplyRtcText(const char* text) {
  if (text == nullptr || std::strlen(text) < size_t(kFirstDigit)) return 0;
  int values[6] = {};
  const char* p = text + kFirstDigit;
  for (int i = 0; i < 6; ++i) {
    if (*p < '0' || *p > '9') return 0;
    int v = 0;
    while (*p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
    values[i] = v;
    if (i < 5) {
      if (!Separator(*p)) return 0;
      ++p;
    }
  }
  const int year = values[0], month = values[1], day = values[2];
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year > 99 || month < 1 || month > 12 || day < 1) return 0;
  // Years 0 to 99 stand for 2000 to 2099, where divisibility by 4 decides alone: 24 gives February
  // 29 days, 23 gives 28, so 23-02-29 is refused.
  const bool leap = year % 4 == 0 || (2000 + year) % 400 == 0;
  const int length = month == 2 && leap ? 29 : kDays[month - 1];
  if (day > length || values[3] >= 24 || values[4] >= 60 || values[5] >= 60) return 0;
  ClockSetDateTime(year, month, day, values[3], values[4], values[5]);
  return 1;
}

// Points at the live buffer, so later keys change what the caller sees.
const char* RtcEntryText() { return g_text; }
int RtcEntryPos() { return g_pos; }

// Leaves the text empty, without the template, which Open writes on the next release.
void RtcTouchReset() {
  std::memset(g_text, 0, sizeof g_text);
  g_pos = kFirstDigit;
}

int RtcSettingProc(EmuRecord* record, int code, int, int p2) {
  if (record == nullptr) return 0;
  if (code == EB_RELEASE)
    Open(record);
  else if (code == EB_KEY)
    Key(record, p2);
  return 0;
}

#include "emulator/render/controls/TextRenderers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "emulator/state/EmuPaths.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/VarMemory.h"
#include "emulator/link/VarUpload.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/render/draw/NumberText.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/draw/ScreenImage.h"
#include "emulator/render/draw/TextOut.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/project/Records.h"

using tarn::CountDownRecord;
using tarn::DisplayHead;
using tarn::HexDisplayRecord;
using tarn::RollDispRecord;
using tarn::StaticTextRecord;
using tarn::TextDispRecord;
using tarn::ValueDispRecord;
using tarn::ValueDispRuntime;

namespace {

constexpr size_t kVarMemoryBytes = 131072;

int g_scrollPosition = 0;

// A text field; without a NUL the whole field.
template <class T, size_t N>
std::string Text(const EmuRecord* r, char (T::*field)[N]) {
  return tarn::FieldText(r->bytes, field);
}

// The head's rectangle, negative coordinates taken as 0.
RectU16 RecordRect(const EmuRecord* r) {
  auto clampPos = [](int v) { return static_cast<uint16_t>(std::max(v, 0)); };
  return {clampPos(FieldOf(r, &DisplayHead::x1)), clampPos(FieldOf(r, &DisplayHead::y1)),
          clampPos(FieldOf(r, &DisplayHead::x2)), clampPos(FieldOf(r, &DisplayHead::y2))};
}

// A text of the DGUS layout sets the head's rectangle from its place and extent, kept on the
// screen (so within the head's 16-bit fields); the rectangle stored is returned.
RectU16 SetRecordRect(EmuRecord* r, int x, int y, int w, int h) {
  const long long sw = std::max(ScreenWidth(), 0), sh = std::max(ScreenHeight(), 0);
  auto along = [](long long v, long long end) { return uint16_t(std::clamp<long long>(v, 0, end)); };
  const RectU16 rc{along(x, sw), along(y, sh), along((long long)x + w, sw), along((long long)y + h, sh)};
  SetFieldOf(r, &DisplayHead::x1, int16_t(rc.left));
  SetFieldOf(r, &DisplayHead::y1, int16_t(rc.top));
  SetFieldOf(r, &DisplayHead::x2, int16_t(rc.right));
  SetFieldOf(r, &DisplayHead::y2, int16_t(rc.bottom));
  return rc;
}

void PostRect(const RectU16& rc) {
  const int w = int(rc.right) - int(rc.left), h = int(rc.bottom) - int(rc.top);
  if (w > 0 && h > 0) PostRegionUpdate(rc.left, rc.top, w, h);
}

// The number text of step 4-5: lowest N digits, decimal, sign.
std::string NumberText(const EmuRecord* r) {
  const uint16_t a = FieldOf(r, &DisplayHead::varAddress);
  const int n = FieldOf(r, &ValueDispRecord::intDigits) + FieldOf(r, &ValueDispRecord::decDigits);
  char buf[32];
  bool isSigned = true;
  int64_t sv = 0;
  uint64_t uv = 0;
  switch (FieldOf(r, &ValueDispRecord::varType)) {
    case 0: sv = ReadVarInt16(a); break;
    case 1: sv = ReadVarInt32(a); break;
    case 2: sv = static_cast<int8_t>(ReadVarHighByte(a)); break;
    case 3: sv = static_cast<int8_t>(ReadVarLowByte(a)); break;
    case 4: isSigned = false; uv = static_cast<uint64_t>(ReadVarInt64(a)); break;
    case 5: isSigned = false; uv = ReadVarUInt16(a); break;
    case 6: isSigned = false; uv = ReadVarUInt32(a); break;
    default: return std::string();
  }
  if (isSigned) {
    if (n == 0) sv = 0;
    else if (n <= 18) sv %= PowerOfTen(n);  // a larger 10^N leaves every value of the type as it is
    char* out = buf;
    uint64_t m = static_cast<uint64_t>(sv);
    if (sv < 0) {
      *out++ = '-';
      m = 0 - m;
    }
    UInt64ToText(m, out, 10);
  } else {
    if (n == 0) uv = 0;
    else if (n <= 19) {
      uint64_t p = 1;
      for (int k = 0; k < n; ++k) p *= 10;
      uv %= p;
    }
    UInt64ToText(uv, buf, 10);
  }
  return buf;
}

}  // namespace

std::string ValueDispText(const EmuRecord* r, std::string* number) {
  std::string text = NumberText(r);
  if (number != nullptr) *number = text;
  const int intDigits = FieldOf(r, &ValueDispRecord::intDigits), d = FieldOf(r, &ValueDispRecord::decDigits);
  const bool neg = !text.empty() && text[0] == '-';
  if (intDigits != 0 && d != 0) {
    std::string digits = neg ? text.substr(1) : text;
    if (int(digits.size()) <= d) digits.insert(0, size_t(d + 1) - digits.size(), '0');
    digits.insert(digits.size() - size_t(d), ".");
    text = neg ? "-" + digits : digits;
  }
  if (FieldOf(r, &ValueDispRecord::leadingZeros) != 0) {
    const int intPart = int(text.size()) - (d != 0 ? d + 1 : 0);
    if (intPart < 2) text.insert(0, "0");
  }
  if (FieldOf(r, &ValueDispRecord::unitLength) != 0) text += Text(r, &ValueDispRecord::unit);
  return text;
}

void ValueDisp(EmuRecord* r, int mode) {
  if (r == nullptr || FieldOf(r, &ValueDispRuntime::hold) != 0) return;
  int fromScreen = 0;
  if (mode == kDispHold) {
    SetFieldOf(r, &ValueDispRuntime::hold, 1);
    fromScreen = 1;
  }
  const bool sp = FieldOf(r, &DisplayHead::descriptionPointer) != tarn::kNone;
  if (mode != kDispRefresh) ModBusPollVar(r->data(), FieldOf(r, &ValueDispRecord::varType));
  std::string number;
  const std::string text = ValueDispText(r, &number);
  const bool keep = r->bytes.size() >= sizeof(ValueDispRuntime);
  if (keep) {
    char* last = r->As<ValueDispRuntime>().lastText;
    constexpr size_t kLastSize = sizeof ValueDispRuntime::lastText;
    if (g_PageRedraw) std::memset(last, 0xFF, kLastSize);  // no text matches
    const std::string cut = number.substr(0, kLastSize - 1);
    if (std::memcmp(last, cut.c_str(), cut.size() + 1) == 0 && mode != kDispHold && !sp) return;
    std::memset(last, 0, kLastSize);
    std::memcpy(last, cut.c_str(), cut.size());
  }
  const int size = FieldOf(r, &ValueDispRecord::fontSize);
  if (IsDgusProject()) {
    const int d = FieldOf(r, &ValueDispRecord::decDigits);
    const int cells = FieldOf(r, &ValueDispRecord::intDigits) + (d != 0 ? d + 1 : 0) +
                      (!text.empty() && text[0] == '-' ? 1 : 0) +
                      (FieldOf(r, &ValueDispRecord::unitLength) != 0 ? int(Text(r, &ValueDispRecord::unit).size()) : 0);
    const int x = uint16_t(FieldOf(r, &ValueDispRecord::x)), y = uint16_t(FieldOf(r, &ValueDispRecord::y));
    SetRecordRect(r, x, y, size * cells, 2 * size);
  }
  RectU16 rc = RecordRect(r);
  DrawTextInRect(text.c_str(), &rc, FieldOf(r, &ValueDispRecord::font), size, FieldOf(r, &ValueDispRecord::color),
                 fromScreen, 1, 1, FieldOf(r, &ValueDispRecord::alignment));
  PostRect(rc);
}

std::string HexDispText(const EmuRecord* r) {
  const std::string sep = Text(r, &HexDisplayRecord::coding);
  const size_t k = sep.size();
  const uint16_t a = FieldOf(r, &DisplayHead::varAddress);
  size_t count = FieldOf(r, &HexDisplayRecord::byteCount);
  count = std::min(count, kVarMemoryBytes - 2 * size_t(a));  // the run ends inside the memory
  uint8_t bytes[256] = {};
  ReadVarBytes(bytes, a, count);
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  const size_t L = k + 2 * count;
  for (size_t i = 0; i < L && text.size() < 127; i += 3) {
    const size_t j = i / 3;
    if (j >= count) break;  // a longer separator string shows no bytes past the count
    text += kHex[bytes[j] >> 4];
    if (text.size() < 127) text += kHex[bytes[j] & 0xF];
    if (j >= k || text.size() >= 127) break;
    text += sep[j];
  }
  return text;
}

void HexDisp(EmuRecord* r, int /*mode*/) {
  if (r == nullptr) return;
  const std::string text = HexDispText(r);
  const int size = FieldOf(r, &HexDisplayRecord::fontSize);
  const int x = uint16_t(FieldOf(r, &HexDisplayRecord::x)), y = uint16_t(FieldOf(r, &HexDisplayRecord::y));
  const int len = int(text.size());
  if (IsDgusProject()) SetRecordRect(r, x, y, len * size, 2 * size);
  RectU16 rc = RecordRect(r);
  DrawTextInRect(text.c_str(), &rc, FieldOf(r, &HexDisplayRecord::font), size, FieldOf(r, &HexDisplayRecord::color), 0,
                 1, 1, 0);
  int w = len * size, h = 2 * size;
  if (PanelDisplayRotated()) std::swap(w, h);
  // The region of the text's cells, the part of it on the screen.
  const int right = int(std::min<long long>((long long)x + w, ScreenWidth()));
  const int bottom = int(std::min<long long>((long long)y + h, ScreenHeight()));
  if (right > x && bottom > y) PostRegionUpdate(x, y, right - x, bottom - y);
}

int SelectTextLayout(bool doubleByte, int encoding) {
  const int e = doubleByte ? (encoding & 0x7F) : 0;
  if (e == 0) {
    g_DoubleByteLayout.perLead = 94;
    g_DoubleByteLayout.gbk = 0;
    return 0;
  }
  if (e == 1 || e == 2) {
    g_DoubleByteLayout = {0x81, 0x40, 190, 1};
    return 1;
  }
  return -1;
}

namespace {

// The text display's fields from the colour to the encoding: the box, the length, the fonts and
// the encoding, all a drawn text is made of beside the variable's bytes.
constexpr size_t kTextFieldsAt = offsetof(TextDispRecord, color);
constexpr size_t kTextFieldsEnd = offsetof(TextDispRecord, encoding) + 1;
constexpr size_t kTextFields = kTextFieldsEnd - kTextFieldsAt;
// What the last drawn text keeps behind the text: its layout first, then colour, box and fonts.
constexpr size_t kTextLookBytes = 15;

// Whether the record's fields and the variable's text bytes are again those its last drawn text
// was made from (so that the same text, layout, colour, box and fonts would be drawn); `scratch`
// takes up to 1023 bytes.
bool SameAsDrawnFrom(const EmuRecord* r, char* scratch) {
  const std::string& from = r->drawnFrom;
  if (from.size() <= kTextFields || r->bytes.size() < kTextFieldsEnd ||
      std::memcmp(from.data(), r->data() + kTextFieldsAt, kTextFields) != 0)
    return false;
  // The length is among the fields, so the text bytes kept are as many as the text's length
  // allows, or fewer with their closing NUL.
  const size_t n = from.size() - kTextFields;
  ReadVarBytes(scratch, FieldOf(r, &DisplayHead::varAddress), n);
  return std::memcmp(scratch, from.data() + kTextFields, n) == 0;
}

}  // namespace

void TextDisp(EmuRecord* r, int mode) {
  if (r == nullptr || FieldOf(r, &TextDispRecord::hold) != 0) return;
  int fromScreen = 0;
  if (mode == kDispHold) {
    SetFieldOf(r, &TextDispRecord::hold, 1);
    fromScreen = 1;
  }
  if (mode == kDispPoll) ModBusPollVar(r->data(), 0);
  char text[1024];
  std::string& drawn = r->drawnText;
  const bool whole = g_PageRedraw || mode == kDispHold;
  if (!whole && SameAsDrawnFrom(r, text)) {
    // Nothing to draw; the double-byte layout is left as the text's own, as a check leaves it.
    const int layout = int8_t(drawn[drawn.size() - kTextLookBytes]);
    if (layout >= 0) SelectTextLayout(layout == 1, 1);
    return;
  }
  const size_t length = std::min<size_t>(uint16_t(FieldOf(r, &TextDispRecord::textLength)), 1023);
  ReadVarBytes(text, FieldOf(r, &DisplayHead::varAddress), length);
  text[length] = 0;
  if (text[0] == 0) return;
  const size_t read = std::strlen(text);
  std::string& from = r->drawnFrom;
  if (r->bytes.size() >= kTextFieldsEnd) {
    from.assign(reinterpret_cast<const char*>(r->data() + kTextFieldsAt), kTextFields);
    from.append(text, std::min(read + 1, length));
  }
  // Up to the first NUL: 0xFF bytes end the text as drawn, and any lead byte of a double-byte
  // code (also one behind an 0xFF) makes it double-byte. Without a branch per byte.
  unsigned dbl = 0;
  size_t end = read;  // of the text as drawn
  for (size_t k = 0; k < read; ++k) {
    const uint8_t c = static_cast<uint8_t>(text[k]);
    dbl |= unsigned(uint8_t(c - 0x81) < 0x7E);
    end = c == 0xFF && k < end ? k : end;
    text[k] = c == 0xFF ? char(0) : char(c);
  }
  if (end == 0) {
    from.clear();  // draws nothing and keeps no text
    return;
  }
  auto boxAt = [r](size_t i) { return static_cast<uint16_t>(std::max<int>(FieldOf(r, &TextDispRecord::box, i), 0)); };
  RectU16 box{boxAt(0), boxAt(1), boxAt(2), boxAt(3)};
  const RectU16 reported = box;
  const int layout = SelectTextLayout(dbl != 0, FieldOf(r, &TextDispRecord::encoding));
  const int width = FieldOf(r, &TextDispRecord::charWidth);
  const uint16_t colour = FieldOf(r, &TextDispRecord::color);
  // A refresh draws only what changed: the same text, layout, colour, box and fonts again draw
  // nothing, unless the page is drawn whole or the control is drawn for a hold.
  const uint8_t look[kTextLookBytes] = {uint8_t(layout), uint8_t(colour), uint8_t(colour >> 8),
                          uint8_t(box.left), uint8_t(box.left >> 8), uint8_t(box.top), uint8_t(box.top >> 8),
                          uint8_t(box.right), uint8_t(box.right >> 8), uint8_t(box.bottom), uint8_t(box.bottom >> 8),
                          FieldOf(r, &TextDispRecord::font0), FieldOf(r, &TextDispRecord::font1), uint8_t(width),
                          FieldOf(r, &TextDispRecord::encoding)};
  const bool same = drawn.size() == end + 1 + sizeof look && std::memcmp(drawn.data(), text, end) == 0 &&
                    drawn[end] == 0 && std::memcmp(drawn.data() + end + 1, look, sizeof look) == 0;
  if (same && !whole) return;
  if (!same) {
    drawn.assign(text, end);
    drawn.push_back(0);
    drawn.append(reinterpret_cast<const char*>(look), sizeof look);
  }
  if (layout == 0) DrawTextInRect(text, &box, FieldOf(r, &TextDispRecord::font0), width, colour, fromScreen, 1, 0, 1);
  if (layout == 1) DrawTextInRect(text, &box, FieldOf(r, &TextDispRecord::font1), width, colour, fromScreen, 1, 0, 0);
  RectU16 post = reported;
  if (g_ScreenImage != nullptr) {
    post.right = std::min<uint16_t>(post.right, static_cast<uint16_t>(g_ScreenImage->width));
    post.bottom = std::min<uint16_t>(post.bottom, static_cast<uint16_t>(g_ScreenImage->height));
  }
  PostRect(post);
}

int RollScrollPosition() { return g_scrollPosition; }
void SetRollScrollPosition(int value) { g_scrollPosition = value; }

void RollDisp(EmuRecord* r, int /*mode*/) {
  if (r == nullptr) return;
  ModBusPollVar(r->data(), 0);
  char text[1024] = {};
  ReadVarBytes(text, FieldOf(r, &DisplayHead::varAddress), 1023);
  const int n = int(std::strlen(text));
  if (n == 0) return;
  const RectU16 rc = RecordRect(r);
  const int size = FieldOf(r, &RollDispRecord::charHeight);
  if (g_scrollPosition < int(rc.left) - (size * n) / 2) g_scrollPosition = rc.right;
  if (IsDgusProject()) SetGb2312Layout(size);
  // The text's left edge stands at the scroll position: it enters at the right edge and leaves at
  // the left one, clipped to the box.
  DrawTextScrolled(FontHandle(FieldOf(r, &RollDispRecord::font1)), FontHandle(0), text, size, g_scrollPosition,
                   rc.left, rc.top, rc.right, rc.bottom, FieldOf(r, &RollDispRecord::color),
                   FieldOf(r, &RollDispRecord::spacing));
  RectU16 post = rc;
  if (g_ScreenImage != nullptr) {
    post.right = std::min<uint16_t>(post.right, static_cast<uint16_t>(g_ScreenImage->width));
    post.bottom = std::min<uint16_t>(post.bottom, static_cast<uint16_t>(g_ScreenImage->height));
  }
  PostRect(post);
  const int step = FieldOf(r, &RollDispRecord::scrollStep);
  g_scrollPosition -= step != 0 ? step : size / 2;
}

std::string CountDownText(const EmuRecord* r) {
  const long v = ReadVarUInt16(FieldOf(r, &DisplayHead::varAddress));
  const int base = FieldOf(r, &CountDownRecord::base), field = FieldOf(r, &CountDownRecord::unit);
  long n = -1;
  if (base == 0) n = field == 0 ? v / 60 : field == 1 ? v : field == 2 ? v / 3600 : -1;
  else if (base == 1) n = field == 0 ? v / 64 : field == 1 ? (v & 0x3F) : field == 2 ? v / 3840 : -1;
  else if (base == 2) n = field == 0 ? (v & 0x3F) : field == 1 ? ((v >> 6) & 0x3F) : field == 2 ? (v >> 12) : -1;
  std::string text = n >= 0 ? std::to_string(n) : std::string();
  if (text.size() < 2) text.insert(0, "0");
  return text;
}

void CountDownDisp(EmuRecord* r, int /*mode*/) {
  if (r == nullptr) return;
  const std::string text = CountDownText(r);
  RectU16 rc = RecordRect(r);
  DrawTextInRect(text.c_str(), &rc, FieldOf(r, &CountDownRecord::font), FieldOf(r, &CountDownRecord::fontSize),
                 FieldOf(r, &CountDownRecord::color), 0, 1, 1, 0);
  PostRect(rc);
}

namespace {
// Loaded static text files by control; the record's fileLoaded byte marks its entry as current.
std::unordered_map<const EmuRecord*, std::string> g_staticFiles;

// The content of the named file of Tarn_Files with CR LF read as LF; false when it cannot be read.
bool ReadStaticFile(const std::string& name, std::string* out) {
  std::string utf8 = plat::IsUtf8(name) ? name : plat::GbkToUtf8(name);
  if (!plat::IsPlainName(utf8)) return false;  // the name stays inside the folder
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(EmuPath("tmpemu\\Tarn_Set\\Tarn_Files\\" + utf8), bytes)) return false;
  out->clear();
  for (size_t k = 0; k < bytes.size(); ++k) {
    if (bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') continue;
    if (bytes[k] == 0) break;
    out->push_back(static_cast<char>(bytes[k]));
  }
  return true;
}
}  // namespace

void StaticTextDisp(EmuRecord* r, int /*mode*/) {
  if (r == nullptr) return;
  std::string text = Text(r, &StaticTextRecord::text);
  if (FieldOf(r, &StaticTextRecord::source) != 0) {
    const bool loaded = FieldOf(r, &StaticTextRecord::fileLoaded) != 0 && g_staticFiles.count(r) != 0;
    if (!loaded) {
      std::string content;
      if (ReadStaticFile(text, &content)) {
        g_staticFiles[r] = content;
        SetFieldOf(r, &StaticTextRecord::fileLoaded, 1);
      } else {
        g_staticFiles.erase(r);
        content.clear();
      }
      text = content;
    } else {
      text = g_staticFiles[r];
    }
  }
  RectU16 rc = RecordRect(r);
  DrawTextInRect(text.c_str(), &rc, FieldOf(r, &StaticTextRecord::font), FieldOf(r, &StaticTextRecord::fontSize),
                 FieldOf(r, &StaticTextRecord::color), 0, 1, 0, FieldOf(r, &StaticTextRecord::alignment));
}

void StaticTextCacheReset() { g_staticFiles.clear(); }

void InstallTextRenderers() {
  SetDisplayRenderer(kCountDown, CountDownDisp);
  SetDisplayRenderer(kStaticText, StaticTextDisp);
  SetDisplayRenderer(kValueDisp, ValueDisp);
  SetDisplayRenderer(kTextDisp, TextDisp);
  SetDisplayRenderer(kHexDisp, HexDisp);
  SetDisplayRenderer(kRollDisp, RollDisp);
}

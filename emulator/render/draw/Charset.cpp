/*
 * Converts UTF-8 text into UTF-16 units or GB2312 bytes. Both converters step through the text by
 * the length its lead byte announces and share one decoder, which handles sequences of up to three
 * bytes. The GB2312 path then looks each decoded hanzi up in a sorted table, built on the first
 * lookup and only read afterwards.
 */
#include "emulator/render/draw/Charset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/text/Text.h"

namespace {

// Room for every code the loops can visit: 72 lead bytes times 94 trail bytes make 6768.
constexpr int kTablePairs = 6779;

struct HanziPair {
  uint16_t unicode;
  uint16_t gb;
};
struct HanziTablePairs {
  std::array<HanziPair, kTablePairs> pairs{};
  int used = 0;  // the sorted pairs; the ones past them stay zero
};

// The hanzi rows 0xB0..0xF7 of GB2312 from the local code page, the five codes 0xD7FA..0xD7FE on
// U+E810..U+E814, sorted by code point.
const HanziTablePairs& HanziTable() {
  static const HanziTablePairs table = [] {
    HanziTablePairs tp;
    auto& t = tp.pairs;
    int& n = tp.used;
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
      for (int trail = 0xA1; trail <= 0xFE; ++trail) {
        if (lead == 0xD7 && trail >= 0xFA) {
          t[size_t(n++)] = {uint16_t(0xE810 + trail - 0xFA), uint16_t(lead << 8 | trail)};
          continue;
        }
        const std::string gb{char(lead), char(trail)};
        const std::u16string u = plat::GbkToUtf16(gb);
        // A code that does not convert to exactly one UTF-16 unit gets no pair, so the used count
        // can stay below the capacity.
        if (u.size() != 1 || n >= kTablePairs) continue;
        t[size_t(n++)] = {uint16_t(u[0]), uint16_t(lead << 8 | trail)};
      }
    // The binary search in UnicodeToGbHanzi relies on this ascending order.
    std::sort(t.begin(), t.begin() + n, [](const HanziPair& a, const HanziPair& b) { return a.unicode < b.unicode; });
    return tp;
  }();
  return table;
}

}  // namespace

// For example 0x41 gives 0 (a plain single byte), 0xB8 gives 1 (a continuation byte, which cannot
// start a character) and 0xE4 gives 3.
int Utf8SequenceLength(uint8_t byte) {
  int n = 0;
  while (n < 8 && (byte & (0x80 >> n))) ++n;
  return n;
}

// The bytes E4 B8 AD give 0x4000 | 0x0E00 | 0x2D = 0x4E2D. On false, *code is left unwritten.
bool DecodeUtf8Char(const uint8_t* bytes, size_t position, size_t available, uint16_t* code) {
  if (bytes == nullptr || position >= available) return false;
  const uint8_t b0 = bytes[position];
  const int len = Utf8SequenceLength(b0);
  if (len == 0) {
    *code = b0;
    return true;
  }
  if (len == 2 && position + 2 <= available) {
    *code = uint16_t((b0 & 0x1F) << 6 | (bytes[position + 1] & 0x3F));
    return true;
  }
  if (len == 3 && position + 3 <= available) {
    *code = uint16_t((b0 & 0x0F) << 12 | (bytes[position + 1] & 0x3F) << 6 | (bytes[position + 2] & 0x3F));
    return true;
  }
  return false;
}

int Utf8ToWide(const char* text, uint16_t* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return 0;
  size_t o = 0;
  if (text != nullptr) {
    const auto* b = reinterpret_cast<const uint8_t*>(text);
    const size_t n = std::strlen(text);
    // One unit is kept free for the closing 0, so a capacity of 1 yields an empty text.
    for (size_t i = 0; i < n && o + 1 < capacity;) {
      const int len = Utf8SequenceLength(b[i]);
      if (len == 1 || len > 6) {
        ++i;
        continue;
      }
      const size_t step = len == 0 ? 1 : size_t(len);
      uint16_t code;
      // Sequences of four to six bytes are stepped over whole and add no unit.
      if (len <= 3 && DecodeUtf8Char(b, i, n, &code)) out[o++] = code;
      i += step;
    }
  }
  out[o] = 0;
  return int(2 * o);
}

void Utf8ToGbText(const char* text, uint8_t* out, size_t capacity) {
  if (text == nullptr || out == nullptr) return;
  const auto* b = reinterpret_cast<const uint8_t*>(text);
  const size_t n = std::strlen(text);
  size_t o = 0;
  for (size_t i = 0; i < n;) {
    const int len = Utf8SequenceLength(b[i]);
    if (len == 1 || len > 6) {
      ++i;
      continue;
    }
    if (len == 0) {
      if (o + 1 >= capacity) break;
      out[o++] = b[i++];
      continue;
    }
    // Two bytes must fit with one left over for the terminator, which is not written here but
    // comes from the cleared buffer: a capacity of 5 holds two hanzi.
    if (o + 2 >= capacity) break;
    uint16_t code;
    if (len == 3 && DecodeUtf8Char(b, i, n, &code)) {
      const uint16_t gb = UnicodeToGbHanzi(code);
      if (gb != 0) {
        out[o] = uint8_t(gb >> 8);
        out[o + 1] = uint8_t(gb & 0xFF);
      }
    }
    o += 2;
    i += size_t(len);
  }
}

uint16_t UnicodeToGbHanzi(uint16_t codePoint) {
  // Only the used pairs are searched: the zero pairs after them are out of order and would hide
  // the last codes (U+E813, U+E814).
  const auto& t = HanziTable().pairs;
  // An empty table gives high = -1, so the loop is passed over and 0 is returned.
  int low = 0, high = HanziTable().used - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    if (t[size_t(mid)].unicode == codePoint) return t[size_t(mid)].gb;
    if (codePoint < t[size_t(mid)].unicode) high = mid - 1;
    else low = mid + 1;
  }
  return 0;
}

/*
 * Maps glyph indexes to Unicode through two tables, and turns UTF-16 text into GBK codes. The
 * tables are built together on the first valid lookup and stay unchanged afterwards. User-defined
 * codes are computed by formula and the others go through iconv; the GB2312 table then takes its
 * values from the finished GBK table, so the two agree.
 */
#include "tools/fonttake/CodeTables.h"

#include <iconv.h>

#include <array>
#include <vector>

#include "shared/fonts/FontFile.h"

namespace fonttake {
namespace {

// Converts one two-byte code with an iconv descriptor; 0 when it has no character.
uint16_t ConvertCode(iconv_t cd, uint8_t lead, uint8_t trail) {
  char in[2] = {char(lead), char(trail)};
  char out[8];
  char* src = in;
  char* dst = out;
  size_t left = 2, room = sizeof out;
  // Puts the descriptor back in its initial state, so a code that failed before cannot affect this
  // one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  size_t r = iconv(cd, &src, &left, &dst, &room);
  // Exactly one UTF-16 unit is accepted; a surrogate pair would give four bytes and counts as no
  // character.
  if (r == size_t(-1) || left != 0 || dst - out != 2) return 0;
  return uint16_t(uint8_t(out[0]) | (uint8_t(out[1]) << 8));
}

// The code page's private-use mapping of its three user-defined areas.
uint16_t UserDefined(int lead, int trail) {
  // The three areas follow one another without gaps: 0xAAA1 gives 0xE000 and 0xAFFE gives 0xE233,
  // just before the next base, 0xE234.
  if (lead >= 0xAA && lead <= 0xAF && trail >= 0xA1 && trail <= 0xFE)
    return uint16_t(0xE000 + (lead - 0xAA) * 94 + (trail - 0xA1));
  if (lead >= 0xF8 && lead <= 0xFE && trail >= 0xA1 && trail <= 0xFE)
    return uint16_t(0xE234 + (lead - 0xF8) * 94 + (trail - 0xA1));
  // Trail 0x7F is not used, which leaves 96 codes per lead. Trails above it move down by one:
  // 0xA17E gives 0xE504 and 0xA180 gives 0xE505.
  if (lead >= 0xA1 && lead <= 0xA7 && trail >= 0x40 && trail <= 0xA0 && trail != 0x7F)
    return uint16_t(0xE4C6 + (lead - 0xA1) * 96 + (trail - 0x40) - (trail > 0x7F ? 1 : 0));
  return 0;
}

struct Tables {
  std::vector<uint16_t> gb2312 = std::vector<uint16_t>(kGb2312TableSize, 0);
  std::vector<uint16_t> gbk = std::vector<uint16_t>(fonts::kGbkEntries, 0);
  Tables() {
    iconv_t cp = iconv_open("UTF-16LE", "CP936");
    // iconv libraries differ in the names they know. If neither opens, only the user-defined codes
    // get a value.
    if (cp == (iconv_t)-1) cp = iconv_open("UTF-16LE", "GBK");
    iconv_t gb = iconv_open("UTF-16LE", "GB2312");
    for (int i = 0; i < fonts::kGbkEntries; ++i) {
      uint16_t code = fonts::GbkCodeOfIndex(i);
      int lead = code >> 8, trail = code & 0xFF;
      uint16_t u = UserDefined(lead, trail);
      if (!u && cp != (iconv_t)-1) u = ConvertCode(cp, uint8_t(lead), uint8_t(trail));
      gbk[i] = u;
    }
    // GB2312's characters, each with the code page's code point.
    for (int i = 0; i < kGb2312TableSize; ++i) {
      int lead = 0xA1 + i / 94, trail = 0xA1 + i % 94;
      // User-defined positions stay 0 in this table, although gbk holds private-use values for
      // them.
      if (UserDefined(lead, trail)) continue;
      if (gb != (iconv_t)-1 && !ConvertCode(gb, uint8_t(lead), uint8_t(trail))) continue;
      // Index 1410 is 15 * 94, so lead 0xB0 and trail 0xA1. The GBK table must already be complete
      // here.
      gb2312[i] = gbk[fonts::GbkGlyphIndex(uint16_t(lead << 8 | trail))];
    }
    if (cp != (iconv_t)-1) iconv_close(cp);
    if (gb != (iconv_t)-1) iconv_close(gb);
  }
};

// The static is built once, even when threads make the first call together.
const Tables& T() {
  static const Tables t;
  return t;
}

}  // namespace

uint16_t Gb2312ToUnicode(uint32_t index) {
  return index < uint32_t(kGb2312TableSize) ? T().gb2312[index] : 0;
}

uint16_t GbkToUnicode(uint32_t index) {
  return index < uint32_t(fonts::kGbkEntries) ? T().gbk[index] : 0;
}

std::vector<std::u16string> SplitCharacters(const std::u16string& text) {
  std::vector<std::u16string> chars;
  chars.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // The bounds test comes before the second unit is read, so a high surrogate ending the text
    // stands alone.
    const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    const size_t n = pair ? 2 : 1;
    chars.push_back(text.substr(i, n));
    i += n;
  }
  return chars;
}

std::vector<uint16_t> GbkCodesOf(const std::u16string& text) {
  const std::vector<std::u16string> chars = SplitCharacters(text);
  std::vector<uint16_t> codes;
  codes.reserve(chars.size());
  iconv_t cd = iconv_open("CP936", "UTF-16LE");
  if (cd == (iconv_t)-1) cd = iconv_open("GBK", "UTF-16LE");
  for (const std::u16string& ch : chars) {
    // Single bytes go in the high half: '?' is 0x3F00 and 'A' is 0x4100, while a two-byte code
    // fills both halves, as in 0xB0A1.
    uint16_t code = uint16_t('?' << 8);
    // A character beyond the BMP has no GBK code; neither has a lone surrogate.
    if (cd != (iconv_t)-1 && ch.size() == 1 && (ch[0] < 0xD800 || ch[0] > 0xDFFF)) {
      // The low byte is written first to match UTF-16LE, whatever the machine's byte order.
      char in[2] = {char(ch[0] & 0xFF), char(ch[0] >> 8)};
      char out[4];
      char* src = in;
      char* dst = out;
      size_t left = 2, room = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      size_t r = iconv(cd, &src, &left, &dst, &room);
      size_t n = size_t(dst - out);
      if (r != size_t(-1) && n == 1) code = uint16_t(uint8_t(out[0]) << 8);
      if (r != size_t(-1) && n == 2) code = uint16_t((uint8_t(out[0]) << 8) | uint8_t(out[1]));
    }
    codes.push_back(code);
  }
  if (cd != (iconv_t)-1) iconv_close(cd);
  return codes;
}

}  // namespace fonttake

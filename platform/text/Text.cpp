/*
 * Converts text between GBK, UTF-8 and UTF-16, and filters or shortens it at character boundaries.
 * Conversions first try a plain ASCII copy and otherwise run iconv over the bytes, putting '?'
 * where input cannot be converted. UTF-16 travels as a byte string named UTF-16LE, which matches
 * char16_t on a little-endian machine and keeps iconv from adding a byte order mark.
 */
#include "platform/text/Text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <type_traits>
#include <vector>

namespace plat {
namespace {

// One iconv conversion of a whole buffer; an invalid sequence emits `bad` and skips one unit.
std::string Convert(const char* to, const char* from, const char* in, size_t inLen,
                    const std::string& bad, size_t unit) {
  std::string out;
  if (inLen == 0) return out;
  iconv_t cd = iconv_open(to, from);
  // A conversion iconv does not offer gives "", the same as empty input.
  if (cd == (iconv_t)-1) return out;
  std::vector<char> buf(inLen * 4 + 16);
  char* src = const_cast<char*>(in);
  size_t left = inLen;
  while (left > 0) {
    char* dst = buf.data();
    size_t room = buf.size();
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf.data(), dst - buf.data());
    if (r == (size_t)-1) {
      // Only the buffer was full: its content is already in `out`, and src and left have moved on.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: skip one unit of the input.
      out += bad;
      size_t skip = unit < left ? unit : left;
      src += skip;
      left -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

// Text of plain ASCII is the same in every encoding here, and most names and paths are: it
// is copied unit by unit without an iconv descriptor (opening one costs more than the rest).
template <class To, class From>
bool CopyAscii(const From& in, To* out) {
  // Where char is signed, bytes from 0x80 up are negative and would pass as ASCII without the
  // cast.
  for (auto c : in)
    if (static_cast<std::make_unsigned_t<decltype(c)>>(c) >= 0x80) return false;
  out->assign(in.begin(), in.end());
  return true;
}

std::string Utf16Bytes(const std::u16string& s) {
  return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2);
}

std::u16string FromUtf16Bytes(const std::string& b) {
  // An odd last byte is dropped by the division.
  std::u16string s(b.size() / 2, u'\0');
  std::memcpy(s.data(), b.data(), s.size() * 2);
  return s;
}

}  // namespace

std::string GbkToUtf8(const std::string& gbk) {
  if (std::string out; CopyAscii(gbk, &out)) return out;
  return Convert("UTF-8", "GBK", gbk.data(), gbk.size(), "?", 1);
}

std::string Utf8ToGbk(const std::string& utf8) {
  if (std::string out; CopyAscii(utf8, &out)) return out;
  return Convert("GBK", "UTF-8", utf8.data(), utf8.size(), "?", 1);
}

std::u16string Utf8ToUtf16(const std::string& utf8) {
  if (std::u16string out; CopyAscii(utf8, &out)) return out;
  // The explicit length keeps the zero byte: '?' is two bytes in UTF-16LE.
  std::string q = Convert("UTF-16LE", "UTF-8", utf8.data(), utf8.size(), std::string("?\0", 2), 1);
  return FromUtf16Bytes(q);
}

std::string Utf16ToUtf8(const std::u16string& utf16) {
  if (std::string out; CopyAscii(utf16, &out)) return out;
  std::string b = Utf16Bytes(utf16);
  return Convert("UTF-8", "UTF-16LE", b.data(), b.size(), "?", 2);
}

std::u16string GbkToUtf16(const std::string& gbk) {
  if (std::u16string out; CopyAscii(gbk, &out)) return out;
  std::string q = Convert("UTF-16LE", "GBK", gbk.data(), gbk.size(), std::string("?\0", 2), 1);
  return FromUtf16Bytes(q);
}

std::string Utf16ToGbk(const std::u16string& utf16) {
  if (std::string out; CopyAscii(utf16, &out)) return out;
  std::string b = Utf16Bytes(utf16);
  return Convert("GBK", "UTF-16LE", b.data(), b.size(), "?", 2);
}

namespace {
// Bytes of the UTF-8 character at s[i], 0 when no valid character starts there.
size_t Utf8CharBytes(const std::string& s, size_t i) {
  const unsigned char c = s[i];
  // The top bits of the first byte give the length: 0xE4 >> 4 is 14, so three bytes.
  const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return 0;
  return n;
}
}  // namespace

std::string KeepGbkChars(const std::string& utf8, std::string* dropped) {
  // Cleared before `utf8` is read, so `dropped` must not point to the same string.
  if (dropped) dropped->clear();
  if (std::string out; CopyAscii(utf8, &out)) return out;
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == (iconv_t)-1) return {};
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = Utf8CharBytes(utf8, i);
    if (n == 0) {  // not UTF-8: nothing a text can show
      ++i;
      continue;
    }
    if (n == 1) {
      out += utf8[i++];
      continue;
    }
    char one[8];
    char* src = const_cast<char*>(utf8.data() + i);
    size_t left = n;
    char* dst = one;
    size_t room = sizeof one;
    // The conversion is only a test of whether GBK has the character; its output is thrown away
    // and the result keeps the UTF-8 bytes. Eight bytes are ample, as a GBK character takes at
    // most two.
    const bool carried = iconv(cd, &src, &left, &dst, &room) != (size_t)-1 && left == 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (carried) out.append(utf8, i, n);
    else if (dropped) dropped->append(utf8, i, n);
    i += n;
  }
  iconv_close(cd);
  return out;
}

size_t Utf8Chars(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c >> 6) != 2) ++n;
  return n;
}

std::string FirstUtf8Chars(const std::string& utf8, size_t n) {
  size_t i = 0;
  for (size_t chars = 0; i < utf8.size(); ++i) {
    // Stops at the first byte of character n + 1, so the bytes that continue character n are still
    // included. With n = 1 and a two-byte character before "a", the loop ends at i = 2.
    if ((static_cast<unsigned char>(utf8[i]) >> 6) != 2 && chars++ == n) break;
  }
  return utf8.substr(0, i);
}

bool IsUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A character cut off at the end makes the text invalid; an empty text is valid.
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

std::string CutGbk(const std::string& text, size_t n) {
  size_t i = 0;
  while (i < text.size()) {
    // The walk has to start at the front, because the second byte of a GBK character can look like
    // a first byte or like ASCII. For "A" and a two-byte character with n = 2, the cut falls after
    // "A".
    size_t w = static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
    if (i + w > n) break;
    i += w;
  }
  return text.substr(0, i);
}

std::string CutUtf8(const std::string& text, size_t n) {
  if (text.size() <= n) return text;
  // In UTF-8 stepping back is enough, since continuation bytes are recognisable. A three-byte
  // character with n = 2 goes back to 0 and leaves "".
  size_t i = n;
  while (i > 0 && (static_cast<unsigned char>(text[i]) >> 6) == 2) --i;
  return text.substr(0, i);
}

}  // namespace plat

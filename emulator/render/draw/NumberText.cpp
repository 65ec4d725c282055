/*
 * Turns integers, fixed-point values and hexadecimal bytes into 8-bit text and back, in buffers
 * the caller has sized. The signed writers put out the minus first, work on the unsigned magnitude
 * and leave the digits to WriteDigits, whose returned end lets the fixed-point ones append a point
 * and a zero-padded fraction. The decimal readers accumulate in uint64_t, so long input wraps
 * instead of overflowing a signed type. SetGb2312Layout stands apart: it changes the shared
 * g_DoubleByteLayout.
 */
#include "emulator/render/draw/NumberText.h"

#include <algorithm>

#include <cstring>

#include "emulator/render/draw/Fonts.h"

namespace {

const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Digits of v in base, most significant first; returns the end (NUL written).
char* WriteDigits(uint64_t v, char* out, int base) {
  // The longest result is the 64 binary digits of a uint64_t. Digits come out lowest first and are
  // copied back in reverse.
  char tmp[65];
  int n = 0;
  // The test follows the first digit, so 0 still gives "0".
  do {
    tmp[n++] = kDigits[v % static_cast<unsigned>(base)];
    v /= static_cast<unsigned>(base);
  } while (v != 0);
  while (n > 0) *out++ = tmp[--n];
  *out = 0;
  return out;
}

// Other characters yield their distance from '0', which can lie outside 0..15 ('G' gives 23);
// HexTextToBytes keeps only the low byte of what it builds from them.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c == '-') return 0;
  return c - 48;
}

}  // namespace

int64_t PowerOfTen(int n) {
  // 10^18 is the largest power of ten an int64_t holds.
  if (n < 0 || n > 18) return 0;
  int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

char* IntToText(int32_t value, char* buffer, int base) {
  char* out = buffer;
  if (base < 2 || base > 36) {
    *out = 0;
    return buffer;
  }
  int64_t v = value;
  if (v < 0) {
    *out++ = '-';
    v = -v;  // exact also for the smallest value
  }
  WriteDigits(static_cast<uint64_t>(v), out, base);
  return buffer;
}

char* UInt64ToText(uint64_t value, char* buffer, int base) {
  if (base < 2 || base > 36) {
    *buffer = 0;
    return buffer;
  }
  WriteDigits(value, buffer, base);
  return buffer;
}

char* AbsIntToDecText(int64_t value, char* buffer, int base) {
  if (base != 10) return buffer;
  // Subtracting in unsigned arithmetic gives the magnitude even of the smallest int64_t, whose
  // negation would overflow.
  const uint64_t v = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  WriteDigits(v, buffer, 10);
  return buffer;
}

// With 2 decimals, -1234 becomes "-12.34" and -5 becomes "-0.05": the sign is written separately
// because the integer part 0 could not carry it.
char* FixedToText(int64_t value, char* buffer, int decimals) {
  if (decimals < 1) decimals = 1;
  if (decimals > 18) decimals = 18;
  const uint64_t p = static_cast<uint64_t>(PowerOfTen(decimals));
  char* out = buffer;
  uint64_t v = static_cast<uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    v = 0 - v;
  }
  out = WriteDigits(v / p, out, 10);
  *out++ = '.';
  uint64_t frac = v % p;
  // Filling from the right keeps the zeros after the point, so a fraction of 5 with 2 decimals
  // reads "05".
  for (int k = decimals - 1; k >= 0; --k) {
    out[k] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  out[decimals] = 0;
  return buffer;
}

char* NumToFixedText(char* buffer, int64_t value, int intDigits, int decDigits) {
  intDigits = std::max(intDigits, 0);  // a damaged record's negative counts mean none
  decDigits = std::max(decDigits, 0);
  if (intDigits != 0) {
    // For 12345 with 2 integer digits and 1 decimal, p is 1000, the remainder is 345 and the text
    // is "34.5". A negative value keeps its sign through the remainder.
    const int64_t p = PowerOfTen(intDigits + decDigits);
    if (p != 0) value %= p;  // beyond 10^18 every int64 value already fits
  }
  if (decDigits != 0) return FixedToText(value, buffer, decDigits);
  char* out = buffer;
  uint64_t v = static_cast<uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    v = 0 - v;
  }
  WriteDigits(v, out, 10);
  return buffer;
}

char* NumToFixedText2(char* buffer, uint64_t value, int intDigits, int decDigits) {
  intDigits = std::max(intDigits, 0);
  decDigits = std::max(decDigits, 0);
  if (intDigits != 0) {
    const int64_t p = PowerOfTen(intDigits + decDigits);
    if (p != 0) value %= static_cast<uint64_t>(p);
  }
  if (decDigits == 0) {
    WriteDigits(value, buffer, 10);
    return buffer;
  }
  // Above 18 PowerOfTen returns 0, and the division below would divide by it.
  if (decDigits > 18) decDigits = 18;
  const uint64_t p = static_cast<uint64_t>(PowerOfTen(decDigits));
  char* out = WriteDigits(value / p, buffer, 10);
  *out++ = '.';
  uint64_t frac = value % p;
  for (int k = decDigits - 1; k >= 0; --k) {
    out[k] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  out[decDigits] = 0;
  return buffer;
}

char* IntToHexText(char* buffer, uint64_t value, int digits) {
  static char own[20];
  if (digits < 0) digits = 0;
  if (digits > 16) digits = 16;
  char* out = buffer != nullptr ? buffer : own;
  out[0] = '0';
  out[1] = 'x';
  // The highest requested nibble comes first and bits above it are dropped: 0x1234 with 2 digits
  // gives "0x34".
  for (int k = digits - 1, i = 2; k >= 0; --k, ++i) out[i] = kDigits[(value >> (4 * k)) & 0xF];
  out[2 + digits] = 0;
  return out;
}

int PrefixMinus(char* text) {
  const size_t n = std::strlen(text);
  // The ranges overlap, hence memmove; n + 1 takes the NUL along, so the buffer needs one spare
  // byte.
  std::memmove(text + 1, text, n + 1);
  text[0] = '-';
  return static_cast<int>(n + 1);
}

int64_t DecTextToInt64(const char* text) {
  uint64_t r = 0;
  if (text == nullptr) return 0;
  for (const char* p = text; *p != 0; ++p) r = r * 10 + static_cast<uint64_t>(static_cast<int64_t>(*p - '0'));
  return static_cast<int64_t>(r);
}

namespace {
// The digits of the text scaled by 10^decimals, and its sign.
int64_t ScaledValue(const char* text, int decimals, bool* negative) {
  int64_t value = 0;
  int frac = 0;
  bool inFrac = false;
  *negative = false;
  for (const char* p = text; *p != 0; ++p) {
    if (*p == '-') {
      *negative = true;
    } else if (*p == '.') {
      inFrac = true;
    } else {
      // "1.5" with 2 decimals collects 15 and counts one fraction digit; the loop at the end then
      // adds one zero, giving 150.
      value = static_cast<int64_t>(static_cast<uint64_t>(value) * 10 + static_cast<uint64_t>(*p - '0'));
      if (inFrac) ++frac;
    }
  }
  if (decimals != 0)
    for (int k = frac; k < decimals; ++k) value = static_cast<int64_t>(static_cast<uint64_t>(value) * 10);
  return value;
}
}  // namespace

int32_t ParseDecimalScaled(const char* text, int decimals) {
  if (text == nullptr) return -1;
  bool negative = false;
  const int64_t v = ScaledValue(text, decimals, &negative);
  return static_cast<int32_t>(static_cast<uint32_t>(negative ? -static_cast<uint64_t>(v) : static_cast<uint64_t>(v)));
}

uint32_t ParseDecimalToFloat(const char* text, int decimals) {
  if (text == nullptr) return 0xFFFFFFFFu;
  bool negative = false;
  const int64_t v = ScaledValue(text, decimals, &negative);
  float f = static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(negative ? -static_cast<uint64_t>(v) : static_cast<uint64_t>(v))));
  for (int k = 0; k < decimals; ++k) f /= 10.0f;
  // Copying the bytes gets at the bit pattern without breaking the aliasing rules.
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// 59 gives 9 + 5 * 16 = 0x59; two decimal digits (0..99) fit this form.
int DecToBcd(int value) { return (value % 10) + (value / 10) * 16; }

// Sizes above 48 leave the current layout as it is.
void SetGb2312Layout(int size) {
  if (size <= 32) {
    g_DoubleByteLayout.leadBase = 0xA1;
    g_DoubleByteLayout.trailBase = 0xA1;
  } else if (size <= 48) {
    g_DoubleByteLayout.leadBase = 0xB0;
    g_DoubleByteLayout.trailBase = 0xA1;
  }
}

int HexTextToBytes(char* text, int length, uint8_t* buffer) {
  if (length <= 0 || text == nullptr || buffer == nullptr) return 0;
  int count = 0;
  char* p = text;
  const char* end = text + length;
  while (p < end && *p != 0 && count < 34) {
    while (p < end && *p == ' ') ++p;
    if (p >= end || *p == 0) break;
    // A token counts by its first two characters, and further ones are skipped: "1A 5 FF" stores
    // 0x1A, 0x05, 0xFF.
    char* token = p;
    while (p < end && *p != 0 && *p != ' ') ++p;
    // A one-character token is that one digit.
    const int v = token + 1 < p ? HexDigitValue(token[0]) * 16 + HexDigitValue(token[1]) : HexDigitValue(token[0]);
    buffer[count++] = static_cast<uint8_t>(v & 0xFF);
  }
  return count;
}

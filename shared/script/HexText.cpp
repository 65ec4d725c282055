/*
 * Checks hex texts, converts them to numbers or bytes, and walks NUL-separated token buffers.
 * Separators are overwritten in place, so a token keeps the position it had in the text, and
 * NextToken and TokenAt work on such positions.
 */
#include "shared/script/HexText.h"

namespace script {
namespace {

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

TokenBuffer StripHexSeparators(std::string_view text) {
  TokenBuffer b(text);
  for (size_t i = 0; i < b.size(); ++i) {
    if (b[i] == ' ' || b[i] == ',') b[i] = '\0';
    if (b[i] == '0' && i + 1 < b.size() && (b[i + 1] == 'x' || b[i + 1] == 'X')) {
      b[i] = '\0';
      b[i + 1] = '\0';
    }
  }
  return b;
}

int CheckHexByteText(std::string_view text) {
  int n = 0;
  for (char c : text) {
    if (c == '\0') break;
    if (c == ' ') {
      // A leading blank or a second blank in a row finds n at 0 and is refused too.
      if (n != 2) return -1;
      n = 0;
    } else if (IsHexDigit(c)) {
      ++n;
    } else {
      return -1;
    }
  }
  return 0;
}

int HexDigitValue(char c) {
  if (c >= 'A' && c <= 'F') return c - 55;
  if (c >= 'a' && c <= 'f') return c - 87;
  return static_cast<signed char>(c) - 48;
}

int32_t HexToInt(std::string_view text) {
  uint32_t v = 0;
  for (char c : text) {
    if (c == '\0') break;
    // Unsigned arithmetic makes the wrap well defined.
    v = v * 16u + static_cast<uint32_t>(HexDigitValue(c));
  }
  return static_cast<int32_t>(v);
}

std::vector<uint8_t> ParseHexByteText(std::string_view text) {
  std::vector<uint8_t> out;
  uint8_t acc = 0;
  char last = '\0';
  for (char c : text) {
    if (c == '\0') break;
    last = c;
    if (IsHexDigit(c)) {
      // The cast drops the upper digits: "123" goes through 0x12 to 0x23.
      acc = static_cast<uint8_t>(acc * 16 + HexDigitValue(c));
    } else if (c == ' ') {
      out.push_back(acc);
      acc = 0;
    }
  }
  // An empty text leaves `last` at NUL, so it yields one zero byte.
  if (last != ' ') out.push_back(acc);
  return out;
}

size_t NextToken(const TokenBuffer& buffer, size_t pos) {
  size_t end = buffer.size();
  // Also catches npos, so calling again after the last token stays at npos.
  if (pos >= end) return std::string::npos;
  while (pos < end && buffer[pos] != '\0') ++pos;
  while (pos < end && buffer[pos] == '\0') ++pos;
  return pos < end ? pos : std::string::npos;
}

// The view points into the buffer and lasts only while that is unchanged.
std::string_view TokenAt(const TokenBuffer& buffer, size_t pos) {
  if (pos >= buffer.size()) return {};
  size_t e = buffer.find('\0', pos);
  if (e == std::string::npos) e = buffer.size();
  return std::string_view(buffer).substr(pos, e - pos);
}

}  // namespace script

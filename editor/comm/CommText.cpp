/*
 * Turns received bytes into hex or text lines, and typed hex back into bytes. Both hex functions
 * share one loop and differ only in their digit table; the link splitter uses upper case for
 * frames and lower case for other bytes, so the two can be told apart.
 */
#include "editor/comm/CommText.h"

#include "platform/text/Text.h"
#include "shared/link/EmuLinkFrame.h"
#include "shared/script/HexText.h"

namespace {

std::string Hex(const uint8_t* data, size_t size, const char* digits) {
  std::string out;
  out.reserve(size * 3);
  for (size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 0x0F];
    out += ' ';
  }
  return out;
}

}  // namespace

std::string BytesToHex(const uint8_t* data, size_t size) {
  return Hex(data, size, "0123456789abcdef");
}

std::string BytesToUpperHex(const uint8_t* data, size_t size) {
  return Hex(data, size, "0123456789ABCDEF");
}

std::string BlockTextLine(const uint8_t* data, size_t size) {
  size_t n = 0;
  while (n < size && data[n] != 0) ++n;
  return plat::GbkToUtf8(std::string(reinterpret_cast<const char*>(data), n));
}

std::vector<std::string> LinkLinesOf(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < size) {
    const size_t left = size - at;
    if (left >= 2 && data[at] == emulink::kHeader1 && data[at + 1] == emulink::kHeader2) {
      // 5A A5 03 82 10 00 has length byte 3, so its frame is 3 + 3 = 6 bytes. When only the two
      // header bytes are left there is no length to read, and they make the line.
      size_t frame = left >= 3 ? size_t{data[at + 2]} + 3 : left;
      if (frame > left) frame = left;
      lines.push_back(BytesToUpperHex(data + at, frame));
      at += frame;
    } else {
      lines.push_back(BytesToHex(data + at, left));
      break;
    }
  }
  return lines;
}

std::vector<uint8_t> SendBoxBytes(std::string_view text) {
  std::vector<uint8_t> bytes;
  const script::TokenBuffer tokens = script::StripHexSeparators(text);
  if (tokens.empty()) return bytes;
  size_t pos = 0;
  // A zero in front means no token begins at 0, so the first one is looked up.
  if (tokens[0] == '\0') pos = script::NextToken(tokens, 0);
  while (pos != std::string::npos) {
    bytes.push_back(static_cast<uint8_t>(script::HexToInt(script::TokenAt(tokens, pos)) & 0xFF));
    pos = script::NextToken(tokens, pos);
  }
  return bytes;
}

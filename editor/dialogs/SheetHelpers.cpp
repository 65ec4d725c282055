/*
 * Validates number texts and maps list rows to Modbus function codes and back. Each parser writes
 * its result only on success, so the caller's value survives a rejected text. Nothing here keeps
 * state between calls.
 */
#include "editor/dialogs/SheetHelpers.h"

#include <algorithm>
#include <climits>

#include "platform/vcl/Vcl.h"


namespace {

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

void ShowConversionError(const std::string& text) {
  MessageBox("'" + text + "' is not a valid integer value.", "Error", mbOK);
}

int FirstNonHexChar(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (!IsHex(text[i])) return static_cast<int>(i) + 1;
  return 0;
}

int FirstNonDigitChar(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return static_cast<int>(i) + 1;
  return 0;
}

std::string HexTextOrDefault(const std::string& text, int fallback) {
  // An empty text passes too, because the scan finds no bad byte in it and returns 0.
  return FirstNonHexChar(text) == 0 ? text : std::to_string(fallback);
}

bool LastCharIsHexDigit(const std::string& text) { return !text.empty() && IsHex(text.back()); }

bool ParseHexText(const std::string& text, unsigned* value) {
  // Eight hex digits fill 32 bits exactly, so the length limit keeps the loop below from
  // overflowing.
  if (text.empty() || text.size() > 8 || FirstNonHexChar(text) != 0) return false;
  unsigned v = 0;
  // OR with 0x20 folds upper case to lower: 'B' becomes 'b', which gives 11, so "1B" yields 1 * 16
  // + 11 = 27.
  for (char c : text) v = v * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  *value = v;
  return true;
}

bool ParseDecimalText(const std::string& text, int* value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Rejects both an empty text and a lone sign.
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // One past INT_MAX is let through because "-2147483648" is valid; the final range test rejects
    // the same digits without the minus. Stopping here also keeps v from overflowing on long
    // texts.
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  *value = static_cast<int>(v);
  return true;
}

int ModbusReadCodeOfIndex(int row) {
  // The row order must match the switch in ModbusReadIndexOfCode.
  static const int kCodes[] = {0x01, 0x02, 0x03, 0x04, 0x07, 0x11};
  return row >= 0 && row < 6 ? kCodes[row] : 0x01;
}

int ModbusReadIndexOfCode(int code) {
  switch (code) {
    case 0x02: return 1;
    case 0x03: return 2;
    case 0x04: return 3;
    case 0x07: return 4;
    case 0x11: return 5;
    default: return 0;
  }
}

int ModbusWriteCodeOfIndex(int row) {
  static const int kCodes[] = {0x05, 0x06, 0x0F, 0x10};
  return row >= 0 && row < 4 ? kCodes[row] : 0x05;
}

int ModbusWriteIndexOfCode(int code) {
  switch (code) {
    case 0x06: return 1;
    case 0x0F: return 2;
    case 0x10: return 3;
    default: return 0;
  }
}

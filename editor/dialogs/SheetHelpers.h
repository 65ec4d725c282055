// Checks and conversions that the property sheets, the dialogs and the resource forms share.
#pragma once
#include <string>

// 1-based position of the first byte that is not '0'-'9', 'a'-'f' or 'A'-'F'; 0 when none.
// Bytes of multi-byte characters never count as digits.
int FirstNonHexChar(const std::string& text);
// 1-based position of the first byte that is not '0'-'9'; 0 when none.
int FirstNonDigitChar(const std::string& text);
// The text when it is all hex digits (either case, kept as given) or empty; else the decimal
// text of `fallback`.
std::string HexTextOrDefault(const std::string& text, int fallback);
// Whether the last byte of the text is a hex digit.
bool LastCharIsHexDigit(const std::string& text);
// Value of "0x" + text: false when the text is empty, holds a non-hex byte or more than 8 digits.
bool ParseHexText(const std::string& text, unsigned* value);
// Value of a decimal text with an optional sign; false when it is not a whole number in range.
bool ParseDecimalText(const std::string& text, int* value);

// Held while a property sheet shows the selected control: the handlers that filling the widgets
// sets off may update widgets only, never the record or the control. Every writing handler of
// the sheets and of the area group asks `Active()`. Shows may nest.
class TSheetShowGuard {
 public:
  TSheetShowGuard() { ++depth_; }
  ~TSheetShowGuard() { --depth_; }
  TSheetShowGuard(const TSheetShowGuard&) = delete;
  TSheetShowGuard& operator=(const TSheetShowGuard&) = delete;
  static bool Active() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};
// The class library's conversion error for a text that is not a number, in a plain message box.
void ShowConversionError(const std::string& text);

// The Modbus function codes of the sheets' and the Modbus table's function lists: the read list
// (01 02 03 04 07 11) and the write list (05 06 0F 10), position to code and back; a position
// outside a list gives its first code, a code outside it the first position.
int ModbusReadCodeOfIndex(int row);
int ModbusReadIndexOfCode(int code);
int ModbusWriteCodeOfIndex(int row);
int ModbusWriteIndexOfCode(int code);

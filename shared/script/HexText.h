// Routines that turn typed hexadecimal texts into values and bytes. Characters are compared as
// signed 8-bit values, so bytes 0x80-0xFF are never digits, blanks or commas.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace script {

// Token buffer: tokens separated by one or more NUL bytes; its size is the end position.
using TokenBuffer = std::string;

// The text with blanks and commas turned into NUL, and every "0x"/"0X" prefix into two NULs.
TokenBuffer StripHexSeparators(std::string_view text);

// 0 when the text is two-digit hex bytes separated by single blanks (the group after the last
// blank is not counted), -1 otherwise.
int CheckHexByteText(std::string_view text);

// 'A'-'F' and 'a'-'f' give 10-15, any other character c - '0' (outside 0-15 for non-digits).
int HexDigitValue(char c);

// Value of the text up to its end or first NUL, each character by HexDigitValue, wrapping in
// 32 bits; an empty text gives 0.
int32_t HexToInt(std::string_view text);

// Hex digit groups separated by blanks into bytes, a group keeping its last two digits; other
// characters are skipped. A final group is stored unless the text ends in a blank.
std::vector<uint8_t> ParseHexByteText(std::string_view text);

// Position of the token after the one at (or the NULs at) `pos`, or npos when none follows.
size_t NextToken(const TokenBuffer& buffer, size_t pos);

// The token starting at `pos`, up to its first NUL.
std::string_view TokenAt(const TokenBuffer& buffer, size_t pos);

}  // namespace script

// Number <-> 8-bit text conversions shared by the renderers, the input handlers and the core.
// Every writer puts a NUL-terminated text into a buffer that the caller sizes for the longest
// result (IntToText in base 2: 33 characters and the NUL).
#pragma once
#include <cstdint>

// '-' for a negative value, then the digits (bases 2..36, upper-case letters); "0" for 0.
// Any other base writes an empty text.
char* IntToText(int32_t value, char* buffer, int base);
char* UInt64ToText(uint64_t value, char* buffer, int base);
// Base 10 only: the digits of |value| with a NUL (other bases write nothing).
char* AbsIntToDecText(int64_t value, char* buffer, int base);
// value as fixed point with `decimals` (1..18) decimals.
char* FixedToText(int64_t value, char* buffer, int decimals);
// value reduced to its lowest intDigits + decDigits digits (when intDigits is not 0), then
// written with decDigits decimals; negative counts are taken as 0.
char* NumToFixedText(char* buffer, int64_t value, int intDigits, int decDigits);
char* NumToFixedText2(char* buffer, uint64_t value, int intDigits, int decDigits);
// "0x" and `digits` (0..16) upper-case hexadecimal digits; the text is also returned when
// buffer is null (static storage, runtime thread only).
char* IntToHexText(char* buffer, uint64_t value, int digits);
// Inserts '-' in front in place; the new length.
int PrefixMinus(char* text);
// r = r * 10 + (c - '0') over every character.
int64_t DecTextToInt64(const char* text);
// The decimal text scaled by 10^decimals; -1 for a null text.
int32_t ParseDecimalScaled(const char* text, int decimals);
// The same value as a float divided by 10 `decimals` times; its bit pattern (all bits for null).
uint32_t ParseDecimalToFloat(const char* text, int decimals);
int DecToBcd(int value);
// Double-byte layout rows of the standard GB2312 fonts by size.
void SetGb2312Layout(int size);
// Blank-separated hexadecimal byte texts into buffer (at most 34 tokens, one byte each);
// the number of bytes stored.
int HexTextToBytes(char* text, int length, uint8_t* buffer);
// 10^n for n 0..18 (0 for others).
int64_t PowerOfTen(int n);

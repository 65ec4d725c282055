// Code-page tables of the Chinese character sets, by glyph index.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fonttake {

constexpr int kGb2312TableSize = 8742;  // rows 0xA1..0xFD

// Unicode of GB2312 index (lead - 0xA1) * 94 + (trail - 0xA1); 0 for a code without a character
// and for an index above 8741.
uint16_t Gb2312ToUnicode(uint32_t index);
// Unicode of a GBK glyph index (0..23939), the user-defined areas as private-use code points;
// 0 outside.
uint16_t GbkToUnicode(uint32_t index);

// The characters of a UTF-16 text in order: a surrogate pair is one character, an unpaired
// surrogate one of its own.
std::vector<std::u16string> SplitCharacters(const std::u16string& text);

// Each character of a text (as SplitCharacters counts them) as a code of the GBK code page:
// b0 * 256 + b1 (b1 = 0 for a single-byte character). A character the code page cannot hold
// becomes '?' * 256.
std::vector<uint16_t> GbkCodesOf(const std::u16string& text);

}  // namespace fonttake

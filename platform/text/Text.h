// Text conversions between the panel's GBK bytes, UTF-8 and UTF-16.
#pragma once
#include <cstddef>
#include <string>

namespace plat {

// Invalid input sequences become '?'; conversion never fails outright.
std::string GbkToUtf8(const std::string& gbk);
std::string Utf8ToGbk(const std::string& utf8);
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& utf16);
std::u16string GbkToUtf16(const std::string& gbk);
std::string Utf16ToGbk(const std::u16string& utf16);

// The UTF-8 text without the characters that GBK cannot carry (and without bytes that are not
// UTF-8), so that a stored text never turns them into '?'; *dropped, when given, receives the
// characters taken out, in order.
std::string KeepGbkChars(const std::string& utf8, std::string* dropped = nullptr);

// Characters (code points) of a UTF-8 text, and its longest prefix of at most n characters.
size_t Utf8Chars(const std::string& utf8);
std::string FirstUtf8Chars(const std::string& utf8, size_t n);

// True when the bytes are valid UTF-8.
bool IsUtf8(const std::string& bytes);

// The longest prefix of `text` of at most n bytes that does not split a character.
std::string CutGbk(const std::string& text, size_t n);
std::string CutUtf8(const std::string& text, size_t n);

}  // namespace plat

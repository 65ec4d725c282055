// Bytes as the communication test window shows them, and its send box's text as bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Two lower-case hex digits and a blank per byte: {0x41, 0x0A} -> "41 0a ".
std::string BytesToHex(const uint8_t* data, size_t size);
// Two upper-case hex digits and a blank per byte.
std::string BytesToUpperHex(const uint8_t* data, size_t size);

// A block shown as text: its bytes up to the first zero, read as GBK, in UTF-8.
std::string BlockTextLine(const uint8_t* data, size_t size);

// The lines of one read from the emulator link. A read that starts with 0x5A 0xA5 is a frame:
// its first L + 3 bytes (at most those received) in upper-case hex; bytes after it are looked at
// again the same way, so frames that arrive together get a line each. A read, or a rest of one,
// that does not start with the header is one line of lower-case hex.
std::vector<std::string> LinkLinesOf(const uint8_t* data, size_t size);

// The send box's 8-bit text as bytes: the text cut into tokens at blanks, commas and "0x"
// prefixes, each token read as a hex number whose low 8 bits are the byte.
std::vector<uint8_t> SendBoxBytes(std::string_view text);

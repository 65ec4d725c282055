// The conversation between a Workbook and its reader program (tarnXlsRead), which opens the
// workbook in a process of its own so that a damaged file can harm nothing but that process. The
// reader answers on the socket it was given as its standard input and output:
//   at start:   status (0 = open, 1 = refused + text), then the sheet count
//   'S' sheet:  status, then rows and columns (or the refusal's text)
//   'C' row col: the cell's kind (0 empty, 1 integer, 2 number, 3 text), then 8 bytes or a text
//   'Q':        the reader ends
// Numbers are 4-byte little-endian words, integers and numbers 8 bytes; a text is its byte count
// and its bytes, at most kWireTextMax of them.
#pragma once
#include <cstdint>
#include <string>

namespace plat::wire {

constexpr uint32_t kWireTextMax = 1u << 20;
enum : uint8_t { kOpSheet = 'S', kOpCell = 'C', kOpQuit = 'Q' };
enum : uint8_t { kOk = 0, kRefused = 1 };
enum : uint8_t { kCellEmpty = 0, kCellInteger = 1, kCellNumber = 2, kCellText = 3 };

inline void PutU32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(char(uint8_t(v >> (8 * i))));
}
inline void PutU64(std::string* out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out->push_back(char(uint8_t(v >> (8 * i))));
}
inline void PutText(std::string* out, const std::string& text) {
  const size_t n = text.size() < kWireTextMax ? text.size() : kWireTextMax;
  PutU32(out, uint32_t(n));
  out->append(text, 0, n);
}
inline uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t GetU64(const uint8_t* p) { return uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32; }

}  // namespace plat::wire

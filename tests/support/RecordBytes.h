// A record's bytes read at the offsets of RecordLayout.h, little-endian as the project file keeps
// them, each read with the width its field has in the layout. Written here rather than taken from
// shared/project/Records.h, whose structs and byte readers are part of the code under test. A read
// past the record's end throws std::out_of_range, so the test fails instead of reading beyond.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/RecordLayout.h"

namespace layout {

class Bytes {
 public:
  explicit Bytes(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  uint8_t U8(size_t at) const { return bytes_.at(at); }
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(U8(at) | U8(at + 1) << 8); }
  int16_t I16(size_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(size_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }
  int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
  // The text of a field of `size` bytes, up to its first NUL (all of it when none ends it).
  std::string Text(size_t at, size_t size) const {
    std::string text;
    for (size_t i = 0; i < size && U8(at + i) != 0; ++i) text += static_cast<char>(U8(at + i));
    return text;
  }

 private:
  const std::vector<uint8_t>& bytes_;
};

}  // namespace layout

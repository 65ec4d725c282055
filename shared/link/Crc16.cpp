#include "shared/link/Crc16.h"

#include <array>

namespace {

// The table-driven form with one table for the high and one for the low byte of the register.
struct CrcTables {
  std::array<uint8_t, 256> hi{};
  std::array<uint8_t, 256> lo{};
  constexpr CrcTables() {
    for (int i = 0; i < 256; ++i) {
      uint16_t c = static_cast<uint16_t>(i);
      for (int b = 0; b < 8; ++b) c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : c >> 1;
      hi[i] = static_cast<uint8_t>(c >> 8);
      lo[i] = static_cast<uint8_t>(c & 0xFF);
    }
  }
};

constexpr CrcTables kTables;

}  // namespace

uint16_t Crc16Modbus(const uint8_t* data, size_t size) {
  uint8_t lo = 0xFF, hi = 0xFF;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t idx = lo ^ data[i];
    lo = hi ^ kTables.lo[idx];
    hi = kTables.hi[idx];
  }
  // `lo` and `hi` hold the low and high byte of the register after the loop.
  return static_cast<uint16_t>(hi << 8 | lo);
}

void CalcFrameCrc16(const uint8_t* data, size_t size, uint8_t out[2]) {
  const uint16_t crc = Crc16Modbus(data, size);
  out[0] = static_cast<uint8_t>(crc & 0xFF);
  out[1] = static_cast<uint8_t>(crc >> 8);
}

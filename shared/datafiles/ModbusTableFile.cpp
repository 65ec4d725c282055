/*
 * Records are moved as raw packed structs, which works because the header requires a little-endian
 * host and fixes the struct at 24 bytes. The parser appends to the caller's vector.
 */
#include "shared/datafiles/ModbusTableFile.h"

#include <cstring>

namespace tarn {

std::vector<uint8_t> BuildModbusTableFile(const std::vector<ModbusPollRecord>& records) {
  std::vector<uint8_t> out(kModbusTableHeaderBytes + sizeof(ModbusPollRecord) * records.size(), 0);
  // The NUL is left out here but the zero fill supplies it, and the parser compares it too.
  memcpy(out.data(), kModbusTableMagic, sizeof kModbusTableMagic - 1);
  uint32_t n = uint32_t(records.size());
  for (int i = 0; i < 4; ++i) out[32 + i] = uint8_t(n >> (8 * i));
  size_t at = kModbusTableHeaderBytes;
  for (const ModbusPollRecord& r : records) {
    ModbusPollRecord copy = r;
    memset(copy.r18, 0, sizeof copy.r18);
    memcpy(&out[at], &copy, sizeof copy);
    at += sizeof copy;
  }
  return out;
}

bool ParseModbusTableFile(const uint8_t* data, size_t size, ModbusCount how,
                          std::vector<ModbusPollRecord>& records, bool* whole) {
  if (whole) *whole = true;
  if (size < sizeof kModbusTableMagic || memcmp(data, kModbusTableMagic, sizeof kModbusTableMagic) != 0)
    return false;
  // A partial record at the end is dropped: 100 bytes hold (100 - 36) / 24 = 2 records, with 16
  // bytes ignored.
  size_t present = size >= kModbusTableHeaderBytes ? (size - kModbusTableHeaderBytes) / sizeof(ModbusPollRecord) : 0;
  size_t n = present;
  if (how == ModbusCount::kStored) {
    uint32_t stored = 0;
    if (size >= kModbusTableHeaderBytes)
      for (int i = 0; i < 4; ++i) stored |= uint32_t(data[32 + i]) << (8 * i);
    if (size < kModbusTableHeaderBytes || stored > present) {
      if (whole) *whole = false;
    }
    // With 2 records present, a stored count of 1 reads one; a stored count of 5 reads both and
    // clears `whole`.
    if (size >= kModbusTableHeaderBytes && stored < present) n = stored;
  }
  for (size_t k = 0; k < n; ++k) {
    ModbusPollRecord r;
    memcpy(&r, data + kModbusTableHeaderBytes + sizeof r * k, sizeof r);
    records.push_back(r);
  }
  return true;
}

}  // namespace tarn

// The Modbus polling table file tarnmodbus.data: a 32-byte header text, the little-endian record
// count at 32, then 24-byte polling records from 36.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

static_assert(std::endian::native == std::endian::little);

namespace tarn {

inline constexpr char kModbusTableMagic[] = "TARN MODBUS SETTING.";  // 20 characters and a NUL

#pragma pack(push, 1)
struct ModbusPollRecord {  // 24 bytes
  int16_t station;
  int16_t page;
  int16_t operation;       // 0 read from the slave, 1 write to it
  int16_t functionCode;
  uint16_t storageAddress; // word address in the variable memory
  uint16_t modbusAddress;
  int16_t dataLength;      // coils or registers
  uint16_t refreshTime;    // 100 ms units; 0 once after the page is shown
  int16_t pageValidity;    // 0 only on its page, other values on all pages
  uint8_t r18[6];
};
#pragma pack(pop)
static_assert(sizeof(ModbusPollRecord) == 24 && offsetof(ModbusPollRecord, pageValidity) == 16);

constexpr size_t kModbusTableHeaderBytes = 36;

// Header, count and records; the reserved bytes are written as zero.
std::vector<uint8_t> BuildModbusTableFile(const std::vector<ModbusPollRecord>& records);

enum class ModbusCount { kStored, kWholeRecords };

// False when the header text does not match. With kStored, at most the stored count of records is
// read; with kWholeRecords every whole record after the header (the count is not consulted).
// Never past `size`; `whole` is false when the stored count was not all there.
bool ParseModbusTableFile(const uint8_t* data, size_t size, ModbusCount how,
                          std::vector<ModbusPollRecord>& records, bool* whole = nullptr);

}  // namespace tarn

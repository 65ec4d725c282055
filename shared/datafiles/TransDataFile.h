// The data transfer file tarntrans.data, big-endian: "VM", the entry count, then per entry the
// word address and the length in words.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarn {

struct CDataTrans {
  uint16_t address;
  uint16_t length;  // words
};

constexpr size_t kTransFileLimit = 10240;  // the editor's buffer: at most 2559 entries
constexpr size_t kTransMaxEntries = (kTransFileLimit - 4) / 4;

// The 4 + 4 x n file bytes; empty when there are no entries or more than kTransMaxEntries.
std::vector<uint8_t> BuildTransDataFile(const std::vector<CDataTrans>& entries);

// False when the first two bytes are not both the magic. Reads the whole entries present, at
// most the stored count; `whole` is false when fewer were there.
bool ParseTransDataFile(const uint8_t* data, size_t size, std::vector<CDataTrans>& entries,
                        bool* whole = nullptr);

}  // namespace tarn

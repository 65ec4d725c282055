// The data initialisation file tarninit.data: a 64-byte magic field, a big-endian zero word at 64,
// the big-endian entry count at 68, then per entry a 128-byte slot (the entry's 24 bytes, zero
// beyond) followed, for fixed bytes and texts, by its payload.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarn {

inline constexpr char kInitDataMagic[] = "Tarn.Initial.Data.";  // with its NUL, 19 bytes

enum InitKind : int32_t { kInitSingle = 1, kInitRun = 2, kInitBytes = 3, kInitText = 4 };

struct MyDataInit {
  int32_t type = 0;       // InitKind
  int32_t address = 0;    // word address
  int32_t count = 0;      // 1, words of a run, or payload bytes
  int32_t value = 0;      // value or first value of a run
  int32_t increment = 0;
  std::vector<uint8_t> payload;  // kinds 3 and 4; count is its size when written
};

constexpr size_t kInitHeaderBytes = 70;
constexpr size_t kInitSlotBytes = 128;
constexpr size_t kInitFileLimit = 10485760;  // the editor's buffer

bool InitKindHasPayload(int32_t type);

// The file bytes (the count of payload entries taken from their payload); empty when there are no
// entries, more than 65535, or the file would pass kInitFileLimit.
std::vector<uint8_t> BuildInitDataFile(const std::vector<MyDataInit>& entries);

// False when the magic does not match. Reads entries while their slot and payload lie inside the
// bytes, at most the stored count; `whole` is false when the bytes ended first. An entry whose
// payload count is negative ends the read.
bool ParseInitDataFile(const uint8_t* data, size_t size, std::vector<MyDataInit>& entries,
                       bool* whole = nullptr);

}  // namespace tarn

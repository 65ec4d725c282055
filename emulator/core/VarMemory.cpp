/*
 * Holds the variables as one flat array of big-endian 16-bit words, word a at bytes 2a and 2a+1,
 * with bit, byte, integer, block and string access on top. The integer accessors go through LoadBE
 * and StoreBE, which move single bytes, so the layout does not depend on the host's byte order. A
 * wider value runs on into the following words: 32 bits at word 5 fill words 5 and 6.
 */
#include "emulator/core/VarMemory.h"

#include <atomic>
#include <cstring>

namespace {

// Relaxed atomics keep each byte whole between threads but order nothing, so a reader may see a
// multi-byte value half old and half new while it is being written.
std::atomic<uint8_t> g_varMemory[kVarBytes];

inline uint8_t LoadByte(size_t offset) {
  return offset < kVarBytes ? g_varMemory[offset].load(std::memory_order_relaxed) : 0;
}

inline void StoreByte(size_t offset, uint8_t v) {
  if (offset < kVarBytes) g_varMemory[offset].store(v, std::memory_order_relaxed);
}

// The byte that holds bit n of word a, and the bit's mask in it.
inline size_t BitByte(uint16_t a, int bit) { return size_t(a) * 2 + (bit < 8 ? 1 : 0); }
// Bit 10 of word 3 is mask 0x04 in byte 6; bit 2 has the same mask in byte 7.
inline uint8_t BitMask(int bit) { return uint8_t(1u << (bit & 7)); }

uint64_t LoadBE(uint16_t a, int bytes) {
  uint64_t v = 0;
  size_t at = size_t(a) * 2;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | LoadByte(at + size_t(i));
  return v;
}

void StoreBE(uint16_t a, uint64_t v, int bytes) {
  size_t at = size_t(a) * 2;
  // The highest byte goes first: 0x11223344 in 4 bytes is stored as 11 22 33 44. Bytes past the
  // end of the memory are dropped by StoreByte.
  for (int i = 0; i < bytes; ++i) StoreByte(at + size_t(i), uint8_t(v >> (8 * (bytes - 1 - i))));
}

}  // namespace

void ZeroVarMemory() {
  for (auto& b : g_varMemory) b.store(0, std::memory_order_relaxed);
}

int ReadVarBit(uint16_t address, int bit) {
  if (bit < 0 || bit > 15) return 0;
  return (LoadByte(BitByte(address, bit)) & BitMask(bit)) ? 1 : 0;
}

uint8_t ReadVarHighByte(uint16_t address) { return LoadByte(size_t(address) * 2); }
uint8_t ReadVarLowByte(uint16_t address) { return LoadByte(size_t(address) * 2 + 1); }
int16_t ReadVarInt16(uint16_t address) { return int16_t(LoadBE(address, 2)); }
uint16_t ReadVarUInt16(uint16_t address) { return uint16_t(LoadBE(address, 2)); }
int32_t ReadVarInt32(uint16_t address) { return int32_t(uint32_t(LoadBE(address, 4))); }
uint32_t ReadVarUInt32(uint16_t address) { return uint32_t(LoadBE(address, 4)); }
int64_t ReadVarInt64(uint16_t address) { return int64_t(LoadBE(address, 8)); }

void WriteVarBit(uint16_t address, int bit, int value) {
  if (bit < 0 || bit > 15) return;
  std::atomic<uint8_t>& b = g_varMemory[BitByte(address, bit)];
  // Only bit 0 of value counts, so 2 clears the bit. The atomic OR and AND keep a simultaneous
  // change to another bit of the same byte from being lost.
  if (value & 1)
    b.fetch_or(BitMask(bit), std::memory_order_relaxed);
  else
    b.fetch_and(uint8_t(~BitMask(bit)), std::memory_order_relaxed);
}

void ToggleVarBit(uint16_t address, int bit) {
  if (bit < 0 || bit > 15) return;
  g_varMemory[BitByte(address, bit)].fetch_xor(BitMask(bit), std::memory_order_relaxed);
}

void WriteVarHighByte(uint16_t address, int value) { StoreByte(size_t(address) * 2, uint8_t(value)); }
void WriteVarLowByte(uint16_t address, int value) { StoreByte(size_t(address) * 2 + 1, uint8_t(value)); }
void WriteVarInt16(uint16_t address, int value) { StoreBE(address, uint16_t(value), 2); }
void WriteVarInt32(uint16_t address, int32_t value) { StoreBE(address, uint32_t(value), 4); }
void WriteVarInt64(uint16_t address, int64_t value) { StoreBE(address, uint64_t(value), 8); }

size_t ReadVarBytes(void* destination, uint16_t address, size_t count) {
  uint8_t* d = static_cast<uint8_t*>(destination);
  size_t at = size_t(address) * 2;
  size_t inside = count < kVarBytes - at ? count : kVarBytes - at;
  for (size_t i = 0; i < inside; ++i) d[i] = g_varMemory[at + i].load(std::memory_order_relaxed);
  // The part past the end of the memory reads as zeros, so all count bytes are set; the return
  // value tells how many were real.
  if (count > inside) std::memset(d + inside, 0, count - inside);
  return inside;
}

size_t WriteVarBytes(uint16_t address, const void* source, size_t count) {
  const uint8_t* s = static_cast<const uint8_t*>(source);
  size_t at = size_t(address) * 2;
  size_t inside = count < kVarBytes - at ? count : kVarBytes - at;
  for (size_t i = 0; i < inside; ++i) g_varMemory[at + i].store(s[i], std::memory_order_relaxed);
  return inside;
}

void WriteVarString(uint16_t address, const char* text, int capacity) {
  if (capacity < 0) return;
  size_t at = size_t(address) * 2;
  // Clears capacity + 1 bytes, terminator included, so nothing of a longer old string remains; a
  // null text therefore leaves an empty string.
  for (size_t i = 0; i <= size_t(capacity); ++i) StoreByte(at + i, 0);
  if (!text) return;
  size_t len = strnlen(text, size_t(capacity) + 1);
  if (len > size_t(capacity)) {
    // Text that is too long loses more than its excess: with capacity 20, 25 characters are cut to
    // the first 10, and with capacity 10 or less nothing is kept. The zeros written above end the
    // string.
    size_t keep = capacity > 10 ? size_t(capacity - 10) : 0;
    WriteVarBytes(address, text, keep);
  } else {
    WriteVarBytes(address, text, len + 1);
  }
}

size_t ReadVarString(char* destination, size_t size, uint16_t address) {
  if (size == 0) return 0;
  size_t at = size_t(address) * 2;
  size_t n = 0;
  // n + 1 < size keeps one byte free for the terminator, so the result is always terminated, cut
  // short if need be.
  while (n + 1 < size && at + n < kVarBytes) {
    char c = char(g_varMemory[at + n].load(std::memory_order_relaxed));
    if (c == 0) break;
    destination[n++] = c;
  }
  destination[n] = 0;
  return n;
}

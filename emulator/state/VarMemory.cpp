#include "emulator/state/VarMemory.h"

#include <bit>
#include <cstring>

namespace {

// The memory is plain bytes that are only ever touched through relaxed atomic operations of 1, 2
// or 8 bytes (the compiler's __atomic builtins, which allow those sizes on one object). Every
// 16-bit word lies at an even offset, so a word is loaded and stored in one operation and a
// reader never sees half of a word; a run is copied eight bytes at a time in between.
using Word16 = uint16_t __attribute__((may_alias));
using Word64 = uint64_t __attribute__((may_alias));

alignas(64) uint8_t g_varMemory[kVarBytes];

inline uint8_t LoadByte(size_t offset) {
  return offset < kVarBytes ? __atomic_load_n(&g_varMemory[offset], __ATOMIC_RELAXED) : 0;
}

inline void StoreByte(size_t offset, uint8_t v) {
  if (offset < kVarBytes) __atomic_store_n(&g_varMemory[offset], v, __ATOMIC_RELAXED);
}

// Raw (memory order) 2- and 8-byte units; `offset` is a multiple of the size, inside the memory.
inline uint16_t Load16(size_t offset) {
  return __atomic_load_n(reinterpret_cast<Word16*>(g_varMemory + offset), __ATOMIC_RELAXED);
}
inline void Store16(size_t offset, uint16_t v) {
  __atomic_store_n(reinterpret_cast<Word16*>(g_varMemory + offset), v, __ATOMIC_RELAXED);
}
inline uint64_t Load64(size_t offset) {
  return __atomic_load_n(reinterpret_cast<Word64*>(g_varMemory + offset), __ATOMIC_RELAXED);
}
inline void Store64(size_t offset, uint64_t v) {
  __atomic_store_n(reinterpret_cast<Word64*>(g_varMemory + offset), v, __ATOMIC_RELAXED);
}

// A word's value from its memory-order bytes (high byte first) and back.
inline uint16_t FromMemoryOrder(uint16_t raw) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap16(raw);
  return raw;
}

// Word a (0 past the end).
inline uint16_t LoadWord(size_t a) { return a < kVarWords ? FromMemoryOrder(Load16(a * 2)) : 0; }
inline void StoreWord(size_t a, uint16_t v) {
  if (a < kVarWords) Store16(a * 2, FromMemoryOrder(v));
}

// Walks the n bytes from the even offset `at` (all inside the memory) in units no access splits:
// 2-byte words up to an 8-byte boundary, 8-byte blocks, words, and a last odd byte.
template <class Unit16, class Unit64, class Unit8>
void ForRun(size_t at, size_t n, Unit16 unit16, Unit64 unit64, Unit8 unit8) {
  size_t i = 0;
  while (i + 2 <= n && (at + i) % 8 != 0) {
    unit16(at + i, i);
    i += 2;
  }
  for (; i + 8 <= n; i += 8) unit64(at + i, i);
  for (; i + 2 <= n; i += 2) unit16(at + i, i);
  if (i < n) unit8(at + i, i);
}

// The bytes from word `address` on that lie inside the memory, of `count`.
inline size_t Inside(uint16_t address, size_t count) {
  const size_t room = kVarBytes - size_t(address) * 2;
  return count < room ? count : room;
}

void StoreRun(size_t at, const uint8_t* s, size_t n) {
  ForRun(
      at, n,
      [s](size_t o, size_t i) {
        uint16_t v;
        std::memcpy(&v, s + i, 2);
        Store16(o, v);
      },
      [s](size_t o, size_t i) {
        uint64_t v;
        std::memcpy(&v, s + i, 8);
        Store64(o, v);
      },
      [s](size_t o, size_t i) { StoreByte(o, s[i]); });
}

void ZeroRun(size_t at, size_t n) {
  ForRun(
      at, n, [](size_t o, size_t) { Store16(o, 0); }, [](size_t o, size_t) { Store64(o, 0); },
      [](size_t o, size_t) { StoreByte(o, 0); });
}

// The byte that holds bit n of word a, and the bit's mask in it.
inline size_t BitByte(uint16_t a, int bit) { return size_t(a) * 2 + (bit < 8 ? 1 : 0); }
inline uint8_t BitMask(int bit) { return uint8_t(1u << (bit & 7)); }

// `words` words from a on, most significant first; each word is read whole.
uint64_t LoadBE(uint16_t a, int words) {
  uint64_t v = 0;
  for (int i = 0; i < words; ++i) v = (v << 16) | LoadWord(size_t(a) + size_t(i));
  return v;
}

void StoreBE(uint16_t a, uint64_t v, int words) {
  for (int i = 0; i < words; ++i) StoreWord(size_t(a) + size_t(i), uint16_t(v >> (16 * (words - 1 - i))));
}

}  // namespace

void ZeroVarMemory() { ZeroRun(0, kVarBytes); }

int ReadVarBit(uint16_t address, int bit) {
  if (bit < 0 || bit > 15) return 0;
  return (LoadByte(BitByte(address, bit)) & BitMask(bit)) ? 1 : 0;
}

uint8_t ReadVarHighByte(uint16_t address) { return LoadByte(size_t(address) * 2); }
uint8_t ReadVarLowByte(uint16_t address) { return LoadByte(size_t(address) * 2 + 1); }
int16_t ReadVarInt16(uint16_t address) { return int16_t(LoadWord(address)); }
uint16_t ReadVarUInt16(uint16_t address) { return LoadWord(address); }
int32_t ReadVarInt32(uint16_t address) { return int32_t(uint32_t(LoadBE(address, 2))); }
uint32_t ReadVarUInt32(uint16_t address) { return uint32_t(LoadBE(address, 2)); }
int64_t ReadVarInt64(uint16_t address) { return int64_t(LoadBE(address, 4)); }

void WriteVarBit(uint16_t address, int bit, int value) {
  if (bit < 0 || bit > 15) return;
  uint8_t* b = &g_varMemory[BitByte(address, bit)];
  if (value & 1)
    __atomic_fetch_or(b, BitMask(bit), __ATOMIC_RELAXED);
  else
    __atomic_fetch_and(b, uint8_t(~BitMask(bit)), __ATOMIC_RELAXED);
}

void ToggleVarBit(uint16_t address, int bit) {
  if (bit < 0 || bit > 15) return;
  __atomic_fetch_xor(&g_varMemory[BitByte(address, bit)], BitMask(bit), __ATOMIC_RELAXED);
}

void WriteVarHighByte(uint16_t address, int value) { StoreByte(size_t(address) * 2, uint8_t(value)); }
void WriteVarLowByte(uint16_t address, int value) { StoreByte(size_t(address) * 2 + 1, uint8_t(value)); }
void WriteVarInt16(uint16_t address, int value) { StoreWord(address, uint16_t(value)); }
void WriteVarInt32(uint16_t address, int32_t value) { StoreBE(address, uint32_t(value), 2); }
void WriteVarInt64(uint16_t address, int64_t value) { StoreBE(address, uint64_t(value), 4); }

size_t ReadVarBytes(void* destination, uint16_t address, size_t count) {
  uint8_t* d = static_cast<uint8_t*>(destination);
  const size_t inside = Inside(address, count);
  ForRun(
      size_t(address) * 2, inside,
      [d](size_t o, size_t i) {
        const uint16_t v = Load16(o);
        std::memcpy(d + i, &v, 2);
      },
      [d](size_t o, size_t i) {
        const uint64_t v = Load64(o);
        std::memcpy(d + i, &v, 8);
      },
      [d](size_t o, size_t i) { d[i] = LoadByte(o); });
  if (count > inside) std::memset(d + inside, 0, count - inside);
  return inside;
}

size_t WriteVarBytes(uint16_t address, const void* source, size_t count) {
  const size_t inside = Inside(address, count);
  StoreRun(size_t(address) * 2, static_cast<const uint8_t*>(source), inside);
  return inside;
}

void WriteVarString(uint16_t address, const char* text, int capacity) {
  if (capacity < 0) return;
  ZeroRun(size_t(address) * 2, Inside(address, size_t(capacity) + 1));
  if (!text) return;
  size_t len = strnlen(text, size_t(capacity) + 1);
  if (len > size_t(capacity)) {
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
  while (n + 1 < size && at + n < kVarBytes) {
    char c = char(LoadByte(at + n));
    if (c == 0) break;
    destination[n++] = c;
  }
  destination[n] = 0;
  return n;
}

void WriteByMode(uint16_t address, int mode, uint16_t value, bool isAddress) {
  const uint16_t v = isAddress ? ReadVarUInt16(value) : value;
  if (mode == 0) {
    WriteVarInt16(address, v);
  } else if (mode == 1 || mode == 2) {
    if (isAddress)
      WriteVarInt16(address, v & 0xFF);
    else if (mode == 1)
      WriteVarHighByte(address, value & 0xFF);
    else
      WriteVarLowByte(address, value & 0xFF);
  } else if (mode >= 16 && mode <= 31) {
    const int bit = mode & 0xF;
    WriteVarBit(address, bit, isAddress ? ReadVarBit(value, bit) : value & 1);
  }
}

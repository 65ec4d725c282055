/*
 * Keeps the registers in one static array and checks the numbers callers pass before touching it:
 * single accesses through Inside, byte runs through Span. A 16-bit access is two separate byte
 * accesses, so a concurrent reader may see one old and one new half.
 */
#include "emulator/state/RegisterFile.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<uint8_t> g_registers[kRegisterCount];

inline bool Inside(int reg) { return reg >= 0 && reg < kRegisterCount; }

// Clips a run to the registers left from reg on: reg 250 with count 10 gives 6. A start outside
// gives 0.
size_t Span(int reg, size_t count) {
  if (!Inside(reg)) return 0;
  size_t room = size_t(kRegisterCount - reg);
  return count < room ? count : room;
}

}  // namespace

void ZeroRegisterFile() {
  for (auto& r : g_registers) r.store(0, std::memory_order_relaxed);
}

uint8_t RegGet(int reg) { return Inside(reg) ? g_registers[reg].load(std::memory_order_relaxed) : 0; }

void RegSet(int reg, int value) {
  if (Inside(reg)) g_registers[reg].store(uint8_t(value), std::memory_order_relaxed);
}

// For reg 255 the low half reads as 0.
uint16_t RegGet16(int reg) { return uint16_t(RegGet(reg) << 8 | RegGet(reg + 1)); }

void RegSet16(int reg, int value) {
  RegSet(reg, (value >> 8) & 0xFF);
  RegSet(reg + 1, value & 0xFF);
}

size_t RegReadBytes(void* destination, int reg, size_t count) {
  uint8_t* d = static_cast<uint8_t*>(destination);
  size_t inside = Span(reg, count);
  for (size_t i = 0; i < inside; ++i) d[i] = g_registers[size_t(reg) + i].load(std::memory_order_relaxed);
  if (count > inside) std::memset(d + inside, 0, count - inside);
  return inside;
}

size_t RegWriteBytes(int reg, const void* source, size_t count) {
  const uint8_t* s = static_cast<const uint8_t*>(source);
  size_t inside = Span(reg, count);
  for (size_t i = 0; i < inside; ++i) g_registers[size_t(reg) + i].store(s[i], std::memory_order_relaxed);
  return inside;
}

/*
 * Holds the live configuration as independent relaxed atomics, so each value is read whole but no
 * order between different values is promised. Indexed access goes through a range check that reads
 * 0 and ignores writes outside the record. The flag tests and PanelFrameHeader derive their
 * answers from the current bytes on each call.
 */
#include "emulator/state/PanelConfig.h"

#include <atomic>

namespace {

std::atomic<uint8_t> g_bytes[kPanelConfigBytes];
std::atomic<uint32_t> g_idleReturn{0};
std::atomic<int> g_fileRead{0};

inline bool Inside(int i) { return i >= 0 && i < kPanelConfigBytes; }

}  // namespace

void PanelConfigReset() {
  for (auto& b : g_bytes) b.store(0, std::memory_order_relaxed);
  g_idleReturn.store(0, std::memory_order_relaxed);
  g_fileRead.store(0, std::memory_order_relaxed);
}

uint8_t PanelConfigByte(int index) {
  return Inside(index) ? g_bytes[index].load(std::memory_order_relaxed) : 0;
}

void SetPanelConfigByte(int index, int value) {
  if (Inside(index)) g_bytes[index].store(uint8_t(value), std::memory_order_relaxed);
}

void UpdatePanelConfigByte(int index, uint8_t clearMask, uint8_t setBits) {
  if (!Inside(index)) return;
  uint8_t v = g_bytes[index].load(std::memory_order_relaxed);
  // A failed exchange reloads v with the current byte and the new value is computed again, so
  // concurrent changes to other bits survive. Clearing mask 0x10 in 0x91 with no bits to set gives
  // 0x81.
  while (!g_bytes[index].compare_exchange_weak(v, uint8_t((v & ~clearMask) | setBits),
                                               std::memory_order_relaxed)) {
  }
}

uint32_t PanelConfigIdleReturn() { return g_idleReturn.load(std::memory_order_relaxed); }
void SetPanelConfigIdleReturn(uint32_t value) { g_idleReturn.store(value, std::memory_order_relaxed); }

// Copies value by value, so a write during the loop may show up in only part of the result.
PanelConfigRecord PanelConfigSnapshot() {
  PanelConfigRecord r{};
  for (int i = 0; i < kPanelConfigBytes; ++i) r.bytes[i] = PanelConfigByte(i);
  r.idleReturn = PanelConfigIdleReturn();
  return r;
}

int PanelConfigFileRead() { return g_fileRead.load(std::memory_order_relaxed); }
void SetPanelConfigFileRead(int value) { g_fileRead.store(value ? 1 : 0, std::memory_order_relaxed); }

int PanelFrameCrcOn() { return (PanelConfigByte(kCfgSysFlags) & kCfgCrcBit) ? 1 : 0; }
int PanelDisplayRotated() { return (PanelConfigByte(kCfgSysFlags) & kCfgRotateBit) ? 1 : 0; }

void PanelFrameHeader(uint8_t out[2]) {
  if (PanelConfigFileRead()) {
    out[0] = PanelConfigByte(kCfgHeader0);
    out[1] = PanelConfigByte(kCfgHeader1);
  } else {
    out[0] = 0x5A;
    out[1] = 0xA5;
  }
}

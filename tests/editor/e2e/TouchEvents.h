// A touch event with its first parameter (a move while pressed carries 1), handled with every
// event it causes, and the upload frames the panel sent.
#pragma once
#include <cstdint>
#include <vector>

#include "emulator/state/EventQueue.h"
#include "emulator/runtime/RuntimeThread.h"
#include "emulator/state/SendFifo.h"

namespace e2e {

inline void Post(int code, int x, int y, int p1 = 0) {
  EBMessage e{nullptr, code, p1, x | (y << 16), nullptr};
  HandleEvent(e);
  EBMessage queued{};
  while (GetEBMessage(&queued) == 1) HandleEvent(queued);
}

// The frames queued for the host since the last call.
inline std::vector<std::vector<uint8_t>> SentFrames() {
  std::vector<std::vector<uint8_t>> out;
  uint8_t buf[kSendMessageBytes];
  while (int n = EmuSendPop(buf)) out.emplace_back(buf, buf + n);
  return out;
}

// Whether a variable-write frame (0x83) of one word at `address` holding `value` was sent.
inline bool SentWord(const std::vector<std::vector<uint8_t>>& frames, uint16_t address, uint16_t value) {
  const std::vector<uint8_t> want = {0x5A, 0xA5, 0x06, 0x83, uint8_t(address >> 8), uint8_t(address),
                                     0x01, uint8_t(value >> 8), uint8_t(value)};
  for (const auto& f : frames)
    if (f == want) return true;
  return false;
}

}  // namespace e2e

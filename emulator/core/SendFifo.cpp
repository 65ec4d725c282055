/*
 * Holds whole outgoing messages in a fixed ring, with one mutex around its indexes and slots so
 * that threads can push and pop in arrival order.
 */
#include "emulator/core/SendFifo.h"
#include "shared/core/Console.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

struct SendMessage {
  int length;
  uint8_t bytes[kSendMessageBytes];
};

std::mutex g_lock;
SendMessage g_ring[kSendFifoMessages];
int g_head = 0;   // next to pop
int g_count = 0;

}  // namespace

int EmuSendPush(const uint8_t* data, int length) {
  if (!data || length <= 0 || length > kSendMessageBytes) {
    ConsolePrintf("send queue: message of %d bytes refused\n", length);
    return 0;
  }
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_count == kSendFifoMessages) {
    ConsolePrintf("send queue full: message of %d bytes dropped\n", length);
    return 0;
  }
  // The free slot lies g_count places after the head: head 62 with 5 waiting gives 67 % 64 = 3.
  SendMessage& m = g_ring[(g_head + g_count) % kSendFifoMessages];
  m.length = length;
  std::memcpy(m.bytes, data, length);
  ++g_count;
  return 1;
}

int EmuSendPop(uint8_t* out) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_count == 0) return 0;
  const SendMessage& m = g_ring[g_head];
  // Copied while the lock is held, because a later push may reuse the slot.
  std::memcpy(out, m.bytes, m.length);
  int length = m.length;
  g_head = (g_head + 1) % kSendFifoMessages;
  --g_count;
  return length;
}

int EmuSendPending() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_count;
}

void EmuSendClear() {
  std::lock_guard<std::mutex> hold(g_lock);
  // Old bytes stay in the ring; a count of 0 makes them unreachable.
  g_head = 0;
  g_count = 0;
}

/*
 * Passes bytes from one writer thread to one reader thread through a fixed ring without a lock.
 * The shared count does the handover: the writer raises it after storing bytes, the reader lowers
 * it after copying them out. A busy flag makes a take return empty-handed at once, so the reader
 * has to try again.
 */
#include "emulator/link/SerialRing.h"

#include <atomic>

namespace {

uint8_t g_ring[kSerialRingBytes];
// The writer alone moves the write position and raises the count; the reader alone moves the
// read position and lowers it. Bytes are published by the count's release.
std::atomic<int> g_readPos{0};
std::atomic<int> g_writePos{0};
std::atomic<int> g_count{0};
std::atomic<int> g_busy{0};

}  // namespace

int TakeSerialBytes(uint8_t* destination, int* length) {
  if (g_busy.load(std::memory_order_acquire)) return 0;
  const int count = g_count.load(std::memory_order_acquire);
  if (count <= 0 || !destination || !length) return 0;
  int at = g_readPos.load(std::memory_order_relaxed);
  for (int i = 0; i < count; ++i) {
    destination[i] = g_ring[at];
    at = (at + 1) % kSerialRingBytes;
  }
  g_readPos.store(at, std::memory_order_relaxed);
  // Subtracts what was copied instead of storing 0, since the writer may have added bytes
  // meanwhile.
  g_count.fetch_sub(count, std::memory_order_release);
  *length = count;
  return 1;
}

int PutSerialBytes(const uint8_t* data, int length) {
  if (!data || length <= 0) return 0;
  g_busy.store(1, std::memory_order_release);
  // The reader can only lower the count, so the room found here can grow but not shrink during the
  // copy.
  const int room = kSerialRingBytes - g_count.load(std::memory_order_acquire);
  // With 4090 bytes waiting and 10 offered, 6 are stored and the rest is left to the caller.
  const int n = length < room ? length : room;
  int at = g_writePos.load(std::memory_order_relaxed);
  for (int i = 0; i < n; ++i) {
    g_ring[at] = data[i];
    at = (at + 1) % kSerialRingBytes;
  }
  g_writePos.store(at, std::memory_order_relaxed);
  g_count.fetch_add(n, std::memory_order_release);
  g_busy.store(0, std::memory_order_release);
  return n;
}

void SetSerialRingBusy(int busy) { g_busy.store(busy ? 1 : 0, std::memory_order_release); }

// Three separate stores, not one step: neither side may be using the ring meanwhile.
void SerialRingReset() {
  g_readPos.store(0, std::memory_order_relaxed);
  g_writePos.store(0, std::memory_order_relaxed);
  g_count.store(0, std::memory_order_relaxed);
  g_busy.store(0, std::memory_order_release);
}

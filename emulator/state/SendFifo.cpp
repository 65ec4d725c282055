/*
 * A ring of fixed-size message slots under one mutex, paired with an eventfd that wakes the link.
 * A push fills the slot behind the newest message and signals only if the queue was empty; the
 * pops copy out from the head. Pushes onto a waiting queue stay silent, so a reader that leaves
 * messages behind gets no new wake for them.
 */
#include "emulator/state/SendFifo.h"
#include "platform/console/Console.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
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

// Made on the first call and then shared; the static's initialization is thread-safe.
int WakeFd() {
  static const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return fd;
}

}  // namespace

int EmuSendPush(const uint8_t* data, int length) {
  if (!data || length <= 0 || length > kSendMessageBytes) {
    ConsolePrintf("send queue: message of %d bytes refused\n", length);
    return 0;
  }
  bool wasEmpty;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_count == kSendFifoMessages) {
      ConsolePrintf("send queue full: message of %d bytes dropped\n", length);
      return 0;
    }
    // The slot wraps: head 62 with 3 waiting gives 65 % 64 = 1.
    SendMessage& m = g_ring[(g_head + g_count) % kSendFifoMessages];
    m.length = length;
    std::memcpy(m.bytes, data, length);
    wasEmpty = g_count++ == 0;
  }
  // Only the first message wakes the link; it takes everything queued behind it in one go.
  if (wasEmpty) EmuSendWakeLink();
  return 1;
}

int EmuSendPop(uint8_t* out) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_count == 0) return 0;
  const SendMessage& m = g_ring[g_head];
  std::memcpy(out, m.bytes, m.length);
  int length = m.length;
  g_head = (g_head + 1) % kSendFifoMessages;
  --g_count;
  return length;
}

size_t EmuSendPopAll(uint8_t* out, size_t capacity) {
  std::lock_guard<std::mutex> hold(g_lock);
  size_t taken = 0;
  while (g_count > 0) {
    const SendMessage& m = g_ring[g_head];
    // taken never exceeds capacity, so the subtraction cannot wrap. A message that does not fit
    // stays at the head.
    if (size_t(m.length) > capacity - taken) break;
    std::memcpy(out + taken, m.bytes, m.length);
    taken += size_t(m.length);
    g_head = (g_head + 1) % kSendFifoMessages;
    --g_count;
  }
  return taken;
}

int EmuSendPending() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_count;
}

void EmuSendClear() {
  std::lock_guard<std::mutex> hold(g_lock);
  // The eventfd keeps its count, so the link may still wake to an empty queue.
  g_head = 0;
  g_count = 0;
}

int EmuSendWakeFd() { return WakeFd(); }

void EmuSendWakeLink() {
  const int fd = WakeFd();
  if (fd < 0) return;
  const uint64_t one = 1;
  // EAGAIN: the counter is full, so the fd is readable anyway.
  while (write(fd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void EmuSendTakeWake() {
  const int fd = WakeFd();
  if (fd < 0) return;
  uint64_t count;
  // One read resets the counter, so several wakes collapse into one; with none pending it fails
  // with EAGAIN and the loop ends.
  while (read(fd, &count, sizeof count) < 0 && errno == EINTR) {
  }
}

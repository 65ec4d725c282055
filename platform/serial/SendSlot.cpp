/*
 * Hands the latest message from one thread to another; a new Put replaces bytes not yet taken. One
 * mutex guards bytes and flag together, and an eventfd mirrors the flag so a taker can wait in
 * poll. Take leaves the bytes in place, which lets Raise send them again.
 */
#include "platform/serial/SendSlot.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace plat {

SendSlot::SendSlot(size_t capacity) : capacity_(capacity) {
  bytes_.reserve(capacity);
  fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("eventfd failed");
}

SendSlot::~SendSlot() {
  if (fd_ >= 0) close(fd_);
}

void SendSlot::SignalLocked(bool raised) {
  // Without a change the counter is left alone, so it stays at 0 or 1.
  if (raised == flag_) return;
  flag_ = raised;
  uint64_t v = 1;
  if (raised) {
    (void)!write(fd_, &v, sizeof v);
  } else {
    (void)!read(fd_, &v, sizeof v);  // resets the counter: not readable any more
  }
}

SendSlot::PutResult SendSlot::Put(const uint8_t* data, size_t size) {
  if (size > capacity_) return PutResult::TooLong;
  std::lock_guard<std::mutex> lock(mutex_);
  bytes_.assign(data, data + size);
  SignalLocked(true);
  return PutResult::Ok;
}

void SendSlot::Raise() {
  std::lock_guard<std::mutex> lock(mutex_);
  SignalLocked(true);
}

void SendSlot::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  SignalLocked(false);
}

bool SendSlot::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return flag_;
}

bool SendSlot::Take(std::vector<uint8_t>& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!flag_) return false;
  // Copied under the lock, so a Put cannot change the bytes halfway.
  out = bytes_;
  SignalLocked(false);
  return true;
}

}  // namespace plat

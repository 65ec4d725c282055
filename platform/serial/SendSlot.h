// The pending send slot: the bytes a UI thread hands to a writer thread (a COM writer, the
// client loops of the emulator link, the download writer).
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace plat {

class SendSlot {
 public:
  static constexpr size_t kDefaultCapacity = 4096;

  enum class PutResult { Ok, TooLong };

  explicit SendSlot(size_t capacity = kDefaultCapacity);
  ~SendSlot();
  SendSlot(const SendSlot&) = delete;
  SendSlot& operator=(const SendSlot&) = delete;

  size_t Capacity() const { return capacity_; }

  // Replaces the slot's bytes and raises the flag. A send longer than the slot is refused and
  // leaves the slot as it was. An empty send is accepted and raises the flag (nothing goes out).
  PutResult Put(const uint8_t* data, size_t size);
  PutResult Put(const std::vector<uint8_t>& data) { return Put(data.data(), data.size()); }

  // Raises the flag again for the bytes already in the slot (the repeat timer).
  void Raise();
  // Lowers the flag; the bytes stay for a later Raise.
  void Clear();
  bool Pending() const;

  // Takes the pending bytes: copies them to `out`, lowers the flag and returns true; false when
  // the flag is down. Of several takers only one gets each send.
  bool Take(std::vector<uint8_t>& out);

  // A descriptor that polls readable (POLLIN) exactly while the flag is raised, so a writer can
  // wait for it beside its own sockets. Do not read from it.
  int WaitFd() const { return fd_; }

 private:
  void SignalLocked(bool raised);

  const size_t capacity_;
  mutable std::mutex mutex_;
  std::vector<uint8_t> bytes_;
  bool flag_ = false;
  int fd_ = -1;
};

}  // namespace plat

// One suite for the byte channels the communication code runs on: a COM port on a
// pseudo-terminal and a loopback TCP connection served by a pump.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/net/Tcp.h"
#include "platform/serial/ComPort.h"
#include "platform/serial/SendSlot.h"

using namespace plat;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr auto kDeadline = std::chrono::seconds(10);

// The blocks a channel handed over, in order.
class Blocks {
 public:
  void Add(const uint8_t* d, size_t n) {
    std::lock_guard<std::mutex> lock(m_);
    blocks_.emplace_back(d, d + n);
    total_ += n;
    cv_.notify_all();
  }
  // The condition is checked before sleeping, so bytes that arrived before the call count too.
  // False means the deadline passed.
  bool WaitTotal(size_t total) {
    std::unique_lock<std::mutex> lock(m_);
    return cv_.wait_for(lock, kDeadline, [&] { return total_ >= total; });
  }
  // Returns a copy, so the caller can compare it while the channel goes on adding.
  std::vector<Bytes> Get() {
    std::lock_guard<std::mutex> lock(m_);
    return blocks_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Bytes> blocks_;
  size_t total_ = 0;
};

Bytes Pattern(size_t n, uint8_t seed) {
  Bytes b(n);
  // Values wrap at 256: seed 9 gives 9, 16, 23 and so on. As 7 is odd, a value repeats only after
  // 256 bytes, so swapped or doubled pieces show up.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
  return b;
}

// Reads `n` bytes from a raw descriptor, waiting for each part at most the deadline.
Bytes ReadFd(int fd, size_t n) {
  Bytes out;
  uint8_t buf[4096];
  while (out.size() < n) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) break;
    ssize_t k = read(fd, buf, std::min(sizeof buf, n - out.size()));
    if (k <= 0) break;
    out.insert(out.end(), buf, buf + k);
  }
  return out;
}

// The side under test and its far end.
class Channel {
 public:
  virtual ~Channel() = default;
  virtual size_t BlockLimit() const = 0;
  virtual void PeerWrite(const Bytes& b) = 0;
  virtual Bytes PeerRead(size_t n) = 0;
  virtual bool PeerSeesEnd() = 0;  // waits for the end of the channel at the far end
  virtual void Close() = 0;        // closes our side, threads stopped on return
  virtual bool ThreadsStopped() = 0;
  // These two live in the base so that they outlast the derived part: its destructor stops the
  // threads that use them before they are destroyed.
  SendSlot slot;
  Blocks blocks;
};

class PtyChannel : public Channel {
 public:
  PtyChannel() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    path_ = ptsname(master_);
    // The purge comes before the reader starts, so the first block holds only what the test wrote.
    // Any failed step leaves ok_ false and the test is skipped.
    if (!port_.Open(path_) || !port_.SetLine(115200) || !port_.Purge()) return;
    ok_ = port_.StartReader([this](const uint8_t* d, size_t n) { blocks.Add(d, n); }) &&
          port_.StartWriter(slot);
  }
  ~PtyChannel() override {
    // The port closes first, which stops its threads while the master end still exists. After a
    // test that has already called Close this is a repeat.
    port_.Close();
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return ok_; }
  size_t BlockLimit() const override { return ComPort::kBlockSize; }
  // The burst has to go out in a single write, because a gap between two writes could split it
  // into two blocks.
  void PeerWrite(const Bytes& b) override { ASSERT_EQ(write(master_, b.data(), b.size()), (ssize_t)b.size()); }
  Bytes PeerRead(size_t n) override { return ReadFd(master_, n); }
  bool PeerSeesEnd() override {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return false;
    uint8_t c;
    // On Linux the master reports POLLHUP once the slave's last descriptor is closed. Without that
    // flag a failing read also counts as the end, while a byte that can still be read gives false.
    return (p.revents & POLLHUP) || read(master_, &c, 1) <= 0;
  }
  void Close() override { port_.Close(); }
  bool ThreadsStopped() override { return !port_.IsOpen(); }

 private:
  int master_ = -1;
  std::string path_;
  ComPort port_;
  bool ok_ = false;
};

class TcpChannel : public Channel {
 public:
  TcpChannel() {
    if (!server_.Listen(0)) return;
    server_.Start([this](TcpConnection& c) {
      Pump(c, &slot, [this](const uint8_t* d, size_t n) { blocks.Add(d, n); });
    });
    peer_ = ConnectLoopback(server_.Port(), 5000);
  }
  ~TcpChannel() override { server_.Stop(); }
  bool ok() const { return peer_ != nullptr; }
  // The pump above is started without a block size, so this must equal its default; the long-burst
  // test expects a block of exactly this length.
  size_t BlockLimit() const override { return 256; }
  void PeerWrite(const Bytes& b) override { ASSERT_TRUE(peer_->SendAll(b.data(), b.size(), 5000)); }
  Bytes PeerRead(size_t n) override {
    Bytes out;
    uint8_t buf[4096];
    while (out.size() < n) {
      RecvResult r = peer_->Receive(buf, std::min(sizeof buf, n - out.size()), 10000);
      if (r.status != RecvResult::Data) break;
      out.insert(out.end(), buf, buf + r.size);
    }
    return out;
  }
  bool PeerSeesEnd() override {
    uint8_t c;
    // Only an orderly end counts; a timeout or a stray byte gives false.
    return peer_->Receive(&c, 1, 10000).status == RecvResult::Closed;
  }
  void Close() override { server_.Stop(); }
  bool ThreadsStopped() override { return !server_.Running() && server_.ActiveClients() == 0; }

 private:
  TcpServer server_;
  std::unique_ptr<TcpConnection> peer_;
};

template <class T>
class TransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = std::make_unique<T>();
    if (!c->ok()) GTEST_SKIP() << "channel not available here";
    // A skipped test leaves `ch` null, which is harmless because its body does not run.
    ch = std::move(c);
  }
  std::unique_ptr<Channel> ch;
};

using Channels = ::testing::Types<PtyChannel, TcpChannel>;
TYPED_TEST_SUITE(TransportTest, Channels);

TYPED_TEST(TransportTest, BurstWithoutPauseIsOneBlock) {
  const Bytes burst = Pattern(100, 1);
  // `ch` belongs to a base class that depends on the type parameter, so the compiler finds it only
  // through `this->`.
  this->ch->PeerWrite(burst);
  ASSERT_TRUE(this->ch->blocks.WaitTotal(burst.size()));
  EXPECT_EQ(this->ch->blocks.Get(), std::vector<Bytes>{burst});
}

TYPED_TEST(TransportTest, SeparatedBurstsAreSeparateBlocks) {
  const Bytes a = Pattern(10, 3), b = Pattern(20, 5);
  this->ch->PeerWrite(a);
  // This wait is what separates the bursts. Written back to back, the 10 and 20 bytes could arrive
  // as one block of 30.
  ASSERT_TRUE(this->ch->blocks.WaitTotal(a.size()));
  this->ch->PeerWrite(b);
  ASSERT_TRUE(this->ch->blocks.WaitTotal(a.size() + b.size()));
  EXPECT_EQ(this->ch->blocks.Get(), (std::vector<Bytes>{a, b}));
}

TYPED_TEST(TransportTest, BurstLongerThanABlockComesInPieces) {
  const Bytes burst = Pattern(3000, 9);
  this->ch->PeerWrite(burst);
  ASSERT_TRUE(this->ch->blocks.WaitTotal(burst.size()));
  Bytes joined;
  size_t largest = 0;
  for (const Bytes& b : this->ch->blocks.Get()) {
    EXPECT_LE(b.size(), this->ch->BlockLimit());
    largest = std::max(largest, b.size());
    joined.insert(joined.end(), b.begin(), b.end());
  }
  EXPECT_EQ(joined, burst);
  // With a limit of 256, the 3000 bytes need at least 12 blocks. Requiring one full block rules
  // out a channel that hands over only small crumbs.
  EXPECT_EQ(largest, this->ch->BlockLimit());
}

TYPED_TEST(TransportTest, SlotBytesReachThePeerAndARaiseSendsThemAgain) {
  const Bytes frame = {0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x01};
  ASSERT_EQ(this->ch->slot.Put(frame), SendSlot::PutResult::Ok);
  EXPECT_EQ(this->ch->PeerRead(frame.size()), frame);
  // The peer has the whole frame, so the request must be used up by now; otherwise the writer
  // would send it again unasked.
  EXPECT_FALSE(this->ch->slot.Pending());
  this->ch->slot.Raise();
  EXPECT_EQ(this->ch->PeerRead(frame.size()), frame);
  // A message of exactly the slot's capacity is still accepted and must arrive whole.
  const Bytes full = Pattern(SendSlot::kDefaultCapacity, 2);
  ASSERT_EQ(this->ch->slot.Put(full), SendSlot::PutResult::Ok);
  EXPECT_EQ(this->ch->PeerRead(full.size()), full);
}

TYPED_TEST(TransportTest, CloseStopsTheThreadsAndEndsTheChannel) {
  // Delivering five bytes first proves that the channel's thread is running, so Close has
  // something to stop.
  this->ch->PeerWrite(Pattern(5, 1));
  ASSERT_TRUE(this->ch->blocks.WaitTotal(5));
  this->ch->Close();
  EXPECT_TRUE(this->ch->ThreadsStopped());
  EXPECT_TRUE(this->ch->PeerSeesEnd());
  this->ch->Close();  // again: nothing left to do
}

}  // namespace

// The link thread against a fake editor listening on the link's port.
#include "emulator/link/EditorLink.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "emulator/state/EmuClock.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/runtime/EmuReset.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/state/PanelRegisters.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/RegisterFile.h"
#include "emulator/state/SendFifo.h"
#include "emulator/state/VarMemory.h"
#include "emulator/link/VarUpload.h"
#include "platform/fs/Fs.h"
#include "platform/net/Tcp.h"
#include "shared/link/Crc16.h"
#include "shared/link/EmuLinkFrame.h"
#include "shared/link/LinkStream.h"
#include "shared/project/ProjectFile.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/RecordLayout.h"

namespace {

using Bytes = std::vector<uint8_t>;
using emulink::LinkFormat;
// Failure guard of every wait: it only ends a failing test, so it is generous enough for a
// loaded machine and a sanitizer build; no test waits it out when it passes.
constexpr int kWaitMs = 30000;

// The editor's side: accepts the link's connections and hands each to the test thread, which
// talks on it until it releases it (the server then closes it).
class FakeEditor {
 public:
  bool Listen() {
    return server_.Listen(emulink::kPort) && server_.Start([this](plat::TcpConnection& c) { Serve(c); });
  }
  ~FakeEditor() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    server_.Stop();
  }
  plat::TcpConnection* Accept() {
    std::unique_lock<std::mutex> hold(mutex_);
    if (!changed_.wait_for(hold, std::chrono::milliseconds(kWaitMs), [&] { return !incoming_.empty(); }))
      return nullptr;
    plat::TcpConnection* c = incoming_.front();
    incoming_.pop_front();
    return c;
  }
  void Release(plat::TcpConnection* c) {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      released_.insert(c);
    }
    changed_.notify_all();
  }

 private:
  void Serve(plat::TcpConnection& c) {
    std::unique_lock<std::mutex> hold(mutex_);
    incoming_.push_back(&c);
    changed_.notify_all();
    changed_.wait(hold, [&] { return stopping_ || released_.count(&c); });
    released_.erase(&c);
  }
  plat::TcpServer server_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<plat::TcpConnection*> incoming_;
  std::set<plat::TcpConnection*> released_;
  bool stopping_ = false;
};

// One connection seen from the editor: the greeting, frames out, frames in.
struct Peer {
  plat::TcpConnection* c = nullptr;
  emulink::FrameReassembler frames;
  std::deque<Bytes> received;

  Bytes ReadBytes(size_t n) {
    Bytes out(n);
    size_t got = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (got < n && std::chrono::steady_clock::now() < end) {
      plat::RecvResult r = c->Receive(out.data() + got, n - got, 50);
      if (r.status == plat::RecvResult::Data) got += r.size;
      else if (r.status != plat::RecvResult::Timeout) break;
    }
    out.resize(got);
    return out;
  }
  void Send(const Bytes& bytes) { ASSERT_TRUE(c->SendAll(bytes.data(), bytes.size(), kWaitMs)); }
  // The next frame the link sent, empty when none came in time.
  Bytes Next() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    uint8_t in[512];
    while (received.empty() && std::chrono::steady_clock::now() < end) {
      plat::RecvResult r = c->Receive(in, sizeof in, 50);
      if (r.status == plat::RecvResult::Data)
        frames.Feed(in, r.size, [&](const uint8_t* f, size_t n) { received.emplace_back(f, f + n); });
      else if (r.status != plat::RecvResult::Timeout) break;
    }
    if (received.empty()) return {};
    Bytes f = received.front();
    received.pop_front();
    return f;
  }
  // Register `reg` as a 0x81 reply shows it; every frame sent before has been handled by then.
  int ReadRegister(const LinkFormat& format, uint8_t reg) {
    Send(emulink::MakeRegRead(format, reg, 1));
    Bytes f = Next();
    return f.size() >= 7 && f[3] == 0x81 && f[4] == reg && f[5] == 1 ? f[6] : -1;
  }
};

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Event {
  int code, param1, param2;
  bool operator==(const Event&) const = default;
};

std::vector<Event> TakeEvents() {
  std::vector<Event> out;
  EBMessage m;
  while (GetEBMessage(&m) > 0) out.push_back({m.code, m.param1, m.param2});
  return out;
}

const LinkFormat kPlain{};
const LinkFormat kCrc{0x5A, 0xA5, true};

// A pause that makes the next bytes a segment of their own; nothing waits on it.
void SegmentGap() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

// An editor whose sockets take little: its listening socket's receive buffer is made small before
// any connection, so the link's sends fill the socket and come back short.
class SmallWindowEditor {
 public:
  SmallWindowEditor() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int small = 8192;
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), len) == 0 && listen(fd_, 1) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port_ = ntohs(a.sin_port);
  }
  ~SmallWindowEditor() { close(fd_); }
  uint16_t Port() const { return port_; }
  std::unique_ptr<plat::TcpConnection> Accept() {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, kWaitMs) != 1) return nullptr;
    const int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    return c < 0 ? nullptr : std::make_unique<plat::TcpConnection>(c);
  }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

class EditorLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    EmuResetState();
    // The link's clock moves only when a test steps it, so a pause between two segments can
    // never pass for the quiet time that gives up a partial frame, however slow the machine.
    EmuManualClockStart(EmuLocalTime{2024, 1, 1, 1, 0, 0, 0, 0}, 0);
    ASSERT_TRUE(editor_.Listen());
    EmuLinkSetPort(emulink::kPort);
    // Only a queued message, a stop or the editor's bytes wake the link: a missed wake-up shows
    // as a wait that runs into the guard.
    EmuLinkSetIdleWaitMs(600000);
    link_ = std::thread([this] {
      SocketLinkThread(nullptr);
      std::lock_guard<std::mutex> hold(linkMutex_);
      linkEnded_ = true;
      linkChanged_.notify_all();
    });
  }
  // True once the link thread has returned, waiting for it at most kWaitMs (far below the idle
  // nap, so only a wake-up by the stop ends it in time).
  bool LinkEnds() {
    std::unique_lock<std::mutex> hold(linkMutex_);
    return linkChanged_.wait_for(hold, std::chrono::milliseconds(kWaitMs), [&] { return linkEnded_; });
  }
  void TearDown() override {
    EmuLinkStop();
    if (link_.joinable()) link_.join();
    EmuResetState();
  }
  // Accepts the next connection and answers its greeting; `split` sends the server text in two
  // segments, `before` and `after` ride in the greeting's segments.
  Peer Connect(bool split = false, const Bytes& after = {}, const std::string& before = "") {
    Peer p;
    p.c = editor_.Accept();
    EXPECT_NE(p.c, nullptr);
    if (!p.c) return p;
    const Bytes hello = p.ReadBytes(emulink::kClientGreeting.size());
    EXPECT_EQ(std::string(hello.begin(), hello.end()), emulink::kClientGreeting);
    Bytes text(before.begin(), before.end());
    text.insert(text.end(), emulink::kServerGreeting.begin(), emulink::kServerGreeting.end());
    if (split) {
      p.Send(Bytes(text.begin(), text.begin() + 8));
      SegmentGap();
      text.erase(text.begin(), text.begin() + 8);
    }
    p.Send(Cat({text, after}));
    return p;
  }
  FakeEditor editor_;
  std::thread link_;
  std::mutex linkMutex_;
  std::condition_variable linkChanged_;
  bool linkEnded_ = false;
};

TEST_F(EditorLinkTest, GreetingThenReadAnsweredWithExactBytes) {
  WriteVarInt16(0x10, 0x1234);
  WriteVarInt16(0x11, 0xABCD);
  const Bytes read = {0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x02};
  const Bytes reply = {0x5A, 0xA5, 0x08, 0x83, 0x00, 0x10, 0x02, 0x12, 0x34, 0xAB, 0xCD};
  // Whole, split over two segments, with a frame behind the greeting in its segment, and after
  // a wrong text of the same length.
  const std::string wrong(emulink::kServerGreeting.size(), '?');
  for (int variant = 0; variant < 4; ++variant) {
    Peer p = Connect(variant == 1, variant == 2 ? read : Bytes{}, variant == 3 ? wrong : "");
    if (variant != 2) p.Send(read);
    EXPECT_EQ(p.Next(), reply) << variant;
    editor_.Release(p.c);
  }
}

TEST_F(EditorLinkTest, CrcFramesBadIgnoredGoodApplied) {
  SetPanelConfigByte(kCfgSysFlags, kCfgCrcBit);
  Peer p = Connect();
  Bytes write = emulink::MakeVarWrite(kCrc, 0x20, {0x1111, 0x2222});
  Bytes bad = write;
  bad.back() ^= 0xFF;
  p.Send(bad);
  p.Send(emulink::MakeVarRead(kCrc, 0x20, 2));
  Bytes r = p.Next();
  EXPECT_EQ(r, emulink::MakeFrame(kCrc, 0x83, Bytes{0x00, 0x20, 0x02, 0, 0, 0, 0}.data(), 7));
  EXPECT_TRUE(emulink::FrameCrcOk(r.data(), r.size()));
  // A frame without its CRC bytes is not taken either.
  p.Send(emulink::MakeVarWrite(kPlain, 0x20, {0x3333}));
  p.Send(write);
  p.Send(emulink::MakeVarRead(kCrc, 0x20, 2));
  EXPECT_EQ(p.Next(), emulink::MakeFrame(kCrc, 0x83, Bytes{0x00, 0x20, 0x02, 0x11, 0x11, 0x22, 0x22}.data(), 7));
  EXPECT_EQ(ReadVarUInt16(0x20), 0x1111);
}

// A frame cut short and left alone for more than 50 ms is given up: the next frame is read from
// its own header and nothing of it lands in the variables.
TEST_F(EditorLinkTest, UnfinishedFrameDroppedAfterQuiet) {
  for (uint16_t a = 0x20; a < 0x28; ++a) WriteVarInt16(a, uint16_t(0x1100 + a));
  RegSet(3, 0x12);
  RegSet(4, 0x34);
  Peer p = Connect();
  ConsoleCapture console;
  const uint32_t dropped = EmuLinkPartialFramesDropped();
  p.Send({0x5A, 0xA5, 0x10, 0x82, 0x00, 0x20});
  // Quiet time passes on the link's clock until the link, holding the partial frame, gives it up.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (EmuLinkPartialFramesDropped() == dropped && std::chrono::steady_clock::now() < end) {
    EmuManualClockAdvance(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(EmuLinkPartialFramesDropped(), dropped + 1);
  p.Send({0x5A, 0xA5, 0x03, 0x81, 0x03, 0x02});
  EXPECT_EQ(p.Next(), (Bytes{0x5A, 0xA5, 0x05, 0x81, 0x03, 0x02, 0x12, 0x34}));
  p.Send(emulink::MakeVarRead(kPlain, 0x20, 8));
  const Bytes r = p.Next();
  ASSERT_EQ(r.size(), 7u + 16u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r[7 + 2 * i] << 8 | r[8 + 2 * i], 0x1120 + i) << i;
  EXPECT_NE(console.Text().find("unfinished frame dropped"), std::string::npos);
  EXPECT_EQ(TakeEvents(), std::vector<Event>{});
}

// With CRCs on, a frame that fails its CRC costs only itself, also when its length byte is what
// was damaged and the good frame behind it rides in the same segment.
TEST_F(EditorLinkTest, BadCrcFrameThenGoodOneInTheSameSegment) {
  SetPanelConfigByte(kCfgSysFlags, kCfgCrcBit);
  Peer p = Connect();
  const Bytes write = emulink::MakeVarWrite(kCrc, 0x40, {0x1234, 0x5678});
  Bytes badCrc = write;
  badCrc[7] ^= 0x01;
  Bytes shortLength = write;
  shortLength[2] = 5;  // the frame now seems to end inside its own data
  Bytes longLength = write;
  longLength[2] = 0x30;  // the frame now seems to run past the whole segment
  for (const Bytes& bad : {badCrc, shortLength, longLength}) {
    WriteVarInt16(0x40, 0);
    p.Send(Cat({bad, write, emulink::MakeVarRead(kCrc, 0x40, 2)}));
    EXPECT_EQ(p.Next(), emulink::MakeFrame(kCrc, 0x83, Bytes{0x00, 0x40, 0x02, 0x12, 0x34, 0x56, 0x78}.data(), 7));
  }
}

TEST_F(EditorLinkTest, RegisterWritesOverFrames) {
  SetPanelConfigFileRead(1);
  SetPanelConfigByte(kCfgHeader0, 0x5A);
  SetPanelConfigByte(kCfgHeader1, 0xA5);
  RegSet16(3, 1);
  RegSet16(7, 100);
  RegSet16(9, 50);
  Peer p = Connect();
  p.Send(Cat({emulink::MakeRegWrite(kPlain, 3, {0x00, 0x02}), emulink::MakeRegWrite(kPlain, 4, {0x05}),
              emulink::MakeRegWrite(kPlain, 5, {0x5A})}));
  EXPECT_EQ(p.ReadRegister(kPlain, 5), 0x5A);
  const int xy = 100 | 50 << 16;
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{{EB_SHOW_PAGE, 1, 2}, {EB_SHOW_PAGE, 1, 5}, {EB_PRESS, 0, xy},
                                               {EB_RELEASE, 0, xy}}));

  // Locked: the CRC bit stays off; unlocked, the same write turns frame CRCs on.
  p.Send(Cat({emulink::MakeRegWrite(kPlain, 0x1D, {0x5A}), emulink::MakeRegWrite(kPlain, 0x12, {0x10, 0x01})}));
  EXPECT_EQ(p.ReadRegister(kPlain, 0x12), 0);
  p.Send(Cat({emulink::MakeRegWrite(kPlain, 0x1D, {0xA5}), emulink::MakeRegWrite(kPlain, 0x12, {0x10, 0x01})}));
  Bytes r;
  p.Send(emulink::MakeRegRead(kCrc, 0x25, 1));
  r = p.Next();
  EXPECT_EQ(r, emulink::MakeFrame(kCrc, 0x81, Bytes{0x25, 0x01, 0x00}.data(), 3));

  // Header bytes of sent frames.
  p.Send(Cat({emulink::MakeRegWrite(kCrc, 0x13, {0x12}), emulink::MakeRegWrite(kCrc, 0x1A, {0x34}),
              emulink::MakeRegWrite(kCrc, 0x25, {59}), emulink::MakeRegRead(kCrc, 0x25, 1)}));
  EXPECT_EQ(p.Next(), emulink::MakeFrame({0x12, 0x34, true}, 0x81, Bytes{0x25, 0x01, 59}.data(), 3));
}

// A frame that turns frame CRCs on holds for the frames behind it in the same read: one whose CRC
// is bad is dropped, the good one applied.
TEST_F(EditorLinkTest, CrcTurnedOnInsideOneReadHoldsForTheFramesBehind) {
  Peer p = Connect();
  Bytes bad = emulink::MakeVarWrite(kCrc, 0x40, {0x1111});
  bad[bad.size() - 1] ^= 0x01;
  p.Send(Cat({emulink::MakeRegWrite(kPlain, 0x1D, {0xA5}), emulink::MakeRegWrite(kPlain, 0x12, {0x10, 0x01}), bad,
              emulink::MakeVarWrite(kCrc, 0x41, {0x2222}), emulink::MakeVarRead(kCrc, 0x40, 2)}));
  EXPECT_EQ(p.Next(), emulink::MakeFrame(kCrc, 0x83, Bytes{0x00, 0x40, 0x02, 0x00, 0x00, 0x22, 0x22}.data(), 7));
}

TEST_F(EditorLinkTest, CurveFrameDealsSamplesByMask) {
  Peer p = Connect();
  p.Send(emulink::MakeCurveWrite(kPlain, 0x05, {1, 2, 3, 4}));
  p.ReadRegister(kPlain, 0);
  EXPECT_EQ(CurveWriteCount(0), 2u);
  EXPECT_EQ(CurveWriteCount(1), 0u);
  EXPECT_EQ(CurveWriteCount(2), 2u);
  EXPECT_EQ((std::vector<int>{CurveSample(0, 0), CurveSample(0, 1), CurveSample(2, 0), CurveSample(2, 1)}),
            (std::vector<int>{1, 3, 2, 4}));
  // Bit 7 is the eighth channel, the highest the curve sheet offers.
  p.Send(emulink::MakeCurveWrite(kPlain, 0x80, {9}));
  p.ReadRegister(kPlain, 0);
  EXPECT_EQ(CurveWriteCount(7), 1u);
  EXPECT_EQ(CurveSample(7, 0), 9);
}

// A truncated write followed by reads coming faster than the quiet time: each read is a whole
// frame of its own, so the truncated one is given up and nothing of the reads lands in memory.
TEST_F(EditorLinkTest, SteadyFramesAfterATruncatedOneAreEachAnswered) {
  for (uint16_t a = 0x40; a < 0x48; ++a) WriteVarInt16(a, uint16_t(0x2200 + a));
  RegSet(3, 0x12);
  RegSet(4, 0x34);
  Peer p = Connect();
  const uint32_t dropped = EmuLinkPartialFramesDropped();
  p.Send({0x5A, 0xA5, 0x10, 0x82, 0x00, 0x40});
  SegmentGap();
  for (int i = 0; i < 6; ++i) {
    EmuManualClockAdvance(20);
    p.Send({0x5A, 0xA5, 0x03, 0x81, 0x03, 0x02});
    EXPECT_EQ(p.Next(), (Bytes{0x5A, 0xA5, 0x05, 0x81, 0x03, 0x02, 0x12, 0x34})) << i;
  }
  EXPECT_EQ(EmuLinkPartialFramesDropped(), dropped + 1);
  p.Send(emulink::MakeVarRead(kPlain, 0x40, 8));
  const Bytes r = p.Next();
  ASSERT_EQ(r.size(), 7u + 16u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r[7 + 2 * i] << 8 | r[8 + 2 * i], 0x2240 + i) << i;
  EXPECT_EQ(TakeEvents(), std::vector<Event>{});
}

// A split frame whose second segment starts with the header bytes as data is still joined, as
// long as that segment is not made of whole well-formed frames.
TEST_F(EditorLinkTest, SplitFrameWhoseRestStartsWithTheHeaderIsJoined) {
  for (const LinkFormat& format : {kPlain, kCrc}) {
    SetPanelConfigByte(kCfgSysFlags, format.crc ? kCfgCrcBit : 0);
    Peer p = Connect();
    // The rest begins 5A A5 03 81 03 02 07 08: a register read and two bytes more (with CRCs on,
    // a length too short for a read).
    const Bytes write = emulink::MakeVarWrite(format, 0x50, {0x5AA5, 0x0381, 0x0302, 0x0708});
    p.Send(Bytes(write.begin(), write.begin() + 6));
    SegmentGap();
    p.Send(Bytes(write.begin() + 6, write.end()));
    SegmentGap();
    p.Send(emulink::MakeVarRead(format, 0x50, 4));
    EXPECT_EQ(p.Next(), emulink::MakeFrame(format, 0x83,
                                           Bytes{0x00, 0x50, 0x04, 0x5A, 0xA5, 0x03, 0x81, 0x03, 0x02, 0x07, 0x08}.data(),
                                           11))
        << format.crc;
    editor_.Release(p.c);
  }
}

TEST_F(EditorLinkTest, MalformedFramesDroppedWithoutReply) {
  WriteVarInt16(0xFFFF, 0x7777);
  const std::vector<Bytes> bad = {
      {0x5A, 0xA5, 0x01, 0x80},                           // no register
      {0x5A, 0xA5, 0x02, 0x80, 0x03},                     // page register without its bytes
      {0x5A, 0xA5, 0x03, 0x80, 0x4A, 0x01},               // two-byte register with one
      {0x5A, 0xA5, 0x02, 0x81, 0x00},                     // no count
      {0x5A, 0xA5, 0x03, 0x81, 0xF0, 0x20},               // past register 255
      {0x5A, 0xA5, 0x03, 0x81, 0x00, 0xFF},               // reply past a send message
      {0x5A, 0xA5, 0x02, 0x82, 0xFF},                     // no address
      {0x5A, 0xA5, 0x07, 0x82, 0xFF, 0xFF, 1, 2, 3, 4},   // past the variable memory
      {0x5A, 0xA5, 0x05, 0x83, 0x00, 0x10, 0x01, 0x00},   // read with a longer length
      {0x5A, 0xA5, 0x04, 0x83, 0xFF, 0xFF, 0x02},         // past the variable memory
      {0x5A, 0xA5, 0x04, 0x83, 0x00, 0x00, 0xC8},         // reply past a send message
      {0x5A, 0xA5, 0x04, 0x84, 0x00, 0x00, 0x01},         // no channel in the mask
      {0x5A, 0xA5, 0x01, 0x84},                           // no mask
      {0x5A, 0xA5, 0x02, 0x90, 0x00},                     // unknown command
      {0x5A, 0xA5, 0x00},                                 // empty
  };
  Peer p = Connect();
  for (const Bytes& f : bad) {
    p.Send(f);
    EXPECT_EQ(p.ReadRegister(kPlain, 0x4A), 0) << int(f[3]);
  }
  EXPECT_EQ(ReadVarUInt16(0xFFFF), 0x7777);
  EXPECT_EQ(CurveWriteCount(0), 0u);
  EXPECT_EQ(TakeEvents(), std::vector<Event>{});
}

TEST_F(EditorLinkTest, EveryFrameOfASegmentAndSplitFrames) {
  Peer p = Connect();
  const Bytes joined = Cat({emulink::MakeVarWrite(kPlain, 0x30, {0x0102}), emulink::MakeVarWrite(kPlain, 0x31, {0x0304}),
                            emulink::MakeVarRead(kPlain, 0x30, 2)});
  p.Send(joined);
  EXPECT_EQ(p.Next(), (Bytes{0x5A, 0xA5, 0x08, 0x83, 0x00, 0x30, 0x02, 0x01, 0x02, 0x03, 0x04}));
  // A frame cut in two segments is joined.
  const Bytes write = emulink::MakeVarWrite(kPlain, 0x32, {0x0506, 0x0708});
  p.Send(Bytes(write.begin(), write.begin() + 5));
  SegmentGap();
  p.Send(Cat({Bytes(write.begin() + 5, write.end()), emulink::MakeVarRead(kPlain, 0x32, 2)}));
  EXPECT_EQ(p.Next(), (Bytes{0x5A, 0xA5, 0x08, 0x83, 0x00, 0x32, 0x02, 0x05, 0x06, 0x07, 0x08}));
  const std::vector<Event> events = TakeEvents();  // the writes' pending flag
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, EB_UPDATA);
}

TEST_F(EditorLinkTest, ConnectsAgainAfterTheEditorCloses) {
  Peer first = Connect();
  EXPECT_EQ(first.ReadRegister(kPlain, 0), 0);
  first.c->Shutdown();
  editor_.Release(first.c);
  // Messages made meanwhile must not end the process on a closed socket.
  const Bytes upload = {0x5A, 0xA5, 0x06, 0x83, 0x00, 0x20, 0x01, 0x00, 0x05};
  for (int i = 0; i < 8; ++i) EmuSendPush(upload.data(), int(upload.size()));
  Peer second = Connect();
  RegSet(0x30, 0x42);
  // Uploads made while the link was down may reach the new editor before the reply, if the link
  // had already dropped the old queue when they were made; they are whole frames either way.
  second.Send(emulink::MakeRegRead(kPlain, 0x30, 1));
  Bytes reply = second.Next();
  while (reply == upload) reply = second.Next();
  ASSERT_GE(reply.size(), 7u);
  EXPECT_EQ(reply[3], 0x81);
  EXPECT_EQ(reply[6], 0x42);
  EXPECT_EQ(EmuLinkConnected(), 1);
}

// Every message pushed while the link sleeps wakes it: each one arrives before the next is made.
TEST_F(EditorLinkTest, EachQueuedMessageWakesTheSleepingLink) {
  Peer p = Connect();
  p.ReadRegister(kPlain, 0);
  for (int i = 0; i < 200; ++i) {
    const uint8_t m[] = {0x5A, 0xA5, uint8_t(i), uint8_t(i >> 8)};
    ASSERT_EQ(EmuSendPush(m, sizeof m), 1);
    ASSERT_EQ(p.ReadBytes(sizeof m), Bytes(m, m + sizeof m)) << i;
    // Now and then let the link fall asleep before the next push.
    if (i % 20 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Messages of every length from two threads, far more than the socket holds while the editor
// is not reading: each thread's messages arrive whole, in order, as one byte stream.
TEST_F(EditorLinkTest, GatheredSendsKeepOrderAndBytesThroughAFullSocket) {
  // The link moves to an editor with a small receive window.
  SmallWindowEditor small;
  ASSERT_NE(small.Port(), 0);
  Peer first = Connect();
  EmuLinkSetPort(small.Port());
  first.c->Shutdown();
  editor_.Release(first.c);
  std::unique_ptr<plat::TcpConnection> connection = small.Accept();
  ASSERT_NE(connection, nullptr);
  Peer p;
  p.c = connection.get();
  ASSERT_EQ(p.ReadBytes(emulink::kClientGreeting.size()).size(), emulink::kClientGreeting.size());
  p.Send(Bytes(emulink::kServerGreeting.begin(), emulink::kServerGreeting.end()));
  p.ReadRegister(kPlain, 0);
  constexpr int kPerThread = 40000;  // about 5 MB from each thread, more than the socket holds
  auto message = [](int thread, int i) {
    Bytes m(size_t(1 + (i * 37 + thread * 11) % kSendMessageBytes));
    m[0] = uint8_t(thread);
    for (size_t k = 1; k < m.size(); ++k) m[k] = uint8_t(i + k);
    if (m.size() >= 3) {
      m[1] = uint8_t(i >> 8);
      m[2] = uint8_t(i);
    }
    return m;
  };
  std::vector<std::thread> writers;
  std::atomic<int> writersDone{0};
  for (int t = 0; t < 2; ++t)
    writers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        const Bytes m = message(t, i);
        do {
          while (EmuSendPending() >= kSendFifoMessages) std::this_thread::sleep_for(std::chrono::microseconds(50));
        } while (!EmuSendPush(m.data(), int(m.size())));  // the other thread may have taken the room
      }
      ++writersDone;
    });
  struct Join {
    std::vector<std::thread>& threads;
    ~Join() {
      for (auto& w : threads) w.join();
    }
  } join{writers};
  // Nothing is read until the socket is full: the queue then stays full.
  for (int fullFor = 0; fullFor < 20 && writersDone < 2;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    fullFor = EmuSendPending() == kSendFifoMessages ? fullFor + 1 : 0;
  }
  // A thread's lengths are known in advance, so the stream is taken apart by trying the next
  // message of each thread.
  int next[2] = {0, 0};
  Bytes stream;
  size_t at = 0;
  while (next[0] < kPerThread || next[1] < kPerThread) {
    bool matched = false;
    for (int t = 0; t < 2 && !matched; ++t) {
      if (next[t] == kPerThread) continue;
      const Bytes m = message(t, next[t]);
      if (stream.size() - at >= m.size() && std::equal(m.begin(), m.end(), stream.begin() + long(at))) {
        at += m.size();
        ++next[t];
        matched = true;
      }
    }
    if (matched) continue;
    ASSERT_LT(stream.size() - at, size_t(kSendMessageBytes)) << "bytes at " << at << " are no thread's next message";
    const Bytes more = p.ReadBytes(1);
    ASSERT_EQ(more.size(), 1u) << next[0] << " " << next[1];
    stream.insert(stream.end(), more.begin(), more.end());
    uint8_t in[65536];
    plat::RecvResult r = p.c->Receive(in, sizeof in, 0);
    if (r.status == plat::RecvResult::Data) stream.insert(stream.end(), in, in + r.size);
  }
  EXPECT_EQ(at, stream.size());
}

// A reply made on the link goes out behind every message queued before the read came, also
// when the link takes the queued message and the read in the same wake-up.
TEST_F(EditorLinkTest, RepliesGoOutBehindTheMessagesQueuedBeforeThem) {
  Peer p = Connect();
  p.ReadRegister(kPlain, 0);
  const Bytes read = emulink::MakeVarRead(kPlain, 0x30, 1);
  for (int i = 0; i < 300; ++i) {
    WriteVarInt16(0x30, uint16_t(i));
    const Bytes upload = emulink::MakeVarRead(kPlain, uint16_t(0x100 + i), 1);  // any whole frame
    ASSERT_EQ(EmuSendPush(upload.data(), int(upload.size())), 1);
    p.Send(read);
    ASSERT_EQ(p.Next(), upload) << i;
    const Bytes reply = p.Next();
    ASSERT_EQ(reply.size(), 9u) << i;
    EXPECT_EQ(reply[7] << 8 | reply[8], i);
  }
  EXPECT_EQ(EmuSendPending(), 0);
}

// A stop ends a sleeping session, however long its nap: the link thread returns long before the
// ten-minute nap would end.
TEST_F(EditorLinkTest, StopEndsTheSleepingSession) {
  Peer p = Connect();
  p.ReadRegister(kPlain, 0);
  EmuLinkStop();
  ASSERT_TRUE(LinkEnds());
  link_.join();
  EXPECT_EQ(EmuLinkConnected(), 0);
}

// Frames handled straight (not through the link) post their own EB_UPDATA when they changed
// something.
TEST_F(EditorLinkTest, DirectFramesPostTheirUpdate) {
  struct Case {
    Bytes frame;
    size_t events;
  } cases[] = {{emulink::MakeVarWrite(kPlain, 0x20, {0x1234}), 1},
               {emulink::MakeCurveWrite(kPlain, 0x01, {7}), 1},
               {emulink::MakeRegWrite(kPlain, 0x30, {0x01}), 0},
               {{0x5A, 0xA5, 0x07, 0x82, 0xFF, 0xFF, 1, 2, 3, 4}, 0}};
  for (const Case& c : cases) {
    EmuLinkHandleFrame(c.frame.data(), c.frame.size());
    const std::vector<Event> events = TakeEvents();
    ASSERT_EQ(events.size(), c.events) << int(c.frame[3]);
    if (c.events) {
      EXPECT_EQ(events[0].code, EB_UPDATA);
    }
  }
  EXPECT_EQ(ReadVarUInt16(0x20), 0x1234);
}

TEST_F(EditorLinkTest, UploadAfterATouchArrivesAsItsFrame) {
  const std::string root = std::string(TARN_TEST_OUT) + "/editorlink_upload/";
  plat::DeleteTree(root);
  ASSERT_TRUE(plat::CreateFolder(root + "tmpEmu/Tarn_Set/Tarn_Res"));
  EmuSetRoot(root);
  tarn::ProjectRoot* project = tarn::NewProjectRoot();
  auto* page = new tarn::ProjectPage;
  tarn::SetPagePictureName(page->record, "0.jpg");
  tarn::AppendPage(project, page);
  tarn::ControlRecord* input = tarn::MakeControlRecord(0xFE00, "in", 0, 0, 0, 50, 20, nullptr);
  tarn::PutU16(input->bytes.data(), layout::touch::varAddress, 0x0020);
  tarn::AppendControl(page, input);
  Bytes file;
  ASSERT_EQ(tarn::BuildProjectFile(project, file), 1);
  tarn::DeleteProjectRoot(project);
  ASSERT_TRUE(plat::WriteFile(root + "tmpEmu/Tarn_Set/tarnuart.prj", file));
  ASSERT_EQ(EmuLoadProject(kEmuProjectPath), 1);
  EmuRecord* touched = tarn::ListItems<EmuRecord>(EmuGetPage(0)->touchList).at(0);

  Peer p = Connect();
  p.ReadRegister(kPlain, 0);
  const uint8_t value[] = {0x00, 0x05};
  SendVarChange(touched->data(), value, 2);
  EXPECT_EQ(p.Next(), (Bytes{0x5A, 0xA5, 0x06, 0x83, 0x00, 0x20, 0x01, 0x00, 0x05}));
  EmuFreeProject();
  EmuSetRoot("");
  plat::DeleteTree(root);
}

}  // namespace

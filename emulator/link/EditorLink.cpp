#include "emulator/link/EditorLink.h"
#include "platform/console/Console.h"

#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "emulator/project/DataFiles.h"
#include "emulator/state/EmuClock.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/state/PanelRegisters.h"
#include "emulator/state/RegisterFile.h"
#include "emulator/state/SendFifo.h"
#include "emulator/state/VarMemory.h"
#include "platform/net/Tcp.h"
#include "shared/link/Crc16.h"
#include "shared/link/LinkStream.h"

namespace {

constexpr int kConnectTimeoutMs = 100;
constexpr unsigned kReconnectPauseMs = 200;
constexpr uint64_t kHandshakeLimitMs = 3000;
constexpr int kHandshakeTryMs = 100;
// The session sleeps on the socket and the send queue's wake fd; this is only its longest nap.
constexpr int kIdlePollMs = 100;
std::atomic<int> g_idlePollMs{kIdlePollMs};
// Without a wake fd the queue is looked at this often.
constexpr int kQueuePollMs = 1;
constexpr size_t kReadBytes = 64 * 1024;
constexpr size_t kGreetingReadBytes = 4096;
// A partial frame not completed by bytes arriving within this quiet time is given up, so one
// truncated frame cannot swallow the frames after it.
constexpr uint64_t kPartialFrameQuietMs = 50;

std::atomic<uint16_t> g_port{emulink::kPort};
std::atomic<int> g_stop{0};
std::atomic<int> g_connected{0};
std::atomic<uint32_t> g_partialsDropped{0};

std::atomic<uint32_t> g_curveCount[kCurveChannels];
std::atomic<uint16_t> g_curveSamples[kCurveChannels][kCurveSamples];

bool Stopping() { return g_stop.load(std::memory_order_acquire) != 0; }

// Drops the messages made while no editor listens: they go nowhere.
void DropQueued() {
  uint8_t drop[kSendMessageBytes];
  while (EmuSendPop(drop)) {
  }
}

// Pauses `ms` of real time on the wake fd: a stop ends the pause at once; messages pushed
// meanwhile are dropped and the pause goes on.
void PauseMs(unsigned ms) {
  const int wake = EmuSendWakeFd();  // -1: poll only waits
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!Stopping()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) return;
    pollfd p{wake, POLLIN, 0};
    if (poll(&p, 1, int(left)) > 0) {
      EmuSendTakeWake();
      DropQueued();
    }
  }
}

uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

void QueueReply(const uint8_t* frame, size_t size);

void PushFrame(const uint8_t* frame, size_t size, uint8_t command) {
  if (!size) {
    ConsolePrintf("EmuLinkFrame 0x%02X: reply does not fit a send message, dropped\n", command);
    return;
  }
  QueueReply(frame, size);
}

void ReadRegisters(const uint8_t* data) {
  const int reg = data[0];
  const size_t count = data[1];
  if (reg + count > size_t(kRegisterCount)) {
    ConsolePrintf("EmuLinkFrame 0x81: %zu registers from 0x%02X pass register 255, dropped\n", count, reg);
    return;
  }
  uint8_t registers[kRegisterCount];
  HostReadRegisters(registers, reg, count);
  uint8_t out[kSendMessageBytes];
  PushFrame(out, emulink::BuildRegReadReply(out, sizeof out, EmuLinkFormat(), uint8_t(reg), registers, count),
            emulink::kReadRegister);
}

// True when the variables changed.
bool WriteVariables(const uint8_t* data, size_t size) {
  const uint16_t address = Be16(data);
  const size_t bytes = size - 2;
  if (size_t(address) * 2 + bytes > kVarBytes) {
    ConsolePrintf("EmuLinkFrame 0x82: %zu bytes at 0x%04X pass the variable memory, dropped\n", bytes, address);
    return false;
  }
  WriteVarBytes(address, data + 2, bytes);
  return true;
}

void ReadVariables(const uint8_t* data) {
  const uint16_t address = Be16(data);
  const size_t words = data[2];
  if (address + words > kVarWords) {
    ConsolePrintf("EmuLinkFrame 0x83: %zu words at 0x%04X pass the variable memory, dropped\n", words, address);
    return;
  }
  uint8_t bytes[2 * 255];
  ReadVarBytes(bytes, address, 2 * words);
  uint8_t out[kSendMessageBytes];
  PushFrame(out, emulink::BuildVarReadReply(out, sizeof out, EmuLinkFormat(), emulink::kReadVariables, address,
                                            bytes, 2 * words),
            emulink::kReadVariables);
}

// True when samples were taken.
bool WriteCurves(const uint8_t* data, size_t size) {
  const uint8_t mask = data[0] & ((1u << kCurveChannels) - 1);
  if (!mask) {
    ConsolePrintf("EmuLinkFrame 0x84: mask 0x%02X names no channel, dropped\n", data[0]);
    return false;
  }
  const size_t samples = (size - 1) / 2;
  int channel = -1;
  for (size_t i = 0; i < samples; ++i) {
    do channel = (channel + 1) % kCurveChannels;
    while (!(mask & (1u << channel)));
    const uint32_t w = g_curveCount[channel].load(std::memory_order_relaxed);
    g_curveSamples[channel][w % kCurveSamples].store(Be16(data + 1 + 2 * i), std::memory_order_relaxed);
    g_curveCount[channel].store(w + 1, std::memory_order_release);
  }
  return true;
}

// The action of one whole frame whose length fits its command (and whose CRC, if any, is good);
// true when variables or curves changed, for the caller's one EB_UPDATA (the event is a pending
// flag, so one per received chunk is as good as one per frame).
inline bool ActOnFrame(const uint8_t* frame, bool crc) {
  const size_t length = frame[2];
  const uint8_t command = frame[3];
  const uint8_t* data = frame + 4;
  const size_t dataSize = length - 1 - (crc ? 2 : 0);
  switch (command) {
    case emulink::kWriteRegister: HostWriteRegister(data[0], data + 1, int(dataSize - 1)); break;
    case emulink::kReadRegister: ReadRegisters(data); break;
    case emulink::kWriteVariables: return WriteVariables(data, dataSize);
    case emulink::kReadVariables:
      if (length != emulink::MinLength(command, crc)) {
        ConsolePrintf("EmuLinkFrame 0x83: length %zu, dropped\n", length);
        break;
      }
      ReadVariables(data);
      break;
    case emulink::kWriteCurves: return WriteCurves(data, dataSize);
    default: ConsolePrintf("EmuLinkFrame 0x%02X: unknown command, dropped\n", command); break;
  }
  return false;
}

// The checks of a frame's length and CRC (with `crc`: frames carry a CRC now), then its action.
bool HandleFrame(const uint8_t* frame, size_t size, bool crc) {
  if (!frame || size < 4 || size != size_t(frame[2]) + 3) return false;
  const size_t length = frame[2];
  const uint8_t command = frame[3];
  if (length < emulink::MinLength(command, crc)) {
    ConsolePrintf("EmuLinkFrame 0x%02X: length %zu too short, dropped\n", command, length);
    return false;
  }
  if (crc) {
    uint8_t mine[2];
    CalcFrameCrc16(frame + 3, length - 2, mine);
    if (mine[0] != frame[length + 1] || mine[1] != frame[length + 2]) {
      ConsolePrintf("EmuLinkFrame 0x%02X: bad CRC, dropped\n", command);
      return false;
    }
  }
  return ActOnFrame(frame, crc);
}

// ---- The connection ----

// What stays of one connection: the stream's reassembler and the bytes in flight.
struct Session {
  explicit Session(std::unique_ptr<plat::TcpConnection> c) : connection(std::move(c)), in(kReadBytes) {}
  std::unique_ptr<plat::TcpConnection> connection;
  emulink::FrameReassembler frames;
  uint64_t lastReceivedMs = 0;  // when the last bytes arrived
  std::vector<uint8_t> in;
  // Queued messages gathered for one send; outSent of outLength have gone.
  uint8_t out[kSendFifoBytes];
  size_t outLength = 0;
  size_t outSent = 0;
};

// The session whose frames this thread is handling (the link thread inside FeedFrames).
thread_local Session* t_session = nullptr;

// A reply goes out behind everything queued before it. On the link thread it is put straight
// into the session's output, behind the unsent bytes and the queue's messages, so the link does
// not wake itself for it; where that does not fit, and on any other thread, it is queued.
void QueueReply(const uint8_t* frame, size_t size) {
  if (Session* s = t_session) {
    if (s->outSent > 0) {
      std::memmove(s->out, s->out + s->outSent, s->outLength - s->outSent);
      s->outLength -= s->outSent;
      s->outSent = 0;
    }
    s->outLength += EmuSendPopAll(s->out + s->outLength, sizeof s->out - s->outLength);
    if (EmuSendPending() == 0 && size <= sizeof s->out - s->outLength) {
      std::memcpy(s->out + s->outLength, frame, size);
      s->outLength += size;
      return;
    }
  }
  EmuSendPush(frame, int(size));
}

// Drops a partial frame once the link has been quiet for kPartialFrameQuietMs.
void DropStalePartial(Session& s) {
  if (s.frames.Pending() == 0 || EmuTickMs() - s.lastReceivedMs < kPartialFrameQuietMs) return;
  ConsolePrintf("EmuLinkFrame: %zu bytes of an unfinished frame dropped after %u ms without data\n",
              s.frames.Pending(), unsigned(kPartialFrameQuietMs));
  s.frames.Reset();
  g_partialsDropped.fetch_add(1, std::memory_order_release);
}

void FeedFrames(Session& s, const uint8_t* data, size_t size) {
  DropStalePartial(s);
  s.lastReceivedMs = EmuTickMs();
  emulink::FrameReassembler::Options options = s.frames.GetOptions();
  options.crc = PanelFrameCrcOn() != 0;
  s.frames.SetOptions(options);
  // Frames coming closer than the quiet time must not all be swallowed by one truncated frame: a
  // read that is itself a whole frame from its header on starts afresh.
  if (s.frames.ReadRestartsFrame(data, size)) {
    ConsolePrintf("EmuLinkFrame: %zu bytes of an unfinished frame dropped, a new frame began\n", s.frames.Pending());
    s.frames.Reset();
    g_partialsDropped.fetch_add(1, std::memory_order_release);
  }
  bool changed = false;
  // The reassembler has checked each frame's length and CRC as the CRC switch stood at the start
  // of the read; a register write may switch it for the frames behind it, which are then checked
  // again as it stands.
  bool crc = options.crc;
  t_session = &s;
  s.frames.FeedWith(
      data, size,
      [&](const uint8_t* frame, size_t n) {
        changed |= crc == options.crc ? ActOnFrame(frame, crc) : HandleFrame(frame, n, crc);
        if (frame[3] == emulink::kWriteRegister) crc = PanelFrameCrcOn() != 0;
      },
      [](const uint8_t*, size_t) {});
  t_session = nullptr;
  if (changed) PostEBMessage(nullptr, EB_UPDATA, 0, 0);
}

// Collects the server greeting; bytes after it go to the frames. False when the connection
// ended or a stop came first.
bool WaitServerHandshake(Session& s) {
  emulink::GreetingCollector greeting(emulink::kServerGreeting);
  uint8_t in[kGreetingReadBytes];
  while (!Stopping()) {
    plat::RecvResult got = s.connection->Receive(in, sizeof in, 50);
    if (got.status == plat::RecvResult::Timeout) continue;
    if (got.status != plat::RecvResult::Data) return false;
    size_t at = 0;
    while (at < got.size) {
      at += greeting.Feed(in + at, got.size - at);
      if (greeting.GetState() == emulink::GreetingCollector::State::Mismatched) {
        ConsolePrintf("editor link: unexpected greeting \"%s\", waiting for another\n", greeting.Received().c_str());
        greeting.Reset();
      } else if (greeting.GetState() == emulink::GreetingCollector::State::Matched) {
        ConsolePrintf("rcvData = %s\n", greeting.Received().c_str());
        FeedFrames(s, in + at, got.size - at);
        return true;
      }
    }
  }
  return false;
}

// Sends what can go without waiting: the rest of the gathered bytes, then everything queued
// behind them, many messages to a send. False when the connection failed.
bool SendPending(Session& s) {
  const int fd = s.connection->Fd();
  for (;;) {
    if (s.outSent == s.outLength) {
      s.outLength = EmuSendPopAll(s.out, sizeof s.out);
      s.outSent = 0;
      if (!s.outLength) return true;
    }
    ssize_t n = send(fd, s.out + s.outSent, s.outLength - s.outSent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      s.outSent += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    ConsolePrintf("Send fial!!!\n");
    return false;
  }
}

// How long the session may sleep: until a held partial frame is due to be given up, else its
// longest nap; a stop, a queued message and the socket wake it sooner.
int SessionTimeoutMs(const Session& s, int wake) {
  if (wake < 0) return kQueuePollMs;
  const int nap = g_idlePollMs.load(std::memory_order_relaxed);
  if (s.frames.Pending() == 0) return nap;
  const uint64_t quiet = EmuTickMs() - s.lastReceivedMs;
  if (quiet >= kPartialFrameQuietMs) return 0;
  const uint64_t left = kPartialFrameQuietMs - quiet;
  return left < uint64_t(nap) ? int(left) : nap;
}

// Receives and sends until the connection ends or a stop comes.
void RunSession(Session& s) {
  const int fd = s.connection->Fd();
  const int wake = EmuSendWakeFd();
  while (!Stopping()) {
    if (EmuTransFramesLeft() != 0) EmuSendTransFrames();
    if (!SendPending(s)) return;
    DropStalePartial(s);
    pollfd p[2] = {{fd, short(POLLIN | (s.outSent < s.outLength ? POLLOUT : 0)), 0}, {wake, POLLIN, 0}};
    int r = poll(p, 2, SessionTimeoutMs(s, wake));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || (p[0].revents & (POLLERR | POLLNVAL))) {
      ConsolePrintf("socket fial!!!\n");
      return;
    }
    // Taken before the queue is looked at again, so a push after that look wakes the next poll.
    if (p[1].revents & POLLIN) EmuSendTakeWake();
    if (!(p[0].revents & (POLLIN | POLLHUP))) continue;
    plat::RecvResult got = s.connection->Receive(s.in.data(), s.in.size(), 0);
    if (got.status == plat::RecvResult::Data) {
      FeedFrames(s, s.in.data(), got.size);
    } else if (got.status == plat::RecvResult::Closed) {
      ConsolePrintf("editor link closed\n");
      return;
    } else if (got.status == plat::RecvResult::Error) {
      ConsolePrintf("socket fial!!!\n");
      return;
    }
  }
}

}  // namespace

// ---- Frames ----

emulink::LinkFormat EmuLinkFormat() {
  emulink::LinkFormat f;
  uint8_t header[2];
  PanelFrameHeader(header);
  f.header1 = header[0];
  f.header2 = header[1];
  f.crc = PanelFrameCrcOn() != 0;
  return f;
}

void EmuLinkHandleFrame(const uint8_t* frame, size_t size) {
  if (HandleFrame(frame, size, PanelFrameCrcOn() != 0)) PostEBMessage(nullptr, EB_UPDATA, 0, 0);
}

void CopyWordsBE(uint16_t* destination, const uint8_t* source, size_t count, int bigEndian) {
  if (!bigEndian) {
    std::memcpy(destination, source, 2 * count);
    return;
  }
  for (size_t i = 0; i < count; ++i) destination[i] = Be16(source + 2 * i);
}

uint32_t CurveWriteCount(int channel) {
  if (channel < 0 || channel >= kCurveChannels) return 0;
  return g_curveCount[channel].load(std::memory_order_acquire);
}

uint16_t CurveSample(int channel, int position) {
  if (channel < 0 || channel >= kCurveChannels) return 0;
  return g_curveSamples[channel][unsigned(position) % kCurveSamples].load(std::memory_order_relaxed);
}

void CurveChannelsReset() {
  for (int c = 0; c < kCurveChannels; ++c) {
    for (auto& s : g_curveSamples[c]) s.store(0, std::memory_order_relaxed);
    g_curveCount[c].store(0, std::memory_order_release);
  }
}

// ---- The thread ----

void EmuLinkSetPort(uint16_t port) { g_port.store(port, std::memory_order_relaxed); }
void EmuLinkSetIdleWaitMs(int ms) { g_idlePollMs.store(ms > 0 ? ms : kIdlePollMs, std::memory_order_relaxed); }
void EmuLinkStop() {
  g_stop.store(1, std::memory_order_release);
  EmuSendWakeLink();
}
void EmuLinkClearStop() { g_stop.store(0, std::memory_order_release); }
int EmuLinkConnected() { return g_connected.load(std::memory_order_acquire); }
uint32_t EmuLinkPartialFramesDropped() { return g_partialsDropped.load(std::memory_order_acquire); }

int SendClientHandshake(int socket) {
  const auto* text = reinterpret_cast<const uint8_t*>(emulink::kClientGreeting.data());
  const size_t size = emulink::kClientGreeting.size();
  size_t sent = 0;
  const uint64_t start = EmuTickMs();
  while (sent < size) {
    pollfd p{socket, POLLOUT, 0};
    int r = poll(&p, 1, kHandshakeTryMs);
    if (r < 0 && errno != EINTR) return -1;
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return -1;
    if (r > 0 && (p.revents & POLLOUT)) {
      ssize_t n = send(socket, text + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) sent += size_t(n);
      else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
    }
    if (sent < size && EmuTickMs() - start >= kHandshakeLimitMs) return -1;
  }
  return int(sent);
}

void* SocketLinkThread(void*) {
  while (!Stopping()) {
    DropQueued();
    int error = 0;
    auto connection = plat::ConnectLoopback(g_port.load(std::memory_order_relaxed), kConnectTimeoutMs, &error);
    if (!connection) {
      PauseMs(kReconnectPauseMs);
      continue;
    }
    ConsolePrintf("socket connect ok ret =\n");
    Session session(std::move(connection));
    if (SendClientHandshake(session.connection->Fd()) < 0) {
      ConsolePrintf("editor link: greeting not sent\n");
      PauseMs(kReconnectPauseMs);
      continue;
    }
    if (!WaitServerHandshake(session)) continue;
    g_connected.store(1, std::memory_order_release);
    EmuSendTransFrames();
    RunSession(session);
    g_connected.store(0, std::memory_order_release);
    session.connection->Close();
  }
  return nullptr;
}

// The emulator's link on loopback, each case beside a baseline of plain TCP doing the same
// exchange, measured alternately in the same run and reported as a ratio:
// - 0x82 variable writes: a batch of 256 writes ending with a 0x81 read whose reply shows the
//   link has handled every write, beside a TCP sink that takes the same bytes and answers the
//   batch's read with a reply of the same size (goal 1.2, on a quiet machine: the median of
//   several runs);
// - upload latency: a message pushed on the send queue until the editor has it, beside a relay
//   thread passing the same bytes from one socket to another (the same two thread wake-ups);
// - a burst of 64 queued uploads until the editor has them all, beside the relay.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "emulator/link/EditorLink.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/SendFifo.h"
#include "platform/net/Tcp.h"
#include "shared/link/EmuLinkFrame.h"
#include "shared/link/LinkStream.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
constexpr int kFramesPerBatch = 256;
constexpr int kWordsPerFrame = 16;
constexpr int kBurst = 64;

Bytes WriteBatch() {
  Bytes out;
  std::vector<uint16_t> words(kWordsPerFrame);
  for (int f = 0; f < kFramesPerBatch; ++f) {
    for (int w = 0; w < kWordsPerFrame; ++w) words[size_t(w)] = uint16_t(f * 31 + w);
    Bytes frame = emulink::MakeVarWrite({}, uint16_t(0x1000 + f * kWordsPerFrame), words);
    out.insert(out.end(), frame.begin(), frame.end());
  }
  return out;
}

// A 0x83 upload as a touched input control makes it.
const Bytes kUpload = {0x5A, 0xA5, 0x06, 0x83, 0x00, 0x20, 0x01, 0x00, 0x05};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

bool ReadExactly(plat::TcpConnection& c, uint8_t* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    plat::RecvResult r = c.Receive(out + got, n - got, 5000);
    if (r.status != plat::RecvResult::Data) return false;
    got += r.size;
  }
  return true;
}

// Hands a server's connection to the benchmark thread and holds it until the end.
class Handoff {
 public:
  void Serve(plat::TcpConnection& c) {
    std::unique_lock<std::mutex> hold(mutex_);
    connection_ = &c;
    changed_.notify_all();
    changed_.wait(hold, [&] { return done_; });
  }
  plat::TcpConnection* Wait() {
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait(hold, [&] { return connection_ != nullptr; });
    return connection_;
  }
  void Finish() {
    std::lock_guard<std::mutex> hold(mutex_);
    done_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  plat::TcpConnection* connection_ = nullptr;
  bool done_ = false;
};

// The emulator's link thread connected to an editor played by the benchmark thread.
class LinkUnderTest {
 public:
  bool Start() {
    InitEBMessageQueue();
    EmuSendClear();
    if (!server_.Listen(0) || !server_.Start([this](plat::TcpConnection& c) { handoff_.Serve(c); })) return false;
    EmuLinkSetPort(server_.Port());
    EmuLinkClearStop();
    link_ = std::thread(SocketLinkThread, nullptr);
    editor_ = handoff_.Wait();
    uint8_t hello[64];
    if (!ReadExactly(*editor_, hello, emulink::kClientGreeting.size())) return false;
    if (!editor_->SendAll(emulink::kServerGreeting.data(), emulink::kServerGreeting.size())) return false;
    // Connected once a read is answered.
    const Bytes read = emulink::MakeRegRead({}, 0, 1);
    uint8_t reply[7];
    return editor_->SendAll(read.data(), read.size()) && ReadExactly(*editor_, reply, sizeof reply);
  }
  ~LinkUnderTest() {
    EmuLinkStop();
    if (link_.joinable()) link_.join();
    handoff_.Finish();
    server_.Stop();
  }
  plat::TcpConnection& Editor() { return *editor_; }

 private:
  plat::TcpServer server_;
  Handoff handoff_;
  std::thread link_;
  plat::TcpConnection* editor_ = nullptr;
};

// A server whose handler runs on its own thread, and the benchmark's connection to it.
class PlainPeer {
 public:
  explicit PlainPeer(plat::TcpServer::ClientHandler handler) {
    if (server_.Listen(0) && server_.Start(std::move(handler))) client_ = plat::ConnectLoopback(server_.Port(), 1000);
  }
  ~PlainPeer() {
    if (client_) client_->Close();
    server_.Stop();
  }
  plat::TcpConnection* Client() { return client_.get(); }

 private:
  plat::TcpServer server_;
  std::unique_ptr<plat::TcpConnection> client_;
};

void Report(benchmark::State& state, double mine, double baseline, const char* mineName, const char* baseName) {
  const double n = double(state.iterations());
  state.counters[mineName] = mine / n * 1e6;
  state.counters[baseName] = baseline / n * 1e6;
  state.counters["ratio"] = baseline > 0 ? mine / baseline : 0;
}

void BM_LinkVarWrites(benchmark::State& state) {
  LinkUnderTest link;
  const Bytes batch = WriteBatch();
  const Bytes read = emulink::MakeRegRead({}, 0, 1);
  constexpr size_t kReply = 7;
  const size_t total = batch.size() + read.size();
  // The sink takes the bytes as they come and answers once a whole batch is in.
  PlainPeer sink([total](plat::TcpConnection& c) {
    std::vector<uint8_t> in(64 * 1024);
    const uint8_t reply[kReply] = {0x5A, 0xA5, 0x04, 0x81, 0x00, 0x01, 0x00};
    size_t got = 0;
    for (;;) {
      plat::RecvResult r = c.Receive(in.data(), in.size(), -1);
      if (r.status != plat::RecvResult::Data) return;
      for (got += r.size; got >= total; got -= total)
        if (!c.SendAll(reply, sizeof reply)) return;
    }
  });
  if (!link.Start() || !sink.Client()) {
    state.SkipWithError("no link or no sink");
    return;
  }
  Bytes whole = batch;
  whole.insert(whole.end(), read.begin(), read.end());
  uint8_t reply[kReply];
  double linkSeconds = 0, sinkSeconds = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    if (!link.Editor().SendAll(whole.data(), whole.size()) || !ReadExactly(link.Editor(), reply, sizeof reply)) {
      state.SkipWithError("no reply from the link");
      break;
    }
    const double l = Seconds(start);
    start = Clock::now();
    if (!sink.Client()->SendAll(whole.data(), whole.size()) || !ReadExactly(*sink.Client(), reply, sizeof reply)) {
      state.SkipWithError("no reply from the sink");
      break;
    }
    sinkSeconds += Seconds(start);
    linkSeconds += l;
    state.SetIterationTime(l);
  }
  state.SetItemsProcessed(state.iterations() * kFramesPerBatch);
  state.SetBytesProcessed(state.iterations() * int64_t(batch.size()));
  Report(state, linkSeconds, sinkSeconds, "link_us", "sink_ack_us");
  state.counters["goal"] = 1.2;
}
BENCHMARK(BM_LinkVarWrites)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The relay: every byte in goes straight back out on the same connection from the server's
// thread, so a send and its arrival cost one wake-up of another thread and one of the reader.
void Relay(plat::TcpConnection& c) {
  uint8_t in[64 * 1024];
  for (;;) {
    plat::RecvResult r = c.Receive(in, sizeof in, -1);
    if (r.status != plat::RecvResult::Data || !c.SendAll(in, r.size)) return;
  }
}

// `messages` uploads pushed on the send queue at once, until the editor has every byte; the
// same bytes through the relay.
void Uploads(benchmark::State& state, int messages) {
  LinkUnderTest link;
  PlainPeer relay(Relay);
  if (!link.Start() || !relay.Client()) {
    state.SkipWithError("no link or no relay");
    return;
  }
  Bytes all;
  for (int i = 0; i < messages; ++i) all.insert(all.end(), kUpload.begin(), kUpload.end());
  Bytes back(all.size());
  double linkSeconds = 0, relaySeconds = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < messages; ++i) EmuSendPush(kUpload.data(), int(kUpload.size()));
    if (!ReadExactly(link.Editor(), back.data(), back.size())) {
      state.SkipWithError("uploads did not arrive");
      break;
    }
    const double l = Seconds(start);
    start = Clock::now();
    if (!relay.Client()->SendAll(all.data(), all.size()) || !ReadExactly(*relay.Client(), back.data(), back.size())) {
      state.SkipWithError("the relay did not answer");
      break;
    }
    relaySeconds += Seconds(start);
    linkSeconds += l;
    state.SetIterationTime(l);
  }
  Report(state, linkSeconds, relaySeconds, "link_us", "tcp_relay_us");
}

void BM_LinkUploadLatency(benchmark::State& state) { Uploads(state, 1); }
void BM_LinkUploadBurst64(benchmark::State& state) { Uploads(state, kBurst); }
BENCHMARK(BM_LinkUploadLatency)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinkUploadBurst64)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// 0x82 variable writes through the emulator's link on loopback, beside a plain TCP echo of the
// same bytes. Each batch of writes ends with a 0x81 read whose reply shows that the link has
// handled every write before it.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "emulator/core/EditorLink.h"
#include "emulator/core/EventQueue.h"
#include "platform/net/Tcp.h"
#include "shared/link/EmuLinkFrame.h"
#include "shared/link/LinkStream.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kFramesPerBatch = 256;
constexpr int kWordsPerFrame = 16;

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

// Hands the server's connection to the benchmark thread and holds it until the end.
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

bool ReadExactly(plat::TcpConnection& c, uint8_t* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    plat::RecvResult r = c.Receive(out + got, n - got, 5000);
    if (r.status != plat::RecvResult::Data) return false;
    got += r.size;
  }
  return true;
}

void BM_LinkVarWrites(benchmark::State& state) {
  InitEBMessageQueue();
  plat::TcpServer server;
  Handoff handoff;
  if (!server.Listen(0) || !server.Start([&](plat::TcpConnection& c) { handoff.Serve(c); })) {
    state.SkipWithError("no server");
    return;
  }
  EmuLinkSetPort(server.Port());
  EmuLinkClearStop();
  std::thread link(SocketLinkThread, nullptr);
  plat::TcpConnection* c = handoff.Wait();
  uint8_t hello[32];
  ReadExactly(*c, hello, emulink::kClientGreeting.size());
  c->SendAll(emulink::kServerGreeting.data(), emulink::kServerGreeting.size());

  const Bytes batch = WriteBatch();
  const Bytes read = emulink::MakeRegRead({}, 0, 1);
  uint8_t reply[7];
  for (auto _ : state) {
    c->SendAll(batch.data(), batch.size());
    c->SendAll(read.data(), read.size());
    if (!ReadExactly(*c, reply, sizeof reply)) {
      state.SkipWithError("no reply");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kFramesPerBatch);
  state.SetBytesProcessed(state.iterations() * int64_t(batch.size()));
  EmuLinkStop();
  link.join();
  handoff.Finish();
  server.Stop();
}
BENCHMARK(BM_LinkVarWrites)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TcpEchoSameBytes(benchmark::State& state) {
  plat::TcpServer server;
  const bool ok = server.Listen(0) && server.Start([](plat::TcpConnection& c) {
    uint8_t buffer[4096];
    for (;;) {
      plat::RecvResult r = c.Receive(buffer, sizeof buffer, -1);
      if (r.status != plat::RecvResult::Data || !c.SendAll(buffer, r.size)) return;
    }
  });
  auto c = ok ? plat::ConnectLoopback(server.Port(), 1000) : nullptr;
  if (!c) {
    state.SkipWithError("no echo server");
    return;
  }
  const Bytes batch = WriteBatch();
  Bytes back(batch.size());
  for (auto _ : state) {
    c->SendAll(batch.data(), batch.size());
    if (!ReadExactly(*c, back.data(), back.size())) {
      state.SkipWithError("no echo");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kFramesPerBatch);
  state.SetBytesProcessed(state.iterations() * int64_t(batch.size()));
  c->Close();
  server.Stop();
}
BENCHMARK(BM_TcpEchoSameBytes)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

/*
 * Accepts emulator connections and runs each through a greeting exchange and then a session that
 * shows and logs what arrives. Start hands ClientLoop to the TCP server, which calls it for each
 * connection on a client thread; only a peer whose greeting matches in time gets the server
 * greeting and reaches Session. All sessions share host_, so its callbacks and log are used from
 * several threads at once.
 */
#include "editor/comm/LinkServer.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "editor/comm/CommLog.h"
#include "editor/comm/CommText.h"
#include "platform/console/Console.h"
#include "shared/link/LinkStream.h"

namespace {

constexpr int kServerGreetingTryMs = 3000;

}  // namespace

int WaitClientHandshake(plat::TcpConnection& connection, int timeoutMs, std::string* received) {
  using Clock = std::chrono::steady_clock;
  emulink::GreetingCollector collector(emulink::kClientGreeting);
  // The deadline is fixed once, so a peer that sends its greeting byte by byte gets no extra time.
  // A negative timeout counts as 0 and gives 0 without a read.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  // One read may ask for the whole client greeting, so that text must fit in these 32 bytes.
  uint8_t buffer[32];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    // Only the greeting's own bytes are taken: what follows belongs to the frames.
    const size_t want = emulink::kClientGreeting.size() - collector.Received().size();
    plat::RecvResult got = connection.Receive(buffer, want, static_cast<int>(left));
    if (got.status == plat::RecvResult::Timeout) return 0;
    if (got.status != plat::RecvResult::Data) return -1;
    collector.Feed(buffer, got.size);
    if (collector.GetState() == emulink::GreetingCollector::State::Mismatched) return -1;
    if (collector.GetState() == emulink::GreetingCollector::State::Matched) {
      if (received) *received = collector.Received();
      return 1;
    }
  }
}

int SendServerHandshake(plat::TcpConnection& connection) {
  const std::string_view text = emulink::kServerGreeting;
  size_t sent = 0;
  if (!connection.SendAll(text.data(), text.size(), kServerGreetingTryMs, &sent)) return -1;
  return static_cast<int>(sent);
}

EmuLinkServer::EmuLinkServer(LinkServerHost host) : host_(std::move(host)) {}

// A derived class is already destroyed when this runs, while sessions last until Stop returns. An
// override of Session that uses its own members therefore needs Stop called in that class's
// destructor.
EmuLinkServer::~EmuLinkServer() { Stop(); }

void EmuLinkServer::Show(const std::string& line) const {
  if (host_.showLine) host_.showLine(line);
}

int EmuLinkServer::Start(uint16_t port) {
  // A server whose accept loop has ended gives its port and connections up first.
  if (server_ && !server_->Running()) Stop();
  // The new server listens before the old one is touched, so a failed bind leaves a running server
  // and its clients as they were.
  auto server = std::make_unique<plat::TcpServer>();
  if (!server->Listen(port, 8)) {
    char line[64];
    switch (server->FailedStep()) {
      case plat::TcpServer::Step::Socket:
        ConsolePrintf("socket() failed: %d\n", server->Error());
        snprintf(line, sizeof line, "socket() failed%d", server->Error());
        break;
      case plat::TcpServer::Step::Listen:
        ConsolePrintf("listen() failed: %d\n", server->Error());
        snprintf(line, sizeof line, "listen() failed: %d", server->Error());
        break;
      default:
        ConsolePrintf("bind() failed: %d\n", server->Error());
        snprintf(line, sizeof line, "bind() failed: %d", server->Error());
        break;
    }
    Show(line);
    return 1;
  }
  // A server can still be running here when the new one got another port, as with port 0. It is
  // stopped before the new one accepts, so if the thread start below fails, no server is left.
  if (server_) Stop();
  if (!server->Start([this](plat::TcpConnection& c) { ClientLoop(c); })) {
    ConsolePrintf("CreateThread() failed: %d\n", server->Error());
    return 1;
  }
  server_ = std::move(server);
  return 0;
}

// Waits for the client threads, so a call from Session or from showLine on such a thread would
// wait for itself. Without a server it does nothing.
void EmuLinkServer::Stop() {
  if (server_) server_->Stop();
  server_.reset();
}

bool EmuLinkServer::Running() const { return server_ && server_->Running(); }

uint16_t EmuLinkServer::Port() const { return server_ ? server_->Port() : 0; }

size_t EmuLinkServer::ActiveClients() const { return server_ ? server_->ActiveClients() : 0; }

void EmuLinkServer::ClientLoop(plat::TcpConnection& connection) {
  char accepted[96];
  snprintf(accepted, sizeof accepted, "Accepted client: %s:%d", connection.PeerAddress().c_str(),
           connection.PeerPort());
  Show(accepted);

  std::string greeting;
  const int greeted = WaitClientHandshake(connection, greetingWaitMs_, &greeting);
  if (greeted != 1) {
    ConsolePrintf("client %s:%d dropped: %s\n", connection.PeerAddress().c_str(),
                  connection.PeerPort(), greeted == 0 ? "no greeting in time" : "wrong greeting");
    return;  // the server closes the connection
  }
  Show(greeting);
  SendServerHandshake(connection);
  Session(connection);
}

void EmuLinkServer::Session(plat::TcpConnection& connection) {
  plat::Pump(
      connection, host_.slot,
      [this](const uint8_t* data, size_t size) {
        // Each read is split into lines by itself; no remainder is kept here for the next one.
        for (const std::string& line : LinkLinesOf(data, size)) {
          Show(line);
          if (host_.log) host_.log->AppendLine(line);
        }
      },
      kReceiveBlock, host_.paused);
}

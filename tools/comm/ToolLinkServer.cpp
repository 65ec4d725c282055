#include "tools/comm/ToolLinkServer.h"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "editor/comm/CommText.h"
#include "editor/comm/LinkServer.h"

ToolLinkServer::ToolLinkServer(ToolLinkHost host) : host_(std::move(host)) {}

ToolLinkServer::~ToolLinkServer() { Stop(); }

void ToolLinkServer::Show(const std::string& line) const {
  if (host_.showLine) host_.showLine(line);
}

int64_t ToolLinkServer::NowMs() const {
  if (host_.clockMs) return host_.clockMs();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int ToolLinkServer::Start(uint16_t port) {
  if (server_ && !server_->Running()) Stop();
  auto server = std::make_unique<plat::TcpServer>();
  if (!server->Listen(port, 8)) {
    char line[64];
    const char* step = server->FailedStep() == plat::TcpServer::Step::Socket   ? "socket() failed"
                       : server->FailedStep() == plat::TcpServer::Step::Listen ? "listen() failed: "
                                                                               : "bind() failed: ";
    printf("%s%d\n", step, server->Error());
    fflush(stdout);
    snprintf(line, sizeof line, "%s%d", step, server->Error());
    Show(line);
    return 1;
  }
  if (server_) Stop();
  if (!server->Start([this](plat::TcpConnection& c) { ClientLoop(c); })) {
    printf("CreateThread() failed: %d\n", server->Error());
    fflush(stdout);
    return 1;
  }
  server_ = std::move(server);
  return 0;
}

void ToolLinkServer::Stop() {
  if (server_) server_->Stop();
  server_.reset();
}

bool ToolLinkServer::Running() const { return server_ && server_->Running(); }

uint16_t ToolLinkServer::Port() const { return server_ ? server_->Port() : 0; }

size_t ToolLinkServer::ActiveClients() const { return server_ ? server_->ActiveClients() : 0; }

void ToolLinkServer::ClientLoop(plat::TcpConnection& connection) {
  char accepted[96];
  snprintf(accepted, sizeof accepted, "Accepted client: %s:%d", connection.PeerAddress().c_str(),
           connection.PeerPort());
  Show(accepted);

  std::string greeting;
  if (WaitClientHandshake(connection, kGreetingWaitMs, &greeting) != 1) return;
  Show(greeting);
  SendServerHandshake(connection);

  std::vector<uint8_t> in(kReceiveBlock);
  std::vector<uint8_t> out;
  const int fd = connection.Fd();
  int64_t lastReceive = NowMs();
  bool idle = false;
  while (!idle) {
    const bool hold = host_.paused && host_.paused();
    pollfd p[2] = {{fd, static_cast<short>(hold ? 0 : POLLIN), 0},
                   {host_.slot ? host_.slot->WaitFd() : -1, POLLIN, 0}};
    const int r = poll(p, 2, hold ? 50 : -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (p[0].revents & (POLLERR | POLLNVAL)) return;
    if (hold && (p[0].revents & POLLHUP)) return;
    if (!hold && (p[0].revents & (POLLIN | POLLHUP))) {
      plat::RecvResult got = connection.Receive(in.data(), in.size(), 0);
      if (got.status == plat::RecvResult::Closed || got.status == plat::RecvResult::Error) return;
      if (got.status == plat::RecvResult::Data)
        for (const std::string& line : LinkLinesOf(in.data(), got.size)) Show(line);
      const int64_t now = NowMs();
      if (static_cast<int64_t>((now - lastReceive) * 0.001) >= kIdleEndSeconds) {
        idle = true;  // what came is shown; no pending send follows
        break;
      }
      lastReceive = now;
    }
    if (host_.slot && (p[1].revents & POLLIN) && host_.slot->Take(out) &&
        !connection.SendAll(out.data(), out.size()))
      return;
  }
  ++idleEnded_;
  // The connection stays open for its peer until it closes or the server stops; what it still
  // sends is taken and dropped.
  for (;;) {
    plat::RecvResult got = connection.Receive(in.data(), in.size(), -1);
    if (got.status == plat::RecvResult::Closed || got.status == plat::RecvResult::Error) return;
  }
}

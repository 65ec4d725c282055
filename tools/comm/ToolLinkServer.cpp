/*
 * Runs one client's loop, waiting on the socket and the pending-send slot together, showing what
 * arrives and sending what is queued. The base class gets the slot, the pause test and the line
 * output, while the clock and the idle message stay here. A long gap is noticed when the next read
 * comes, not while the line is silent.
 */
#include "tools/comm/ToolLinkServer.h"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "editor/comm/CommText.h"
#include "editor/comm/LinkServer.h"

namespace {

LinkServerHost EditorHost(const ToolLinkHost& host) {
  LinkServerHost h;
  h.slot = host.slot;
  h.paused = host.paused;
  h.showLine = host.showLine;
  return h;
}

}  // namespace

// The base is initialised first and copies its three fields from host; the moves that follow take
// the other two.
ToolLinkServer::ToolLinkServer(ToolLinkHost host)
    : EmuLinkServer(EditorHost(host)),
      clockMs_(std::move(host.clockMs)),
      idleLine_(std::move(host.idleLine)) {}

ToolLinkServer::~ToolLinkServer() { Stop(); }

int64_t ToolLinkServer::NowMs() const {
  if (clockMs_) return clockMs_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ToolLinkServer::Session(plat::TcpConnection& connection) {
  const LinkServerHost& host = Host();
  std::vector<uint8_t> in(kReceiveBlock);
  std::vector<uint8_t> out;
  const int fd = connection.Fd();
  int64_t lastReceive = NowMs();
  for (;;) {
    const bool hold = host.paused && host.paused();
    // While paused, no input is asked for, so data waits in the socket, and the 50 ms timeout lets
    // the loop notice a resume. Without a slot the descriptor is -1, which poll ignores.
    pollfd p[2] = {{fd, static_cast<short>(hold ? 0 : POLLIN), 0},
                   {host.slot ? host.slot->WaitFd() : -1, POLLIN, 0}};
    const int r = poll(p, 2, hold ? 50 : -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (p[0].revents & (POLLERR | POLLNVAL)) return;
    // A hang-up ends a paused loop at once; otherwise Receive runs first, so data still queued is
    // shown.
    if (hold && (p[0].revents & POLLHUP)) return;
    if (!hold && (p[0].revents & (POLLIN | POLLHUP))) {
      plat::RecvResult got = connection.Receive(in.data(), in.size(), 0);
      if (got.status == plat::RecvResult::Closed || got.status == plat::RecvResult::Error) return;
      if (got.status == plat::RecvResult::Data)
        for (const std::string& line : LinkLinesOf(in.data(), got.size)) Show(line);
      // The first gap counts from the session's start, and paused time counts too. With a previous
      // read at 1000 ms, one at 5999 gives 4 whole seconds and goes on; one at 6000 gives 5 and
      // ends the loop.
      const int64_t now = NowMs();
      // What came is shown; no pending send follows.
      if (static_cast<int64_t>((now - lastReceive) * 0.001) >= kIdleEndSeconds) break;
      lastReceive = now;
    }
    if (host.slot && (p[1].revents & POLLIN) && host.slot->Take(out) &&
        !connection.SendAll(out.data(), out.size()))
      return;
  }
  // The emulator takes a closed connection as its cue to connect again.
  if (idleLine_) Show(idleLine_());
  ++idleEnded_;
}

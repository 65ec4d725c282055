// The communication tool's emulator link server: the editor window's server (greeting exchange,
// every read shown as lines, pending sends sent), whose client loop ends when a read comes 5 s
// or more after the previous one. What that read brought is shown, then one line says so and the
// connection is closed, so that the emulator connects again; no pending send reaches it.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "editor/comm/LinkServer.h"
#include "platform/net/Tcp.h"
#include "platform/serial/SendSlot.h"

struct ToolLinkHost {
  plat::SendSlot* slot = nullptr;
  std::function<bool()> paused;
  std::function<void(std::string line)> showLine;
  // The line shown when a loop ends on the idle rule (called on the link's thread).
  std::function<std::string()> idleLine;
  // Milliseconds of a steady clock; the process clock when empty.
  std::function<int64_t()> clockMs;
};

class ToolLinkServer : public EmuLinkServer {
 public:
  static constexpr int kIdleEndSeconds = 5;

  explicit ToolLinkServer(ToolLinkHost host);
  ~ToolLinkServer() override;  // stops before the session's state goes

  // Client loops that ended on the idle rule.
  int IdleEnded() const { return idleEnded_.load(); }

 protected:
  void Session(plat::TcpConnection& connection) override;

 private:
  int64_t NowMs() const;

  std::function<int64_t()> clockMs_;
  std::function<std::string()> idleLine_;
  std::atomic<int> idleEnded_{0};
};

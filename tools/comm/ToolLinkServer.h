// The communication tool's emulator link server: the editor window's server (greeting exchange,
// every read shown as lines, pending sends sent), whose client loop ends when a read comes 5 s
// or more after the previous one. Such a connection stays open, but nothing it sends is shown
// and no pending send reaches it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/Tcp.h"
#include "platform/serial/SendSlot.h"
#include "shared/link/EmuLinkFrame.h"

struct ToolLinkHost {
  plat::SendSlot* slot = nullptr;
  std::function<bool()> paused;
  std::function<void(std::string line)> showLine;
  // Milliseconds of a steady clock; the process clock when empty.
  std::function<int64_t()> clockMs;
};

class ToolLinkServer {
 public:
  static constexpr int kIdleEndSeconds = 5;
  static constexpr int kGreetingWaitMs = 10000;
  static constexpr size_t kReceiveBlock = 256;

  explicit ToolLinkServer(ToolLinkHost host);
  ~ToolLinkServer();
  ToolLinkServer(const ToolLinkServer&) = delete;
  ToolLinkServer& operator=(const ToolLinkServer&) = delete;

  // Listens on 127.0.0.1:`port` (0: a free one); a failed step is printed and shown. 1 on
  // failure, 0 when accepting.
  int Start(uint16_t port = emulink::kPort);
  void Stop();
  bool Running() const;
  uint16_t Port() const;
  size_t ActiveClients() const;
  // Client loops that ended on the idle rule (their connections are still held).
  int IdleEnded() const { return idleEnded_.load(); }

 private:
  void ClientLoop(plat::TcpConnection& connection);
  void Show(const std::string& line) const;
  int64_t NowMs() const;

  ToolLinkHost host_;
  std::atomic<int> idleEnded_{0};
  std::unique_ptr<plat::TcpServer> server_;
};

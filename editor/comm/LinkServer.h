// The emulator link server of the communication test window: it plays the host device for the
// emulator. It listens on 127.0.0.1 only, runs one client loop per connection (the greeting
// exchange, then every read shown as lines and the window's pending sends sent) and stops, with
// every loop, when the window's communication is closed.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/Tcp.h"
#include "platform/serial/SendSlot.h"
#include "shared/link/EmuLinkFrame.h"

class CommLog;

// What the window lends the server. Every member is used from the client threads.
struct LinkServerHost {
  plat::SendSlot* slot = nullptr;                   // bytes for the emulator; null: none
  std::function<bool()> paused;                     // while true nothing is read or shown
  std::function<void(std::string line)> showLine;   // a line for the receive area
  CommLog* log = nullptr;                           // gets each received line while open
};

class EmuLinkServer {
 public:
  static constexpr int kGreetingWaitMs = 10000;  // a peer that has not greeted by then is dropped
  static constexpr size_t kReceiveBlock = 256;   // largest read shown at once

  explicit EmuLinkServer(LinkServerHost host);
  virtual ~EmuLinkServer();  // stops
  EmuLinkServer(const EmuLinkServer&) = delete;
  EmuLinkServer& operator=(const EmuLinkServer&) = delete;

  // Listens on 127.0.0.1:`port` (0: a free port) and starts accepting. A failed step is printed
  // and shown ("socket() failed<errno>", "bind() failed: <errno>"); a server already listening on
  // the port makes the bind fail. 1 on failure, 0 when accepting.
  int Start(uint16_t port = emulink::kPort);
  // Closes the listening socket and every connection, and waits for their threads.
  void Stop();
  bool Running() const;
  uint16_t Port() const;       // the bound port while running
  size_t ActiveClients() const;

  // Time a new connection has to send the client greeting (takes effect for later connections).
  void SetGreetingWaitMs(int ms) { greetingWaitMs_ = ms; }

 protected:
  // What follows the greeting exchange on one connection: every read shown as lines (and logged),
  // pending sends sent, until the peer closes or the server stops.
  virtual void Session(plat::TcpConnection& connection);
  void Show(const std::string& line) const;
  const LinkServerHost& Host() const { return host_; }

 private:
  void ClientLoop(plat::TcpConnection& connection);

  LinkServerHost host_;
  std::atomic<int> greetingWaitMs_{kGreetingWaitMs};
  std::unique_ptr<plat::TcpServer> server_;
};

// Collects the client greeting for at most `timeoutMs`: 1 when it matched (the text in
// `received`), 0 when the time ran out, -1 on a wrong text or a closed connection.
int WaitClientHandshake(plat::TcpConnection& connection, int timeoutMs,
                        std::string* received = nullptr);
// Sends the server greeting, trying for 3 s: the number of characters sent, or -1.
int SendServerHandshake(plat::TcpConnection& connection);

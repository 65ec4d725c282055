/*
 * Runs a loopback TCP server, its connection handlers and real client sockets inside one process.
 * A server listens on port 0 so that the kernel picks a free port, and Port() then tells the
 * client where to connect. Handlers run beside the test body, so the flags and counters both touch
 * are atomic and the one shared string has a mutex. Changes that happen on the server's own time
 * are polled through Eventually.
 */
#include "platform/net/Tcp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/serial/SendSlot.h"

using namespace plat;

namespace {

// Waits up to ten seconds for `done`; the deadline only keeps a broken build from hanging.
template <class F>
bool Eventually(F done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Local address of each listening socket on `port`, as /proc/net/tcp and tcp6 list it. A table
// read while other programs open and close sockets may list one socket twice, so sockets are told
// apart by their inode.
std::vector<std::string> ListeningAddresses(uint16_t port) {
  std::vector<std::string> found;
  std::set<std::string> inodes;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    // A table that cannot be opened makes the first getline fail, so it adds nothing and the other
    // table still counts.
    std::ifstream in(table);
    std::string line;
    // The first line of each table holds the column titles.
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream s(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      s >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
      // The column reads address:port in hex. "0100007F:1F90" gives the address 0100007F and port
      // 0x1F90, which is 8080.
      const auto colon = local.find(':');
      if (state == "0A" && colon != std::string::npos &&
          std::stoul(local.substr(colon + 1), nullptr, 16) == port && inodes.insert(inode).second)
        found.push_back(local.substr(0, colon));
    }
  }
  return found;
}

TEST(TcpServer, ListensOnTheLoopbackAddressOnly) {
  TcpServer server;
  ASSERT_TRUE(server.Listen(0));
  ASSERT_NE(server.Port(), 0);
  EXPECT_EQ(ListeningAddresses(server.Port()), std::vector<std::string>{"0100007F"});
}

TEST(TcpServer, ASecondServerOnTheSamePortFailsToBind) {
  TcpServer first, second;
  ASSERT_TRUE(first.Listen(0));
  EXPECT_FALSE(second.Listen(first.Port()));
  EXPECT_EQ(second.FailedStep(), TcpServer::Step::Bind);
  EXPECT_EQ(second.Error(), EADDRINUSE);
}

TEST(TcpServer, PeerThatClosesEndsItsLoopAndThread) {
  TcpServer server;
  ASSERT_TRUE(server.Listen(0));
  std::atomic<int> ended{0};
  std::atomic<int> how{-1};
  std::string peer;
  std::mutex m;
  ASSERT_TRUE(server.Start([&](TcpConnection& c) {
    {
      std::lock_guard<std::mutex> lock(m);
      peer = c.PeerAddress();
    }
    how = static_cast<int>(Pump(c, nullptr, {}));
    ++ended;
  }));
  auto client = ConnectLoopback(server.Port(), 5000);
  ASSERT_TRUE(client);
  // The count is also 0 before the connection is accepted, so waiting for 0 alone could succeed
  // before the handler had even started.
  ASSERT_TRUE(Eventually([&] { return server.ActiveClients() == 1; }));
  client->Close();
  ASSERT_TRUE(Eventually([&] { return server.ActiveClients() == 0; }));
  EXPECT_EQ(ended.load(), 1);
  EXPECT_EQ(how.load(), static_cast<int>(PumpEnd::Closed));
  std::lock_guard<std::mutex> lock(m);
  EXPECT_EQ(peer, "127.0.0.1");
}

TEST(TcpServer, StopWakesEveryClientAndJoinsIt) {
  TcpServer server;
  ASSERT_TRUE(server.Listen(0));
  SendSlot slot;
  std::atomic<bool> paused{true};
  ASSERT_TRUE(server.Start([&](TcpConnection& c) {
    // The client's port number picks the way to block: odd ones sit in an endless receive, even
    // ones in a paused pump. Stop has to end both, whatever mix the four clients get.
    if (c.PeerPort() % 2) {
      uint8_t b[16];
      c.Receive(b, sizeof b, -1);  // waits without limit
    } else {
      Pump(c, &slot, {}, 256, [&] { return paused.load(); });
    }
  }));
  std::vector<std::unique_ptr<TcpConnection>> clients;
  for (int i = 0; i < 4; ++i) clients.push_back(ConnectLoopback(server.Port(), 5000));
  // Stop must meet four accepted connections; called earlier, it could find some not yet taken on.
  ASSERT_TRUE(Eventually([&] { return server.ActiveClients() == 4; }));
  server.Stop();
  EXPECT_FALSE(server.Running());
  EXPECT_EQ(server.ActiveClients(), 0u);
  for (auto& c : clients) {
    uint8_t b;
    EXPECT_EQ(c->Receive(&b, 1, 10000).status, RecvResult::Closed);
  }
}

TEST(TcpServer, PausedPumpReadsNothingButStillSends) {
  TcpServer server;
  ASSERT_TRUE(server.Listen(0));
  SendSlot slot;
  std::atomic<bool> paused{true};
  std::atomic<size_t> received{0};
  ASSERT_TRUE(server.Start([&](TcpConnection& c) {
    Pump(c, &slot, [&](const uint8_t*, size_t n) { received += n; }, 256,
         [&] { return paused.load(); });
  }));
  auto client = ConnectLoopback(server.Port(), 5000);
  ASSERT_TRUE(client);
  ASSERT_TRUE(client->SendAll("abc", 3, 5000));
  const uint8_t frame[] = {0x5A, 0xA5, 0x01, 0x80};
  slot.Put(frame, sizeof frame);
  uint8_t got[4] = {};
  // Receiving the frame shows that the pump is running, which gives the zero count below its
  // meaning: the three bytes were left unread, not merely late.
  RecvResult r = client->Receive(got, sizeof got, 10000);
  ASSERT_EQ(r.status, RecvResult::Data);
  // TCP may deliver only part of the frame in one receive, so just the bytes that came are
  // compared.
  EXPECT_EQ(std::vector<uint8_t>(got, got + r.size), std::vector<uint8_t>(frame, frame + r.size));
  EXPECT_EQ(received.load(), 0u);
  paused = false;
  EXPECT_TRUE(Eventually([&] { return received.load() == 3; }));
}

TEST(TcpConnection, SendToAClosedPeerFailsWithoutKillingTheProcess) {
  TcpServer server;
  ASSERT_TRUE(server.Listen(0));
  ASSERT_TRUE(server.Start([](TcpConnection&) {}));  // closes at once
  auto client = ConnectLoopback(server.Port(), 5000);
  ASSERT_TRUE(client);
  uint8_t b;
  ASSERT_EQ(client->Receive(&b, 1, 10000).status, RecvResult::Closed);
  const std::vector<uint8_t> data(64 * 1024, 1);
  bool failed = false;
  // The first sends can succeed because the kernel merely buffers them; the failure shows once the
  // peer's reset has arrived. The loop offers up to 100 * 65536 = 6553600 bytes. A write to a
  // reset socket raises SIGPIPE by default, which would end the test process.
  for (int i = 0; i < 100 && !failed; ++i) failed = !client->SendAll(data.data(), data.size(), 5000);
  EXPECT_TRUE(failed);
}

TEST(TcpConnection, ReceiveEndsAtItsTimeLimit) {
  TcpServer server;
  ASSERT_TRUE(server.Listen(0));
  ASSERT_TRUE(server.Start([](TcpConnection& c) { Pump(c, nullptr, {}); }));
  auto client = ConnectLoopback(server.Port(), 5000);
  ASSERT_TRUE(client);
  uint8_t b;
  EXPECT_EQ(client->Receive(&b, 1, 20).status, RecvResult::Timeout);
  EXPECT_EQ(client->WaitReadable(0), 0);
}

TEST(TcpConnection, ConnectWithNobodyListeningFails) {
  uint16_t port;
  {
    // The inner block destroys the server, so its port number was valid a moment ago but has no
    // listener by the time of the connect.
    TcpServer gone;
    ASSERT_TRUE(gone.Listen(0));
    port = gone.Port();
  }
  int error = 0;
  EXPECT_EQ(ConnectLoopback(port, 5000, &error), nullptr);
  EXPECT_EQ(error, ECONNREFUSED);
}

}  // namespace

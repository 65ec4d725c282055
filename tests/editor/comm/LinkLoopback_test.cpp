// The window's emulator link against a stand-in emulator on a free loopback port.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/context/EditorPaths.h"
#include "platform/fs/Fs.h"
#include "platform/net/Tcp.h"
#include "shared/link/EmuLinkFrame.h"
#include "tests/editor/comm/CommFixture.h"

namespace {

using commtest::CommWindowTest;
using commtest::HasLine;
using commtest::WaitUntil;
using Bytes = std::vector<uint8_t>;

// Receives exactly `n` bytes or what came before the peer ended.
Bytes ReceiveN(plat::TcpConnection& c, size_t n) {
  Bytes out;
  uint8_t buffer[512];
  while (out.size() < n) {
    plat::RecvResult r = c.Receive(buffer, std::min(sizeof buffer, n - out.size()), 20000);
    if (r.status != plat::RecvResult::Data) break;
    out.insert(out.end(), buffer, buffer + r.size);
  }
  return out;
}

// True when the peer closes the connection (a wait with nothing arriving is a failure).
bool PeerCloses(plat::TcpConnection& c) {
  uint8_t b[16];
  plat::RecvResult r = c.Receive(b, sizeof b, 20000);
  return r.status == plat::RecvResult::Closed;
}

int LocalPort(const plat::TcpConnection& c) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  getsockname(c.Fd(), reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);
}

class LinkLoopbackTest : public CommWindowTest {
 protected:
  // Starts the window's server and connects a stand-in emulator that has greeted and been
  // answered.
  std::unique_ptr<plat::TcpConnection> StartAndGreet() {
    form_->Button1Click(nullptr);
    EXPECT_TRUE(form_->LinkServer().Running());
    EXPECT_EQ(form_->Label6->Caption(), "RUN");
    auto emu = plat::ConnectLoopback(form_->LinkServer().Port(), 5000);
    if (!emu) return nullptr;
    const std::string_view hello = emulink::kClientGreeting;
    EXPECT_TRUE(emu->SendAll(hello.data(), hello.size(), 5000));
    const Bytes answer = ReceiveN(*emu, emulink::kServerGreeting.size());
    EXPECT_EQ(std::string(answer.begin(), answer.end()), emulink::kServerGreeting);
    EXPECT_TRUE(WaitForLine("Accepted client: 127.0.0.1:" + std::to_string(LocalPort(*emu))));
    EXPECT_TRUE(WaitForLine(std::string(emulink::kClientGreeting)));
    return emu;
  }
  void Send(plat::TcpConnection& c, const Bytes& b) { ASSERT_TRUE(c.SendAll(b.data(), b.size(), 5000)); }
};

TEST_F(LinkLoopbackTest, HandshakeLinesLogAndPendingSend) {
  TSysSetting& f = *form_;
  const std::string logPath = EditorPaths().currentDirectory + "link.txt";
  f.CheckBox2->SetChecked(true);
  f.Edit3->SetText("link.txt");
  f.SaveFileClick(nullptr);
  ASSERT_TRUE(f.LogActive());

  auto emu = StartAndGreet();
  ASSERT_TRUE(emu);
  Send(*emu, {0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x01});
  ASSERT_TRUE(WaitForLine("5A A5 04 83 00 10 01 "));
  Send(*emu, {0x01, 0xab});
  ASSERT_TRUE(WaitForLine("01 ab "));
  Bytes burst(300, 0x11);  // more than one read's block: shown in pieces
  Send(*emu, burst);
  ASSERT_TRUE(WaitUntil([&] {
    f.DrainInbox();
    size_t shown = 0;
    for (const std::string& l : commtest::Lines(f.Memo1))
      if (l.rfind("11 ", 0) == 0) shown += l.size() / 3;
    return shown == burst.size();
  }));
  for (const std::string& l : commtest::Lines(f.Memo1)) EXPECT_LE(l.size(), 3u * 256) << l;

  f.Memo2->SetText("5A A5 05 82 00 10 12 34");
  f.Button5Click(nullptr);
  EXPECT_EQ(ReceiveN(*emu, 8), (Bytes{0x5A, 0xA5, 0x05, 0x82, 0x00, 0x10, 0x12, 0x34}));

  f.CheckBox2->SetChecked(false);  // the log ends; later lines are shown only
  Send(*emu, {0x02});
  ASSERT_TRUE(WaitForLine("02 "));
  std::vector<uint8_t> log;
  ASSERT_TRUE(plat::ReadFile(logPath, log));
  const std::string text(log.begin(), log.end());
  EXPECT_EQ(text.rfind("5A A5 04 83 00 10 01 \n01 ab \n11 11 ", 0), 0u) << text;
  EXPECT_EQ(text.find("Accepted"), std::string::npos);
  EXPECT_EQ(text.find("02 "), std::string::npos);

  f.Button3Click(nullptr);  // close: the server and its connections end
  EXPECT_FALSE(f.LinkServer().Running());
  EXPECT_TRUE(PeerCloses(*emu));
  EXPECT_EQ(commtest::LastLine(f.Memo1), "本次通信已关闭！");
  plat::DeleteFile(logPath);
}

TEST_F(LinkLoopbackTest, WhilePausedNothingIsReadButSendsGoOut) {
  TSysSetting& f = *form_;
  auto emu = StartAndGreet();
  ASSERT_TRUE(emu);
  f.Button2Click(nullptr);
  // A pass that was already waiting ends with this send; every later pass holds off reading.
  f.Memo2->SetText("AA BB");
  f.Button5Click(nullptr);
  EXPECT_EQ(ReceiveN(*emu, 2), (Bytes{0xAA, 0xBB}));
  Send(*emu, {0x5A, 0xA5, 0x03, 0x82, 0x00, 0x01});
  f.Memo2->SetText("CC");
  f.Button5Click(nullptr);
  EXPECT_EQ(ReceiveN(*emu, 1), (Bytes{0xCC}));
  f.DrainInbox();
  EXPECT_FALSE(HasLine(f.Memo1, "5A A5 03 82 00 01 "));
  f.Button2Click(nullptr);  // resumed: the waiting frame is read now
  EXPECT_TRUE(WaitForLine("5A A5 03 82 00 01 "));
}

TEST_F(LinkLoopbackTest, AClosedPeerEndsItsLoop) {
  auto emu = StartAndGreet();
  ASSERT_TRUE(emu);
  EXPECT_EQ(form_->LinkServer().ActiveClients(), 1u);
  emu->Close();
  EXPECT_TRUE(WaitUntil([&] { return form_->LinkServer().ActiveClients() == 0; }));
  EXPECT_TRUE(form_->LinkServer().Running());  // the server goes on accepting
  auto again = StartAndGreet();  // a second start while running fails at bind, a new peer is served
  EXPECT_TRUE(again);
}

TEST_F(LinkLoopbackTest, ASecondStartOnTheSamePortFailsAtBind) {
  TSysSetting& f = *form_;
  f.Button1Click(nullptr);
  ASSERT_TRUE(f.LinkServer().Running());
  const uint16_t port = f.LinkServer().Port();
  f.LinkPort = port;
  f.Button1Click(nullptr);
  EXPECT_TRUE(WaitForLine("bind() failed: " + std::to_string(EADDRINUSE)));
  EXPECT_TRUE(f.LinkServer().Running());
  EXPECT_EQ(f.LinkServer().Port(), port);
}

struct GreetRow {
  const char* what;
  std::string sent;  // what the peer sends, then it waits
  int limitMs;
};

TEST_F(LinkLoopbackTest, APeerWithoutTheRightGreetingIsDroppedUnanswered) {
  const GreetRow rows[] = {
      {"silent", "", 100},
      {"wrong text", std::string(emulink::kClientGreeting.size(), 'x'), 60000},
      {"greeting cut short", std::string(emulink::kClientGreeting.substr(0, 5)), 100},
  };
  TSysSetting& f = *form_;
  f.Button1Click(nullptr);
  for (const GreetRow& r : rows) {
    f.SetGreetingWaitMs(r.limitMs);
    auto peer = plat::ConnectLoopback(f.LinkServer().Port(), 5000);
    ASSERT_TRUE(peer) << r.what;
    if (!r.sent.empty()) ASSERT_TRUE(peer->SendAll(r.sent.data(), r.sent.size(), 5000));
    f.Memo2->SetText("01");
    f.Button5Click(nullptr);  // a pending send must not reach an unproven peer
    uint8_t b[64];
    plat::RecvResult got = peer->Receive(b, sizeof b, 20000);
    EXPECT_EQ(got.status, plat::RecvResult::Closed) << r.what;
    EXPECT_TRUE(WaitUntil([&] { return f.LinkServer().ActiveClients() == 0; })) << r.what;
    f.PendingSend().Clear();
  }
  f.DrainInbox();
  EXPECT_FALSE(HasLine(f.Memo1, std::string(emulink::kClientGreeting)));
}

}  // namespace

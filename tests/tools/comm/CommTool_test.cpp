// The communication tool's window: its start-up texts, the differences from the editor's
// window, the language switch and the link's idle rule (on an injected clock).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/comm/CommText.h"
#include "platform/fs/Fs.h"
#include "platform/net/Tcp.h"
#include "platform/vcl/Sim.h"
#include "shared/link/EmuLinkFrame.h"
#include "tools/comm/Form1.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Polls until `done` holds; the deadline only ends a failing test.
bool WaitUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool HasLine(TMemo* memo, const std::string& line) {
  for (const std::string& l : memo->Lines()->ToVector())
    if (l == line) return true;
  return false;
}

class CommToolTest : public testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>(nullptr);
    form_->DoCreate();
    form_->InboxTimer->SetEnabled(false);
    form_->LinkPort = 0;
  }
  void TearDown() override { form_.reset(); }

  bool WaitForLine(const std::string& line) {
    return WaitUntil([&] {
      form_->DrainInbox();
      return HasLine(form_->Memo1, line);
    });
  }

  std::unique_ptr<TForm1> form_;
};

TEST_F(CommToolTest, StartsWithTheToolsOwnWindowAndTexts) {
  TForm1& f = *form_;
  EXPECT_EQ(f.Name(), "Form1");
  EXPECT_EQ(f.Caption(), "通信测试设置");
  EXPECT_EQ(f.RadioButton7->Caption(), "与塔纳平台通信");
  EXPECT_EQ(f.RadioButton6->Caption(), "与模拟器通信");
  EXPECT_TRUE(f.RadioButton6->Checked());
  EXPECT_EQ(f.Button8->Caption(), "English");
  EXPECT_FALSE(f.Button4->Visible());
  EXPECT_EQ(f.ComboBox2->Style(), csDropDown);
  EXPECT_EQ(f.ComboBox3->Text(), "115200");
  for (TControl* c : {(TControl*)f.GroupBox1, (TControl*)f.ComboBox1, (TControl*)f.GroupBox2,
                      (TControl*)f.ComboBox3})
    EXPECT_FALSE(c->Enabled()) << c->Name();
  f.FormShow(&f);  // the port list, and no language texts
  EXPECT_EQ(f.Button1->Caption(), "开始");
  EXPECT_EQ(f.GroupBox6->Caption(), "显示设定");

  // No minimum size: a small window keeps its size and the send row follows the bottom.
  f.SetBounds(0, 0, 400, 300);
  EXPECT_EQ(f.Width(), 400);
  EXPECT_EQ(f.Memo2->Top(), 300 - 158);
  EXPECT_EQ(f.Button4->Top(), 300 - 86);
}

// Bytes from a COM port show as the receive format says, as the TCP bytes do.
TEST_F(CommToolTest, SerialBlocksFromAPortShowInTheChosenFormat) {
  TForm1& f = *form_;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) GTEST_SKIP() << "no pty";
  f.RadioButton7->SetChecked(true);
  f.ComboBox1->SetText(ptsname(master));
  f.Button1Click(nullptr);
  ASSERT_EQ(f.Label6->Caption(), "RUN");
  auto receive = [&](const std::vector<uint8_t>& bytes) {
    const size_t before = f.Memo1->Lines()->ToVector().size();
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    // The reader thread hands the block over on its own time; the deadline only ends a failing test.
    ASSERT_TRUE(WaitUntil([&] {
      f.DrainInbox();
      return f.Memo1->Lines()->ToVector().size() != before;
    }));
  };
  ASSERT_TRUE(f.RadioButton2->Checked());  // HEX
  receive({0x41, 0x42, 0x00, 0x43});
  EXPECT_EQ(f.Memo1->Lines()->ToVector().back(), "41 42 00 43 ");
  f.RadioButton1->SetChecked(true);  // ASC
  receive({0x41, 0x42, 0x00, 0x43});
  EXPECT_EQ(f.Memo1->Lines()->ToVector().back(), "AB");
  f.Button3Click(nullptr);
  close(master);
}

TEST_F(CommToolTest, SendsAreHex) {
  TForm1& f = *form_;

  f.Memo2->SetText("5A A5 04 83 00 10 01");
  f.Button5Click(nullptr);
  f.Button5Click(nullptr);
  Bytes out;
  ASSERT_TRUE(f.PendingSend().Take(out));
  EXPECT_EQ(out, (Bytes{0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x01}));
  EXPECT_EQ(f.ComboBox2->Items()->Count(), 1);

  // "重复发送" has no behaviour: nothing is raised again.
  f.CheckBox5->SetChecked(true);
  EXPECT_FALSE(f.PendingSend().Pending());

  f.Button3Click(nullptr);  // also what closing the window does
  EXPECT_EQ(f.Label6->Caption(), "Stop");
  EXPECT_EQ(f.Memo1->Lines()->ToVector().back(), "本次通信已关闭！");
}

TEST_F(CommToolTest, LanguageButtonTogglesAndLoadsTheTextsOfItsTag) {
  TForm1& f = *form_;
  // No language file yet: the caption still toggles, and the listed captions keep their texts.
  const std::string pause = f.Button2->Caption(), stop = f.Button3->Caption();
  const std::string start = f.Button1->Caption(), device = f.RadioButton7->Caption();
  f.LangFile = std::string(TARN_TEST_OUT) + "/no-such-Lang.xml";
  f.Button8Click(nullptr);
  EXPECT_EQ(f.Button8->Caption(), "Chinese");
  EXPECT_EQ(f.Button1->Caption(), start);
  EXPECT_EQ(f.RadioButton7->Caption(), device);
  EXPECT_EQ(f.Caption(), "通信测试设置");
  EXPECT_EQ(f.GroupBox5->Caption(), "发送设置");

  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><network><nodes>\n"
      "<node name=\"Button1\"><Lang_cn>开始</Lang_cn><Lang_English>Start</Lang_English>"
      "<Belong>SysSetting</Belong></node>\n"
      "<node name=\"RadioButton7\"><Lang_cn>与设备通信</Lang_cn><Lang_English>Device</Lang_English>"
      "<Belong>SysSetting</Belong></node>\n"
      "<node name=\"Button2\"><Lang_cn>暂停</Lang_cn><Lang_English>Pause</Lang_English>"
      "<Belong>OtherForm</Belong></node>\n"
      "</nodes></network></root>\n";
  const std::string path = std::string(TARN_TEST_OUT) + "/CommToolLang.xml";
  ASSERT_TRUE(plat::WriteFile(path, xml.data(), xml.size()));
  f.LangFile = path;

  struct Press {
    const char* button;  // Button8 afterwards
    const char* start;
    const char* device;
  };
  const Press presses[] = {
      {"English", "开始", "与设备通信"},
      {"Chinese", "Start", "Device"},
      {"English", "开始", "与设备通信"},
  };
  for (const Press& p : presses) {
    f.Button8Click(nullptr);
    EXPECT_EQ(f.Button8->Caption(), p.button);
    EXPECT_EQ(f.Button1->Caption(), p.start);
    EXPECT_EQ(f.RadioButton7->Caption(), p.device);
    EXPECT_EQ(f.Button2->Caption(), pause);  // its text belongs to another form
    EXPECT_EQ(f.Button3->Caption(), stop);   // a key no load brought
    EXPECT_EQ(f.GroupBox5->Caption(), "发送设置");  // never switched
  }
}

class CommToolLinkTest : public CommToolTest {
 protected:
  void SetUp() override {
    CommToolTest::SetUp();
    form_->SetLinkClock([this] { return clock_.load(); });
  }

  // Starts the server (unless it runs already) and connects an emulator that greets.
  std::unique_ptr<plat::TcpConnection> StartAndGreet(bool start = true) {
    if (start) form_->Button1Click(nullptr);
    EXPECT_TRUE(form_->LinkServer().Running());
    auto emu = plat::ConnectLoopback(form_->LinkServer().Port(), 5000);
    if (!emu) return nullptr;
    const std::string_view hello = emulink::kClientGreeting;
    EXPECT_TRUE(emu->SendAll(hello.data(), hello.size(), 5000));
    EXPECT_TRUE(WaitForLine(std::string(hello)));
    char reply[64];
    size_t got = 0;
    while (got < emulink::kServerGreeting.size()) {
      // Only the greeting: a send waiting for the loop may follow at once.
      plat::RecvResult r = emu->Receive(reply + got, emulink::kServerGreeting.size() - got, 20000);
      if (r.status != plat::RecvResult::Data) break;
      got += r.size;
    }
    EXPECT_EQ(std::string(reply, got), emulink::kServerGreeting);
    return emu;
  }

  // Sends a write frame for `address` and waits for its line.
  void SendFrame(plat::TcpConnection& emu, uint8_t address) {
    const Bytes frame{0x5A, 0xA5, 0x05, 0x82, 0x00, address, 0x00, 0x01};
    ASSERT_TRUE(emu.SendAll(frame.data(), frame.size(), 5000));
  }
  static std::string LineOf(uint8_t address) {
    const Bytes frame{0x5A, 0xA5, 0x05, 0x82, 0x00, address, 0x00, 0x01};
    return LinkLinesOf(frame.data(), frame.size()).at(0);
  }

  std::atomic<int64_t> clock_{0};
};

TEST_F(CommToolLinkTest, ASilenceOfFiveSecondsShowsTheFrameThenClosesForAReconnect) {
  auto emu = StartAndGreet();
  ASSERT_TRUE(emu);
  SendFrame(*emu, 0x10);
  ASSERT_TRUE(WaitForLine(LineOf(0x10)));
  const Bytes pending{0x5A, 0xA5, 0x03, 0x81, 0x00, 0x01};
  clock_ = 6000;
  SendFrame(*emu, 0x11);
  ASSERT_TRUE(WaitForLine(LineOf(0x11)));
  ASSERT_TRUE(WaitForLine("5秒内未收到数据，连接已关闭，等待模拟器重新连接"));
  EXPECT_EQ(form_->LinkServer().IdleEnded(), 1);

  // The tool's side closed: the emulator reads the end, and a send put now waits for a loop.
  uint8_t buffer[64];
  EXPECT_EQ(emu->Receive(buffer, sizeof buffer, 20000).status, plat::RecvResult::Closed);
  ASSERT_TRUE(WaitUntil([&] { return form_->LinkServer().ActiveClients() == 0; }));
  form_->PendingSend().Put(pending);
  EXPECT_TRUE(form_->PendingSend().Pending());

  // The emulator connects again; its frames show and the waiting send reaches it. In English
  // the idle line is English.
  form_->LangFile = std::string(TARN_TEST_OUT) + "/no-such-Lang.xml";
  form_->Button8Click(nullptr);
  emu = StartAndGreet(false);
  ASSERT_TRUE(emu);
  SendFrame(*emu, 0x12);
  ASSERT_TRUE(WaitForLine(LineOf(0x12)));
  Bytes got;
  while (got.size() < pending.size()) {
    plat::RecvResult r = emu->Receive(buffer, sizeof buffer, 20000);
    if (r.status != plat::RecvResult::Data) break;
    got.insert(got.end(), buffer, buffer + r.size);
  }
  EXPECT_EQ(got, pending);
  clock_ += 5000;
  SendFrame(*emu, 0x13);
  ASSERT_TRUE(WaitForLine("No data for 5 s: connection closed for the emulator to reconnect"));
  EXPECT_EQ(form_->LinkServer().IdleEnded(), 2);
}

TEST_F(CommToolLinkTest, FramesAtLeastEveryFourSecondsKeepTheLoop) {
  auto emu = StartAndGreet();
  ASSERT_TRUE(emu);
  for (uint8_t a = 0x20; a < 0x23; ++a) {
    clock_ += 4999;
    SendFrame(*emu, a);
    ASSERT_TRUE(WaitForLine(LineOf(a)));
  }
  EXPECT_EQ(form_->LinkServer().IdleEnded(), 0);
  const Bytes pending{0x5A, 0xA5, 0x03, 0x81, 0x00, 0x01};
  form_->PendingSend().Put(pending);
  Bytes got;
  uint8_t buffer[64];
  while (got.size() < pending.size()) {
    plat::RecvResult r = emu->Receive(buffer, sizeof buffer, 20000);
    if (r.status != plat::RecvResult::Data) break;
    got.insert(got.end(), buffer, buffer + r.size);
  }
  EXPECT_EQ(got, pending);
}

}  // namespace

namespace {

// The program beside this test starts without a display and ends cleanly when told to.
TEST(CommToolProgram, StartsOffscreenAndExitsCleanly) {
  const std::string program = plat::ProgramDir() + "tarncomm";
  if (!plat::FileExists(program)) GTEST_SKIP() << "tarncomm is not built";
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen TARN_QUIT_AFTER_MS=200 '" +
                              program + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace

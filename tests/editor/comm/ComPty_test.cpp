// The window in device mode on a pseudo-terminal pair: the window holds the terminal side, the
// test plays the panel on the master side.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/editor/comm/CommFixture.h"

namespace {

using commtest::CommWindowTest;
using Bytes = std::vector<uint8_t>;

class ComPtyTest : public CommWindowTest {
 protected:
  void SetUp() override {
    CommWindowTest::SetUp();
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
      GTEST_SKIP() << "no pseudo-terminals here";
    slave_ = ptsname(master_);
    form_->RadioButton7->SetChecked(true);
    form_->ComboBox1->SetText(slave_);  // typed as a device path
  }
  void TearDown() override {
    CommWindowTest::TearDown();
    if (master_ >= 0) close(master_);
  }

  Bytes ReadMaster(size_t n) {
    Bytes out;
    uint8_t b[256];
    while (out.size() < n) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) break;
      ssize_t k = read(master_, b, std::min(sizeof b, n - out.size()));
      if (k <= 0) break;
      out.insert(out.end(), b, b + k);
    }
    return out;
  }
  void WriteMaster(const Bytes& b) { ASSERT_EQ(write(master_, b.data(), b.size()), ssize_t(b.size())); }

  int master_ = -1;
  std::string slave_;
};

TEST_F(ComPtyTest, HexSendArrivesReceivedBytesShowAndThePortClosesCleanly) {
  TSysSetting& f = *form_;
  f.Button1Click(nullptr);
  ASSERT_TRUE(f.PortOpen());
  EXPECT_EQ(f.Label6->Caption(), "RUN");
  EXPECT_EQ(f.Shape3->Brush().Color, TColor(clLime));

  f.Memo2->SetText("5A A5 04 83 00 10 01");
  f.Button5Click(nullptr);
  EXPECT_EQ(ReadMaster(7), (Bytes{0x5A, 0xA5, 0x04, 0x83, 0x00, 0x10, 0x01}));

  f.RadioButton2->SetChecked(true);
  WriteMaster({0x5A, 0xA5, 0x03, 0x82, 0x4F, 0x4B});
  EXPECT_TRUE(WaitForLine("5a a5 03 82 4f 4b "));
  f.RadioButton1->SetChecked(true);
  WriteMaster({0x41, 0x42, 0x00, 0x43});
  EXPECT_TRUE(WaitForLine("AB"));

  f.Button3Click(nullptr);
  EXPECT_FALSE(f.PortOpen());
  EXPECT_EQ(f.Label6->Caption(), "Stop");
  EXPECT_EQ(commtest::LastLine(f.Memo1), "本次通信已关闭！");
  // Closed means released: the terminal opens again.
  EXPECT_EQ(f.openport(slave_), 1);
}

TEST_F(ComPtyTest, AStartReplacesTheOpenPortAndAFailedOneLeavesNoneOpen) {
  TSysSetting& f = *form_;
  f.Button1Click(nullptr);
  ASSERT_TRUE(f.PortOpen());
  f.Button1Click(nullptr);  // the same port again: closed, then opened anew
  EXPECT_TRUE(f.PortOpen());
  EXPECT_EQ(f.Label6->Caption(), "RUN");
  f.ComboBox1->SetText(std::string(TARN_TEST_OUT) + "/no-such-port");
  f.Button1Click(nullptr);
  EXPECT_EQ(f.Label6->Caption(), "Failed open");
  EXPECT_FALSE(f.PortOpen());
  // Nothing writes any more: a send stays in the slot.
  f.Memo2->SetText("01");
  f.Button5Click(nullptr);
  Bytes left;
  EXPECT_TRUE(f.PendingSend().Take(left));
}

}  // namespace

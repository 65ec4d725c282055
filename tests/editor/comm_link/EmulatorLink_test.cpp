// The window's link server on the link's own port against the real emulator program, started on
// a staged project.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "shared/link/EmuLinkFrame.h"
#include "shared/project/ProjectFile.h"
#include "tests/editor/comm/CommFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The page picture and the project's screen size both use these, so the picture covers the whole
// screen.
constexpr int kW = 320;
constexpr int kH = 240;

Bytes Bmp24(int w, int h) {
  // BMP rows are padded to a multiple of four bytes: a width of 10 needs 30 and gets 32, while 320
  // needs 960 and gets no padding.
  const int stride = (w * 3 + 3) & ~3;
  Bytes f(54 + size_t(stride) * h, 0x40);
  auto put32 = [&](size_t at, uint32_t v) {
    // Writes the low byte first, as BMP wants it, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
  };
  // The buffer was filled with 0x40 for the pixels, so the 54 header bytes are cleared before the
  // fields that matter are set.
  std::fill(f.begin(), f.begin() + 54, 0);
  f[0] = 'B';
  f[1] = 'M';
  put32(2, uint32_t(f.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  f[26] = 1;
  f[28] = 24;
  put32(34, uint32_t(stride * h));
  return f;
}

// tmpEmu/Tarn_Set of a one-page project below `root`, as the editor stages it.
void StageProject(const std::string& root) {
  // Paths are joined by plain concatenation, so `root` must end in a slash.
  const std::string set = root + "tmpEmu/Tarn_Set/";
  ASSERT_TRUE(plat::CreateFolder(set + "Tarn_Pic"));
  ASSERT_TRUE(plat::CreateFolder(set + "Tarn_Res"));
  ASSERT_TRUE(plat::WriteFile(set + "Tarn_Pic/0.bmp", Bmp24(kW, kH)));
  tarn::ProjectRoot* project = tarn::NewProjectRoot();
  project->record.screenWidth = kW;
  project->record.screenHeight = kH;
  auto* page = new tarn::ProjectPage;
  page->record.pageNumber = 0;
  tarn::SetPagePictureName(page->record, "0.bmp");
  // Page numbers start at 0 here, so a link left at 0 would name this very page; -1 matches none.
  page->record.secondSwitchPage1 = page->record.secondSwitchPage2 = -1;
  page->record.swipeLeftPage = page->record.swipeRightPage = -1;
  tarn::AppendPage(project, page);
  Bytes file;
  ASSERT_EQ(tarn::BuildProjectFile(project, file), 1);
  // `file` already holds the finished bytes, so the project can go before they are written.
  tarn::DeleteProjectRoot(project);
  ASSERT_TRUE(plat::WriteFile(set + "tarnuart.prj", file));
}

class EmulatorLinkTest : public commtest::CommWindowTest {
 protected:
  void TearDown() override {
    // The guard matters: kill() with -1, the value before a start, would signal every process the
    // user may reach.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    CommWindowTest::TearDown();
    // Comes after the emulator has been killed, because it runs inside this folder. The name is
    // still empty when the test was skipped.
    if (!root_.empty()) plat::DeleteTree(root_);
  }

  // With WNOHANG, waitpid gives 0 only while the child runs. The call that finds it ended gives
  // its pid and later ones -1, and both count as not alive.
  bool EmulatorAlive() { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

  // Waits for the line while the emulator runs.
  bool WaitForEmulatorLine(const std::string& line) {
    // A dead emulator ends the wait early instead of using up the timeout; the second HasLine then
    // tells whether the line came or the emulator ended.
    return commtest::WaitUntil([&] {
      form_->DrainInbox();
      return commtest::HasLine(form_->Memo1, line) || !EmulatorAlive();
    }) && commtest::HasLine(form_->Memo1, line);
  }

  // Types the frame into the send box, sends it and waits until a client loop has taken it.
  void SendFromWindow(const std::string& hex) {
    form_->Memo2->SetText(hex);
    form_->Button5Click(nullptr);
    // Without this wait the next call could replace or meet a frame that is still pending.
    ASSERT_TRUE(commtest::WaitUntil([&] { return !form_->PendingSend().Pending(); })) << hex;
  }

  std::string root_;
  int pid_ = -1;
};

TEST_F(EmulatorLinkTest, VariableWriteFromTheWindowIsReadBackFromTheEmulator) {
#ifndef TARN_EMULATOR_PROGRAM
  GTEST_SKIP() << "built without the emulator program";
#else
  const std::string program = TARN_EMULATOR_PROGRAM;
  if (!plat::FileExists(program)) GTEST_SKIP() << "the emulator program is not built: " << program;
  root_ = std::string(TARN_TEST_OUT) + "/comm_link_emulator/";
  plat::DeleteTree(root_);
  StageProject(root_);
  // The last argument 0 keeps a value the user has already set. The child inherits it, so it must
  // be set before the start.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);

  TSysSetting& f = *form_;
  f.LinkPort = emulink::kPort;
  f.Button1Click(nullptr);  // emulator mode: the server listens before the emulator starts
  ASSERT_TRUE(f.LinkServer().Running())
      << "the link server did not start on port " << emulink::kPort << "; the log's last line: "
      << commtest::LastLine(f.Memo1);

  pid_ = plat::StartProgramIn(program, root_);
  ASSERT_GT(pid_, 0);
  ASSERT_TRUE(WaitForEmulatorLine(std::string(emulink::kClientGreeting)))
      << (EmulatorAlive() ? "no greeting" : "the emulator ended");

  // The third byte counts the bytes after it: 04 covers 83 00 10 01, and the reply's 06 adds the
  // two data bytes. This first read shows 00 00, so the later 12 34 can only come from the write.
  SendFromWindow("5A A5 04 83 00 10 01");
  ASSERT_TRUE(WaitForEmulatorLine("5A A5 06 83 00 10 01 00 00 "));
  SendFromWindow("5A A5 05 82 00 10 12 34");
  SendFromWindow("5A A5 04 83 00 10 01");
  EXPECT_TRUE(WaitForEmulatorLine("5A A5 06 83 00 10 01 12 34 "));

  f.Button3Click(nullptr);
  EXPECT_FALSE(f.LinkServer().Running());
#endif
}

// The README's example host (docs/example_host.py), run as a user runs it: it listens, the
// emulator connects, the word it writes is read back.
TEST_F(EmulatorLinkTest, TheReadmesExampleHostWritesAndReadsAWord) {
#ifndef TARN_EMULATOR_PROGRAM
  GTEST_SKIP() << "built without the emulator program";
#else
  const std::string program = TARN_EMULATOR_PROGRAM;
  if (!plat::FileExists(program)) GTEST_SKIP() << "the emulator program is not built: " << program;
  root_ = std::string(TARN_TEST_OUT) + "/comm_link_example_host/";
  plat::DeleteTree(root_);
  StageProject(root_);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The time limit ends the host if no emulator connects, so reading its output cannot block
  // forever; 2>&1 puts Python's errors into the compared lines.
  const std::string command =
      "timeout 60 python3 " + std::string(TARN_SOURCE_DIR) + "/docs/example_host.py 0x0020 0xBEEF 2>&1";
  FILE* host = popen(command.c_str(), "r");
  ASSERT_NE(host, nullptr);
  auto line = [&] {
    char buf[256];
    // At the end of the output fgets gives null, which becomes the empty string checked last.
    return std::fgets(buf, sizeof buf, host) ? std::string(buf) : std::string();
  };
  // Reading this line first makes sure the host is listening before the emulator starts.
  EXPECT_EQ(line(), "listening on 127.0.0.1:3314\n");
  pid_ = plat::StartProgramIn(program, root_);
  ASSERT_GT(pid_, 0);
  EXPECT_EQ(line(), "emulator: " + std::string(emulink::kClientGreeting) + "\n");
  EXPECT_EQ(line(), "0x0020 = 0xBEEF\n");
  EXPECT_EQ(line(), "");  // the host ended
  pclose(host);
#endif
}

}  // namespace

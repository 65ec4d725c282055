// A fresh staging root per test with a Tarn_Res folder, a manual clock and reset emulator state.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/project/DataFiles.h"
#include "emulator/state/EmuClock.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/runtime/EmuReset.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelClock.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/state/RegisterFile.h"
#include "emulator/project/Rules.h"
#include "emulator/state/SendFifo.h"
#include "emulator/state/VarMemory.h"
#include "platform/fs/Fs.h"

class StagedResTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::string(TARN_TEST_OUT) + "/e5_" + testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    // A run that broke off before TearDown may have left this folder behind, and its files would
    // count as staged.
    plat::DeleteTree(root_);
    ASSERT_TRUE(plat::CreateFolder(root_ + "tmpEmu/Tarn_Set/Tarn_Res"));
    EmuResetState();
    // Root and clock are set after the reset, so the reset cannot undo them.
    EmuSetRoot(root_);
    StartClock(2024, 3, 9, 12, 0, 0);
  }
  void TearDown() override {
    EmuResetState();
    plat::DeleteTree(root_);
  }
  static void StartClock(int y, int mo, int d, int h, int mi, int s) {
    EmuLocalTime t{};
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    EmuManualClockStart(t, 0);
  }
  std::string Res(const std::string& name) const { return root_ + "tmpEmu/Tarn_Set/Tarn_Res/" + name; }
  // The path is relative to the root, not to the Tarn_Res folder; Res() already includes the root,
  // so its result does not belong here. Parent folders are created first. A failed step ends just
  // this helper: the test is marked failed and runs on.
  void Stage(const std::string& relative, const std::vector<uint8_t>& bytes) {
    std::string path = root_ + relative;
    ASSERT_TRUE(plat::CreateFolder(plat::FolderOf(path)));
    ASSERT_TRUE(plat::WriteFile(path, bytes));
  }
  void Stage(const std::string& relative, const std::string& text) {
    // The text is written byte for byte, with no terminating zero.
    Stage(relative, std::vector<uint8_t>(text.begin(), text.end()));
  }
  // Every event waiting, in order.
  static std::vector<EBMessage> DrainEvents() {
    std::vector<EBMessage> out;
    EBMessage m;
    while (GetEBMessage(&m) == 1) out.push_back(m);
    return out;
  }
  static std::vector<std::vector<uint8_t>> DrainSends() {
    // EmuSendPop returns the message length, and 0 ends the loop. The next pop uses this buffer
    // again, so each message is copied out.
    std::vector<std::vector<uint8_t>> out;
    uint8_t buf[kSendMessageBytes];
    while (int n = EmuSendPop(buf)) out.emplace_back(buf, buf + n);
    return out;
  }
  std::string root_;
};

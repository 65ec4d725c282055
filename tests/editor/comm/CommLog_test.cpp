/*
 * Runs CommLog against real files in a scratch folder and reads them back, covering reopening, the
 * size limit and a failed open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/comm/CommLog.h"
#include "platform/fs/Fs.h"

namespace {

std::string Read(const std::string& path) {
  std::vector<uint8_t> bytes;
  // The marker keeps a missing file distinct from an empty one, which reads as "".
  if (!plat::ReadFile(path, bytes)) return "<none>";
  return std::string(bytes.begin(), bytes.end());
}

class CommLogTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::string(TARN_TEST_OUT) + "/commlog/";
    // Clears what an interrupted run may have left, since its files would change the results.
    plat::DeleteTree(dir_);
    ASSERT_TRUE(plat::CreateFolder(dir_));
  }
  void TearDown() override { plat::DeleteTree(dir_); }
  std::string dir_;
};

TEST_F(CommLogTest, ANewLogClosesTheOldOneAndReplacesAFile) {
  ASSERT_TRUE(plat::WriteFile(dir_ + "b.txt", "old", 3));
  CommLog log;
  log.AppendLine("before any");  // nothing open: dropped
  ASSERT_TRUE(log.Open(dir_ + "a.txt"));
  log.AppendLine("5A A5 03 82 00 10 ");
  EXPECT_EQ(Read(dir_ + "a.txt"), "5A A5 03 82 00 10 \n");  // on disk at once
  ASSERT_TRUE(log.Open(dir_ + "b.txt"));
  log.AppendLine("01 ab ");
  log.Close();
  log.AppendLine("after close");
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(Read(dir_ + "a.txt"), "5A A5 03 82 00 10 \n");
  EXPECT_EQ(Read(dir_ + "b.txt"), "01 ab \n");
}

TEST_F(CommLogTest, LinesThatWouldPassTheLimitAreNotWritten) {
  CommLog log;
  ASSERT_TRUE(log.Open(dir_ + "c.txt", 8));
  log.AppendLine("1234");   // 5 bytes
  // The newline counts towards the limit: 5 + 5 passes 8, so the line is dropped whole, yet the
  // log stays open and the next one fits.
  log.AppendLine("5678");   // would make 10
  log.AppendLine("ab");     // 8 exactly
  log.Close();
  EXPECT_EQ(Read(dir_ + "c.txt"), "1234\nab\n");
}

TEST_F(CommLogTest, AFileThatCannotBeCreatedLeavesNoLog) {
  CommLog log;
  ASSERT_TRUE(log.Open(dir_ + "a.txt"));
  // The failed open has already closed a.txt, so the line appended below reaches no file and a.txt
  // stays empty.
  EXPECT_FALSE(log.Open(dir_ + "missing/x.txt"));
  EXPECT_FALSE(log.IsOpen());
  log.AppendLine("lost");
  EXPECT_EQ(Read(dir_ + "a.txt"), "");
}

}  // namespace

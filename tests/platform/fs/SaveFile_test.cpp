#include "platform/fs/SaveFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/fs/Fs.h"

using namespace plat;

namespace {

SaveFileStep g_failStep;
int FailOneStep(SaveFileStep step, const char*) { return step == g_failStep ? ENOSPC : 0; }

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tarn_savefile_XXXXXX";
    root = std::string(mkdtemp(tmpl)) + "/";
  }
  void TearDown() override {
    SetSaveFileFaultHook(nullptr);
    DeleteTree(root);
  }
  std::string Get(const std::string& rel) {
    std::vector<uint8_t> d;
    if (!ReadFile(root + rel, d)) return "<none>";
    return std::string(d.begin(), d.end());
  }
  std::string root;
};

TEST_F(SaveFileTest, ReplacesWholeAndKeepsTheModeAndSpelling) {
  ASSERT_TRUE(WriteFile(root + "Data.BIN", "old", 3));
  ASSERT_EQ(::chmod((root + "Data.BIN").c_str(), 0640), 0);
  SaveFile out(root + "data.bin");
  EXPECT_EQ(out.Path(), root + "Data.BIN");
  EXPECT_TRUE(out.Write(std::string("new ")));
  EXPECT_TRUE(out.Write(std::string("bytes")));
  EXPECT_EQ(Get("Data.BIN"), "old");  // nothing shows before the commit
  ASSERT_TRUE(out.Commit()) << out.Error();
  EXPECT_EQ(Get("Data.BIN"), "new bytes");
  struct stat st;
  ASSERT_EQ(::stat((root + "Data.BIN").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ListFolder(root, "*"), (std::vector<std::string>{"Data.BIN"}));
}

TEST_F(SaveFileTest, EveryFailingStepLeavesTheOldFileAndNoTemporary) {
  for (SaveFileStep step : {SaveFileStep::Create, SaveFileStep::Write, SaveFileStep::Sync,
                            SaveFileStep::Rename}) {
    ASSERT_TRUE(WriteFile(root + "keep.dat", "old bytes", 9));
    g_failStep = step;
    SetSaveFileFaultHook(FailOneStep);
    std::string error;
    EXPECT_FALSE(WriteFile(root + "keep.dat", "replacement", 11, &error)) << int(step);
    SetSaveFileFaultHook(nullptr);
    EXPECT_EQ(Get("keep.dat"), "old bytes") << int(step);
    EXPECT_NE(error.find(root + "keep.dat"), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_EQ(ListFolder(root, "*"), (std::vector<std::string>{"keep.dat"})) << int(step);
  }
}

TEST_F(SaveFileTest, DroppedWithoutCommitOrIntoAMissingFolder) {
  ASSERT_TRUE(WriteFile(root + "a.txt", "A", 1));
  {
    SaveFile out(root + "a.txt");
    out.Write(std::string("half"));
  }
  EXPECT_EQ(Get("a.txt"), "A");
  EXPECT_EQ(ListFolder(root, "*").size(), 1u);

  std::string error;
  EXPECT_FALSE(WriteFile(root + "no/such/b.txt", "B", 1, &error));
  EXPECT_NE(error.find("no/such/b.txt"), std::string::npos);
  // A folder in the file's place is refused, not replaced.
  ASSERT_TRUE(CreateFolder(root + "dir"));
  EXPECT_FALSE(WriteFile(root + "dir", "C", 1));
  EXPECT_TRUE(FolderExists(root + "dir"));
}

TEST_F(SaveFileTest, EmptyFileIsWritten) {
  ASSERT_TRUE(WriteFile(root + "e.txt", "full", 4));
  ASSERT_TRUE(WriteFile(root + "e.txt", nullptr, 0));
  EXPECT_EQ(Get("e.txt"), "");
}

TEST_F(SaveFileTest, NewFilesOfAWorkFolderAreWrittenOnceAndAFailureLeavesNone) {
  std::string error;
  ASSERT_TRUE(WriteNewFile(root + "page.bmp", "pixels", 6, &error)) << error;
  EXPECT_EQ(Get("page.bmp"), "pixels");
  // An existing file (or a link in its place) is never written through.
  EXPECT_FALSE(WriteNewFile(root + "page.bmp", "other", 5, &error));
  EXPECT_EQ(Get("page.bmp"), "pixels");
  EXPECT_NE(error.find(root + "page.bmp"), std::string::npos) << error;
  for (SaveFileStep step : {SaveFileStep::Create, SaveFileStep::Write, SaveFileStep::Sync}) {
    g_failStep = step;
    SetSaveFileFaultHook(FailOneStep);
    error.clear();
    EXPECT_FALSE(WriteNewFile(root + "new.bmp", "pixels", 6, &error)) << int(step);
    SetSaveFileFaultHook(nullptr);
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_EQ(ListFolder(root, "*"), (std::vector<std::string>{"page.bmp"})) << int(step);
  }
  EXPECT_TRUE(SyncFolder(root));
  EXPECT_FALSE(SyncFolder(root + "missing"));
}

}  // namespace

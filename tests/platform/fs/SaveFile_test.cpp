#include "platform/fs/SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/fs/LateRemoval.h"

using namespace plat;

namespace {

SaveFileStep g_failStep;
int FailOneStep(SaveFileStep step, const char*) { return step == g_failStep ? ENOSPC : 0; }

// Descriptors this process holds open.
int OpenDescriptors() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d)) ++n;
    ::closedir(d);
  }
  return n;
}

// The calls of a commit as they were made: "fsync <path>", "close <path>", "rename <from> <to>",
// each descriptor named by the file it is open on. A close of another descriptor (the late-removal
// worker's) is left out.
struct CallLog {
  std::mutex mutex;
  std::vector<std::string> calls;
  std::string watched;  // the folder whose files are logged
  int failSync = 0;     // errno of a failing fsync of the temporary file, 0 for none

  static std::string PathOf(int fd) {
    char link[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
    return n > 0 ? std::string(link, size_t(n)) : "?";
  }
  void Add(const std::string& call, const std::string& path) {
    std::lock_guard<std::mutex> hold(mutex);
    if (path.compare(0, watched.size(), watched) == 0) calls.push_back(call + " " + path);
  }
};
CallLog g_log;
const SaveFileCalls kLoggedCalls{
    [](int fd) {
      const std::string path = CallLog::PathOf(fd);
      g_log.Add("fsync", path);
      if (g_log.failSync && path.size() > 4 && path.compare(path.size() - 4, 4, ".tmp") == 0) {
        errno = g_log.failSync;
        return -1;
      }
      return ::fsync(fd);
    },
    [](int fd) {
      g_log.Add("close", CallLog::PathOf(fd));
      return ::close(fd);
    },
    [](const char* from, const char* to) {
      g_log.Add("rename", std::string(from) + " " + to);
      return ::rename(from, to);
    }};

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tarn_savefile_XXXXXX";
    root = std::string(mkdtemp(tmpl)) + "/";
  }
  void TearDown() override {
    SetSaveFileFaultHook(nullptr);
    SetSaveFileCalls(nullptr);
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

// The new bytes reach the disk before the name points at them, and the rename reaches the disk
// with its folder: fsync, close, rename, fsync of the folder, in this order.
TEST_F(SaveFileTest, CommitSyncsClosesRenamesThenSyncsTheFolder) {
  ASSERT_TRUE(WriteFile(root + "order.dat", "old", 3));
  const std::string folder = root.substr(0, root.size() - 1);
  g_log.watched = folder;
  g_log.calls.clear();
  g_log.failSync = 0;
  SetSaveFileCalls(&kLoggedCalls);
  SaveFile out(root + "order.dat");
  ASSERT_TRUE(out.Write(std::string("new")));
  ASSERT_TRUE(out.Commit()) << out.Error();
  SetSaveFileCalls(nullptr);
  WaitForLateRemovals();
  EXPECT_EQ(Get("order.dat"), "new");
  std::vector<std::string> calls;
  {
    std::lock_guard<std::mutex> hold(g_log.mutex);
    calls = g_log.calls;
  }
  ASSERT_EQ(calls.size(), 5u) << testing::PrintToString(calls);
  // The temporary file is a hidden one beside the target.
  const std::string temp = calls[0].substr(6);
  EXPECT_EQ(temp.rfind(root + ".order.dat.", 0), 0u) << temp;
  EXPECT_EQ(temp.substr(temp.size() - 4), ".tmp") << temp;
  EXPECT_EQ(calls, (std::vector<std::string>{"fsync " + temp, "close " + temp,
                                             "rename " + temp + " " + root + "order.dat",
                                             "fsync " + folder, "close " + folder}));

  // A sync that fails ends the commit before the rename: the old bytes stay, the error names
  // the file and the reason.
  g_log.calls.clear();
  g_log.failSync = EIO;
  SetSaveFileCalls(&kLoggedCalls);
  SaveFile failing(root + "order.dat");
  ASSERT_TRUE(failing.Write(std::string("lost")));
  EXPECT_FALSE(failing.Commit());
  SetSaveFileCalls(nullptr);
  EXPECT_EQ(failing.Error(), root + "order.dat: " + std::strerror(EIO));
  EXPECT_EQ(Get("order.dat"), "new");
  EXPECT_EQ(ListFolder(root, "*"), (std::vector<std::string>{"order.dat"}));
  std::lock_guard<std::mutex> hold(g_log.mutex);
  ASSERT_EQ(g_log.calls.size(), 2u) << testing::PrintToString(g_log.calls);
  EXPECT_EQ(g_log.calls[0].substr(0, 6), "fsync ");
  EXPECT_EQ(g_log.calls[1].substr(0, 6), "close ");
}

// Files committed together: every temporary file is synced and closed before the first rename,
// the renames follow in the order given, then each folder is synced once. A file that fails
// stops the renames there: the ones before it are in place, it and the ones after are not.
TEST_F(SaveFileTest, FilesCommittedTogetherAreAllSyncedThenRenamedInOrder) {
  ASSERT_TRUE(CreateFolder(root + "sub"));
  const std::string folder = root.substr(0, root.size() - 1), sub = root + "sub";
  // failRename: a folder takes the second file's place, for its rename to fail on.
  auto commit = [&](int failSync, bool failRename) -> size_t {
    for (const char* name : {"a.dat", "b.dat", "sub/c.dat"}) EXPECT_TRUE(WriteFile(root + name, "old", 3));
    if (failRename) {
      EXPECT_EQ(::unlink((root + "sub/c.dat").c_str()), 0);
      EXPECT_TRUE(WriteFile(root + "sub/c.dat/x", "x", 1) || (CreateFolder(root + "sub/c.dat") &&
                                                               WriteFile(root + "sub/c.dat/x", "x", 1)));
    }
    g_log.watched = folder;
    g_log.calls.clear();
    g_log.failSync = failSync;
    SetSaveFileCalls(&kLoggedCalls);
    SaveFile a(root + "a.dat"), c(root + "sub/c.dat"), b(root + "b.dat");
    for (SaveFile* f : {&a, &b, &c}) EXPECT_TRUE(f->Write(std::string("new")));
    SaveFile* files[] = {&a, &c, &b};
    const size_t placed = CommitTogether(files, 3);
    SetSaveFileCalls(nullptr);
    WaitForLateRemovals();
    return placed;
  };
  auto calls = [] {
    std::lock_guard<std::mutex> hold(g_log.mutex);
    return g_log.calls;
  };
  auto index = [](const std::vector<std::string>& log, const std::string& call) {
    const auto it = std::find(log.begin(), log.end(), call);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
  };

  EXPECT_EQ(commit(0, false), 3u);
  for (const char* name : {"a.dat", "b.dat", "sub/c.dat"}) EXPECT_EQ(Get(name), "new") << name;
  std::vector<std::string> log = calls();
  std::vector<int> syncs, renames;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].rfind("fsync ", 0) == 0 && log[i].size() > 4 && log[i].compare(log[i].size() - 4, 4, ".tmp") == 0)
      syncs.push_back(static_cast<int>(i));
    if (log[i].rfind("rename ", 0) == 0) renames.push_back(static_cast<int>(i));
  }
  ASSERT_EQ(syncs.size(), 3u) << testing::PrintToString(log);
  ASSERT_EQ(renames.size(), 3u) << testing::PrintToString(log);
  EXPECT_LT(*std::max_element(syncs.begin(), syncs.end()), renames[0]) << testing::PrintToString(log);
  EXPECT_NE(log[renames[0]].find(" " + root + "a.dat"), std::string::npos);
  EXPECT_NE(log[renames[1]].find(" " + root + "sub/c.dat"), std::string::npos);
  EXPECT_NE(log[renames[2]].find(" " + root + "b.dat"), std::string::npos);
  // Two folders, each synced once, after the last rename.
  EXPECT_EQ(std::count(log.begin(), log.end(), "fsync " + folder), 1) << testing::PrintToString(log);
  EXPECT_EQ(std::count(log.begin(), log.end(), "fsync " + sub), 1) << testing::PrintToString(log);
  EXPECT_GT(index(log, "fsync " + folder), renames[2]);
  EXPECT_GT(index(log, "fsync " + sub), renames[2]);

  // A failing sync: nothing is renamed (the first file's sync fails as the others' do).
  EXPECT_EQ(commit(EIO, false), 0u);
  for (const char* name : {"a.dat", "b.dat", "sub/c.dat"}) EXPECT_EQ(Get(name), "old") << name;
  log = calls();
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& c) { return c.rfind("rename ", 0) == 0; }), 0);
  EXPECT_EQ(ListFolder(root, "*"), (std::vector<std::string>{"a.dat", "b.dat"}));
  EXPECT_EQ(ListFolder(sub, "*"), (std::vector<std::string>{"c.dat"}));

  // The second file cannot be renamed: the first is in place, the second and third are not and
  // leave no temporary file behind.
  EXPECT_EQ(commit(0, true), 1u);
  EXPECT_EQ(Get("a.dat"), "new");
  EXPECT_EQ(Get("b.dat"), "old");
  EXPECT_TRUE(FolderExists(root + "sub/c.dat"));
  EXPECT_EQ(ListFolder(root, "*"), (std::vector<std::string>{"a.dat", "b.dat"}));
  EXPECT_EQ(ListFolder(sub, "*", true), (std::vector<std::string>{"c.dat"}));
  EXPECT_EQ(index(calls(), "fsync " + sub), -1) << "no folder sync for a file not renamed";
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

TEST_F(SaveFileTest, LargeFilesAreWrittenWholeAndTheReplacedOneIsFreedLater) {
  // Past a few megabytes in uneven pieces: the writeback started on the way changes no byte.
  std::vector<uint8_t> big(5 * 1024 * 1024 + 333);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + i / 4096);
  ASSERT_TRUE(WriteFile(root + "big.bin", "old", 3));
  const int held = ::open((root + "big.bin").c_str(), O_RDONLY);  // the old file, as a reader has it
  ASSERT_GE(held, 0);
  const int before = OpenDescriptors();
  {
    SaveFile out(root + "big.bin");
    for (size_t at = 0; at < big.size(); at += 100003)
      ASSERT_TRUE(out.Write(big.data() + at, std::min<size_t>(100003, big.size() - at)));
    ASSERT_TRUE(out.Commit()) << out.Error();
  }
  WaitForLateRemovals();
  EXPECT_EQ(OpenDescriptors(), before);  // the replaced file's descriptor is closed
  std::vector<uint8_t> back;
  ASSERT_TRUE(ReadFile(root + "big.bin", back));
  EXPECT_TRUE(back == big);
  // A reader of the old file still reads the old bytes; the file has no name any more.
  char old[4] = {};
  EXPECT_EQ(::pread(held, old, sizeof old, 0), 3);
  EXPECT_STREQ(old, "old");
  struct stat st;
  ASSERT_EQ(::fstat(held, &st), 0);
  EXPECT_EQ(st.st_nlink, 0u);
  ::close(held);
  // A failed replace closes what it held and leaves the file.
  g_failStep = SaveFileStep::Rename;
  SetSaveFileFaultHook(FailOneStep);
  EXPECT_FALSE(WriteFile(root + "big.bin", "new", 3));
  SetSaveFileFaultHook(nullptr);
  WaitForLateRemovals();
  EXPECT_EQ(OpenDescriptors(), before - 1);
  ASSERT_TRUE(ReadFile(root + "big.bin", back));
  EXPECT_TRUE(back == big);
}

TEST_F(SaveFileTest, LateRemovalsCloseAndDeleteInTheirOrder) {
  ASSERT_TRUE(CreateFolder(root + "aside/sub"));
  ASSERT_TRUE(WriteFile(root + "aside/sub/f.bin", "x", 1));
  ASSERT_EQ(::symlink(root.c_str(), (root + "aside/link").c_str()), 0);
  const int fd = ::open((root + "aside/sub/f.bin").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  CloseLater(fd);
  DeleteTreeLater(root + "aside");
  WaitForLateRemovals();
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
  EXPECT_FALSE(FolderExists(root + "aside"));
  EXPECT_TRUE(FolderExists(root));  // the link was removed, not followed
  WaitForLateRemovals();            // nothing pending: returns at once
}

TEST_F(SaveFileTest, FilesOfASyncGroupAreSyncedTogether) {
  const int before = OpenDescriptors();
  std::string error;
  {
    SyncGroup group;
    // More files than the group keeps open: the oldest are synced early.
    for (int i = 0; i < 40; ++i) {
      const std::string name = root + "p" + std::to_string(i) + ".bmp";
      ASSERT_TRUE(WriteNewFile(name, name.data(), name.size(), &error, &group)) << error;
    }
    EXPECT_LE(OpenDescriptors(), before + 32);
    EXPECT_TRUE(group.Sync(&error)) << error;
    EXPECT_EQ(OpenDescriptors(), before);
  }
  for (int i = 0; i < 40; ++i) EXPECT_EQ(Get("p" + std::to_string(i) + ".bmp"), root + "p" + std::to_string(i) + ".bmp");
  // A file that fails to sync is removed and named; the others stay.
  ASSERT_TRUE(CreateFolder(root + "w"));
  {
    SyncGroup group;
    ASSERT_TRUE(WriteNewFile(root + "w/a.bmp", "a", 1, nullptr, &group));
    ASSERT_TRUE(WriteNewFile(root + "w/b.bmp", "b", 1, nullptr, &group));
    SetSaveFileFaultHook([](SaveFileStep step, const char* path) {
      return step == SaveFileStep::Sync && std::strstr(path, "a.bmp") ? EIO : 0;
    });
    EXPECT_FALSE(group.Sync(&error));
    SetSaveFileFaultHook(nullptr);
    EXPECT_NE(error.find(root + "w/a.bmp"), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(EIO)), std::string::npos) << error;
  }
  EXPECT_EQ(ListFolder(root + "w", "*"), (std::vector<std::string>{"b.bmp"}));
  // Dropped without Sync, the files are closed.
  {
    SyncGroup group;
    ASSERT_TRUE(WriteNewFile(root + "w/c.bmp", "c", 1, nullptr, &group));
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace

namespace {

class LinkOrCopyTest : public SaveFileTest {};

// A file of another file system than the test's folder, removed with the test's.
std::string FileElsewhere(const std::string& name, struct stat* st) {
  const std::string path = "/dev/shm/" + name;
  if (!WriteFile(path, "pixels", 6) || ::stat(path.c_str(), st) != 0) return "";
  return path;
}

TEST_F(LinkOrCopyTest, LinksOnTheSameFileSystemCopiesAcrossAndWhenAskedAndFailsLikeANewFile) {
  ASSERT_TRUE(WriteNewFile(root + "old.bmp", "pixels", 6));
  struct stat old, made;
  ASSERT_EQ(::stat((root + "old.bmp").c_str(), &old), 0);
  std::string error;
  ASSERT_TRUE(LinkOrCopyNewFile(root + "old.bmp", root + "linked.bmp", true, &error)) << error;
  ASSERT_EQ(::stat((root + "linked.bmp").c_str(), &made), 0);
  EXPECT_EQ(made.st_ino, old.st_ino);
  SyncGroup group;
  ASSERT_TRUE(LinkOrCopyNewFile(root + "old.bmp", root + "copied.bmp", false, &error, &group));
  EXPECT_TRUE(group.Sync(&error)) << error;
  ASSERT_EQ(::stat((root + "copied.bmp").c_str(), &made), 0);
  EXPECT_NE(made.st_ino, old.st_ino);
  EXPECT_EQ(Get("copied.bmp"), "pixels");

  // Across file systems no link can be made: the file is copied.
  struct stat elsewhere;
  const std::string other = FileElsewhere("tarn_link_" + std::to_string(::getpid()), &elsewhere);
  ASSERT_FALSE(other.empty());
  if (elsewhere.st_dev != old.st_dev) {
    EXPECT_TRUE(LinkOrCopyNewFile(other, root + "across.bmp", true, &error)) << error;
    EXPECT_EQ(Get("across.bmp"), "pixels");
  }
  DeleteFile(other);

  // An existing target is never replaced; a missing source or a failed creation names the path.
  ::unlink((root + "copied.bmp").c_str());
  ASSERT_TRUE(WriteNewFile(root + "copied.bmp", "other", 5));
  EXPECT_FALSE(LinkOrCopyNewFile(root + "old.bmp", root + "copied.bmp", true, &error));
  EXPECT_EQ(Get("copied.bmp"), "other");
  error.clear();
  EXPECT_FALSE(LinkOrCopyNewFile(root + "missing.bmp", root + "m.bmp", true, &error));
  EXPECT_NE(error.find("missing.bmp"), std::string::npos) << error;
  g_failStep = SaveFileStep::Create;
  SetSaveFileFaultHook(FailOneStep);
  error.clear();
  EXPECT_FALSE(LinkOrCopyNewFile(root + "old.bmp", root + "failed.bmp", true, &error));
  SetSaveFileFaultHook(nullptr);
  EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
  EXPECT_EQ(Get("failed.bmp"), "<none>");
}

TEST_F(LinkOrCopyTest, StampsTellStatesOfAFileApart) {
  ASSERT_TRUE(WriteFile(root + "a.bmp", "pixels", 6));
  const FileStamp first = StampOf(root + "a.bmp");
  ASSERT_TRUE(first.valid);
  EXPECT_EQ(first.size, 6u);
  EXPECT_EQ(StampOf(root + "a.bmp"), first);
  ASSERT_TRUE(WriteFile(root + "a.bmp", "pixels", 6));  // the same bytes, a new file
  EXPECT_NE(StampOf(root + "a.bmp"), first);
  EXPECT_FALSE(StampOf(root + "missing.bmp").valid);
  EXPECT_FALSE(StampOf(root).valid);  // a folder
  ASSERT_EQ(::symlink((root + "a.bmp").c_str(), (root + "link.bmp").c_str()), 0);
  EXPECT_FALSE(StampOf(root + "link.bmp").valid);
}

}  // namespace

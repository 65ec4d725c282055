/*
 * Checks the file calls of the plat namespace by their effect on a real folder tree. Each FsTest
 * case starts in a new temporary folder, fills it through Put, calls the function under test on a
 * path built from root, and mostly reads the outcome back through Get or a folder listing. Put and
 * Get go through WriteFile and ReadFile themselves, so a fault in either shows up across many
 * cases. The last case touches no disk and checks the name helpers on plain strings.
 */
#include "platform/fs/Fs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

using namespace plat;

namespace {

class FsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tarn_fs_XXXXXX";
    // mkdtemp fills in the X's in place, so the template has to be a writable array. The slash
    // added here lets tests append relative names directly.
    root = std::string(mkdtemp(tmpl)) + "/";
  }
  void TearDown() override { DeleteTree(root); }
  // A failing ASSERT leaves only Put: the calling test is marked as failed but runs on.
  void Put(const std::string& rel, const std::string& text) {
    ASSERT_TRUE(CreateFolder(FolderOf(root + rel)));
    ASSERT_TRUE(WriteFile(root + rel, text.data(), text.size()));
  }
  std::string Get(const std::string& rel) {
    std::vector<uint8_t> d;
    if (!ReadFile(root + rel, d)) return "<none>";
    return std::string(d.begin(), d.end());
  }
  std::string root;
};

TEST_F(FsTest, OpensWithOtherCaseInEveryComponent) {
  Put("tmpEmu/Tarn_Set/CONFIG.txt", "cfg");
  EXPECT_EQ(Get("tmpEmu/Tarn_Set/CONFIG.txt"), "cfg");
  EXPECT_EQ(Get("tmpemu/Tarn_Set/config.txt"), "cfg");
  // Backslashes separate components just as slashes do.
  EXPECT_EQ(Get("TMPEMU\\tarn_set\\Config.TXT"), "cfg");
  EXPECT_EQ(Get("tmpemu/Tarn_Set/other.txt"), "<none>");
  EXPECT_TRUE(FileExists(root + "tmpemu/tarn_set/config.txt"));
  EXPECT_TRUE(FolderExists(root + "TMPEMU/TARN_SET"));
}

// The path found is spelt as on the disk, whichever components differ and whatever the path holds.
TEST_F(FsTest, ResolvesToTheSpellingOnTheDisk) {
  Put("tmpEmu/Tarn_Set/CONFIG.txt", "cfg");
  Put("tmpEmu/plain", "file");
  const std::string found = root + "tmpEmu/Tarn_Set/CONFIG.txt";
  // A trailing slash survives only where the path exists exactly as given, as a folder; once a
  // component has to be searched for, or the slash follows a file, the result has none. In
  // "tmpemu/x/../Tarn_Set" the folder x does not exist, so the path fails instead of being
  // shortened to "tmpemu/Tarn_Set".
  const struct {
    std::string path, resolved;
  } cases[] = {
      {root + "tmpEmu/Tarn_Set/CONFIG.txt", found},
      {root + "tmpEmu/Tarn_Set/config.TXT", found},
      {root + "TMPEMU/Tarn_Set/CONFIG.txt", found},
      {root + "tmpemu\\tarn_set\\config.txt", found},
      {root + "tmpemu/tarn_set", root + "tmpEmu/Tarn_Set"},
      {root + "tmpemu/tarn_set/", root + "tmpEmu/Tarn_Set"},
      {root + "tmpEmu/Tarn_Set/", root + "tmpEmu/Tarn_Set/"},
      {root + "tmpEmu/plain/", root + "tmpEmu/plain"},
      {root + "tmpemu/plain/", root + "tmpEmu/plain"},
      {root + "tmpemu/x/../Tarn_Set/config.txt", ""},
      {root + "tmpemu/tarn_set/other.txt", ""},
      {root + "tmpemu/plain/config.txt", ""},
      {root + "none/Tarn_Set/config.txt", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolvePath(c.path), c.resolved) << c.path;
  // Empty, "." and ".." components are walked as they stand.
  EXPECT_EQ(Get("tmpemu//tarn_set/./config.txt"), "cfg");
  EXPECT_EQ(Get("tmpEmu/Tarn_Set/../tarn_set/config.txt"), "cfg");
  // Relative to the current folder.
  char here[4096];
  ASSERT_NE(::getcwd(here, sizeof here), nullptr);
  // The current folder belongs to the whole process. The checks up to the change back are EXPECTs,
  // so a failing one still reaches it, and TearDown does not delete the folder the process stands
  // in.
  ASSERT_EQ(::chdir((root + "tmpEmu").c_str()), 0);
  // A relative path resolves to a relative one, with no "./" or absolute prefix.
  EXPECT_EQ(ResolvePath("tarn_set/config.txt"), "Tarn_Set/CONFIG.txt");
  EXPECT_EQ(ResolvePath("PLAIN"), "plain");
  EXPECT_EQ(ResolvePath("missing"), "");
  ASSERT_EQ(::chdir(here), 0);
}

TEST_F(FsTest, WritingReusesTheExistingSpelling) {
  Put("Tarn_Set/CONFIG.txt", "old");
  ASSERT_TRUE(WriteFile(root + "tarn_set/config.txt", "new", 3));
  // On a disk that tells case apart, a write that ignored the old spelling would leave a second
  // file, config.txt, in this list.
  EXPECT_EQ(ListFolder(root + "Tarn_Set", "*"), (std::vector<std::string>{"CONFIG.txt"}));
  EXPECT_EQ(Get("Tarn_Set/CONFIG.txt"), "new");
}

// Whole-file reads: sized from the file, but read to its real end; only regular files.
TEST_F(FsTest, ReadFileReadsWholeRegularFilesOnly) {
  std::string big(200000, '\0');
  // i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern, so a block lost or read twice
  // shows. Byte 0 is 0, while byte 256 is 1792 + 1, which is 1 modulo 256.
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 251);
  Put("big.bin", big);
  Put("empty.bin", "");
  EXPECT_EQ(Get("big.bin"), big);
  EXPECT_EQ(Get("empty.bin"), "");
  // A file the system reports as empty still reads to its end.
  std::vector<uint8_t> status;
  ASSERT_TRUE(ReadFile("/proc/self/status", status));
  EXPECT_NE(std::string(status.begin(), status.end()).find("Name:"), std::string::npos);
  // A folder or a FIFO in a file's place is refused (the FIFO without waiting for a writer).
  ASSERT_TRUE(CreateFolder(root + "dir"));
  EXPECT_EQ(Get("dir"), "<none>");
  ASSERT_EQ(::mkfifo((root + "pipe").c_str(), 0600), 0);
  EXPECT_EQ(Get("pipe"), "<none>");
}

// Bounded whole-file reads: a file of the bound reads whole, one byte more is refused by its size,
// and so is a file that only shows its length as it is read.
TEST_F(FsTest, ReadFileAtMostRefusesLongerFiles) {
  Put("ten.bin", "0123456789");
  std::vector<uint8_t> out;
  EXPECT_EQ(ReadFileAtMost(root + "ten.bin", 10, out), ReadLimit::kRead);
  EXPECT_EQ(std::string(out.begin(), out.end()), "0123456789");
  EXPECT_EQ(ReadFileAtMost(root + "ten.bin", 9, out), ReadLimit::kTooLong);
  // The buffer held ten bytes from the read before, so this shows that a refusal empties it.
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(ReadFileAtMost(root + "none.bin", 9, out), ReadLimit::kFailed);
  EXPECT_EQ(ReadFileAtMost("/proc/self/status", 8, out), ReadLimit::kTooLong);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(ReadFileAtMost("/proc/self/status", 1 << 20, out), ReadLimit::kRead);
  EXPECT_FALSE(out.empty());
}

TEST_F(FsTest, CopyFileFailIfExists) {
  Put("a.txt", "A");
  Put("b.txt", "B");
  // With the last argument true an existing target is refused and keeps its bytes; with false it
  // is overwritten.
  EXPECT_FALSE(CopyFile(root + "a.txt", root + "b.txt", true));
  EXPECT_EQ(Get("b.txt"), "B");
  EXPECT_TRUE(CopyFile(root + "a.txt", root + "b.txt", false));
  EXPECT_EQ(Get("b.txt"), "A");
  EXPECT_FALSE(CopyFile(root + "missing", root + "c.txt", false));
}

TEST_F(FsTest, CopyFolderAndListByPattern) {
  Put("src/one.ilib", "1");
  Put("src/Two.ILIB", "2");
  Put("src/sub/three.txt", "3");
  ASSERT_TRUE(CopyFolder(root + "src", root + "dst"));
  EXPECT_EQ(Get("dst/sub/three.txt"), "3");
  // The pattern ignores case, but the order is by byte: "T" sorts before "o".
  EXPECT_EQ(ListFolder(root + "dst", "*.ilib"), (std::vector<std::string>{"Two.ILIB", "one.ilib"}));
  // The third argument adds folders to the list: two files and sub make three. The file inside sub
  // is not counted.
  EXPECT_EQ(ListFolder(root + "dst", "*", true).size(), 3u);
  std::string failed;
  EXPECT_FALSE(CopyFolder(root + "nowhere", root + "x", &failed));
  EXPECT_FALSE(failed.empty());
}

TEST_F(FsTest, DeleteTreeNeverFollowsLinks) {
  Put("outside/keep.txt", "keep");
  Put("victim/inner/file.txt", "x");
  // One link leads to a folder and the other, a level deeper, to a file. Deleting through either
  // would lose keep.txt, so the links themselves must be removed.
  ASSERT_EQ(symlink((root + "outside").c_str(), (root + "victim/link").c_str()), 0);
  ASSERT_EQ(symlink((root + "outside/keep.txt").c_str(), (root + "victim/inner/flink").c_str()), 0);
  EXPECT_TRUE(DeleteTree(root + "victim"));
  EXPECT_FALSE(FolderExists(root + "victim"));
  EXPECT_EQ(Get("outside/keep.txt"), "keep");
}

TEST_F(FsTest, DeleteFilesKeepsFolders) {
  Put("tmpEmu/Tarn_Set/Tarn_Res/a.bin", "a");
  Put("tmpEmu/b.txt", "b");
  EXPECT_TRUE(DeleteFilesKeepFolders(root + "tmpEmu"));
  EXPECT_TRUE(FolderExists(root + "tmpEmu/Tarn_Set/Tarn_Res"));
  // The list is empty because a.bin went, three folders down, while its folder stayed.
  EXPECT_TRUE(ListFolder(root + "tmpEmu/Tarn_Set/Tarn_Res", "*").empty());
  EXPECT_FALSE(FileExists(root + "tmpEmu/b.txt"));
}

TEST(FsNames, PlainNamesAndWildcards) {
  struct Case { const char* name; bool plain; };
  // A plain name is a single component: empty, "..", either slash and a colon are refused, while
  // bytes beyond ASCII are accepted.
  for (Case c : {Case{"a.bmp", true}, Case{"", false}, Case{"..", false}, Case{"a/b", false},
                 Case{"a\\b", false}, Case{"C:x", false}, Case{"中文.bin", true}})
    EXPECT_EQ(IsPlainName(c.name), c.plain) << c.name;
  EXPECT_TRUE(WildcardMatch("*.ilib", "X.ILIB"));
  // "?" takes the b and "*" takes "def"; in the next check the pattern must cover the whole name,
  // so the extra x fails it.
  EXPECT_TRUE(WildcardMatch("a?c*", "abcdef"));
  EXPECT_FALSE(WildcardMatch("*.ilib", "x.ilibx"));
  EXPECT_EQ(FileNameOf("a\\b\\c.txt"), "c.txt");
  // Backslashes come back as slashes and the last one is kept, so a file name can be appended
  // directly.
  EXPECT_EQ(FolderOf("a\\b\\c.txt"), "a/b/");
  EXPECT_EQ(EnsureSlash("a\\b"), "a/b/");
}

}  // namespace

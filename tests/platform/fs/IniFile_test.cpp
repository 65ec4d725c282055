// The INI file: names without case, lines of other sections and comments kept where they were,
// new keys put into their own section, values kept to one line, the file replaced whole.
#include "platform/fs/IniFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/fs/Fs.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tarn-ini-XXXXXX";
    root_ = std::string(mkdtemp(tmpl)) + "/";
  }
  void TearDown() override { plat::DeleteTree(root_); }
  // The result of the read is ignored; callers compare the whole text, so a lost file shows as a
  // mismatch.
  std::string Read(const std::string& path) {
    std::vector<uint8_t> b;
    plat::ReadFile(path, b);
    return std::string(b.begin(), b.end());
  }
  std::string root_;
};

TEST_F(IniFileTest, KeepsWhatItDoesNotWrite) {
  const std::string path = root_ + "a.ini";
  const std::string text = "; note\r\n[Other]\r\nx = 1 \r\n[DataBase]\r\naa=2\r\n00=41\r\n[Last]\r\ny=2\r\n";
  ASSERT_TRUE(plat::WriteFile(path, text.data(), text.size()));
  TIniFile ini(path);
  // Spaces around the name and value are dropped for reading, yet the line itself is written back
  // as "x = 1 ", spaces included.
  EXPECT_EQ(ini.ReadString("other", "X", "?"), "1");
  EXPECT_EQ(ini.ReadInteger("DATABASE", "aa", -1), 2);
  EXPECT_EQ(ini.ReadInteger("DataBase", "00", -1), 41);
  EXPECT_EQ(ini.ReadInteger("Other", "missing", -1), -1);
  ini.WriteString("DataBase", "00", "4F");
  // "4F" is stored as text, so reading it as a number gives the default.
  EXPECT_EQ(ini.ReadInteger("DataBase", "00", -1), -1) << "not a decimal number";
  // The line break becomes a space; kept as it was, "lines" would turn into a line of its own.
  ini.WriteString("DataBase", "10", "two\nlines");
  ini.WriteInteger("New", "n", 5);
  ASSERT_TRUE(ini.UpdateFile());
  // Line ends come out as "\n" although the input had "\r\n". Key 10 joins its section ahead of
  // [Last], and the unknown section New goes to the end.
  EXPECT_EQ(Read(path), "; note\n[Other]\nx = 1 \n[DataBase]\naa=2\n00=4F\n10=two lines\n[Last]\ny=2\n[New]\nn=5\n");
  EXPECT_TRUE(TIniFile(path).ValueExists("new", "N"));
  // A missing file reads as one without sections.
  EXPECT_FALSE(TIniFile(root_ + "none.ini").SectionExists("DataBase"));
}

TEST_F(IniFileTest, AFailedUpdateLeavesTheOldFile) {
  const std::string path = root_ + "b.ini";
  ASSERT_TRUE(plat::WriteFile(path, "[S]\nk=1\n", 8));
  // The folder gone is not there, so the update cannot create its file, and the error has to name
  // that path.
  TIniFile ini(root_ + "gone/b.ini");
  ini.WriteString("S", "k", "2");
  std::string error;
  EXPECT_FALSE(ini.UpdateFile(&error));
  EXPECT_NE(error.find("gone"), std::string::npos) << error;
  EXPECT_EQ(Read(path), "[S]\nk=1\n");
}

TEST_F(IniFileTest, NewKeysGoAfterTheLastKeyOfTheirSection) {
  // Comments after a section's last key stay after the keys added; a name heading two blocks is
  // read from both, and the first key of a name wins.
  TIniFile ini("", "[A]\nk=1\n; after k\n\n[B]\nz=0\n[a]\nK=2\nm=3\n");
  EXPECT_EQ(ini.ReadString("a", "k", "?"), "1");
  EXPECT_EQ(ini.ReadString("A", "m", "?"), "3");
  // Lines are counted, not distinct names: k and K both count, and m comes from the second block.
  EXPECT_EQ(ini.KeyCount("A"), 3u);
  EXPECT_EQ(ini.KeyCount("b"), 1u);
  EXPECT_EQ(ini.KeyCount("none"), 0u);
  ini.WriteString("A", "n", "4");
  // The first write of n adds a line after k=1 in the first block; this one finds it and changes
  // it in place.
  ini.WriteString("A", "n", "5");
  // Only the first match changes, and it keeps its spelling: k=1 becomes k=6, while K=2 in the
  // later block stays.
  ini.WriteString("a", "K", "6");
  ini.WriteString("C", "c", "7");
  EXPECT_EQ(ini.Text(), "[A]\nk=6\nn=5\n; after k\n\n[B]\nz=0\n[a]\nK=2\nm=3\n[C]\nc=7\n");
  EXPECT_EQ(ini.KeyCount("a"), 4u);
  EXPECT_TRUE(ini.SectionExists("c"));
  EXPECT_FALSE(ini.SectionExists(""));
}

TEST_F(IniFileTest, AFileTooLongToReadIsNotReplaced) {
  const std::string path = root_ + "long.ini";
  std::string text = "[S]\nk=1\n";
  // One byte over the bound. The padding continues as a comment, so only the length can make the
  // file unreadable.
  text.resize(size_t(TIniFile::kMaxBytes) + 1, ';');
  ASSERT_TRUE(plat::WriteFile(path, text.data(), text.size()));
  TIniFile ini(path);
  EXPECT_FALSE(ini.ValueExists("S", "k"));
  ini.WriteString("S", "k", "2");
  std::string error;
  // Memory holds only the key just written, so saving it would throw away the rest of the file.
  EXPECT_FALSE(ini.UpdateFile(&error));
  EXPECT_NE(error.find("long.ini"), std::string::npos) << error;
  std::vector<uint8_t> kept;
  ASSERT_TRUE(plat::ReadFile(path, kept));
  EXPECT_EQ(kept.size(), text.size());
}

}  // namespace

/*
 * Checks what the emulator takes from its text files: start flags and screen size from
 * dwin_set.txt, and a byte record plus an idle-return word from CONFIG.txt. The parse tests hand
 * text straight to EmuParseConfigTxt and look at the record it returns. The file tests go through
 * EmuReadConfigTxt and then ask the Panel functions, so they also see what changes on the way into
 * the shared record. Settings and record are global, so the fixture resets them before and after
 * its tests.
 */
#include "emulator/state/EmuSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/state/EmuPaths.h"
#include "emulator/runtime/EmuReset.h"
#include "emulator/state/PanelConfig.h"
#include "platform/fs/Fs.h"
#include "tests/support/ConsoleCapture.h"

namespace {

// A fresh staging root per test inside the build's output folder.
class StagedTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::string(TARN_TEST_OUT) + "/emu_settings_" +
            testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    // A run that ended before TearDown may have left files here, and this run would find them.
    plat::DeleteTree(root_);
    ASSERT_TRUE(plat::CreateFolder(root_));
    EmuResetState();
    EmuSetRoot(root_);
  }
  void TearDown() override {
    EmuResetState();
    plat::DeleteTree(root_);
  }
  void Stage(const std::string& relative, const std::string& text) {
    std::string path = root_ + relative;
    // The folder has to exist before the file is written. A failed ASSERT in this helper only
    // leaves Stage, so the calling test still goes on.
    ASSERT_TRUE(plat::CreateFolder(plat::FolderOf(path)));
    ASSERT_TRUE(plat::WriteFile(path, text.data(), text.size()));
  }
  std::string root_;
};

using DwinSetTest = StagedTest;
using ConfigFileTest = StagedTest;

TEST_F(DwinSetTest, StartSettingsTable) {
  struct Case {
    const char* name;
    const char* text;
    EmuStartSettings want;
  };
  // Each want lists run flag, command flag, width and height; 320 by 240 stands when no accepted
  // line sets a size. In CMD=1, RUN=0, CMD=0 the reading ends at RUN=0, so the second CMD never
  // clears the flag and the result is {0, 1, 320, 240}.
  const std::vector<Case> cases = {
      {"size from the file", "RUN=1\nwidth=480\nheight=272\n", {1, 0, 480, 272}},
      {"RUN=0 first: nothing after it is read", "RUN=0\nwidth=480\nheight=272\n", {0, 0, 320, 240}},
      {"CMD before RUN=0 counts", "CMD=1\nRUN=0\nCMD=0\n", {0, 1, 320, 240}},
      {"CMD after RUN=0 is not read", "RUN=0\nCMD=1\n", {0, 0, 320, 240}},
      {"CMD other than 1 is 0", "CMD=1\nCMD=x\n", {0, 0, 320, 240}},
      {"RUN other than 1 stops", "RUN=2\nwidth=480\n", {0, 0, 320, 240}},
      {"CR LF line ends", "RUN=1\r\nCMD=1\r\nwidth=800\r\nheight=480\r\n", {1, 1, 800, 480}},
      {"number as text-to-integer reads it", "width= 640abc\nheight=+200\n", {0, 0, 640, 200}},
      {"other lines change nothing", "osrun=1\nrun=1\nWIDTH=1\n width=2\n", {0, 0, 320, 240}},
      {"sizes that are no screen are refused", "RUN=1\nwidth=abc\nheight=-5\n", {1, 0, 320, 240}},
      {"zero and huge sizes are refused", "width=0\nheight=99999999999999999999\n", {0, 0, 320, 240}},
      {"last line without a line feed", "RUN=1\nheight=600", {1, 0, 320, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings are global and would otherwise carry the previous case's values into this one.
    ResetStartSettings();
    Stage("tmpEmu/dwin_set.txt", c.text);
    ConsoleCapture console;
    ReadDwinSetTxt();
    EXPECT_EQ(g_StartSettings.runFlag, c.want.runFlag);
    EXPECT_EQ(g_StartSettings.cmdFlag, c.want.cmdFlag);
    EXPECT_EQ(g_StartSettings.screenWidth, c.want.screenWidth);
    EXPECT_EQ(g_StartSettings.screenHeight, c.want.screenHeight);
  }
}

TEST_F(DwinSetTest, MissingFileClearsOnlyRun) {
  // The values differ from the defaults, so a reader that reset everything on a missing file would
  // be caught.
  g_StartSettings = EmuStartSettings{1, 1, 800, 600};
  ReadDwinSetTxt();
  EXPECT_EQ(g_StartSettings.runFlag, 0);
  EXPECT_EQ(g_StartSettings.cmdFlag, 1);
  EXPECT_EQ(g_StartSettings.screenWidth, 800);
  EXPECT_EQ(g_StartSettings.screenHeight, 600);
}

TEST_F(DwinSetTest, FoundWhateverTheCase) {
  // Folder and file are spelled in another case than in the other tests, so the lookup has to
  // ignore case even on a file system that does not.
  Stage("TMPEMU/DWIN_Set.TXT", "RUN=1\nwidth=1024\nheight=600\n");
  ReadDwinSetTxt();
  EXPECT_EQ(g_StartSettings.runFlag, 1);
  EXPECT_EQ(g_StartSettings.screenWidth, 1024);
}

TEST(ConfigParse, KeysTable) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::pair<int, int>> bytes;  // expected non-zero bytes
    uint32_t idle;
  };
  // Byte order is not key order: R9 goes to byte 4, ahead of R6, R7 and R8 in bytes 5 to 7. A
  // value is two digits, high one first, cut to a byte: Z is 90 - 48 = 42, so ZZ is 42 * 16 + 42 =
  // 714 = 0x2CA, stored as 0xCA.
  const std::vector<Case> cases = {
      {"every key to its byte",
       "R1=01\nR2=02\nR3=03\nR5=05\nR6=06\nR7=07\nR8=08\nR9=09\nRA=0A\nRC=1C\nRU\n",
       {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {4, 9}, {5, 6}, {6, 7}, {7, 8}, {8, 10}, {9, 0x1C}, {10, 1}},
       0},
      {"CRC switch", "R2=10\t\t;Sys_CFG\n", {{1, 0x10}}, 0},
      {"parse keeps all bits of R2", "R2=FF", {{1, 0xFF}}, 0},
      {"header bytes", "R3=AA\nRA=BB\n", {{2, 0xAA}, {8, 0xBB}}, 0},
      {"idle page return", "S1=000A0003\t\t;\n", {}, 0x000A0003},
      {"spaces are dropped", "R 2 = 1 0", {{1, 0x10}}, 0},
      {"lower-case digits", "R6=af", {{5, 0xAF}}, 0},
      {"minus reads as 0", "R6=-5", {{5, 0x05}}, 0},
      {"non-digits give their code minus 48", "R6=ZZ", {{5, (42 * 16 + 42) & 0xFF}}, 0},
      {"unknown and lower-case keys are ignored", "R4=11\nRB=22\nr2=33\nRb=44\nRD=55\n", {}, 0},
      {"RU counts whatever follows", "RU=00", {{10, 1}}, 0},
      {"a later key replaces the earlier", "R3=11\nR3=22\n", {{2, 0x22}}, 0},
      {"a key inside other text", "xxR3=5Axx", {{2, 0x5A}}, 0},
      {"the = is not checked", "R3:5A", {{2, 0x5A}}, 0},
      {"digits past the end are not read", "R6=1", {}, 0},
      {"a bare key at the end", "R6", {}, 0},
      {"a bare R at the end", "R", {}, 0},
      {"S1 short of eight digits", "S1=0001", {}, 0},
      {"S1 other digits", "S1=FFFFFFFF", {}, 0xFFFFFFFF},
      {"S2 is not S1", "S2=1", {}, 0},
      {"the editor's own lines",
       "R1=07\t\t;\xB2\xA8\xCC\xD8\xC2\xCA,07=115200\nR2=00\t\t;Sys_CFG\nR3=5A\t\t;\nR6=64\t\t;\n"
       "R7=32\t\t;\nR8=00\t\t;\nRA=A5\t\t;\nRC=00\t\t;\nRD=00\t\t;\nS1=001E0002\t\t;\n",
       {{0, 7}, {2, 0x5A}, {5, 0x64}, {6, 0x32}, {8, 0xA5}},
       0x001E0002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelConfigRecord r = EmuParseConfigTxt(c.text.data(), c.text.size());
    // Bytes a case does not list must be 0, which also catches a value stored under the wrong
    // index.
    uint8_t want[kPanelConfigBytes] = {};
    for (auto [i, v] : c.bytes) want[i] = uint8_t(v);
    for (int i = 0; i < kPanelConfigBytes; ++i) EXPECT_EQ(r.bytes[i], want[i]) << "byte " << i;
    EXPECT_EQ(r.idleReturn, c.idle);
  }
}

TEST(ConfigParse, WorkingTextIsBounded) {
  struct Case {
    const char* name;
    std::string text;
    int header0;
    bool cutMessage;
  };
  // 1018 fillers and the five characters of R3=AA make 1023, the longest text that is still read
  // whole. With 1019 the second digit falls outside, and a key short of its digits is not stored
  // at all, so the byte is 0 and not 0xA0. Spaces are dropped before counting, so 5000 of them use
  // up no room.
  const std::vector<Case> cases = {
      {"key ending at character 1023", std::string(1018, 'x') + "R3=AA", 0xAA, false},
      {"key beyond character 1023", std::string(1019, 'x') + "R3=AA", 0, true},
      {"spaces do not count", std::string(5000, ' ') + "R3=AA", 0xAA, false},
      {"key spread over the limit", std::string(1020, 'x') + "R3=AA", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture console;
    PanelConfigRecord r = EmuParseConfigTxt(c.text.data(), c.text.size());
    std::string out = console.Text();
    EXPECT_EQ(r.bytes[kCfgHeader0], c.header0);
    EXPECT_EQ(out.find("ignored") != std::string::npos, c.cutMessage);
  }
}

TEST(ConfigParse, HexCharToVal) {
  // Apart from the hex letters and the minus sign, the result is the character code less 48: g is
  // 103 - 48 = 55. The code counts as signed, so 0xB2 is -78 and gives -126.
  const std::vector<std::pair<char, int>> cases = {
      {'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'a', 10}, {'f', 15},
      {'-', 0}, {'G', 23}, {'g', 55}, {' ', -16}, {'\0', -48}, {char(0xB2), -78 - 48}};
  for (auto [c, v] : cases) EXPECT_EQ(HexCharToVal(c), v) << int(c);
}

TEST_F(ConfigFileTest, ReadIntoTheRecord) {
  struct Case {
    const char* name;
    const char* text;
    uint8_t sysFlags;
    int crc;
    int rotated;
    uint8_t header[2];
    uint32_t idle;
  };
  // The parser keeps R2=FF whole, but the shared record keeps only its low six bits: 0xFF & 0x3F
  // is 0x3F. The CRC bit, 0x10, survives that cut and the rotation bit does not.
  const std::vector<Case> cases = {
      {"R2=10 switches CRCs on", "R2=10\nR3=5A\nRA=A5\n", 0x10, 1, 0, {0x5A, 0xA5}, 0},
      {"R2=FF keeps bits 0-5: no rotation", "R2=FF\n", 0x3F, 1, 0, {0, 0}, 0},
      {"R3 and RA head sent frames", "R3=AA\nRA=BB\n", 0, 0, 0, {0xAA, 0xBB}, 0},
      {"without R3 and RA frames begin 00 00", "R1=07\n", 0, 0, 0, {0, 0}, 0},
      {"idle return", "S1=000A0003\n", 0, 0, 0, {0, 0}, 0x000A0003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage("tmpEmu/Tarn_Set/CONFIG.txt", c.text);
    // The request has backslashes and another case than the staged name, and the lookup must
    // bridge both.
    ASSERT_EQ(EmuReadConfigTxt("tmpemu\\Tarn_Set\\config.txt"), 1);
    EXPECT_EQ(PanelConfigFileRead(), 1);
    EXPECT_EQ(PanelConfigByte(kCfgSysFlags), c.sysFlags);
    EXPECT_EQ(PanelFrameCrcOn(), c.crc);
    EXPECT_EQ(PanelDisplayRotated(), c.rotated);
    uint8_t h[2];
    PanelFrameHeader(h);
    EXPECT_EQ(h[0], c.header[0]);
    EXPECT_EQ(h[1], c.header[1]);
    EXPECT_EQ(PanelConfigIdleReturn(), c.idle);
  }
}

TEST_F(ConfigFileTest, MissingFileLeavesAZeroRecord) {
  // The first read fills the record, so the failed read after it has something to clear.
  Stage("tmpEmu/Tarn_Set/CONFIG.txt", "R2=10\nR3=AA\nRA=BB\nS1=00010002\n");
  ASSERT_EQ(EmuReadConfigTxt("tmpemu\\Tarn_Set\\config.txt"), 1);
  EXPECT_EQ(EmuReadConfigTxt("tmpemu\\config.txt"), 0);
  EXPECT_EQ(PanelConfigFileRead(), 0);
  PanelConfigRecord r = PanelConfigSnapshot();
  for (int i = 0; i < kPanelConfigBytes; ++i) EXPECT_EQ(r.bytes[i], 0) << i;
  EXPECT_EQ(r.idleReturn, 0u);
  uint8_t h[2];
  // With no file the header falls back to 5A A5. A file that was read but names neither R3 nor RA
  // gives 00 00 instead, so a zero header byte alone does not select the fallback.
  PanelFrameHeader(h);
  EXPECT_EQ(h[0], 0x5A);
  EXPECT_EQ(h[1], 0xA5);
}

TEST_F(ConfigFileTest, LongFileReadsOnlyTheWorkingText) {
  // R3 ends within the first few characters, while RA comes after 200000 fillers, far beyond the
  // 1023 that are kept.
  std::string text = "R3=AA\n" + std::string(200000, ';') + "RA=BB\n";
  Stage("tmpEmu/config.txt", text);
  ConsoleCapture console;
  ASSERT_EQ(EmuReadConfigTxt("tmpemu\\config.txt"), 1);
  EXPECT_EQ(PanelConfigByte(kCfgHeader0), 0xAA);
  EXPECT_EQ(PanelConfigByte(kCfgHeader1), 0);
}

TEST(PanelConfig, BitUpdatesAndBounds) {
  PanelConfigReset();
  SetPanelConfigByte(kCfgSysFlags, 0x3F);
  // The second argument selects the bits to change and the third gives their new value: 0x3F
  // without 0x10 is 0x2F, and the other bits stay.
  UpdatePanelConfigByte(kCfgSysFlags, kCfgCrcBit, 0);
  EXPECT_EQ(PanelConfigByte(kCfgSysFlags), 0x2F);
  UpdatePanelConfigByte(kCfgSysFlags, kCfgRotateBit, kCfgRotateBit);
  EXPECT_EQ(PanelDisplayRotated(), 1);
  // kPanelConfigBytes is the first index past the end. After writes of 1 there and at -1, both
  // must still read as 0.
  SetPanelConfigByte(kPanelConfigBytes, 1);
  SetPanelConfigByte(-1, 1);
  EXPECT_EQ(PanelConfigByte(kPanelConfigBytes), 0);
  EXPECT_EQ(PanelConfigByte(-1), 0);
}

}  // namespace

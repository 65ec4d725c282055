// User data files through the runtime thread's register event: from the host's 0x80 frames and
// from the panel script's register writes.
#include "emulator/project/UserDataFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "emulator/link/EditorLink.h"
#include "emulator/script/ScriptCommands.h"
#include "platform/fs/SaveFile.h"
#include "tests/emulator/core/RuntimeFixture.h"
#include "tests/emulator/core/ScriptTestSupport.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using namespace rtfix;

class UserDataFilesTest : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    AddPage();
    Load();
    ScriptSetRegisterWriter(WriteRegister);
  }
  std::string File(int n) const { return root_ + std::to_string(n) + ".dat"; }
  // The host's request: one 0x80 frame from register 0x56 with command, file, offset, address and
  // word count; then the runtime thread's work.
  void HostRequest(int command, int file, int offset, int address, int words) {
    const std::vector<uint8_t> values = {0x00,
                                         uint8_t(command),
                                         uint8_t(file >> 8),
                                         uint8_t(file),
                                         uint8_t(offset >> 8),
                                         uint8_t(offset),
                                         uint8_t(address >> 8),
                                         uint8_t(address),
                                         uint8_t(words >> 8),
                                         uint8_t(words)};
    const Bytes frame = emulink::MakeRegWrite(emulink::LinkFormat{}, 0x56, values);
    EmuLinkHandleFrame(frame.data(), frame.size());
    Drain();
  }
  static std::vector<uint16_t> Words(uint16_t address, int n) {
    std::vector<uint16_t> out;
    for (int i = 0; i < n; ++i) out.push_back(ReadVarUInt16(uint16_t(address + i)));
    return out;
  }
};

TEST_F(UserDataFilesTest, HostWritesAndReadsBackThroughRegisterFrames) {
  // A missing file: status 0xFF, the variables stay.
  WriteVarInt16(0x200, 0x7777);
  RegSet(kUserFileStatus, 0x12);
  HostRequest(kUserFileRead, 3, 0, 0x200, 1);
  EXPECT_EQ(RegGet(kUserFileStatus), 0xFF);
  EXPECT_EQ(ReadVarUInt16(0x200), 0x7777);
  EXPECT_FALSE(plat::FileExists(File(3)));

  // An existing 3.dat: a write of two words at word offset 5 keeps every other byte.
  Bytes old(kUserDataBytes);
  for (size_t i = 0; i < old.size(); ++i) old[i] = uint8_t(i * 7 + 1);
  ASSERT_TRUE(plat::WriteFile(File(3), old));
  WriteVarInt16(0x100, 0xA1B2);
  WriteVarInt16(0x101, 0xC3D4);
  HostRequest(kUserFileWrite, 3, 5, 0x100, 2);
  EXPECT_EQ(RegGet(kUserFileStatus), 0);
  Bytes now;
  ASSERT_TRUE(plat::ReadFile(File(3), now));
  ASSERT_EQ(now.size(), kUserDataBytes);
  Bytes want = old;
  want[10] = 0xA1;
  want[11] = 0xB2;
  want[12] = 0xC3;
  want[13] = 0xD4;
  EXPECT_EQ(now, want);

  // Read back elsewhere, with the neighbours of the written words.
  HostRequest(kUserFileRead, 3, 4, 0x300, 4);
  EXPECT_EQ(RegGet(kUserFileStatus), 0);
  const uint16_t before = uint16_t(old[8] << 8 | old[9]), after = uint16_t(old[14] << 8 | old[15]);
  EXPECT_EQ(Words(0x300, 4), (std::vector<uint16_t>{before, 0xA1B2, 0xC3D4, after}));

  // A new file starts from zeros and is written whole.
  HostRequest(kUserFileWrite, 12, 0xFFFF, 0x100, 1);
  ASSERT_TRUE(plat::ReadFile(File(12), now));
  want.assign(kUserDataBytes, 0);
  want[kUserDataBytes - 2] = 0xA1;
  want[kUserDataBytes - 1] = 0xB2;
  EXPECT_EQ(now, want);
}

TEST_F(UserDataFilesTest, TransfersPastTheFileOrTheVariablesAreRefused) {
  Bytes old(kUserDataBytes, 0x5C);
  ASSERT_TRUE(plat::WriteFile(File(4), old));
  WriteVarInt16(0xFFFF, 0x1234);
  struct Case {
    const char* what;
    int command, offset, address, words;
  } cases[] = {
      {"write past the file", kUserFileWrite, 0xFFFF, 0x100, 2},
      {"read past the file", kUserFileRead, 0xFFFF, 0x100, 2},
      {"write from past the variables", kUserFileWrite, 0, 0xFFFF, 2},
      {"read past the variables", kUserFileRead, 0, 0xFFFF, 2},
      {"read of 65535 words from word 2", kUserFileRead, 2, 0, 0xFFFF},
      {"write of 0 words", kUserFileWrite, 0, 0x100, 0},
      {"read of 0 words", kUserFileRead, 0, 0x100, 0},
  };
  struct stat before {};
  ASSERT_EQ(stat(File(4).c_str(), &before), 0);
  ConsoleCapture console;
  for (const Case& c : cases) {
    RegSet(kUserFileStatus, 0);
    HostRequest(c.command, 4, c.offset, c.address, c.words);
    HostRequest(c.command, 5, c.offset, c.address, c.words);  // a file not made yet
    EXPECT_FALSE(plat::FileExists(File(5))) << c.what;
    EXPECT_EQ(RegGet(kUserFileStatus), 0xFF) << c.what;
    EXPECT_EQ(ReadVarUInt16(0xFFFF), 0x1234) << c.what;
    EXPECT_EQ(ReadVarUInt16(0), 0) << c.what;
    EXPECT_EQ(ReadVarUInt16(0x100), 0) << c.what;
  }
  EXPECT_NE(console.Text().find("refused"), std::string::npos);
  Bytes now;
  ASSERT_TRUE(plat::ReadFile(File(4), now));
  EXPECT_EQ(now, old);
  struct stat after {};
  ASSERT_EQ(stat(File(4).c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // not saved again
}

// A save that fails keeps the old file and reports 0xFF with a console line naming the file.
TEST_F(UserDataFilesTest, FailedSaveKeepsTheOldFile) {
  const Bytes old(kUserDataBytes, 0x42);
  ASSERT_TRUE(plat::WriteFile(File(6), old));
  WriteVarInt16(0x10, 0x9999);
  plat::SetSaveFileFaultHook(
      [](plat::SaveFileStep step, const char*) { return step == plat::SaveFileStep::Rename ? EIO : 0; });
  ConsoleCapture console;
  HostRequest(kUserFileWrite, 6, 0, 0x10, 1);
  const std::string out = console.Text();
  plat::SetSaveFileFaultHook(nullptr);
  EXPECT_EQ(RegGet(kUserFileStatus), 0xFF);
  EXPECT_NE(out.find("6.dat"), std::string::npos) << out;
  Bytes now;
  ASSERT_TRUE(plat::ReadFile(File(6), now));
  EXPECT_EQ(now, old);
  EXPECT_EQ(plat::ListFolder(root_, "*", false).size(), plat::ListFolder(root_, "*.dat", false).size());
}

// The script fills the request registers with MOV and starts the request by writing 0x56; the
// request runs when the runtime thread takes the register event, after the script's pass.
TEST_F(UserDataFilesTest, ScriptMovRequestWritesThenReads) {
  WriteVarInt16(0x20, 0x0102);
  WriteVarInt16(0x21, 0x0304);
  LoadSource("MOV,S57,80\nMOV,S58,9\nMOV,S5A,1\nMOV,S5C,32\nMOV,S5E,2\nMOV,S56,0\nEND\n");
  RunScriptMain();
  Drain();
  EXPECT_EQ(RegGet(kUserFileStatus), 0);
  Bytes now;
  ASSERT_TRUE(plat::ReadFile(File(9), now));
  ASSERT_EQ(now.size(), kUserDataBytes);
  EXPECT_EQ(Bytes(now.begin(), now.begin() + 6), (Bytes{0, 0, 1, 2, 3, 4}));

  LoadSource("MOV,S57,160\nMOV,S5C,64\nMOV,S56,0\nEND\n");
  RegSet(kUserFileStatus, 0x33);
  RunScriptMain();
  Drain();
  EXPECT_EQ(RegGet(kUserFileStatus), 0);
  EXPECT_EQ(Words(0x40, 2), (std::vector<uint16_t>{0x0102, 0x0304}));
}

}  // namespace

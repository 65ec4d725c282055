/*
 * Stages resource files in a temporary project folder, runs the emulator's loaders on them and
 * checks the state they leave behind: library names, polling records, variable memory, song and
 * user file lists, rules, save buffer and transfer frames. The tests write most binary files with
 * the shared builders, so the loaders are checked against that format. Initial values must be
 * loaded before the transfer frames are built, because a frame copies the variables at that
 * moment. Building only prepares the frames; a separate call moves them into the send queue as far
 * as there is room.
 */
#include "emulator/project/DataFiles.h"

#include <gtest/gtest.h>

#include <cstring>

#include "StagedRes.h"
#include "emulator/project/DataSave.h"
#include "shared/datafiles/InitDataFile.h"
#include "shared/datafiles/SaveDataFile.h"
#include "shared/link/EmuLinkFrame.h"
#include "shared/rules/RuleFile.h"

namespace {

using DataFilesTest = StagedResTest;

// All other fields are zero. The two given here act as switches: no icon libraries means the name
// list is not loaded, and protocol 1 yields no transfer frames.
tarn::ProjectRootRecord Root(uint32_t libraries, uint32_t protocol) {
  tarn::ProjectRootRecord root;
  memset(&root, 0, sizeof root);
  root.iconLibraryCount = libraries;
  root.protocol = protocol;
  return root;
}

// The storage address is derived from the station, so station 2 stores at 0x102 and a mixed-up
// record shows in either field. In these tests validity 1 puts a record in the global list, while
// 0 ties it to its page.
tarn::ModbusPollRecord Poll(int16_t station, int16_t page, int16_t validity) {
  tarn::ModbusPollRecord r{};
  r.station = station;
  r.page = page;
  r.functionCode = 3;
  r.storageAddress = uint16_t(0x100 + station);
  r.modbusAddress = 0x40;
  r.dataLength = 2;
  r.refreshTime = 10;
  r.pageValidity = validity;
  return r;
}

// Which fields count depends on the type: a run uses count, value and increment, while bytes and
// text take their data from the payload.
tarn::MyDataInit Init(int32_t type, int32_t address, int32_t count, int32_t value, int32_t increment,
                      std::vector<uint8_t> payload = {}) {
  tarn::MyDataInit e;
  e.type = type;
  e.address = address;
  e.count = count;
  e.value = value;
  e.increment = increment;
  e.payload = std::move(payload);
  return e;
}

TEST_F(DataFilesTest, StagedResourceFolderLoadsIntoTheRuntimeState) {
  // The second name contains a byte outside ASCII and is expected to be cut there, leaving "B".
  Stage("tmpEmu/Tarn_Set/Tarn_Res/icon_lib.res", std::string("A.ilib\nB\x81x.ilib\n"));
  Stage("tmpEmu/Tarn_Set/Tarn_Res/tarnmodbus.data",
        tarn::BuildModbusTableFile({Poll(1, 0, 1), Poll(2, 2, 0), Poll(3, 4, 0)}));
  Stage("tmpEmu/Tarn_Set/Tarn_Res/tarntrans.data", tarn::BuildTransDataFile({{0x0040, 2}}));
  // Addresses count 16-bit words, so address 0x10 starts at byte 0x20. The run from 100 writes 5,
  // 7 and 9. The text fills word 0x40 and the single value word 0x41, which together are the two
  // words the transfer entry above sends.
  Stage("tmpEmu/Tarn_Set/Tarn_Res/tarninit.data",
        tarn::BuildInitDataFile({
            Init(tarn::kInitSingle, 10, 1, 300, 0),
            Init(tarn::kInitRun, 100, 3, 5, 2),
            Init(tarn::kInitBytes, 0x10, 5, 0, 0, {1, 2, 3, 4, 5}),
            Init(9, 0x30, 0, 7, 0),                      // unknown kind: slot skipped
            Init(tarn::kInitText, 0x40, 2, 0, 0, {'A', 'B'}),
            Init(tarn::kInitSingle, 0x41, 1, 0x1234, 0),
            Init(tarn::kInitSingle, 10, 1, 301, 0),      // a later entry wins
        }));
  tarn::SaveSettings save{};
  save.fileTrigger = tarn::kSaveFileByMinutes;
  save.fileTriggerValue = 15;
  save.sampleTriggerValue = 5;
  strcpy(save.fileName, "UserData");
  strcpy(save.fileType, "CSV");
  tarn::MySaveData column{};
  column.address = 0x10;
  column.count = 1;
  column.format = tarn::kSaveHex;
  Stage("tmpEmu/Tarn_Set/Tarn_Res/tarnsave.data", tarn::BuildSaveDataFile(save, {column}));
  Stage("tmpEmu/Tarn_Set/Tarn_Mp3/1song.mp3", std::string("x"));
  // Extensions are matched by case: this song is not expected in the list. User files are taken
  // with .bin or .BIN but not with .Bin.
  Stage("tmpEmu/Tarn_Set/Tarn_Mp3/2song.MP3", std::string("x"));
  Stage("tmpEmu/Tarn_Set/Tarn_Mp3/notes.txt", std::string("x"));
  Stage("tmpEmu/Tarn_Set/Tarn_User/3a.BIN", std::string("x"));
  Stage("tmpEmu/Tarn_Set/Tarn_User/a.bin", std::string("x"));
  Stage("tmpEmu/Tarn_Set/Tarn_User/12log.csv", std::string("x"));
  Stage("tmpEmu/Tarn_Set/Tarn_User/b.Bin", std::string("x"));
  Stage("tmpEmu/Tarn_Set/Tarn_User/c.txt", std::string("x"));
  tarn::ProcessRule rule;
  memset(&rule, 0, sizeof rule);
  rule.condition.actionType = tarn::kRuleCommand;
  rule.command.page = 2;
  std::vector<tarn::ProcessRule> rules(2, rule);
  rules[1].condition.actionType = tarn::kRuleSend;
  rules[1].send.sent = 1;
  ASSERT_EQ(tarn::WriteRuleFile(Res("TarnProcess.bin"), rules), tarn::kRuleFileOk);
  // The send part's reserved bytes in the file must not arm a once-send: the writer zeroes them.
  std::vector<uint8_t> bin;
  ASSERT_TRUE(plat::ReadFile(Res("TarnProcess.bin"), bin));
  // Patched in the raw file because WriteRuleFile would not let the value through; the loaded rule
  // must still have sent at 0.
  bin[64 + 448 + 316 + 1040] = 1;
  ASSERT_TRUE(plat::WriteFile(Res("TarnProcess.bin"), bin));

  tarn::ProjectRootRecord root = Root(2, 0);
  LoadIconLib(&root);
  LoadDataFilesAtStart(&root);

  // Both calls above load the name list, and each load appends, so the two names appear twice.
  EXPECT_EQ(ImageLibNames(), (std::vector<std::string>{"A.ilib", "B", "A.ilib", "B"}));

  ASSERT_EQ(ModbusRecords().size(), 3u);
  EXPECT_EQ(ModbusRecords()[1].station, 2);
  EXPECT_EQ(ModbusRecords()[1].storageAddress, 0x102);
  EXPECT_EQ(ModbusRecords()[2].refreshTime, 10);
  ASSERT_EQ(ModbusGlobalList().size(), 1u);
  EXPECT_EQ(ModbusGlobalList()[0]->station, 1);
  EXPECT_TRUE(ModbusPageList().empty());
  // The page list stays empty until a page is selected; page 2 then picks up station 2 and leaves
  // out station 3, which belongs to page 4.
  ModBusSelectPageItems(2);
  ASSERT_EQ(ModbusPageList().size(), 1u);
  EXPECT_EQ(ModbusPageList()[0]->station, 2);
  // A second load replaces the table; one without the file leaves none.
  LoadModbusData();
  EXPECT_EQ(ModbusRecords().size(), 3u);
  ASSERT_TRUE(plat::DeleteFile(Res("tarnmodbus.data")));
  LoadModbusData();
  EXPECT_TRUE(ModbusRecords().empty());
  EXPECT_TRUE(ModbusGlobalList().empty());

  uint8_t bytes[0x90];
  ReadVarBytes(bytes, 0, sizeof bytes);
  EXPECT_EQ(ReadVarUInt16(10), 301);
  EXPECT_EQ(ReadVarUInt16(100), 5);
  EXPECT_EQ(ReadVarUInt16(101), 7);
  EXPECT_EQ(ReadVarUInt16(102), 9);
  // The five payload bytes fill two and a half words; the sixth byte checks that nothing is
  // written past them.
  EXPECT_EQ(std::vector<uint8_t>(bytes + 0x20, bytes + 0x26), (std::vector<uint8_t>{1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(ReadVarUInt16(0x30), 0);
  // Values are stored high byte first, so 0x1234 reads as 12, 34 right after the text.
  EXPECT_EQ(std::vector<uint8_t>(bytes + 0x80, bytes + 0x84), (std::vector<uint8_t>{'A', 'B', 0x12, 0x34}));

  ASSERT_EQ(SongList().size(), 1u);
  EXPECT_EQ(SongList()[0].name, "1song.mp3");
  EXPECT_EQ(SongList()[0].number, 1);
  EXPECT_EQ(SongList()[0].path, root_ + "tmpEmu/Tarn_Set/Tarn_Mp3/1song.mp3");

  std::vector<std::pair<std::string, int>> users;
  for (const FolderEntry& e : UserFileList()) users.emplace_back(e.name, e.number);
  // The csv file comes last although its name would sort first, so the list is grouped by
  // extension. A name without leading digits gets number 0.
  EXPECT_EQ(users, (std::vector<std::pair<std::string, int>>{{"3a.BIN", 3}, {"a.bin", 0}, {"12log.csv", 12}}));

  ASSERT_EQ(RuleList().size(), 2u);
  EXPECT_EQ(RuleList()[0].command.page, 2);
  EXPECT_EQ(RuleList()[1].send.sent, 0);

  EXPECT_EQ(SaveDataBufferSize(), kSaveBufferBytes);
  EXPECT_EQ(SaveDataText(), "[0x0010]:,\n");

  // The transfer frame carries the variables as they stand after the initial values.
  ASSERT_EQ(EmuTransFrames().size(), 1u);
  // The length byte 08 counts what follows it: command, two address bytes, word count and four
  // data bytes. No checksum is added with this configuration.
  EXPECT_EQ(EmuTransFrames()[0],
            (std::vector<uint8_t>{0x5A, 0xA5, 0x08, 0x83, 0x00, 0x40, 0x02, 'A', 'B', 0x12, 0x34}));
  // Nothing is queued by loading alone. The first send call moves the one frame, the second finds
  // none left, and the frame list itself is kept.
  EXPECT_EQ(EmuSendPending(), 0);
  EXPECT_EQ(EmuSendTransFrames(), 1);
  EXPECT_EQ(EmuSendTransFrames(), 0);
  EXPECT_EQ(EmuTransFramesLeft(), 0);
  EXPECT_EQ(DrainSends(), EmuTransFrames());
}

TEST_F(DataFilesTest, MissingFilesAndWrongMagicLeaveEverythingEmpty) {
  // The length is passed explicitly because the bytes contain zeros, which would otherwise end the
  // string at "VX".
  Stage("tmpEmu/Tarn_Set/Tarn_Res/tarntrans.data", std::string("VX\0\1\0\x40\0\2", 8));
  std::vector<uint8_t> modbus = tarn::BuildModbusTableFile({Poll(1, 0, 1)});
  // One changed byte is enough for the whole file to be refused, though the record behind it is
  // intact; the same is done to the initial values below.
  modbus[5] = 'x';
  Stage("tmpEmu/Tarn_Set/Tarn_Res/tarnmodbus.data", modbus);
  std::vector<uint8_t> init = tarn::BuildInitDataFile({Init(tarn::kInitSingle, 1, 1, 5, 0)});
  init[17] = '!';
  Stage("tmpEmu/Tarn_Set/Tarn_Res/tarninit.data", init);
  Stage("tmpEmu/Tarn_Set/Tarn_Res/icon_lib.res", std::string("A.ilib\n"));
  // The name file exists, but a library count of zero keeps it from being read; a null root adds
  // nothing either.
  tarn::ProjectRootRecord noLibraries = Root(0, 0);
  LoadIconLib(&noLibraries);
  LoadDataFilesAtStart(&noLibraries);
  LoadIconLib(nullptr);
  LoadIconLibTxt(nullptr);
  EXPECT_TRUE(ImageLibNames().empty());
  EXPECT_TRUE(ModbusRecords().empty());
  EXPECT_TRUE(EmuTransFrames().empty());
  EXPECT_EQ(ReadVarUInt16(1), 0);
  EXPECT_TRUE(SongList().empty());
  EXPECT_TRUE(UserFileList().empty());
  EXPECT_TRUE(RuleList().empty());
  EXPECT_FALSE(SaveDataActive());
}

// The last word is 0xFFFF. The run writes 1 and 2 to the final two words and stops despite its
// count of 100000. The byte entry then replaces the 2 with 9 and 8 and drops 7 and 6.
TEST_F(DataFilesTest, InitialValuesStopAtTheEndOfTheVariableMemory) {
  Stage("tmpEmu/Tarn_Set/Tarn_Res/tarninit.data",
        tarn::BuildInitDataFile({
            Init(tarn::kInitRun, 0xFFFE, 100000, 1, 1),
            Init(tarn::kInitBytes, 0xFFFF, 0, 0, 0, {9, 8, 7, 6}),
            Init(tarn::kInitSingle, 0x10000, 1, 5, 0),
            Init(tarn::kInitSingle, -1, 1, 5, 0),
            Init(tarn::kInitRun, 0, -3, 1, 1),
        }));
  LoadInitData();
  EXPECT_EQ(ReadVarUInt16(0xFFFE), 1);
  EXPECT_EQ(ReadVarHighByte(0xFFFF), 9);
  EXPECT_EQ(ReadVarLowByte(0xFFFF), 8);
  // Stays zero only if addresses 0x10000 and -1 are rejected instead of wrapping round, and a
  // negative count writes nothing.
  EXPECT_EQ(ReadVarUInt16(0), 0);
}

TEST_F(DataFilesTest, LibraryNameListKeepsIndexesThroughLongAndOddNames) {
  // A carriage return is stripped and a blank line skipped, but the 200-character name leaves an
  // empty entry, so C.ilib keeps index 3. The last name has no line end: LoadIconLib drops it,
  // LoadIconLibTxt keeps it.
  std::string text = "A.ilib\r\n\nB\xA0.ilib\n" + std::string(200, 'x') + "\nC.ilib\nlast";
  Stage("tmpEmu/Tarn_Set/Tarn_Res/icon_lib.res", text);
  tarn::ProjectRootRecord root = Root(3, 0);
  LoadIconLib(&root);
  EXPECT_EQ(ImageLibNames(), (std::vector<std::string>{"A.ilib", "B", "", "C.ilib"}));
  // Needed because loading appends; without it the second list would follow the first.
  DataFilesReset();
  LoadIconLibTxt(&root);
  EXPECT_EQ(ImageLibNames(), (std::vector<std::string>{"A.ilib", "B", "", "C.ilib", "last"}));
}

TEST_F(DataFilesTest, TransferFramesFollowProtocolFormatAndLength) {
  Stage("tmpEmu/Tarn_Set/Tarn_Res/tarntrans.data", tarn::BuildTransDataFile({{0x1000, 300}, {0xFFFF, 5}}));
  tarn::ProjectRootRecord modbus = Root(0, 1);
  LoadTransData(&modbus);
  EmuBuildTransFrames();
  EXPECT_TRUE(EmuTransFrames().empty());

  SetPanelConfigFileRead(1);
  SetPanelConfigByte(kCfgHeader0, 0xA1);
  SetPanelConfigByte(kCfgHeader1, 0xB2);
  SetPanelConfigByte(kCfgSysFlags, kCfgCrcBit);
  // Written before the frames are built, since they take their data then. Word 120 of the entry is
  // the first word of the second frame, which the last check looks at.
  WriteVarInt16(0x1000 + 120, 0x4242);
  tarn::ProjectRootRecord plain = Root(0, 0);
  LoadTransData(&plain);
  EmuBuildTransFrames();
  const auto& frames = EmuTransFrames();
  ASSERT_EQ(frames.size(), 4u);
  // A frame carries at most 120 words, so 300 split into 120, 120 and 60. The second entry asks
  // for five words from 0xFFFF, where only one exists.
  const uint16_t addresses[] = {0x1000, 0x1000 + 120, 0x1000 + 240, 0xFFFF};
  const uint8_t words[] = {120, 120, 60, 1};
  for (size_t i = 0; i < 4; ++i) {
    const auto& f = frames[i];
    // Two header bytes and the length, then command, address, word count, data and two checksum
    // bytes: 249 bytes for 120 words, 11 for one.
    ASSERT_EQ(f.size(), size_t(3 + 1 + 2 + 1 + 2 * words[i] + 2)) << i;
    EXPECT_EQ(f[0], 0xA1);
    EXPECT_EQ(f[1], 0xB2);
    EXPECT_EQ(f[3], 0x83);
    EXPECT_EQ((f[4] << 8) | f[5], addresses[i]);
    EXPECT_EQ(f[6], words[i]);
    EXPECT_TRUE(emulink::FrameCrcOk(f.data(), f.size()));
  }
  EXPECT_EQ(frames[1][7], 0x42);
}

TEST_F(DataFilesTest, TransferEntriesUploadTheVariableMemoryAtMostOnceOver) {
  // The editor's largest file, every entry the whole memory: 65536 words in frames, the entry
  // that passes them cut, the rest left out.
  Stage("tmpEmu/Tarn_Set/Tarn_Res/tarntrans.data",
        tarn::BuildTransDataFile(std::vector<tarn::CDataTrans>(tarn::kTransMaxEntries, {0x0000, 0xFFFF})));
  tarn::ProjectRootRecord plain = Root(0, 0);
  LoadTransData(&plain);
  EmuBuildTransFrames();
  size_t words = 0;
  for (const auto& f : EmuTransFrames()) words += f[6];
  EXPECT_EQ(words, kTransWordsTotal);
  // 65535 words at 120 per frame need 547 frames, the last with 15 words. The second entry adds
  // the one word still allowed, in a frame of its own.
  EXPECT_EQ(EmuTransFrames().size(), 547u + 1u);  // 0xFFFF words, then the one word left
  EXPECT_EQ(EmuTransFrames().back()[6], 1);
}

TEST_F(DataFilesTest, TransferFramesWaitForRoomInTheSendQueue) {
  std::vector<tarn::CDataTrans> entries;
  // Each entry is one word and so one frame, six more than the queue can hold.
  for (int i = 0; i < kSendFifoMessages + 6; ++i) entries.push_back({uint16_t(i), 1});
  Stage("tmpEmu/Tarn_Set/Tarn_Res/tarntrans.data", tarn::BuildTransDataFile(entries));
  tarn::ProjectRootRecord plain = Root(0, 0);
  LoadTransData(&plain);
  EmuBuildTransFrames();
  uint8_t other[1] = {1};
  ASSERT_EQ(EmuSendPush(other, 1), 1);  // another writer got in first
  // One slot is already taken, so one frame fewer than the queue's capacity goes in and 6 + 1 = 7
  // wait. They stay in order and move only after the queue has been drained.
  EXPECT_EQ(EmuSendTransFrames(), kSendFifoMessages - 1);
  EXPECT_EQ(EmuTransFramesLeft(), 7);
  EXPECT_EQ(EmuSendTransFrames(), 0);
  std::vector<std::vector<uint8_t>> sent = DrainSends();
  EXPECT_EQ(EmuSendTransFrames(), 7);
  EXPECT_EQ(EmuTransFramesLeft(), 0);
  for (auto& f : DrainSends()) sent.push_back(f);
  ASSERT_EQ(sent.size(), entries.size() + 1);
  // Offset by one because the other writer's message left the queue first.
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(sent[i + 1], EmuTransFrames()[i]) << i;
}

// The extension starts at the last dot, so "a.b.mp3" gives ".mp3", and a dot in first place does
// not count. The number comes from the leading digits and stops after eight of them:
// "123456789x.bin" gives 12345678.
TEST(FileNameHelpersTest, ExtensionsAndLeadingNumbers) {
  struct Case {
    const char* name;
    const char* extension;  // null: none
    int number;
  } cases[] = {
      {"22.BIN", ".BIN", 22}, {"3.bmp", ".bmp", 3}, {"song", nullptr, 0}, {".hidden", nullptr, 0},
      {"a.b.mp3", ".mp3", 0}, {"123456789x.bin", ".bin", 12345678}, {"7", nullptr, 7},
  };
  for (const Case& c : cases) {
    const char* ext = FindExtension(c.name);
    if (c.extension) {
      ASSERT_NE(ext, nullptr) << c.name;
      EXPECT_STREQ(ext, c.extension);
    } else {
      EXPECT_EQ(ext, nullptr) << c.name;
    }
    EXPECT_EQ(FileNameNumber(c.name), c.number) << c.name;
  }
  EXPECT_EQ(SwapExtensionCase(".bmp"), ".BMP");
  EXPECT_EQ(SwapExtensionCase(".BIN"), ".bin");
  // Each letter is flipped on its own, so a mixed extension stays mixed.
  EXPECT_EQ(SwapExtensionCase(".Bmp"), ".bMP");
}

}  // namespace

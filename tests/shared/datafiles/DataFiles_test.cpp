/*
 * Checks four binary file layouts by turning structs into bytes with a Build function, comparing
 * single offsets with fixed values, and giving the same bytes to the matching Parse function.
 * Later steps damage a built file, by a changed byte or a shorter length, and parse it again. A
 * wrong magic makes the parser return false, while missing or unusable entries still give true,
 * keep the entries before the damage and clear the whole flag. No state passes from one test to
 * the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shared/datafiles/InitDataFile.h"
#include "shared/datafiles/ModbusTableFile.h"
#include "shared/datafiles/SaveDataFile.h"
#include "shared/datafiles/TransDataFile.h"

namespace {

using namespace tarn;

TEST(SaveDataFileTest, OneEntryMakesA230ByteFileThatReadsBack) {
  // Zero-initialised because the round trip ends in memcmp over the full structs, and strcpy
  // leaves the bytes behind each short string as they were.
  SaveSettings s{};
  s.fileTrigger = kSaveFileByMinutes;
  s.fileTriggerValue = 15;
  s.sampleTrigger = kSampleEverySeconds;
  s.sampleTriggerValue = 10;
  strcpy(s.fileName, "UserData");
  strcpy(s.fileType, "CSV");
  MySaveData e{};
  e.address = 0x1234;
  e.count = 3;
  e.format = kSaveDec;
  e.int32Flag = 1;
  std::vector<uint8_t> file = BuildSaveDataFile(s, {e});
  // 94 bytes come before the first slot, the slot takes 128 and 8 more follow it, which gives 230
  // or 0xE6. The size field at 56 is big-endian, unlike the count and the address further on.
  ASSERT_EQ(file.size(), 230u);
  EXPECT_EQ(0, memcmp(file.data(), "Tarn.Save.Data.\0", 16));
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 56, file.begin() + 60), (std::vector<uint8_t>{0, 0, 0, 0xE6}));
  EXPECT_EQ(file[92], 1);  // entry count, little-endian, inside the settings
  EXPECT_EQ(file[94], 0x34);
  EXPECT_EQ(file[95], 0x12);

  SaveSettings back{};
  std::vector<MySaveData> entries;
  bool whole = false;
  ASSERT_TRUE(ParseSaveDataFile(file.data(), file.size(), back, entries, &whole));
  EXPECT_TRUE(whole);
  // s went into the builder with entryCount 0, yet the file says 1, so the count comes from the
  // entry list. The expected struct needs the same value before the comparison.
  s.entryCount = 1;
  EXPECT_EQ(0, memcmp(&back, &s, sizeof s));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(0, memcmp(&entries[0], &e, sizeof e));

  EXPECT_TRUE(BuildSaveDataFile(s, {}).empty());
}

TEST(SaveDataFileTest, CountsBeyondTheSlotsAndWrongMagicAreBounded) {
  SaveSettings s{};
  std::vector<uint8_t> file = BuildSaveDataFile(s, std::vector<MySaveData>(3));
  file[92] = 200;  // more entries than slots
  file.resize(94 + 128 * 2 + 20);  // the third slot is cut short
  SaveSettings back{};
  std::vector<MySaveData> entries;
  // Starts as true so that the false below has to come from the parser.
  bool whole = true;
  ASSERT_TRUE(ParseSaveDataFile(file.data(), file.size(), back, entries, &whole));
  EXPECT_FALSE(whole);
  EXPECT_EQ(entries.size(), 2u);

  file[0] = 't';
  EXPECT_FALSE(ParseSaveDataFile(file.data(), file.size(), back, entries));
  EXPECT_FALSE(ParseSaveDataFile(file.data(), 50, back, entries));
}

TEST(TransDataFileTest, EntriesAreBigEndianAndTheMagicMustMatch) {
  std::vector<CDataTrans> entries = {{0x1000, 120}, {0x0010, 2}, {0xFFFF, 1}};
  // A 4-byte header and 4 bytes per entry make 4 + 3 x 4 = 16. The count after the two magic
  // letters is big-endian too, and length 120 is stored as 0x00 0x78.
  std::vector<uint8_t> file = BuildTransDataFile(entries);
  ASSERT_EQ(file.size(), 16u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 8),
            (std::vector<uint8_t>{'V', 'M', 0, 3, 0x10, 0x00, 0x00, 0x78}));
  std::vector<CDataTrans> back;
  ASSERT_TRUE(ParseTransDataFile(file.data(), file.size(), back));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].address, 0xFFFF);
  EXPECT_EQ(back[2].length, 1);

  // The first two differ from VM in one letter each, so both letters are compared, and the last
  // shows that case matters.
  for (const char* magic : {"VX", "XM", "vm"}) {
    std::vector<uint8_t> bad = file;
    bad[0] = uint8_t(magic[0]);
    bad[1] = uint8_t(magic[1]);
    back.clear();
    EXPECT_FALSE(ParseTransDataFile(bad.data(), bad.size(), back)) << magic;
    EXPECT_TRUE(back.empty());
  }
  // Count 3 with one and a half entries present.
  back.clear();
  bool whole = true;
  ASSERT_TRUE(ParseTransDataFile(file.data(), 10, back, &whole));
  EXPECT_FALSE(whole);
  EXPECT_EQ(back.size(), 1u);
  // The limit follows from the size below, (10240 - 4) / 4 = 2559 entries. One more gives an empty
  // result rather than a shortened file.
  EXPECT_TRUE(BuildTransDataFile(std::vector<CDataTrans>(kTransMaxEntries + 1)).empty());
  EXPECT_EQ(BuildTransDataFile(std::vector<CDataTrans>(kTransMaxEntries)).size(), 10240u);
}

TEST(InitDataFileTest, SlotsAndPayloadsFollowTheLayout) {
  MyDataInit single;
  single.type = kInitSingle;
  single.address = 10;
  single.count = 1;
  single.value = 300;
  std::vector<uint8_t> one = BuildInitDataFile({single});
  // 70 header bytes and one 128-byte slot. The entry count at 68 is big-endian, whereas the type
  // at the start of the slot is little-endian.
  ASSERT_EQ(one.size(), 198u);
  EXPECT_EQ(0, memcmp(one.data(), "Tarn.Initial.Data.\0", 19));
  EXPECT_EQ(one[68], 0);
  EXPECT_EQ(one[69], 1);
  EXPECT_EQ(std::vector<uint8_t>(one.begin() + 70, one.begin() + 74), (std::vector<uint8_t>{1, 0, 0, 0}));

  MyDataInit bytes;
  bytes.type = kInitBytes;
  bytes.address = 0x10;
  bytes.payload = {1, 2, 3, 4, 5};
  MyDataInit run;
  run.type = kInitRun;
  run.address = 100;
  run.count = 3;
  run.value = 5;
  run.increment = 2;
  std::vector<uint8_t> file = BuildInitDataFile({bytes, run});
  // Only the first entry has a payload, so its 5 bytes push the second slot from 198 to 203 and
  // the total to 331.
  ASSERT_EQ(file.size(), 70u + 133 + 128);
  EXPECT_EQ(file[70 + 8], 5);                 // count taken from the payload
  EXPECT_EQ(file[70 + 128], 1);                // payload right after the slot
  EXPECT_EQ(file[70 + 133], uint8_t(kInitRun));  // next slot 133 bytes on

  std::vector<MyDataInit> back;
  bool whole = false;
  ASSERT_TRUE(ParseInitDataFile(file.data(), file.size(), back, &whole));
  EXPECT_TRUE(whole);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].payload, bytes.payload);
  EXPECT_EQ(back[1].increment, 2);

  // A payload that runs past the end stops the read there; so does a negative count.
  back.clear();
  // The cut leaves the slot whole but only 2 of its 5 payload bytes, so the entry is not returned
  // at all.
  ASSERT_TRUE(ParseInitDataFile(file.data(), 70 + 130, back, &whole));
  EXPECT_FALSE(whole);
  EXPECT_TRUE(back.empty());
  std::vector<uint8_t> negative = file;
  // Byte 11 of the slot is the top byte of the little-endian count, so 5 becomes 0xFF000005, which
  // is negative when signed.
  negative[70 + 11] = 0xFF;
  back.clear();
  ASSERT_TRUE(ParseInitDataFile(negative.data(), negative.size(), back, &whole));
  EXPECT_FALSE(whole);
  EXPECT_TRUE(back.empty());
  negative[0] = 'X';
  EXPECT_FALSE(ParseInitDataFile(negative.data(), negative.size(), back));
}

TEST(ModbusTableFileTest, RecordsAreReadByCountOrAsWholeRecords) {
  ModbusPollRecord r{};
  r.station = 1;
  r.page = 2;
  r.functionCode = 3;
  r.storageAddress = 0x1A2B;
  r.refreshTime = 65535;
  r.pageValidity = 1;
  // Filled with a nonzero pattern to show that the last six bytes of the file stay zero whatever
  // r18 holds.
  memset(r.r18, 0x55, sizeof r.r18);
  std::vector<uint8_t> one = BuildModbusTableFile({r});
  ASSERT_EQ(one.size(), 60u);
  EXPECT_EQ(0, memcmp(one.data(), "TARN MODBUS SETTING.\0\0\0\0\0\0\0\0\0\0\0\0", 32));
  EXPECT_EQ(std::vector<uint8_t>(one.begin() + 32, one.begin() + 36), (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(one[44], 0x2B);
  EXPECT_EQ(one[45], 0x1A);
  for (int i = 54; i < 60; ++i) EXPECT_EQ(one[i], 0);

  std::vector<uint8_t> three = BuildModbusTableFile({r, r, r});
  three[32] = 200;
  three.push_back(0);  // a partial fourth record
  // kStored follows the count byte at 32 and reports a shortfall. kWholeRecords goes by the length
  // alone, so neither a count of 0 nor the stray last byte matters there.
  struct Case {
    ModbusCount how;
    uint8_t count;
    size_t expect;
    bool whole;
  } cases[] = {
      {ModbusCount::kStored, 200, 3, false},
      {ModbusCount::kStored, 2, 2, true},
      {ModbusCount::kWholeRecords, 0, 3, true},
      {ModbusCount::kWholeRecords, 200, 3, true},
  };
  for (const Case& c : cases) {
    three[32] = c.count;
    std::vector<ModbusPollRecord> back;
    // Preset to the opposite of the expected flag, so a parser that left it untouched would fail.
    bool whole = !c.whole;
    ASSERT_TRUE(ParseModbusTableFile(three.data(), three.size(), c.how, back, &whole));
    EXPECT_EQ(back.size(), c.expect);
    EXPECT_EQ(whole, c.whole);
  }
  // Index 19 is the full stop that ends the magic text, so the comparison covers the text to its
  // end.
  three[19] = 'X';
  std::vector<ModbusPollRecord> back;
  EXPECT_FALSE(ParseModbusTableFile(three.data(), three.size(), ModbusCount::kWholeRecords, back));
}

}  // namespace

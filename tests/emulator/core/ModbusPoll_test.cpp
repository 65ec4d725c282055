#include "emulator/link/ModbusPoll.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "StagedRes.h"
#include "emulator/link/ModbusMaster.h"
#include "emulator/link/SerialRing.h"
#include "shared/datafiles/ModbusTableFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

tarn::ModbusPollRecord Rec(int station, int page, int code, int length, int refresh, int validity,
                           uint16_t storage = 0x0100, uint16_t modbus = 0x0020) {
  tarn::ModbusPollRecord r{};
  r.station = int16_t(station);
  r.page = int16_t(page);
  r.operation = int16_t(code == 5 || code == 6 || code == 15 || code == 16);
  r.functionCode = int16_t(code);
  r.storageAddress = storage;
  r.modbusAddress = modbus;
  r.dataLength = int16_t(length);
  r.refreshTime = uint16_t(refresh);
  r.pageValidity = int16_t(validity);
  return r;
}

class ModbusPollTest : public StagedResTest {
 protected:
  void SetUp() override {
    StagedResTest::SetUp();
    EmuManualClockStart(EmuLocalTime{2024, 3, 6, 9, 12, 0, 0, 0}, 1);  // waits move the clock only
  }
  void Table(const std::vector<tarn::ModbusPollRecord>& records) {
    DataFilesReset();
    Stage("tmpEmu/Tarn_Set/Tarn_Res/tarnmodbus.data", tarn::BuildModbusTableFile(records));
    LoadModbusData();
    ModbusPollReset();
  }
  // (tick, station) of every frame sent while stepping from tick `from` to `to`.
  static std::vector<std::pair<int, int>> Run(int from, int to) {
    std::vector<std::pair<int, int>> out;
    for (int t = from; t <= to; ++t) {
      ModbusPollStep(uint64_t(t));
      for (const Bytes& f : DrainSends()) out.emplace_back(t, f[0]);
    }
    return out;
  }
};

using Polls = std::vector<std::pair<int, int>>;

TEST_F(ModbusPollTest, VisitsOneRecordOfEachListPerTickAndPollsOnMultiplesOfTwiceTheRefresh) {
  Table({Rec(1, 0, 1, 1, 5, 0), Rec(2, 0, 1, 1, 5, 0), Rec(9, 3, 1, 1, 1, 1), Rec(4, 1, 1, 1, 1, 0)});
  ModbusShowPage(0);
  // The page records are visited on ticks of fixed parity: only the second meets the tens.
  // The lone global record, refresh 1, goes out on every even tick.
  EXPECT_EQ(Run(1, 20), (Polls{{2, 9}, {4, 9}, {6, 9}, {8, 9}, {10, 2}, {10, 9}, {12, 9}, {14, 9},
                               {16, 9}, {18, 9}, {20, 2}, {20, 9}}));
}

TEST_F(ModbusPollTest, RefreshZeroPollsOnceAfterThePageIsShownOrOnceAfterStart) {
  Table({Rec(1, 0, 1, 1, 0, 0), Rec(9, 0, 1, 1, 0, 1), Rec(5, 2, 1, 1, 0, 0), Rec(6, 2, 1, 1, 0, 0)});
  ModbusShowPage(0);
  EXPECT_EQ(Run(1, 6), (Polls{{1, 1}, {1, 9}}));
  ModbusShowPage(0);  // shown again: its job runs again, the global one does not
  EXPECT_EQ(Run(7, 10), (Polls{{7, 1}}));
  ModbusShowPage(2);
  EXPECT_EQ(Run(11, 16), (Polls{{11, 5}, {12, 6}}));
  ModbusShowPage(1);  // no records on page 1
  EXPECT_EQ(Run(17, 18), Polls{});
  ModbusPollReset();  // a new start: the global job is due again
  EXPECT_EQ(Run(19, 19), (Polls{{19, 9}}));
}

TEST_F(ModbusPollTest, PageCursorIsKeptAcrossSwitchesAndWrappedToTheNewList) {
  Table({Rec(1, 0, 1, 1, 0, 0), Rec(2, 0, 1, 1, 0, 0), Rec(3, 0, 1, 1, 0, 0),
         Rec(11, 1, 1, 1, 0, 0), Rec(12, 1, 1, 1, 0, 0), Rec(13, 1, 1, 1, 0, 0),
         Rec(21, 2, 1, 1, 0, 0)});
  ModbusShowPage(0);
  EXPECT_EQ(Run(1, 2), (Polls{{1, 1}, {2, 2}}));
  EXPECT_EQ(ModbusPageCursor(), 2);
  ModbusShowPage(2);  // one record: the cursor starts again at the first
  EXPECT_EQ(Run(3, 3), (Polls{{3, 21}}));
  EXPECT_EQ(ModbusPageCursor(), 0);
  ModbusShowPage(0);
  EXPECT_EQ(Run(4, 4), (Polls{{4, 1}}));
  ModbusShowPage(1);  // cursor 1 stays within three records
  EXPECT_EQ(Run(5, 7), (Polls{{5, 12}, {6, 13}, {7, 11}}));
}

TEST_F(ModbusPollTest, EachListDispatchesByFunctionCode) {
  struct Case {
    int validity;
    int code;
    int length;
    int sentCode;   // -1: nothing sent
    int sentBytes;
  } cases[] = {
      {0, 1, 4, 1, 8},   {0, 2, 4, -1, 0}, {0, 3, 2, 3, 8},   {0, 4, 2, -1, 0},  {0, 5, 1, 5, 8},
      {0, 6, 3, 6, 15},  {0, 16, 3, 16, 15}, {0, 15, 16, -1, 0}, {0, 7, 1, -1, 0},
      {0, 3, -1, -1, 0},  // a stored length of 0xFFFF is no quantity
      {1, 1, 4, 1, 8},   {1, 2, 4, 2, 8},  {1, 3, 2, 3, 8},   {1, 4, 2, -1, 0},  {1, 5, 1, 5, 8},
      {1, 6, 3, 6, 8},   {1, 16, 3, 16, 15}, {1, 0x11, 1, -1, 0},
  };
  for (const Case& c : cases) {
    Table({Rec(7, 0, c.code, c.length, 0, c.validity, 0x0300, 0x0040)});
    WriteVarInt16(0x0300, 0x1111);
    WriteVarInt16(0x0301, 0x2222);
    WriteVarInt16(0x0302, 0x3333);
    ModbusShowPage(0);
    ModbusPollStep(1);
    const std::vector<Bytes> sent = DrainSends();
    const std::string what = "validity " + std::to_string(c.validity) + " code " + std::to_string(c.code);
    if (c.sentCode < 0) {
      EXPECT_TRUE(sent.empty()) << what;
      continue;
    }
    ASSERT_EQ(sent.size(), 1u) << what;
    const Bytes& f = sent[0];
    ASSERT_EQ(int(f.size()), c.sentBytes) << what;
    EXPECT_EQ(f[0], 7) << what;
    EXPECT_EQ(f[1], c.sentCode) << what;
    EXPECT_EQ((Bytes{f[2], f[3]}), (Bytes{0x00, 0x40})) << what;
    // Writes carry the variable memory from the storage address.
    if (c.sentBytes == 15) EXPECT_EQ(Bytes(f.begin() + 7, f.begin() + 13), (Bytes{0x11, 0x11, 0x22, 0x22, 0x33, 0x33})) << what;
    if (c.code == 5 || (c.code == 6 && c.sentBytes == 8)) EXPECT_EQ((Bytes{f[4], f[5]}), (Bytes{0x11, 0x11})) << what;
    if (c.sentBytes == 8 && (c.code <= 3)) EXPECT_EQ((Bytes{f[4], f[5]}), (Bytes{0, uint8_t(c.length)})) << what;
  }
}

TEST_F(ModbusPollTest, PolledWriteIsSeenByALaterPolledReadWithNoSlave) {
  Table({Rec(1, 0, 16, 2, 0, 1, 0x0010, 0x0500), Rec(1, 0, 3, 2, 1, 0, 0x0800, 0x0500)});
  WriteVarInt32(0x0010, 0x0BADF00D);
  ModbusShowPage(0);
  ModbusPollStep(1);  // the global write; the read is not due on an odd tick
  ModbusPollStep(2);
  EXPECT_EQ(ReadVarUInt32(0x0800), 0x0BADF00Du);
  std::vector<int> codes;
  for (const Bytes& f : DrainSends()) codes.push_back(f[1]);
  EXPECT_EQ(codes, (std::vector<int>{16, 3}));
}

}  // namespace

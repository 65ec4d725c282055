/*
 * Checks the Modbus master from both sides: the frames its calls put in the send queue, and what
 * replies waiting in the serial ring do to variable memory, results and update events. Writes are
 * also mirrored in an image of the slave's words. A read first copies from that image into the
 * variables, and a reply that is taken then overwrites them, so without a slave the last written
 * values show. All of this state is global: the fixture resets around each test, and tests that
 * loop over cases clear what they look at.
 */
#include "emulator/link/ModbusMaster.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "emulator/state/EmuClock.h"
#include "emulator/runtime/EmuReset.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/SendFifo.h"
#include "emulator/link/SerialRing.h"
#include "emulator/state/VarMemory.h"
#include "shared/link/Crc16.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ModbusMasterTest : public testing::Test {
 protected:
  void SetUp() override {
    EmuResetState();
    EmuManualClockStart(EmuLocalTime{2024, 1, 1, 1, 0, 0, 0, 0}, 1);  // waits move the clock, not real time
  }
  void TearDown() override {
    EmuResetState();
  }
  // Takes the frames out as it lists them, so a later call sees only what was sent since.
  static std::vector<Bytes> Sent() {
    std::vector<Bytes> out;
    uint8_t buf[kSendMessageBytes];
    while (int n = EmuSendPop(buf)) out.emplace_back(buf, buf + n);
    return out;
  }
  // Empties the queue and drops the other events it meets. Pending updates merge into one, so the
  // result tells whether any was posted, not how often.
  static int UpdataEvents() {
    int n = 0;
    EBMessage m;
    while (GetEBMessage(&m) == 1) n += m.code == EB_UPDATA;
    return n;
  }
  // The address counts words and the length bytes: 10 bytes from 0x2000 are the words 0x2000 to
  // 0x2004, each high byte first.
  static Bytes Vars(uint16_t address, size_t bytes) {
    Bytes out(bytes);
    ReadVarBytes(out.data(), address, bytes);
    return out;
  }
  // A reply with a correct check code.
  static Bytes WithCrc(Bytes b) {
    uint8_t crc[2];
    CalcFrameCrc16(b.data(), b.size(), crc);
    b.push_back(crc[0]);
    b.push_back(crc[1]);
    return b;
  }
  // Replies go in before the request that reads them, so these tests depend on the master not
  // emptying the ring when it sends.
  static void Inject(const Bytes& b) { ASSERT_EQ(PutSerialBytes(b.data(), int(b.size())), int(b.size())); }
};

// Takes two digits at a time; spaces may stand only between whole bytes, as a pair is not checked
// for them.
Bytes Hex(const std::string& text) {
  Bytes out;
  for (size_t i = 0; i + 1 < text.size();) {
    if (text[i] == ' ') { ++i; continue; }
    out.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

TEST_F(ModbusMasterTest, CheckValueOfTheStandardDigitsGoesOnTheWireLowByteFirst) {
  const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // The usual Modbus check value for these digits is 0x4B37. The function returns it with its
  // bytes swapped, so sending the high byte first puts 0x37, the low byte of the check value,
  // first on the wire.
  EXPECT_EQ(ModbusCrc16(digits, sizeof digits), 0x374B);  // the frame bytes 0x37, 0x4B
  EXPECT_EQ(ModbusCrc16(nullptr, 0), 0xFFFF);
}

TEST_F(ModbusMasterTest, EveryRequestKindGivesItsFrameBytes) {
  const uint8_t on[] = {0xFF, 0x00};
  const uint8_t three[] = {0x00, 0x03};
  const uint8_t coils[] = {0xCD, 0x01};
  const uint8_t regs[] = {0x00, 0x0A, 0x01, 0x02};
  // In the multiple coils frame the address 0013 and quantity 000A are followed by byte count 02,
  // since 10 bits need two bytes, then the data and the check code. Code 5 has no quantity field,
  // which is why count 0 gives the same frame as count 1.
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* frame;
  } cases[] = {
      {"read holding registers", [] { ModBusReadWord(3, 0, 1, 0x0000, 10); }, "01 03 0000 000A C5CD"},
      {"read one register", [] { ModBusReadWord(3, 0, 1, 0x0000, 1); }, "01 03 0000 0001 840A"},
      {"read coils", [] { ModBusReadBit(1, 0, 1, 0x0013, 0x25); }, "01 01 0013 0025 0C14"},
      {"read inputs, code as given", [] { ModBusReadBit(2, 0, 1, 0x00C4, 0x16); }, "01 02 00C4 0016 B839"},
      {"single coil", [&] { ModBusWriteCoil(5, on, 1, 0x0000, 1); }, "01 05 0000 FF00 8C3A"},
      {"single coil, count 0", [&] { ModBusWriteCoil(5, on, 1, 0x0000, 0); }, "01 05 0000 FF00 8C3A"},
      {"single register", [&] { ModBusWriteWord(6, three, 1, 0x0001, 1); }, "01 06 0001 0003 980B"},
      {"multiple coils", [&] { ModBusWriteCoil(15, coils, 1, 0x0013, 10); }, "01 0F 0013 000A 02 CD01 72CB"},
      {"multiple registers", [&] { ModBusWriteWord(16, regs, 1, 0x0001, 2); }, "01 10 0001 0002 04 000A0102 9230"},
  };
  for (const Case& c : cases) {
    EmuSendClear();
    c.call();
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0], Hex(c.frame)) << c.what;
  }
}

TEST_F(ModbusMasterTest, WithNoSlaveReadsShowTheLastWrittenValues) {
  const uint8_t one[] = {0x12, 0x34};
  uint64_t t = EmuTickMs();
  EXPECT_EQ(ModBusWriteWord(6, one, 1, 0x0100, 1), kModbusWriteUnanswered);
  EXPECT_EQ(EmuTickMs() - t, 500u);  // the write waits its whole time for a reply

  const uint8_t three[] = {0xA0, 0x01, 0xA0, 0x02, 0xA0, 0x03};
  EXPECT_EQ(ModBusWriteWord(16, three, 1, 0x0101, 3), kModbusWriteUnanswered);

  WriteVarInt16(0x2004, 0x7777);  // the word after the read is left alone
  t = EmuTickMs();
  // Word 0x0100 comes from the single write and the next three from the multiple write. The 5 ms
  // wait brings no reply, so the copy from the image stands.
  EXPECT_EQ(ModBusReadWord(3, 0x2000, 1, 0x0100, 4), kModbusNoReply);
  EXPECT_EQ(EmuTickMs() - t, 5u);
  EXPECT_EQ(Vars(0x2000, 10), Hex("1234 A001 A002 A003 7777"));

  // The bit read copies words of the image too, and sends without waiting.
  t = EmuTickMs();
  ModBusReadBit(1, 0x3000, 1, 0x0101, 2);
  EXPECT_EQ(EmuTickMs(), t);
  EXPECT_EQ(Vars(0x3000, 4), Hex("A001 A002"));

  const uint8_t coil[] = {0xFF, 0x00};
  ModBusWriteCoil(5, coil, 1, 0x0200, 1);
  EXPECT_EQ(ModbusImageWord(0x0200), 0xFF00);
  // Several coils: the packed bytes from the address on, the quantity over its first word.
  const uint8_t packed[] = {0xCD, 0x01, 0x5A};
  ModBusWriteCoil(15, packed, 1, 0x0300, 20);
  // 20 coils take three bytes, CD 01 5A, which fill word 0x0300 and the high half of 0x0301. The
  // quantity then replaces CD01 in the first word.
  EXPECT_EQ(ModbusImageWord(0x0300), 20);
  EXPECT_EQ(ModbusImageWord(0x0301), 0x5A00);
  EXPECT_EQ(ModbusImageWord(0x0302), 0);
  // Filling variables from the image raises no update event; only data taken from a reply does.
  EXPECT_EQ(UpdataEvents(), 0);
}

TEST_F(ModbusMasterTest, InjectedRepliesGiveTheirResults) {
  // Register read of 2 words from station 5 into variable 0x0200: a whole reply is 9 bytes.
  const Bytes good = WithCrc(Hex("05 03 04 1122 3344"));
  Bytes badCrc = good;
  badCrc.back() ^= 0xFF;
  // ABCD 0000 is what the read itself copies from the image, so it shows where a reply changed
  // nothing. The station is compared without its top bit: 0x85 & 0x7F is 5. A byte count of 02
  // replaces only the first word, leaving 0000 in the second, while FF is cut to the 9 - 3 - 2 = 4
  // bytes really there.
  struct Case {
    const char* what;
    int station;
    Bytes reply;
    int result;
    const char* vars;  // variable words 0x0200 .. 0x0202
    int updata;
  } cases[] = {
      {"whole reply", 5, good, kModbusReplyTaken, "1122 3344 EEEE", 1},
      {"station with the top bit", 5, WithCrc(Hex("85 03 04 1122 3344")), kModbusReplyTaken, "1122 3344 EEEE", 1},
      {"station above 127", 0x85, WithCrc(Hex("85 03 04 1122 3344")), kModbusReplyTaken, "1122 3344 EEEE", 1},
      {"input registers", 5, WithCrc(Hex("05 04 04 1122 3344")), kModbusReplyTaken, "1122 3344 EEEE", 1},
      {"bit reply", 5, WithCrc(Hex("05 01 04 1122 3344")), kModbusReplyTaken, "1122 3344 EEEE", 1},
      {"check code not tested", 5, badCrc, kModbusReplyTaken, "1122 3344 EEEE", 1},
      {"other station", 5, WithCrc(Hex("06 03 04 1122 3344")), kModbusOtherStation, "ABCD 0000 EEEE", 0},
      {"short reply", 5, Hex("05 03 04 1122 3344 00"), kModbusWrongLength, "ABCD 0000 EEEE", 0},
      {"long reply", 5, WithCrc(Hex("05 03 04 1122 3344 55")), kModbusWrongLength, "ABCD 0000 EEEE", 0},
      {"other function code", 5, WithCrc(Hex("05 07 04 1122 3344")), kModbusReplyTaken, "ABCD 0000 EEEE", 0},
      // A byte count beyond the reply: only the data it holds before its check code.
      {"byte count too large", 5, WithCrc(Hex("05 03 FF 1122 3344")), kModbusReplyTaken, "1122 3344 EEEE", 1},
      {"byte count smaller", 5, WithCrc(Hex("05 03 02 1122 3344")), kModbusReplyTaken, "1122 0000 EEEE", 1},
  };
  for (const Case& c : cases) {
    ZeroVarMemory();
    InitEBMessageQueue();
    ModbusImageReset();
    SerialRingReset();
    const uint8_t image[] = {0xAB, 0xCD};
    ModBusWriteWord(6, image, c.station, 0x0010, 1);  // the image's word 0x10 is 0xABCD
    // A guard in the word after the two that are read; no case may change it.
    WriteVarInt16(0x0202, 0xEEEE);
    // This has to follow the write above, which would otherwise take these bytes as its own
    // answer.
    Inject(c.reply);
    EXPECT_EQ(ModBusReadWord(3, 0x0200, c.station, 0x0010, 2), c.result) << c.what;
    EXPECT_EQ(Vars(0x0200, 6), Hex(c.vars)) << c.what;
    EXPECT_EQ(UpdataEvents(), c.updata) << c.what;
  }
}

TEST_F(ModbusMasterTest, WriteRepliesEndTheWait) {
  // A whole answer to a write is eight bytes, here 01 06 0001 0003 and the check code. It is
  // already in the ring, so the clock does not move at all.
  struct Case {
    Bytes reply;
    int result;
    uint64_t waited;
  } cases[] = {
      {WithCrc(Hex("01 06 0001 0003")), kModbusWriteAnswered, 0},
      {Hex("01 86 02"), kModbusWriteAnswered, 500},  // bytes came, but fewer than a whole answer
      {{}, kModbusWriteUnanswered, 500},
  };
  const uint8_t three[] = {0x00, 0x03};
  for (const Case& c : cases) {
    // Bytes remaining from one case must not count as an answer in the next.
    SerialRingReset();
    if (!c.reply.empty()) Inject(c.reply);
    const uint64_t t = EmuTickMs();
    EXPECT_EQ(ModBusWriteWord(6, three, 1, 0x0001, 1), c.result);
    EXPECT_EQ(EmuTickMs() - t, c.waited);
  }
}

TEST_F(ModbusMasterTest, QuantitiesBeyondTheModbusLimitsAreRefused) {
  uint8_t data[256];
  // The fill is not zero, so a refused write that still reached the image would show there.
  std::memset(data, 0x5A, sizeof data);
  struct Case {
    const char* what;
    std::function<int()> call;
    bool sent;
    // A multiple write has nine bytes around its data: station, code, two each for address and
    // quantity, byte count and two for the check code. 123 registers and 1968 coils both come to
    // 246 data bytes.
    int frameBytes;
  } cases[] = {
      {"125 registers read", [] { return ModBusReadWord(3, 0, 1, 0, 125); }, true, 8},
      {"126 registers read", [] { return ModBusReadWord(3, 0, 1, 0, 126); }, false, 0},
      {"negative read", [] { return ModBusReadWord(3, 0, 1, 0, -1); }, false, 0},
      {"2000 coils read", [] { ModBusReadBit(1, 0, 1, 0, 2000); return 0; }, true, 8},
      {"2001 coils read", [] { ModBusReadBit(1, 0, 1, 0, 2001); return 0; }, false, 0},
      {"negative coil read", [] { ModBusReadBit(1, 0, 1, 0, -3); return 0; }, false, 0},
      {"123 registers written", [&] { return ModBusWriteWord(16, data, 1, 0, 123); }, true, 9 + 246},
      {"124 registers written", [&] { return ModBusWriteWord(16, data, 1, 0, 124); }, false, 0},
      {"1968 coils written", [&] { ModBusWriteCoil(15, data, 1, 0, 1968); return 0; }, true, 9 + 246},
      {"1969 coils written", [&] { ModBusWriteCoil(15, data, 1, 0, 1969); return 0; }, false, 0},
  };
  for (const Case& c : cases) {
    EmuSendClear();
    ZeroVarMemory();
    ModbusImageReset();
    const int result = c.call();
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.what;
    if (c.sent) {
      EXPECT_EQ(int(sent[0].size()), c.frameBytes) << c.what;
      if (c.frameBytes > 8) EXPECT_EQ(sent[0][6], 246) << c.what;
    } else {
      // The coil calls give no result and their lambdas return 0, so for them the empty send queue
      // and the untouched image are the proof of refusal.
      EXPECT_TRUE(result == 0 || result == kModbusRefused) << c.what;
      EXPECT_EQ(ModbusImageWord(0), 0) << c.what;  // nothing mirrored
    }
  }
}

TEST_F(ModbusMasterTest, CopiesStopAtTheEndOfTheImageAndOfTheVariableMemory) {
  uint8_t data[2 * kModbusMaxWriteRegisters];
  // Consecutive bytes differ, so a shifted copy is noticed; the first two words are 0x0102 and
  // 0x0304.
  for (size_t i = 0; i < sizeof data; ++i) data[i] = uint8_t(i + 1);
  // Writes at the image's last words keep what fits.
  ModBusWriteWord(16, data, 1, 0xFFFE, 100);
  EXPECT_EQ(ModbusImageWord(0xFFFE), 0x0102);
  EXPECT_EQ(ModbusImageWord(0xFFFF), 0x0304);
  ModBusWriteCoil(15, data, 1, 0xFFFF, 1968);
  // Only one word fits here, and the quantity written over the first word replaces the coil data
  // in it.
  EXPECT_EQ(ModbusImageWord(0xFFFF), 1968);

  // Reads at the end of the image and into the end of the variable memory.
  ModBusReadBit(1, 0x1000, 1, 0xFFFF, 1968);
  // 1968 bits would take 123 words, but the image has one left, so the next variable stays 0.
  EXPECT_EQ(ReadVarUInt16(0x1000), 1968);
  EXPECT_EQ(ReadVarUInt16(0x1001), 0);
  EXPECT_EQ(ModBusReadWord(3, 0xFFFF, 1, 0xFFFE, 125), kModbusNoReply);
  // Both limits apply: the image has two words left from 0xFFFE, the variable memory only one from
  // 0xFFFF.
  EXPECT_EQ(ReadVarUInt16(0xFFFF), 0x0102);

  Bytes reply = Hex("01 03 08 1111 2222 3333 4444");
  // Two zero bytes stand in the place of the check code, which is not tested but does count
  // towards the expected length of 3 + 8 + 2.
  reply.push_back(0);
  reply.push_back(0);
  Inject(reply);
  EXPECT_EQ(ModBusReadWord(3, 0xFFFE, 1, 0, 4), kModbusReplyTaken);
  // Of the four words in the reply only two fit at 0xFFFE.
  EXPECT_EQ(Vars(0xFFFE, 4), Hex("1111 2222"));

  // A reply parsed on its own is never read past its length.
  const uint8_t tiny[] = {0x01, 0x03, 0xFF};
  EXPECT_EQ(ModBusParseReply(1, 0x0500, tiny, 3), kModbusReplyTaken);
  EXPECT_EQ(ReadVarUInt16(0x0500), 0);
  EXPECT_EQ(ModBusParseReply(1, 0x0500, tiny, 0), kModbusNoReply);
}

TEST_F(ModbusMasterTest, ReplyFromTheLinkThreadIsTakenByTheReader) {
  // The link thread fills the ring while the runtime thread waits on it.
  const Bytes reply = WithCrc(Hex("07 03 02 BEEF"));
  std::atomic<bool> stop{false};
  std::thread link([&] {
    while (!stop.load()) {
      if (PutSerialBytes(reply.data(), int(reply.size())) == int(reply.size())) break;
      std::this_thread::yield();
    }
  });
  int result = kModbusNoReply;
  // Waits only move the manual clock, so a read can give up before the other thread has run; it is
  // repeated until the reply is there. The bound ends a failing test.
  for (int i = 0; i < 1000000 && result == kModbusNoReply; ++i) {
    // Each try sends another request, and nothing else takes them out of the send queue.
    EmuSendClear();
    result = ModBusReadWord(3, 0x0040, 7, 0x0010, 1);
  }
  // Set before the join, so that the link thread ends even if its reply was never accepted.
  stop = true;
  link.join();
  EXPECT_EQ(result, kModbusReplyTaken);
  EXPECT_EQ(ReadVarUInt16(0x0040), 0xBEEF);
}

}  // namespace

/*
 * Writes panel registers through the two entry points, the host's byte sequences and the script's
 * single value with optional data, and checks where each write ends up. Depending on the register
 * that is the register file, a configuration byte, the touch or buzzer state, or an event in the
 * queue. The fixture resets the emulator before each test, and TakeEvents empties the queue, so
 * each check sees only events posted since the last one.
 */
#include "emulator/state/PanelRegisters.h"

#include <gtest/gtest.h>

#include <vector>

#include "emulator/runtime/EmuReset.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelClock.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/state/RegisterFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Event {
  int code, param1, param2;
  bool operator==(const Event&) const = default;
};

std::vector<Event> TakeEvents() {
  std::vector<Event> out;
  EBMessage m;
  while (GetEBMessage(&m) > 0) out.push_back({m.code, m.param1, m.param2});
  return out;
}

int g_keyboard = 0;
std::vector<int> g_playback;

class PanelRegistersTest : public testing::Test {
 protected:
  void SetUp() override {
    EmuResetState();
    g_keyboard = 0;
    g_playback.clear();
    // The hooks supply the keyboard state and the current page, fixed at 7, and record the
    // playback page. The 7 comes back as param1 of each EB_SHOW_PAGE. TearDown removes them again,
    // so they do not outlive the test.
    PanelRegistersSetHooks({[] { return g_keyboard; }, [] { return 7; }, [](int p) { g_playback.push_back(p); }});
  }
  void TearDown() override { PanelRegistersSetHooks({nullptr, nullptr, nullptr}); }
  static int Host(int reg, Bytes values) { return HostWriteRegister(reg, values.data(), int(values.size())); }
};

TEST_F(PanelRegistersTest, PageSwitchPostsUnlessKeyboardOpen) {
  Host(3, {0x01, 0x02});
  Host(4, {0x02});
  // The host sends a page number as bytes, high byte first, so 01 02 is page 0x102. The script
  // passes the number whole and needs no data.
  WriteRegister(3, 0x0105, nullptr, 0);
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{{EB_SHOW_PAGE, 7, 0x102}, {EB_SHOW_PAGE, 7, 2}, {EB_SHOW_PAGE, 7, 0x105}}));
  g_keyboard = 1;
  Host(3, {0x00, 0x02});
  Host(4, {0x03});
  EXPECT_TRUE(TakeEvents().empty());
  // The playback page follows every switch, also those a keyboard holds back.
  EXPECT_EQ(g_playback, (std::vector<int>{0x102, 2, 0x105, 2, 3}));
  EXPECT_EQ(RegGet16(3), 0);  // set only when the page is shown
}

TEST_F(PanelRegistersTest, SimulatedTouchAtLastPositionAndKeyCode) {
  RegSet16(7, 100);
  RegSet16(9, 50);
  Host(5, {0x11});
  EXPECT_TRUE(TakeEvents().empty());
  Host(5, {0x5A});
  Host(0x4F, {0x0D});
  // x fills the low 16 bits and y sits above them: 50 << 16 is 3276800, and with x at 100 the
  // parameter is 3276900.
  const int xy = 100 | 50 << 16;
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{{EB_PRESS, 0, xy}, {EB_RELEASE, 0, xy}, {EB_KEY_CODE, 0x0D, 0}}));
  EXPECT_EQ(RegGet(5), 0x5A);
}

TEST_F(PanelRegistersTest, StoredRegistersAndRanges) {
  struct Case {
    int reg;
    Bytes values;
    std::vector<std::pair<int, int>> registers;  // register, value after the write
  };
  const Case cases[] = {
      {0x25, {60}, {{0x25, 0}}},   {0x25, {59}, {{0x25, 59}}},  {0x21, {98}, {{0x21, 98}}},
      {0x21, {99}, {{0x21, 0}}},   {0x22, {12}, {{0x22, 12}}},  {0x2F, {13}, {{0x2F, 0}}},
      {0x23, {31}, {{0x23, 31}}},  {0x2A, {32}, {{0x2A, 0}}},   {0x24, {23}, {{0x24, 23}}},
      {0x2B, {24}, {{0x2B, 0}}},   {0x27, {20}, {{0x27, 20}}},  {0x27, {21}, {{0x27, 0}}},
      {0x4A, {0x12, 0x34}, {{0x4A, 0x12}, {0x4B, 0x34}}},       {0x4D, {0xEE}, {{0x4D, 0xEE}}},
      {0x30, {0x77}, {{0x30, 0}}}, {0x4B, {0x77}, {{0x4B, 0}}}, {0x12, {0x10, 1}, {{0x12, 0}}},
  };
  for (const Case& c : cases) {
    // Zeroing first makes a refused value show up as 0. The write returns 1 even then, for example
    // for 60 in 0x25, so the result does not tell whether the value was stored.
    ZeroRegisterFile();
    EXPECT_EQ(Host(c.reg, c.values), 1);
    for (auto [reg, value] : c.registers) EXPECT_EQ(RegGet(reg), value) << std::hex << c.reg;
  }
  // Too few value bytes: nothing happens.
  ZeroRegisterFile();
  EXPECT_EQ(Host(0x4A, {0x12}), 0);
  EXPECT_EQ(Host(0x25, {}), 0);
  EXPECT_EQ(Host(3, {0x01}), 0);
  EXPECT_EQ(RegGet(0x4A), 0);
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(PanelRegistersTest, ConfigurationBytesBitsAndLock) {
  struct Plain {
    int reg, byte;
  };
  for (Plain p : {Plain{0x13, kCfgHeader0}, {0x15, kCfgR5}, {0x16, kCfgR6}, {0x17, kCfgR7}, {0x18, kCfgR8},
                  {0x19, kCfgR9}, {0x1A, kCfgHeader1}}) {
    // Adding the register number gives each register its own value, 0x53 for 0x13, so a write that
    // lands in another configuration byte is noticed.
    Host(p.reg, {uint8_t(0x40 + p.reg)});
    EXPECT_EQ(PanelConfigByte(p.byte), 0x40 + p.reg) << std::hex << p.reg;
  }

  struct Bit {
    int reg;
    Bytes values;
    uint8_t before, after;
  };
  // The first value byte is the mask and the second the new bit: mask 0x10 with 0 turns 0xFF into
  // 0xEF. Register 0x1C ignores mask 0x80, which 0x12 accepts.
  const Bit bits[] = {
      {0x12, {0x10, 1}, 0x00, 0x10}, {0x12, {0x10, 0}, 0xFF, 0xEF}, {0x12, {0x80, 1}, 0x01, 0x81},
      // A bit value outside the bit field stores its low bit, not a shifted byte.
      {0x12, {0x10, 3}, 0x00, 0x10}, {0x12, {0x01, 2}, 0x01, 0x00},
      // Not a single bit: nothing.
      {0x12, {0x30, 1}, 0x00, 0x00}, {0x12, {0x00, 1}, 0x00, 0x00},
      {0x1C, {0x40, 1}, 0x00, 0x40}, {0x1C, {0x80, 1}, 0x00, 0x00},
  };
  for (const Bit& b : bits) {
    const int index = b.reg == 0x12 ? kCfgSysFlags : kCfgRC;
    SetPanelConfigByte(index, b.before);
    Host(b.reg, b.values);
    EXPECT_EQ(PanelConfigByte(index), b.after) << std::hex << b.reg << " " << int(b.values[0]);
  }

  SetPanelConfigByte(kCfgSysFlags, 0);
  Host(0x1D, {0x5A});
  EXPECT_EQ(PanelConfigLocked(), 1);
  Host(0x12, {0x10, 1});
  Host(0x1C, {0x10, 1});
  // 0x33 neither locks nor unlocks: once 0x5A has been written, bit writes have no effect until
  // 0xA5 arrives.
  Host(0x1D, {0x33});
  EXPECT_EQ(PanelConfigLocked(), 1);
  EXPECT_EQ(PanelFrameCrcOn(), 0);
  EXPECT_EQ(PanelConfigByte(kCfgRC), 0);
  Host(0x13, {0x11});  // whole-byte writes are not locked
  EXPECT_EQ(PanelConfigByte(kCfgHeader0), 0x11);
  Host(0x1D, {0xA5});
  Host(0x12, {0x10, 1});
  EXPECT_EQ(PanelFrameCrcOn(), 1);
}

TEST_F(PanelRegistersTest, TouchEnableAndBuzzer) {
  Host(0x0B, {0});
  EXPECT_EQ(PanelTouchEnabled(), 0);
  Host(0x0B, {2});
  EXPECT_EQ(PanelTouchEnabled(), 1);
  WriteRegister(0x0B, 0, nullptr, 0);
  EXPECT_EQ(PanelTouchEnabled(), 0);
  // The value is the duration in buzzer steps, so two calls of BuzzerStep switch it off.
  Host(2, {2});
  EXPECT_EQ(BuzzerOn(), 1);
  BuzzerStep();
  BuzzerStep();
  EXPECT_EQ(BuzzerOn(), 0);
}

TEST_F(PanelRegistersTest, ScriptWriterTakesTheValue) {
  WriteRegister(0x4A, 0xBEEF, nullptr, 0);
  EXPECT_EQ(RegGet16(0x4A), 0xBEEF);
  WriteRegister(0x25, 59, nullptr, 0);
  EXPECT_EQ(RegGet(0x25), 59);
  WriteRegister(4, 0x123, nullptr, 0);
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{{EB_SHOW_PAGE, 7, 0x123}}));
  // The value is compared whole: 300 is out of range, not 44; 0x15A is no touch command.
  WriteRegister(0x25, 300, nullptr, 0);
  EXPECT_EQ(RegGet(0x25), 59);
  WriteRegister(5, 0x15A, nullptr, 0);
  WriteRegister(0x4F, 0x10D, nullptr, 0);
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{{EB_KEY_CODE, 0x10D, 0}}));

  // Bit writes take the bit from the data; without data there is nothing to write.
  WriteRegister(0x12, 0x10, nullptr, 0);
  EXPECT_EQ(PanelFrameCrcOn(), 0);
  const uint8_t one = 1;
  // The script passes the mask as the value and the new bit in the data, whereas the host sends
  // both as value bytes.
  WriteRegister(0x12, 0x10, &one, 1);
  EXPECT_EQ(PanelFrameCrcOn(), 1);
  WriteRegister(0x1C, 0x02, &one, 1);
  EXPECT_EQ(PanelConfigByte(kCfgRC), 0x02);
}

// The user-file request registers are stored by both writers; the host's write of 0x56 starts
// the request.
TEST_F(PanelRegistersTest, UserFileRequestRegisters) {
  auto block = [] {
    std::vector<int> out;
    for (int r = 0x56; r <= 0x60; ++r) out.push_back(RegGet(r));
    return out;
  };
  // Twelve bytes are sent but only ten registers, 0x56 to 0x5F, take them, so both 0xEE are
  // dropped. The event is posted although the byte for 0x56 itself is 0.
  Host(0x56, {0x00, 0x50, 0x00, 0x03, 0x00, 0x10, 0x01, 0x00, 0x00, 0x04, 0xEE, 0xEE});
  EXPECT_EQ(block(), (std::vector<int>{0, 0x50, 0, 3, 0, 0x10, 1, 0, 0, 4, 0}));  // stops at 0x5F
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{{EB_REG_EVENT, 0x56, 0}}));
  Host(0x58, {0x00, 0x07});
  EXPECT_EQ(RegGet16(0x58), 7);
  EXPECT_TRUE(TakeEvents().empty());

  ZeroRegisterFile();
  WriteRegister(0x57, 0xA0, nullptr, 0);
  // A value without data fills both bytes of a two-byte register, high byte first: 0x0102 becomes
  // 1 in 0x58 and 2 in 0x59.
  WriteRegister(0x58, 0x0102, nullptr, 0);
  const uint8_t pair[2] = {0x03, 0x04};
  WriteRegister(0x5A, 0, pair, 2);
  WriteRegister(0x5D, 0, pair, 2);  // a one-byte register takes the first byte
  EXPECT_EQ(block(), (std::vector<int>{0, 0xA0, 1, 2, 3, 4, 0, 3, 0, 0, 0}));
  const uint8_t request[10] = {0x50, 0, 9, 0, 2, 0, 0x20, 0, 5, 0xEE};
  // Counting from 0x57, nine of the ten bytes fit up to 0x5F, and the closing 0xEE must not reach
  // 0x60.
  WriteRegister(0x57, 0, request, 10);
  EXPECT_EQ(block(), (std::vector<int>{0, 0x50, 0, 9, 0, 2, 0, 0x20, 0, 5, 0}));
  EXPECT_TRUE(TakeEvents().empty());  // the script's MOV posts the register event itself
}

}  // namespace

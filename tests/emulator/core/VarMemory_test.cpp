#include "emulator/core/VarMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(uint16_t address, size_t n) {
  std::vector<uint8_t> v(n);
  ReadVarBytes(v.data(), address, n);
  return v;
}

class VarMemoryTest : public testing::Test {
 protected:
  void SetUp() override { ZeroVarMemory(); }
};

TEST_F(VarMemoryTest, WordsAreHighByteFirst) {
  WriteVarInt16(0x1000, 0x1234);
  EXPECT_EQ(Bytes(0x1000, 2), (std::vector<uint8_t>{0x12, 0x34}));
  EXPECT_EQ(ReadVarHighByte(0x1000), 0x12);
  EXPECT_EQ(ReadVarLowByte(0x1000), 0x34);

  WriteVarInt16(7, -2);
  EXPECT_EQ(ReadVarInt16(7), -2);
  EXPECT_EQ(ReadVarUInt16(7), 0xFFFE);
  WriteVarInt16(7, 0x1ABCD);  // low 16 bits only
  EXPECT_EQ(ReadVarUInt16(7), 0xABCD);

  WriteVarHighByte(9, 0x1FF);
  WriteVarLowByte(9, 0x42);
  EXPECT_EQ(ReadVarUInt16(9), 0xFF42);
}

TEST_F(VarMemoryTest, WideValuesRoundTrip) {
  WriteVarInt32(0x20, 0x01020304);
  EXPECT_EQ(ReadVarUInt16(0x20), 0x0102);
  EXPECT_EQ(ReadVarUInt16(0x21), 0x0304);
  WriteVarInt32(0x22, -5);
  EXPECT_EQ(ReadVarInt32(0x22), -5);
  EXPECT_EQ(ReadVarUInt32(0x22), 0xFFFFFFFBu);

  const uint8_t a[8] = {0, 0, 0, 1, 0, 0, 0, 2};
  const uint8_t b[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE};
  WriteVarBytes(0x30, a, 8);
  WriteVarBytes(0x34, b, 8);
  EXPECT_EQ(ReadVarInt64(0x30), (int64_t(1) << 32) + 2);
  EXPECT_EQ(ReadVarInt64(0x34), -2);

  WriteVarInt64(0x40, int64_t(0x0102030405060708));
  EXPECT_EQ(Bytes(0x40, 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(ReadVarInt64(0x40), int64_t(0x0102030405060708));
}

TEST_F(VarMemoryTest, BitsAgreeForEveryBitNumber) {
  EXPECT_EQ(ReadVarBit(5, 0), 0);
  WriteVarInt16(5, 0x0001);
  EXPECT_EQ(ReadVarBit(5, 0), 1);
  WriteVarInt16(5, 0x8000);
  EXPECT_EQ(ReadVarBit(5, 15), 1);
  EXPECT_EQ(ReadVarBit(5, 7), 0);

  for (int bit = 0; bit < 16; ++bit) {
    SCOPED_TRACE(bit);
    WriteVarInt16(5, 0x5A5A);
    uint16_t mask = uint16_t(1u << bit);
    WriteVarBit(5, bit, 3);  // bit 0 of the value counts
    EXPECT_EQ(ReadVarUInt16(5), 0x5A5A | mask);
    EXPECT_EQ(ReadVarBit(5, bit), 1);
    ToggleVarBit(5, bit);
    EXPECT_EQ(ReadVarUInt16(5), 0x5A5A & ~mask);
    EXPECT_EQ(ReadVarBit(5, bit), 0);
    WriteVarBit(5, bit, 2);
    EXPECT_EQ(ReadVarBit(5, bit), 0);
  }
  // Bit numbers outside 0..15 neither read nor write.
  WriteVarInt16(5, 0xFFFF);
  EXPECT_EQ(ReadVarBit(5, 16), 0);
  EXPECT_EQ(ReadVarBit(5, -1), 0);
  WriteVarBit(5, 16, 0);
  ToggleVarBit(5, 99);
  EXPECT_EQ(ReadVarUInt16(5), 0xFFFF);
}

TEST_F(VarMemoryTest, WriteVarStringCapacityRules) {
  struct Case {
    int capacity;
    std::string text;
    std::string stored;  // the bytes from the word up to the first NUL
  };
  const std::vector<Case> cases = {
      {20, "abc", "abc"},
      {20, std::string(20, 'x'), std::string(20, 'x')},
      {20, "0123456789ABCDEFGHIJK", "0123456789"},        // 21 bytes keep 10
      {20, "0123456789ABCDEFGHIJKLMNO", "0123456789"},    // 25 bytes keep 10
      {10, "0123456789A", ""},
      {5, "too long text", ""},
      {0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    SCOPED_TRACE(c.text);
    std::vector<uint8_t> fill(64, 0xEE);
    WriteVarBytes(0x100, fill.data(), fill.size());
    WriteVarString(0x100, c.text.c_str(), c.capacity);
    std::vector<uint8_t> got = Bytes(0x100, 64);
    std::vector<uint8_t> want(c.stored.begin(), c.stored.end());
    want.resize(size_t(c.capacity) + 1, 0);   // capacity + 1 bytes are cleared
    want.resize(64, 0xEE);                    // nothing beyond them changes
    EXPECT_EQ(got, want);
  }
}

// Accesses that reach past the last word are clipped at the end; nothing wraps to word 0.
TEST_F(VarMemoryTest, EndOfMemoryIsClipped) {
  WriteVarInt16(0, 0x5151);

  WriteVarInt32(0xFFFF, 0x11223344);
  EXPECT_EQ(ReadVarUInt16(0xFFFF), 0x1122);
  EXPECT_EQ(ReadVarUInt32(0xFFFF), 0x11220000u);

  WriteVarInt64(0xFFFD, int64_t(0x0102030405060708));
  EXPECT_EQ(Bytes(0xFFFD, 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(ReadVarInt64(0xFFFD), int64_t(0x0102030405060000));

  uint8_t src[10] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  EXPECT_EQ(WriteVarBytes(0xFFFF, src, sizeof src), 2u);
  uint8_t dst[10];
  std::memset(dst, 0xAA, sizeof dst);
  EXPECT_EQ(ReadVarBytes(dst, 0xFFFF, sizeof dst), 2u);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 10), (std::vector<uint8_t>{9, 8, 0, 0, 0, 0, 0, 0, 0, 0}));

  WriteVarString(0xFFFF, "abcdef", 20);
  EXPECT_EQ(ReadVarHighByte(0xFFFF), 'a');
  EXPECT_EQ(ReadVarLowByte(0xFFFF), 'b');
  char text[8];
  EXPECT_EQ(ReadVarString(text, sizeof text, 0xFFFF), 2u);  // no NUL inside: stops at the end
  EXPECT_STREQ(text, "ab");

  EXPECT_EQ(ReadVarUInt16(0), 0x5151);
}

TEST_F(VarMemoryTest, ReadVarStringStopsAtNulOrSize) {
  WriteVarString(0x200, "hello", 16);
  char buf[16];
  EXPECT_EQ(ReadVarString(buf, sizeof buf, 0x200), 5u);
  EXPECT_STREQ(buf, "hello");
  EXPECT_EQ(ReadVarString(buf, 3, 0x200), 2u);
  EXPECT_STREQ(buf, "he");
  EXPECT_EQ(ReadVarString(buf, 0, 0x200), 0u);
}

}  // namespace

/*
 * Checks the emulator's word-addressed variable memory through its typed, bit, string and raw-byte
 * functions. Most tests write through one function and read back through another, so a wrong byte
 * order or a stray write shows up as a mismatch. The memory is shared by the whole process, and
 * the fixture zeroes it before each test, which lets tests use fixed addresses and expect
 * unwritten words to be 0. The later tests cover the end of the memory, unaligned byte runs
 * compared with a plain array, and a reader racing a writer.
 */
#include "emulator/state/VarMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The address counts words while n counts bytes, so Bytes(0x40, 8) covers words 0x40 to 0x43.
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

  // Only the low byte of 0x1FF is kept, and the second write must leave the first one's half
  // alone: 0xFF then 0x42 gives 0xFF42.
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
  // Eight bytes fill four words, so this run starts right behind the one at 0x30, and an overlap
  // would spoil one of the two values read below.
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

  // 0x5A5A mixes set and clear bits. Bit 0 starts clear, so the write gives 0x5A5B and the toggle
  // restores 0x5A5A; bit 1 starts set, so the write changes nothing and the toggle gives 0x5A58.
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
  // With every bit set, a bit number wrapped into range would read 1 here, and the clear and
  // toggle below would change the word.
  EXPECT_EQ(ReadVarBit(5, 16), 0);
  EXPECT_EQ(ReadVarBit(5, -1), 0);
  WriteVarBit(5, 16, 0);
  ToggleVarBit(5, 99);
  EXPECT_EQ(ReadVarUInt16(5), 0xFFFF);
}

// Text that fits the capacity is stored whole. Longer text is cut well below it: at capacity 20
// both 21 and 25 bytes keep 10, while at capacities 10 and 5 nothing is kept.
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
    // The 0xEE background tells cleared bytes from untouched ones.
    std::vector<uint8_t> fill(64, 0xEE);
    WriteVarBytes(0x100, fill.data(), fill.size());
    WriteVarString(0x100, c.text.c_str(), c.capacity);
    std::vector<uint8_t> got = Bytes(0x100, 64);
    std::vector<uint8_t> want(c.stored.begin(), c.stored.end());
    // For "abc" with capacity 20 this expects 3 text bytes, 18 zeros and then 43 bytes of 0xEE.
    // Capacity 0 still clears one byte.
    want.resize(size_t(c.capacity) + 1, 0);   // capacity + 1 bytes are cleared
    want.resize(64, 0xEE);                    // nothing beyond them changes
    EXPECT_EQ(got, want);
  }
}

// Accesses that reach past the last word are clipped at the end; nothing wraps to word 0.
TEST_F(VarMemoryTest, EndOfMemoryIsClipped) {
  // Word 0 is a sentinel: it is read again at the end of the test, after every clipped write, to
  // prove that none wrapped.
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
  // The 0xAA fill proves that the read zeroes the part of the buffer it has no memory for,
  // although it returns only 2.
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
  // The size includes the terminating NUL, so 3 leaves room for two characters.
  EXPECT_EQ(ReadVarString(buf, 3, 0x200), 2u);
  EXPECT_STREQ(buf, "he");
  EXPECT_EQ(ReadVarString(buf, 0, 0x200), 0u);
}

// Byte runs of every length from every start in and around 8-byte blocks, and runs cut at the
// end of the memory, write exactly their bytes and read back what a plain byte array holds.
TEST_F(VarMemoryTest, ByteRunsMatchAPlainByteArray) {
  std::vector<uint8_t> model(kVarBytes, 0);
  std::vector<uint8_t> source(64);
  uint8_t fill = 1;
  // Writes one run to both the memory and the model, then compares a window around it. A fatal
  // check returns from this lambda only, so the remaining runs still execute.
  auto check = [&](uint16_t address, size_t count) {
    for (uint8_t& b : source) b = fill++;
    const size_t at = size_t(address) * 2;
    // Bytes left from the address to the end: 0xFFFB leaves 5 words, so a count of 31 is clipped
    // to 10. This also keeps the copy inside the model.
    const size_t inside = std::min(count, kVarBytes - at);
    ASSERT_EQ(WriteVarBytes(address, source.data(), count), inside);
    std::copy(source.begin(), source.begin() + long(inside), model.begin() + long(at));
    // A window around the run: nothing beside it changed.
    const uint16_t from = uint16_t(address >= 8 ? address - 8 : 0);
    // The window starts 8 words, or 16 bytes, before the run and so reaches 24 bytes past it.
    const size_t n = 40 + count;
    std::vector<uint8_t> got(n, 0xEE), want(n, 0);
    const size_t fromAt = size_t(from) * 2;
    const size_t in = std::min(n, kVarBytes - fromAt);
    EXPECT_EQ(ReadVarBytes(got.data(), from, n), in);
    std::copy(model.begin() + long(fromAt), model.begin() + long(fromAt + in), want.begin());
    EXPECT_EQ(got, want) << address << " " << count;
  };
  for (uint16_t address = 0x100; address < 0x108; ++address)
    for (size_t count = 0; count <= 33; ++count) check(address, count);
  for (uint16_t address : {uint16_t(0xFFF0), uint16_t(0xFFFB), uint16_t(0xFFFC), uint16_t(0xFFFF)})
    for (size_t count : {size_t(1), size_t(2), size_t(7), size_t(9), size_t(31), size_t(64)}) check(address, count);
  for (uint16_t address = 0x200; address < 0x204; ++address) {
    std::vector<uint8_t> fillWith(40, 0xEE);
    WriteVarBytes(0x1F8, fillWith.data(), 40);
    WriteVarString(address, "abcdefg", 12);  // 13 bytes cleared, then the text
    std::vector<uint8_t> want(40, 0xEE);
    const size_t at = size_t(address - 0x1F8) * 2;
    // Thirteen bytes end in the middle of a word, so the low byte of that last word must keep its
    // 0xEE.
    std::fill(want.begin() + long(at), want.begin() + long(at) + 13, 0);
    std::memcpy(want.data() + at, "abcdefg", 7);
    EXPECT_EQ(Bytes(0x1F8, 40), want) << address;
  }
}

// While one thread rewrites words one by one and as runs, a reader sees every word whole: both
// bytes of a word always come from the same write.
TEST_F(VarMemoryTest, ConcurrentReadersSeeWholeWords) {
  constexpr uint16_t kBase = 0x300;
  constexpr size_t kWords = 37;  // runs that start and end between 8-byte blocks
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    std::vector<uint8_t> run(kWords * 2 + 1);
    for (uint32_t round = 1; !stop.load(std::memory_order_relaxed); ++round) {
      const uint8_t v = uint8_t(round);
      for (size_t i = 0; i < run.size(); ++i) run[i] = v;
      // Even rounds write 75 bytes, leaving the last word half written. That word is at kBase + 37
      // or later, outside the 37 words the reader checks, so it cannot count as torn.
      WriteVarBytes(uint16_t(kBase + round % 3), run.data(), run.size() - round % 2);
      // Multiplying by 0x101 puts v in both bytes, for example 0x2A becomes 0x2A2A.
      for (size_t w = 0; w < kWords; w += 5) WriteVarInt16(uint16_t(kBase + w), uint16_t(v * 0x101));
    }
  });
  int torn = 0;
  std::vector<uint8_t> seen(kWords * 2);
  for (int pass = 0; pass < 20000; ++pass) {
    for (size_t w = 0; w < kWords; ++w) {
      const uint16_t x = ReadVarUInt16(uint16_t(kBase + w));
      torn += (x >> 8) != (x & 0xFF);
    }
    ReadVarBytes(seen.data(), kBase, seen.size());
    // Only the two halves of one word are compared, because neighbouring words may rightly come
    // from different writes.
    for (size_t i = 0; i < seen.size(); i += 2) torn += seen[i] != seen[i + 1];
  }
  // The writer loops until this flag is set, so it must be set before the join.
  stop = true;
  writer.join();
  EXPECT_EQ(torn, 0);
}

}  // namespace

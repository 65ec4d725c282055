/*
 * Checks the description blocks that mirror fields of a display record in variable memory.
 * StoreSpBlock writes the block at the address in the record's description pointer, the host may
 * change it there, and LoadSpBlock copies it back into the record. The tests cover a round trip of
 * each kind, the exact bytes of some layouts, and blocks or records that are refused. Variable
 * memory is shared, so it is zeroed before each test that uses it. Addresses count 16-bit words,
 * while lengths count bytes.
 */
#include "emulator/project/SpBlock.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "emulator/state/VarMemory.h"
#include "shared/project/Records.h"
#include "tests/support/RecordLayout.h"

namespace {

using Bytes = std::vector<uint8_t>;
using tarn::GetU16;
using tarn::PutU16;
using namespace layout;

constexpr size_t kRecordSize = 240;  // larger than any display record that has a block

// The low byte of the type code selects the kind; the other fields stay zero until the test sets
// them.
Bytes DisplayRecord(uint8_t kind, uint16_t sp) {
  Bytes r(kRecordSize, 0);
  PutU16(r.data(), display::typeCode, uint16_t(0x5A00 | kind));
  PutU16(r.data(), display::descriptionPointer, sp);
  return r;
}

Bytes VarBytes(uint16_t address, size_t n) {
  Bytes v(n);
  ReadVarBytes(v.data(), address, n);
  return v;
}

class SpBlockTest : public testing::Test {
 protected:
  void SetUp() override { ZeroVarMemory(); }
};

// Bytes of a block the layout leaves unused.
std::set<int> Unused(uint8_t kind) {
  if (kind == 0x11) return {24};
  if (kind == 0x12) return {10, 11, 12, 13, 14, 15};
  return {};
}

// Every kind: record -> block -> a fresh record -> block gives the same block; the fresh record
// holds only values of the first; unused bytes are neither written nor read.
TEST_F(SpBlockTest, EveryKindRoundTrips) {
  int count = 0;
  const SpBlockKind* kinds = SpBlockKinds(&count);
  ASSERT_EQ(count, 16);
  for (int i = 0; i < count; ++i) {
    const SpBlockKind& k = kinds[i];
    SCOPED_TRACE(k.name);
    ASSERT_EQ(FindSpBlockKind(k.kind), &k);
    ASSERT_LE(k.length, kMaxSpBlockLength);
    const uint16_t a = 0x1000, b = 0x2000;
    Bytes first = DisplayRecord(k.kind, a);
    // Gives each byte outside the type code and description pointer a value from 1 to 251, so that
    // zero can later mean not loaded. Byte 40 gets 280 % 251 + 1 = 30. The pattern would first
    // reach the fill mark 0xEE at byte 249, past the record, so a copied byte cannot be mistaken
    // for an untouched one.
    for (size_t j = 0; j < kRecordSize; ++j)
      if (j < display::typeCode || j > display::descriptionPointer + 1)
        first[j] = static_cast<uint8_t>(j * 7 % 251 + 1);
    std::vector<uint8_t> fill(64, 0xEE);
    WriteVarBytes(a, fill.data(), fill.size());
    WriteVarBytes(b, fill.data(), fill.size());

    ASSERT_EQ(StoreSpBlock(first.data(), first.size()), 1);
    const Bytes block = VarBytes(a, size_t(k.length));
    // Word length / 2 + 1 lies behind the block for odd lengths too: 19 bytes give word 10, which
    // is byte 20.
    EXPECT_EQ(VarBytes(a + k.length / 2 + 1, 4), Bytes(4, 0xEE));  // nothing behind the block
    for (int j = 0; j < k.length; ++j)
      EXPECT_EQ(block[size_t(j)] == 0xEE, Unused(k.kind).count(j) == 1) << j;

    Bytes second = DisplayRecord(k.kind, a);
    ASSERT_EQ(LoadSpBlock(second.data(), second.size()), 1);
    // A byte still zero is passed over, as the block need not carry it; a nonzero one must match
    // the same offset in the first record.
    for (size_t j = 0; j < kRecordSize; ++j)
      if (second[j] != 0 && (j < display::typeCode || j > display::descriptionPointer + 1)) {
        EXPECT_EQ(second[j], first[j]) << j;
      }

    // Storing the loaded record at b must give the same bytes; unused ones match because both
    // areas were filled with 0xEE.
    PutU16(second.data(), display::descriptionPointer, b);
    ASSERT_EQ(StoreSpBlock(second.data(), second.size()), 1);
    EXPECT_EQ(VarBytes(b, size_t(k.length)), block);
  }
}

// Layouts of some kinds, byte for byte, and what the host's writes do at the next drawing.
TEST_F(SpBlockTest, BlocksFollowTheirLayouts) {
  // `set` fills the record, `block` is what storing must produce, `host` changes the block in
  // variable memory and `check` looks at the record after loading.
  struct Case {
    uint8_t kind;
    std::function<void(uint8_t*)> set;
    Bytes block;
    std::function<void(uint16_t sp)> host;   // writes into the block
    std::function<void(const uint8_t*)> check;
  };
  const Case cases[] = {
      {0x00,
       [](uint8_t* r) {
         // Words are stored high byte first, so 0x1234 opens the block as 0x12, 0x34. The host's
         // write to word 5 replaces bytes 10 and 11, the icon at minimum.
         PutU16(r, display::varAddress, 0x1234), PutU16(r, var_icon::x, 10), PutU16(r, var_icon::y, 20);
         PutU16(r, var_icon::minimum, 0), PutU16(r, var_icon::maximum, 6);
         PutU16(r, var_icon::iconAtMinimum, 3), PutU16(r, var_icon::iconAtMaximum, 9);
         r[var_icon::library] = 2, r[var_icon::displayMode] = 1;
       },
       {0x12, 0x34, 0, 10, 0, 20, 0, 0, 0, 6, 0, 3, 0, 9, 2, 1},
       [](uint16_t sp) { WriteVarInt16(sp + 5, 10); },
       [](const uint8_t* r) { EXPECT_EQ(GetU16(r, var_icon::iconAtMinimum), 10); }},
      {0x05,
       [](uint8_t* r) {
         // The copies start as 1 and 2, yet the block holds 100 and 50: storing reads the place
         // fields, and loading writes the position to both.
         PutU16(r, place::x1, 100), PutU16(r, place::y1, 50), PutU16(r, icon_rotate::icon, 7);
         PutU16(r, icon_rotate::x1Copy, 1), PutU16(r, icon_rotate::y1Copy, 2);
       },
       {0, 0, 0, 7, 0, 0, 0, 0, 0, 100, 0, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       [](uint16_t sp) { WriteVarInt16(sp + 4, 200), WriteVarInt16(sp + 5, 60); },
       [](const uint8_t* r) {
         EXPECT_EQ(GetU16(r, place::x1), 200);
         EXPECT_EQ(GetU16(r, place::y1), 60);
         EXPECT_EQ(GetU16(r, icon_rotate::x1Copy), 200);
         EXPECT_EQ(GetU16(r, icon_rotate::y1Copy), 60);
       }},
      {0x03,
       [](uint8_t* r) { r[art_word::intDigits] = 5; },
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0},
       [](uint16_t sp) { WriteVarHighByte(sp + 5, 2); },
       [](const uint8_t* r) { EXPECT_EQ(r[art_word::intDigits], 2); }},
      {0x04,  // display time: one byte each way, high byte cleared on reading
       [](uint8_t* r) {
         // Only 0x34 of 0x1234 is stored, in byte 6, the high half of word 3, which is why the
         // host writes a high byte.
         PutU16(r, animo_icon::startPos, 0x0102), PutU16(r, animo_icon::endPos, 0x0304);
         PutU16(r, animo_icon::displayTime, 0x1234);
       },
       {0, 0, 1, 2, 3, 4, 0x34},
       [](uint16_t sp) { WriteVarHighByte(sp + 3, 0x56); },
       [](const uint8_t* r) { EXPECT_EQ(GetU16(r, animo_icon::displayTime), 0x0056); }},
      {0x06,  // library and opaque flag change places
       [](uint8_t* r) {
         r[bit_icon::library] = 0xAA, r[bit_icon::opaque] = 0xBB;
         PutU16(r, bit_icon::moveInterval, 0x0809);
       },
       {0, 0, 0, 0, 0, 0, 0, 0, 0xBB, 0xAA, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 9},
       [](uint16_t sp) { WriteVarInt16(sp + 4, 0x1122); },
       [](const uint8_t* r) {
         EXPECT_EQ(r[bit_icon::opaque], 0x11);
         EXPECT_EQ(r[bit_icon::library], 0x22);
       }},
      {0x14,  // the whole rectangle travels in the block
       [](uint8_t* r) {
         // Bytes 8 to 15 carry the values 1 to 4, so word 7 is the fourth, y2.
         for (int i = 0; i < 4; ++i) PutU16(r, place::x1 + 2 * i, uint16_t(i + 1));
         r[roll_disp::extra182] = 9;
       },
       {0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 0, 0, 0},
       [](uint16_t sp) { WriteVarInt16(sp + 7, 300); },
       [](const uint8_t* r) { EXPECT_EQ(GetU16(r, place::y2), 300); }},
      {0x25,
       [](uint8_t* r) { PutU16(r, qr_bar::x, 5), PutU16(r, qr_bar::y, 6), PutU16(r, qr_bar::modulePixels, 0x0104); },
       {0, 0, 0, 5, 0, 6, 4},
       [](uint16_t sp) { WriteVarHighByte(sp + 3, 8); },
       [](const uint8_t* r) { EXPECT_EQ(GetU16(r, qr_bar::modulePixels), 8); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    ZeroVarMemory();
    const uint16_t sp = 0x2000;
    Bytes r = DisplayRecord(c.kind, sp);
    c.set(r.data());
    ASSERT_EQ(StoreSpBlock(r.data(), r.size()), 1);
    EXPECT_EQ(VarBytes(sp, c.block.size()), c.block);
    c.host(sp);
    ASSERT_EQ(LoadSpBlock(r.data(), r.size()), 1);
    c.check(r.data());
  }
}

TEST_F(SpBlockTest, BlocksPastTheMemoryAndRecordsWithoutBlocksAreLeftAlone) {
  struct Case {
    uint8_t kind;
    uint16_t sp;
    // The length passed to the calls; the buffer behind it keeps its full size. A result of 1
    // means done, 0 no block for this record and -1 refused.
    size_t size;
    int result;
  };
  const Case cases[] = {
      {0x00, 0xFFF8, kRecordSize, 1},   // 16 bytes end exactly at the last word
      {0x00, 0xFFF9, kRecordSize, -1},
      {0x02, 0xFFF6, kRecordSize, 1},   // 19 bytes end one byte before the last
      {0x02, 0xFFF7, kRecordSize, -1},
      {0x12, 0xFFF0, kRecordSize, 1},
      {0x12, 0xFFF1, kRecordSize, -1},
      {0x00, 0xFFFF, kRecordSize, 0},   // no description pointer
      {0x13, 0x1000, kRecordSize, 0},   // a kind without a block
      {0x17, 0x1000, kRecordSize, 0},
      {0x10, 0x1000, 200, -1},          // record too short for the kind's fields
      {0x00, 0x1000, 100, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.kind) << " " << c.sp);
    ZeroVarMemory();
    Bytes r = DisplayRecord(c.kind, c.sp);
    // Nonzero fields make a store that wrote before refusing visible in the zeroed memory.
    for (size_t j = display::descriptionPointer + 2; j < kRecordSize; ++j) r[j] = 0x5C;
    EXPECT_EQ(StoreSpBlock(r.data(), c.size), c.result);
    Bytes mem(kVarBytes);
    ReadVarBytes(mem.data(), 0, kVarBytes);
    if (c.result != 1) {
      EXPECT_EQ(mem, Bytes(kVarBytes, 0));
    }

    // 0xA7 differs from the record's filling, so a refused load that copied even one byte would
    // change the record.
    Bytes fill(kVarBytes, 0xA7);
    WriteVarBytes(0, fill.data(), fill.size());
    const Bytes before = r;
    EXPECT_EQ(LoadSpBlock(r.data(), c.size), c.result);
    if (c.result != 1) {
      EXPECT_EQ(r, before);
    }
  }
}

TEST(PutU16BE, StoresTheLowSixteenBitsHighByteFirst) {
  // 0x12345 loses its top digit and gives 0x23, 0x45; the 0x99 behind them shows that just two
  // bytes are written.
  uint8_t b[3] = {0, 0, 0x99};
  PutU16BE(b, 0x12345);
  EXPECT_EQ(b[0], 0x23);
  EXPECT_EQ(b[1], 0x45);
  EXPECT_EQ(b[2], 0x99);
}

}  // namespace

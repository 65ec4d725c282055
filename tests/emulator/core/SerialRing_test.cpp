/*
 * Checks the serial ring, process-wide state that each test resets first. A put returns how many
 * bytes it stored. A take hands over the waiting bytes at once and returns 1, or returns 0 without
 * touching the length when the ring is empty or marked busy.
 */
#include "emulator/link/SerialRing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SerialRing, EmptyAndBusyTakesLeaveTheLength) {
  SerialRingReset();
  uint8_t out[kSerialRingBytes];
  int length = -7;
  EXPECT_EQ(TakeSerialBytes(out, &length), 0);
  EXPECT_EQ(length, -7);

  const uint8_t bytes[] = {1, 2, 3};
  ASSERT_EQ(PutSerialBytes(bytes, 3), 3);
  SetSerialRingBusy(1);
  EXPECT_EQ(TakeSerialBytes(out, &length), 0);
  EXPECT_EQ(length, -7);
  SetSerialRingBusy(0);
  ASSERT_EQ(TakeSerialBytes(out, &length), 1);
  EXPECT_EQ(std::vector<uint8_t>(out, out + length), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(TakeSerialBytes(out, &length), 0);
}

TEST(SerialRing, TakesAcrossTheEndAndNeverOverwrites) {
  SerialRingReset();
  // Filling and emptying all but two places moves the ring near its end, so the six bytes below
  // lie two before the end and four after it.
  std::vector<uint8_t> first(kSerialRingBytes - 2, 0xAA);
  ASSERT_EQ(PutSerialBytes(first.data(), int(first.size())), kSerialRingBytes - 2);
  uint8_t out[kSerialRingBytes];
  int length = 0;
  ASSERT_EQ(TakeSerialBytes(out, &length), 1);
  EXPECT_EQ(length, kSerialRingBytes - 2);

  std::vector<uint8_t> wrap;
  for (int i = 0; i < 6; ++i) wrap.push_back(uint8_t(i));
  ASSERT_EQ(PutSerialBytes(wrap.data(), 6), 6);
  ASSERT_EQ(TakeSerialBytes(out, &length), 1);
  EXPECT_EQ(std::vector<uint8_t>(out, out + length), wrap);

  // A full ring keeps its bytes and refuses the rest.
  std::vector<uint8_t> full(kSerialRingBytes + 10, 0x55);
  // A put that does not fit whole stores what it can: with ten bytes too many it returns the
  // capacity.
  EXPECT_EQ(PutSerialBytes(full.data(), int(full.size())), kSerialRingBytes);
  EXPECT_EQ(PutSerialBytes(wrap.data(), 6), 0);
  ASSERT_EQ(TakeSerialBytes(out, &length), 1);
  EXPECT_EQ(length, kSerialRingBytes);
  EXPECT_EQ(out[kSerialRingBytes - 1], 0x55);
}

}  // namespace

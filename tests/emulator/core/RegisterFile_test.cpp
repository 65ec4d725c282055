/*
 * Checks the array of 8-bit registers: 16-bit access puts the high byte first, and byte runs are
 * clipped at register 255.
 */
#include "emulator/state/RegisterFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RegisterFile, BigEndianPairsAndClippedRuns) {
  ZeroRegisterFile();
  RegSet16(3, 0x0102);
  EXPECT_EQ(RegGet(3), 0x01);
  EXPECT_EQ(RegGet(4), 0x02);
  EXPECT_EQ(RegGet16(3), 0x0102);
  RegSet(0x4C, 0x1FF);
  EXPECT_EQ(RegGet(0x4C), 0xFF);

  // The last register has no partner: the missing byte reads 0 and is not written.
  RegSet16(255, 0xABCD);
  EXPECT_EQ(RegGet(255), 0xAB);
  EXPECT_EQ(RegGet16(255), 0xAB00);

  uint8_t src[4] = {1, 2, 3, 4};
  // Only 254 and 255 are left, so two bytes land; the read zeroes the rest of dst.
  EXPECT_EQ(RegWriteBytes(254, src, 4), 2u);
  uint8_t dst[4] = {9, 9, 9, 9};
  EXPECT_EQ(RegReadBytes(dst, 254, 4), 2u);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 4), (std::vector<uint8_t>{1, 2, 0, 0}));

  for (int reg : {-1, 256, 1000}) {
    RegSet(reg, 7);
    EXPECT_EQ(RegGet(reg), 0);
    EXPECT_EQ(RegWriteBytes(reg, src, 4), 0u);
    EXPECT_EQ(RegReadBytes(dst, reg, 4), 0u);
  }
  // Index 256 must not wrap round to register 0.
  EXPECT_EQ(RegGet(0), 0);
}

}  // namespace

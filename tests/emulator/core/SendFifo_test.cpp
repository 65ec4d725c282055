/*
 * Checks that the send FIFO hands messages back in order, refuses what does not fit, and keeps
 * each writer's order when several threads push. The queue is process-wide, so each test clears it
 * first. Push and pop both return 0 when they did nothing.
 */
#include "emulator/state/SendFifo.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(SendFifo, KeepsOrderRefusesWhenFullOrOversized) {
  EmuSendClear();
  uint8_t msg[kSendMessageBytes + 1] = {};
  for (int i = 0; i < kSendFifoMessages; ++i) {
    msg[0] = uint8_t(i);
    ASSERT_EQ(EmuSendPush(msg, 1 + i % 3), 1);
  }
  EXPECT_EQ(EmuSendPush(msg, 1), 0);  // full: the new message is refused, the old ones stay
  EXPECT_EQ(EmuSendPush(msg, kSendMessageBytes + 1), 0);
  EXPECT_EQ(EmuSendPush(msg, 0), 0);
  uint8_t out[kSendMessageBytes];
  for (int i = 0; i < kSendFifoMessages; ++i) {
    ASSERT_EQ(EmuSendPop(out), 1 + i % 3);
    EXPECT_EQ(out[0], uint8_t(i));
  }
  EXPECT_EQ(EmuSendPop(out), 0);
  EXPECT_EQ(EmuSendPending(), 0);
}

TEST(SendFifo, WritersOnSeveralThreadsKeepTheirOwnOrder) {
  EmuSendClear();
  constexpr int kPerThread = 500;
  std::vector<std::thread> writers;
  for (int t = 0; t < 3; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i) {
        // The index needs two bytes as it reaches 499: 300 travels as 1 and 44, and the reader
        // joins them again.
        uint8_t m[3] = {uint8_t(t), uint8_t(i >> 8), uint8_t(i)};
        // Wait for room so the queue rarely reports itself full.
        while (EmuSendPending() >= kSendFifoMessages - 4) std::this_thread::yield();
        while (!EmuSendPush(m, 3)) std::this_thread::yield();
      }
    });
  // Next index expected from each writer; messages of different writers may interleave freely.
  int next[3] = {0, 0, 0};
  int got = 0;
  uint8_t out[kSendMessageBytes];
  while (got < 3 * kPerThread) {
    if (EmuSendPop(out) != 3) {
      std::this_thread::yield();
      continue;
    }
    int t = out[0];
    ASSERT_LT(t, 3);
    EXPECT_EQ((out[1] << 8) | out[2], next[t]++);
    ++got;
  }
  for (auto& w : writers) w.join();
}

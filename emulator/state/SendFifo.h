// Outgoing messages of the emulator's link, in the order they were made.
// Every writer (link replies, variable uploads, rule send actions, the script's COMTX, Modbus requests)
// pushes a whole message; the link thread pops and sends them. Any thread may push.
//
// The link sleeps on EmuSendWakeFd: a push that finds the queue empty makes it readable, so a
// message goes out at once without the link polling the queue.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kSendMessageBytes = 256;  // the largest message, as the link's send buffer
constexpr int kSendFifoMessages = 64;
constexpr size_t kSendFifoBytes = size_t(kSendMessageBytes) * kSendFifoMessages;  // the whole queue

// Copies one message in. Returns 1, or 0 (with a console line) when the message is empty, longer than
// kSendMessageBytes or the queue is full.
int EmuSendPush(const uint8_t* data, int length);
// Takes the oldest message into `out` (room for kSendMessageBytes); returns its length, 0 when none.
int EmuSendPop(uint8_t* out);
// Takes the oldest messages, one after another, as long as each fits whole in the `capacity`
// bytes of `out`; returns the bytes taken, 0 when none waited (or the first does not fit).
size_t EmuSendPopAll(uint8_t* out, size_t capacity);
// Messages waiting.
int EmuSendPending();
void EmuSendClear();

// An eventfd (non-blocking) that is readable after a push onto an empty queue or an
// EmuSendWakeLink. The link reads it (EmuSendTakeWake) before it takes the queue, so no push is
// missed. -1 when none could be made; the link then looks at the queue on its own.
int EmuSendWakeFd();
void EmuSendWakeLink();
void EmuSendTakeWake();

// Outgoing messages of the emulator's link, in the order they were made.
// Every writer (link replies, variable uploads, rule send actions, the script's COMTX, Modbus requests)
// pushes a whole message; the link thread pops and sends them. Any thread may push.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kSendMessageBytes = 256;  // the largest message, as the link's send buffer
constexpr int kSendFifoMessages = 64;

// Copies one message in. Returns 1, or 0 (with a console line) when the message is empty, longer than
// kSendMessageBytes or the queue is full.
int EmuSendPush(const uint8_t* data, int length);
// Takes the oldest message into `out` (room for kSendMessageBytes); returns its length, 0 when none.
int EmuSendPop(uint8_t* out);
// Messages waiting.
int EmuSendPending();
void EmuSendClear();

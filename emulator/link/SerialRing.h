// The serial receive ring: 4096 bytes from which the Modbus master takes a slave's replies.
// Nothing in the emulator fills it (the link to the editor is its only connection), so a take
// normally finds it empty. One writer thread and one reader thread may use it at once.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kSerialRingBytes = 4096;

// Moves every waiting byte to `destination` (room for kSerialRingBytes) and their number to
// *length; 1 when bytes were moved, 0 (length untouched) when the ring is empty or busy.
int TakeSerialBytes(uint8_t* destination, int* length);

// The writer's side: appends what fits (the ring never overwrites waiting bytes) and returns the
// number of bytes stored; the busy flag is held meanwhile.
int PutSerialBytes(const uint8_t* data, int length);

// The busy flag, as a writer holds it while it changes the ring.
void SetSerialRingBusy(int busy);

// Empty, not busy (start-up).
void SerialRingReset();

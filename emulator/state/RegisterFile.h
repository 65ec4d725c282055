// The panel's 256 one-byte system registers; multi-byte registers are big-endian.
//
// Written by the link thread (host register writes) and the runtime thread without a lock: every
// register is a relaxed atomic byte. Register numbers outside 0..255 read as 0 and are not written.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kRegisterCount = 256;

void ZeroRegisterFile();
uint8_t RegGet(int reg);
void RegSet(int reg, int value);                 // low 8 bits
uint16_t RegGet16(int reg);                      // registers reg (high) and reg + 1 (low)
void RegSet16(int reg, int value);
// Byte runs from register reg on; reads fill the part past register 255 with 0; both return the
// number of registers that lay inside the file.
size_t RegReadBytes(void* destination, int reg, size_t count);
size_t RegWriteBytes(int reg, const void* source, size_t count);

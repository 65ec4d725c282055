// The panel's variable memory: 65536 16-bit words, high byte first; word a is bytes 2a and 2a + 1.
//
// The runtime and link threads share it without a lock. Every access is a relaxed atomic
// operation, so there is no data race while the design stays lock-free. A word is always read and
// written whole (also inside byte runs); a value of several words read while the other thread
// writes it may still mix old and new words.
// Accesses that run past the last word are clipped: missing bytes read as 0 and are not written.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kVarWords = 65536;
constexpr size_t kVarBytes = kVarWords * 2;

void ZeroVarMemory();

int ReadVarBit(uint16_t address, int bit);  // bit 0..15 (0 = least significant); others read 0
uint8_t ReadVarHighByte(uint16_t address);
uint8_t ReadVarLowByte(uint16_t address);
int16_t ReadVarInt16(uint16_t address);
uint16_t ReadVarUInt16(uint16_t address);
int32_t ReadVarInt32(uint16_t address);     // words a, a + 1, most significant first
uint32_t ReadVarUInt32(uint16_t address);
int64_t ReadVarInt64(uint16_t address);     // words a .. a + 3, most significant first

void WriteVarBit(uint16_t address, int bit, int value);  // bit 0 of value; bit numbers > 15 ignored
void ToggleVarBit(uint16_t address, int bit);
void WriteVarHighByte(uint16_t address, int value);
void WriteVarLowByte(uint16_t address, int value);
void WriteVarInt16(uint16_t address, int value);        // low 16 bits, high byte first
void WriteVarInt32(uint16_t address, int32_t value);
void WriteVarInt64(uint16_t address, int64_t value);

// Byte runs from byte 2 * address on. Reads fill the part past the end with 0; both return the
// number of bytes that lay inside the memory.
size_t ReadVarBytes(void* destination, uint16_t address, size_t count);
size_t WriteVarBytes(uint16_t address, const void* source, size_t count);

// Clears capacity + 1 bytes from the word, then stores the NUL-terminated text when it is at most
// capacity bytes long, else its first capacity - 10 bytes (none when capacity < 10).
void WriteVarString(uint16_t address, const char* text, int capacity);
// Writes a key value into the word at `address` by the write mode: 0 the word, 1 the high byte,
// 2 the low byte (with `isAddress` the low byte of the word at `value`, high byte cleared), 16..31
// bit mode - 16; other modes write nothing. With `isAddress` the value is the word at `value`.
void WriteByMode(uint16_t address, int mode, uint16_t value, bool isAddress);
// The NUL-terminated text from the word into destination (at most size - 1 bytes, always
// terminated when size > 0); returns its length.
size_t ReadVarString(char* destination, size_t size, uint16_t address);

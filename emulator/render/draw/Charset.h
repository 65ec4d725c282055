// UTF-8 file names of the records into UTF-16 paths and into GB2312 names.
#pragma once
#include <cstddef>
#include <cstdint>

// Leading 1 bits of the byte (0..8).
int Utf8SequenceLength(uint8_t byte);
// A one-, two- or three-byte sequence at position wholly below available, decoded into *code.
bool DecodeUtf8Char(const uint8_t* bytes, size_t position, size_t available, uint16_t* code);
// Units of the text (one per one- to three-byte sequence) and a 0 unit, into out (room for
// capacity units, the 0 included); 2 x the units written before the 0.
int Utf8ToWide(const char* text, uint16_t* out, size_t capacity);
// GB2312 form of the text into a cleared buffer of capacity bytes (the text stops where it would
// not fit with its terminator).
void Utf8ToGbText(const char* text, uint8_t* out, size_t capacity);
// GB2312 code of a hanzi code point; 0 when it has none.
uint16_t UnicodeToGbHanzi(uint16_t codePoint);

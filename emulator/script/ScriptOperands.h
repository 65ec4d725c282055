// Operands of the panel script: the script registers, the block list and the operand word reader.
//
// Runtime thread only. Every access is bounded: an index outside its storage reads 0 and is not
// written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kScriptRegisterCount = 1024;

// One DATA, TEXT or EXPRESS block of the loaded script.
struct ScriptDataBlock {
  uint32_t kind = 0;            // the block's own operand word: type 4, 5 or 7, position below
  std::vector<uint8_t> bytes;   // exactly the file's length bytes
  std::vector<uint32_t> words;  // expression blocks: the items the bytes encode
};

void ZeroScriptRegisters();
uint8_t ScriptRegGet(int index);
void ScriptRegSet(int index, int value);     // low 8 bits
uint16_t ScriptRegGet16(int index);          // index (high) and index + 1 (low)
void ScriptRegSet16(int index, int value);   // low 16 bits, high byte first
// Big-endian 32-bit value from index .. index + 3.
int32_t ScriptRegGet32(int index);
void ScriptRegSet32(int index, int32_t value);

// Block at a position of the loaded script's block list, or null.
const ScriptDataBlock* ScriptBlockAt(int position);
// A block's text: its bytes up to the first NUL (or all of them).
size_t ScriptBlockTextLength(const ScriptDataBlock& block);

// Type of an operand word: the top byte as a signed 8-bit number.
inline int ScriptOperandType(uint32_t word) { return static_cast<int8_t>(word >> 24); }
// Index of an operand word: the low 16 bits.
inline int ScriptOperandIndex(uint32_t word) { return static_cast<int>(word & 0xFFFF); }

// Value of an operand word. Width 1 reads bytes of R and S, any other width 16-bit values;
// M is always a word, a constant always its low 16 bits as a signed number. Text, data and
// expression blocks give a non-zero handle (position + 1) when the block exists, else 0.
int ScriptOperandValue(uint32_t word, int width);
// The same by type and an unwrapped index (for runs over consecutive operands).
int ScriptOperandRead(int type, int index, int width);

// An operand of type 7: true, with *value the evaluation of the block's words (0 when the
// block does not exist). Any other type: false, *value untouched.
bool ScriptExpressionValue(uint32_t word, int32_t* value);

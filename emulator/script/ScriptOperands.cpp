/*
 * Stores the script registers as bytes and turns operand words into values. Wider register
 * accesses are built from the byte accessors, so the bounds check there covers them too. Operand
 * reads split a word into type and index, then choose the storage by type.
 */
#include "emulator/script/ScriptOperands.h"

#include "emulator/state/RegisterFile.h"
#include "emulator/script/ScriptExpr.h"
#include "emulator/state/VarMemory.h"

#include <cstring>

namespace {
uint8_t g_scriptRegs[kScriptRegisterCount];

bool InRange(int index) { return index >= 0 && index < kScriptRegisterCount; }
}  // namespace

void ZeroScriptRegisters() { std::memset(g_scriptRegs, 0, sizeof g_scriptRegs); }

uint8_t ScriptRegGet(int index) { return InRange(index) ? g_scriptRegs[index] : 0; }

void ScriptRegSet(int index, int value) {
  if (InRange(index)) g_scriptRegs[index] = static_cast<uint8_t>(value);
}

uint16_t ScriptRegGet16(int index) {
  // At index 1023 the low byte lies outside and reads 0, while the high byte is real.
  return static_cast<uint16_t>(ScriptRegGet(index) << 8 | ScriptRegGet(index + 1));
}

void ScriptRegSet16(int index, int value) {
  // For 0x1234, index receives 0x12 and index + 1 receives 0x34; the byte setter cuts off higher
  // bits.
  ScriptRegSet(index, value >> 8);
  ScriptRegSet(index + 1, value);
}

int32_t ScriptRegGet32(int index) {
  // Widened to unsigned first, because shifting a high half such as 0x8000 as a signed int would
  // overflow.
  return static_cast<int32_t>(uint32_t(ScriptRegGet16(index)) << 16 | ScriptRegGet16(index + 2));
}

void ScriptRegSet32(int index, int32_t value) {
  ScriptRegSet16(index, static_cast<int>(static_cast<uint32_t>(value) >> 16));
  ScriptRegSet16(index + 2, value);
}

size_t ScriptBlockTextLength(const ScriptDataBlock& block) {
  const void* nul = std::memchr(block.bytes.data(), 0, block.bytes.size());
  return nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - block.bytes.data())
             : block.bytes.size();
}

int ScriptOperandRead(int type, int index, int width) {
  switch (type) {
    case 1:
      return width == 1 ? ScriptRegGet(index) : ScriptRegGet16(index);
    case 2:
      // Byte indexes wrap at 256, so 257 reads register 1.
      return width == 1 ? RegGet(index & 0xFF) : RegGet16(index);
    case 3:
      return index >= 0 && index < static_cast<int>(kVarWords)
                 ? ReadVarUInt16(static_cast<uint16_t>(index))
                 : 0;
    case 4:
    case 5:
    case 7:
      return ScriptBlockAt(index) ? index + 1 : 0;
    default:
      // Sign-extends the constant: 0xFFFF becomes -1.
      return static_cast<int16_t>(index & 0xFFFF);
  }
}

int ScriptOperandValue(uint32_t word, int width) {
  return ScriptOperandRead(ScriptOperandType(word), ScriptOperandIndex(word), width);
}

bool ScriptExpressionValue(uint32_t word, int32_t* value) {
  // Checked first so that other types leave the output untouched.
  if (ScriptOperandType(word) != 7) return false;
  const ScriptDataBlock* b = ScriptBlockAt(ScriptOperandIndex(word));
  *value = b ? ExprEvaluate(b->words.data(), static_cast<int>(b->words.size())) : 0;
  return true;
}

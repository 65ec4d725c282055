// The compiled script file "tarnos.tmo", shared by the editor's assembler and the emulator.
//
// Layout before scrambling:
//   0      function count F (u32 BE), then F instruction indexes (u32 BE); zeros up to 2047
//   2048   block count B (u8), then B blocks: kind word (u32 BE), length L (u32 BE), L bytes
//          (an expression block's bytes are its items, u32 BE each)
//   then   instruction count N (u32 BE), then N records opcode, op1, op2, op3 (i32 LE each)
// Every byte at offset j is then XORed with kScriptScrambleTable[j % 256].
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace script {

constexpr char kCompiledFileName[] = "tarnos.tmo";
constexpr size_t kBlockCountOffset = 2048;
constexpr size_t kBlocksOffset = 2049;
constexpr size_t kMaxFunctions = (kBlockCountOffset - 4) / 4;  // 511
constexpr size_t kMaxBlocks = 255;
constexpr size_t kMaxCompiledSize = 10 * 1024 * 1024;
constexpr size_t kInstructionRecordSize = 16;

extern const uint8_t kScriptScrambleTable[256];

// XORs every byte with the table; applying it twice gives the bytes back.
void ScrambleScript(uint8_t* data, size_t size);
inline void UnscrambleScript(uint8_t* data, size_t size) { ScrambleScript(data, size); }

struct CompiledBlock {
  uint32_t kind = 0;           // block id: type 4 text, 5 data, 7 expression; serial in the low bits
  std::vector<uint8_t> bytes;  // content, or the expression items big-endian
  bool operator==(const CompiledBlock&) const = default;
};

struct CompiledInstruction {
  int32_t opcode = 0;
  int32_t op[3] = {0, 0, 0};
  bool operator==(const CompiledInstruction&) const = default;
};

struct CompiledScript {
  std::vector<uint32_t> functions;  // instruction index of each function
  std::vector<CompiledBlock> blocks;
  std::vector<CompiledInstruction> instructions;
  bool operator==(const CompiledScript&) const = default;
};

// Exact size of the encoded file.
size_t CompiledSize(const CompiledScript& script);

// The unscrambled file image. The caller keeps to the limits (functions, blocks, size).
std::vector<uint8_t> EncodeCompiledScript(const CompiledScript& script);

// Reads an unscrambled image; false when a count or length runs past the bytes or the function
// table past its 2048-byte area. Bytes after the last instruction are ignored.
bool DecodeCompiledScript(const uint8_t* data, size_t size, CompiledScript* out);

// Expression items of a block's bytes (u32 BE each; a trailing partial word is dropped).
std::vector<uint32_t> ExpressionItems(const CompiledBlock& block);

}  // namespace script

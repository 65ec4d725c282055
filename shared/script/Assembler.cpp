/*
 * Assembles a list of script lines into a compiled script and writes its scrambled image to disk.
 * CollectSymbols goes first and stores a number in each label, function and block line; FindSymbol
 * and BuildInstructionTable rely on those numbers to turn names into operand words. AssembleScript
 * checks the limits, encodes the blocks in line order and then builds the instructions.
 * WriteCompiledScript runs the whole chain and touches the disk once assembly has succeeded.
 * Failures are reported through Fail, in two languages.
 */
#include "shared/script/Assembler.h"

#include "platform/fs/Fs.h"
#include "shared/script/Expression.h"
#include "shared/script/ScriptTable.h"

namespace script {
namespace {

constexpr char kAssembleCaption[] = "tarnos.tmo";

// Returns false in every case, so that a caller can report and leave in one statement. m may be
// null; a line of 0 means that no single line is to blame.
bool Fail(ScriptMessage* m, int code, int line, std::string zh, std::string en) {
  if (m) {
    *m = ScriptMessage{};
    m->code = code;
    m->line = line;
    m->text = std::move(zh);
    m->textEn = std::move(en);
    m->caption = kAssembleCaption;
    m->boxKind = 0;
  }
  return false;
}

std::string LineZh(size_t position) { return " (第" + std::to_string(position + 1) + "行)"; }
std::string LineEn(size_t position) { return " (line " + std::to_string(position + 1) + ")"; }

}  // namespace

std::string ScriptFilePath(const std::string& settingsPath, const char* name) {
  return plat::EnsureSlash(plat::ToSlashes(settingsPath)) + "Tarn_Res/" + name;
}

void CollectSymbols(ScriptLineList& lines, ScriptSymbols& s) {
  s.symbols.clear();
  s.functions.clear();
  int32_t serial = 0;
  // The number of commands seen so far, which is the index of the next one. A label after two
  // commands gets 2 and so points at the third, even when other labels or blocks lie between.
  int32_t c = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    ScriptLine& l = lines[i];
    if (IsCommandKind(l.kind)) {
      ++c;
    } else if (l.kind == kKindLabel) {
      l.number = c;
      s.symbols.push_back(i);
    } else if (l.kind == kKindFunc) {
      s.functions.push_back({static_cast<uint32_t>(c), l.name});
      l.number = c;
      s.symbols.push_back(i);
    } else if (IsBlockKind(l.kind)) {
      uint32_t type = l.kind == kKindText ? kOpText : l.kind == kKindData ? kOpData : kOpExpr;
      // Text, data and expression lines share one serial, so TEXT, DATA, TEXT get 0, 1, 2.
      // AssembleScript stores the blocks in the same line order, which makes the serial the index
      // into its block list.
      l.number = static_cast<int32_t>(MakeOperand(type, static_cast<uint32_t>(serial++)));
    }
  }
}

// Labels and functions are searched before blocks and win when the names are equal; within each
// group the first declaration wins. When nothing matches, *word is left as it was. The numbers
// must come from CollectSymbols on this same list.
bool FindSymbol(const ScriptLineList& lines, const ScriptSymbols& s, std::string_view name,
                uint32_t* word) {
  for (size_t i : s.symbols)
    if (i < lines.size() && lines[i].name == name) {
      *word = MakeOperand(kOpLabel, static_cast<uint32_t>(lines[i].number));
      return true;
    }
  // Only declarations: a command line carrying the same name declares nothing.
  for (const ScriptLine& l : lines)
    if (IsBlockKind(l.kind) && l.name == name) {
      *word = static_cast<uint32_t>(l.number) | MakeOperand(kOpText, 0);
      return true;
    }
  return false;
}

bool BuildInstructionTable(const ScriptLineList& lines, const ScriptSymbols& s,
                           std::vector<CompiledInstruction>& out, ScriptMessage* m) {
  out.clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    const ScriptLine& l = lines[i];
    if (!IsCommandKind(l.kind)) continue;
    CompiledInstruction ins;
    ins.opcode = l.kind;
    for (int k = 0; k < 3; ++k) {
      // The operand is resolved in a copy, so the source line keeps its unresolved word and can be
      // assembled again.
      uint32_t w = l.op[k];
      // An operand of text type marks a name still to be resolved. The line has one name, so each
      // such operand among the three gets the same word; operands of other types pass through
      // unchanged.
      if (OperandTypeOf(w) == kOpText && !FindSymbol(lines, s, l.name, &w))
        return Fail(m, kFaultUndeclaredName, static_cast<int>(i + 1),
                    "未声明的名称 " + l.name + LineZh(i), "Undeclared name " + l.name + LineEn(i));
      ins.op[k] = static_cast<int32_t>(w);
    }
    out.push_back(ins);
  }
  return true;
}

// On failure *out may be partly filled and must not be used, while lines and s keep the numbers
// and symbols already collected.
bool AssembleScript(ScriptLineList& lines, ScriptSymbols& s, CompiledScript* out,
                    ScriptMessage* m) {
  *out = CompiledScript{};
  CollectSymbols(lines, s);
  if (s.functions.size() > kMaxFunctions)
    return Fail(m, kFaultTooManyFunctions, 0, "FUNC函数超过511个",
                "More than 511 FUNC functions");
  size_t blocks = 0;
  for (const ScriptLine& l : lines) blocks += IsBlockKind(l.kind) ? 1 : 0;
  if (blocks > kMaxBlocks)
    return Fail(m, kFaultTooManyBlocks, 0, "DATA、TEXT和EXPRESS超过255个",
                "More than 255 DATA, TEXT and EXPRESS lines");
  auto tooLarge = [&] {
    return Fail(m, kFaultTooLarge, 0, "编译文件超过10485760字节(10MB)",
                "Compiled file larger than 10485760 bytes (10 MiB)");
  };

  // The compiled script takes just the start index of each function; the names stay in
  // s.functions.
  for (const FunctionEntry& f : s.functions) out->functions.push_back(f.instruction);

  size_t size = kBlocksOffset + 4;
  for (size_t i = 0; i < lines.size(); ++i) {
    const ScriptLine& l = lines[i];
    if (IsCommandKind(l.kind)) size += kInstructionRecordSize;
    if (!IsBlockKind(l.kind)) continue;
    CompiledBlock blk;
    blk.kind = static_cast<uint32_t>(l.number);
    if (l.kind == kKindExpress) {
      std::vector<uint32_t> items;
      std::string_view text(reinterpret_cast<const char*>(l.content.data()), l.content.size());
      CompileFault f = CompileExpression(text, items);
      if (f == CompileFault::Depth)
        return Fail(m, kFaultExpression, static_cast<int>(i + 1),
                    "表达式 " + l.name + " 括号层数超出0-255" + LineZh(i),
                    "Expression " + l.name + ": parenthesis depth outside 0-255" + LineEn(i));
      if (f == CompileFault::Value)
        return Fail(m, kFaultExpression, static_cast<int>(i + 1),
                    "表达式 " + l.name + " 数值超出24位" + LineZh(i),
                    "Expression " + l.name + ": value beyond 24 bits" + LineEn(i));
      blk.bytes.reserve(items.size() * 4);
      // Each word is stored high byte first: 0x01020304 becomes 01 02 03 04.
      for (uint32_t w : items)
        for (int sh = 24; sh >= 0; sh -= 8) blk.bytes.push_back(static_cast<uint8_t>(w >> sh));
    } else {
      blk.bytes = l.content;
      if (l.kind == kKindText) {
        // The text ends at its NUL; what follows it in the record is no part of it.
        bool ended = false;
        // Clears the bytes behind the first NUL but keeps the length: "ab", NUL, "xy" becomes "ab"
        // and three zeros.
        for (uint8_t& b : blk.bytes) {
          if (ended) b = 0;
          ended = ended || b == 0;
        }
      }
    }
    size += 8 + blk.bytes.size();
    // Checked before the block is stored, so the block list cannot grow past the limit.
    if (size > kMaxCompiledSize) return tooLarge();
    out->blocks.push_back(std::move(blk));
  }
  // The check in the loop runs at block lines alone, so commands after the last block are caught
  // here.
  if (size > kMaxCompiledSize) return tooLarge();
  return BuildInstructionTable(lines, s, out->instructions, m);
}

std::vector<uint8_t> ScrambledImage(const CompiledScript& script) {
  // The scrambling works in place on this encoded copy; the script passed in is not changed.
  std::vector<uint8_t> image = EncodeCompiledScript(script);
  ScrambleScript(image.data(), image.size());
  return image;
}

AssembleResult WriteCompiledScript(const std::string& settingsPath, ScriptLineList& lines,
                                   ScriptSymbols& symbols, ScriptMessage* m) {
  // An empty list is reported by the result alone: m is not filled and the disk is not touched.
  if (lines.empty()) return AssembleResult::NoLines;
  CompiledScript compiled;
  // Assembly comes before the folder and file steps, so a script with a fault leaves an existing
  // compiled file as it is.
  if (!AssembleScript(lines, symbols, &compiled, m)) return AssembleResult::Refused;
  std::vector<uint8_t> image = ScrambledImage(compiled);
  std::string path = ScriptFilePath(settingsPath, kCompiledFileName);
  std::string reason;
  if (!plat::CreateFolder(plat::FolderOf(path))) {
    Fail(m, kFaultWrite, 0, "无法创建文件夹 Tarn_Res", "Cannot create the folder Tarn_Res");
    return AssembleResult::Refused;
  }
  if (!plat::WriteFile(path, image, &reason)) {
    Fail(m, kFaultWrite, 0, "无法写入 tarnos.tmo: " + reason, "Cannot write tarnos.tmo: " + reason);
    return AssembleResult::Refused;
  }
  return AssembleResult::Written;
}

}  // namespace script

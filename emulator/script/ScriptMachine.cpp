/*
 * Turns a compiled script image into nodes chained in load order and runs them by letting each
 * handler choose its successor. Loading clears the old script, unscrambles and decodes a copy,
 * builds nodes and data blocks, resolves label operands and finally links the structured blocks.
 * Everything lives in one shared state, and the nodes point at each other inside its vector, so
 * that vector must not grow or shrink after a build. A run empties the call stack, then follows
 * handlers until one returns null.
 */
#include "emulator/script/ScriptMachine.h"
#include "platform/console/Console.h"

#include "emulator/script/ScriptCommands.h"
#include "emulator/script/ScriptFiles.h"
#include "emulator/script/ScriptFlow.h"
#include "emulator/script/ScriptOperands.h"
#include "platform/fs/Fs.h"
#include "shared/script/CompiledScript.h"
#include "shared/script/OperandWord.h"
#include "shared/script/ScriptTable.h"

#include <cstdio>
#include <utility>

using namespace script;

// The row number is the opcode: the loader indexes this table with it directly. Rows must
// therefore keep their order, and IF to ENDDO must stay adjacent because block linking selects
// them by range.
const ScriptCommand kScriptCommands[kScriptCommandCount] = {
    {"NOP", ScriptNop},         {"MOV", ScriptMov},           {"ADD", ScriptAdd},
    {"SUB", ScriptSub},         {"MUL", ScriptMul},           {"DIV", ScriptDiv},
    {"MOD", ScriptMod},         {"AND", ScriptAnd},           {"OR", ScriptOr},
    {"NOT", ScriptNot},         {"XOR", ScriptXor},           {"INC", ScriptInc},
    {"DEC", ScriptDec},         {"SHL", ScriptShl},           {"SHR", ScriptShr},
    {"SETB", ScriptSetB},       {"CLRB", ScriptClrB},         {"INVB", ScriptInvB},
    {"JMPEQ", ScriptJmpEq},     {"JMPNE", ScriptJmpNe},       {"JMPBE", ScriptJmpBe},
    {"JMPLE", ScriptJmpLe},     {"JMP", ScriptJmp},           {"CALL", ScriptCall},
    {"RET", ScriptRet},         {"COMTX", ScriptComTx},       {"COMRX", ScriptComRx},
    {"END", ScriptEnd},         {"SQRT", ScriptSqrt},         {"CRCA", ScriptCrcA},
    {"CRCC", ScriptCrcC},       {"FOPEN", ScriptFOpen},       {"FSEEK", ScriptFSeek},
    {"FREAD", ScriptFRead},     {"FWRITE", ScriptFWrite},     {"FCLOSE", ScriptFClose},
    {"FDEL", ScriptFDel},       {"FCOPY", ScriptFCopy},       {"UPDATE", ScriptUpdate},
    {"IF", ScriptIf},           {"ELSE", ScriptElse},         {"ELSEIF", ScriptElseIf},
    {"ENDIF", ScriptEndIf},     {"FOR", ScriptFor},           {"ENDFOR", ScriptEndFor},
    {"WHILE", ScriptWhile},     {"ENDDO", ScriptEndDo},       {"SWITCH", ScriptSwitch},
    {"CASE", ScriptCase},       {"ENDSW", ScriptEndSw},       {"CALCULATE", ScriptCalculate},
    {"ADDR", ScriptAddr},       {"BREAK", ScriptBreak},
};
// Ties the row count to the shared script definitions; it compares counts, not the order of the
// rows.
static_assert(kScriptCommandCount == kCommandCount);

namespace {

struct ScriptState {
  std::vector<ScriptNode> nodes;  // load order; the chain links them in the same order
  // Start instruction index of each function, kept as loaded and range-checked on lookup.
  std::vector<uint32_t> functions;
  std::vector<ScriptDataBlock> blocks;
  // Return nodes, innermost last. An entry may be null, so popping reports an empty stack through
  // its result and not through the pointer.
  std::vector<ScriptNode*> calls;
};
ScriptState g_script;

// True for the nodes that still wait for the next branch or the end of their IF block.
bool IsIfHead(int c) { return c == kOpIf || c == kOpElseIf || c == kOpElse; }

// SWITCH takes the CASE nodes of its own level up to its ENDSW (the end of the chain when it
// has none); IF, ELSEIF and ELSE point to the next ELSEIF, ELSE or ENDIF of their block; FOR and
// WHILE point past their end, which points back. Matching by nesting keeps every link forward
// for the IF family, and whatever stays unmatched keeps no target.
void LinkBlocks(std::vector<ScriptNode>& nodes) {
  // Innermost open SWITCH last. For SWITCH A, CASE 1, SWITCH B, CASE 2, ENDSW, CASE 3, node A
  // collects cases 1 and 3 and B collects case 2.
  std::vector<ScriptNode*> open;
  for (ScriptNode& n : nodes) {
    if (n.command == kOpSwitch) open.push_back(&n);
    else if (n.command == kOpCase && !open.empty()) open.back()->cases.push_back(&n);
    else if (n.command == kOpEndSw && !open.empty()) open.pop_back();
  }
  // A second pass with its own stack, so SWITCH nesting has no influence on how IF, FOR and WHILE
  // are paired.
  std::vector<ScriptNode*> stack;
  for (ScriptNode& n : nodes) {
    const int c = n.command;
    if (c < kOpIf || c > kOpEndDo) continue;
    ScriptNode* top = stack.empty() ? nullptr : stack.back();
    if ((c == kOpElse || c == kOpElseIf || c == kOpEndIf) && top && IsIfHead(top->command)) {
      // Each branch closes the one before it and then waits itself. With IF at 0, ELSE at 3 and
      // ENDIF at 5, node 0 jumps to 3 and node 3 to 5; ENDIF is not pushed.
      top->jump = &n;
      stack.pop_back();
      if (c != kOpEndIf) stack.push_back(&n);
    } else if (c == kOpEndFor && top && top->command == kOpFor) {
      // Null when ENDFOR is the last instruction, so leaving the loop there has no node to
      // continue with.
      top->jump = n.next;
      n.jump = top;
      // The end node receives the head's operands 0 and 2, replacing its own, so they can be read
      // there without going back to the head. Operand 1 stays as loaded.
      n.op[0] = top->op[0];
      n.op[2] = top->op[2];
      stack.pop_back();
    } else if (c == kOpEndDo && top && top->command == kOpWhile) {
      top->jump = n.next;
      n.jump = top;
      stack.pop_back();
    } else if (c == kOpIf || c == kOpFor || c == kOpWhile) {
      stack.push_back(&n);
    }
    // An ELSE, ELSEIF, ENDIF, ENDFOR or ENDDO without its head is left unlinked.
  }
}

// Fills the state from a decoded script, moving the function table and block bytes out of it; the
// argument is not reusable afterwards.
void Build(CompiledScript& compiled) {
  ScriptState& s = g_script;
  s.functions = std::move(compiled.functions);
  s.blocks.clear();
  s.blocks.reserve(compiled.blocks.size());
  for (CompiledBlock& b : compiled.blocks) {
    ScriptDataBlock d;
    d.kind = b.kind;
    // Must come before the next statement, which moves away the bytes these items are decoded
    // from.
    if (OperandTypeOf(b.kind) == kOpExpr) d.words = ExpressionItems(b);
    d.bytes = std::move(b.bytes);
    s.blocks.push_back(std::move(d));
  }
  const size_t count = compiled.instructions.size();
  // Sized in full before any address is taken: growing the vector later would leave next, prev,
  // jump and cases dangling.
  s.nodes.assign(count, ScriptNode{});
  for (size_t i = 0; i < count; ++i) {
    const CompiledInstruction& ins = compiled.instructions[i];
    ScriptNode& n = s.nodes[i];
    n.id = static_cast<int>(i);
    n.command = ins.opcode;
    // Keeps the table lookup below in bounds: with 53 rows, opcodes -1 and 53 both become END.
    if (ins.opcode < 0 || ins.opcode >= kScriptCommandCount) {
      ConsolePrintf("script instruction %zu: command %d is not in the table, taken as END\n", i,
                  ins.opcode);
      n.command = kOpEnd;
    }
    n.handler = kScriptCommands[n.command].handler;
    for (int k = 0; k < 3; ++k) n.op[k] = static_cast<uint32_t>(ins.op[k]);
    n.prev = i > 0 ? &s.nodes[i - 1] : nullptr;
    n.next = i + 1 < count ? &s.nodes[i + 1] : nullptr;
  }
  // A label's value is an instruction index; one at or past the count gives no target. If several
  // operands are labels, the last one decides.
  for (ScriptNode& n : s.nodes)
    for (uint32_t w : n.op)
      if (ScriptOperandType(w) == kOpLabel) {
        const uint32_t at = OperandValueOf(w);
        n.jump = at < count ? &s.nodes[at] : nullptr;
      }
  // Runs after the labels, so a block link replaces a label target on the same node.
  LinkBlocks(s.nodes);
}

}  // namespace

// Invalidates every node and block pointer handed out earlier. The call stack goes too, since its
// entries point into the nodes.
void ClearOsScript() {
  g_script.nodes.clear();
  g_script.functions.clear();
  g_script.blocks.clear();
  g_script.calls.clear();
}

bool LoadOsScriptImage(const uint8_t* data, size_t size) {
  // Cleared before any check, so each failure path below leaves no script loaded.
  ClearOsScript();
  if (!data || size > kMaxCompiledSize) {
    ConsolePrintf("script file refused: larger than %zu bytes\n", kMaxCompiledSize);
    return false;
  }
  // Unscrambling works in place, so it gets a copy and the caller's buffer stays unchanged.
  std::vector<uint8_t> plain(data, data + size);
  UnscrambleScript(plain.data(), plain.size());
  CompiledScript compiled;
  if (!DecodeCompiledScript(plain.data(), plain.size(), &compiled)) {
    ConsolePrintf("script file damaged: a count or length runs past its end\n");
    return false;
  }
  Build(compiled);
  return true;
}

void LoadOsScript(const std::string& path) {
  ClearOsScript();
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) return;
  std::vector<uint8_t> data;
  // The size is checked before the buffer is allocated, so an oversized file costs no memory. A
  // failed seek or tell yields -1 and ends without a script.
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = size >= 0 && static_cast<unsigned long>(size) <= kMaxCompiledSize && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    data.resize(static_cast<size_t>(size));
    ok = std::fread(data.data(), 1, data.size(), f) == data.size();
  } else if (size >= 0) {
    ConsolePrintf("script file refused: larger than %zu bytes\n", kMaxCompiledSize);
  }
  std::fclose(f);
  if (ok) LoadOsScriptImage(data.data(), data.size());
}

int ScriptNodeCount() { return static_cast<int>(g_script.nodes.size()); }

ScriptNode* ScriptNodeAt(int index) {
  return index >= 0 && index < ScriptNodeCount() ? &g_script.nodes[static_cast<size_t>(index)]
                                                 : nullptr;
}

int ScriptFunctionCount() { return static_cast<int>(g_script.functions.size()); }

int ScriptFunctionStart(int function) {
  if (function < 0 || function >= ScriptFunctionCount()) return -1;
  const uint32_t at = g_script.functions[static_cast<size_t>(function)];
  // Clamped so that a huge table entry cannot turn negative and be mistaken for the -1 that means
  // no such function.
  return at > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(at);
}

int ScriptBlockCount() { return static_cast<int>(g_script.blocks.size()); }

const ScriptDataBlock* ScriptBlockAt(int position) {
  return position >= 0 && position < ScriptBlockCount()
             ? &g_script.blocks[static_cast<size_t>(position)]
             : nullptr;
}

bool ScriptCallPush(ScriptNode* returnTo) {
  // Bounds runaway recursion: with 4096 return nodes stored, the next push is refused.
  if (g_script.calls.size() >= kScriptCallDepthMax) return false;
  g_script.calls.push_back(returnTo);
  return true;
}

bool ScriptCallPop(ScriptNode** returnTo) {
  if (g_script.calls.empty()) return false;
  *returnTo = g_script.calls.back();
  g_script.calls.pop_back();
  return true;
}

void RunScriptFrom(ScriptNode* start) {
  // Drops return nodes left by a run that ended inside a function.
  g_script.calls.clear();
  for (ScriptNode* n = start; n;) n = n->handler(n);
}

void RunScriptMain() { RunScriptFrom(ScriptNodeAt(0)); }

// Enters the function through a temporary CALL node, so call and return work as they do inside a
// script. The node sits on this stack frame, which outlives the run.
void RunScriptFunc(int function) {
  const int start = ScriptFunctionStart(function);
  ScriptNode call;
  call.id = -1;
  call.command = kOpCall;
  call.handler = ScriptCall;
  call.jump = ScriptNodeAt(start >= 0 ? start : 0);
  // Its return node is none, so the function's final RET ends the run.
  RunScriptFrom(&call);
}

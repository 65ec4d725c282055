#include "emulator/script/ScriptFlow.h"
#include "platform/console/Console.h"

#include "emulator/script/ScriptOperands.h"
#include "emulator/state/VarMemory.h"
#include "shared/script/ScriptTable.h"

#include <cstdio>

namespace {

// The unsigned pair a conditional jump compares; false when the operand types give no jump.
bool JumpOperands(const ScriptNode* n, uint32_t* l, uint32_t* r) {
  const int t1 = ScriptOperandType(n->op[0]);
  const int t2 = ScriptOperandType(n->op[1]);
  if (t1 == 1 || t1 == 2) {
    if (t2 <= 0) {
      const uint32_t k = n->op[1] & 0xFFFF;
      *l = static_cast<uint32_t>(ScriptOperandValue(n->op[0], k <= 255 ? 1 : 2));
      *r = k;
      return true;
    }
    if (t2 == 1 || t2 == 2) {
      *l = static_cast<uint32_t>(ScriptOperandValue(n->op[0], 1));
      *r = static_cast<uint32_t>(ScriptOperandValue(n->op[1], 1));
      return true;
    }
    if (t2 == 3) {
      *l = static_cast<uint32_t>(ScriptOperandValue(n->op[0], 2));
      *r = static_cast<uint32_t>(ScriptOperandValue(n->op[1], 2));
      return true;
    }
    return false;
  }
  if (t1 == 3) {
    *l = static_cast<uint32_t>(ScriptOperandValue(n->op[0], 2)) & 0xFFFF;
    *r = static_cast<uint32_t>(ScriptOperandValue(n->op[1], 2)) & 0xFFFF;
    return true;
  }
  return false;
}

// Condition of IF and ELSEIF.
bool Condition(const ScriptNode* n) {
  int32_t e;
  if (ScriptExpressionValue(n->op[0], &e)) return e != 0;
  const int v = ScriptOperandValue(n->op[0], 2);
  const int32_t k = static_cast<int32_t>(n->op[2]);
  switch (n->op[1]) {
    case 0: return v != 0;
    case 1: return v == k;
    case 2: return v != k;
    case 3: return v > k;
    case 4: return v < k;
    case 5: return v >= k;
    case 6: return v <= k;
    default: return false;  // an unknown comparison code is never true
  }
}

// Test of FOR and WHILE: an expression block, or else the operand's value.
bool LoopCondition(uint32_t word) {
  int32_t e;
  if (ScriptExpressionValue(word, &e)) return e != 0;
  return ScriptOperandValue(word, 2) != 0;
}

// From a branch that ran to its end: the node after its block's ENDIF. The walk follows the
// block's own chain (ELSEIF, ELSE, ENDIF) only: a jump of any other command is a label the file
// gave, which may point back, and a damaged file could otherwise send the walk round forever.
ScriptNode* PastEndIf(ScriptNode* n) {
  constexpr int kLongestChain = 1 << 16;
  int steps = 0;
  for (ScriptNode* t = n->jump; t && steps < kLongestChain; t = t->jump, ++steps) {
    if (t->command == script::kOpEndIf) return t->next;
    if (t->command != script::kOpElse && t->command != script::kOpElseIf) return nullptr;
  }
  return nullptr;
}

}  // namespace

ScriptNode* ScriptNop(ScriptNode* n) { return n->next; }
ScriptNode* ScriptJmp(ScriptNode* n) { return n->jump; }

ScriptNode* ScriptJmpEq(ScriptNode* n) {
  uint32_t l, r;
  return JumpOperands(n, &l, &r) && l == r ? n->jump : n->next;
}
ScriptNode* ScriptJmpNe(ScriptNode* n) {
  uint32_t l, r;
  return JumpOperands(n, &l, &r) && l != r ? n->jump : n->next;
}
ScriptNode* ScriptJmpBe(ScriptNode* n) {
  uint32_t l, r;
  return JumpOperands(n, &l, &r) && l >= r ? n->jump : n->next;
}
ScriptNode* ScriptJmpLe(ScriptNode* n) {
  uint32_t l, r;
  return JumpOperands(n, &l, &r) && l <= r ? n->jump : n->next;
}

ScriptNode* ScriptCall(ScriptNode* n) {
  if (!n->jump) return nullptr;
  if (!ScriptCallPush(n->next)) {
    ConsolePrintf("script call stack full at instruction %d, run ended\n", n->id);
    return nullptr;
  }
  return n->jump;
}

ScriptNode* ScriptRet(ScriptNode*) {
  ScriptNode* back = nullptr;
  return ScriptCallPop(&back) ? back : nullptr;
}

ScriptNode* ScriptEnd(ScriptNode*) { return nullptr; }

ScriptNode* ScriptIf(ScriptNode* n) {
  for (ScriptNode* t = n;;) {
    if (Condition(t)) return t->next;
    ScriptNode* j = t->jump;
    if (!j) return nullptr;
    if (j->command != script::kOpElseIf) return j->next;  // ELSE: its branch; ENDIF: passed
    t = j;
  }
}

// Reached only by a branch running into them: the block is done.
ScriptNode* ScriptElse(ScriptNode* n) { return PastEndIf(n); }
ScriptNode* ScriptElseIf(ScriptNode* n) { return PastEndIf(n); }
ScriptNode* ScriptEndIf(ScriptNode* n) { return n->next; }

ScriptNode* ScriptFor(ScriptNode* n) { return LoopCondition(n->op[1]) ? n->next : n->jump; }

ScriptNode* ScriptEndFor(ScriptNode* n) {
  const int sum = ScriptOperandValue(n->op[0], 2) + ScriptOperandValue(n->op[2], 2);
  const int type = ScriptOperandType(n->op[0]);
  const int index = ScriptOperandIndex(n->op[0]);
  if (type == 1) ScriptRegSet16(index, sum);
  else if (type == 3) WriteVarInt16(static_cast<uint16_t>(index), sum);
  return n->jump;
}

// WHILE has a single operand; an expression block written as the first one counts as well.
ScriptNode* ScriptWhile(ScriptNode* n) {
  const bool first = ScriptOperandType(n->op[0]) == 7 && ScriptOperandType(n->op[1]) != 7;
  return LoopCondition(n->op[first ? 0 : 1]) ? n->next : n->jump;
}
ScriptNode* ScriptEndDo(ScriptNode* n) { return n->jump; }

ScriptNode* ScriptSwitch(ScriptNode* n) {
  if (n->cases.empty()) return nullptr;
  int32_t v;
  if (!ScriptExpressionValue(n->op[0], &v)) v = ScriptOperandValue(n->op[0], 2);
  for (ScriptNode* c : n->cases)
    if (c->op[0] == static_cast<uint32_t>(v)) return c->next;
  return n->cases.front()->jump;
}

ScriptNode* ScriptCase(ScriptNode* n) { return n->jump; }
ScriptNode* ScriptEndSw(ScriptNode* n) { return n->next; }
ScriptNode* ScriptBreak(ScriptNode* n) { return n->jump; }

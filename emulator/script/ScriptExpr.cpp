/*
 * Turns an expression text into a flat word list and computes such a list without building a tree.
 * ExprTokenize emits no words for parentheses; it writes the current depth into each operator
 * word, above class and variant, so comparing two words as numbers tells which operator runs
 * first. ExprEvaluate sorts the operators by that number and folds each one with its neighbours in
 * a linked list until the last result is left. Operands stay encoded until an operator reads them,
 * so registers and variables count with their values at evaluation time.
 */
#include "emulator/script/ScriptExpr.h"

#include "emulator/script/ScriptOperands.h"
#include "shared/script/OperandWord.h"

#include <algorithm>
#include <vector>

using namespace script;

namespace {

// Counts the 'x' too: of "0x12345678" the final 8 is skipped, leaving 0x1234567, which PlainNumber
// cuts to 0x4567. Nine decimal digits, or eight hex digits beside an 'x', still fit 32 bits.
constexpr int kNumberCharsMax = 9;

bool IsDec(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDec(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsNumberChar(char c) { return IsHex(c) || c == 'x' || c == 'X'; }

int HexValue(char c) {
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - '0';
}

// A plain number keeps the low 16 bits it is read by, so a long digit run can never turn into
// a register, variable or operator word.
uint32_t PlainNumber(uint32_t v) { return v & 0xFFFF; }

// One entry of the evaluator's list. prev and next are indexes, -1 at the ends; once isResult is
// set, result replaces word as the value.
struct Node {
  uint32_t word;
  int32_t result;
  bool isResult;
  int prev;
  int next;
};

// Only intermediate values are narrowed: 300*300 alone returns 90000, but 300*300+1 reads the
// product as 24464 and gives 24465.
int32_t NodeValue(const Node& n) {
  // A result read by a later operator counts as its low 16 bits, sign-extended.
  if (n.isResult) return static_cast<int16_t>(n.result & 0xFFFF);
  return ScriptOperandValue(n.word, 2);
}

// Addition, subtraction and left shift work on the unsigned copies, where overflow wraps instead
// of being undefined.
int32_t Apply(uint32_t op, int32_t l, int32_t r) {
  const uint32_t cls = OperatorClassOf(op), variant = OperatorVariantOf(op);
  const uint32_t ul = static_cast<uint32_t>(l), ur = static_cast<uint32_t>(r);
  switch (cls) {
    case kClassLogicOr: return (l != 0 || r != 0) ? 1 : 0;
    case kClassLogicAnd: return (l != 0 && r != 0) ? 1 : 0;
    case kClassBitOr: return static_cast<int32_t>(ul | ur);
    case kClassBitXor: return static_cast<int32_t>(ul ^ ur);
    case kClassBitAnd: return static_cast<int32_t>(ul & ur);
    case kClassEquality: return variant == kEqualityEqual ? (l == r) : (l != r);
    case kClassCompare:
      switch (variant) {
        case kCompareGreater: return l > r;
        case kCompareGreaterEqual: return l >= r;
        case kCompareLess: return l < r;
        case kCompareLessEqual: return l <= r;
        default: return 0;
      }
    case kClassShift:
      // Masking keeps the count within 0-31, as a larger shift is undefined; a count of 33 shifts
      // by 1.
      if (variant == kShiftLeft) return static_cast<int32_t>(ul << (ur & 31));
      if (variant == kShiftRight) return l >> (ur & 31);
      return 0;
    case kClassAdditive:
      if (variant == '+') return static_cast<int32_t>(ul + ur);
      if (variant == '-') return static_cast<int32_t>(ul - ur);
      return 0;
    case kClassMultiply:
      if (variant == '*') return static_cast<int32_t>(static_cast<uint32_t>(int64_t(l) * r));
      // Operands are 16-bit values, so only a zero divisor needs care.
      if (variant == '/') return r == 0 ? 0 : static_cast<int32_t>(int64_t(l) / r);
      if (variant == '%') return r == 0 ? 0 : static_cast<int32_t>(int64_t(l) % r);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// Null or empty text gives 0. Past eight digits the leading ones fall out of the 32 bits, and
// "FFFFFFFF" comes back as -1.
int ParseHexText(const char* text) {
  uint32_t v = 0;
  for (; text && *text; ++text) v = v * 16u + static_cast<uint32_t>(HexValue(*text));
  return static_cast<int>(v);
}

int ExprTokenize(uint32_t* words, const char* text, int capacity) {
  if (!words || !text || capacity <= 0) return 0;
  int n = 0;
  int depth = 0;
  auto put = [&](uint32_t w) {
    if (n < capacity) words[n++] = w;
  };
  // Only the stored depth is clamped, not the running count: after a surplus ')' the next '('
  // merely brings depth back to 0.
  auto op = [&](uint32_t cls, uint32_t variant) {
    uint32_t d = static_cast<uint32_t>(std::clamp(depth, 0, int(kExprMaxDepth)));
    put(MakeOperatorItem(d, cls, variant));
  };
  const char* p = text;
  while (*p && n < capacity) {
    const char c = *p;
    const char c1 = p[1];
    switch (c) {
      case '(': ++depth; ++p; continue;
      case ')': --depth; ++p; continue;
      case '+': case '-': op(kClassAdditive, uint8_t(c)); ++p; continue;
      // The character itself is the variant, which is what Apply compares against.
      case '*': case '/': case '%': op(kClassMultiply, uint8_t(c)); ++p; continue;
      case '^': op(kClassBitXor, 1); ++p; continue;
      case '&':
        // The two-character form is tested first, otherwise "&&" would become two bit operators.
        if (c1 == '&') { op(kClassLogicAnd, 1); p += 2; } else { op(kClassBitAnd, 1); ++p; }
        continue;
      case '|':
        if (c1 == '|') { op(kClassLogicOr, 1); p += 2; } else { op(kClassBitOr, 1); ++p; }
        continue;
      case '!':
        if (c1 == '=') { op(kClassEquality, kEqualityNotEqual); p += 2; } else { op(kClassNot, 1); ++p; }
        continue;
      case '=':
        // A lone '=' produces no word.
        if (c1 == '=') { op(kClassEquality, kEqualityEqual); p += 2; } else { ++p; }
        continue;
      case '<':
        if (c1 == '<') { op(kClassShift, kShiftLeft); p += 2; }
        else if (c1 == '=') { op(kClassCompare, kCompareLessEqual); p += 2; }
        else { op(kClassCompare, kCompareLess); ++p; }
        continue;
      case '>':
        if (c1 == '>') { op(kClassShift, kShiftRight); p += 2; }
        else if (c1 == '=') { op(kClassCompare, kCompareGreaterEqual); p += 2; }
        else { op(kClassCompare, kCompareGreater); ++p; }
        continue;
      default: break;
    }
    // A number must begin with a digit; an 'x' anywhere among the kept characters makes all of
    // them hexadecimal.
    if (IsDec(c)) {
      char kept[kNumberCharsMax];
      int used = 0, count = 0;
      bool hex = false;
      for (; IsNumberChar(*p); ++p) {
        if (used == kNumberCharsMax) continue;  // the rest of a long run is skipped
        ++used;
        if (*p == 'x' || *p == 'X') hex = true;
        else kept[count++] = *p;
      }
      uint32_t v = 0;
      for (int i = 0; i < count; ++i) {
        if (hex) {
          v = v * 16u + static_cast<uint32_t>(HexValue(kept[i]));
        } else {
          // Without an 'x' the value ends at the first letter, though the whole run is consumed:
          // "12AB" is 12.
          if (!IsDec(kept[i])) break;
          v = v * 10u + static_cast<uint32_t>(kept[i] - '0');
        }
      }
      put(PlainNumber(v));
      continue;
    }
    // Variable indexes are hexadecimal and register indexes decimal: M10 is variable 16, R10 is
    // register 10. Masking at each digit keeps a long index out of the type bits.
    if (c == 'M' && IsHex(c1)) {
      uint32_t v = 0;
      for (++p; IsHex(*p); ++p) v = (v * 16u + static_cast<uint32_t>(HexValue(*p))) & kOperandValueMask;
      put(MakeOperand(kOpMemory, v));
      continue;
    }
    if (c == 'R' && IsDec(c1)) {
      uint32_t v = 0;
      for (++p; IsDec(*p); ++p) v = (v * 10u + static_cast<uint32_t>(*p - '0')) & kOperandValueMask;
      put(MakeOperand(kOpRegister, v));
      continue;
    }
    // Blanks and unknown characters are skipped without a word.
    ++p;
  }
  return n;
}

// For 2*(3+4) the '+' has depth 1 and runs first: its node becomes 7 and 3 and 4 leave the list.
// The '*' then finds 2 and that node as neighbours and gives 14.
int32_t ExprEvaluate(const uint32_t* words, int count) {
  if (!words || count <= 0) return 0;
  std::vector<Node> nodes(static_cast<size_t>(count));
  std::vector<int> order;
  for (int i = 0; i < count; ++i) {
    nodes[i] = Node{words[i], 0, false, i - 1, i + 1 < count ? i + 1 : -1};
    if (OperandTypeOf(words[i]) == kOpOperator) order.push_back(i);
  }
  // Greatest operator word first, the leftmost on ties. A result is never an operator again,
  // so the order is fixed up front; operators taken as operands drop out on the way.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return words[a] > words[b]; });
  std::vector<char> removed(static_cast<size_t>(count), 0);
  int32_t last = 0;
  // Joins the two neighbours so that a later operator sees the nearest remaining value.
  auto unlink = [&](int i) {
    removed[i] = 1;
    if (nodes[i].prev >= 0) nodes[nodes[i].prev].next = nodes[i].next;
    if (nodes[i].next >= 0) nodes[nodes[i].next].prev = nodes[i].prev;
  };
  for (int i : order) {
    // A malformed list can place an operator where an operand belongs; it was consumed there and
    // must not run again.
    if (removed[i]) continue;
    Node& n = nodes[i];
    const int next = n.next;
    const int32_t right = next >= 0 ? NodeValue(nodes[next]) : 0;  // a missing side counts 0
    int32_t r;
    // NOT uses its right side only, so the left neighbour stays for its own operator: in 3+(!0)
    // the '+' later reads 3 and 1.
    if (OperatorClassOf(n.word) == kClassNot) {
      r = right == 0 ? 1 : 0;
    } else {
      const int prev = n.prev;
      // The zero for a missing left side is what makes a leading minus work: "-5" is 0-5.
      const int32_t left = prev >= 0 ? NodeValue(nodes[prev]) : 0;
      r = Apply(n.word, left, right);
      if (prev >= 0) unlink(prev);
    }
    if (next >= 0) unlink(next);
    n.isResult = true;
    n.result = r;
    last = r;
  }
  return last;
}

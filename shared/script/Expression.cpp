/*
 * Judges and translates the text of one expression. CheckExpression judges characters by their
 * direct neighbours and stops at the first fault, while CompileExpression walks the text once and
 * turns it into a flat list of operand words and operator items. Neither calls the other, so the
 * compiler does not rely on a checked text and steps over characters it has no case for.
 * Parentheses leave no item of their own: a running depth is stored in each operator item, which
 * keeps the grouping.
 */
#include "shared/script/Expression.h"

#include "shared/script/HexText.h"
#include "shared/script/OperandWord.h"

#include <cstring>

namespace script {
namespace {

// strchr also finds the terminating NUL, so without the first test the '\0' that stands for a
// missing next character would belong to every set.
bool In(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Neighbour sets: S1 is held against the character before, S2 and S3 against the one after, S4
// against either. S2 and S3 differ only in '>' and '<', so a '>' may be followed by '>' but not by
// '<'.
constexpr const char* S1 = "%&(*+-/<^|";
constexpr const char* S2 = "%&)*+-/>^|";
constexpr const char* S3 = "%&)*+-/<^|";
constexpr const char* S4 = "%&)*+-/<=^|";

// The characters above 'M' (as signed bytes) other than 'R'.
bool InH(char c) {
  // As signed bytes, 0x80-0xFF are negative and so fall outside this group.
  auto s = static_cast<signed char>(c);
  return s >= 0x4E && c != 'R';
}

std::string_view UpToNul(std::string_view t) {
  size_t z = t.find('\0');
  return z == std::string_view::npos ? t : t.substr(0, z);
}

}  // namespace

int CheckExpression(std::string_view text, std::string* message) {
  std::string_view t = UpToNul(text);
  const size_t n = t.size();
  auto at = [&](size_t i) { return i < n ? t[i] : '\0'; };
  auto fail = [&](int code, const char* msg) {
    if (message) *message = msg;
    return code;
  };
  if (message) message->clear();
  char second = at(1);
  if (!IsDigit(second) && second != 'M' && second != 'R') return fail(1, "首字母错误");

  for (size_t p = 0; p < n; ++p) {
    char c = t[p];
    char next = at(p + 1);
    bool hasPrev = p > 0;
    char prev = hasPrev ? t[p - 1] : '\0';
    auto prevIn = [&](const char* set) { return hasPrev && In(prev, set); };
    auto prevIs = [&](char x) { return hasPrev && prev == x; };
    auto s = static_cast<signed char>(c);
    // 0x5A is 'Z', so lower-case letters stop here, while bytes from 0x80 are negative and go on.
    if (s >= 0x5A) {
      return fail(1, "错误码为1");
    } else if (c == '<') {
      if (In(next, S2) || prevIn(S1)) return fail(3, "");
    } else if (c == '>') {
      if (In(next, S3) || prevIn(S1)) return fail(4, ">错误码为4");
    } else if (c == '(') {
      if (In(next, S4) || prevIs(')') || (hasPrev && InH(prev))) return fail(5, ")错误码为5");
    } else if (c == ')') {
      if (next == '(' || InH(next) || prevIn(S4)) return fail(6, ")错误码为6");
    } else if (c == 'R' || c == 'M') {
      // In "(R=1)" the 'R' passes, since '=' is not in S2; the '=' branch then refuses the text
      // with code 8.
      if (next == '\0' || In(next, S2) || next == '(' || next == 'M' || next == 'R' ||
          prevIs(')') || prevIs('M') || prevIs('R'))
        return fail(7, "RM错误码为7");
    } else if (c == '=') {
      if (next == '\0' || In(next, S3) || prevIn(S1) || prevIs('M') || prevIs('R'))
        return fail(8, "====错误码为8");
    } else if (IsDigit(c)) {
      if (next == '(' || next == 'M' || next == 'R' || prevIs(')'))
        return fail(9, "数字输入错误码为9");
    } else if (c == '/' || c == '%') {
      if (next == '\0' || next == '!' || In(next, S3) || prevIs('!') || prevIn(S1) ||
          prevIs('M') || prevIs('R'))
        return c == '/' ? fail(10, "反斜杠错误码为10") : fail(11, "百分号错误码为11");
    } else if (c == '+') {
      if (next == '\0' || In(next, "!%&)*-/<^|") || prevIn("!%&(*-/<^|"))
        return fail(12, "加号错误码为12");
    } else if (c == '-') {
      if (next == '\0' || In(next, "!%&)*+/<^|") || prevIn("!%&(*+/<MR^|"))
        return fail(13, "减号错误码为13");
    } else if (c == '!') {
      if (In(next, "!%&)*+/<^|") || prevIn("!%&(*+/<MR^|")) return fail(14, "^！|错误码为14");
    } else if (c == '*') {
      if (next == '!' || In(next, S3) || prevIs('!') || prevIn(S1) || prevIs('M') ||
          prevIs('R'))
        return fail(15, "*错误码为15");
    }
  }
  // Nesting is not counted here; CompileExpression tests the depth at each operator.
  return 0;
}

// Example: "(R1+2)*3" gives 0x01000001, 0x0801122B, 0x00000002, 0x0800132A, 0x00000003. The '+' at
// depth 1 is the greater operator item, so it ranks before the '*' at depth 0. After a refusal
// `items` still holds what was compiled before the fault, so use it only on None.
CompileFault CompileExpression(std::string_view text, std::vector<uint32_t>& items) {
  items.clear();
  std::string_view t = UpToNul(text);
  const size_t n = t.size();
  auto at = [&](size_t i) { return i < n ? t[i] : '\0'; };
  int depth = 0;
  bool hexMode = false;

  // At most nine digits come in, so even base 16 needs only 36 bits and the sum cannot overflow
  // before the 24-bit test. No digits give 0.
  auto value = [](std::string_view digits, int base, uint32_t* out) {
    uint64_t v = 0;
    for (char c : digits) {
      if (base == 10 && !IsDigit(c)) break;  // decimal: the leading digits
      v = v * base + static_cast<uint64_t>(HexDigitValue(c));
    }
    if (v > kOperandValueMax) return false;
    *out = static_cast<uint32_t>(v);
    return true;
  };

  size_t i = 0;
  while (i < n) {
    char c = t[i];
    char c2 = at(i + 1);
    // Class 0 is not an operator class, so it marks a character that starts no operator.
    int cls = 0, variant = 0, len = 1;
    if (c == '(') {
      ++depth;
      ++i;
      continue;
    }
    if (c == ')') {
      --depth;
      ++i;
      continue;
    }
    switch (c) {
      case '!':
        if (c2 == '=') cls = kClassEquality, variant = kEqualityNotEqual, len = 2;
        else cls = kClassNot, variant = 1;
        break;
      case '=':
        if (c2 == '=') cls = kClassEquality, variant = kEqualityEqual, len = 2;
        break;
      case '&':
        if (c2 == '&') cls = kClassLogicAnd, variant = 1, len = 2;
        else cls = kClassBitAnd, variant = 1;
        break;
      case '|':
        if (c2 == '|') cls = kClassLogicOr, variant = 1, len = 2;
        else cls = kClassBitOr, variant = 1;
        break;
      case '^': cls = kClassBitXor, variant = 1; break;
      case '<':
        if (c2 == '<') cls = kClassShift, variant = kShiftLeft, len = 2;
        else if (c2 == '=') cls = kClassCompare, variant = kCompareLessEqual, len = 2;
        else cls = kClassCompare, variant = kCompareLess;
        break;
      case '>':
        if (c2 == '>') cls = kClassShift, variant = kShiftRight, len = 2;
        else if (c2 == '=') cls = kClassCompare, variant = kCompareGreaterEqual, len = 2;
        else cls = kClassCompare, variant = kCompareGreater;
        break;
      // The variant is the character's own code, so within one class and depth '/' (47) ranks
      // above '*' (42) and '%' (37), and '-' (45) above '+' (43).
      case '+': case '-': cls = kClassAdditive, variant = c; break;
      case '*': case '/': case '%': cls = kClassMultiply, variant = c; break;
      default: break;
    }
    if (cls) {
      // The item has eight bits for the depth; 256 would be masked to 0 and rank below everything
      // it should precede.
      if (depth < 0 || depth > static_cast<int>(kExprMaxDepth)) return CompileFault::Depth;
      items.push_back(MakeOperatorItem(depth, cls, variant));
      i += len;
      continue;
    }
    if (c == 'R' || c == 'M') {
      size_t start = ++i;
      while (i < n && (c == 'R' ? IsDigit(t[i]) : IsHexDigit(t[i]))) ++i;
      // The whole run is consumed but only nine digits count: "R0000000012" is read as 000000001,
      // register 1.
      std::string_view digits = t.substr(start, i - start).substr(0, kExprDigitsMax);
      uint32_t v;
      if (!value(digits, c == 'R' ? 10 : 16, &v)) return CompileFault::Value;
      items.push_back(MakeOperand(c == 'R' ? kOpRegister : kOpMemory, v));
      continue;
    }
    if (IsDigit(c)) {
      std::string digits;
      while (i < n && (IsHexDigit(t[i]) || t[i] == 'x' || t[i] == 'X')) {
        // The 'x' is consumed but not stored, so "0x1F" is collected as "01F".
        if (t[i] == 'x' || t[i] == 'X') hexMode = true;
        else if (digits.size() < kExprDigitsMax) digits += t[i];
        ++i;
      }
      uint32_t v;
      if (!value(digits, hexMode ? 16 : 10, &v)) return CompileFault::Value;
      items.push_back(MakeOperand(kOpConst, v));
      continue;
    }
    ++i;  // blank, other letter, a single '='
  }
  return CompileFault::None;
}

}  // namespace script

// Expressions of EXPRESS lines: the checker for typed texts and the compiler into items.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace script {

constexpr char kExpressionErrorCaption[] = "输入表达式语法错误";
constexpr int kExpressionErrorBoxKind = 3;

// 0 when the text passes, else the code of the first fault and, in *message, the text to show
// (empty for code 3, which shows none). The text ends at its end or its first NUL.
int CheckExpression(std::string_view text, std::string* message);

// Digits of one constant or operand that count; the rest of a longer run is skipped.
constexpr size_t kExprDigitsMax = 9;

enum class CompileFault { None, Depth, Value };

// Compiles the text, up to its end or its first NUL, into `items` (replaced): operand words and
// operator items in text order. Refuses a text whose parenthesis depth at an operator leaves
// 0-255 or whose operand value exceeds 24 bits.
CompileFault CompileExpression(std::string_view text, std::vector<uint32_t>& items);

}  // namespace script

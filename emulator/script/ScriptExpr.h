// Expressions of the panel script and of the calculation touch control: the tokeniser of
// expression texts into 32-bit words and the evaluator of word lists.
//
// A word with 8 in its top byte is an operator: parenthesis depth in bits 16-23, class in 8-15,
// variant in 0-7; any other word is an operand read with ScriptOperandValue at width 2.
#pragma once
#include <cstdint>

constexpr int kExprMaxWords = 256;   // words the script machine provides
constexpr int kExprMaxText = 1023;   // characters of an expression text it reads

// Value of a text of hexadecimal digits, most significant first; 'A'-'F' and 'a'-'f' count
// 10-15, any other character its code minus '0'.
int ParseHexText(const char* text);

// Tokenises the NUL-terminated text into at most `capacity` words; returns the number written.
int ExprTokenize(uint32_t* words, const char* text, int capacity = kExprMaxWords);

// Evaluates `count` words (left unchanged); 0 for a list without an operator.
int32_t ExprEvaluate(const uint32_t* words, int count);

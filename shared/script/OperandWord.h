// The 32-bit operand word of the panel script and the items of compiled expressions.
#pragma once
#include <cstdint>

namespace script {

// Operand type, the high byte of an operand word.
enum OperandType : uint8_t {
  kOpConst = 0,     // K: immediate constant
  kOpRegister = 1,  // R: script register
  kOpSystem = 2,    // S: system register
  kOpMemory = 3,    // M: panel variable memory word
  kOpText = 4,      // T: name reference (unresolved) or text block
  kOpData = 5,      // D: data block
  kOpLabel = 6,     // function or label: instruction index
  kOpExpr = 7,      // E: expression block
  kOpOperator = 8,  // operator item inside a compiled expression
};

constexpr uint32_t kOperandValueMask = 0x00FFFFFF;
constexpr uint32_t kOperandValueMax = 0x00FFFFFF;

constexpr uint32_t MakeOperand(uint32_t type, uint32_t value) {
  return (type << 24) | (value & kOperandValueMask);
}
constexpr uint32_t OperandTypeOf(uint32_t word) { return word >> 24; }
constexpr uint32_t OperandValueOf(uint32_t word) { return word & kOperandValueMask; }

// Operator item: 8 in the high byte, parenthesis depth in bits 16-23, class in 8-15, variant in 0-7.
// Its (depth, class, variant) ordering is the evaluation order: the greatest item goes first.
constexpr uint32_t MakeOperatorItem(uint32_t depth, uint32_t cls, uint32_t variant) {
  return (uint32_t(kOpOperator) << 24) | ((depth & 0xFF) << 16) | ((cls & 0xFF) << 8) | (variant & 0xFF);
}
constexpr uint32_t OperatorDepthOf(uint32_t item) { return (item >> 16) & 0xFF; }
constexpr uint32_t OperatorClassOf(uint32_t item) { return (item >> 8) & 0xFF; }
constexpr uint32_t OperatorVariantOf(uint32_t item) { return item & 0xFF; }
constexpr uint32_t kExprMaxDepth = 255;

// Operator classes and variants.
enum ExprClass : uint8_t {
  kClassLogicOr = 10,   // ||
  kClassLogicAnd = 11,  // &&
  kClassBitOr = 12,     // |
  kClassBitXor = 13,    // ^
  kClassBitAnd = 14,    // &
  kClassEquality = 15,  // != (variant 1), == (variant 2)
  kClassCompare = 16,   // > 1, >= 2, < 3, <= 4
  kClassShift = 17,     // << 1, >> 2
  kClassAdditive = 18,  // variant '+' or '-'
  kClassMultiply = 19,  // variant '*', '/' or '%'
  kClassNot = 20,       // prefix !, variant 1
};

// Variant 1 of the equality class is "differ": every compiled file written before "==" had its
// own word carries it for both "==" and "!=", and it keeps that meaning. "==" now has variant 2.
constexpr uint8_t kEqualityNotEqual = 1;
constexpr uint8_t kEqualityEqual = 2;
constexpr uint8_t kCompareGreater = 1;
constexpr uint8_t kCompareGreaterEqual = 2;
constexpr uint8_t kCompareLess = 3;
constexpr uint8_t kCompareLessEqual = 4;
constexpr uint8_t kShiftLeft = 1;
constexpr uint8_t kShiftRight = 2;

}  // namespace script

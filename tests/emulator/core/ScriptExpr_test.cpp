/*
 * Checks the expression code in two stages: ExprTokenize turns text into 32-bit words, and
 * ExprEvaluate computes a result from them. One table compares final results, another the exact
 * words, so a failure can be placed in either stage. The last test takes expressions through a
 * loaded script, where the words come from the assembler instead of the tokenizer.
 */
#include "emulator/script/ScriptExpr.h"

#include "ScriptTestSupport.h"
#include "shared/script/OperandWord.h"

using namespace script;

namespace {

// The count returned by ExprTokenize is passed on because the array is not cleared; words past n
// are indeterminate.
int32_t Eval(const char* text) {
  uint32_t words[kExprMaxWords];
  int n = ExprTokenize(words, text);
  return ExprEvaluate(words, n);
}

}  // namespace

class ScriptExpr : public ScriptTest {};

// Registers are read in pairs, high byte first, so R5 + 0 gives 0x1234. Without an operator the
// result is 0, as for R5 alone. Multiplication and division group from the right: 6 * 5 / 4 is 6 *
// (5 / 4) = 6, while 10 - 2 - 3 groups from the left. A result feeding another operator is cut to
// 16 bits: 300 * 300 gives 90000, but adding 0 gives 90000 - 65536 = 24464.
TEST_F(ScriptExpr, EvaluatesTable) {
  ScriptRegSet(1, 0xFF);
  ScriptRegSet(5, 0x12);
  ScriptRegSet(6, 0x34);
  ScriptRegSet(100, 0x01);
  ScriptRegSet(101, 0x02);
  WriteVarInt16(0x10, 0);
  WriteVarInt16(0x11, 3);
  WriteVarInt16(0x20, 5);
  struct Case {
    const char* text;
    int32_t result;
  } cases[] = {
      {"6 * 5 / 4", 6},       {"7 % 4 * 2", 7},        {"10 - 2 - 3", 5},     {"7 - 3 + 1", 5},
      {"(1 + 2) * 3", 9},     {"2 * (3 + 4)", 14},     {"R1 > 40000", 1},     {"R5", 0},
      {"R5 + 0", 0x1234},     {"R100+1", 0x0103},      {"0x10 + 1", 17},      {"1Fx + 0", 31},
      {"12ab + 0", 12},       {"a = 5", 0},            {"", 0},               {"S3 + 1", 4},
      {"! M10 && M11", 1},    {"M11 && ! M10", 1},     {"M20 == 5", 1},       {"M20 != 5", 0},
      {"4 == 5", 0},          {"4 != 5", 1},           {"5 > 3 == 1", 1},     {"5 >= 5", 1},
      {"4 <= 3", 0},          {"1 || 0", 1},           {"0 && 1", 0},         {"1 | 2 ^ 3 & 1", 3},
      {"1 << 33", 2},         {"0 - 8 >> 1", -4},      {"300 * 300", 90000},  {"300 * 300 + 0", 24464},
      // A missing operand counts 0; a zero divisor gives 0.
      {"- 5", -5},            {"3 +", 3},              {"!", 1},              {"7 / 0", 0},
      {"7 % 0", 0},           {"(7 % 0) + 2", 2},
      // Long digit runs stay plain numbers: 0x01000001 would read as register 1, 0x08000000 as
      // an operator.
      {"16777217 + 1", 2},    {"134217728 + 1", 1},    {"1234567890123 + 0", -13035},  // nine digits count
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.text), c.result) << c.text;
  WriteVarInt16(0x10, 5);
  EXPECT_EQ(Eval("M11 && ! M10"), 0);
}

// Parentheses produce no words; the operator carries its nesting depth instead, so in ((1)<<2)>>3
// the left shift has depth 1 and the right shift 0. An operand's top byte tells its kind: R12
// becomes 0x0100000C, and M1f, read as hex, 0x0300001F.
TEST_F(ScriptExpr, TokenizesWords) {
  auto op = [](uint32_t depth, uint32_t cls, uint32_t variant) {
    return MakeOperatorItem(depth, cls, variant);
  };
  struct Case {
    const char* text;
    std::vector<uint32_t> words;
  } cases[] = {
      {"R12==M1f", {0x0100000C, op(0, kClassEquality, kEqualityEqual), 0x0300001F}},
      {"1!=2", {1, op(0, kClassEquality, kEqualityNotEqual), 2}},
      {"((1)<<2)>>3", {1, op(1, kClassShift, kShiftLeft), 2, op(0, kClassShift, kShiftRight), 3}},
      {"1<=2>=3<4>5", {1, op(0, 16, 4), 2, op(0, 16, 2), 3, op(0, 16, 3), 4, op(0, 16, 1), 5}},
      {"!1&&2||3&4|5^6", {op(0, 20, 1), 1, op(0, 11, 1), 2, op(0, 10, 1), 3, op(0, 14, 1), 4,
                          op(0, 12, 1), 5, op(0, 13, 1), 6}},
      {"1-2*3/4%5+6", {1, op(0, 18, '-'), 2, op(0, 19, '*'), 3, op(0, 19, '/'), 4,
                       op(0, 19, '%'), 5, op(0, 18, '+'), 6}},
      // Unbalanced parentheses: the depth never leaves 0-255.
      {"))1+2", {1, op(0, 18, '+'), 2}},
      {"S3 M R", {3}},
  };
  for (const Case& c : cases) {
    uint32_t words[kExprMaxWords];
    int n = ExprTokenize(words, c.text);
    EXPECT_EQ(std::vector<uint32_t>(words, words + n), c.words) << c.text;
  }
  std::string deep(300, '(');
  uint32_t words[kExprMaxWords];
  ASSERT_EQ(ExprTokenize(words, (deep + "1+2").c_str()), 3);
  // The 300 open parentheses stop counting at 255, the largest depth a word may carry.
  EXPECT_EQ(OperatorDepthOf(words[1]), 255u);
  // The caller's capacity bounds the words written.
  EXPECT_EQ(ExprTokenize(words, "1+2+3+4", 3), 3);
  EXPECT_EQ(ParseHexText("1aF"), 0x1AF);
}

TEST_F(ScriptExpr, CompiledEqualityWordMeansEqual) {
  // The assembler compiles "==" and "!=" into the words the evaluator tells apart.
  WriteVarInt16(0, 5);
  // CALCULATE stores 32 bits across two variable words, so the destinations M10 and M12 lie two
  // apart.
  LoadSource("EXPRESS,eq,M0==5\nEXPRESS,ne,M0!=5\nCALCULATE,M10,eq\nCALCULATE,M12,ne\nEND\n");
  RunScriptMain();
  EXPECT_EQ(ReadVarInt32(0x10), 1);
  EXPECT_EQ(ReadVarInt32(0x12), 0);
}

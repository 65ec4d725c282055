/*
 * Pins the results of CheckExpression and CompileExpression with tables of text and expected
 * outcome. The checker returns a code and fills a message, while the compiler fills a vector of
 * packed words and returns a CompileFault. The two accept different texts: "R1<<2" gives code 3
 * from the checker but compiles to three items. A change to one is therefore not covered by the
 * table of the other.
 */
#include "shared/script/Expression.h"

#include "shared/script/OperandWord.h"

#include <gtest/gtest.h>

using namespace script;

namespace {

constexpr uint32_t K(uint32_t v) { return MakeOperand(kOpConst, v); }
constexpr uint32_t R(uint32_t v) { return MakeOperand(kOpRegister, v); }
constexpr uint32_t M(uint32_t v) { return MakeOperand(kOpMemory, v); }
// The depth is the number of parentheses open around the operator. The class rises with binding
// strength, from 10 for || to 20 for !. The variant tells operators of one class apart: classes 18
// and 19 use the character's own code, such as 0x2B for '+', and the rest use small numbers.
constexpr uint32_t Op(uint32_t depth, uint32_t cls, uint32_t variant) {
  return MakeOperatorItem(depth, cls, variant);
}

}  // namespace

// Code 0 means accepted. A leading constant passes with two digits ("15+R1") but gives code 1 with
// one ("5+R1").
TEST(Expression, Checker) {
  struct Case {
    const char* text;
    int code;
    const char* message;
  } cases[] = {
      {"R1+5", 0, ""},           {"15+R1", 0, ""},          {"(R1+5)*2", 0, ""},
      {"R1==R2", 0, ""},         {"R1!=R2", 0, ""},         {"R1>=R2", 0, ""},
      {"R1<R2", 0, ""},          {"R1&&M10", 0, ""},        {"R1>>2", 0, ""},
      {"R1&R2", 0, ""},          {"M1F*R2", 0, ""},
      {"5+R1", 1, "首字母错误"}, {"", 1, "首字母错误"},     {"R", 1, "首字母错误"},
      {"7", 1, "首字母错误"},    {"r1+5", 1, "错误码为1"},  {"R1|R2", 1, "错误码为1"},
      {"R1^R2", 1, "错误码为1"}, {"R1<=R2", 8, "====错误码为8"}, {"R1<-R2", 3, ""},
      {"R1<<2", 3, ""},          {"R1>*2", 4, ">错误码为4"}, {"R1+(*2)", 5, ")错误码为5"},
      {"R1+(R2)(R3)", 6, ")错误码为6"}, {"R1+", 12, "加号错误码为12"}, {"R1=", 8, "====错误码为8"},
      {"R1+M", 7, "RM错误码为7"}, {"R1+MR2", 7, "RM错误码为7"}, {"R1+2(", 9, "数字输入错误码为9"},
      {"R1/", 10, "反斜杠错误码为10"}, {"R1%!R2", 11, "百分号错误码为11"},
      {"R1-", 13, "减号错误码为13"}, {"R1!)", 14, "^！|错误码为14"}, {"R1*!R2", 15, "*错误码为15"},
  };
  for (const Case& c : cases) {
    // The old text must be gone after each call, even for code 0 and for code 3, whose message is
    // empty.
    std::string message = "stale";
    EXPECT_EQ(CheckExpression(c.text, &message), c.code) << c.text;
    EXPECT_EQ(message, c.message) << c.text;
  }
  // The explicit length keeps the 'x' behind the NUL inside the view. The result equals that of
  // plain "R1+", and a null message pointer is accepted.
  EXPECT_EQ(CheckExpression(std::string_view("R1+\0x", 5), nullptr), 12);  // ends at the NUL
}

// Items keep the order of the source text, and parentheses leave no item, only a higher depth: in
// "(R1+5)*2" the '+' has depth 1 and the '*' depth 0. A 0x prefix also affects the constant after
// it, so "0x10+15" ends in 0x15. Characters without a meaning here, such as a single '=' or the S
// of "S3", add nothing.
TEST(Expression, Compiler) {
  struct Case {
    const char* text;
    std::vector<uint32_t> items;
  } cases[] = {
      {"R1+5", {R(1), Op(0, 18, 0x2B), K(5)}},
      {"(R1+5)*2", {R(1), Op(1, 18, 0x2B), K(5), Op(0, 19, 0x2A), K(2)}},
      {"R1!=R2", {R(1), Op(0, 15, 1), R(2)}},
      {"R1==R2", {R(1), Op(0, 15, 2), R(2)}},
      {"R1<R2", {R(1), Op(0, 16, 3), R(2)}},
      {"R1<=R2", {R(1), Op(0, 16, 4), R(2)}},
      {"R1>R2", {R(1), Op(0, 16, 1), R(2)}},
      {"R1>=R2", {R(1), Op(0, 16, 2), R(2)}},
      {"R1<<2", {R(1), Op(0, 17, 1), K(2)}},
      {"R1>>2", {R(1), Op(0, 17, 2), K(2)}},
      {"R1&&R2||R3", {R(1), Op(0, 11, 1), R(2), Op(0, 10, 1), R(3)}},
      {"R1&R2|R3^R4", {R(1), Op(0, 14, 1), R(2), Op(0, 12, 1), R(3), Op(0, 13, 1), R(4)}},
      {"!R1", {Op(0, 20, 1), R(1)}},
      {"R1-R2/R3%R4", {R(1), Op(0, 18, 0x2D), R(2), Op(0, 19, 0x2F), R(3), Op(0, 19, 0x25), R(4)}},
      {"0x10+15", {K(0x10), Op(0, 18, 0x2B), K(0x15)}},
      {"M1F*R2", {M(0x1F), Op(0, 19, 0x2A), R(2)}},
      {"12ab+1", {K(12), Op(0, 18, 0x2B), K(1)}},
      {"R1=5", {R(1), K(5)}},
      {"R1 + S3", {R(1), Op(0, 18, 0x2B), K(3)}},
      {"((R1+1))", {R(1), Op(2, 18, 0x2B), K(1)}},
      // Digit runs count nine characters; the rest of the run is skipped.
      {"R1+000000000123", {R(1), Op(0, 18, 0x2B), K(0)}},
      {"R0000000001234+1", {R(0), Op(0, 18, 0x2B), K(1)}},
      // One-character texts.
      {"R", {R(0)}}, {"M", {M(0)}}, {"<", {Op(0, 16, 3)}}, {"=", {}}, {"(", {}}, {"", {}},
  };
  for (const Case& c : cases) {
    // The leftover item shows that the call replaces the vector's content; the empty texts would
    // fail if it appended.
    std::vector<uint32_t> items = {0xDEAD};
    EXPECT_EQ(CompileExpression(c.text, items), CompileFault::None) << c.text;
    EXPECT_EQ(items, c.items) << c.text;
  }
}

TEST(Expression, CompilerStopsAtTerminator) {
  std::vector<uint32_t> items;
  EXPECT_EQ(CompileExpression(std::string_view("R1+5\0R2", 7), items), CompileFault::None);
  EXPECT_EQ(items, (std::vector<uint32_t>{R(1), Op(0, 18, 0x2B), K(5)}));
}

// Depth must stay within 0 to 255, and a value must fit in 24 bits: 16777215 passes and 16777216
// does not, whether it is a constant, a register or a memory operand.
TEST(Expression, CompilerRefusals) {
  struct Case {
    std::string text;
    CompileFault fault;
  } cases[] = {
      {"R1)+1", CompileFault::Depth},
      {std::string(256, '(') + "R1+1", CompileFault::Depth},
      {"R1+123456789", CompileFault::Value},
      {"M1000000+1", CompileFault::Value},
      {"R16777216", CompileFault::Value},
      {"0x1000000", CompileFault::Value},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> items;
    EXPECT_EQ(CompileExpression(c.text, items), c.fault) << c.text;
  }
  std::vector<uint32_t> items;
  // The parentheses are never closed, and that alone is no fault. Item 0 is R1, so the operator
  // carrying the greatest depth is item 1.
  EXPECT_EQ(CompileExpression(std::string(255, '(') + "R1+1", items), CompileFault::None);
  EXPECT_EQ(items[1], Op(255, 18, 0x2B));
  EXPECT_EQ(CompileExpression("R1+16777215", items), CompileFault::None);
}

/*
 * Covers the helpers that read hex text: splitting it into tokens, checking it, and turning it
 * into numbers or bytes. StripHexSeparators yields a buffer of NUL-separated tokens that TokenAt
 * and NextToken walk. The checker is stricter than the byte parser: "5A  A5" fails the check,
 * while the parser reads such a double space as an extra zero byte.
 */
#include "shared/script/HexText.h"

#include <gtest/gtest.h>

#include <vector>

using namespace script;

namespace {

// NextToken looks beyond the token at its start position, so a token at index 0 has to be taken
// first. With "0x5A" the buffer starts with NULs instead, and the loop finds "5A".
std::vector<std::string> Tokens(const TokenBuffer& b) {
  std::vector<std::string> out;
  if (b.empty()) return out;
  size_t p = 0;
  if (b[0] != '\0') out.emplace_back(TokenAt(b, 0));
  while ((p = NextToken(b, p)) != std::string::npos) out.emplace_back(TokenAt(b, p));
  return out;
}

}  // namespace

TEST(HexText, StripHexSeparators) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"0x5A,0xA5 03", {"5A", "A5", "03"}},
      {"5a  a5", {"5a", "a5"}},
      {"A0x1", {"A", "1"}},
      {"0", {"0"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(StripHexSeparators(c.text)), c.tokens) << c.text;
  // Separators become NULs in place, so the six input characters stay six and token positions
  // match the source text.
  EXPECT_EQ(StripHexSeparators("5a  a5").size(), 6u);
}

// A group followed by another must have exactly two digits, with one space between them. The last
// group may be shorter or longer, and one trailing space is allowed.
TEST(HexText, CheckHexByteText) {
  struct Case {
    const char* text;
    int result;
  } cases[] = {
      {"5A A5 03", 0}, {"", 0},        {"5A ", 0},  {"5A A", 0},    {"5A 1234", 0},
      {"5A  A5", -1},  {" 5A", -1},    {"5 A5", -1}, {"5AB A5", -1}, {"5G", -1},
      {"5A,A5", -1},   {"0x5A", -1},   {"5A\xB1", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckHexByteText(c.text), c.result) << c.text;
}

// Characters outside the hex digits are not refused: they give their code minus 48, so 'G' is 71 -
// 48 = 23. The byte 0x80 counts as negative.
TEST(HexText, DigitsAndNumbers) {
  EXPECT_EQ(HexDigitValue('F'), 15);
  EXPECT_EQ(HexDigitValue('f'), 15);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('G'), 23);
  EXPECT_EQ(HexDigitValue('g'), 55);
  EXPECT_EQ(HexDigitValue(' '), -16);
  EXPECT_EQ(HexDigitValue('\x80'), -128 - 48);

  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"1A", 26}, {"0123", 291}, {"", 0}, {"FFFFFFFF", -1}, {"100000000", 0}, {"7fffffff", 0x7fffffff},
  };
  for (const Case& c : cases) EXPECT_EQ(HexToInt(c.text), c.value) << c.text;
  // The literal is split because "\05" would be a single octal escape. Reading ends at the NUL,
  // leaving 1 * 16 + 10 = 26.
  EXPECT_EQ(HexToInt(std::string_view("1A\0" "5", 4)), 26);
}

// Each group keeps its low eight bits, so "123" gives 0x23. A comma vanishes and joins its
// neighbours, and empty text still yields one zero byte.
TEST(HexText, ParseHexByteText) {
  struct Case {
    const char* text;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"12 34", {0x12, 0x34}}, {"12 34 ", {0x12, 0x34}}, {"123", {0x23}}, {"1,2", {0x12}},
      {"12  34", {0x12, 0x00, 0x34}}, {"A", {0x0A}}, {"", {0x00}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHexByteText(c.text), c.bytes) << c.text;
  // Longer than any fixed work buffer.
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "AB ";
  EXPECT_EQ(ParseHexByteText(many), std::vector<uint8_t>(3000, 0xAB));
}

TEST(HexText, NextToken) {
  TokenBuffer b = StripHexSeparators("AB CD");
  EXPECT_EQ(NextToken(b, 0), 3u);
  EXPECT_EQ(NextToken(b, 3), std::string::npos);
  EXPECT_EQ(NextToken(b, 99), std::string::npos);
  // The separator at index 2 ends the buffer, so no token follows it.
  TokenBuffer c = StripHexSeparators("AB ");
  EXPECT_EQ(NextToken(c, 0), std::string::npos);
  EXPECT_EQ(NextToken(c, 2), std::string::npos);
}

/*
 * Pins the text conversions that need no screen or project: numbers to text and back, hex text to
 * bytes, and UTF-8 to UTF-16 units or GB codes. Every test calls the converters directly with
 * literal input and caller-owned buffers, then compares exact results, including null, cut and
 * oversized input. The one shared state is the global double-byte layout, which its test sets and
 * later puts back to fixed values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "emulator/render/draw/Charset.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/render/draw/NumberText.h"

namespace {

TEST(NumberTextTest, WritersGiveTheirTexts) {
  char b[80];
  struct Case {
    // Each result is copied into a string at once, because the cases share b and the next writer
    // overwrites it.
    std::string got, want;
  };
  // The fixed writers keep only the lowest digits: 123456 with 2 integer digits and 1 decimal
  // keeps 456 and gives 45.6.
  const Case cases[] = {
      {IntToText(-255, b, 16), "-FF"},
      {IntToText(0, b, 10), "0"},
      {IntToText(INT32_MIN, b, 10), "-2147483648"},
      {IntToText(-1, b, 2), "-1"},
      {IntToText(35, b, 36), "Z"},
      {UInt64ToText(18446744073709551615ull, b, 10), "18446744073709551615"},
      {FixedToText(105, b, 2), "1.05"},
      {FixedToText(-105, b, 2), "-1.05"},
      {FixedToText(7, b, 3), "0.007"},
      {NumToFixedText(b, 123456, 2, 1), "45.6"},
      {NumToFixedText(b, -12345, 3, 0), "-345"},
      {NumToFixedText(b, 1234567890123LL, 12, 0), "234567890123"},
      {NumToFixedText2(b, 4000000000u, 0, 0), "4000000000"},
      {NumToFixedText2(b, 4000000000u, 3, 2), "0.00"},
      // Negative digit counts count as none.
      {NumToFixedText(b, -12345, -3, 0), "-12345"},
      {NumToFixedText(b, 12345, 2, -1), "45"},
      {NumToFixedText2(b, 12345u, -2, 0), "12345"},
      {NumToFixedText2(b, 12345u, 2, -1), "45"},
      {IntToHexText(b, 0xABCD, 4), "0xABCD"},
      {IntToHexText(b, 0xABCD, 8), "0x0000ABCD"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  // Clearing b first means the comparison does not depend on a terminator written by
  // AbsIntToDecText.
  std::memset(b, 0, sizeof b);
  EXPECT_STREQ(AbsIntToDecText(-907, b, 10), "907");
  std::strcpy(b, "12");
  // The text is shifted in place, so the buffer needs room for one more character; the result is
  // the new length.
  EXPECT_EQ(PrefixMinus(b), 3);
  EXPECT_STREQ(b, "-12");
}

TEST(NumberTextTest, ParsersScaleAndSign) {
  struct Case {
    const char* text;
    int d;
    int32_t want;
  };
  // Missing decimals are filled with zeros, but extra ones are kept: 12.345 at 2 decimals gives
  // 12345, not 1234.
  const Case cases[] = {{"12.5", 2, 1250}, {"12.345", 2, 12345}, {"-3", 1, -30}, {"7", 0, 7}, {"0.05", 2, 5}};
  for (const Case& c : cases) EXPECT_EQ(ParseDecimalScaled(c.text, c.d), c.want) << c.text;
  EXPECT_EQ(ParseDecimalScaled(nullptr, 2), -1);
  EXPECT_EQ(ParseDecimalToFloat(nullptr, 2), 0xFFFFFFFFu);
  float f;
  // The result carries a float's bit pattern, so it is copied into f rather than converted as a
  // number.
  const uint32_t bits = ParseDecimalToFloat("-12.5", 1);
  std::memcpy(&f, &bits, 4);
  EXPECT_FLOAT_EQ(f, -12.5f);
  EXPECT_EQ(DecTextToInt64("9876543210"), 9876543210LL);
  EXPECT_EQ(DecToBcd(59), 0x59);
  EXPECT_EQ(DecToBcd(7), 0x07);
}

TEST(NumberTextTest, HexTextToBytesSplitsAtBlanks) {
  char text[] = "5A A5 06";
  uint8_t out[40] = {};
  EXPECT_EQ(HexTextToBytes(text, int(std::strlen(text)), out), 3);
  EXPECT_EQ(out[0], 0x5A);
  EXPECT_EQ(out[1], 0xA5);
  EXPECT_EQ(out[2], 0x06);
  // Two blanks in a row make no empty token, and a lone digit fills the low half of its byte.
  char one[] = "7  ff";
  EXPECT_EQ(HexTextToBytes(one, int(std::strlen(one)), out), 2);
  EXPECT_EQ(out[0], 0x07);
  EXPECT_EQ(out[1], 0xFF);
  EXPECT_EQ(HexTextToBytes(one, 0, out), 0);
  // At most 34 tokens are taken.
  std::string many;
  for (int k = 0; k < 40; ++k) many += "01 ";
  EXPECT_EQ(HexTextToBytes(many.data(), int(many.size()), out), 34);
}

TEST(NumberTextTest, Gb2312LayoutBySize) {
  g_DoubleByteLayout = {1, 2, 94, 0};
  SetGb2312Layout(64);
  // Size 64 leaves the layout as it was; 40 and 32 below each choose their own lead base.
  EXPECT_EQ(g_DoubleByteLayout.leadBase, 1);
  SetGb2312Layout(40);
  EXPECT_EQ(g_DoubleByteLayout.leadBase, 0xB0);
  EXPECT_EQ(g_DoubleByteLayout.trailBase, 0xA1);
  SetGb2312Layout(32);
  EXPECT_EQ(g_DoubleByteLayout.leadBase, 0xA1);
  g_DoubleByteLayout = {65, 65, 94, 0};
}

TEST(CharsetTest, Utf8ToWideSkipsWhatItCannotCarry) {
  uint16_t out[16];
  // The result counts bytes without the terminator: two 16-bit units give 4.
  EXPECT_EQ(Utf8ToWide("a\xE4\xB8\xAD", out, 16), 4);
  EXPECT_EQ(out[0], 0x61);
  EXPECT_EQ(out[1], 0x4E2D);
  EXPECT_EQ(out[2], 0);
  // Stray continuation byte, a four-byte sequence, a cut sequence: no units.
  EXPECT_EQ(Utf8ToWide("\x80" "b\xF0\x9F\x98\x80" "c\xE4\xB8", out, 16), 4);
  EXPECT_EQ(out[0], 'b');
  EXPECT_EQ(out[1], 'c');
  EXPECT_EQ(Utf8ToWide("\xC3\xA9", out, 16), 2);
  EXPECT_EQ(out[0], 0xE9);
  // The output stops at its capacity.
  EXPECT_EQ(Utf8ToWide("abcdef", out, 3), 4);
  // Capacity includes the terminator, so 3 units hold two letters and a zero.
  EXPECT_EQ(out[2], 0);
}

TEST(CharsetTest, Utf8ToGbTextAndHanziTable) {
  uint8_t out[16] = {};
  Utf8ToGbText("\xE4\xB8\xAD", out, sizeof out);
  EXPECT_EQ(out[0], 0xD6);
  EXPECT_EQ(out[1], 0xD0);
  std::memset(out, 0, sizeof out);
  // A character with no hanzi code becomes two zero bytes, so the output reads as "1" although '2'
  // follows.
  Utf8ToGbText("1\xEF\xBC\x8C" "2", out, sizeof out);
  const uint8_t want[] = {'1', 0, 0, '2'};
  EXPECT_EQ(std::memcmp(out, want, 4), 0);
  EXPECT_STREQ(reinterpret_cast<char*>(out), "1");
  EXPECT_EQ(UnicodeToGbHanzi(0x4E00), 0xD2BB);
  EXPECT_EQ(UnicodeToGbHanzi(0x9F44), 0xF7FE);
  EXPECT_EQ(UnicodeToGbHanzi(0x3000), 0);
  EXPECT_EQ(UnicodeToGbHanzi(0xE810), 0xD7FA);
  EXPECT_EQ(UnicodeToGbHanzi(0xE813), 0xD7FD);  // the search ends at the last used pair
  EXPECT_EQ(UnicodeToGbHanzi(0xE814), 0xD7FE);
  EXPECT_EQ(UnicodeToGbHanzi(0xE815), 0);
}

}  // namespace

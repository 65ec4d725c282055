/*
 * Checks the conversions between GBK, UTF-8 and UTF-16 and the helpers that cut, filter and count
 * characters. Several expected GBK values are spelled out as hex bytes, so a mistake shared by
 * both directions of a round trip cannot hide.
 */
#include "platform/text/Text.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Text, RoundTripsGbkUtf8Utf16) {
  const std::string utf8 = "确定 OK 取消";
  const std::string gbk = Utf8ToGbk(utf8);
  EXPECT_EQ(gbk, std::string("\xC8\xB7\xB6\xA8 OK \xC8\xA1\xCF\xFB"));
  EXPECT_EQ(GbkToUtf8(gbk), utf8);
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(utf8)), utf8);
  EXPECT_EQ(Utf8ToUtf16("确a"), std::u16string(u"确a"));
  EXPECT_EQ(Utf16ToGbk(GbkToUtf16(gbk)), gbk);
  EXPECT_EQ(GbkToUtf8(""), "");
}

// Plain ASCII (NUL and controls included) is the same in every encoding; a single unit past it
// anywhere converts the whole text as before.
TEST(Text, AsciiIsCopiedAndOneWiderUnitConvertsAll) {
  std::string ascii;
  // The text begins with NUL, so a converter that stopped at a terminator would return nothing
  // instead of 128 characters.
  for (int c = 0; c < 0x80; ++c) ascii += static_cast<char>(c);
  const std::u16string ascii16(ascii.begin(), ascii.end());
  EXPECT_EQ(GbkToUtf8(ascii), ascii);
  EXPECT_EQ(Utf8ToGbk(ascii), ascii);
  EXPECT_EQ(Utf8ToUtf16(ascii), ascii16);
  EXPECT_EQ(Utf16ToUtf8(ascii16), ascii);
  EXPECT_EQ(GbkToUtf16(ascii), ascii16);
  EXPECT_EQ(Utf16ToGbk(ascii16), ascii);
  EXPECT_EQ(Utf8ToUtf16(ascii + "确"), ascii16 + u"确");
  EXPECT_EQ(Utf16ToUtf8(u"确" + ascii16), "确" + ascii);
  EXPECT_EQ(Utf16ToGbk(ascii16 + u"确"), ascii + "\xC8\xB7");
  EXPECT_EQ(GbkToUtf16("\xC8\xB7" + ascii), u"确" + ascii16);
  // U+0080 is the first unit past ASCII and already takes two bytes in UTF-8.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\x80')), "\xC2\x80");
}

TEST(Text, BadBytesBecomeQuestionMarks) {
  // The literal is split because a hex escape would otherwise swallow the "b" as another digit.
  EXPECT_EQ(GbkToUtf8(std::string("a\xFF" "b")), "a?b");
  EXPECT_EQ(Utf8ToGbk(std::string("a\xC3")), "a?");
  EXPECT_FALSE(IsUtf8(std::string("\xB7\xB6")));
  EXPECT_TRUE(IsUtf8("确定"));
}

TEST(Text, CutsOnCharacterBoundaries) {
  const std::string gbk = Utf8ToGbk("a确定");  // 1 + 2 + 2 bytes
  // Limits count bytes. A limit of 2 falls inside the first two-byte character, which is dropped
  // whole; in UTF-8 the same character takes three bytes, so it fits from 4 on.
  EXPECT_EQ(CutGbk(gbk, 2), "a");
  EXPECT_EQ(CutGbk(gbk, 3), gbk.substr(0, 3));
  EXPECT_EQ(CutGbk(gbk, 10), gbk);
  EXPECT_EQ(CutUtf8("a确定", 3), "a");
  EXPECT_EQ(CutUtf8("a确定", 4), "a确");
  EXPECT_EQ(CutUtf8("ab", 5), "ab");
}

TEST(Text, KeepsOnlyCharactersGbkCarries) {
  struct Case {
    const char *in, *kept, *dropped;
  } cases[] = {
      {"a😀b", "ab", "😀"},
      {"确定", "确定", ""},
      {"x🙂中😀", "x中", "🙂😀"},
      {"plain", "plain", ""},
      {"a\xC3" "b", "ab", ""},  // a broken sequence is no character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // The old content must be replaced even when nothing is dropped.
    std::string dropped = "old";
    EXPECT_EQ(KeepGbkChars(c.in, &dropped), c.kept);
    EXPECT_EQ(dropped, c.dropped);
    // No input contains a question mark, so finding one would mean that a kept character has no
    // GBK form.
    EXPECT_EQ(Utf8ToGbk(KeepGbkChars(c.in)).find('?'), std::string::npos);
  }
}

TEST(Text, CountsAndCutsUtf8ByCharacter) {
  EXPECT_EQ(Utf8Chars("a😀b"), 3u);  // four UTF-16 units
  EXPECT_EQ(Utf8Chars("确定"), 2u);
  // Here the limit counts characters, so the four-byte emoji is kept whole.
  EXPECT_EQ(FirstUtf8Chars("a😀b", 2), "a😀");
  EXPECT_EQ(FirstUtf8Chars("确定x", 1), "确");
  EXPECT_EQ(FirstUtf8Chars("ab", 5), "ab");
  EXPECT_EQ(FirstUtf8Chars("ab", 0), "");
}

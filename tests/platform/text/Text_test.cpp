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

TEST(Text, BadBytesBecomeQuestionMarks) {
  EXPECT_EQ(GbkToUtf8(std::string("a\xFF" "b")), "a?b");
  EXPECT_EQ(Utf8ToGbk(std::string("a\xC3")), "a?");
  EXPECT_FALSE(IsUtf8(std::string("\xB7\xB6")));
  EXPECT_TRUE(IsUtf8("确定"));
}

TEST(Text, CutsOnCharacterBoundaries) {
  const std::string gbk = Utf8ToGbk("a确定");  // 1 + 2 + 2 bytes
  EXPECT_EQ(CutGbk(gbk, 2), "a");
  EXPECT_EQ(CutGbk(gbk, 3), gbk.substr(0, 3));
  EXPECT_EQ(CutGbk(gbk, 10), gbk);
  EXPECT_EQ(CutUtf8("a确定", 3), "a");
  EXPECT_EQ(CutUtf8("a确定", 4), "a确");
  EXPECT_EQ(CutUtf8("ab", 5), "ab");
}

/*
 * Pins the exact hash and bucket numbers of the language table, its lookup among colliding and
 * repeated keys, and the swap of the table LangText reads.
 */
#include "editor/lang/HashMap.h"

#include <gtest/gtest.h>

#include "editor/lang/LangTable.h"

namespace {

TEST(HashMap, HashesBytesAsSignedValues) {
  struct Row {
    std::string key;
    uint32_t hash;
    uint32_t bucket;
  };
  // Bytes from 0x80 up show the sign: D6 D0 gives (-42 * 128) XOR -48 = 5328, where unsigned bytes
  // would give 27600. The bucket is the hash modulo 100.
  const Row rows[] = {
      {"", 0, 0},
      {"ab", 12514, 14},
      {"MainForm-Label1", 475625009, 9},
      {"\xD6\xD0", 5328, 28},  // 中 in GBK
      {"\xFF", 2147483647, 47},
  };
  TLangTable t(100);
  for (const Row& r : rows) {
    EXPECT_EQ(StringHash()(r.key), r.hash) << r.key;
    EXPECT_EQ(t.Bucket(r.key), r.bucket) << r.key;
  }
  // 16-bit units count unsigned.
  EXPECT_EQ(U16StringHash()(u"\xFFFF"), 0xFFFFu);
  EXPECT_EQ(U16StringHash()(u"ab"), 12514u);
}

TEST(HashMap, FindsTheNewestNodeOfAKey) {
  TLangTable t(100);
  EXPECT_EQ(t.find("anything"), "");
  EXPECT_TRUE(t.insert("ab", "A"));
  // 12914 and 12514 both leave 14 modulo 100, so the miss below must come from comparing keys.
  EXPECT_EQ(t.Bucket("dr"), t.Bucket("ab"));
  EXPECT_EQ(t.find("dr"), "");  // same bucket, other key
  EXPECT_TRUE(t.insert("dr", "D"));
  EXPECT_TRUE(t.insert("ab", "B"));  // shadows, never replaces
  EXPECT_EQ(t.find("ab"), "B");
  EXPECT_EQ(t.find("dr"), "D");
  EXPECT_EQ(t.find("AB"), "");  // case matters
  EXPECT_TRUE(t.insert("", "empty key"));
  EXPECT_EQ(t.find(""), "empty key");
}

TEST(HashMap, TableInUseCanBeReplaced) {
  TLangTable mine(kLangTableBuckets);
  mine.insert("NewProj-Caption", "新建工程");
  TLangTable* prev = UseLanguageTable(&mine);
  EXPECT_EQ(LangText("NewProj-Caption"), "新建工程");
  // The table in use is held by pointer, so it must be switched back before the local one is
  // destroyed.
  UseLanguageTable(prev);
  EXPECT_EQ(&LanguageTable() == &mine, false);
  EXPECT_EQ(LanguageTable().BucketCount(), 100u);
}

}  // namespace

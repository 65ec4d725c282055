/*
 * Checks the lookups between command words, kind numbers, display texts and operand fields.
 * FindCommand goes from a word to a number, and the text functions go back from a number, with
 * column 0 for the script word and column 1 for the Chinese text in GBK. Numbers from 251 to 255
 * are the declaration kinds, which have texts of their own.
 */
#include "shared/script/ScriptTable.h"

#include "platform/text/Text.h"

#include <gtest/gtest.h>

using namespace script;

// The whole word must match, including case. A word ending in a colon is a label, whatever
// precedes the colon. The empty word gives 53, the number of the first blank row.
TEST(ScriptTable, FindCommand) {
  struct Case {
    const char* word;
    int kind;
  } cases[] = {
      {"NOP", 0},     {"MOV", 1},      {"MOD", 6},     {"JMPLE", 21},   {"JMP", 22},
      {"CALL", 23},   {"END", 27},     {"FSEEk", 32},  {"UPDATE", 38},  {"ENDSW", 49},
      {"CALCULATE", 50}, {"BREAK", 52}, {"FSEEK", -1}, {"mov", -1},     {"MOVE", -1},
      {"DATA", 252},  {"TEXT", 253},   {"FUNC", 255},  {"EXPRESS", 251}, {"loop:", 254},
      {"FUNC:", 254}, {":", 254},      {"", 53},       {"func", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FindCommand(c.word), c.kind) << c.word;
}

// Rows 53 to 79 exist but are blank, and a row outside the table also gives empty text instead of
// a fault.
TEST(ScriptTable, Rows) {
  struct Case {
    int row;
    const char* mnemonic;
    const char* gloss;
  } cases[] = {
      {0, "NOP", "空"},        {6, "MOD", "求魔"},       {27, "END", "函数介绍"},
      {32, "FSEEk", "偏移位置"}, {44, "ENDFOR", "结束循环"}, {46, "ENDDO", "结束循环"},
      {52, "BREAK", "终止"},   {53, "", ""},            {79, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MnemonicText(c.row, 0), c.mnemonic) << c.row;
    EXPECT_EQ(MnemonicText(c.row, 1), plat::Utf8ToGbk(c.gloss)) << c.row;
    EXPECT_STREQ(GlossUtf8(c.row), c.gloss) << c.row;
  }
  EXPECT_EQ(MnemonicText(80, 0), "");
  EXPECT_EQ(MnemonicText(-1, 1), "");
  // Ties kCommandCount to the table: a new command must fill the next blank row and raise the
  // count together.
  for (int row = 0; row < kMnemonicRows; ++row)
    EXPECT_EQ(MnemonicText(row, 0).empty(), row >= kCommandCount) << row;
}

TEST(ScriptTable, KindNamesAndFields) {
  EXPECT_EQ(KindName(kKindExpress, 0), "EXPRESS");
  EXPECT_EQ(KindName(kKindText, 1), plat::Utf8ToGbk("文本字符串"));
  EXPECT_EQ(KindName(kKindLabel, 0), "");
  EXPECT_EQ(KindName(kKindLabel, 1), plat::Utf8ToGbk("标签"));
  EXPECT_EQ(KindName(kKindFunc, 1), plat::Utf8ToGbk("函数申明"));
  // KindName knows only the declaration kinds, so an ordinary command number gives empty text.
  // ColumnText serves both groups.
  EXPECT_EQ(KindName(1, 0), "");
  EXPECT_STREQ(KindListLabel(kKindData), "DATA数据");
  EXPECT_STREQ(KindListLabel(kKindFunc), "功能函数FUNC");
  EXPECT_EQ(ColumnText(1, 1), plat::Utf8ToGbk("赋值"));
  EXPECT_EQ(ColumnText(kKindData, 0), "DATA");

  struct Case {
    int kind;
    bool listed;
    int f[3];
  } cases[] = {
      {0, true, {0, 0, 0}},   {1, true, {1, 1, 1}},   {9, true, {1, 0, 0}},
      {32, true, {1, 1, 0}},  {38, false, {}},        {45, false, {}},
      {kKindFunc, true, {1, 0, 0}}, {kKindLabel, true, {1, 0, 0}}, {kKindData, true, {1, 1, 0}},
      {53, false, {}},        {-1, false, {}},
  };
  for (const Case& c : cases) {
    // The sevens reveal a field that a listed kind leaves unwritten. For an unlisted kind the
    // array is not examined.
    int f[3] = {7, 7, 7};
    ASSERT_EQ(OperandFields(c.kind, f), c.listed) << c.kind;
    if (c.listed) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(f[i], c.f[i]) << c.kind;
    }
  }
  EXPECT_TRUE(IsJumpOrCall(22));
  EXPECT_TRUE(IsJumpOrCall(23));
  EXPECT_FALSE(IsJumpOrCall(24));
  EXPECT_FALSE(IsJumpOrCall(kKindLabel));
}

/*
 * Pins the bytes of a rule file and the way it is read back. A file is a 64-byte header, whose
 * first four bytes hold the rule count, then the rules without gaps: a 316-byte condition,
 * followed by the action part its actionType calls for, if there is one. The tests build images
 * with BuildRuleFile or WriteRuleFile and read them with ParseRuleFile, which appends to the list
 * given, or ReadRuleFile. Rules are compared byte by byte, so the helpers zero or fill the parts
 * that must not travel.
 */
#include "shared/rules/RuleFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

namespace {

using namespace tarn;

ProcessRule Zero() {
  ProcessRule r;
  // Clears any padding and the bytes behind the texts as well, which SameBytes compares too.
  memset(&r, 0, sizeof r);
  return r;
}

// Fills the parts a rule does not carry with a pattern, as an editor that kept its working rule.
ProcessRule WithLeftovers(ProcessRule r) {
  uint16_t t = r.condition.actionType;
  // A type without a part gets all three patterns. The patterns differ, so a stray byte in an
  // image shows which part it came from.
  if (t != kRuleAssign) memset(&r.assign, 0xA1, sizeof r.assign);
  if (t != kRuleSend) memset(&r.send, 0xB2, sizeof r.send);
  if (t != kRuleCommand) memset(&r.command, 0xC3, sizeof r.command);
  return r;
}

// What the reader gives for a rule: its condition, its own action part, every other part zero.
ProcessRule Carried(const ProcessRule& r) {
  ProcessRule out = Zero();
  out.condition = r.condition;
  if (r.condition.actionType == kRuleAssign) out.assign = r.assign;
  if (r.condition.actionType == kRuleSend) out.send = r.send;
  if (r.condition.actionType == kRuleCommand) out.command = r.command;
  return out;
}

bool SameBytes(const ProcessRule& a, const ProcessRule& b) { return memcmp(&a, &b, sizeof a) == 0; }

void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
  v[at] = uint8_t(x);
  v[at + 1] = uint8_t(x >> 8);
}
// Low byte first, unlike the count in the header: 300 = 0x012C becomes 2C 01 00 00.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}

TEST(RuleFileTest, OneAssignRuleIsWrittenByteExactAndReadBackEqual) {
  // Condition: variable 0x0010 equal to 5, width 2, on page 3 only; assign 300 to variable 0x0020.
  ProcessRule rule = Zero();
  rule.condition.address = 0x0010;
  rule.condition.value = 5;
  rule.condition.op = 0;
  rule.condition.width = 2;
  rule.condition.actionType = kRuleAssign;
  rule.condition.pageOnly = 1;
  rule.condition.page = 3;
  rule.assign.targetKind = 0;
  rule.assign.target = 0x20;
  rule.assign.length = 2;
  rule.assign.number = 300;
  ProcessRule held = WithLeftovers(rule);

  // 64 + 316 + 148 = 528 zero bytes, so fields not put below are checked as zero. That includes
  // op, targetKind and actionType: kRuleAssign must be stored as 0. The assign part begins at 64 +
  // 316 = 380.
  std::vector<uint8_t> expected(528, 0);
  expected[3] = 1;  // count, most significant byte first
  Put32(expected, 64 + 0, 0x0010);
  Put32(expected, 64 + 4, 5);
  Put16(expected, 64 + 12, 2);
  Put16(expected, 64 + 16, 1);
  Put16(expected, 64 + 18, 3);
  Put32(expected, 380 + 4, 0x20);
  Put32(expected, 380 + 8, 2);
  Put32(expected, 380 + 16, 300);

  std::string path = std::string(TARN_TEST_OUT) + "/rulefile_one_assign.bin";
  ASSERT_EQ(WriteRuleFile(path, std::vector<ProcessRule>{held}), kRuleFileOk);
  std::vector<uint8_t> written;
  ASSERT_TRUE(plat::ReadFile(path, written));
  EXPECT_EQ(written, expected);

  std::vector<ProcessRule> back;
  RuleReadInfo info;
  ASSERT_EQ(ReadRuleFile(path, back, &info), kRuleFileOk);
  EXPECT_TRUE(info.whole);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(SameBytes(back[0], rule));
  plat::DeleteFile(path);
}

TEST(RuleFileTest, EachActionTypeStoresOnlyItsPartAndRulesFollowWithoutGaps) {
  std::vector<ProcessRule> rules;
  const uint16_t types[] = {kRuleLogicMerge, kRuleSend, kRuleCommand, kRuleLogicEnd, 7, kRuleAssign};
  for (uint16_t t : types) {
    ProcessRule r = Zero();
    r.condition.actionType = t;
    r.condition.address = 0x100u + t;
    r.condition.logicOp = kRuleNot;
    r.condition.repeat = 5;
    r.assign.number = 77;
    SetSendText(r.send, "5A A5 03");
    r.send.sendOnce = 1;
    r.command.page = 9;
    // All three parts were given real values; this overwrites the ones the type does not carry, so
    // a value read back must come from the rule's own part.
    rules.push_back(WithLeftovers(r));
  }
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildRuleFile(rules, image));
  // 64 + 316 + 1368 + 448 + 316 + 316 + 464
  ASSERT_EQ(image.size(), 3292u);
  const size_t starts[] = {64, 380, 1748, 2196, 2512, 2828};
  // The address is the first field, low byte first, so a rule's first byte is its type: 0x107
  // gives 07 at offset 2512.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(image[starts[i]], uint8_t(0x100u + types[i])) << i;

  std::vector<ProcessRule> back;
  ParseRuleFile(image.data(), image.size(), back);
  ParseRuleFile(image.data(), image.size(), back);  // a second read appends again
  ASSERT_EQ(back.size(), 12u);
  for (size_t i = 0; i < 12; ++i) EXPECT_TRUE(SameBytes(back[i], Carried(rules[i % 6]))) << i;
}

TEST(RuleFileTest, TextLengthsAreByteCountsOfTheGbkText) {
  std::string gbk = plat::Utf8ToGbk("中文字");
  ASSERT_EQ(gbk.size(), 6u);
  ProcessRule r = Zero();
  SetConditionText(r.condition, gbk);
  EXPECT_EQ(r.condition.textLength, 6);
  EXPECT_EQ(std::string(r.condition.text), gbk);
  EXPECT_EQ(r.condition.text[6], 0);

  // A text longer than its field is cut on a character boundary with room for the NUL.
  std::string longText;
  for (int i = 0; i < 70; ++i) longText += gbk.substr(0, 2);
  SetAssignText(r.assign, longText);
  // The 140 bytes are cut to 63 whole characters, 126 bytes; an odd length would leave half a
  // character in front of the NUL.
  EXPECT_EQ(r.assign.length, 126);
  EXPECT_EQ(r.assign.text[126], 0);
  SetSendText(r.send, std::string(2000, 'x'));
  EXPECT_EQ(r.send.length, 1023);
}

TEST(RuleFileTest, ShortFilesGiveTheirWholeRulesOnly) {
  std::vector<ProcessRule> rules(3, Zero());
  rules[0].condition.actionType = kRuleAssign;
  rules[1].condition.actionType = kRuleSend;
  rules[2].condition.actionType = kRuleCommand;
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildRuleFile(rules, image));
  ASSERT_EQ(image.size(), 64u + 464 + 1368 + 448);

  struct Case {
    size_t size;
    size_t rules;
    bool whole;
  } cases[] = {
      {0, 0, false}, {3, 0, false}, {64, 0, false}, {64 + 315, 0, false}, {64 + 463, 0, false},
      {64 + 464, 1, false}, {64 + 464 + 1367, 1, false}, {64 + 464 + 1368 + 447, 2, false},
      {image.size(), 3, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> cut(image.begin(), image.begin() + long(c.size));
    std::vector<ProcessRule> back;
    RuleReadInfo info = ParseRuleFile(cut.data(), cut.size(), back);
    EXPECT_EQ(back.size(), c.rules) << c.size;
    EXPECT_EQ(info.appended, c.rules) << c.size;
    // A rule counts once its last byte is there: 64 + 463 gives none, 64 + 464 gives one. The
    // result is whole when as many rules are read as the header counts, so 64 bytes with count 3
    // are not whole.
    EXPECT_EQ(info.whole, c.whole) << c.size;
  }

  // Count 0 in a 64-byte file: no rules, nothing missing.
  std::vector<uint8_t> empty(64, 0);
  std::vector<ProcessRule> back;
  EXPECT_TRUE(ParseRuleFile(empty.data(), empty.size(), back).whole);
  EXPECT_TRUE(back.empty());

  // A huge count in a short file reads what is there.
  image[0] = 0xFF;
  back.clear();
  // The count is now 0xFF000003, over four billion, so the bytes present and not the count must
  // bound the reading.
  EXPECT_EQ(ParseRuleFile(image.data(), image.size(), back).appended, 3u);
}

TEST(RuleFileTest, ListsPastTheWriterLimitAreRefused) {
  ProcessRule send = Zero();
  send.condition.actionType = kRuleSend;
  // 766 send rules make 64 + 766 * 1368 = 1047952 bytes and pass; one more would make 1049320 and
  // is refused.
  std::vector<ProcessRule> rules(766, send);
  std::vector<uint8_t> image;
  EXPECT_TRUE(BuildRuleFile(rules, image));
  EXPECT_EQ(image.size(), 64u + 766 * 1368);
  rules.push_back(send);
  EXPECT_FALSE(BuildRuleFile(rules, image));
  // The image still held the list of 766, so a refusal has to clear it.
  EXPECT_TRUE(image.empty());
  std::string path = std::string(TARN_TEST_OUT) + "/rulefile_too_large.bin";
  plat::DeleteFile(path);
  EXPECT_EQ(WriteRuleFile(path, rules), kRuleFileTooLarge);
  EXPECT_FALSE(plat::FileExists(path));
  // An empty list can be built, so the failure comes from the folder, which the writer does not
  // create.
  EXPECT_EQ(WriteRuleFile(std::string(TARN_TEST_OUT) + "/no/such/folder/TarnProcess.bin", std::vector<ProcessRule>{}),
            kRuleFileCannotOpen);
}

}  // namespace

/*
 * Runs the rule engine on staged variables and registers: a test fills RuleList, writes the
 * operands, runs a pass and checks the messages sent, the events posted or the memory changed. The
 * builders at the top start from a zeroed rule, so a test names only the fields it depends on.
 * Draining empties the queue, so each check sees only what came after the previous drain. Some
 * tests skip the pass and call the condition evaluators, the data action or the file loader
 * directly.
 */
#include "emulator/project/Rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "StagedRes.h"
#include "platform/text/Text.h"

namespace {

using tarn::ProcessRule;

ProcessRule Condition(uint16_t address, int32_t value, uint16_t op, uint16_t action) {
  ProcessRule r;
  // Zero stands for a constant second operand, a numeric comparison and no page binding, so a test
  // sets only what differs.
  memset(&r, 0, sizeof r);
  r.condition.address = address;
  r.condition.value = value;
  r.condition.op = op;
  r.condition.width = 2;
  r.condition.actionType = action;
  return r;
}

ProcessRule PageRule(uint16_t address, int32_t value, int page) {
  ProcessRule r = Condition(address, value, 0, tarn::kRuleCommand);
  r.command.page = page;
  return r;
}

ProcessRule SendRule(uint16_t address, int32_t value, const std::string& text, int once, int hex) {
  ProcessRule r = Condition(address, value, 0, tarn::kRuleSend);
  tarn::SetSendText(r.send, text);
  r.send.sendOnce = once;
  // The field has two readings: in mode 0 a nonzero value marks the text as hex digits, in mode 1
  // it is the variable address to upload from.
  r.send.hexFlagOrAddress = hex;
  return r;
}

// Minute and second stay 0, so in modes 0 and 1 the rule is due on the full hour. sendOnce stays 0
// too, which makes each due pass visible as one send.
ProcessRule TimeRule(uint16_t mode, uint16_t repeat) {
  ProcessRule r = Condition(0, 0, 0, tarn::kRuleSend);
  r.condition.triggerKind = 1;
  r.condition.timerMode = mode;
  r.condition.repeat = repeat;
  tarn::SetSendText(r.send, "T");
  return r;
}

// TestShowPage stores the page that TestPage reports, so a switch is visible to the next tick. The
// counter tells a single switch from repeated switches to the same page.
int g_page = 0;
int g_switches = 0;
int TestPage() { return g_page; }
void TestShowPage(int, int page) {
  g_page = page;
  ++g_switches;
}

class RulesTest : public StagedResTest {
 protected:
  void SetUp() override {
    StagedResTest::SetUp();
    // These globals outlive a test, so without the reset one test's page and count would leak into
    // the next.
    g_page = 0;
    g_switches = 0;
  }
  // The refresh comes first because time rules compare against the refreshed clock; the other way
  // round a pass would still see the time of the previous tick.
  void Tick() {
    ClockRefresh();
    RunRules();
  }
  static std::vector<uint8_t> Bytes(const char* text) {
    return std::vector<uint8_t>(text, text + strlen(text));
  }
};

TEST_F(RulesTest, EqualityRuleSwitchesThePageOnce) {
  PanelClockSetHooks({TestPage, nullptr, nullptr});
  RulesSetShowPageHook(TestShowPage);
  RuleList().push_back(PageRule(0x0010, 5, 2));
  Tick();
  EXPECT_EQ(g_switches, 0);
  WriteVarInt16(0x0010, 5);
  // The condition holds on all four passes, but after the first the page is already 2, so no
  // further switch is asked for.
  for (int i = 0; i < 4; ++i) Tick();
  EXPECT_EQ(g_switches, 1);
  EXPECT_EQ(g_page, 2);
}

TEST_F(RulesTest, DefaultPageSwitchPostsShowPageFromTheRegisterPage) {
  RuleList().push_back(PageRule(0x0010, 5, 2));
  WriteVarInt16(0x0010, 5);
  // Registers 3 and 4 hold the current page. With no show-page hook set, the switch becomes an
  // event with this page as param1 and the target as param2.
  RegSet16(3, 1);
  RunRules();
  std::vector<EBMessage> events = DrainEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, EB_SHOW_PAGE);
  EXPECT_EQ(events[0].param1, 1);
  EXPECT_EQ(events[0].param2, 2);
  RegSet16(3, 2);  // the page display stores the page shown
  RunRules();
  EXPECT_TRUE(DrainEvents().empty());
}

TEST_F(RulesTest, SendOnceRuleReArmsAfterItsConditionWasFalse) {
  RuleList().push_back(SendRule(0x0020, 1, "AB", 1, 0));
  // Each row is the value written and the sends expected from one pass: the first 1 sends, the
  // repeats stay silent, the 0 re-arms the rule and the next 1 sends again.
  const struct {
    int value;
    size_t sends;
  } steps[] = {{1, 1}, {1, 0}, {1, 0}, {0, 0}, {1, 1}, {1, 0}};
  for (const auto& s : steps) {
    WriteVarInt16(0x0020, s.value);
    RunRules();
    std::vector<std::vector<uint8_t>> sent = DrainSends();
    ASSERT_EQ(sent.size(), s.sends);
    if (s.sends) {
      EXPECT_EQ(sent[0], Bytes("AB"));
    }
  }
  // Without the once flag it sends on every pass.
  RuleList()[0].send.sendOnce = 0;
  RunRules();
  RunRules();
  EXPECT_EQ(DrainSends().size(), 2u);
}

TEST_F(RulesTest, SendActionForms) {
  // Hex text: every blank-separated pair, more than a short table would hold.
  std::string hex;
  // Pairs are split by two blanks and mix upper and lower case. The lone digit added below becomes
  // a byte of its own, so 40 + 1 = 41 bytes, the last 0x07.
  for (int i = 0; i < 40; ++i) hex += (i ? "  " : "") + std::string(i % 2 ? "a5" : "5A");
  RuleList().push_back(SendRule(0, 0, hex + " 7", 0, 1));
  RunRules();
  std::vector<std::vector<uint8_t>> sent = DrainSends();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 41u);
  EXPECT_EQ(sent[0][0], 0x5A);
  EXPECT_EQ(sent[0][1], 0xA5);
  EXPECT_EQ(sent[0][40], 0x07);

  // A text longer than one link message goes out whole, in order.
  RuleList()[0] = SendRule(0, 0, std::string(300, 'x') + "end", 0, 0);
  RunRules();
  sent = DrainSends();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].size() + sent[1].size(), 303u);
  EXPECT_EQ(sent[1].back(), 'd');

  // Dynamic mode: the words of a variable range in the standard upload frame.
  ProcessRule dynamic = SendRule(0, 0, "", 0, 0);
  // Mode 1 ignores the text and sends length words starting at the given variable address.
  dynamic.send.mode = 1;
  dynamic.send.length = 2;
  dynamic.send.hexFlagOrAddress = 0x0030;
  WriteVarInt16(0x30, 0x1122);
  WriteVarInt16(0x31, 0x3344);
  RuleList()[0] = dynamic;
  RunRules();
  sent = DrainSends();
  ASSERT_EQ(sent.size(), 1u);
  // The third byte counts what follows it: 1 for 0x83, 2 for the address, 1 for the word count and
  // 4 for the data make 8.
  EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x5A, 0xA5, 0x08, 0x83, 0x00, 0x30, 0x02, 0x11, 0x22, 0x33, 0x44}));

  RuleList()[0] = SendRule(0, 0, "", 0, 0);  // length 0: nothing
  RunRules();
  EXPECT_TRUE(DrainSends().empty());
}

TEST_F(RulesTest, StaticTimeRuleActsOnEveryTickOfItsSecond) {
  StartClock(2024, 3, 9, 11, 59, 59);
  ProcessRule r = TimeRule(0, tarn::kRepeatOnce);
  r.condition.year = 2024;
  r.condition.month = 3;
  r.condition.day = 9;
  r.condition.hour = 12;
  RuleList().push_back(r);
  Tick();
  EXPECT_TRUE(DrainSends().empty());
  // The clock reaches 12:00:00, and the three ticks fall 0, 8 and 16 ms into that second. Another
  // full second later it is 12:00:01 and the rule is no longer due.
  EmuManualClockAdvance(1000);
  for (int i = 0; i < 3; ++i) {
    Tick();
    EmuManualClockAdvance(8);
  }
  EXPECT_EQ(DrainSends().size(), 3u);
  EmuManualClockAdvance(1000);
  Tick();
  EXPECT_TRUE(DrainSends().empty());
}

TEST_F(RulesTest, TimeRuleModesAndRepeats) {
  // 2024-03-09 is a Saturday.
  struct Case {
    uint16_t mode;
    // kRepeatOnce compares the whole date. Daily and weekday repeats leave the date out, so a rule
    // dated 2020-1-1 is still due in 2024 when the hour fits.
    uint16_t repeat;
    int year, month, day, hour;
    // Used by mode 1 only. The row with -1 is due as well, so arming means nonzero, not exactly 1.
    int armed;
    bool due;
  } cases[] = {
      {0, tarn::kRepeatOnce, 2024, 3, 9, 12, 1, true},
      {0, tarn::kRepeatOnce, 2024, 3, 10, 12, 1, false},
      {0, tarn::kRepeatDaily, 2020, 1, 1, 12, 1, true},
      {0, tarn::kRepeatDaily, 2024, 3, 9, 13, 1, false},
      {0, 7, 2020, 1, 1, 12, 1, true},                // Saturday
      {0, 6, 2020, 1, 1, 12, 1, false},               // Friday
      {0, tarn::kRepeatSunday, 2020, 1, 1, 12, 1, false},
      {1, tarn::kRepeatOnce, 2024, 3, 9, 12, 1, true},
      {1, tarn::kRepeatOnce, 2024, 3, 9, 12, 0, false},  // not armed
      {1, tarn::kRepeatDaily, 1999, 2, 2, 12, -1, true},
      {1, tarn::kRepeatOnce, 2023, 3, 9, 12, 1, false},
      {5, tarn::kRepeatOnce, 0, 0, 0, 0, 0, true},     // unknown timer mode: due
  };
  // No clock is started here: the rows rely on the fixture's starting time being 2024-03-09
  // 12:00:00.
  ClockRefresh();
  for (const Case& c : cases) {
    ProcessRule r = TimeRule(c.mode, c.repeat);
    tarn::RuleCondition& t = r.condition;
    if (c.mode == 1) {
      // In mode 1 these fields are addresses, not numbers: the clock is compared with the
      // variables they point to, and the variable at triggerAddress arms the rule.
      t.year = 0x100, t.month = 0x101, t.day = 0x102, t.hour = 0x103, t.minute = 0x104, t.second = 0x105;
      t.triggerAddress = 0x106;
      WriteVarInt16(0x100, c.year);
      WriteVarInt16(0x101, c.month);
      WriteVarInt16(0x102, c.day);
      WriteVarInt16(0x103, c.hour);
      WriteVarInt16(0x104, 0);
      WriteVarInt16(0x105, 0);
      WriteVarInt16(0x106, c.armed);
    } else {
      t.year = uint16_t(c.year), t.month = uint16_t(c.month), t.day = uint16_t(c.day), t.hour = uint16_t(c.hour);
    }
    // Nonzero means due here, the reverse of EvalRuleCondition, which returns 0 when its condition
    // holds.
    EXPECT_EQ(EvalTimeCondition(t) != 0, c.due) << c.mode << " " << c.repeat << " " << c.day << " " << c.hour;
  }
  // A page-bound time rule is due only on its page.
  ProcessRule bound = TimeRule(5, 0);
  // Mode 5 is due whatever the time, so the page alone decides the two results below.
  bound.condition.pageOnly = 1;
  bound.condition.page = 4;
  EXPECT_EQ(EvalTimeCondition(bound.condition), 0);
  RegSet16(3, 4);
  EXPECT_NE(EvalTimeCondition(bound.condition), 0);
}

TEST_F(RulesTest, ComparisonsWidthsAndOperands) {
  for (int op = 0; op <= 6; ++op) {
    const int lt = CompareValues(op, 1, 2), eq = CompareValues(op, 2, 2), gt = CompareValues(op, 3, 2);
    // Columns are less, equal and greater. Rows 0 to 5 read as equal, greater, less, at least, at
    // most and not equal; the unknown operator 6 is false for all three.
    const int expect[7][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 1}, {1, 1, 0}, {1, 0, 1}, {0, 0, 0}};
    EXPECT_EQ(lt, expect[op][0]) << op;
    EXPECT_EQ(eq, expect[op][1]) << op;
    EXPECT_EQ(gt, expect[op][2]) << op;
  }
  WriteVarInt16(0x10, -3);
  // A 32-bit value fills two word addresses, 0x20 and 0x21, so the next one starts at 0x22.
  WriteVarInt32(0x20, 100000);
  WriteVarInt32(0x22, 100000);
  struct Case {
    uint16_t address;
    // At width 2 the constant is read as a signed 16-bit number: 0x1FFFD is cut to 0xFFFD, which
    // is -3 and equals the stored word.
    int32_t value;
    uint16_t op, kind, width;
    int result;  // 0 holds
  } cases[] = {
      {0x10, -3, 0, 0, 2, 0},
      {0x10, 0x1FFFD, 0, 0, 2, 0},   // width 2 takes the constant's low 16 bits
      {0x10, 0, 2, 0, 2, 0},         // -3 < 0: signed
      {0x20, 100000, 0, 0, 4, 0},
      {0x20, 0x22, 0, 1, 4, 0},      // second operand a variable
      {0x20, 0x10, 3, 1, 4, 0},
      {0x20, 99999, 2, 0, 4, 1},
      {0x20, 0, 0, 0, 3, 0},         // other widths hold
      {0x20, 0, 0, 2, 2, 0},         // other operand kinds hold
  };
  for (const Case& c : cases) {
    ProcessRule r = Condition(c.address, c.value, c.op, tarn::kRuleAssign);
    r.condition.valueIsAddress = c.kind;
    r.condition.width = c.width;
    EXPECT_EQ(EvalRuleCondition(r), c.result) << c.address << " " << c.value << " " << c.op;
  }
  ProcessRule bound = Condition(0x10, -3, 0, tarn::kRuleAssign);
  // The comparison itself holds, as in the first row, so the result 1 comes from the page binding:
  // the current page is not 1.
  bound.condition.pageOnly = 1;
  bound.condition.page = 1;
  EXPECT_EQ(EvalRuleCondition(bound), 1);
}

TEST_F(RulesTest, TextComparisonsUseTheWholeGbkByteCount) {
  // GBK takes two bytes for each of these characters, 6 in all. A comparison of only 3 bytes would
  // stop before the last character and call the two texts equal.
  std::string gbk = plat::Utf8ToGbk("中文字");
  std::string other = plat::Utf8ToGbk("中文子");  // differs in the last character only
  WriteVarBytes(0x40, gbk.c_str(), gbk.size() + 1);
  WriteVarBytes(0x50, other.c_str(), other.size() + 1);
  struct Case {
    std::string constant;
    uint16_t kind;
    int32_t second;
    uint16_t op;
    int result;
  } cases[] = {
      {gbk, 0, 0, 0, 0},    {other, 0, 0, 0, 1},  {other, 0, 0, 5, 0},
      {"", 1, 0x50, 0, 1},  {"", 1, 0x40, 0, 0},  {"", 1, 0x40, 1, 1},
  };
  for (const Case& c : cases) {
    ProcessRule r = Condition(0x40, c.second, c.op, tarn::kRuleAssign);
    r.condition.textCompare = 1;
    r.condition.valueIsAddress = c.kind;
    tarn::SetConditionText(r.condition, c.constant);
    // The length counts bytes, not characters. It is set after the text so that it stays in force
    // even if SetConditionText stores a length itself.
    r.condition.textLength = uint16_t(gbk.size());
    EXPECT_EQ(EvalRuleCondition(r), c.result) << c.kind << " " << c.op;
  }
  // A length far past the text field and past the memory's end stays bounded.
  ProcessRule r = Condition(0xFFFE, 0, 0, tarn::kRuleAssign);
  r.condition.textCompare = 1;
  WriteVarInt16(0xFFFE, 0x4142);
  WriteVarInt16(0xFFFF, 0x4344);  // "ABCD" with no NUL before the end
  tarn::SetConditionText(r.condition, "ABCD");
  // From 0xFFFE only two words, 4 bytes, remain before the end of memory, however many are asked
  // for. They equal ABCD, while ABCDE has a fifth byte and differs.
  r.condition.textLength = 0xFFFF;
  EXPECT_EQ(EvalRuleCondition(r), 0);
  tarn::SetConditionText(r.condition, "ABCDE");
  r.condition.textLength = 0xFFFF;
  EXPECT_EQ(EvalRuleCondition(r), 1);
}

TEST_F(RulesTest, ChainedRulesCombineWithTheirOperators) {
  struct Case {
    bool a;
    // kRuleNot joins the two as a and not b: true with false acts, but false with false does not.
    uint16_t op;
    bool b;
    bool acts;
  } cases[] = {
      {true, tarn::kRuleAnd, true, true},   {true, tarn::kRuleAnd, false, false},
      {false, tarn::kRuleAnd, true, false}, {false, tarn::kRuleOr, true, true},
      {true, tarn::kRuleOr, false, true},   {false, tarn::kRuleOr, false, false},
      {true, tarn::kRuleNot, false, true},  {true, tarn::kRuleNot, true, false},
      {false, tarn::kRuleNot, false, false},
  };
  for (const Case& c : cases) {
    RulesReset();
    // A merge rule has no action of its own. Its result passes to the next rule, joined by the
    // operator stored here on the earlier one, and that next rule acts on the combined result.
    ProcessRule first = Condition(0x10, 1, 0, tarn::kRuleLogicMerge);
    first.condition.logicOp = c.op;
    ProcessRule last = SendRule(0x11, 1, "go", 0, 0);
    RuleList().push_back(first);
    RuleList().push_back(last);
    RuleList().push_back(SendRule(0x12, 0, "next", 0, 0));  // after the chain, on its own
    WriteVarInt16(0x10, c.a ? 1 : 0);
    WriteVarInt16(0x11, c.b ? 1 : 0);
    RunRules();
    std::vector<std::vector<uint8_t>> sent = DrainSends();
    std::vector<std::vector<uint8_t>> expect;
    if (c.acts) expect.push_back(Bytes("go"));
    // Variable 0x12 is still 0, so this rule fires in each case. A false chain result carried past
    // the end of the chain would silence it.
    expect.push_back(Bytes("next"));
    EXPECT_EQ(sent, expect) << c.a << " " << c.op << " " << c.b;
  }
  // Three rules: (a OR b) AND c.
  RulesReset();
  ProcessRule a = Condition(0x10, 1, 0, tarn::kRuleLogicMerge);
  a.condition.logicOp = tarn::kRuleOr;
  ProcessRule b = Condition(0x11, 1, 0, tarn::kRuleLogicMerge);
  b.condition.logicOp = tarn::kRuleAnd;
  RuleList() = {a, b, SendRule(0x12, 1, "abc", 0, 0)};
  WriteVarInt16(0x10, 0);
  WriteVarInt16(0x11, 1);
  WriteVarInt16(0x12, 1);
  // (0 or 1) and 1 is true, which gives one send; clearing c below makes the whole chain false.
  RunRules();
  EXPECT_EQ(DrainSends().size(), 1u);
  WriteVarInt16(0x12, 0);
  RunRules();
  EXPECT_TRUE(DrainSends().empty());
}

TEST_F(RulesTest, DataWriteActions) {
  struct Case {
    // Kind 0 writes variables, kind 1 registers. The length is in bytes and cuts the number to its
    // low part: 0x12345 at length 2 stores 0x2345, and 0x1FF at length 1 stores 0xFF.
    int32_t kind, target, length, textFlag, number;
    const char* text;
  } cases[] = {
      {0, 0x30, 2, 0, 0x12345, ""},
      {0, 0x31, 4, 0, 0x01020304, ""},
      {0, 0x40, 3, 1, 0, "abc"},
      {1, 0x10, 2, 0, 0xBEEF, ""},
      {1, 0x20, 4, 0, 0x0A0B0C0D, ""},
      {1, 0x30, 1, 0, 0x1FF, ""},
      {1, 0xFE, 4, 1, 0, "wxyz"},   // cut at the last register
      {1, 300, 2, 0, 5, ""},        // no such register: nothing
  };
  // Guard word right behind the text: three characters and a NUL fill the 4 bytes of words 0x40
  // and 0x41.
  WriteVarInt16(0x42, 0x7777);
  for (const Case& c : cases) {
    tarn::RuleAssign a{};
    a.targetKind = c.kind;
    a.target = c.target;
    a.length = c.length;
    a.textFlag = c.textFlag;
    a.number = c.number;
    strcpy(a.text, c.text);
    ApplyRuleDataAction(a);
  }
  EXPECT_EQ(ReadVarUInt16(0x30), 0x2345);
  EXPECT_EQ(ReadVarUInt32(0x31), 0x01020304u);
  char text[8];
  ReadVarString(text, sizeof text, 0x40);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(ReadVarUInt16(0x42), 0x7777);  // cleared only length + 1 bytes
  EXPECT_EQ(RegGet16(0x10), 0xBEEF);
  // A register holds one byte, so the four-byte number spans 0x20 to 0x23 with its high byte
  // first.
  EXPECT_EQ(RegGet16(0x20), 0x0A0B);
  EXPECT_EQ(RegGet16(0x22), 0x0C0D);
  EXPECT_EQ(RegGet(0x30), 0xFF);
  EXPECT_EQ(RegGet(0xFE), 'w');
  EXPECT_EQ(RegGet(0xFF), 'x');
}

TEST_F(RulesTest, TruncatedRuleFileLoadsItsWholeRules) {
  std::vector<ProcessRule> rules = {PageRule(0x10, 1, 3), SendRule(0x11, 1, "x", 1, 0), PageRule(0x12, 1, 4)};
  std::vector<uint8_t> image;
  ASSERT_TRUE(tarn::BuildRuleFile(rules, image));
  // One byte short, the third rule is incomplete and dropped, while the two whole ones before it
  // still load.
  image.resize(image.size() - 1);
  Stage("tmpEmu/Tarn_Set/Tarn_Res/TarnProcess.bin", image);
  // This path uses backslashes and a different letter case from the staged one, so EmuPath has to
  // bridge both.
  EXPECT_EQ(LoadProcessBin(EmuPath("tmpemu\\Tarn_Set\\Tarn_Res\\TarnProcess.bin")), 2);
  ASSERT_EQ(RuleList().size(), 2u);
  EXPECT_EQ(RuleList()[0].command.page, 3);
  EXPECT_EQ(std::string(RuleList()[1].send.text), "x");
  // A missing file gives 0, the same count as a refused one.
  EXPECT_EQ(LoadProcessBin(Res("missing.bin")), 0);
}

// No writer makes a rule file over 1 MiB: one is refused before it is read whole.
TEST_F(RulesTest, ARuleFileOverOneMiBLoadsNothing) {
  std::vector<ProcessRule> rules = {PageRule(0x10, 1, 3)};
  std::vector<uint8_t> image;
  ASSERT_TRUE(tarn::BuildRuleFile(rules, image));
  image.resize(1048577, 0);  // the counted rule, then bytes past the limit
  Stage("tmpEmu/Tarn_Set/Tarn_Res/TarnProcess.bin", image);
  EXPECT_EQ(LoadProcessBin(EmuPath("tmpemu\\Tarn_Set\\Tarn_Res\\TarnProcess.bin")), 0);
  EXPECT_TRUE(RuleList().empty());
  // Exactly 1 MiB is still accepted, so the limit is inclusive, and the zero padding behind the
  // one counted rule adds no rules.
  image.resize(1048576);
  Stage("tmpEmu/Tarn_Set/Tarn_Res/TarnProcess.bin", image);
  EXPECT_EQ(LoadProcessBin(EmuPath("tmpemu\\Tarn_Set\\Tarn_Res\\TarnProcess.bin")), 1);
}

}  // namespace

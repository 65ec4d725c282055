/*
 * Keeps the loaded rule list and runs it against the variable memory, the panel clock and the
 * current page. RunRules walks the list in order and turns each rule into a truth value through
 * EvalRuleCondition or EvalTimeCondition. It merges linked rules into one value and passes the
 * result to the data, send or page action. The list is shared state, and so is each send rule's
 * sent flag: RunSendAction sets it and RunRules clears it again. LoadProcessBin has to fill the
 * list before a pass has anything to do.
 */
#include "emulator/project/Rules.h"
#include "platform/console/Console.h"

#include <cstdio>
#include <cstring>

#include "emulator/project/DataFiles.h"
#include "emulator/state/EmuSettings.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelClock.h"
#include "emulator/state/RegisterFile.h"
#include "emulator/state/SendFifo.h"
#include "emulator/state/VarMemory.h"

using tarn::ProcessRule;
using tarn::RuleAssign;
using tarn::RuleCommand;
using tarn::RuleCondition;
using tarn::RuleSend;

namespace {

std::vector<ProcessRule> g_rules;

void DefaultShowPage(int current, int page) { PostEBMessage(nullptr, EB_SHOW_PAGE, current, page); }

// Never null: the setter puts the default back for null, so RunPageAction calls it unchecked.
void (*g_showPage)(int, int) = DefaultShowPage;

// Only pageOnly 1 ties a rule to its page; with other values the page field is ignored.
bool PageAllows(const RuleCondition& c) { return c.pageOnly != 1 || c.page == PanelCurrentPage(); }

// Byte i of the text that starts at a word of the variable memory (0 past its end).
uint8_t VarTextByte(uint16_t address, size_t i) {
  // Even offsets are the high byte of a word, odd ones the low byte. Address 16 with i = 3 gives
  // offset 35, the low byte of word 17.
  size_t at = size_t(address) * 2 + i;
  if (at >= kVarBytes) return 0;
  return (at & 1) ? ReadVarLowByte(uint16_t(at / 2)) : ReadVarHighByte(uint16_t(at / 2));
}

// Pushes bytes to the link in messages of at most kSendMessageBytes, in order.
void PushBytes(const uint8_t* data, size_t size) {
  while (size > 0) {
    int n = size > size_t(kSendMessageBytes) ? kSendMessageBytes : int(size);
    EmuSendPush(data, n);
    data += n;
    size -= size_t(n);
  }
}

}  // namespace

std::vector<ProcessRule>& RuleList() { return g_rules; }

void RulesReset() { g_rules.clear(); }

int LoadProcessBin(const std::string& path) {
  size_t before = g_rules.size();
  tarn::RuleReadInfo info;
  const tarn::RuleFileResult read = tarn::ReadRuleFile(path, g_rules, &info);
  if (read == tarn::kRuleFileTooLarge) ConsolePrintf("TarnProcess.bin is larger than 1 MiB: no rules loaded\n");
  if (read != tarn::kRuleFileOk) return 0;
  if (!info.whole) ConsolePrintf("TarnProcess.bin ends inside a rule: %zu whole rules read\n", info.appended);
  // Starts at the old size, so rules from an earlier load keep their flags.
  for (size_t i = before; i < g_rules.size(); ++i) g_rules[i].send.sent = 0;
  return int(g_rules.size() - before);
}

void RulesSetShowPageHook(void (*showPage)(int, int)) { g_showPage = showPage ? showPage : DefaultShowPage; }

int CompareValues(int comparison, int32_t a, int32_t b) {
  switch (comparison) {
    case 0: return a == b;
    case 1: return a > b;
    case 2: return a < b;
    case 3: return a >= b;
    case 4: return a <= b;
    case 5: return a != b;
    default: return 0;
  }
}

// The sense is inverted against CompareValues: 0 means the condition holds. A rule bound to
// another page counts as not holding.
int EvalRuleCondition(const ProcessRule& rule) {
  const RuleCondition& c = rule.condition;
  if (!PageAllows(c)) return 1;
  uint16_t first = uint16_t(c.address);
  if (c.textCompare == 0) {
    int32_t a, b;
    if (c.width == 4) {
      a = ReadVarInt32(first);
      if (c.valueIsAddress == 1) b = ReadVarInt32(uint16_t(c.value));
      else if (c.valueIsAddress == 0) b = c.value;
      else return 0;
    } else if (c.width == 2) {
      a = ReadVarInt16(first);
      // The constant is narrowed to a signed 16-bit value like the variable, so 65535 in the rule
      // compares as -1.
      if (c.valueIsAddress == 1) b = ReadVarInt16(uint16_t(c.value));
      else if (c.valueIsAddress == 0) b = int16_t(c.value);
      else return 0;
    } else {
      return 0;
    }
    return CompareValues(c.op, a, b) ? 0 : 1;
  }
  // Texts of at most L bytes, compared up to the first difference or a common NUL.
  size_t length = c.textLength;
  // Stays true when the length is 0, so two empty comparisons count as equal.
  bool equal = true;
  for (size_t i = 0; i < length; ++i) {
    uint8_t x = VarTextByte(first, i);
    uint8_t y = c.valueIsAddress == 1 ? VarTextByte(uint16_t(c.value), i)
                                      : (i < sizeof c.text ? uint8_t(c.text[i]) : 0);
    if (x != y) {
      equal = false;
      break;
    }
    if (x == 0) break;
  }
  // Texts know only two comparisons: op 0 asks for equality, every other op for a difference.
  if (c.op == 0) return equal ? 0 : 1;
  return equal ? 1 : 0;
}

int MatchClockTime(int hour, int minute, int second, int dayOfWeek, int useDay) {
  // An exact match, so a rule is due in every pass made within that second and in none after it.
  if (hour != ClockByte(kClkHour) || minute != ClockByte(kClkMinute) || second != ClockByte(kClkSecond)) return 0;
  if (useDay == 1 && dayOfWeek != ClockByte(kClkWeekday)) return 0;
  return 1;
}

int EvalTimeCondition(const RuleCondition& c) {
  if (!PageAllows(c)) return 0;
  int year, month, day, hour, minute, second;
  if (c.timerMode == 0) {
    year = c.year; month = c.month; day = c.day; hour = c.hour; minute = c.minute; second = c.second;
  } else if (c.timerMode == 1) {
    // In this mode the date and time fields are word addresses, and a zero trigger word switches
    // the rule off.
    if (ReadVarInt16(c.triggerAddress) == 0) return 0;
    year = ReadVarInt16(c.year); month = ReadVarInt16(c.month); day = ReadVarInt16(c.day);
    hour = ReadVarInt16(c.hour); minute = ReadVarInt16(c.minute); second = ReadVarInt16(c.second);
  } else {
    return 1;
  }
  if (c.repeat == tarn::kRepeatDaily) return MatchClockTime(hour, minute, second, 0, 0);
  if (c.repeat >= tarn::kRepeatMonday && c.repeat <= tarn::kRepeatSunday)
    return MatchClockTime(hour, minute, second, (c.repeat - 1) % 7, 1);
  // The rule has the full year, the clock byte the years since 2000: 2031 matches 31.
  return year - 2000 == ClockByte(kClkYear) && month == ClockByte(kClkMonth) && day == ClockByte(kClkDay) &&
         MatchClockTime(hour, minute, second, 0, 0);
}

void RunSendAction(RuleSend& send) {
  if (send.length < 1) return;
  // A send-once rule goes out when its flag is clear and then stays quiet until RunRules clears
  // the flag on a pass where its condition is false.
  bool go = send.sendOnce != 1 || send.sent == 0;
  if (!go) return;
  if (send.sendOnce == 1) send.sent = 1;
  if (send.mode == 1) {
    std::vector<std::vector<uint8_t>> frames;
    EmuBuildVarFrames(uint16_t(send.hexFlagOrAddress), uint32_t(send.length), frames);
    for (const auto& f : frames) EmuSendPush(f.data(), int(f.size()));
    return;
  }
  size_t length = size_t(send.length) < sizeof send.text ? size_t(send.length) : sizeof send.text;
  if (send.hexFlagOrAddress == 0) {
    PushBytes(reinterpret_cast<const uint8_t*>(send.text), length);
    return;
  }
  // Hex text: pieces between blanks, each piece's first two characters one byte.
  uint8_t bytes[sizeof send.text / 2 + 1];
  // Here the length only had to be above 0; the text ends at its NUL or the array's end. "1A 2
  // FFF" gives the bytes 1A, 02 and FF. Pieces need a blank between them, so half the text size
  // plus one is enough room.
  size_t count = 0;
  size_t end = strnlen(send.text, sizeof send.text);
  for (size_t i = 0; i < end;) {
    while (i < end && send.text[i] == ' ') ++i;
    if (i >= end) break;
    size_t start = i;
    while (i < end && send.text[i] != ' ') ++i;
    int value = HexCharToVal(send.text[start]);
    if (i - start >= 2) value = value * 16 + HexCharToVal(send.text[start + 1]);
    bytes[count++] = uint8_t(value & 0xFF);
  }
  PushBytes(bytes, count);
}

void RunPageAction(const RuleCommand& command) {
  int current = PanelCurrentPage();
  // Skipped when the page is already showing, so a condition that stays true does not request the
  // same switch on every pass.
  if (command.page != current) g_showPage(current, command.page);
}

void ApplyRuleDataAction(const RuleAssign& a) {
  if (a.targetKind == 0) {
    uint16_t address = uint16_t(a.target);
    if (a.textFlag == 1) {
      // The record's text may fill its array without a NUL, so a terminated copy is handed on.
      char text[sizeof a.text + 1];
      memcpy(text, a.text, sizeof a.text);
      text[sizeof a.text] = 0;
      int capacity = a.length < 0 ? 0 : (a.length > int(kVarBytes) ? int(kVarBytes) : a.length);
      WriteVarString(address, text, capacity);
    } else if (a.length == 4) {
      WriteVarInt32(address, a.number);
    } else {
      WriteVarInt16(address, a.number);
    }
    // As after a host's write: the controls showing the variables redraw.
    PostEBMessage(nullptr, EB_UPDATA, 0, 0);
    return;
  }
  // System parameter: the text's bytes, or the number big-endian in 1, 2 or 4 registers.
  int reg = a.target;
  if (reg < 0 || reg >= kRegisterCount) return;
  if (a.textFlag == 1) {
    size_t n = a.length < 0 ? 0 : size_t(a.length);
    if (n > sizeof a.text) n = sizeof a.text;
    RegWriteBytes(reg, a.text, n);
    return;
  }
  // For 0x12345678, length 4 stores 12 34 56 78 from reg upwards, length 2 stores 0x5678, and any
  // other length stores 0x78.
  uint32_t v = uint32_t(a.number);
  if (a.length == 4) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    RegWriteBytes(reg, b, 4);
  } else if (a.length == 2) {
    RegSet16(reg, int(v & 0xFFFF));
  } else {
    RegSet(reg, int(v & 0xFF));
  }
}

namespace {

void Act(ProcessRule& rule) {
  switch (rule.condition.actionType) {
    case tarn::kRuleAssign: ApplyRuleDataAction(rule.assign); break;
    case tarn::kRuleSend: RunSendAction(rule.send); break;
    case tarn::kRuleCommand: RunPageAction(rule.command); break;
    default: break;
  }
}

// An unknown operator acts as AND.
bool Combine(bool running, uint16_t op, bool next) {
  switch (op) {
    case tarn::kRuleOr: return running || next;
    case tarn::kRuleNot: return running && !next;
    default: return running && next;
  }
}

}  // namespace

// A merge rule has no action; it hands its value and its operator to the next rule. The chain is
// worked strictly left to right, without precedence, and ends at the first rule that is not a
// merge. With A false (OR), B true (NOT) and C true, the steps are false or true = true, then true
// and not true = false, so C does not act. A chain still open at the end of the list has no
// effect.
void RunRules() {
  bool inChain = false;
  bool running = true;
  uint16_t lastOp = tarn::kRuleAnd;
  for (ProcessRule& rule : g_rules) {
    const RuleCondition& c = rule.condition;
    bool holds;
    if (c.triggerKind == 0) holds = EvalRuleCondition(rule) == 0;
    else if (c.triggerKind == 1) holds = EvalTimeCondition(c) != 0;
    else holds = true;

    bool value = inChain ? Combine(running, lastOp, holds) : holds;
    if (c.actionType == tarn::kRuleLogicMerge) {
      running = value;
      // The operator belongs to the link with the following rule, so it is saved for the next turn
      // of the loop.
      lastOp = c.logicOp;
      inChain = true;
      continue;
    }
    inChain = false;
    running = true;
    lastOp = tarn::kRuleAnd;
    if (value) {
      Act(rule);
    } else if (c.actionType == tarn::kRuleSend && rule.send.sendOnce == 1) {
      rule.send.sent = 0;  // re-armed while the condition is false
    }
  }
}

// The panel's rule list file TarnProcess.bin and its rule records.
//
// A rule is held as four packed little-endian parts (condition, assign, protocol send, command);
// the file holds a big-endian rule count, 60 zero bytes, then per rule its condition part and the
// one action part its action type selects. Texts are GBK bytes, NUL-terminated within their field;
// every text length stored in a rule is the byte count of that text.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "rule parts are used in place and must match the little-endian file layout");

namespace tarn {

enum RuleActionType : uint16_t {
  kRuleAssign = 0,
  kRuleSend = 1,
  kRuleCommand = 2,
  kRuleLogicMerge = 3,
  kRuleLogicEnd = 4,  // named in rule descriptions only; carries no action part
};

enum RuleLogicOp : uint16_t { kRuleAnd = 0, kRuleOr = 1, kRuleNot = 2 };

enum RuleRepeat : uint16_t { kRepeatOnce = 0, kRepeatDaily = 1, kRepeatMonday = 2, kRepeatSunday = 8 };

constexpr size_t kRuleConditionTextSize = 128;  // at most 127 bytes and a NUL
constexpr size_t kRuleAssignTextSize = 128;
constexpr size_t kRuleSendTextSize = 1024;      // at most 1023 bytes and a NUL

#pragma pack(push, 1)

struct RuleCondition {  // 316 bytes
  uint32_t address;         // tested variable; 0xFFFFFFFF when none was entered
  int32_t value;            // constant, or a second variable's address when valueIsAddress is 1
  uint16_t op;              // 0 ==, 1 >, 2 <, 3 >=, 4 <=, 5 !=
  uint16_t valueIsAddress;
  uint16_t width;           // 2 or 4 bytes
  uint16_t actionType;      // RuleActionType
  uint16_t pageOnly;
  uint16_t page;
  uint16_t logicOp;         // RuleLogicOp, for action type 3
  uint16_t r22;
  uint16_t textCompare;
  uint16_t textLength;      // bytes of text
  int32_t triggerKind;      // 0 condition, 1 timer
  char text[kRuleConditionTextSize];
  uint16_t year, month, day, hour, minute, second;  // values (static) or variable addresses (dynamic)
  uint16_t triggerAddress;  // dynamic timer: the variable that arms it
  uint16_t repeat;          // RuleRepeat; 2..8 Monday..Sunday
  uint16_t timerMode;       // 0 static, 1 dynamic
  uint8_t r178[138];
};

struct RuleAssign {  // 148 bytes
  int32_t targetKind;  // 0 variable, 1 system parameter
  int32_t target;      // variable address or parameter number
  int32_t length;      // number: 2 or 4 bytes written; text: bytes of text
  int32_t textFlag;
  int32_t number;
  char text[kRuleAssignTextSize];
};

struct RuleSend {  // 1052 bytes
  int32_t mode;              // 0 static text, 1 dynamic (the value of a variable range)
  int32_t length;            // static: bytes of text; dynamic: words to send
  char text[kRuleSendTextSize];
  int32_t hexFlagOrAddress;  // static: 1 the text is hex byte pairs; dynamic: the first word address
  int32_t sendOnce;
  int32_t sent;              // in memory only: the once-send went out (stored as reserved bytes)
  uint8_t r1044[8];
};

struct RuleCommand {  // 132 bytes
  int32_t page;
  uint8_t r4[128];
};

struct ProcessRule {  // 1648 bytes, zero-filled when made
  RuleCondition condition;
  RuleAssign assign;
  RuleSend send;
  RuleCommand command;
};

#pragma pack(pop)

static_assert(sizeof(RuleCondition) == 316 && offsetof(RuleCondition, op) == 8 &&
              offsetof(RuleCondition, actionType) == 14 && offsetof(RuleCondition, logicOp) == 20 &&
              offsetof(RuleCondition, textCompare) == 24 && offsetof(RuleCondition, textLength) == 26 &&
              offsetof(RuleCondition, triggerKind) == 28 && offsetof(RuleCondition, text) == 32 &&
              offsetof(RuleCondition, year) == 160 && offsetof(RuleCondition, second) == 170 &&
              offsetof(RuleCondition, triggerAddress) == 172 && offsetof(RuleCondition, repeat) == 174 &&
              offsetof(RuleCondition, timerMode) == 176);
static_assert(sizeof(RuleAssign) == 148 && offsetof(RuleAssign, number) == 16 &&
              offsetof(RuleAssign, text) == 20);
static_assert(sizeof(RuleSend) == 1052 && offsetof(RuleSend, text) == 8 &&
              offsetof(RuleSend, hexFlagOrAddress) == 1032 && offsetof(RuleSend, sendOnce) == 1036 &&
              offsetof(RuleSend, sent) == 1040);
static_assert(sizeof(RuleCommand) == 132);
static_assert(sizeof(ProcessRule) == 1648 && offsetof(ProcessRule, assign) == 316 &&
              offsetof(ProcessRule, send) == 464 && offsetof(ProcessRule, command) == 1516);

constexpr size_t kRuleFileHeaderBytes = 64;
constexpr size_t kRuleFileLimit = 1048576;  // the writer's buffer; larger lists are refused

// Bytes of the action part stored after the condition part: 148, 1052, 132, or 0.
size_t RuleActionBytes(uint16_t actionType);
// Bytes one rule takes in the file.
size_t RuleFileBytes(const ProcessRule& rule);

// Stores a GBK text into a rule's text field, cut on a character boundary to leave room for the
// NUL, the rest of the field zero; returns its length in bytes.
size_t SetRuleText(char* field, size_t fieldSize, std::string_view gbk);
// Sets the comparison text and its byte count; the assign text and its byte count; the send text
// and its byte count.
void SetConditionText(RuleCondition& condition, std::string_view gbk);
void SetAssignText(RuleAssign& assign, std::string_view gbk);
void SetSendText(RuleSend& send, std::string_view gbk);

// The file image of the rules in order; false (out empty) when it would pass kRuleFileLimit.
bool BuildRuleFile(const ProcessRule* const* rules, size_t count, std::vector<uint8_t>& out);
bool BuildRuleFile(const std::vector<ProcessRule>& rules, std::vector<uint8_t>& out);

enum RuleFileResult { kRuleFileOk = 0, kRuleFileCannotOpen = -1, kRuleFileTooLarge = -2 };

// Replaces the file whole (the old one stays when the write fails; *error, may be null, then names
// the path and the reason); nothing is written when the list is too large.
RuleFileResult WriteRuleFile(const std::string& path, const ProcessRule* const* rules, size_t count,
                             std::string* error = nullptr);
RuleFileResult WriteRuleFile(const std::string& path, const std::vector<ProcessRule>& rules,
                             std::string* error = nullptr);

struct RuleReadInfo {
  size_t appended = 0;  // rules appended to the list
  bool whole = true;    // false when the bytes ended before the counted rules did
};

// Appends the rules of a file image to `rules` (zero-filled parts, the stored action part in its
// slot). Reading stops at the last whole rule; nothing beyond `size` is read.
RuleReadInfo ParseRuleFile(const uint8_t* data, size_t size, std::vector<ProcessRule>& rules);
// The same for a file; kRuleFileCannotOpen when it cannot be read, kRuleFileTooLarge when it is
// larger than kRuleFileLimit (no writer makes such a file; it is refused before it is read whole).
// The list is unchanged unless kRuleFileOk.
RuleFileResult ReadRuleFile(const std::string& path, std::vector<ProcessRule>& rules,
                            RuleReadInfo* info = nullptr);

}  // namespace tarn

/*
 * Converts process rules between memory and the rule file's bytes. BuildRuleFile sizes and fills a
 * complete image, which WriteRuleFile then hands to the file layer; ReadRuleFile loads a bounded
 * image and passes it to ParseRuleFile. Both directions step through the records with
 * RuleActionBytes, so a change to an action's size or type must be made there and in both
 * switches. The text setters keep a field and its stored byte count in step.
 */
#include "shared/rules/RuleFile.h"

#include <algorithm>
#include <cstring>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

namespace tarn {

size_t RuleActionBytes(uint16_t actionType) {
  switch (actionType) {
    case kRuleAssign: return sizeof(RuleAssign);
    case kRuleSend: return sizeof(RuleSend);
    case kRuleCommand: return sizeof(RuleCommand);
    default: return 0;
  }
}

// An assign rule takes 316 + 148 = 464 bytes, a send rule 1368 and a command rule 448; a rule
// without an action part takes 316.
size_t RuleFileBytes(const ProcessRule& rule) {
  return sizeof(RuleCondition) + RuleActionBytes(rule.condition.actionType);
}

size_t SetRuleText(char* field, size_t fieldSize, std::string_view gbk) {
  if (fieldSize == 0) return 0;
  size_t end = gbk.find('\0');
  // The text is copied before the field is cleared, so gbk may point into that same field.
  std::string text(gbk.substr(0, end));
  text = plat::CutGbk(text, fieldSize - 1);
  memset(field, 0, fieldSize);
  memcpy(field, text.data(), text.size());
  return text.size();
}

void SetConditionText(RuleCondition& condition, std::string_view gbk) {
  condition.textLength = uint16_t(SetRuleText(condition.text, sizeof condition.text, gbk));
}

void SetAssignText(RuleAssign& assign, std::string_view gbk) {
  assign.length = int32_t(SetRuleText(assign.text, sizeof assign.text, gbk));
}

void SetSendText(RuleSend& send, std::string_view gbk) {
  send.length = int32_t(SetRuleText(send.text, sizeof send.text, gbk));
}

bool BuildRuleFile(const ProcessRule* const* rules, size_t count, std::vector<uint8_t>& out) {
  out.clear();
  size_t total = kRuleFileHeaderBytes;
  for (size_t i = 0; i < count; ++i) {
    total += RuleFileBytes(*rules[i]);
    // Checked at each rule, before anything is allocated. As a rule takes at least 316 bytes, at
    // most 3318 rules pass, and the count fits the four header bytes.
    if (total > kRuleFileLimit) return false;
  }
  out.assign(total, 0);
  uint32_t n = uint32_t(count);
  // High byte first: 300 rules are stored as 00 00 01 2C. The rest of the header keeps the zeros
  // from assign.
  out[0] = uint8_t(n >> 24);
  out[1] = uint8_t(n >> 16);
  out[2] = uint8_t(n >> 8);
  out[3] = uint8_t(n);
  size_t at = kRuleFileHeaderBytes;
  for (size_t i = 0; i < count; ++i) {
    const ProcessRule& rule = *rules[i];
    memcpy(&out[at], &rule.condition, sizeof rule.condition);
    at += sizeof rule.condition;
    switch (rule.condition.actionType) {
      case kRuleAssign:
        memcpy(&out[at], &rule.assign, sizeof rule.assign);
        break;
      case kRuleSend: {
        // The caller's rule keeps its own sent flag, since the change is made on a copy.
        RuleSend send = rule.send;
        send.sent = 0;  // run-time state, not part of the file
        memcpy(&out[at], &send, sizeof send);
        break;
      }
      case kRuleCommand:
        memcpy(&out[at], &rule.command, sizeof rule.command);
        break;
      default:
        break;
    }
    at += RuleActionBytes(rule.condition.actionType);
  }
  return true;
}

bool BuildRuleFile(const std::vector<ProcessRule>& rules, std::vector<uint8_t>& out) {
  // Pointers spare a copy of each 1648-byte rule; they stay valid because the list is not changed
  // during the call.
  std::vector<const ProcessRule*> list;
  list.reserve(rules.size());
  for (const ProcessRule& r : rules) list.push_back(&r);
  return BuildRuleFile(list.data(), list.size(), out);
}

RuleFileResult WriteRuleFile(const std::string& path, const ProcessRule* const* rules, size_t count,
                             std::string* error) {
  std::vector<uint8_t> image;
  // The image is complete before the path is touched. This refusal leaves *error as it was.
  if (!BuildRuleFile(rules, count, image)) return kRuleFileTooLarge;
  return plat::WriteFile(path, image, error) ? kRuleFileOk : kRuleFileCannotOpen;
}

RuleFileResult WriteRuleFile(const std::string& path, const std::vector<ProcessRule>& rules,
                             std::string* error) {
  std::vector<const ProcessRule*> list;
  list.reserve(rules.size());
  for (const ProcessRule& r : rules) list.push_back(&r);
  return WriteRuleFile(path, list.data(), list.size(), error);
}

RuleReadInfo ParseRuleFile(const uint8_t* data, size_t size, std::vector<ProcessRule>& rules) {
  RuleReadInfo info;
  // Four bytes are enough for the count, so a file of 4 to 63 bytes with a count of 0 still reads
  // as whole.
  if (size < 4) {
    info.whole = false;
    return info;
  }
  uint32_t count = (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) |
                   uint32_t(data[3]);
  size_t at = kRuleFileHeaderBytes;
  for (uint32_t i = 0; i < count; ++i) {
    // The first test guards the subtraction: with size 10 and at 64, size - at would wrap to a
    // huge number and pass.
    if (at > size || size - at < sizeof(RuleCondition)) {
      info.whole = false;
      break;
    }
    ProcessRule rule;
    memset(&rule, 0, sizeof rule);
    memcpy(&rule.condition, data + at, sizeof rule.condition);
    size_t action = RuleActionBytes(rule.condition.actionType);
    // The check above proved that the condition part fits, so this subtraction cannot wrap. An
    // unknown action type needs 0 more bytes, and its rule is still appended.
    if (size - at - sizeof(RuleCondition) < action) {
      info.whole = false;
      break;
    }
    at += sizeof rule.condition;
    switch (rule.condition.actionType) {
      case kRuleAssign: memcpy(&rule.assign, data + at, action); break;
      case kRuleSend: memcpy(&rule.send, data + at, action); break;
      case kRuleCommand: memcpy(&rule.command, data + at, action); break;
      default: break;
    }
    at += action;
    rules.push_back(rule);
    ++info.appended;
  }
  return info;
}

RuleFileResult ReadRuleFile(const std::string& path, std::vector<ProcessRule>& rules, RuleReadInfo* info) {
  plat::InputFile file(path);
  if (!file.IsOpen()) return kRuleFileCannotOpen;
  if (file.Size() > kRuleFileLimit) return kRuleFileTooLarge;
  // One byte past the limit tells a file that grew since it was opened.
  std::vector<uint8_t> image(size_t(file.Size()) + 1);
  size_t got = 0;
  while (got < image.size()) {
    const ptrdiff_t n = file.Read(image.data() + got, image.size() - got);
    if (n < 0) return kRuleFileCannotOpen;
    if (n == 0) break;
    got += size_t(n);
    if (got > kRuleFileLimit) return kRuleFileTooLarge;
    // got is within the limit here, so the new size is at least got + 1 and the next Read has
    // room.
    if (got == image.size()) image.resize(std::min(image.size() * 2, kRuleFileLimit + 1));
  }
  // Parsing waits until reading has succeeded, so a read error leaves the list untouched. A file
  // that ends early still returns kRuleFileOk; info->whole tells the difference.
  RuleReadInfo read = ParseRuleFile(image.data(), got, rules);
  if (info) *info = read;
  return kRuleFileOk;
}

}  // namespace tarn

// The rules step: the condition and time rules of TarnProcess.bin, evaluated on every tick event
// in list order, and their actions (data write, link send, page switch).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shared/rules/RuleFile.h"

// The rule list, filled once at start-up by LoadProcessBin; runtime thread afterwards.
std::vector<tarn::ProcessRule>& RuleList();
void RulesReset();  // empties the list

// Appends the rules of the file (whole rules only; a console line when the file ends early) with
// their sent flags cleared. Returns the number appended; a missing file gives 0 silently.
int LoadProcessBin(const std::string& path);

// The page switch of a page action: default posts 0x8001 (current page, page) to the runtime.
// Null restores the default.
void RulesSetShowPageHook(void (*showPage)(int current, int page));

// 1 when a relates to b as the comparison says (0 ==, 1 >, 2 <, 3 >=, 4 <=, 5 !=), else 0.
int CompareValues(int comparison, int32_t a, int32_t b);
// 0 when the rule's condition holds, 1 when it does not.
int EvalRuleCondition(const tarn::ProcessRule& rule);
// Non-zero when a time rule is due.
int EvalTimeCondition(const tarn::RuleCondition& condition);
// 1 when hour, minute and second equal the clock and, with useDay 1, the day of the week too.
int MatchClockTime(int hour, int minute, int second, int dayOfWeek, int useDay);

void RunSendAction(tarn::RuleSend& send);
void RunPageAction(const tarn::RuleCommand& command);
// Data-write action: target kind 0 writes the variable memory and posts EB_UPDATA, so the controls
// showing it redraw; other kinds write the register file.
void ApplyRuleDataAction(const tarn::RuleAssign& action);

// One pass over the rule list.
void RunRules();

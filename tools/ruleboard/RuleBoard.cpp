/*
 * Defines the global form pointer, null at first, and fixes the base form's kind to Standalone.
 */
#include "tools/ruleboard/RuleBoard.h"

TRuleBoard* RuleBoard = nullptr;

TRuleBoard::TRuleBoard(TComponent* owner) : TProtocolCon(owner, TRuleBoardKind::Standalone) {}

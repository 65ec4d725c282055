// The standalone rule editor's main window: the rule editor form in its standalone kind.
#pragma once
#include "editor/rules/ProtocolCon.h"

class TRuleBoard : public TProtocolCon {
 public:
  explicit TRuleBoard(TComponent* owner);
};

extern TRuleBoard* RuleBoard;

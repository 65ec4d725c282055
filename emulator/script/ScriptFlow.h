// Control-flow commands of the panel script: jumps, calls, conditional blocks, loops and
// SWITCH. Each takes its node and returns the node to run next (null ends the run).
#pragma once
#include "emulator/script/ScriptMachine.h"

ScriptNode* ScriptNop(ScriptNode* node);
ScriptNode* ScriptJmp(ScriptNode* node);
ScriptNode* ScriptJmpEq(ScriptNode* node);
ScriptNode* ScriptJmpNe(ScriptNode* node);
ScriptNode* ScriptJmpBe(ScriptNode* node);
ScriptNode* ScriptJmpLe(ScriptNode* node);
ScriptNode* ScriptCall(ScriptNode* node);
ScriptNode* ScriptRet(ScriptNode* node);
ScriptNode* ScriptEnd(ScriptNode* node);
ScriptNode* ScriptIf(ScriptNode* node);
ScriptNode* ScriptElse(ScriptNode* node);
ScriptNode* ScriptElseIf(ScriptNode* node);
ScriptNode* ScriptEndIf(ScriptNode* node);
ScriptNode* ScriptFor(ScriptNode* node);
ScriptNode* ScriptEndFor(ScriptNode* node);
ScriptNode* ScriptWhile(ScriptNode* node);
ScriptNode* ScriptEndDo(ScriptNode* node);
ScriptNode* ScriptSwitch(ScriptNode* node);
ScriptNode* ScriptCase(ScriptNode* node);
ScriptNode* ScriptEndSw(ScriptNode* node);
ScriptNode* ScriptBreak(ScriptNode* node);

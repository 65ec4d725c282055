// Data, arithmetic, check-sum and communication commands of the panel script. Each takes its
// node and returns the node to run next.
#pragma once
#include "emulator/script/ScriptMachine.h"

ScriptNode* ScriptMov(ScriptNode* node);
ScriptNode* ScriptAdd(ScriptNode* node);
ScriptNode* ScriptSub(ScriptNode* node);
ScriptNode* ScriptMul(ScriptNode* node);
ScriptNode* ScriptDiv(ScriptNode* node);
ScriptNode* ScriptMod(ScriptNode* node);
ScriptNode* ScriptAnd(ScriptNode* node);
ScriptNode* ScriptOr(ScriptNode* node);
ScriptNode* ScriptNot(ScriptNode* node);
ScriptNode* ScriptXor(ScriptNode* node);
ScriptNode* ScriptInc(ScriptNode* node);
ScriptNode* ScriptDec(ScriptNode* node);
ScriptNode* ScriptShl(ScriptNode* node);
ScriptNode* ScriptShr(ScriptNode* node);
ScriptNode* ScriptSetB(ScriptNode* node);
ScriptNode* ScriptClrB(ScriptNode* node);
ScriptNode* ScriptInvB(ScriptNode* node);
ScriptNode* ScriptComTx(ScriptNode* node);
ScriptNode* ScriptComRx(ScriptNode* node);
ScriptNode* ScriptSqrt(ScriptNode* node);
ScriptNode* ScriptCrcA(ScriptNode* node);
ScriptNode* ScriptCrcC(ScriptNode* node);
ScriptNode* ScriptUpdate(ScriptNode* node);
ScriptNode* ScriptCalculate(ScriptNode* node);
ScriptNode* ScriptAddr(ScriptNode* node);

// The system-register writer with effects that MOV S... hands its writes to: register, value,
// the source's bytes (may be null) and their count. Null installs the default, which stores the
// value's low byte in the register.
using ScriptRegisterWriter = void (*)(int reg, int value, const uint8_t* data, int length);
void ScriptSetRegisterWriter(ScriptRegisterWriter writer);

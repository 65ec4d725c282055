// The panel script machine: loading "tarnos.tmo" into a chain of nodes, linking jumps and
// structured blocks, and the two ways a script runs.
//
// Runtime thread only: RunScriptMain (every fifth tick) and RunScriptFunc (touch controls with
// a user function binding) are never called at the same time, and the state has no lock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ScriptNode;
// Does the command's work and returns the node to run next; null ends the run.
using ScriptHandler = ScriptNode* (*)(ScriptNode* node);

struct ScriptNode {
  int id = 0;                        // position in load order
  int command = 0;                   // row of the command table
  uint32_t op[3] = {0, 0, 0};        // operand words
  ScriptNode* jump = nullptr;        // where jumps continue
  std::vector<ScriptNode*> cases;    // SWITCH: its CASE nodes in chain order
  ScriptHandler handler = nullptr;
  ScriptNode* next = nullptr;
  ScriptNode* prev = nullptr;
};

struct ScriptCommand {
  char mnemonic[16];
  ScriptHandler handler;
};
constexpr int kScriptCommandCount = 53;
extern const ScriptCommand kScriptCommands[kScriptCommandCount];

constexpr int kScriptCallDepthMax = 4096;

// The compiled script start-up loads, as a staged path for EmuPath.
constexpr char kOsScriptFile[] = "tmpemu\\Tarn_Set\\Tarn_Res\\tarnos.tmo";

// Loads the compiled script at `path` (opened case-insensitively), replacing any loaded one. A
// missing or damaged file leaves no script: every run ends at once.
void LoadOsScript(const std::string& path);
// The same from a scrambled file image; false (no script) when it cannot be decoded.
bool LoadOsScriptImage(const uint8_t* data, size_t size);
void ClearOsScript();

// Runs function `function` of the function table to its end; a number beyond the table runs
// from instruction 0.
void RunScriptFunc(int function);
// Runs the script from its first instruction to the end of the run.
void RunScriptMain();
// Runs from `start` until a handler returns null. The call stack starts empty.
void RunScriptFrom(ScriptNode* start);

int ScriptNodeCount();
ScriptNode* ScriptNodeAt(int index);        // null outside the node list
int ScriptFunctionCount();
int ScriptFunctionStart(int function);      // instruction index, -1 outside the table
int ScriptBlockCount();

// Call stack of CALL and RET.
bool ScriptCallPush(ScriptNode* returnTo);  // false (run ends) when the stack is full
bool ScriptCallPop(ScriptNode** returnTo);  // false when empty

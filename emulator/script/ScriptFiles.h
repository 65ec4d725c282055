// File commands of the panel script: one open file shared by FOPEN to FCLOSE, deleting and
// copying by name. Names come from the script's text and data blocks and are taken relative to
// the emulator's working folder (EmuRoot); an absolute name, a drive or a ".." part is refused.
#pragma once
#include "emulator/script/ScriptMachine.h"

#include <string>

constexpr size_t kScriptFileNameMax = 63;

ScriptNode* ScriptFOpen(ScriptNode* node);
ScriptNode* ScriptFSeek(ScriptNode* node);
ScriptNode* ScriptFRead(ScriptNode* node);
ScriptNode* ScriptFWrite(ScriptNode* node);
ScriptNode* ScriptFClose(ScriptNode* node);
ScriptNode* ScriptFDel(ScriptNode* node);
ScriptNode* ScriptFCopy(ScriptNode* node);

// The path a script file name stands for under the working folder, or "" when the name is
// refused (empty, absolute, a drive, a "." or ".." part, longer than kScriptFileNameMax, or
// GBK bytes that do not convert).
std::string ScriptFilePath(const std::string& name);

// Folder FCOPY copies from; "" restores the default, the folder "d" of the working folder.
void ScriptSetCopySource(const std::string& folder);
std::string ScriptCopySource();

// Closes the script's open file, if any.
void ScriptCloseFile();

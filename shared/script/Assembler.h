// Assembling the script line list into the compiled script file.
#pragma once
#include "shared/script/CompiledScript.h"
#include "shared/script/ScriptSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace script {

// One FUNC line; its position in the function table is the number touch controls call it by.
struct FunctionEntry {
  uint32_t instruction = 0;
  std::string name;
  bool operator==(const FunctionEntry&) const = default;
};

struct ScriptSymbols {
  std::vector<size_t> symbols;           // positions of the label and FUNC lines
  std::vector<FunctionEntry> functions;  // the FUNC lines in source order
};

// Numbers the lines: a label or FUNC line gets the index of the instruction it stands before,
// a DATA, TEXT or EXPRESS line its block id (serial over the three kinds, type in the high
// byte). Rebuilds the symbol list and the function table.
void CollectSymbols(ScriptLineList& lines, ScriptSymbols& symbols);

// The operand word a name resolves to: a label or FUNC as type 6 with its instruction index,
// else a DATA, TEXT or EXPRESS line as its block id. False when nothing declares the name.
bool FindSymbol(const ScriptLineList& lines, const ScriptSymbols& symbols, std::string_view name,
                uint32_t* word);

// One record per command line, every type-4 operand resolved with the line's name. False, with
// the line's position in *message, for an undeclared name.
bool BuildInstructionTable(const ScriptLineList& lines, const ScriptSymbols& symbols,
                           std::vector<CompiledInstruction>& out, ScriptMessage* message);

// Assembles the lines (numbering them as CollectSymbols does). False, with *message, when a
// limit is exceeded (511 functions, 255 blocks, 10 MiB), a name is undeclared or an
// expression cannot be compiled.
bool AssembleScript(ScriptLineList& lines, ScriptSymbols& symbols, CompiledScript* out,
                    ScriptMessage* message);

// The scrambled file image of an assembled script.
std::vector<uint8_t> ScrambledImage(const CompiledScript& script);

enum class AssembleResult { Written, NoLines, Refused };

// Assembles and writes "tarnos.tmo" in the Tarn_Res folder under `settingsPath` (the project's
// Tarn_Set folder), creating the folder. The old file is replaced only by a file written whole.
// A script without lines writes nothing. Refused covers assembly faults and a failed write.
AssembleResult WriteCompiledScript(const std::string& settingsPath, ScriptLineList& lines,
                                   ScriptSymbols& symbols, ScriptMessage* message);

// "<settingsPath>/Tarn_Res/<name>".
std::string ScriptFilePath(const std::string& settingsPath, const char* name);

}  // namespace script

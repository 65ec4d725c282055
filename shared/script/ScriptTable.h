// The script command table shared by the editor's assembler and the emulator's interpreter.
// A command's row is its opcode; the row order is part of the compiled file format.
#pragma once
#include <string>
#include <string_view>

namespace script {

constexpr int kMnemonicRows = 80;
constexpr int kCommandCount = 53;   // rows 0-52 are in use, 53-79 are empty
constexpr int kHighestOpcode = 52;

// Line kinds besides the opcodes 0-52.
enum LineKind : int {
  kKindUnknown = -1,
  kKindExpress = 251,
  kKindData = 252,
  kKindText = 253,
  kKindLabel = 254,
  kKindFunc = 255,
};

// Opcodes the writers and the interpreter single out.
enum Opcode : int {
  kOpNop = 0, kOpMov = 1, kOpJmp = 22, kOpCall = 23, kOpRet = 24, kOpEnd = 27,
  kOpUpdate = 38, kOpIf = 39, kOpElse = 40, kOpElseIf = 41, kOpEndIf = 42, kOpFor = 43,
  kOpEndFor = 44, kOpWhile = 45, kOpEndDo = 46, kOpSwitch = 47, kOpCase = 48, kOpEndSw = 49,
  kOpBreak = 52,
};

inline bool IsCommandKind(int kind) { return kind >= 0 && kind <= kHighestOpcode; }
inline bool IsBlockKind(int kind) {
  return kind == kKindExpress || kind == kKindData || kind == kKindText;
}

// Row `row` of the table: column 0 the mnemonic (ASCII), column 1 the gloss in GBK.
// Rows 53-79 and anything out of range give an empty text.
const std::string& MnemonicText(int row, int column);
// The gloss as UTF-8, for display.
const char* GlossUtf8(int row);

// Line kind of a command word: the first row with exactly this mnemonic (case-sensitive), else
// DATA 252, TEXT 253, a word ending in ':' 254, FUNC 255, EXPRESS 251, else -1. An empty word
// matches the first empty row, 53.
int FindCommand(std::string_view word);

// Name of a declaration kind, column 0 English, column 1 Chinese (GBK); empty for other kinds
// and for the English name of a label.
const std::string& KindName(int kind, int column);
// Label of a declaration kind in the dialog's command list (UTF-8), "" for other kinds.
const char* KindListLabel(int kind);

// Text of a command (its row's column) or a declaration kind (KindName) for the listing.
const std::string& ColumnText(int kind, int column);

// JMP and CALL: the writers leave out their zero second operand.
inline bool IsJumpOrCall(int kind) { return kind == kOpJmp || kind == kOpCall; }

// The operand fields a kind enables in the dialog: 1 enabled, 0 disabled. False for UPDATE,
// WHILE and unlisted kinds, whose fields keep their state.
bool OperandFields(int kind, int fields[3]);

}  // namespace script

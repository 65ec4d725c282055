// The script source "tarnos.asm": the line record, the parser and the reader.
#pragma once
#include "shared/script/OperandWord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace script {

constexpr size_t kNameMax = 15;  // the record's name field is 16 bytes with its NUL

// One script line.
struct ScriptLine {
  int32_t number = 0;             // block id (DATA/TEXT/EXPRESS) or instruction index (label/FUNC)
  int32_t kind = 0;               // line kind
  std::vector<uint8_t> content;   // DATA bytes, TEXT or EXPRESS text
  std::string name;               // declared name, or the name a command's operand refers to
  uint32_t op[3] = {0, 0, 0};     // operand words, 0 when absent
  uint8_t hex[3] = {0, 0, 0};     // 1: the operand was given in hexadecimal
  bool operator==(const ScriptLine&) const = default;
};

using ScriptLineList = std::vector<ScriptLine>;

// A fault reported to the user: the texts in both languages (UTF-8), the message-box caption
// and kind, and the 1-based line it concerns: the text line for the parser, the position in the
// script line list for the assembler (0 for none).
struct ScriptMessage {
  int code = 0;
  int line = 0;
  std::string text;     // Chinese
  std::string textEn;   // English; the parser and the checker have Chinese only
  std::string caption;
  int boxKind = 0;
  const std::string& Text(int languageFlag) const { return languageFlag == 1 ? textEn : text; }
};

// Fault codes of the parser and the assembler.
enum ScriptFault : int {
  kFaultNone = 0,
  kFaultUnknownCommand = 1,
  kFaultNameTooLong = 2,
  kFaultValueRange = 3,
  kFaultTooManyFunctions = 10,
  kFaultTooManyBlocks = 11,
  kFaultTooLarge = 12,
  kFaultUndeclaredName = 13,
  kFaultExpression = 14,
  kFaultWrite = 15,
};

constexpr char kSourceErrorCaption[] = "tarnos.asm语法有误,";

enum class ParseResult { Appended, Ignored, Refused };

// Parses one line (without its "\n") and appends at most one record. A line that starts with a
// separator, or is empty, is ignored; a refused line fills *message (may be null).
ParseResult ParseAsmLine(std::string_view line, ScriptLineList& lines, ScriptMessage* message);

// Operand token of a command into its operand word; a name is stored in the record (type 4,
// value 0). The hex-display flag of operand `index` is set or cleared as the token says.
// False (with *message) for a name longer than its field or a value beyond the operand word.
bool ParseOperand(std::string_view token, ScriptLine& record, int index, uint32_t* word,
                  ScriptMessage* message);

// The operand type a token starts with, put into the high byte of the value.
uint32_t TagOperandType(std::string_view token, uint32_t value);

// One DATA token: decimal, or hexadecimal after an "x"; the caller keeps the low 8 bits.
int32_t ParseDataByte(std::string_view token);

// Parses a whole source text, lines split at "\n" (of any length). Replaces `lines`; a refused
// line is reported in `messages` and skipped.
void ParseScriptSource(std::string_view text, ScriptLineList& lines,
                       std::vector<ScriptMessage>* messages);

// Reads the source file; false (lines empty, nothing reported) when it cannot be read.
bool LoadScriptSource(const std::string& path, ScriptLineList& lines,
                      std::vector<ScriptMessage>* messages);

}  // namespace script

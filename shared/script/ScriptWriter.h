// The script listing lines and the source writer of "tarnos.asm". Lines are 8-bit text in the
// local code page (GBK): command glosses and Chinese kind names come as GBK.
#pragma once
#include "shared/script/ScriptSource.h"

#include <string>
#include <string_view>

namespace script {

constexpr char kSourceFileName[] = "tarnos.asm";

// Type 0: the number (with "0x" when hex); 1 "R", 2 "S", 3 "M" before it; 4 and 5 the number
// alone; other types nothing. An empty number counts as "0".
std::string FormatOperandText(uint32_t type, std::string_view number, bool hex);

// Listing line of a record after loading, in listing column 0 (English) or 1 (Chinese).
std::string ListingLine(const ScriptLine& record, int column);
// Listing line of a record after a change of the listing column.
std::string RelabelLine(const ScriptLine& record, int column);

// Source line of a record, without its "\n". Every line reads back to the same record: a zero
// operand before a written one is written as "0", and each operand naming the record's name
// writes that name.
std::string SourceLine(const ScriptLine& record);
// The whole source text, one line and "\n" per record.
std::string SourceText(const ScriptLineList& lines);

// Writes "tarnos.asm" in the Tarn_Res folder under `settingsPath`, creating the folder; the old
// file is replaced only by a file written whole. False, with *message, when it cannot be written.
bool SaveScriptSource(const std::string& settingsPath, const ScriptLineList& lines,
                      ScriptMessage* message);

}  // namespace script

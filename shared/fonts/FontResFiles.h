// The files the font manager writes for a project: the font resource table fontfile.res (one
// 148-byte record per font, in project order) and a gap table per font numbered below 10, all
// built in memory first and then written whole.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shared/fonts/FontRes.h"

namespace fonts {

using FontResRecord = std::vector<uint8_t>;  // kFontResRecordSize bytes

// The record of a font file beside the program: a .DZK by its name, a .TMK by its 4-byte header
// (width, height, set code, bits per pixel) too.
FontResRecord ProgramFontRecord(const std::string& fileName, const uint8_t* header);
// The record of a .TMK imported from the font tool: its bits per pixel and packed flag too.
FontResRecord ImportedFontRecord(const std::string& fileName, const uint8_t header[4]);

// The number a gap table is keyed by: two digits when the name's third character is '_', else
// the first character's digit (123_d reads as 1); -1 when that is not a digit.
int GapFontNumber(const std::string& fileName);
// The gap table's file name: the font's name up to and including its first dot, then "gap".
std::string GapFileName(const std::string& fontFileName);
bool IsTmkName(const std::string& fileName);

// True when bit 7 of the record's set code says the font's glyphs are packed.
bool HasPackedGlyphs(const uint8_t* record);
// Gap tables (kGapTableSize bytes) of a headerless 1-bit font and of a .TMK. A .TMK whose record
// says its glyphs are not packed holds 1-bit rows in the headerless layout (that is how the panel
// reads it), so it gets the headerless font's table; a packed one the indexed table.
std::vector<uint8_t> DzkGapTable(const std::vector<uint8_t>& font);
std::vector<uint8_t> TmkGapTable(const uint8_t* record, const std::vector<uint8_t>& font);

struct FontResFiles {
  std::vector<uint8_t> table;  // fontfile.res
  std::vector<std::pair<std::string, std::vector<uint8_t>>> gaps;  // name, bytes
};
// Builds both from the project's records; readFont gives a font file's bytes by its name (false
// when it cannot be read: that font gets no gap table).
FontResFiles BuildFontResFiles(
    const std::vector<FontResRecord>& records,
    const std::function<bool(const std::string& name, std::vector<uint8_t>* bytes)>& readFont);
// Writes the gap tables and then fontfile.res into resFolder (ends with '/'), each through a
// temporary file; on the first failure stops with its path and reason in *error, fontfile.res
// left as it was.
bool WriteFontResFiles(const std::string& resFolder, const FontResFiles& files,
                       std::string* error);

}  // namespace fonts

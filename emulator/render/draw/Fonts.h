// The emulator's bitmap fonts: the font list (records of fontfile.res with their open file and
// gap table), the font handle table (256 open files by font number), the double-byte layout of
// headerless fonts, and glyph reading. Built once at start-up; read on the runtime thread only.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shared/fonts/FontRes.h"

// One open font file. Its bytes are read once into memory (shared by every open of the same
// file) while the fonts in memory stay within a budget; a font past it is read by seek + read.
// Every read is bounded by `size`.
struct EmuFontFile {
  FILE* file = nullptr;
  int64_t size = 0;
  std::shared_ptr<const std::vector<uint8_t>> bytes;  // the whole file, or null
};

// One entry of the font list: the 148-byte record and its run-time parts.
struct EmuFontEntry {
  uint8_t record[fonts::kFontResRecordSize] = {};
  EmuFontFile font;
  std::vector<uint8_t> gap;  // empty: no gap table
  int Kind() const { return record[fonts::kResKind]; }
  int Width() const { return record[fonts::kResWidth]; }
  int Height() const { return record[fonts::kResHeight]; }
  int Number() const { return record[fonts::kResNumber]; }
  bool Headerless() const { return Kind() < 0x80; }
};

struct DoubleByteLayout {
  int leadBase;
  int trailBase;
  int perLead;
  int gbk;
};
extern DoubleByteLayout g_DoubleByteLayout;  // start: 65, 65, 94, 0

struct FontScanEntry {
  int number;
  std::string path;  // staged spelling ("tmpEmu\Tarn_Set\16_tarn.DZK")
};
// Filled by OpenFontByNumber (or by the DGUS import before it).
extern std::vector<FontScanEntry> g_FontScanList;

// Opens a staged path for reading; false when it cannot be opened.
bool OpenEmuFont(EmuFontFile* font, const std::string& stagedPath);
void CloseEmuFont(EmuFontFile* font);
// Bytes of font files held in memory now; the most they may take together (256 MB unless set:
// the setter is a test seam, taking effect for fonts opened after it).
int64_t FontBytesInMemory();
void SetFontMemoryBudget(int64_t bytes);
// Reads n bytes at offset; bytes past the end of the file read 0. False when nothing of the range
// lies inside the file (or no file).
bool ReadFontBytes(const EmuFontFile* font, int64_t offset, uint8_t* out, size_t n);

// Font handle table slot (null for a number outside 0..255 or an empty slot).
EmuFontFile* FontHandle(int number);

// Start-up: scan, open, layout (see the steps of each).
void OpenFontByNumber();
void OpenStdFonts();
int CreateFontFileRes();  // 1 when fontfile.res exists, else 0 after building and writing it
int LoadFontFileRes(const char* stagedPath);  // always -1
// Computes the gap table of a headerless single-byte font into table and writes 0_tarn.gap.
void LoadGapTable(const EmuFontFile* font, std::vector<uint8_t>* table);
// OpenFontByNumber, then LoadFontFileRes when CreateFontFileRes returned 1.
void EmuFontStartup();
// The start-up's call of the fonts (EmuFontStartup; null: none).
extern void (*g_EmuFontStartup)();
// Closes every file and empties both tables and the scan list; layout back to its start values.
void ResetFonts();

const EmuFontEntry* FindFontEntry(int number);
int FontListCount();
const EmuFontEntry* FontListAt(int index);
void SelectFontPair(int number, const EmuFontEntry** single, const EmuFontEntry** dbl);

int64_t IndexedAsciiEntryOffset(int w, int c);
int64_t DoubleByteGlyphOffset(int s, int code);

// Glyph buffers: empty when the glyph cannot be read (drawn blank).
// Headerless: h rows of ceil(w/8) bytes of 1-bit pixels; indexed: w x h coverage bytes.
std::vector<uint8_t> ReadAsciiGlyph(const EmuFontEntry* font, int64_t offset, int w, int h);
// 1-bit rows from a headerless font, w x h coverage from a font with a header.
std::vector<uint8_t> ReadDoubleByteGlyph(const EmuFontEntry* font, int code);
// A 1-bit glyph of a plain font file (the file-handle drawers).
std::vector<uint8_t> ReadRawGlyph(const EmuFontFile* font, int64_t offset, size_t n);

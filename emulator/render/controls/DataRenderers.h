// Renderers of the art digits (ART_WORD), the clock text (RTC_DISP), the real-time curve
// (CURVER_DISP), the table (LIST_DISP) and the file list (MP3_DISP). Runtime thread only; none
// keeps state of its own. DispControl loads a control's description block before its renderer
// runs; the renderers themselves do not.
#pragma once
#include <cstdint>
#include <string>

struct EmuRecord;

void WordArtDisp(EmuRecord* record, int mode);
void RtcDisp(EmuRecord* record, int mode);
void CurveDisp(EmuRecord* record, int mode);
void DataListDisp(EmuRecord* record, int mode);
void Mp3Disp(EmuRecord* record, int mode);

// Installs the five renderers into the display table.
void InstallDataRenderers();

// Keeps only the last n characters of a longer text.
void KeepLastChars(std::string* text, size_t n);
// The characters an ART_WORD record draws for its current variable: sign, digits and point, cut
// to the cell count. Empty when nothing is drawn (integer digit count 0, unknown data type).
std::string WordArtText(const EmuRecord* record);
// The clock text of a format (letters Y M D H Q S W in either case, every other character
// copied) for the clock bytes (kClockBytes of them, PanelClock.h order).
std::string RtcFormatText(const char* format, const uint8_t* clock);
// The text of a LIST_DISP cell (row counted from the data's first row), ending at its first NUL;
// empty outside the table or VarMemory.
std::string ListCellText(const EmuRecord* record, int row, int column);

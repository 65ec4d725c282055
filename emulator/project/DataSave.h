// Data saving: samples ranges of the variable memory into text lines ("[0xAAAA]:," header, then
// values each followed by ",") and writes the buffered text to a file in the staged resource
// folder when the file trigger fires. Runtime thread.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "shared/datafiles/SaveDataFile.h"

constexpr size_t kSaveBufferBytes = 517120;  // minutes and variable triggers

void SaveDataReset();  // no settings: the step does nothing

// Takes the settings of tarnsave.data and its entries, sizes the buffer and puts the header line
// into it. A file name or type that is not a plain file name is refused with a console line (no
// data saving). Returns 1 when data saving is set up.
int SaveDataSetup(const tarn::SaveSettings& settings, const std::vector<tarn::MySaveData>& entries);
int SaveDataActive();
size_t SaveDataBufferSize();       // bytes of the buffer, 0 without settings
const std::string& SaveDataText(); // the buffered text from the start to the write position

// The data-saving step of every tick event.
void SaveDataStep();
// The name the next file gets at the given local time (no folder).
std::string SaveFileName(int month, int day, int hour, int minute);
// Writes the buffered text into `path`; on success the buffer restarts with the header line.
// Returns 1 when the file was written; otherwise the text stays for the next write.
int WriteSaveFile(const std::string& path);
// Puts the column header line at the write position.
void SaveHeaderLine();

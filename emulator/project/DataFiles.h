// Start-up readers of the staged project's data files (tmpemu/Tarn_Set/Tarn_Res), the song and
// user-file folder lists, the Modbus lists and the data-transfer frames.
//
// All of it runs on the window thread before the link and runtime threads start, except
// ModBusSelectPageItems (runtime thread, on a page switch) and EmuSendTransFrames (link thread).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/datafiles/ModbusTableFile.h"
#include "shared/datafiles/TransDataFile.h"
#include "shared/project/Records.h"

// Folder entries.
struct FolderEntry {
  int32_t number;    // FileNameNumber of the name
  std::string path;  // folder + name (ScanDirByExt only)
  std::string name;
};

// The Modbus master's record: the first 18 bytes of the editor's 24-byte record.
struct ModbusRecord {
  uint16_t station, page, operation, functionCode, storageAddress, modbusAddress, dataLength,
      refreshTime, pageValidity;
};

// Lists, filled once at start-up and kept for the process.
const std::vector<std::string>& ImageLibNames();        // 128-byte names as texts, both readers' runs
const std::vector<ModbusRecord>& ModbusRecords();
const std::vector<const ModbusRecord*>& ModbusGlobalList();  // page validity not 0
const std::vector<const ModbusRecord*>& ModbusPageList();    // the current page's, validity 0
const std::vector<FolderEntry>& SongList();
const std::vector<FolderEntry>& UserFileList();
// Empties every list, the transfer frames and the data-save state (start of a test or a reload).
void DataFilesReset();

// File name helpers.
const char* FindExtension(const char* name);        // its last '.', not the first character; or null
std::string SwapExtensionCase(const std::string& extension);  // ".bmp" -> ".BMP"
int32_t FileNameNumber(const char* name);            // up to 8 leading digits, 0 without

// pattern: a folder followed by a wildcard ("tmpemu\Tarn_Set\Tarn_User\*"); takes the entries whose
// extension is `extension` or it with the case swapped. Prints " not found!!!" when nothing matches.
int ScanFolderByPattern(const std::string& pattern, const std::string& extension, std::vector<FolderEntry>& list);
// folder ends in a separator; takes the entries whose extension is exactly `extension`.
int ScanDirByExt(const std::string& folder, const std::string& extension, std::vector<FolderEntry>& list);

// icon_lib.res: the project loader calls LoadIconLib right after the project root record is read,
// start-up calls LoadIconLibTxt; both do nothing without a root or with its library count 0. Each
// hands the name list to the icon library cache.
void LoadIconLib(const tarn::ProjectRootRecord* root);
void LoadIconLibTxt(const tarn::ProjectRootRecord* root);

void LoadModbusData();
void ModBusCollectGlobal();
void ModBusSelectPageItems(int page);

// Keeps the transfer entries when the project uses the ordinary protocol (root protocol 0).
void LoadTransData(const tarn::ProjectRootRecord* root);
void LoadInitData();
void LoadSaveData();
void ScanMp3Folder();
void ScanUserFolder();

// Every data-file loader in start-up order (icon list, Modbus, transfer, init, save, songs, user
// files, rules), then EmuBuildTransFrames. Call after the configuration file and the project load.
void LoadDataFilesAtStart(const tarn::ProjectRootRecord* root);

// 0x83 upload frames of `words` words from `address` (cut at the end of the variable memory), at
// most kTransWordsPerFrame words a frame, at consecutive addresses, in the panel's frame format.
constexpr int kTransWordsPerFrame = 120;
void EmuBuildVarFrames(uint16_t address, uint32_t words, std::vector<std::vector<uint8_t>>& frames);

// Builds the transfer frames from the kept entries and the variable memory as it stands now; the
// entries' words count up to kTransWordsTotal in all, the entry that passes it is cut there and
// the rest left out.
constexpr size_t kTransWordsTotal = 65536;  // the words of the variable memory
void EmuBuildTransFrames();
const std::vector<std::vector<uint8_t>>& EmuTransFrames();
// The link calls this after its handshake, and again from its send loop while EmuTransFramesLeft()
// is not 0: pushes the frames not yet sent, in order, while the send queue has room, and returns
// how many it pushed. Each frame goes out once per process.
int EmuSendTransFrames();
int EmuTransFramesLeft();

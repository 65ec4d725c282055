/*
 * Reads the staged project's data files into lists kept for the process and cuts variable memory
 * into upload frames for the link. LoadDataFilesAtStart runs the readers in order, then builds the
 * frames. Initial values go straight into the variable memory, so they must be written before
 * EmuBuildTransFrames copies that memory. The link later drains the finished frames through
 * EmuSendTransFrames, with g_transNext as the shared position. The two Modbus views hold pointers
 * into g_modbus and have to be rebuilt when that table changes.
 */
#include "emulator/project/DataFiles.h"
#include "platform/console/Console.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "emulator/project/DataSave.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/project/Rules.h"
#include "emulator/state/SendFifo.h"
#include "emulator/state/VarMemory.h"
#include "emulator/project/IconLibrary.h"
#include "platform/fs/Fs.h"
#include "shared/datafiles/InitDataFile.h"
#include "shared/datafiles/SaveDataFile.h"
#include "shared/link/EmuLinkFrame.h"

namespace {

constexpr size_t kLibNameBytes = 128;  // names keep at most 127 bytes

std::vector<std::string> g_libNames;
std::vector<ModbusRecord> g_modbus;
std::vector<const ModbusRecord*> g_modbusGlobal;
std::vector<const ModbusRecord*> g_modbusPage;
std::vector<FolderEntry> g_songs;
std::vector<FolderEntry> g_userFiles;
std::vector<tarn::CDataTrans> g_trans;
std::vector<std::vector<uint8_t>> g_transFrames;
// Atomic because the link thread advances it while EmuTransFramesLeft may be asked elsewhere.
std::atomic<int> g_transNext{0};  // first frame not yet pushed

std::string ResPath(const char* name) { return EmuPath(std::string("tmpemu\\Tarn_Set\\Tarn_Res\\") + name); }

// A finished icon_lib.res name: cut at its first byte outside 0x20..0x7F; an over-long name keeps
// its place in the list as an empty entry so later indexes stay right.
void AddLibName(const std::string& raw) {
  if (raw.size() >= kLibNameBytes) {
    ConsolePrintf("icon_lib.res: library name of %zu bytes ignored\n", raw.size());
    g_libNames.emplace_back();
    return;
  }
  // As int8_t, bytes from 0x80 up turn negative, so one comparison tests both ends of the range.
  // It also drops the '\r' that a CR LF line leaves at the end of a name.
  size_t n = 0;
  while (n < raw.size() && int8_t(raw[n]) >= 0x20) ++n;
  g_libNames.push_back(raw.substr(0, n));
}

bool ReadRes(const char* name, std::vector<uint8_t>& data) { return plat::ReadFile(ResPath(name), data); }

// The real spelling of a staged folder, ending in '/'.
std::string RealFolder(const std::string& folder) {
  // When the path cannot be resolved, the given spelling with forward slashes is used, so callers
  // can append a file name either way.
  std::string real = plat::ResolvePath(folder);
  return real.empty() ? plat::EnsureSlash(plat::ToSlashes(folder)) : plat::EnsureSlash(real);
}

}  // namespace

const std::vector<std::string>& ImageLibNames() { return g_libNames; }
const std::vector<ModbusRecord>& ModbusRecords() { return g_modbus; }
const std::vector<const ModbusRecord*>& ModbusGlobalList() { return g_modbusGlobal; }
const std::vector<const ModbusRecord*>& ModbusPageList() { return g_modbusPage; }
const std::vector<FolderEntry>& SongList() { return g_songs; }
const std::vector<FolderEntry>& UserFileList() { return g_userFiles; }

// Also clears state kept by the data-save and rules modules. The Modbus views are emptied before
// the table they point into.
void DataFilesReset() {
  g_libNames.clear();
  g_modbusGlobal.clear();
  g_modbusPage.clear();
  g_modbus.clear();
  g_songs.clear();
  g_userFiles.clear();
  g_trans.clear();
  g_transFrames.clear();
  g_transNext.store(0);
  SaveDataReset();
  RulesReset();
}

// The result points into `name` and lives only as long as it. "a.b.bmp" gives ".bmp", while "bmp"
// and ".bmp" give null.
const char* FindExtension(const char* name) {
  if (!name) return nullptr;
  const char* dot = strrchr(name, '.');
  if (!dot || dot == name) return nullptr;
  return dot;
}

// Flips letters by the ASCII distance of 32, as in 'b' 98 to 'B' 66, and touches at most the three
// characters after the dot.
std::string SwapExtensionCase(const std::string& extension) {
  std::string out = extension;
  if (out.empty()) return out;
  out[0] = '.';
  for (size_t i = 1; i < out.size() && i < 4; ++i) {
    unsigned char c = uint8_t(out[i]);
    out[i] = char(c < 91 ? c + 32 : uint8_t(c - 32));
  }
  return out;
}

// Eight digits at most keep the value below 100000000, so int32_t cannot overflow. "0012_a.bin"
// gives 12; a name without leading digits gives 0, the same as "0.bin". `name` must not be null.
int32_t FileNameNumber(const char* name) {
  int32_t v = 0;
  for (int i = 0; i < 8 && name[i] >= '0' && name[i] <= '9'; ++i) v = v * 10 + (name[i] - '0');
  return v;
}

// Appends to `list` without clearing it and returns the number added. Entries get no path. Only
// two spellings pass: for ".bin" these are ".bin" and ".BIN", so "1.Bin" is left out.
int ScanFolderByPattern(const std::string& pattern, const std::string& extension, std::vector<FolderEntry>& list) {
  std::string p = plat::ToSlashes(pattern);
  std::string folder = plat::FolderOf(p);
  std::string wildcard = plat::FileNameOf(p);
  std::vector<std::string> names = plat::ListFolder(folder, wildcard.empty() ? "*" : wildcard);
  if (names.empty()) {
    ConsolePrintf(" not found!!!\n");
    return 0;
  }
  std::string swapped = SwapExtensionCase(extension);
  int taken = 0;
  for (const std::string& n : names) {
    const char* ext = FindExtension(n.c_str());
    if (!ext || (extension != ext && swapped != ext)) continue;
    list.push_back({FileNameNumber(n.c_str()), std::string(), n});
    ++taken;
  }
  return taken;
}

// Unlike ScanFolderByPattern, this compares the extension in its exact case and stores the full
// path. A missing folder adds nothing and returns 0.
int ScanDirByExt(const std::string& folder, const std::string& extension, std::vector<FolderEntry>& list) {
  if (!plat::FolderExists(folder)) return 0;
  std::string real = RealFolder(folder);
  int taken = 0;
  for (const std::string& n : plat::ListFolder(real, "*")) {
    const char* ext = FindExtension(n.c_str());
    if (!ext || extension != ext) continue;
    list.push_back({FileNameNumber(n.c_str()), real + n, n});
    ++taken;
  }
  return taken;
}

// Ends a name at a byte below 0x20. Names are appended to g_libNames, so a later LoadIconLibTxt
// adds its run behind this one.
void LoadIconLib(const tarn::ProjectRootRecord* root) {
  if (!root || root->iconLibraryCount == 0) return;
  std::vector<uint8_t> data;
  if (!ReadRes("icon_lib.res", data)) return;
  std::string name;
  for (uint8_t b : data) {
    if (b >= 0x20) {
      name += char(b);
      continue;
    }
    // The empty check makes CR LF close one name only: '\r' stores it and '\n' finds nothing left.
    if (!name.empty()) AddLibName(name);
    name.clear();
  }
  IconLibSetList(g_libNames, root->iconLibraryCount);
}

void LoadIconLibTxt(const tarn::ProjectRootRecord* root) {
  if (!root || root->iconLibraryCount == 0) return;
  std::vector<uint8_t> data;
  if (!ReadRes("icon_lib.res", data)) return;
  size_t at = 0;
  while (at < data.size()) {
    size_t end = at;
    while (end < data.size() && data[end] != '\n') ++end;
    // An empty line adds no entry. A last line without '\n' is still taken, because `end` also
    // stops at the end of the data.
    if (end > at) AddLibName(std::string(data.begin() + long(at), data.begin() + long(end)));
    at = end + 1;
  }
  IconLibSetList(g_libNames, root->iconLibraryCount);
}

void LoadModbusData() {
  // A load replaces the table, also with none when the file is missing or bad: jobs of an earlier
  // start would be polled again, or twice.
  g_modbusGlobal.clear();
  g_modbusPage.clear();
  g_modbus.clear();
  std::vector<uint8_t> data;
  if (!ReadRes("tarnmodbus.data", data)) return;
  std::vector<tarn::ModbusPollRecord> records;
  if (!tarn::ParseModbusTableFile(data.data(), data.size(), tarn::ModbusCount::kWholeRecords, records)) return;
  for (const tarn::ModbusPollRecord& r : records)
    g_modbus.push_back({uint16_t(r.station), uint16_t(r.page), uint16_t(r.operation), uint16_t(r.functionCode),
                        r.storageAddress, r.modbusAddress, uint16_t(r.dataLength), r.refreshTime,
                        uint16_t(r.pageValidity)});
  // Done after the last push_back, which may move the records and leave earlier pointers dangling.
  // The page view stays empty until ModBusSelectPageItems runs.
  ModBusCollectGlobal();
}

void ModBusCollectGlobal() {
  g_modbusGlobal.clear();
  for (const ModbusRecord& r : g_modbus)
    if (r.pageValidity != 0) g_modbusGlobal.push_back(&r);
}

// Rebuilds the page view from scratch on a page switch. Records valid on every page are left to
// the global view, so no record is in both.
void ModBusSelectPageItems(int page) {
  g_modbusPage.clear();
  for (const ModbusRecord& r : g_modbus)
    if (r.pageValidity == 0 && int(r.page) == page) g_modbusPage.push_back(&r);
}

void LoadTransData(const tarn::ProjectRootRecord* root) {
  std::vector<uint8_t> data;
  if (!ReadRes("tarntrans.data", data)) return;
  std::vector<tarn::CDataTrans> entries;
  bool whole = true;
  if (!tarn::ParseTransDataFile(data.data(), data.size(), entries, &whole)) return;
  if (!whole) ConsolePrintf("tarntrans.data ends early: %zu entries read\n", entries.size());
  // Tested after parsing, so a file that ends early is reported whatever the protocol. The entries
  // are appended, so loading again without DataFilesReset would double them.
  if (!root || root->protocol != 0) return;
  g_trans.insert(g_trans.end(), entries.begin(), entries.end());
}

void LoadInitData() {
  std::vector<uint8_t> data;
  if (!ReadRes("tarninit.data", data)) return;
  std::vector<tarn::MyDataInit> entries;
  bool whole = true;
  if (!tarn::ParseInitDataFile(data.data(), data.size(), entries, &whole)) return;
  if (!whole) ConsolePrintf("tarninit.data ends early: %zu entries read\n", entries.size());
  for (const tarn::MyDataInit& e : entries) {
    // An entry starting outside the variable memory is skipped, and the ones after it still apply.
    if (e.address < 0 || e.address >= int32_t(kVarWords)) continue;
    switch (e.type) {
      case tarn::kInitSingle:
        WriteVarInt16(uint16_t(e.address), e.value);
        break;
      case tarn::kInitRun:
        // Address 100, value 5, increment 2 and count 3 write 5, 7 and 9 to words 100 to 102. The
        // 64-bit index keeps the sums from overflowing, and the run stops at the end of the memory
        // instead of wrapping to address 0.
        for (int64_t k = 0; k < e.count && e.address + k < int64_t(kVarWords); ++k)
          WriteVarInt16(uint16_t(e.address + k), int(int64_t(e.value) + k * e.increment));
        break;
      case tarn::kInitBytes:
      case tarn::kInitText:
        WriteVarBytes(uint16_t(e.address), e.payload.data(), e.payload.size());
        break;
      default:
        break;
    }
  }
}

void LoadSaveData() {
  std::vector<uint8_t> data;
  if (!ReadRes("tarnsave.data", data)) return;
  tarn::SaveSettings settings;
  std::vector<tarn::MySaveData> entries;
  bool whole = true;
  if (!tarn::ParseSaveDataFile(data.data(), data.size(), settings, entries, &whole)) return;
  if (!whole) ConsolePrintf("tarnsave.data ends early: %zu entries read\n", entries.size());
  SaveDataSetup(settings, entries);
}

// A filled list is kept, so a second call does not add the songs twice; after an empty result the
// folder is scanned again.
void ScanMp3Folder() {
  if (!g_songs.empty()) return;
  ScanDirByExt(EmuPath("tmpemu\\Tarn_Set\\Tarn_Mp3\\"), ".mp3", g_songs);
}

void ScanUserFolder() {
  if (!g_userFiles.empty()) return;
  std::string folder = RealFolder(EmuPath("tmpemu\\Tarn_Set\\Tarn_User\\"));
  // The two scans append in turn, so the .bin files come before the .csv files in the list.
  int n = ScanFolderByPattern(folder + "*", ".bin", g_userFiles);
  n += ScanFolderByPattern(folder + "*", ".csv", g_userFiles);
  ConsolePrintf("read user data file total = %d\n", n);
}

// Needs the configuration loaded, as the frames take their header and CRC setting from it.
// EmuBuildTransFrames stays last because it copies what LoadInitData wrote.
void LoadDataFilesAtStart(const tarn::ProjectRootRecord* root) {
  LoadIconLibTxt(root);
  LoadModbusData();
  LoadTransData(root);
  LoadInitData();
  LoadSaveData();
  ScanMp3Folder();
  ScanUserFolder();
  LoadProcessBin(ResPath("TarnProcess.bin"));
  EmuBuildTransFrames();
}

// Appends to `frames`. For 250 words from address 0 it makes frames of 120, 120 and 10 words at
// addresses 0, 120 and 240.
void EmuBuildVarFrames(uint16_t address, uint32_t words, std::vector<std::vector<uint8_t>>& frames) {
  emulink::LinkFormat format;
  uint8_t header[2];
  PanelFrameHeader(header);
  format.header1 = header[0];
  format.header2 = header[1];
  format.crc = PanelFrameCrcOn() != 0;
  uint32_t at = address;
  uint32_t end = at + words;
  // From address 65500, 100 words would end at 65600; the cut at 65536 leaves 36.
  if (end > kVarWords) end = uint32_t(kVarWords);
  uint8_t bytes[kTransWordsPerFrame * 2];
  uint8_t frame[emulink::kMaxFrame];
  while (at < end) {
    uint32_t n = end - at;
    if (n > uint32_t(kTransWordsPerFrame)) n = kTransWordsPerFrame;
    ReadVarBytes(bytes, uint16_t(at), n * 2);
    size_t size = emulink::BuildVarReadReply(frame, sizeof frame, format, emulink::kReadVariables, uint16_t(at),
                                             bytes, n * 2);
    // Stops at the first frame that yields no bytes; those already added stay in `frames`.
    if (size == 0) break;
    frames.emplace_back(frame, frame + size);
    at += n;
  }
}

// Copies the values now, so later changes to variables do not reach the frames. It replaces the
// vector the link reads, so it must not run while frames are being sent.
void EmuBuildTransFrames() {
  g_transFrames.clear();
  // Every entry may name up to the whole variable memory; all together they upload it at most
  // once over (a file of 2559 whole-memory entries would build 1.4 million frames at start-up).
  uint32_t budget = uint32_t(kTransWordsTotal);
  for (const tarn::CDataTrans& e : g_trans) {
    if (budget == 0) break;
    // With two entries of 40000 words, the first takes 40000 and the second gets the remaining
    // 25536; a third would find the budget at 0 and end the loop.
    const uint32_t words = std::min<uint32_t>(e.length, budget);
    if (words < e.length)
      ConsolePrintf("tarntrans.data: transfers past %zu words in all are left out\n", kTransWordsTotal);
    EmuBuildVarFrames(e.address, words, g_transFrames);
    budget -= words;
  }
  g_transNext.store(0);
}

const std::vector<std::vector<uint8_t>>& EmuTransFrames() { return g_transFrames; }

int EmuSendTransFrames() {
  int n = 0;
  size_t next = size_t(g_transNext.load());
  while (next < g_transFrames.size() && EmuSendPending() < kSendFifoMessages) {
    const auto& f = g_transFrames[next];
    // A refused push leaves `next` on this frame, so the next call tries it again and the order
    // holds.
    if (!EmuSendPush(f.data(), int(f.size()))) break;
    ++next;
    ++n;
  }
  // With five frames and room for two, this call stores 2 and returns 2; EmuTransFramesLeft then
  // gives 3 and the next call starts at index 2.
  g_transNext.store(int(next));
  return n;
}

int EmuTransFramesLeft() { return int(g_transFrames.size()) - g_transNext.load(); }

/*
 * Finds the emulator's bitmap font files, keeps them open and cuts single glyphs out of them.
 * Start-up fills the scan list, opens those files into the handle table by number, then builds the
 * font list from the scan or from a saved fontfile.res. The glyph readers take a list entry, work
 * out where the glyph lies and fetch it through ReadFontBytes, which serves a shared memory copy
 * or the file itself. Headerless double-byte offsets depend on g_DoubleByteLayout, so
 * OpenFontByNumber must run before they are computed. The tables are plain globals, and only the
 * cache map has a lock.
 */
#include "emulator/render/draw/Fonts.h"
#include "platform/console/Console.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <tuple>

#include "emulator/project/DgusImport.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/project/ProjectLoader.h"
#include "platform/fs/Fs.h"
#include "shared/fonts/FontFile.h"

DoubleByteLayout g_DoubleByteLayout = {65, 65, 94, 0};
std::vector<FontScanEntry> g_FontScanList;

namespace {

constexpr const char* kSetFolder = "tmpEmu\\Tarn_Set\\";
constexpr const char* kResFolder = "tmpEmu\\Tarn_Set\\Tarn_Res\\";
// Must equal the length of kSetFolder, since CreateFontFileRes compares and cuts that many
// characters.
constexpr size_t kSetFolderLen = 16;

EmuFontFile g_handles[256];
std::vector<std::unique_ptr<EmuFontEntry>> g_fontList;  // owned, so none is left unfreed at exit

uint32_t Get32BE(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t Get16BE(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// EmuFontFile has no destructor, so each file is closed by hand before the entries go. Pointers
// from FindFontEntry or FontListAt dangle afterwards.
void FreeFontList() {
  for (const auto& e : g_fontList) CloseEmuFont(&e->font);
  g_fontList.clear();
}

// A writable path for a staged file: its folder resolved case-insensitively, the name as given.
std::string WritablePath(const std::string& folder, const std::string& name) {
  std::string dir = plat::ResolvePath(EmuPath(folder));
  if (dir.empty()) dir = EmuPath(folder);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + name;
}

// Reads a glyph entry at g (16-bit data size, 16-bit value offset, packed data) and unpacks it as
// gw x gh pixels into a w x h buffer (the overlap of both sizes).
std::vector<uint8_t> ReadPackedGlyph(const EmuFontFile* f, int64_t g, int gw, int gh, int w, int h) {
  uint8_t head[4];
  if (g <= 0 || gw <= 0 || gh <= 0 || w <= 0 || h <= 0 || g + 4 > f->size) return {};
  if (!ReadFontBytes(f, g, head, 4)) return {};
  const uint16_t n = Get16BE(head);
  const uint16_t valueOffset = Get16BE(head + 2);
  // ReadFontBytes accepts a range that runs past the end and zero-fills it, so a cut-off glyph has
  // to be refused here.
  if (g + 4 + n > f->size) return {};
  std::vector<uint8_t> data(n);
  if (n > 0 && !ReadFontBytes(f, g + 4, data.data(), n)) return {};
  std::vector<uint8_t> pixels;
  if (!fonts::UnpackGlyph(data.data(), data.size(), valueOffset, gw, gh, &pixels)) return {};
  if (gw == w && gh == h) return pixels;
  // The entry's size wins over the file's: a glyph 16 wide read for a width of 24 fills 16 pixels
  // of each row and leaves 8 at zero.
  std::vector<uint8_t> out(size_t(w) * h, 0);
  for (int y = 0; y < std::min(h, gh); ++y)
    std::memcpy(&out[size_t(y) * w], &pixels[size_t(y) * gw], size_t(std::min(w, gw)));
  return out;
}

// The extension is compared with exact case, which keeps the .dzk and .DZK scans apart however
// ListFolder matches its pattern.
void ScanFolder(const std::string& ext) {
  for (const std::string& name : plat::ListFolder(EmuPath(kSetFolder), "*" + ext)) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.compare(dot, std::string::npos, ext) != 0) continue;
    g_FontScanList.push_back({fonts::FontNumberOfName(name.c_str()), kSetFolder + name});
  }
}

}  // namespace

namespace {

std::atomic<int64_t> g_bytesInMemory{0};
std::atomic<int64_t> g_memoryBudget{int64_t(256) << 20};

// Files in memory by device, inode, size and modification time, so the two opens of one font
// (its number's handle and its list entry) share one copy and a changed file is read anew.
struct FileKey {
  dev_t dev;
  ino_t ino;
  int64_t size;
  int64_t mtimeNs;
  bool operator<(const FileKey& o) const {
    return std::tie(dev, ino, size, mtimeNs) < std::tie(o.dev, o.ino, o.size, o.mtimeNs);
  }
};
std::mutex g_memoryLock;
// Weak pointers, so the map never keeps a font's bytes alive; the last EmuFontFile holding them
// frees them.
std::map<FileKey, std::weak_ptr<const std::vector<uint8_t>>> g_inMemory;

// The file's bytes from the start, read once; null when they would pass the budget or cannot be
// read whole (the font is then read from the file).
std::shared_ptr<const std::vector<uint8_t>> BytesOf(FILE* f, int64_t size) {
  struct stat st;
  if (size <= 0 || ::fstat(fileno(f), &st) != 0) return nullptr;
  const FileKey key{st.st_dev, st.st_ino, size, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  std::lock_guard<std::mutex> lock(g_memoryLock);
  for (auto it = g_inMemory.begin(); it != g_inMemory.end();)  // forget files no font holds
    it = it->second.expired() ? g_inMemory.erase(it) : std::next(it);
  // For a new key operator[] inserts an empty pointer. If loading then fails, it stays behind as
  // expired and the next call's sweep removes it.
  if (auto shared = g_inMemory[key].lock()) return shared;
  // With a budget of 256 MB and 250 MB in use, a 10 MB file is refused here and stays readable
  // through its FILE.
  if (g_bytesInMemory.load() + size > g_memoryBudget.load()) return nullptr;
  std::shared_ptr<std::vector<uint8_t>> bytes;
  try {
    // The deleter gives the size back to the budget. It touches only the atomic counter, so it
    // needs no lock and may run while g_memoryLock is held.
    bytes.reset(new std::vector<uint8_t>(size_t(size)), [](std::vector<uint8_t>* v) {
      g_bytesInMemory -= int64_t(v->size());
      delete v;
    });
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Counted before the read, so that the early return below, which runs the deleter, leaves the
  // total balanced.
  g_bytesInMemory += size;
  if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(bytes->data(), 1, bytes->size(), f) != bytes->size())
    return nullptr;  // shorter than it was a moment ago: read from the file, bounded as ever
  g_inMemory[key] = bytes;
  return bytes;
}

}  // namespace

// Closes whatever the slot held first, so after a failure the font is shut rather than still
// showing the old file.
bool OpenEmuFont(EmuFontFile* font, const std::string& stagedPath) {
  CloseEmuFont(font);
  FILE* f = plat::OpenFile(EmuPath(stagedPath), "rb");
  if (f == nullptr) return false;
  if (std::fseek(f, 0, SEEK_END) != 0) {
    std::fclose(f);
    return false;
  }
  const long size = std::ftell(f);
  font->file = f;
  // A failed ftell gives -1, stored as size 0: the font counts as open, but every read from it
  // reports false.
  font->size = size > 0 ? size : 0;
  font->bytes = BytesOf(f, font->size);
  return true;
}

// Can be repeated on a closed font. Copies of an EmuFontFile share one FILE pointer, so only one
// of them may be closed.
void CloseEmuFont(EmuFontFile* font) {
  if (font->file != nullptr) std::fclose(font->file);
  font->file = nullptr;
  font->size = 0;
  font->bytes.reset();
}

int64_t FontBytesInMemory() { return g_bytesInMemory.load(); }
void SetFontMemoryBudget(int64_t bytes) { g_memoryBudget = bytes; }

bool ReadFontBytes(const EmuFontFile* font, int64_t offset, uint8_t* out, size_t n) {
  std::memset(out, 0, n);
  if (font == nullptr || font->file == nullptr || offset < 0 || offset >= font->size) return false;
  // With size 100, offset 98 and n 4, two bytes are read, the other two keep the zeros set above,
  // and the result is true.
  const size_t avail = static_cast<size_t>(std::min<int64_t>(int64_t(n), font->size - offset));
  if (font->bytes != nullptr) {
    std::memcpy(out, font->bytes->data() + offset, avail);
    return true;
  }
  if (std::fseek(font->file, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, avail, font->file) == avail;
}

EmuFontFile* FontHandle(int number) {
  if (number < 0 || number > 255 || g_handles[number].file == nullptr) return nullptr;
  return &g_handles[number];
}

void OpenFontByNumber() {
  const bool native = plat::FolderExists(EmuPath("tmpemu\\Tarn_Set"));
  const bool dgus = IsDgusProject() != 0;
  // A DGUS project takes precedence over the native folder. Its list is built only when empty,
  // which keeps entries put there earlier, while the native scan starts afresh.
  if (native && !dgus) {
    g_FontScanList.clear();
    ScanFolder(".dzk");
    // Upper-case files count only when no lower-case one was found; the two are not mixed.
    if (g_FontScanList.empty()) ScanFolder(".DZK");
  } else if (dgus && g_FontScanList.empty()) {
    for (const FolderEntry& e : DgusFontList()) {
      const std::string path = FindDgusFile(e.name);
      if (!path.empty()) g_FontScanList.push_back({e.number, path});
    }
  }
  // When two entries share a number the later one takes the slot, because OpenEmuFont closes the
  // earlier file first.
  for (const FontScanEntry& e : g_FontScanList)
    if (e.number >= 0 && e.number <= 255) OpenEmuFont(&g_handles[e.number], e.path);
  if (g_handles[0].file == nullptr) OpenEmuFont(&g_handles[0], std::string(kSetFolder) + "0_tarn.DZK");
  if (dgus || native) {
    g_DoubleByteLayout = {0x81, 0x40, 190, 1};
    return;
  }
  g_DoubleByteLayout = {0xA0, 0xA0, 94, 0};
  OpenStdFonts();
}

void OpenStdFonts() {
  static const int kStd[] = {0, 12, 16, 24, 32, 40, 48};
  for (int n : kStd) {
    // Opened into a local first, so a missing file leaves the slot's present font alone. The copy
    // then hands the FILE to the slot, and f going out of scope closes nothing.
    EmuFontFile f;
    if (OpenEmuFont(&f, std::string(kSetFolder) + std::to_string(n) + "_tarn.DZK")) {
      CloseEmuFont(&g_handles[n]);
      g_handles[n] = f;
    }
  }
}

// A null or empty font still yields a table, built from no bytes. A failed write is only reported,
// and the caller keeps the table in memory.
void LoadGapTable(const EmuFontFile* font, std::vector<uint8_t>* table) {
  std::vector<uint8_t> image(font != nullptr && font->size > 0 ? size_t(std::min<int64_t>(font->size, fonts::AsciiFontSize())) : 0);
  if (!image.empty()) ReadFontBytes(font, 0, image.data(), image.size());
  *table = fonts::BuildAsciiGapTable(image.data(), image.size());
  std::string error;
  if (!plat::WriteFile(WritablePath(kResFolder, "0_tarn.gap"), *table, &error))
    ConsolePrintf("font gap table not written: %s\n", error.c_str());
}

// Returning 1 leaves the font list untouched, so the caller has to load the saved table. Returning
// 0 means the list was rebuilt here from the scan, and is empty if the scan was.
int CreateFontFileRes() {
  if (plat::FileExists(EmuPath(std::string(kResFolder) + "fontfile.res"))) return 1;
  FreeFontList();
  if (g_FontScanList.empty()) return 0;
  std::vector<uint8_t> out;
  for (const FontScanEntry& s : g_FontScanList) {
    EmuFontEntry* e = g_fontList.emplace_back(std::make_unique<EmuFontEntry>()).get();
    e->record[0] = 1;
    // Both kinds are below 0x80, so every entry built from a scan is treated as headerless.
    e->record[fonts::kResKind] = s.number == 0 ? 1 : 2;
    // The number doubles as the pixel size: 16_tarn.DZK becomes a 16 x 16 font number 16. Only the
    // low byte fits, so 300 would be stored as 44.
    e->record[fonts::kResWidth] = e->record[fonts::kResHeight] = e->record[fonts::kResNumber] =
        static_cast<uint8_t>(s.number & 0xFF);
    // The name is the path past the staging folder (the bare name for files found elsewhere, as
    // the DGUS folder's); the file is opened where the scan found it.
    std::string name = s.path.size() > kSetFolderLen && s.path.compare(0, kSetFolderLen, kSetFolder) == 0
                           ? s.path.substr(kSetFolderLen)
                           : s.path.substr(s.path.find_last_of("\\/") == std::string::npos ? 0 : s.path.find_last_of("\\/") + 1);
    // One byte is held back, and the record starts zeroed, so the stored name always ends in a
    // zero.
    name.resize(std::min(name.size(), fonts::kFontResNameSize - 1));
    std::memcpy(e->record + fonts::kFontResNameOffset, name.data(), name.size());
    // The result is ignored: a font that fails to open keeps its place in the list and its glyphs
    // read as empty.
    OpenEmuFont(&e->font, s.path);
    if (s.number == 0) LoadGapTable(&e->font, &e->gap);
    out.insert(out.end(), e->record, e->record + fonts::kFontResRecordSize);
  }
  std::string error;
  if (!plat::WriteFile(WritablePath(kResFolder, "fontfile.res"), out, &error))
    ConsolePrintf("font list not written: %s\n", error.c_str());
  return 0;
}

int LoadFontFileRes(const char* stagedPath) {
  std::vector<uint8_t> bytes;
  // An unreadable table returns before the list is freed, so the current fonts stay in use.
  if (stagedPath == nullptr || !plat::ReadFile(EmuPath(stagedPath), bytes)) return -1;
  FreeFontList();
  for (const std::vector<uint8_t>& rec : fonts::ParseFontRes(bytes)) {
    EmuFontEntry* e = g_fontList.emplace_back(std::make_unique<EmuFontEntry>()).get();
    std::memcpy(e->record, rec.data(), fonts::kFontResRecordSize);
    // The work area is run-time state, so whatever the saved record holds there is dropped.
    std::memset(e->record + fonts::kFontResWorkOffset, 0, fonts::kFontResWorkSize);
    const std::string name = fonts::FontResName(e->record);
    // A damaged or foreign table could name a file outside the font folder: such a font stays shut.
    if (!plat::IsPlainName(name)) {
      ConsolePrintf("fontfile.res: font name \"%s\" is not a plain file name, not opened\n", name.c_str());
      continue;
    }
    OpenEmuFont(&e->font, kSetFolder + name);
    // Swaps a four-character extension: 0_tarn.DZK gives 0_tarn.gap, the name LoadGapTable writes.
    std::string gapName = name.size() >= 4 ? name.substr(0, name.size() - 4) + ".gap" : name + ".gap";
    if (plat::ReadFile(EmuPath(kResFolder + gapName), e->gap) && !e->gap.empty())
      e->gap.resize(fonts::kGapTableSize, 0);  // a short table reads blank past its end
    else
      e->gap.clear();
  }
  return -1;
}

// The scan has to come first, because CreateFontFileRes builds its records from g_FontScanList.
void EmuFontStartup() {
  OpenFontByNumber();
  if (CreateFontFileRes() == 1) LoadFontFileRes("tmpEmu\\Tarn_Set\\Tarn_Res\\fontfile.res");
}

void ResetFonts() {
  FreeFontList();
  for (EmuFontFile& f : g_handles) CloseEmuFont(&f);
  g_FontScanList.clear();
  g_DoubleByteLayout = {65, 65, 94, 0};
}

void (*g_EmuFontStartup)() = EmuFontStartup;

// The first match in list order wins. Numbers are stored in one byte, so nothing above 255 is
// found.
const EmuFontEntry* FindFontEntry(int number) {
  for (const auto& e : g_fontList)
    if (e->Number() == number) return e.get();
  return nullptr;
}

int FontListCount() { return static_cast<int>(g_fontList.size()); }
const EmuFontEntry* FontListAt(int index) {
  return index >= 0 && index < FontListCount() ? g_fontList[size_t(index)].get() : nullptr;
}

void SelectFontPair(int number, const EmuFontEntry** single, const EmuFontEntry** dbl) {
  *single = nullptr;
  *dbl = nullptr;
  // Numbers from 10 up name a double-byte font that needs a single-byte partner; lower ones are
  // single-byte fonts used alone. If the double-byte font is missing, both results stay null.
  if (number >= 10) {
    *dbl = FindFontEntry(number);
    if (*dbl == nullptr) return;
    // Kinds above 128 pair with the lowest-numbered font present from 1 to 9. Other kinds, or none
    // of those present, fall back to font 0.
    if ((*dbl)->Kind() > 128)
      for (int k = 1; k <= 9; ++k)
        if ((*single = FindFontEntry(k)) != nullptr) return;
    *single = FindFontEntry(0);
    return;
  }
  *single = FindFontEntry(number);
}

// After a 4-byte head come 6-byte entries, 96 characters from code 32 for each width from 4 up.
// Width 8 and character 65 give 4 + 6 * (4 * 96 + 33) = 2506.
int64_t IndexedAsciiEntryOffset(int w, int c) { return 4 + 6 * (int64_t(w - 4) * 96 + c - 32); }

// Glyphs are s x s cells with whole-byte rows. In the 0x81/0x40/190 layout, code 0xB0A1 at size 16
// has index 47 * 190 + 97 - 1 = 9026 and offset 9026 * 32 = 288832. Codes below the bases can come
// out negative, which ReadDoubleByteGlyph rejects.
int64_t DoubleByteGlyphOffset(int s, int code) {
  const int lead = (code >> 8) & 0xFF, trail = code & 0xFF;
  int64_t i = int64_t(lead - g_DoubleByteLayout.leadBase) * g_DoubleByteLayout.perLead + trail -
              g_DoubleByteLayout.trailBase;
  // Trail 0x7F has no glyph in GBK, so the trails after it move down by one.
  if (g_DoubleByteLayout.gbk && trail >= 0x80) --i;
  return int64_t(s) * ((s + 7) / 8) * i;
}

// Always returns n bytes; the read's result is dropped, so an unreadable range comes back as
// zeros, not as an empty buffer.
std::vector<uint8_t> ReadRawGlyph(const EmuFontFile* font, int64_t offset, size_t n) {
  std::vector<uint8_t> out(n, 0);
  if (n > 0) ReadFontBytes(font, offset, out.data(), n);
  return out;
}

// The offset means different things by font: the glyph's bitmap in a headerless font, its 6-byte
// index entry in one with a header.
std::vector<uint8_t> ReadAsciiGlyph(const EmuFontEntry* font, int64_t offset, int w, int h) {
  if (font == nullptr || w <= 0 || h <= 0 || w > 255 || h > 255) return {};
  if (font->Headerless()) {
    const size_t n = size_t(h) * size_t((w + 7) / 8);
    // Checked here because ReadRawGlyph would return a blank glyph instead of the empty buffer
    // that signals failure. A closed font has size 0 and ends here too.
    if (offset < 0 || offset >= font->font.size) return {};
    return ReadRawGlyph(&font->font, offset, n);
  }
  uint8_t entry[6];
  if (!ReadFontBytes(&font->font, offset, entry, 6)) return {};
  return ReadPackedGlyph(&font->font, Get32BE(entry), w, h, w, h);
}

std::vector<uint8_t> ReadDoubleByteGlyph(const EmuFontEntry* font, int code) {
  if (font == nullptr || font->font.file == nullptr) return {};
  const int w = font->Width(), h = font->Height();
  if (w <= 0 || h <= 0) return {};
  if (font->Headerless()) {
    const int64_t off = DoubleByteGlyphOffset(w, code);
    if (off < 0 || off >= font->font.size) return {};
    return ReadRawGlyph(&font->font, off, size_t(h) * size_t((w + 7) / 8));
  }
  // The first two bytes give the glyph size used in the file; ReadPackedGlyph fits it to the
  // record's width and height.
  uint8_t head[4];
  if (!ReadFontBytes(&font->font, 0, head, 4)) return {};
  const int lead = (code >> 8) & 0xFF, trail = code & 0xFF;
  int64_t g = 0;
  uint8_t b[6];
  if (font->Kind() == fonts::kSetCustom) {
    // Custom sets are searched in order: each 6-byte entry holds a 4-byte glyph position, then its
    // 2-byte code. Without a match g stays 0, which ReadPackedGlyph turns into an empty buffer.
    for (int k = 0; k < fonts::kCustomEntries; ++k) {
      if (!ReadFontBytes(&font->font, 4 + 6 * int64_t(k), b, 6)) break;
      if (Get16BE(b + 4) == code) {
        g = Get32BE(b);
        break;
      }
    }
  } else {
    // Stays -1 for a code outside the set. For 0xB0A1, low digit 2 gives 15 * 94 + 0 = 1410, whose
    // position is stored at 4 + 4 * 1410 = 5644; low digit 5 gives 9026, at 36108.
    int64_t i = -1;
    if ((font->Kind() & 0x0F) == 2 && lead >= 0xA1 && trail >= 0xA1 && lead <= 0xFE && trail <= 0xFE)
      i = int64_t(lead - 0xA1) * 94 + (trail - 0xA1);
    else if ((font->Kind() & 0x0F) == 5 && lead >= 0x81 && trail >= 0x40 && trail != 0x7F)
      i = int64_t(lead - 0x81) * 190 + (trail - 0x40) - (trail >= 0x80 ? 1 : 0);
    if (i < 0 || !ReadFontBytes(&font->font, 4 + 4 * i, b, 4)) return {};
    g = Get32BE(b);
  }
  return ReadPackedGlyph(&font->font, g, head[0], head[1], w, h);
}

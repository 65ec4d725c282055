/*
 * Fetches single icons out of numbered library files, keeping each library open once it has
 * delivered an icon. A request first searches the cache by library number; on a miss the file name
 * comes from the finder (DGUS) or the name list, the file's head is parsed into an index, and the
 * icon is read through it. The cache is keyed by number alone, so both setters empty it.
 */
#include "emulator/project/IconLibrary.h"

#include <cstdio>
#include <memory>

#include "emulator/state/EmuPaths.h"
#include "platform/fs/Fs.h"
#include "shared/image/ImageLibrary.h"

namespace {

struct CachedLibrary {
  int lib = 0;
  FILE* file = nullptr;
  bool dgus = false;
  LibraryIndex index;  // parsed from the file's first 1024 bytes
  // The early returns of OpenAndFetch rely on this to close the file.
  ~CachedLibrary() {
    if (file) std::fclose(file);
  }
};

std::vector<std::unique_ptr<CachedLibrary>> g_cache;
std::vector<std::string> g_names;
int g_count = 0;  // the project's library count
bool g_dgus = false;
IconFileFinder g_finder = nullptr;

constexpr uint32_t kDgusTag0 = 105;
constexpr uint32_t kDgusTag1 = 99;

ImageRecord* ReadIcon(const CachedLibrary& c, int n) {
  if (!c.index.Usable(n)) return nullptr;
  ImageRecord* rec = ReadLibraryEntry(c.file, c.index, n);
  if (rec && c.dgus) {
    rec->tag[0] = kDgusTag0;
    rec->tag[1] = kDgusTag1;
  }
  return rec;
}

// Opens a library file, reads its head and fetches icon n; the library is cached only when the
// icon exists.
ImageRecord* OpenAndFetch(int m, int n, const std::string& path, bool dgus) {
  auto c = std::make_unique<CachedLibrary>();
  c->lib = m;
  c->dgus = dgus;
  c->file = plat::OpenFile(path, "rb");
  if (!c->file) return nullptr;
  uint8_t head[kLibraryHeadBytes];
  const size_t got = std::fread(head, 1, sizeof head, c->file);
  // The real file length goes to the index parser along with the head bytes.
  if (std::fseek(c->file, 0, SEEK_END) != 0) return nullptr;
  const long end = std::ftell(c->file);
  if (end < 0 ||
      !ParseLibraryIndex(head, got, uint64_t(end), dgus ? LibraryFormat::kIco : LibraryFormat::kIlib, &c->index))
    return nullptr;
  ImageRecord* rec = ReadIcon(*c, n);
  if (rec) g_cache.push_back(std::move(c));
  return rec;
}

bool EndsWithIco(const std::string& name) {
  if (name.size() < 4) return false;
  const std::string tail = name.substr(name.size() - 4);
  return tail == ".ico" || tail == ".ICO";
}

}  // namespace

// Names, count and finder stay, so the next fetch simply reopens its file.
void IconLibReset() { g_cache.clear(); }

void IconLibSetList(const std::vector<std::string>& names, int count) {
  IconLibReset();
  g_names = names;
  g_count = count < 0 ? 0 : count;
}

void IconLibSetList(const std::vector<std::string>& names) { IconLibSetList(names, int(names.size())); }

// IconLibSetList leaves this switch alone: while it is on, the name list is not consulted.
void IconLibSetDgus(bool dgus, IconFileFinder finder) {
  IconLibReset();
  g_dgus = dgus;
  g_finder = finder;
}

ImageRecord* IconLibGetIcon(int m, int n) {
  if (n < 0) return nullptr;
  for (const auto& c : g_cache)
    if (c->lib == m) return ReadIcon(*c, n);
  if (n >= kIcoSlots) return nullptr;
  if (g_dgus) {
    const std::string name = g_finder ? g_finder(m) : std::string();
    if (!plat::IsPlainName(name)) return nullptr;
    return OpenAndFetch(m, n, EmuPath("tmpemu\\DWIN_SET\\" + name), true);
  }
  // Both bounds count: with a count of 5 and 3 names, library 3 gives null.
  if (m < 0 || m >= g_count || size_t(m) >= g_names.size() || !plat::IsPlainName(g_names[size_t(m)]))
    return nullptr;
  const std::string& name = g_names[size_t(m)];
  // An icon file listed by an own project is parsed and tagged like a DGUS one.
  if (EndsWithIco(name)) return OpenAndFetch(m, n, EmuPath("tmpemu\\Tarn_Set\\Tarn_Res\\" + name), true);
  return OpenAndFetch(m, n, EmuPath("tmpEmu\\Tarn_Set\\Tarn_Res\\" + name), false);
}

ImageRecord* GetIconImage(int m, int n) { return IconLibGetIcon(m, n); }

void FreeIconImage(ImageRecord* icon) { ReleaseImage(&icon); }

/*
 * Keeps page pictures decoded to screen size in a shared store and hands them out as shared
 * pointers. A lookup stamps the file, compares that with the stored stamp under the lock, and on a
 * miss decodes with the lock released, so other lookups do not wait for a decode and two threads
 * may read the same file at once. A list holds the entries in order of use, a map finds them by
 * key, and a running byte total decides when entries leave the tail.
 */
#include "emulator/render/draw/ScreenPictures.h"

#include <sys/stat.h>

#include <list>
#include <mutex>
#include <unordered_map>

#include "emulator/project/ProjectLoader.h"
#include "emulator/render/draw/PictureFile.h"
#include "emulator/render/draw/ScreenImage.h"
#include "platform/fs/Fs.h"

namespace {

// What identifies one version of a file.
struct FileStamp {
  bool found = false;
  int64_t size = 0;
  int64_t mtimeSec = 0, mtimeNsec = 0;
  uint64_t inode = 0, device = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  bool ok = ::stat(path.c_str(), &st) == 0;
  if (!ok) {
    const std::string resolved = plat::ResolvePath(path);  // staged names are matched case-insensitively
    ok = !resolved.empty() && ::stat(resolved.c_str(), &st) == 0;
  }
  // A file that is not there gives a stamp with found unset, and LoadScreenPicture neither matches
  // nor stores an entry for such a stamp.
  if (!ok) return FileStamp{};
  return FileStamp{true, int64_t(st.st_size), int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec),
                   uint64_t(st.st_ino), uint64_t(st.st_dev)};
}

struct Entry {
  std::string key;
  FileStamp stamp;
  std::shared_ptr<const ScreenPicture> picture;
  size_t bytes;
};

struct Store {
  std::mutex lock;
  std::list<Entry> order;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> byKey;
  size_t bytes = 0;
  size_t budget = kScreenPictureBudget;
  size_t reads = 0;

  // The map entry goes first, because the key passed to erase lives in the list node.
  void Drop(std::list<Entry>::iterator it) {
    bytes -= it->bytes;
    byKey.erase(it->key);
    order.erase(it);
  }
  void Trim() {
    while (bytes > budget && !order.empty()) Drop(std::prev(order.end()));
  }
};

// Never destroyed: exit handlers that reset the emulator may still clear it.
Store& TheStore() {
  static Store* store = new Store;
  return *store;
}

std::shared_ptr<ScreenPicture> ReadPicture(const std::string& path, int width, int height) {
  auto picture = std::make_shared<ScreenPicture>();
  picture->image = CreatImage(width, height, 2);
  if (picture->image == nullptr) return nullptr;
  switch (PictureFileToRgb565(path, picture->image)) {
    case ScreenFit::kDrawn:
      return picture;
    case ScreenFit::kNotShown:
      // A null image is a valid result here: the picture is kept at zero bytes, so showing it
      // again does not read the file again.
      ReleaseImage(&picture->image);
      return picture;
    case ScreenFit::kOtherSize: {
      DecodedPicture* decoded = DecodePagePicture(path);
      if (decoded == nullptr) return nullptr;
      picture->scaled = true;
      if (!PutPictureOnScreenImage(picture->image, decoded)) ReleaseImage(&picture->image);
      FreeDecodedPicture(decoded);
      return picture;
    }
    default:
      return nullptr;
  }
}

}  // namespace

std::shared_ptr<const ScreenPicture> LoadScreenPicture(const std::string& path, int width, int height) {
  if (path.empty() || width < 1 || height < 1) return nullptr;
  const std::string key = std::to_string(width) + "x" + std::to_string(height) + ":" + path;
  // The stamp is taken before the read. If the file changes during the decode, the entry carries
  // the older stamp and the next call reads the file again.
  const FileStamp stamp = StampOf(path);
  Store& s = TheStore();
  {
    std::lock_guard<std::mutex> hold(s.lock);
    auto it = s.byKey.find(key);
    if (it != s.byKey.end()) {
      if (stamp.found && it->second->stamp == stamp) {
        // Splicing moves the node without invalidating the iterator held in byKey.
        s.order.splice(s.order.begin(), s.order, it->second);
        return it->second->picture;
      }
      s.Drop(it->second);
    }
  }
  std::shared_ptr<ScreenPicture> picture = ReadPicture(path, width, height);
  std::lock_guard<std::mutex> hold(s.lock);
  ++s.reads;
  if (picture == nullptr || !stamp.found) return picture;
  const size_t bytes = picture->image ? size_t(picture->image->size) : 0;
  auto it = s.byKey.find(key);  // another thread may have read it meanwhile
  if (it != s.byKey.end()) s.Drop(it->second);
  if (bytes <= s.budget) {
    s.order.push_front(Entry{key, stamp, picture, bytes});
    s.byKey[key] = s.order.begin();
    s.bytes += bytes;
    // The new entry sits at the front and fits the budget by itself, so trimming stops before it
    // reaches it.
    s.Trim();
  }
  return picture;
}

void ClearScreenPictures() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.lock);
  // Pictures still held elsewhere outlive this through their shared pointers.
  s.byKey.clear();
  s.order.clear();
  s.bytes = 0;
}

namespace {
// A project loading drops the pictures of the one before (the loader calls it without knowing
// the cache).
struct InstallProjectPicturesClear {
  InstallProjectPicturesClear() { g_ClearProjectPictures = ClearScreenPictures; }
} g_installProjectPicturesClear;
}  // namespace

void SetScreenPictureBudget(size_t bytes) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.lock);
  s.budget = bytes;
  s.Trim();
}

ScreenPictureCounts ScreenPictureTally() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.lock);
  return ScreenPictureCounts{s.order.size(), s.bytes, s.reads};
}

#include "platform/fs/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/fs/Fs.h"
#include "platform/fs/LateRemoval.h"

namespace plat {
namespace {

std::atomic<SaveFileFaultHook> g_faultHook{nullptr};
std::atomic<unsigned> g_tempCounter{0};
constexpr SaveFileCalls kSystemCalls{::fsync, ::close, ::rename};
std::atomic<const SaveFileCalls*> g_calls{&kSystemCalls};

const SaveFileCalls& Calls() { return *g_calls.load(std::memory_order_acquire); }

// Writeback of a large file is started every few megabytes, so the disk works while the rest is
// still being made and the sync before the rename waits for little more than the last piece.
constexpr size_t kWritebackStep = 2u << 20;

// Starts writing [from, to) to the disk without waiting for it; the sync still decides. A file
// system that cannot do it (or a failure) only leaves everything to the sync.
void StartWriteback(int fd, size_t from, size_t to) {
  if (to > from) ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(to - from),
                                   SYNC_FILE_RANGE_WRITE);
}

int InjectedFault(SaveFileStep step, const std::string& path) {
  SaveFileFaultHook hook = g_faultHook.load(std::memory_order_acquire);
  return hook ? hook(step, path.c_str()) : 0;
}

// The folder part as a path that can be opened ("." for a bare name).
std::string FolderForSync(const std::string& target) {
  std::string folder = FolderOf(target);
  return folder.empty() ? std::string(".") : folder;
}

}  // namespace

SaveFile::SaveFile(const std::string& path) : target_(WritingPath(path)) {
  if (target_.empty() || FileNameOf(target_).empty()) {
    target_ = ToSlashes(path);
    Fail(EINVAL);
    return;
  }
  if (int e = InjectedFault(SaveFileStep::Create, target_)) {
    Fail(e);
    return;
  }
  // A name of its own per attempt, so two writers of one file never share a temporary file; 0666
  // lets the umask decide the mode of a new file, as a plain create would.
  const std::string base = FolderOf(target_) + "." + FileNameOf(target_) + "." +
                           std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = base + std::to_string(g_tempCounter.fetch_add(1)) + ".tmp";
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temp_.clear();
    Fail(errno);
    return;
  }
  // The new file keeps the permissions of the one it replaces.
  struct stat st;
  if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd_, st.st_mode & 07777);
}

SaveFile::~SaveFile() {
  if (!committed_) Discard();
  if (replaced_ >= 0) CloseLater(replaced_);
}

void SaveFile::Fail(int err) {
  if (err_ == 0) err_ = err ? err : EIO;
}

void SaveFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool SaveFile::Write(const void* data, size_t size) {
  if (err_ || committed_) return false;
  if (int e = InjectedFault(SaveFileStep::Write, target_)) {
    Fail(e);
    return false;
  }
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
      return false;
    }
    if (n == 0) {
      Fail(EIO);
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
    written_ += static_cast<size_t>(n);
  }
  if (written_ - started_ >= kWritebackStep) {
    StartWriteback(fd_, started_, written_);
    started_ = written_;
  }
  return true;
}

bool SaveFile::Sync() {
  if (committed_ || synced_) return err_ == 0;
  synced_ = true;
  const SaveFileCalls& calls = Calls();
  if (err_ == 0) {
    if (int e = InjectedFault(SaveFileStep::Sync, target_)) Fail(e);
    else if (calls.fsync(fd_) != 0) Fail(errno);
  }
  if (fd_ >= 0) {
    if (calls.close(fd_) != 0) Fail(errno);
    fd_ = -1;
  }
  if (err_ != 0) Discard();
  return err_ == 0;
}

bool SaveFile::Place() {
  if (committed_) return err_ == 0;
  if (!Sync()) return false;
  // The file being replaced is held open across the rename, so the rename does not wait for its
  // pages and blocks to be freed; the descriptor is closed on the late-removal worker.
  if (int e = InjectedFault(SaveFileStep::Rename, target_)) Fail(e);
  else {
    replaced_ = ::open(target_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (Calls().rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  }
  if (err_ != 0) {
    if (replaced_ >= 0) ::close(replaced_);
    replaced_ = -1;
    Discard();
    return false;
  }
  temp_.clear();
  committed_ = true;
  return true;
}

void SaveFile::FlushFolder() {
  // The rename itself reaches the disk with the folder; a folder that cannot be synced does not
  // undo a replace that has happened.
  const SaveFileCalls& calls = Calls();
  int dir = ::open(FolderForSync(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    calls.fsync(dir);
    calls.close(dir);
  }
  CloseLater(replaced_);
  replaced_ = -1;
}

bool SaveFile::Commit() {
  if (committed_) return err_ == 0;
  if (!Place()) return false;
  FlushFolder();
  return true;
}

namespace {

// work(f) for every file at once: the first on the calling thread, the others on threads of their
// own.
void AtOnce(const std::vector<SaveFile*>& files, void (*work)(SaveFile*)) {
  std::vector<std::thread> others;
  for (size_t i = 1; i < files.size(); ++i) others.emplace_back(work, files[i]);
  if (!files.empty()) work(files[0]);
  for (std::thread& t : others) t.join();
}

}  // namespace

size_t CommitTogether(SaveFile* const* files, size_t count) {
  AtOnce(std::vector<SaveFile*>(files, files + count), [](SaveFile* f) { f->Sync(); });
  size_t placed = 0;
  while (placed < count && files[placed]->Place()) ++placed;
  // One sync a folder: the renames of files that share one reach the disk with it.
  std::vector<SaveFile*> syncing;
  std::vector<std::string> folders;
  for (size_t i = 0; i < placed; ++i) {
    std::string folder = FolderForSync(files[i]->target_);
    if (std::find(folders.begin(), folders.end(), folder) != folders.end()) {
      CloseLater(files[i]->replaced_);
      files[i]->replaced_ = -1;
      continue;
    }
    folders.push_back(std::move(folder));
    syncing.push_back(files[i]);
  }
  AtOnce(syncing, [](SaveFile* f) { f->FlushFolder(); });
  return placed;
}

std::string SaveFile::Error() const {
  if (err_ == 0) return std::string();
  return target_ + ": " + std::strerror(err_);
}

bool SaveWholeFile(const std::string& path, const void* data, size_t size, std::string* error) {
  SaveFile out(path);
  if (size > 0) out.Write(data, size);
  const bool ok = out.Commit();
  if (!ok && error) *error = out.Error();
  return ok;
}

bool WriteNewFile(const std::string& path, const void* data, size_t size, std::string* error,
                  SyncGroup* group) {
  const std::string target = ToSlashes(path);
  int err = InjectedFault(SaveFileStep::Create, target);
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
  const int fd = err ? -1 : ::open(target.c_str(), flags, 0666);
  if (fd < 0 && err == 0) err = errno;
  if (fd >= 0) {
    const size_t total = size;
    err = InjectedFault(SaveFileStep::Write, target);
    for (const char* p = static_cast<const char*>(data); err == 0 && size > 0;) {
      const ssize_t n = ::write(fd, p, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) err = n < 0 ? errno : EIO;
      else {
        p += n;
        size -= static_cast<size_t>(n);
      }
    }
    if (err == 0 && group) {
      StartWriteback(fd, 0, total);
      group->Add(fd, target);
      return true;
    }
    if (err == 0) err = InjectedFault(SaveFileStep::Sync, target);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) ::unlink(target.c_str());
  }
  if (err != 0 && error) *error = target + ": " + std::strerror(err);
  return err == 0;
}

bool LinkOrCopyNewFile(const std::string& from, const std::string& to, bool link,
                       std::string* error, SyncGroup* group, bool* linked) {
  const std::string source = ToSlashes(from), target = ToSlashes(to);
  if (linked) *linked = false;
  if (link) {
    const int err = InjectedFault(SaveFileStep::Create, target);
    if (err == 0 && ::link(source.c_str(), target.c_str()) == 0) {
      if (linked) *linked = true;
      return true;
    }
    if (err != 0) {
      if (error) *error = target + ": " + std::strerror(err);
      return false;
    }
  }
  std::vector<uint8_t> bytes;
  if (!ReadFile(source, bytes)) {
    if (error) *error = source + ": " + std::strerror(errno ? errno : EIO);
    return false;
  }
  return WriteNewFile(target, bytes.data(), bytes.size(), error, group);
}

SyncGroup::~SyncGroup() {
  for (const File& f : files_) ::close(f.fd);
}

void SyncGroup::Add(int fd, const std::string& path) {
  constexpr size_t kMostOpen = 32;
  if (files_.size() >= kMostOpen) {
    SyncOne(0);
    files_.erase(files_.begin());
  }
  files_.push_back({fd, path});
}

bool SyncGroup::SyncOne(size_t index) {
  const File& f = files_[index];
  int err = InjectedFault(SaveFileStep::Sync, f.path);
  if (err == 0 && ::fsync(f.fd) != 0) err = errno;
  if (::close(f.fd) != 0 && err == 0) err = errno;
  if (err == 0) return true;
  ::unlink(f.path.c_str());
  if (error_.empty()) error_ = f.path + ": " + std::strerror(err);
  return false;
}

bool SyncGroup::Sync(std::string* error) {
  for (size_t i = 0; i < files_.size(); ++i) SyncOne(i);
  files_.clear();
  if (!error_.empty() && error) *error = error_;
  return error_.empty();
}

bool SyncFolder(const std::string& folder) {
  std::string f = ToSlashes(folder);
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  const int dir = ::open(f.empty() ? "." : f.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool ok = ::fsync(dir) == 0;
  ::close(dir);
  return ok;
}

void SetSaveFileFaultHook(SaveFileFaultHook hook) {
  g_faultHook.store(hook, std::memory_order_release);
}

void SetSaveFileCalls(const SaveFileCalls* calls) {
  g_calls.store(calls ? calls : &kSystemCalls, std::memory_order_release);
}

}  // namespace plat

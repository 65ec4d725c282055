// Replacing a whole file so that a failure never leaves it half written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Writes go to a temporary file in the target's folder; Commit flushes it to the disk and renames
// it over the target. Until Commit succeeds the old file stays as it was, and a SaveFile dropped
// without a successful Commit removes its temporary file. Error() names the target path and the
// system's reason of the first failure.
//
//   plat::SaveFile out(path);
//   out.Write(bytes.data(), bytes.size());
//   if (!out.Commit()) report(out.Error());
class SaveFile {
 public:
  explicit SaveFile(const std::string& path);
  ~SaveFile();
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  // False once anything failed; later writes are skipped.
  bool Write(const void* data, size_t size);
  bool Write(const std::vector<uint8_t>& data) { return Write(data.data(), data.size()); }
  bool Write(const std::string& text) { return Write(text.data(), text.size()); }
  // Flush, sync, close, rename, sync of the folder. False (with Error set) when any step failed or
  // an earlier write did.
  bool Commit();
  // The first step of Commit alone: the temporary file synced to the disk and closed; nothing is
  // replaced yet. Commit (or CommitTogether) then only puts it in place. False (with Error set)
  // when it failed or an earlier write did.
  bool Sync();

  bool Ok() const { return err_ == 0; }
  const std::string& Path() const { return target_; }  // the file that is replaced
  std::string Error() const;                           // "" while Ok()

 private:
  friend size_t CommitTogether(SaveFile* const* files, size_t count);
  void Fail(int err);
  void Discard();
  bool Place();        // the rename, after Sync; the replaced file is held in replaced_
  void FlushFolder();  // the rename's folder to the disk; the replaced file let go

  std::string target_;
  std::string temp_;
  int fd_ = -1;
  int err_ = 0;
  size_t written_ = 0;  // bytes written so far
  size_t started_ = 0;  // bytes whose writeback has been started
  int replaced_ = -1;   // the file the rename replaced, held open until its folder is synced
  bool synced_ = false;
  bool committed_ = false;
};

// Files that replace their targets as one save: all are synced at once (each on a thread of its
// own, so their flushes share the disk's), then renamed in the order given while each is whole,
// stopping at the first that failed or could not be renamed (the later ones stay uncommitted and
// their targets as they were), then the folders of the renamed ones are synced at once. Returns
// how many were put in place; the failure is in that file's Error().
size_t CommitTogether(SaveFile* const* files, size_t count);

// One-shot form: the whole of `data` replaces `path`. On failure *error (may be null) gets
// SaveFile::Error().
bool SaveWholeFile(const std::string& path, const void* data, size_t size,
                   std::string* error = nullptr);

// A new file inside a folder of the caller's own that is put in place whole later (a work folder
// renamed over the old one): written straight, without a temporary file and rename of its own,
// and synced to the disk. Fails when `path` exists; a failure removes what was written and puts
// the path and reason into *error (may be null). The folder is synced by SyncFolder before it
// is renamed.
//
// With a SyncGroup, the file's writeback is only started and the group keeps it open; the
// group's Sync waits for it with the others, so many files share the disk's flushes and the
// writer goes on making the next file meanwhile.
class SyncGroup;
bool WriteNewFile(const std::string& path, const void* data, size_t size,
                  std::string* error = nullptr, SyncGroup* group = nullptr);

// `to` made in the same way from the file `from`, which is on the disk already (synced when it
// was written): a hard link of it where one can be made, else (another file system, one without
// links) a copy written by WriteNewFile. With link false, always a copy. *linked (may be null)
// tells whether `to` is a link of `from`, the same file.
bool LinkOrCopyNewFile(const std::string& from, const std::string& to, bool link,
                       std::string* error = nullptr, SyncGroup* group = nullptr,
                       bool* linked = nullptr);

// New files written by one thread whose sync is waited for together. It keeps at most a few
// dozen files open: past that, the oldest is synced (its writeback long started) and closed.
// A file that fails to sync is removed; the error names it. Dropped without Sync, the files are
// closed unsynced (the caller removes its work folder).
class SyncGroup {
 public:
  SyncGroup() = default;
  ~SyncGroup();
  SyncGroup(const SyncGroup&) = delete;
  SyncGroup& operator=(const SyncGroup&) = delete;

  // Syncs and closes every file still open; false with *error (may be null) naming the first
  // file that failed, also one synced early when the group was full.
  bool Sync(std::string* error = nullptr);

 private:
  friend bool WriteNewFile(const std::string&, const void*, size_t, std::string*, SyncGroup*);
  void Add(int fd, const std::string& path);
  bool SyncOne(size_t index);

  struct File {
    int fd;
    std::string path;
  };
  std::vector<File> files_;
  std::string error_;
};
// Flushes a folder's entries (new files, renames) to the disk. False when it cannot be opened
// or synced.
bool SyncFolder(const std::string& folder);

// Test seam: a hook that may fail a step of every SaveFile by returning an errno value (0 lets
// the step run). Steps are Create (the temporary file), Write, Sync and Rename; `path` is the
// target. nullptr removes the hook. Not for use by the programs.
enum class SaveFileStep { Create, Write, Sync, Rename };
using SaveFileFaultHook = int (*)(SaveFileStep step, const char* path);
void SetSaveFileFaultHook(SaveFileFaultHook hook);

// Test seam: the system calls by which SaveFile::Commit puts a file in place (the sync and close
// of the temporary file, the rename, the sync of the folder), replaceable to watch their order.
// nullptr restores the system's own. Not for use by the programs.
struct SaveFileCalls {
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
};
void SetSaveFileCalls(const SaveFileCalls* calls);

}  // namespace plat

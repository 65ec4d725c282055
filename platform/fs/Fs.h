// File-system helpers in place of the Windows file API.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// Resolves `path` for reading: where a component does not exist with its exact spelling, the
// single entry of its folder that matches case-insensitively is taken. Returns the path that
// exists, or "" when none does. Backslashes are taken as separators.
std::string ResolvePath(const std::string& path);

// Whether two names are one file for ResolvePath and WritingPath: equal but for ASCII case.
bool EqualNoCase(const std::string& a, const std::string& b);

// The path a writer creates or replaces: an existing file of another case is reused so no twin is
// made beside it, and the folder is found case-insensitively; otherwise the given spelling.
std::string WritingPath(const std::string& path);

// fopen for reading through ResolvePath; writing modes open WritingPath. For a stream that is
// written as it goes (a log, a script's file); whole files go through SaveFile.
FILE* OpenFile(const std::string& path, const char* mode);

// Whole file into `out`; false when it cannot be opened or read.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out);
// Whole file into `out` when it holds at most maxBytes, its size checked before anything is read
// (a file that grows past it while read is refused too); `out` is empty unless kRead.
enum class ReadLimit { kRead, kTooLong, kFailed };
ReadLimit ReadFileAtMost(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out);

// A regular file (through ResolvePath) opened for reading in pieces. Anything else in its place
// (a folder, a FIFO, a device) is not opened, and never waited on.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // The size when it was opened; a file that changes since may hold more or less.
  uint64_t Size() const { return size_; }
  // Up to n bytes from the read position: their count, 0 at the end, -1 on an error.
  ptrdiff_t Read(void* out, size_t n);

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};
// Replaces the file by `data` through a SaveFile (SaveFile.h): on failure the old file stays as it
// was and *error (may be null) names the path and the reason.
bool WriteFile(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& data, std::string* error = nullptr);

bool FileExists(const std::string& path);    // a regular file, through ResolvePath

// What tells one state of a file from another without reading it: the file's device and inode,
// size and modification time. Invalid for a path that is not a regular file (not followed when it
// is a link).
struct FileStamp {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modifiedNs = 0;
  bool valid = false;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);
bool FolderExists(const std::string& path);  // a folder, through ResolvePath

// Creates the folder and every missing parent; true when it exists afterwards.
bool CreateFolder(const std::string& path);
// Copies one file; with failIfExists an existing target is left alone and false is returned.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);
// Copies a folder tree; on the first failure stops and stores the failing path in *failed.
bool CopyFolder(const std::string& from, const std::string& to, std::string* failed = nullptr);
// Names (not paths) of the entries of `folder` matching a wildcard pattern ("*.ilib", "*");
// case-insensitive match, sorted; files only unless withFolders.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern,
                                    bool withFolders = false);
// Deletes `path` and everything below it. Symbolic links are removed as links and never
// followed, so nothing outside `path` is touched. False when something could not be removed.
bool DeleteTree(const std::string& path);
// Deletes the files below `path`, keeping its folders.
bool DeleteFilesKeepFolders(const std::string& path);
bool DeleteFile(const std::string& path);

// Wildcard match with * and ?, case-insensitive for ASCII.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// A name that is safe to join to a folder: not empty, no separator, not "." or "..", no drive.
bool IsPlainName(const std::string& name);

// Backslashes to slashes; a folder path keeps or gets its trailing slash with EnsureSlash.
std::string ToSlashes(std::string path);
std::string EnsureSlash(std::string folder);
std::string FileNameOf(const std::string& path);   // after the last separator
std::string FolderOf(const std::string& path);     // up to and with the last separator
std::string CurrentDir();                          // ends with '/'
std::string ProgramDir();                          // folder of the running program, ends with '/'
// A file the programs ship beside themselves: `name` in the first of `folders` that holds it, else
// in the last one (where a missing file is then reported). Folders end with '/'.
std::string FindDataFile(const std::vector<std::string>& folders, const std::string& name);

}  // namespace plat

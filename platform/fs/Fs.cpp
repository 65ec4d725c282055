/*
 * Does file and folder work for callers whose paths may use backslashes or another case than the
 * disk. ResolvePath turns such a path into the spelling found on disk, and WritingPath builds on
 * it to choose where a new file goes; the reading, testing, listing, copying and deleting
 * functions pass their paths through ResolvePath before the system call. StampOf is an exception
 * and takes the spelling given. Reads run through InputFile and ReadToEnd, while whole-file writes
 * go to SaveWholeFile. No state is shared between calls, so each call looks at the disk afresh.
 */
#include "platform/fs/Fs.h"

#include "platform/fs/SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

namespace plat {
namespace {

// Unlike Exists, this looks at a link itself and not at what it points to, which keeps CopyFolder
// from descending through links.
bool LstatKind(const std::string& p, struct stat& st) { return ::lstat(p.c_str(), &st) == 0; }

bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }


// Empty components vanish, so "/a//b/" gives "a" and "b". The root slash is lost as well, so
// callers start from "/" themselves when the path is absolute.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// An empty folder stands for the current one and adds no slash, which would turn a relative name
// into one below the root.
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

std::string ToSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string EnsureSlash(std::string folder) {
  folder = ToSlashes(std::move(folder));
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string FileNameOf(const std::string& path) {
  std::string p = ToSlashes(path);
  size_t k = p.find_last_of('/');
  return k == std::string::npos ? p : p.substr(k + 1);
}

// The separator stays on the result: "a/b" gives "a/", while "b" gives an empty string.
std::string FolderOf(const std::string& path) {
  std::string p = ToSlashes(path);
  size_t k = p.find_last_of('/');
  return k == std::string::npos ? std::string() : p.substr(0, k + 1);
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

namespace {

// Every component between the slashes a name ("." and ".." are not; nor is an empty one, but
// the first of an absolute path).
bool PlainComponents(const std::string& path) {
  size_t start = path[0] == '/' ? 1 : 0;
  for (;;) {
    // For the last component find returns npos, which min turns into the end of the path. In
    // "a/.." the second round has start 2 and end 4, so n is 2 and the ".." is refused.
    const size_t end = std::min(path.find('/', start), path.size());
    const size_t n = end - start;
    if (n == 0 || (n == 1 && path[start] == '.') || (n == 2 && path[start] == '.' && path[start + 1] == '.'))
      return false;
    if (end == path.size()) return true;
    start = end + 1;
  }
}

// The entry of `folder` that matches `name` case-insensitively; "" when none.
std::string MatchInFolder(const std::string& folder, const std::string& name) {
  // An empty folder is what the walk in ResolvePath holds before its first relative component, and
  // opendir needs "." for it.
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return "";
  std::string match;
  while (dirent* e = ::readdir(d)) {
    // Only names are compared, so a link whose target is gone is still found, although Exists
    // reports it missing. The first match that readdir delivers ends the search.
    if (EqualNoCase(e->d_name, name)) {
      match = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return match;
}

}  // namespace

// Tries the spelling as given first, so a correct path costs one stat and no folder scan.
// Otherwise the path is rebuilt one component at a time, and a folder is scanned only for a
// component that is missing as spelt.
std::string ResolvePath(const std::string& rawPath) {
  std::string path = ToSlashes(rawPath);
  if (path.empty()) return "";
  if (Exists(path)) return path;
  // The walk below drops the slashes at the end.
  if (path.size() > 1 && path.back() == '/') {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (Exists(path)) return path;
  }
  // Where the walk starts: a path of plain names from the deepest folder that exists as spelt
  // (every folder above it exists then too, and the name below it is known not to); any other
  // path from its root or the current folder.
  std::string cur = path[0] == '/' ? "/" : "";
  size_t at = 0;
  bool firstMissing = false;
  if (PlainComponents(path)) {
    // Goes up one folder at a time. For "/Data/maps/A.txt" with only "/Data" present, "/Data/maps"
    // fails at slash 10, then "/Data" succeeds at slash 5; cur becomes "/Data" and at becomes 6,
    // leaving "maps/A.txt" to match.
    for (size_t end = path.size();;) {
      const size_t slash = path.find_last_of('/', end - 1);
      if (slash == std::string::npos || slash == 0) break;
      if (Exists(path.substr(0, slash))) {
        cur = path.substr(0, slash);
        at = slash + 1;
        break;
      }
      end = slash;
    }
    // Also holds when the loop found no existing folder: the first component was then tested and
    // is missing. The walk can skip its stat and go straight to the scan.
    firstMissing = true;
  }
  for (const std::string& part : Split(path.substr(at))) {
    const std::string exact = Join(cur, part);
    if (!firstMissing && (part == "." || part == ".." || Exists(exact))) {
      cur = exact;
      continue;
    }
    // Only the first component is known to be missing. Once it is matched in another case, those
    // below may well exist as spelt.
    firstMissing = false;
    const std::string match = MatchInFolder(cur, part);
    if (match.empty()) return "";
    cur = Join(cur, match);
  }
  return cur;
}

// With a folder "Data" on disk, "data\New.txt" has no match itself, but its folder resolves and
// the result is "Data/New.txt". When the folder is missing too, the path comes back with only its
// separators changed.
std::string WritingPath(const std::string& path) {
  std::string p = ToSlashes(path);
  std::string r = ResolvePath(p);
  if (!r.empty()) return r;
  if (FolderOf(p).empty()) return p;
  std::string folder = ResolvePath(FolderOf(p));
  return folder.empty() ? p : Join(folder, FileNameOf(p));
}

FILE* OpenFile(const std::string& path, const char* mode) {
  // "r+" belongs here too: it writes but cannot create a file, so a path that does not resolve
  // fails at once.
  if (mode[0] == 'r') {
    std::string r = ResolvePath(path);
    if (r.empty()) return nullptr;
    return std::fopen(r.c_str(), mode);
  }
  return std::fopen(WritingPath(path).c_str(), mode);
}

namespace {

// Reads the file to its end into out, sized first from the file; a file that grows while it is
// read is read on to its new end.
bool ReadToEnd(InputFile& file, std::vector<uint8_t>& out, uint64_t maxBytes = UINT64_MAX,
               bool* tooLong = nullptr) {
  // Tested before the resize, so a file over the limit costs no memory.
  if (file.Size() > maxBytes) {
    if (tooLong) *tooLong = true;
    return false;
  }
  const size_t expected = static_cast<size_t>(file.Size());
  out.resize(expected);
  size_t have = 0;
  // One read may deliver less than asked for, so have advances by what arrived until the expected
  // size or the end of the file is reached.
  while (have < out.size()) {
    const ptrdiff_t n = file.Read(out.data() + have, out.size() - have);
    if (n < 0) return false;
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  out.resize(have);
  if (have < expected) return true;  // the file shrank: what it holds now
  // Reaching the expected size does not prove the end, so reading goes on until a read returns 0.
  // For an unchanged file that is one extra read.
  uint8_t more[65536];
  for (;;) {
    const ptrdiff_t n = file.Read(more, sizeof more);
    if (n < 0) return false;
    if (n == 0) return true;
    // Checked before the insert, so out never grows past the limit, even when the file does.
    if (out.size() + size_t(n) > maxBytes) {
      if (tooLong) *tooLong = true;
      return false;
    }
    out.insert(out.end(), more, more + n);
  }
}

}  // namespace

InputFile::InputFile(const std::string& path) {
  const std::string r = ResolvePath(path);
  if (r.empty()) return;
  // Non-blocking open: a FIFO in the file's place is refused below rather than waited on.
  fd_ = ::open(r.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return;
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  size_ = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Returns -1 for a file that did not open, and repeats a read that a signal interrupted. A short
// count is not the end of the file; only 0 is.
ptrdiff_t InputFile::Read(void* out, size_t n) {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t got = ::read(fd_, out, n);
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  InputFile file(path);
  bool ok = file.IsOpen();
  if (ok) {
    // The size comes from the file, so the buffer may be more than memory allows; that counts as a
    // failed read.
    try {
      ok = ReadToEnd(file, out);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  if (!ok) {
    // A failed read may leave part of the file in out. Callers get an empty vector, and
    // shrink_to_fit asks for its memory back.
    out.clear();
    out.shrink_to_fit();
  }
  return ok;
}

ReadLimit ReadFileAtMost(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out) {
  out.clear();
  InputFile file(path);
  if (!file.IsOpen()) return ReadLimit::kFailed;
  bool ok = false, tooLong = false;
  try {
    ok = ReadToEnd(file, out, maxBytes, &tooLong);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (ok) return ReadLimit::kRead;
  out.clear();
  out.shrink_to_fit();
  // tooLong tells the two refusals apart, since ReadToEnd returns false for both an excess of
  // bytes and a read error.
  return tooLong ? ReadLimit::kTooLong : ReadLimit::kFailed;
}

bool WriteFile(const std::string& path, const void* data, size_t size, std::string* error) {
  return SaveWholeFile(path, data, size, error);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& data, std::string* error) {
  return SaveWholeFile(path, data.data(), data.size(), error);
}

bool FileExists(const std::string& path) {
  std::string r = ResolvePath(path);
  struct stat st;
  // stat follows links, so a link to a regular file counts here, whereas StampOf gives an invalid
  // stamp for it.
  return !r.empty() && ::stat(r.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileStamp StampOf(const std::string& path) {
  struct stat st;
  FileStamp stamp;
  if (::lstat(ToSlashes(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<uint64_t>(st.st_size);
  // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005. The cast comes first
  // so that the product is formed in 64 bits.
  stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.valid = true;
  return stamp;
}

bool FolderExists(const std::string& path) {
  std::string r = ResolvePath(path);
  struct stat st;
  return !r.empty() && ::stat(r.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolder(const std::string& rawPath) {
  std::string path = ToSlashes(rawPath);
  if (path.empty()) return false;
  std::string cur = path[0] == '/' ? "/" : "";
  // mkdir makes one level only, so the path is built from the top. Each existing level is taken
  // over in its spelling on disk: with "data" present, "Data/New" creates "data/New".
  for (const std::string& part : Split(path)) {
    std::string next = cur.empty() ? part : Join(cur, part);
    std::string existing = ResolvePath(next);
    if (!existing.empty()) {
      cur = existing;
      continue;
    }
    // EEXIST is let through because another process may have made the folder since the lookup. The
    // stat at the end decides whether the result really is a folder.
    if (::mkdir(next.c_str(), 0777) != 0 && errno != EEXIST) return false;
    cur = next;
  }
  struct stat st;
  return ::stat(cur.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
  std::string src = ResolvePath(from);
  if (src.empty()) return false;
  // The target counts as existing in any case, so "A.TXT" on disk blocks a copy to "a.txt".
  if (failIfExists && !ResolvePath(to).empty()) return false;
  std::vector<uint8_t> data;
  if (!ReadFile(src, data)) return false;
  return WriteFile(to, data);
}

bool CopyFolder(const std::string& from, const std::string& to, std::string* failed) {
  std::string src = ResolvePath(from);
  if (src.empty() || !CreateFolder(to)) {
    if (failed) *failed = src.empty() ? from : to;
    return false;
  }
  DIR* d = ::opendir(src.c_str());
  if (!d) {
    if (failed) *failed = src;
    return false;
  }
  std::vector<std::string> names;
  // The names are gathered and the folder closed before anything is copied, so no descriptor stays
  // open through the recursion.
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    std::string s = Join(src, n), t = Join(ToSlashes(to), n);
    struct stat st;
    // An entry that has gone since the listing is skipped and does not fail the copy.
    if (!LstatKind(s, st)) continue;
    bool ok = true;
    // The recursive call fills in *failed itself, with the path deepest in the tree. Links and
    // special files match neither branch and are passed over with ok still true.
    if (S_ISDIR(st.st_mode)) ok = CopyFolder(s, t, failed);
    else if (S_ISREG(st.st_mode)) {
      ok = CopyFile(s, t, false);
      if (!ok && failed) *failed = s;
    }
    if (!ok) return false;
  }
  return true;
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // Lets the star match nothing at first, and notes the place in both strings in case it must
      // take more.
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      // The last star takes one more character and matching resumes after it. With "*.ini" and
      // "a.b.ini", the dot at 1 matches but "b" is not "i", so mark moves on until the dot at 3
      // fits. Going back to the last star is enough, as earlier ones gain nothing by taking more.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Stars left at the end match nothing, so "a*" accepts "a"; anything else left over means no
  // match.
  return p == pattern.size();
}

std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern,
                                    bool withFolders) {
  std::vector<std::string> names;
  std::string r = ResolvePath(folder);
  if (r.empty()) return names;
  DIR* d = ::opendir(r.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    struct stat st;
    // Follows links, so a link is listed as the kind of its target, and one without a target is
    // left out.
    if (::stat(Join(r, n).c_str(), &st) != 0) continue;
    bool isDir = S_ISDIR(st.st_mode);
    if (isDir && !withFolders) continue;
    if (!isDir && !S_ISREG(st.st_mode)) continue;
    if (WildcardMatch(pattern, n)) names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// Works on a folder opened by descriptor so a folder swapped for a link mid-way is not followed.
bool DeleteBelow(int dirfd, bool keepFolders) {
  // From here the stream owns dirfd: closedir closes it, and the plain close is only for a failed
  // fdopendir. The descriptor must stay open through the loop below, which names every entry
  // relative to it. Each level of nesting therefore holds one open descriptor.
  DIR* d = ::fdopendir(dirfd);
  if (!d) {
    ::close(dirfd);
    return false;
  }
  bool ok = true;
  std::vector<std::string> names;
  // The listing is finished before the first removal, since removing entries while readdir runs
  // may disturb what it returns.
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  for (const std::string& n : names) {
    struct stat st;
    if (::fstatat(dirfd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      int sub = ::openat(dirfd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0) {
        ok = false;
        continue;
      }
      // The call stands before "&& ok" so that it runs even after an earlier failure; as much as
      // possible is removed and the failure is still reported.
      ok = DeleteBelow(sub, keepFolders) && ok;
      if (!keepFolders && ::unlinkat(dirfd, n.c_str(), AT_REMOVEDIR) != 0) ok = false;
    } else if (::unlinkat(dirfd, n.c_str(), 0) != 0) {
      ok = false;
    }
  }
  ::closedir(d);
  return ok;
}

// Trailing slashes go first because lstat on "link/" would look at the target and not at the link.
// A path that does not resolve counts as already deleted and gives true.
bool DeleteImpl(const std::string& path, bool keepFolders) {
  std::string p = ToSlashes(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  std::string r = ResolvePath(p);
  if (r.empty()) return true;
  struct stat st;
  if (::lstat(r.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return keepFolders ? ::unlink(r.c_str()) == 0 : ::unlink(r.c_str()) == 0;
  // O_NOFOLLOW makes the open fail if the folder was replaced by a link after the lstat.
  int fd = ::open(r.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = DeleteBelow(fd, keepFolders);
  if (!keepFolders && ::rmdir(r.c_str()) != 0) ok = false;
  return ok;
}

}  // namespace

bool DeleteTree(const std::string& path) { return DeleteImpl(path, false); }
bool DeleteFilesKeepFolders(const std::string& path) { return DeleteImpl(path, true); }

bool DeleteFile(const std::string& path) {
  std::string r = ResolvePath(path);
  return !r.empty() && ::unlink(r.c_str()) == 0;
}

bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of("/\\") != std::string::npos) return false;
  // Refuses drive forms such as "C:x", which have no separator for the test above to find.
  if (name.size() >= 2 && name[1] == ':') return false;
  // A NUL inside the name would cut it short once it is passed on as a C string.
  return name.find('\0') == std::string::npos;
}

std::string CurrentDir() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return "./";
  return EnsureSlash(buf);
}

std::string FindDataFile(const std::vector<std::string>& folders, const std::string& name) {
  for (const std::string& folder : folders)
    if (FileExists(folder + name)) return folder + name;
  return folders.empty() ? name : folders.back() + name;
}

std::string ProgramDir() {
  char buf[PATH_MAX];
  // readlink writes no terminator, so one byte is held back for it. A link to "/opt/app/tool"
  // gives "/opt/app/".
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return CurrentDir();
  buf[n] = 0;
  return FolderOf(buf);
}

}  // namespace plat

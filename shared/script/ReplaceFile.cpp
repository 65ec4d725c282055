/*
 * Writes the new contents to a temporary file in the target's own folder, flushes and closes it,
 * and only then renames it over the target, so the old file stays in place until the last step.
 */
#include "shared/script/ReplaceFile.h"

#include "platform/fs/Fs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace script {

bool ReplaceFileWhole(const std::string& path, const void* data, size_t size, std::string* error) {
  auto fail = [&](int err) {
    if (error) *error = std::strerror(err);
    return false;
  };
  std::string folder = plat::FolderOf(plat::ToSlashes(path));
  std::string name = plat::FileNameOf(plat::ToSlashes(path));
  std::string resolved = folder.empty() ? std::string() : plat::ResolvePath(folder);
  if (!folder.empty() && resolved.empty()) return fail(ENOENT);
  std::string target = (folder.empty() ? std::string() : plat::EnsureSlash(resolved)) + name;
  std::string tmp = target + ".XXXXXX";
  // mkstemp writes the chosen name into its argument, so it needs a writable, NUL-terminated copy.
  std::vector<char> tmpl(tmp.begin(), tmp.end());
  tmpl.push_back('\0');
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return fail(errno);
  struct stat st;
  // mkstemp creates a private file; this carries over the old file's permissions, or 0644 for a
  // new one.
  mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  int err = 0;
  if (::fchmod(fd, mode) != 0) err = errno;
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  while (!err && left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
    } else {
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  // Flushed before the rename, so the name does not come to stand for unwritten data.
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(tmpl.data(), target.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(tmpl.data());
    return fail(err);
  }
  return true;
}

}  // namespace script
